/*
 * Resolves a level number step by step: the plan's row gives an id, the id finds level data in the
 * level set, and the time-limit queries read that data. GetTotalLevelCountQuery underlies the
 * capping, the finished check and the id and data lookups, so a change to its count shifts them
 * all. Nothing is cached: each query reads the models again when sent, and a missing model yields
 * a fixed default.
 */
#include "puzzle/flow/level_queries.h"

#include <algorithm>
#include <charconv>

#include "framework/log_utils.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

// to_chars writes no terminator, so the string is built from the range up to end. An int needs at
// most 11 characters, sign included, so 16 always suffice.
std::string IdText(int id) {
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), id).ptr;
    return std::string(buffer, end);
}

int PlanRowCount(const std::shared_ptr<const cfg::LevelDifficultyTable>& table) {
    return table ? static_cast<int>(table->DataMap().size()) : 0;
}

}  // namespace

int GetTotalLevelCountQuery::OnDo() {
    const int count = PlanRowCount(SendQuery(GetCurPlanTbLevelDifficultyDataMap()));
    const auto* levelModel = GetModel<LevelModel>();
    // The &* turns what the model returns into a plain pointer; config is null when the model or
    // its level set is missing, and found then stays 0.
    const auto* config = levelModel && levelModel->GetBoardPuzzleGameLevelConfig()
                             ? &*levelModel->GetBoardPuzzleGameLevelConfig()
                             : nullptr;
    int found = 0;
    if (config) {
        while (found < count && config->Contains(IdText(kFirstLevelId + found))) ++found;
    }
    // The loop stops at the first missing id, so ids after a gap don't count: with 50 plan rows
    // and 10041 missing, found is 40 and the answer is 40. An empty plan matches at 0 and logs
    // nothing.
    if (found == count) return count;
    LogUtils::PlatformLogWarning("levelDifficultMapCount != maxExistLevelID");
    return std::min(count, found);
}

// With 50 playable levels, LevelNum 53 answers 50; a total of 0 answers 0, so callers can get a
// number below the first level.
int GetCurLevelNumberQuery::OnDo() {
    const auto* levelModel = GetModel<LevelModel>();
    const int levelNum = levelModel ? levelModel->GetLevelNum() : 1;
    return std::min(levelNum, SendQuery(GetTotalLevelCountQuery()));
}

// Not capped at the total, unlike GetCurLevelNumberQuery: LevelNum 53 gives 52 even with 50
// playable levels.
int GetCurLastCompleteLevelNumberQuery::OnDo() {
    const auto* levelModel = GetModel<LevelModel>();
    const int levelNum = levelModel ? levelModel->GetLevelNum() : 1;
    return std::max(levelNum - 1, 0);
}

// LevelNum has to pass the total: of 50 levels, 50 is still unfinished and 51 is finished.
bool IsFinishLastLevel::OnDo() {
    const auto* levelModel = GetModel<LevelModel>();
    const int levelNum = levelModel ? levelModel->GetLevelNum() : 1;
    return SendQuery(GetTotalLevelCountQuery()) < levelNum;
}

std::string GetCurLevelIDStringQuery::OnDo() {
    auto table = SendQuery(GetCurPlanTbLevelDifficultyDataMap());
    const int total = SendQuery(GetTotalLevelCountQuery());
    PlanRow row = PlanRowOf(table, mLevelNum);
    // A row alone is not enough: with 50 rows but 40 playable levels, number 45 has a row and
    // still gets row 40's id.
    if (!row || mLevelNum > total) row = PlanRowOf(table, total);
    if (row) return IdText(row->LevelId);

    // Only a plan without a row for the total gets here; the level set's own
    // run of ids still names a level to play.
    if (total > 0) {
        // clamp needs its lower bound not above the upper one, which the total > 0 check ensures.
        // With a total of 40, number 7 gives 10007 and number 0 gives 10001.
        const int id = kFirstLevelId - 1 + std::clamp(mLevelNum, 1, total);
        LogUtils::PlatformLogWarning("GetCurLevelIDStringQuery: the plan has no row " + IdText(total) +
                                     "; playing level id " +
                                     IdText(id));
        return IdText(id);
    }
    LogUtils::PlatformLogWarning("GetCurLevelIDStringQuery: no playable level in the plan; playing level id " +
                                 std::string(LevelModel::DEFAULT_LEVEL_ID));
    return std::string(LevelModel::DEFAULT_LEVEL_ID);
}

GameChildLevelData* GetCurLevelDataQuery::OnDo() {
    const int total = SendQuery(GetTotalLevelCountQuery());
    const std::string id = SendQuery(GetCurLevelIDStringQuery(mLevelNum));
    auto* levelModel = GetModel<LevelModel>();
    if (!levelModel || !levelModel->GetBoardPuzzleGameLevelConfig()) {
        LogUtils::LogError("GetCurLevelDataQuery allCfg = null");
        return nullptr;
    }
    GameLevelConfig& config = *levelModel->GetBoardPuzzleGameLevelConfig();
    if (GameChildLevelData* level = config.Find(id)) return level;
    LogUtils::PlatformLogWarning("StartGameCommand allCfg.data.TryGetValue = null");
    // Reached when the plan names an id the level set lacks, since plan ids need not follow the
    // run. Number 53 with a total of 50 tries 10050.
    return config.Find(IdText(kFirstLevelId - 1 + std::min(mLevelNum, total)));
}

bool IsLimitTimeLevelQuery::OnDo() {
    const GameChildLevelData* level = SendQuery(GetCurLevelDataQuery(mLevelNum));
    if (!level) {
        LogUtils::LogError("IsLimitTimeLevelQuery: no level data for level " + IdText(mLevelNum) + "; no time limit");
        return false;
    }
    return level->haveTimeLimit;
}

int GetLimitTimeLevelSeconds::OnDo() {
    const GameChildLevelData* level = SendQuery(GetCurLevelDataQuery(mLevelNum));
    if (!level) {
        LogUtils::LogError("GetLimitTimeLevelSeconds: no level data for level " + IdText(mLevelNum) + "; no time limit");
        return 0;
    }
    // limitTime counts only together with haveTimeLimit, so a value left on an untimed level reads
    // as 0.
    return level->haveTimeLimit ? level->limitTime : 0;
}

bool IsDifficultLevelQuery::OnDo() {
    // Looks up the exact number without falling back to the last level, so a number without a row
    // is not difficult.
    PlanRow row = PlanRowOf(SendQuery(GetCurPlanTbLevelDifficultyDataMap()), mLevelNum);
    return row && row->Difficulty > 0;
}

int GetWrenchTokenCountQuery::OnDo() {
    const auto* model = GetModel<GameDataModel>();
    return model ? model->GetPropCount(PropID::WrenchToken) : 0;
}

bool GetIsHelpPlayerReturnHallQuery::OnDo() {
    const auto* model = GetModel<GameDataModel>();
    return model ? model->IsHelpPlayerReturnHall.Value() : true;
}

bool IsNeedToReturnHallAfterVictoryABTestQuery::OnDo() {
    const auto* levelModel = GetModel<LevelModel>();
    // Tested before the settings are fetched, so levels 1 to 5 answer false without logging about
    // missing settings.
    if (!levelModel || levelModel->GetLevelNum() < 6) return false;
    auto settings = PlayerProfileOf(GetArchitecture()).CurPlanBoardPuzzleCommonConfig();
    if (!settings) {
        LogUtils::LogError("IsNeedToReturnHallAfterVictoryABTestQuery: the device plan's puzzle settings are not loaded");
        return false;
    }
    return settings->returnHallAfterVictory > 0;
}

}  // namespace Tavol::Common
