/*
 * Turns the entry type into texts, an icon and the meaning of the two buttons. OnInit reads the
 * type from the panel data and raises the open-panel count; OnClose lowers it again, guarded by
 * mCounted. The main button goes home or restarts, and for those two confirmations the win-streak
 * reminder may take the click first. The close button merely dismisses a confirmation, but after a
 * give-up it leaves the level. In the paths that leave or restart, ResetLevelDataCommand is the
 * last step.
 */
#include "puzzle/panels/game_fail_panel.h"

#include <memory>
#include <string>

#include "framework/log_utils.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_report_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/audio/audio_kit.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "ui/ui_kit.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::Localization;
using Tavol::Framework::UIKit;

namespace {

constexpr const char* kCommonBundle = "common.ab";

void PlaySound(const std::string& path) { Tavol::Framework::Audio::AudioKit::PlaySound(path, kCommonBundle); }

void SetText(Engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// Returning early without an architecture leaves mCounted false, so OnClose sends no -1 for a +1
// that was never sent.
void GameFailPanel::OnInit(const Framework::UIDataPtr& uiData) {
    if (!GetArchitecture()) {
        LogUtils::LogError("GameFailPanel: no architecture installed; the panel does nothing");
        return;
    }
    LocalizeLabels(GetGameObject(), {{"box_winStreak/StreakTitle", "win_streak_title"},
                                     {"box_winStreak/StreakTip", "win_streak_lose_tip"},
                                     {"box_winStreak/btn_go_on/Label", "win_streak_go_on"}});
    // Null data or data of another type fails the cast: the entry type then keeps its earlier
    // value and the template's texts stay, yet the panel is still counted.
    if (auto* data = dynamic_cast<const GameFailPanelData*>(uiData.get())) {
        mEntryType = data->EntryType;
        if (mEntryType == GameFailPanelEntryType::GiveUp) {
            PlaySound("common/sound/level_retry.mp3");
            SetText(Btn_text, Localization::GetString("fail_try_again"));
            ShowIcon("break_heart", "common/texture/pop/break_heart.png");
            auto* level = GetModel<LevelModel>();
            SetText(Title_text, Localization::GetString("fail_title") + " " +
                                    std::to_string(level ? level->GetLevelNum() : 0));
            SetText(Des_text, Localization::GetString("fail_des"));
        } else {
            SetText(Btn_text, Localization::GetString(mEntryType == GameFailPanelEntryType::Replay ? "retry"
                                                                                                 : "setting_leave"));
            ShowIcon("heart", "prop/1002");
            SetText(Title_text, Localization::GetString("are_you_sure"));
            SetText(Des_text, Localization::GetString("will_lose_one_heart"));
        }
    }
    SendCommand(AddOpenPanelCountInGamingPanelCommand(+1));
    mCounted = true;
}

void GameFailPanel::OnClose() {
    mReminder.Kill();
    UIPanel::OnClose();
    if (mCounted && GetArchitecture()) SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    mCounted = false;
}

// Shows the child whose name equals the glyph and hides its siblings. The path is stored first, so
// IconPath answers even when the template has no icon object.
void GameFailPanel::ShowIcon(const std::string& glyph, std::string path) {
    mIconPath = std::move(path);
    if (!Icon_prop) return;
    for (size_t i = 0; i < Icon_prop->ChildCount(); ++i)
        Icon_prop->Child(i)->SetActive(Icon_prop->Child(i)->Name() == glyph);
}

// True means the reminder has taken this click and the caller must stop before it spends a heart
// or closes anything.
bool GameFailPanel::WinStreakTip() {
    if (!mReminder.Applies()) return false;
    mReminder.Show(box_ori, box_winStreak);
    return true;
}

void GameFailPanel::CloseOtherPanel() { CloseLevelEndOtherPanels(true); }

void GameFailPanel::OnClickRetry() {
    // Fetched before anything closes; the commands after CloseSelf go through this pointer instead
    // of asking the closed panel for it.
    Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    if (auto* level = GetModel<LevelModel>()) {
        level->TodayGameFailCount.Value(level->TodayGameFailCount.Value() + 1);
        if (level->GetCurLevelExtremeHandlingTimesSum() > 0)
            level->SetExtremeHandlingFailSum(level->GetExtremeHandlingFailSum() + 1);
    }
    PlaySound(AudioRes::BTN_CLICK);
    const LevelEndScreens& screens = LevelEndScreens::Current();

    if (mEntryType == GameFailPanelEntryType::GoHome) {
        if (WinStreakTip()) return;
        CloseSelf(true);
        architecture->SendCommand(DecreasePropCountCommand(PropID::HeartId, 1, PropConsumeType::Unknown));
        architecture->SendCommand(GameReturnHallCommand(true));
        architecture->SendEvent(WinStreakInterruptEvent{});
        architecture->SendCommand(ShowInterstitialAdCommand(ENUM_AD_LOCATION::InterGameFailGoHome));
        CloseOtherPanel();
        architecture->SendCommand(ResetLevelDataCommand());
        return;
    }
    // A give-up never reaches the reminder here, because the && stops at the entry type.
    if (mEntryType == GameFailPanelEntryType::Replay && WinStreakTip()) return;

    // GoHome has already returned, so the second choice stands for Replay alone. The command is a
    // named object because WasRefused is read from it after sending.
    GameReplayCommand replay(mEntryType == GameFailPanelEntryType::GiveUp ? EnterGameType::FailReplay
                                                                          : EnterGameType::GameReplay);
    architecture->SendCommand(replay);
    // Refused for want of a heart: nothing changed, so the panel stays.
    if (replay.WasRefused()) return;
    // The new play starts its count of covering panels from 0; this panel
    // no longer counts in it.
    mCounted = false;
    // The flag has to be cleared before this close: otherwise OnClose would send its -1 against
    // the new play's count, and the playing screen lets its countdown run whenever that count is 0
    // or less.
    CloseSelf(true);
    if (screens.clearPanelStack) screens.clearPanelStack();
    CloseOtherPanel();
    architecture->SendCommand(ResetLevelDataCommand());
}

// Closing a Replay or GoHome confirmation costs nothing and leaves the level as it was. After a
// give-up the same button means leaving: one heart goes, the win streak is interrupted and the
// hall returns.
void GameFailPanel::OnClickClose() {
    Framework::IArchitecture* architecture = GetArchitecture();
    if (mEntryType != GameFailPanelEntryType::GiveUp) {
        PlaySound(AudioRes::BTN_CLICK);
        CloseSelf(true);
        UIKit::Back(TemplateRes::GAME_FAIL_PANEL);
        return;
    }
    CloseSelf(true);
    if (!architecture) return;
    const LevelEndScreens& screens = LevelEndScreens::Current();
    if (screens.clearPanelStack) screens.clearPanelStack();
    architecture->SendEvent(WinStreakInterruptEvent{});
    if (auto* level = GetModel<LevelModel>()) level->TodayGameFailCount.Value(level->TodayGameFailCount.Value() + 1);
    architecture->SendCommand(DecreasePropCountCommand(PropID::HeartId, 1, PropConsumeType::Unknown));
    architecture->SendEvent(GameClearEvent{});
    if (screens.closePanel) screens.closePanel(TemplateRes::GAMING_PANEL);
    // The level's end is reported ahead of ResetLevelDataCommand, which closes the sequence.
    architecture->SendCommand(ReportLevelEndCommand());
    architecture->SendCommand(GameReturnHallCommand(false));
    architecture->SendCommand(ShowInterstitialAdCommand(ENUM_AD_LOCATION::InterGameFailGoHome));
    architecture->SendCommand(ResetLevelDataCommand());
}

// The streak box's button shares the retry handler, so its click passes through the same
// entry-type branches. The subscriptions are held in mClicks with the panel; an unknown name is
// logged and binds nothing.
void GameFailPanel::BindButton(const std::string& name, Engine::CallbackList<>& onClick) {
    if (name == "Retry" || name == "StreakRetry")
        mClicks.push_back(onClick.Add([this] { OnClickRetry(); }));
    else if (name == "Close")
        mClicks.push_back(onClick.Add([this] { OnClickClose(); }));
    else
        LogUtils::LogError("GameFailPanel: no button named " + name);
}

}  // namespace Tavol::Common
