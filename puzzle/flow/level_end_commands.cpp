/*
 * Carries a lost level through to a revive, a replay or the return to the garage. GameFailCommand
 * records the loss and opens a panel; the other commands carry out a choice by changing the
 * models, sending events and starting further commands. Screens, door and scenes are reached
 * through the shared hooks of LevelEndScreens, many of them optional, so their callers test them
 * first. Leaving the level is a chain of callbacks: door down, scene switched, garage set up, door
 * up. Each default hook in that chain calls its callback itself when its door or scene manager is
 * absent, so the chain does not stall.
 */
#include "puzzle/flow/level_end_commands.h"

#include <exception>
#include <string>

#include "config/global_config_func.h"
#include "framework/log_utils.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_report_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "resources/scene_manager_instance.h"
#include "services/ad_commands.h"
#include "services/report_model.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {

constexpr const char* kCommonBundle = "common.ab";
// Compared with <=, so a return from level 9 still asks for the panel and one from level 10 does
// not.
constexpr int kLastLevelAskingForRefitPanel = 9;

// A missing or unreadable global configuration costs the value its setting,
// never the level end.
int GlobalParam(std::string_view key, int defaultValue) {
    try {
        return GlobalConfigFunc::instance().GetGlobalParam(key, defaultValue);
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("level end: global config unreadable (") + e.what() + "); using the default of " +
                           std::string(key));
        return defaultValue;
    }
}

// Takes the type as an int because the commands store it that way. The answer selects the fail
// counter and exit type in GameFailCommand and the consume type in GameReviveCommand.
bool IsHoleFail(int failType) {
    return failType == static_cast<int>(GameFailType::NoFreeHoleFail) ||
           failType == static_cast<int>(GameFailType::NoFreeHoleFailAndBeyondMaxHoleCount);
}

bool IsPanelOpen(const std::string& name) {
    const LevelEndScreens& screens = LevelEndScreens::Current();
    // With no hook installed every panel counts as closed, so a fail is then handled rather than
    // ignored.
    return screens.isPanelOpen && screens.isPanelOpen(name);
}

void OpenPanel(const std::string& name, UILevel level, PanelOpenAction action, Tavol::Framework::UIDataPtr data) {
    const LevelEndScreens& screens = LevelEndScreens::Current();
    if (screens.openPanel) screens.openPanel(name, level, action, std::move(data));
}

}  // namespace

// Fills every hook except initGarage, which stays empty until it is installed from outside. The
// door and scene hooks must run their callback on every path, because the rest of the scene change
// hangs on it.
LevelEndScreens LevelEndScreens::UIKitScreens() {
    LevelEndScreens screens;
    screens.openPanel = [](const std::string& name, UILevel level, PanelOpenAction action,
                           Tavol::Framework::UIDataPtr data) {
        if (!UIKit::OpenPanel(name, level, action, kCommonBundle, std::move(data), true, true, true))
            LogUtils::LogError("level end: the panel " + name + " could not be opened");
    };
    screens.isPanelOpen = [](const std::string& name) { return UIKit::GetPanel(name) != nullptr; };
    screens.closePanel = [](const std::string& name) {
        // Looks the panel up first, so a request for a panel that does not exist does nothing.
        if (UIKit::GetPanel(name)) UIKit::ClosePanel(name, false, true, true);
    };
    screens.clearPanelStack = [] { UIKit::ClearUIPanelStack(); };
    screens.closeRollerDoor = [](std::function<void()> whenDown) {
        auto* root = Tavol::Framework::UIRoot::Instance();
        if (root && root->RollerDoor) {
            root->RollerDoor->Close(std::move(whenDown));
        } else {
            LogUtils::LogError("level end: no roller door; the scene changes in the open");
            if (whenDown) whenDown();
        }
    };
    screens.openRollerDoor = [](std::function<void()> whenUp) {
        auto* root = Tavol::Framework::UIRoot::Instance();
        if (root && root->RollerDoor) {
            root->RollerDoor->Open(std::move(whenUp));
        } else if (whenUp) {
            whenUp();
        }
    };
    screens.switchScene = [](const std::string& sceneName, std::function<void()> whenLoaded) {
        if (auto* scenes = SceneManagerInstance::Instance()) {
            scenes->SwitchSceneAsync(sceneName, std::move(whenLoaded));
        } else {
            LogUtils::LogError("level end: no scene manager; staying in the scene");
            if (whenLoaded) whenLoaded();
        }
    };
    return screens;
}

