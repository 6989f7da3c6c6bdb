/*
 * Runs the start and win of a level as chains of nested commands over one shared LevelModel.
 * Because each nested command finishes before the next statement, the order of the sends is the
 * data flow: the level data is looked up, then rewritten, then handed out, and on a win the report
 * goes out before the level number moves. HandleModelData settles the model, and HandleEvent
 * follows with the screens and most of the notifications. The small statistics commands update the
 * same model while the board is played, and do nothing when it is absent.
 */
#include "puzzle/flow/level_flow_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "puzzle/difficulty/dynamic_diff_commands.h"
#include "puzzle/difficulty/dynamic_diff_func.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_report_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/difficulty/level_rewrite.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {
constexpr int kBlockClickReleaseSeconds = 4;
constexpr const char* kCommonBundle = "common.ab";
// Serves both as the start value of the shortest gap and as the ceiling of the longest. A level
// without a measured gap therefore ends with minimum 60000 and maximum 0, a pair that marks the
// absence of a measurement.
constexpr int kGapTimeLongest = 60000;  // milliseconds

// Prefers the registered clock, so stamps and gaps come from the same source. Without an
// architecture or a registered utility, a temporary TimeUtility answers instead, so callers get a
// time in either case.
int64_t NowMillis(Tavol::Framework::IArchitecture* architecture) {
    if (architecture)
        if (const auto* time = architecture->GetUtility<Tavol::Framework::TimeUtility>())
            return time->DateToMillisecond();
    return Tavol::Framework::TimeUtility().DateToMillisecond();
}
}  // namespace

