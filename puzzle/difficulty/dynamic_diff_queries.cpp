/*
 * Answers questions about a level by going from the player's group to its plan table, from there
 * to the row, and from the row to the field asked for. The capability queries go one step further:
 * the row's difficulty type selects which value of DynamicDiffModel is read. The heart-loss query
 * takes the type directly and combines the day's rule with today's wins and the firings recorded
 * so far. These queries change no model, and they answer 0 or false when something they need is
 * absent.
 */
#include "puzzle/difficulty/dynamic_diff_queries.h"

#include <algorithm>
#include <string>

#include "config/table_mgr.h"
#include "framework/log_utils.h"
#include "puzzle/difficulty/dynamic_diff_func.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

std::shared_ptr<const cfg::LevelDifficultyTable> GetCurPlanTbLevelDifficultyDataMap::OnDo() {
    const int group = PlayerProfileOf(GetArchitecture()).UserGroupIndex();
    return TableMgr::Tables().LevelDifficultyTableOfGroup(group);
}

PlanRow PlanRowOf(std::shared_ptr<const cfg::LevelDifficultyTable> table, int levelNum) {
    PlanRow found;
    // The row is fetched before the table is moved into the result; after the move the parameter
    // is null.
    if (table) found.row = table->GetOrDefault(levelNum);
    found.table = std::move(table);
    return found;
}

int GetCurPlanTbLevelDifficultyLevelId::OnDo() {
    // The level number is not capped here, so a level past the plan's end gives 0, whereas
    // GetDynamicDiffTypeQuery falls back to an earlier row.
    PlanRow row = PlanRowOf(SendQuery(GetCurPlanTbLevelDifficultyDataMap()), mLevelNum);
    return row ? row->LevelId : 0;
}

int GetCurPlanTbLevelDifficultyLevelDifficulty::OnDo() {
    PlanRow row = PlanRowOf(SendQuery(GetCurPlanTbLevelDifficultyDataMap()), mLevelNum);
    return row ? row->Difficulty : 0;
}

int GetCurPlanTbLevelDifficultyContentCount::OnDo() {
    auto table = SendQuery(GetCurPlanTbLevelDifficultyDataMap());
    return table ? static_cast<int>(table->DataMap().size()) : 0;
}

bool IsCurPlanTbLevelDifficultyContainKeys::OnDo() {
    return static_cast<bool>(PlanRowOf(SendQuery(GetCurPlanTbLevelDifficultyDataMap()), mLevelNum));
}

bool IsCurrentLevelNeedDynamicDiffQuery::OnDo() {
    PlanRow row = PlanRowOf(SendQuery(GetCurPlanTbLevelDifficultyDataMap()), mLevelNum);
    return row && row->IsFixLevel > 1;
}

int GetDynamicDiffTypeQuery::OnDo() {
    auto table = SendQuery(GetCurPlanTbLevelDifficultyDataMap());
    const int count = table ? static_cast<int>(table->DataMap().size()) : 0;
    // With 100 rows, level 130 reads row 100. This relies on rows being numbered 1 to count
    // without gaps. A number below 1 is not raised. The count has to be taken before the table is
    // moved away below.
    const int levelNum = std::min(mLevelNum, count);
    PlanRow row = PlanRowOf(std::move(table), levelNum);
    if (!row) {
        LogUtils::PlatformLogWarning("GetDynamicDiffTypeQuery: the plan has no row " + std::to_string(levelNum) +
                                     " (level " + std::to_string(mLevelNum) + ", " + std::to_string(count) +
                                     " rows); no difficulty type");
        return 0;
    }
    return row->DdType;
}

template <CapabilityReading Reading>
int CapabilityInLevelQuery<Reading>::OnDo() {
    // The base class depends on the template parameter, so "this->template" is needed for GetModel
    // to be parsed as a member template.
    auto* model = this->template GetModel<DynamicDiffModel>();
    if (!model) {
        LogUtils::LogError("capability query: DynamicDiffModel is not registered");
        return 0;
    }
    const int type = this->SendQuery(GetDynamicDiffTypeQuery(mLevelNum));
    if constexpr (Reading == CapabilityReading::Current) {
        auto* value = model->CapabilityOfType(type);
        return value ? value->Value() : 0;
    } else if constexpr (Reading == CapabilityReading::Last) {
        auto* value = model->LastCapabilityOfType(type);
        return value ? value->Value() : 0;
    } else if constexpr (Reading == CapabilityReading::EnterGameCurrent) {
        return model->EnterGameCapabilityOfType(type);
    } else {
        return model->EnterGameLastCapabilityOfType(type);
    }
}

// The header declares these four instantiations extern, so they must exist here; a new reading
// needs a line in both places or its users fail to link.
template class CapabilityInLevelQuery<CapabilityReading::Current>;
template class CapabilityInLevelQuery<CapabilityReading::Last>;
template class CapabilityInLevelQuery<CapabilityReading::EnterGameCurrent>;
template class CapabilityInLevelQuery<CapabilityReading::EnterGameLast>;

int GetTodayDDHeartMinusCapabilityQuery::OnDo() {
    const PuzzlePlayerProfile& profile = PlayerProfileOf(GetArchitecture());
    const auto rule = DynamicDiffFunc::instance().GetDDHeartDataByDay(profile.UserGroupIndex(), profile.DayCount());
    if (!rule) return 0;

    // The amount is passed on with the sign the file gives it; nothing here negates it.
    int minus = 0;
    switch (mLevelType) {
        case 1: minus = rule->normalMinus; break;
        case 2: minus = rule->hardMinus; break;
        case 3: minus = rule->superHandMinus; break;
        default: minus = 0; break;
    }

    auto* levelModel = GetModel<LevelModel>();
    auto* diffModel = GetModel<DynamicDiffModel>();
    if (!levelModel || !diffModel) {
        LogUtils::LogError("GetTodayDDHeartMinusCapabilityQuery: LevelModel or DynamicDiffModel is not registered");
        return 0;
    }
    const auto& triggers = rule->triggerHeartCountList;
    // The win limit is exclusive: with a limit of 3 the rule still applies after 2 wins today and
    // stops at the third.
    if (levelModel->TodayGameVictoryCount.Value() >= rule->todayPassLevelCount ||
        std::find(triggers.begin(), triggers.end(), mHeartCount) == triggers.end())
        return 0;

    // The firings are only read here, not counted, so asking twice gives the same answer. With
    // triggerCount 2, a heart count with no entry or an entry of 1 still gives the amount, and an
    // entry of 2 gives 0.
    if (auto it = diffModel->DDHeartMinusRecord.find(mHeartCount); it != diffModel->DDHeartMinusRecord.end())
        return it->second < rule->triggerCount ? minus : 0;
    return rule->triggerCount != 0 ? minus : 0;
}

}  // namespace Tavol::Common