LevelEndScreens& LevelEndScreens::Current() {
    // Built on the first call and shared from then on. Callers get a mutable reference, so
    // replacing one hook takes effect for everyone and leaves the others in place.
    static LevelEndScreens screens = UIKitScreens();
    return screens;
}

LevelEndServices& LevelEndServices::Current() {
    // Starts with every function empty; the wrapper methods of the struct supply the fallback
    // answers until one is installed.
    static LevelEndServices services;
    return services;
}

// Each type has its own configuration key, with 150 as the fallback for a missing free hole and
// 100 for the others. Types that reach the default branch cost 0 and have no clean-up event in
// GameReviveCommand either.
int GetReviveCoinPrice(Tavol::Framework::IArchitecture& /*architecture*/, int failType) {
    switch (static_cast<GameFailType>(failType)) {
        case GameFailType::NoFreeHoleFail:
            return GlobalParam("revive_coin_consume_no_free_nail_fail", 150);
        case GameFailType::FrozenNailFail:
            return GlobalParam("revive_coin_consume_frozen_nail_fail", 100);
        case GameFailType::ConnectedNailFail:
            return GlobalParam("revive_coin_consume_connected_nail_fail", 100);
        case GameFailType::ShiftNailFail:
            return GlobalParam("revive_coin_consume_shift_nail_fail", 100);
        case GameFailType::ChainedNailFail:
            return GlobalParam("revive_coin_consume_chained_nail_fail", 100);
        case GameFailType::TimeOutFail:
            return GlobalParam("revive_coin_consume_timeout_fail", 100);
        case GameFailType::NailBoomFail:
            return GlobalParam("revive_coin_consume_nail_boom_fail", 100);
        default:
            return 0;
    }
}

// --- GameFailCommand

void GameFailCommand::HandleModelData() {
    // The board is frozen behind the open revive or fail panel; a second
    // failure found on it now (a bomb going off as the clock runs out) is the
    // same loss and is neither counted nor reported again.
    if (IsPanelOpen(TemplateRes::GAME_REVIVE_PANEL) || IsPanelOpen(TemplateRes::GAME_FAIL_PANEL)) {
        LogUtils::PlatformLog("GameFailCommand: a revive or fail panel is open; fail type " +
                              std::to_string(static_cast<int>(FailType)) + " ignored");
        return;
    }
    auto* level = GetModel<LevelModel>();
    if (!level) {
        LogUtils::LogError("GameFailCommand: no level model");
        return;
    }
    const int type = static_cast<int>(FailType);
    // The counter and exit type are written before a report or panel is started below, so whatever
    // those read already includes this fail.
    if (IsHoleFail(type)) {
        level->SetHoleFailThisLevelCount(level->GetHoleFailThisLevelCount() + 1);
        level->SetExitGameType(ExitGameType::FailHole);
    } else {
        level->SetGamePlayFailThisLevelCount(level->GetGamePlayFailThisLevelCount() + 1);
        level->SetExitGameType(ExitGameType::FailMethod);
    }
    // Here no revive is offered: the fail panel opens directly in its give-up form, and the return
    // skips the revive report as well.
    if (FailType == GameFailType::NoFreeHoleFailAndBeyondMaxHoleCount) {
        OpenPanel(TemplateRes::GAME_FAIL_PANEL, UILevel::AlwayTop, PanelOpenAction::Scale,
                  std::make_shared<GameFailPanelData>(GameFailPanelEntryType::GiveUp));
        return;
    }
    SendCommand(ReportLevelReviveCommand());
    SendCommand(OpenRevivePanelCommand(type));
}

// --- OpenRevivePanelCommand

void OpenRevivePanelCommand::HandleEvent() {
    // GameFailCommand has made this test already; repeating it keeps a direct send of this command
    // from opening a second revive panel.
    if (IsPanelOpen(TemplateRes::GAME_REVIVE_PANEL)) return;
    OpenPanel(TemplateRes::GAME_REVIVE_PANEL, UILevel::PopUI, PanelOpenAction::Scale,
              std::make_shared<GameRevivePanelInitData>(static_cast<GameFailType>(mFailType)));
}

// --- GameReviveCommand