LevelFlowScreens LevelFlowScreens::UIKitScreens() {
    LevelFlowScreens screens;
    screens.openPanel = [](const std::string& panelName, UILevel level, PanelOpenAction action) {
        UIKit::OpenPanel(panelName, level, action, kCommonBundle, nullptr, true, true, true);
    };
    screens.closePanel = [](const std::string& panelName) { UIKit::ClosePanel(panelName, false, true, true); };
    screens.changeBlockClickCount = [](int delta) {
        // Without a UI root the change is dropped, so the counter can be driven when no UI exists.
        if (auto* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(delta, kBlockClickReleaseSeconds);
    };
    return screens;
}

LevelFlowScreens& LevelFlowScreens::Current() {
    // Built on the first call and then kept for the whole run. The reference is mutable, so an
    // assignment through it replaces the screen steps for later callers, and a member may then be
    // empty; that is why callers test each function before calling it.
    static LevelFlowScreens screens = UIKitScreens();
    return screens;
}

// --- DynamicChangeLevelDataCommand

void DynamicChangeLevelDataCommand::HandleModelData() {
    const int count = SendQuery(GetCurPlanTbLevelDifficultyContentCount());
    // The level number may stand past the last row of the plan; the last row is then used. With
    // 200 rows, number 201 becomes 200. The clamped number is stored in the member, so HandleEvent
    // sends it too.
    if (count < mLevelNum) mLevelNum = count;
    if (!mLevelData || !SendQuery(IsCurrentLevelNeedDynamicDiffQuery(mLevelNum))) return;

    const DynamicDiffFunc& func = DynamicDiffFunc::instance();
    // The capability yields a pre and a post value, and these select the two lists that steer the
    // rewrite. If either list or the box colours are missing, the command returns before
    // ChangeLevelData, leaving the level data as it was loaded.
    const auto [pre, post] = func.GetCurrentDynamicDiff(*GetArchitecture(), mLevelNum);
    const auto [preList, postList] = func.GetCurrentDynamicDiffList(pre, post);
    if (!preList || !postList) {
        LogUtils::LogError("DynamicChangeLevelDataCommand preDdList != null && postDdList != null");
        return;
    }
    const std::optional<std::vector<int>> colours = func.GetBoxColorList(*GetArchitecture(), mLevelNum);
    if (!colours) return;

    std::vector<std::string> taken;
    // The debug list is replaced only when the rewrite reports success; otherwise the model keeps
    // the list it already held.
    if (ChangeLevelData(*mLevelData, *colours, *preList, *postList, &taken)) {
        if (auto* level = GetModel<LevelModel>()) level->DebugChainTokenUnderHoleList = std::move(taken);
    }
}

void DynamicChangeLevelDataCommand::HandleEvent() { SendEvent(DDUserCapabilityChangeEvent{mLevelNum}); }

// --- Resets

void ResetLevelDataCommand::HandleModelData() {
    if (auto* level = GetModel<LevelModel>()) level->ResetLevelData();
}

void ResetGapTimeDataCommand::HandleModelData() {
    auto* level = GetModel<LevelModel>();
    if (!level) return;
    // A stamp of 0 means no moment has been noted yet. SetGapTimeDataCommand has to write a real
    // time before UpdateGapTimeDataCommand can measure a meaningful gap.
    level->LastTwoFreeHoleGapTimeStamp = 0;
    level->LastTwoFreeHoleGapTimeMin = kGapTimeLongest;
    level->LastTwoFreeHoleGapTimeMax = 0;
}

// --- Free-hole statistics

void SetGapTimeDataCommand::HandleModelData() {
    if (auto* level = GetModel<LevelModel>()) level->LastTwoFreeHoleGapTimeStamp = NowMillis(GetArchitecture());
}

void UpdateGapTimeDataCommand::HandleModelData() {
    auto* level = GetModel<LevelModel>();
    if (!level) return;
    // Kept as a 32-bit count, as the level-end report sends it.
    const int gap = static_cast<int>(NowMillis(GetArchitecture()) - level->LastTwoFreeHoleGapTimeStamp);
    // Minimum and maximum are clamped on opposite sides. From the start values 60000 and 0, a gap
    // of 2500 sets both to 2500. A later gap of 75000 leaves the minimum at 2500 and stops the
    // maximum at 60000. A gap of -300, possible when the clock is set back, brings the minimum to
    // 0 and leaves the maximum alone.
    level->LastTwoFreeHoleGapTimeMin = std::max(std::min(level->LastTwoFreeHoleGapTimeMin, gap), 0);
    level->LastTwoFreeHoleGapTimeMax = std::min(std::max(level->LastTwoFreeHoleGapTimeMax, gap), kGapTimeLongest);
}

void SetMaxOccupiedHoleCountCommand::HandleModelData() {
    auto* level = GetModel<LevelModel>();
    if (level && mMaxOccupiedHoleCount > level->MaxOccupiedHoleCount) level->MaxOccupiedHoleCount = mMaxOccupiedHoleCount;
}

void SetIsHelpPlayerReturnHallCommand::HandleModelData() {
    if (auto* data = GetModel<GameDataModel>()) data->IsHelpPlayerReturnHall.Value(mIsHelpPlayerReturnHall);
}

// --- GameStartCommand

void GameStartCommand::HandleModelData() {
    // Cleared first because HandleEvent takes a null pointer as the sign that the start failed.
    // The early return below then opens no screen and sends no StartGameEvent.
    mLevelData = nullptr;
    auto* level = GetModel<LevelModel>();
    if (!level) {
        LogUtils::LogError("GameStartCommand: no level model");
        return;
    }
    level->SetGameMode(static_cast<GameMode>(mGameMode));
    level->SetEnterGameType(static_cast<EnterGameType>(mEnterGameType));

    const int levelNum = level->GetLevelNum();
    // The entry is counted before the level data is looked up, so a start that finds no data still
    // raises the count.
    level->SetLevelEnterCount(levelNum, level->GetLevelEnterCount(levelNum) + 1);
    level->SetNowLevelId(SendQuery(GetCurLevelIDStringQuery(levelNum)));
    mLevelData = SendQuery(GetCurLevelDataQuery(levelNum));

    // Must follow the lookup and precede StartGameEvent, since the rewrite changes the very object
    // that event hands out. It is sent even with null data: the rewrite is skipped, but its
    // read-out event still goes out.
    SendCommand(DynamicChangeLevelDataCommand(levelNum, mLevelData));
    SendCommand(DDUpdateEnterGameUserCapabilityCommand());
    if (!mLevelData) LogUtils::LogError("GameStartCommand: no level data for level number " + std::to_string(levelNum));
}

void GameStartCommand::HandleEvent() {
    if (!mLevelData) return;
    // Clears what the previous attempt left before anything of the new one runs. Sent after
    // StartGameEvent, it would wipe whatever the listeners had already counted.
    SendCommand(ResetLevelDataCommand());
    SendCommand(ReportLevelEnterCommand());
    SendCommand(ResetGapTimeDataCommand());
    LevelFlowScreens& screens = LevelFlowScreens::Current();
    if (screens.openPanel) screens.openPanel(TemplateRes::GAMING_PANEL, UILevel::Menu, PanelOpenAction::Fade);
    SendEvent(ExitUseHammerPropEvent{});
    // Comes last, when the counters are reset and the playing screen has been asked to open. The
    // event carries the borrowed pointer, not a copy of the level.
    SendEvent(StartGameEvent{mLevelData, static_cast<GameMode>(mGameMode)});
}

// --- GameVictoryCommand

void GameVictoryCommand::HandleModelData() {
    auto* level = GetModel<LevelModel>();
    if (!level) {
        LogUtils::LogError("GameVictoryCommand: no level model");
        return;
    }
    // Set before the report is sent, so the model already says Win while the report runs.
    level->SetExitGameType(ExitGameType::Win);
    // The report reads the level just won, so it goes before the number moves on.
    SendCommand(ReportLevelEndCommand());

    const int total = SendQuery(GetTotalLevelCountQuery());
    // Uses the number of the level just won, so it has to run before SetLevelNum below. The
    // minimum covers a player standing past the end: with 200 levels, number 201 is passed as 200.
    SendCommand(DDChangeUserCapacityAfterWinCommand(std::min(total, level->GetLevelNum())));
    SendEvent(AddNutsPassScrewNutCountEvent{});

    // Counts levels won with at least one rescue, not the rescues: a level with three rescues adds
    // 1.
    if (level->GetCurLevelExtremeHandlingTimesSum() > 0)
        level->SetExtremeHandlingLevelWinSum(level->GetExtremeHandlingLevelWinSum() + 1);

    // Once the last level is finished the number stays put, and the pass count, hall animation
    // flag and daily event are skipped with it. The play and win counts further down still grow.
    if (!SendQuery(IsFinishLastLevel())) {
        const int next = level->GetLevelNum() + 1;
        level->SetLevelNum(next);
        level->IsHallNeedShowOpenAnim = true;
        // The plan has no row past the last level, so when next exceeds total the number moves on
        // while the stored id keeps its previous value.
        if (next <= total) level->SetNowLevelId(std::to_string(SendQuery(GetCurPlanTbLevelDifficultyLevelId(next))));
        level->SetTotalLevelPassCount(level->GetTotalLevelPassCount() + 1);
        SendEvent(DailyPushLevelCountEvent{});
    }
    level->SetTotalPlayCount(level->GetTotalPlayCount() + 1);
    level->IsGameVictory = true;
    level->TodayGameVictoryCount.Value(level->TodayGameVictoryCount.Value() + 1);
    level->WeekGameVictoryCount.Value(level->WeekGameVictoryCount.Value() + 1);
    SendEvent(WinStreakLevelWinEvent{});
}

void GameVictoryCommand::HandleEvent() {
    LevelFlowScreens& screens = LevelFlowScreens::Current();
    // The playing screen is closed before the clear and victory events go out, and the victory
    // panel opens after them, so listeners run between the two screens.
    if (screens.closePanel) screens.closePanel(TemplateRes::GAMING_PANEL);
    SendEvent(GameClearEvent{});
    SendEvent(ScrewNutGameVictoryEvent{});
    // Balances the raise made when the last screw of the board was tapped.
    if (screens.changeBlockClickCount) screens.changeBlockClickCount(-1);
    if (screens.openPanel) screens.openPanel(TemplateRes::GAME_VICTORY_PANEL, UILevel::Panel, PanelOpenAction::Scale);
}

}  // namespace Tavol::Common