void GameReviveCommand::HandleModelData() {
    auto* data = GetModel<GameDataModel>();
    if (!data) {
        LogUtils::LogError("GameReviveCommand: no game data model");
        return;
    }
    // The price is worked out again from the fail type at the moment of paying, so the sender
    // passes no amount.
    const int price = GetReviveCoinPrice(*GetArchitecture(), mFailType);
    // Having exactly the price is enough: 100 coins pay a price of 100 and leave 0. The total
    // includes pending coins, which the spend can draw on too, so test and payment agree. On a
    // shortage nothing has changed yet.
    if (data->GetPropCount(PropID::CoinId) < price) {
        LogUtils::PlatformLog("金币不足");
        return;
    }
    SendCommand(DecreasePropCountCommand(PropID::CoinId, price,
                                         IsHoleFail(mFailType) ? PropConsumeType::GamingHoleLack
                                                               : PropConsumeType::GamingFail));
    // Sent after the payment, one event per cause, so that the matching part of the board can
    // clear itself. The cases must match the types priced above 0 in GetReviveCoinPrice by
    // default.
    switch (static_cast<GameFailType>(mFailType)) {
        case GameFailType::NoFreeHoleFail: SendEvent(ReviveNoFreeNailFailEvent{}); break;
        case GameFailType::FrozenNailFail: SendEvent(ReviveFrozenNailFailEvent{}); break;
        case GameFailType::ConnectedNailFail: SendEvent(ReviveConnectedNailFailEvent{}); break;
        case GameFailType::ShiftNailFail: SendEvent(ReviveShiftNailFailEvent{}); break;
        case GameFailType::ChainedNailFail: SendEvent(ReviveChainedNailFailEvent{}); break;
        case GameFailType::TimeOutFail: SendEvent(ReviveTimeoutFailEvent{}); break;
        case GameFailType::NailBoomFail: SendEvent(ReviveNailBoomFailEvent{}); break;
        default: break;
    }
    // Follows the clean-up event, so the cause just paid for is dealt with before the board is
    // checked for another fail.
    SendEvent(CheckGameFailEvent{});
}

// --- GameReplayCommand

void GameReplayCommand::HandleModelData() {
    // Reset on each send, so WasRefused speaks of the latest one. Missing models count as a
    // refusal too.
    mRefused = false;
    auto* level = GetModel<LevelModel>();
    auto* data = GetModel<GameDataModel>();
    if (!level || !data) {
        LogUtils::LogError("GameReplayCommand: no level or game data model");
        mRefused = true;
        return;
    }
    const bool hasHeart = data->GetPropCount(PropID::HeartId) > 0;
    // With no heart to pay and no unlimited hearts the replay does not
    // happen: the streak, the exit type and the level's statistics stay, and
    // the caller keeps its panel so the player is never left on a dead board.
    if (!hasHeart && !data->IsNoLimitHeartState) {
        LogUtils::PlatformLog("GameReplayCommand: no heart left; the replay is refused");
        mRefused = true;
        return;
    }
    // From here on the replay changes state, which is why the refusals above must return first.
    SendEvent(WinStreakInterruptEvent{});
    level->SetExitGameType(ExitGameType::GameReplay);
    // Reached with no hearts only while unlimited hearts run, so the level restarts without a
    // spend.
    if (!hasHeart) {
        Restart();
        return;
    }
    // A replay after a fail is always due. Other entries are due only above the protected level:
    // with the default of 50, level 50 is free and level 51 costs a heart.
    const bool due = EnterGameType == Tavol::Common::EnterGameType::FailReplay ||
                     SendQuery(GetCurLevelNumberQuery()) > GlobalParam("protect_heart_level", 50);
    if (due) SendCommand(DecreasePropCountCommand(PropID::HeartId, 1, PropConsumeType::Unknown));
    // The count is read again because the spend may have changed it. With two hearts and one due,
    // one is left and the level restarts; with one heart, the count reaches 0 and the add-heart
    // panel takes over, carrying the entry type for a later restart. While unlimited hearts run
    // the spend takes nothing, so the count stays above 0.
    if (data->GetPropCount(PropID::HeartId) <= 0) {
        if (EnterGameType == Tavol::Common::EnterGameType::FailReplay ||
            EnterGameType == Tavol::Common::EnterGameType::GameReplay)
            OpenPanel(TemplateRes::ADD_HEART_PANEL, UILevel::Panel, PanelOpenAction::Scale,
                      std::make_shared<AddHeartPanelData>(1, EnterGameType));
        return;
    }
    Restart();
}

// The order matters: the end report goes out while the old level is still in place, and the old
// board is cleared before GameStartCommand sets up the new one. The play count rises after the
// start has run.
void GameReplayCommand::Restart() {
    SendCommand(ReportLevelEndCommand());
    if (EnterGameType == Tavol::Common::EnterGameType::FailReplay ||
        EnterGameType == Tavol::Common::EnterGameType::GameReplay)
        SendCommand(ShowInterstitialAdCommand(ENUM_AD_LOCATION::InterGameFailReplay));
    SendEvent(GameClearEvent{});
    SendCommand(GameStartCommand(static_cast<int>(EnterGameType), static_cast<int>(GameMode::Normal)));
    if (auto* level = GetModel<LevelModel>()) level->SetTotalPlayCount(level->GetTotalPlayCount() + 1);
}

// --- GameReturnHallCommand

namespace {

// Behind the closed door: the level and its screens go, the garage comes.
void ChangeSceneBehindDoor(Tavol::Framework::IArchitecture& architecture) {
    const LevelEndScreens& screens = LevelEndScreens::Current();
    // The stack is cleared before the tip and the navigation panel are opened, so the clearing
    // cannot remove them.
    if (screens.clearPanelStack) screens.clearPanelStack();
    architecture.SendEvent(GameClearEvent{});
    if (screens.closePanel) screens.closePanel(TemplateRes::GAMING_PANEL);
    if (architecture.SendQuery(IsFinishLastLevel())) {
        auto tip = std::make_shared<CommonTipData>();
        tip->tip = Tavol::Framework::Localization::GetString("tip_game_pass");
        OpenPanel(TemplateRes::COMMON_TIP, UILevel::Tip, PanelOpenAction::Normal, tip);
    }
    OpenPanel(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL, UILevel::NavigationPanel, PanelOpenAction::Normal, nullptr);
    // Captures nothing and fetches the hooks when it runs, which may be long after this function
    // has returned.
    auto raiseDoor = [] {
        const LevelEndScreens& now = LevelEndScreens::Current();
        if (now.openRollerDoor) now.openRollerDoor({});
    };
    // The door goes up only once the garage reports that it has finished, so the player does not
    // see it half built. Without a garage hook it rises as soon as the scene is loaded.
    auto whenLoaded = [raiseDoor] {
        const LevelEndScreens& now = LevelEndScreens::Current();
        if (now.initGarage)
            now.initGarage(raiseDoor);
        else
            raiseDoor();
    };
    if (screens.switchScene)
        screens.switchScene("Truck", whenLoaded);
    else
        whenLoaded();
}

}  // namespace

void GameReturnHallCommand::HandleModelData() {
    if (SendQuery(GetCurLevelNumberQuery()) <= kLastLevelAskingForRefitPanel)
        SendCommand(SetIsNeedDefaultPanelPopCommand(true));
    // The exit type is set before the door starts down: without a door the
    // scene change runs at once and must already see the level as left.
    if (auto* level = GetModel<LevelModel>()) level->SetExitGameType(ExitGameType::GoHome);
    const LevelEndScreens& screens = LevelEndScreens::Current();
    auto* architecture = GetArchitecture();
    // The door may call this after the command object is gone, so it captures the architecture
    // pointer and not this. The architecture itself must outlive the door's movement.
    auto change = [architecture] { ChangeSceneBehindDoor(*architecture); };
    if (screens.closeRollerDoor)
        screens.closeRollerDoor(change);
    else
        change();
}

void GameReturnHallCommand::HandleEvent() {
    // Runs after HandleModelData, so the report finds GoHome as the exit type. The flag lets a
    // caller leave the report out.
    if (mIsNeedReportLevelEnd) SendCommand(ReportLevelEndCommand());
}

// --- SetIsNeedDefaultPanelPopCommand

void SetIsNeedDefaultPanelPopCommand::HandleModelData() {
    if (auto* data = GetModel<GameDataModel>()) data->IsNeedDefaultPanelPop = mIsNeed;
}

// --- AddRewardGameVictoryMultiCountCommand

void AddRewardGameVictoryMultiCountCommand::HandleModelData() {
    if (auto* report = GetModel<ReportModel>())
        report->rewardGameVictoryMulti.Value(report->rewardGameVictoryMulti.Value() + 1);
    else
        LogUtils::LogError("AddRewardGameVictoryMultiCountCommand: no report model");
}

}  // namespace Tavol::Common
