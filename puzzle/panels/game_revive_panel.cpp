/*
 * Runs the screen that follows a lost level, where the player pays to keep playing, gives up or
 * retries, and holds helpers shared with the fail panel. OnInit takes the fail type, fills in the
 * look and price and raises the playing screen's count of covering panels; OnClose lowers it again
 * while mCounted is set. Button clicks reach the OnClick handlers through BindButton. Those
 * handlers act through commands to the architecture and through the LevelEndScreens hooks, which
 * are tested before use because they may be unset. Handlers that go on working after closing the
 * panel first copy what they still need.
 */
#include "puzzle/panels/game_revive_panel.h"

#include <memory>
#include <string>

#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
#include "framework/log_utils.h"
#include "puzzle/difficulty/dynamic_diff_commands.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/audio/audio_kit.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::Localization;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {

constexpr const char* kCommonBundle = "common.ab";
// Length of each half of the reminder: 0.2 s for the first box to leave and 0.2 s for the second
// to arrive, 0.4 s in all.
constexpr float kReminderStepSeconds = 0.2f;
constexpr float kReminderSlide = 600.0f;

void PlaySound(const std::string& path) { Tavol::Framework::Audio::AudioKit::PlaySound(path, kCommonBundle); }

// Fading needs a CanvasGroup, so one is added when the template did not provide it. The result can
// therefore be used without a null test.
Engine::CanvasGroup* GroupOf(Engine::GameObject& object) {
    auto* group = object.GetComponent<Engine::CanvasGroup>();
    return group ? group : object.AddComponent<Engine::CanvasGroup>();
}

void SetX(Engine::GameObject& object, float x) {
    if (auto* rect = object.GetRectTransform()) rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

}  // namespace

// Each case lists its values in the field order of ReviveDisplay, and two neighbours are both
// strings, so swapping those fields would compile and mix up picture and text. A type that falls
// to the default has hasOwnLook false, which makes InitDisplay show glyph "0" and leave the
// description alone. A new case also needs an icon child named after its enum number.
ReviveDisplay ReviveDisplayOf(GameFailType failType) {
    switch (failType) {
        case GameFailType::NoFreeHoleFail:
            return {true, "common/texture/revive/revive_no_free_hole.png", "revive_hole_des", 0.0f};
        case GameFailType::FrozenNailFail:
            return {true, "common/texture/revive/revive_frozen.png", "revive_frozen_des", 0.0f};
        case GameFailType::ShiftNailFail:
            return {true, "common/texture/revive/revive_shift.png", "revive_shift_des", 0.0f};
        case GameFailType::TimeOutFail:
            return {true, "common/texture/new_feature/new_feature_limit_time.png", "revive_limit_time_des", 0.0f};
        case GameFailType::NailBoomFail:
            return {true, "common/texture/revive/revive_boom.png", "revive_boom_des", 30.0f};
        default:
            return {};
    }
}

// --- The win-streak reminder

bool WinStreakReminder::Applies() const {
    const LevelEndServices& services = LevelEndServices::Current();
    // Show raises the click count, so the reminder can hold back only one give-up per panel
    // object. With a streak of 3 below the maximum and a count of 0 it applies; after one showing
    // the count is 1 and the next click goes through.
    return services.CanShowWinStreak() && mClickGiveUpButtonCount <= 0 && services.WinStreakCount() > 0 &&
           !services.ArriveMaxWinStreak();
}

// The count goes up before the boxes are checked. A template without them thus costs the player
// one click without effect, and the next give-up still works instead of being held back forever.
void WinStreakReminder::Show(Engine::GameObject* boxOri, Engine::GameObject* boxWinStreak) {
    ++mClickGiveUpButtonCount;
    if (!boxOri || !boxWinStreak) {
        LogUtils::LogError("WinStreakReminder: the template has no box_ori or box_winStreak");
        return;
    }
    mSequence.Kill();
    Engine::CanvasGroup* oriGroup = GroupOf(*boxOri);
    Engine::CanvasGroup* streakGroup = GroupOf(*boxWinStreak);
    // The callback below runs only after the first box has left, and the second may be destroyed
    // by then. The handle detects that, and since streakGroup sits on the same object, testing the
    // box covers the group as well.
    Engine::Handle<Engine::GameObject> streak(boxWinStreak);
    mSequence = Engine::Sequence::Create();
    mSequence.Append(Engine::Tweens::Fade(Engine::FadableOf(oriGroup), 0.0f, kReminderStepSeconds));
    if (auto* rect = boxOri->GetRectTransform())
        mSequence.Join(Engine::Tweens::AnchorPosX(*rect, kReminderSlide, kReminderStepSeconds));
    mSequence.AppendCallback([streak, streakGroup] {
        if (Engine::GameObject* box = streak.Get()) {
            // Transparency and start position are set before the box is activated, so it does not
            // flash fully visible at its resting place. It starts at x = -600 and the next step
            // brings it to 0.
            streakGroup->alpha = 0.0f;
            SetX(*box, -kReminderSlide);
            box->SetActive(true);
        }
    });
    mSequence.Append(Engine::Tweens::Fade(Engine::FadableOf(streakGroup), 1.0f, kReminderStepSeconds));
    if (auto* rect = boxWinStreak->GetRectTransform())
        mSequence.Join(Engine::Tweens::AnchorPosX(*rect, 0.0f, kReminderStepSeconds));
    mSequence.SetLink(boxOri);
}

// A path that finds no object and an object without a Text are treated alike: the path is logged
// and the loop goes on, so one bad label does not stop the rest.
void LocalizeLabels(Engine::GameObject& root, std::initializer_list<std::pair<const char*, const char*>> labels) {
    for (const auto& [path, key] : labels) {
        Engine::GameObject* object = root.Find(path);
        auto* text = object ? object->GetComponent<Engine::Text>() : nullptr;
        if (text)
            text->SetText(Localization::GetString(key));
        else
            LogUtils::LogError(std::string("level-end panel: no label at ") + path);
    }
}

// The list holds pointers to the shared name strings, which lets the loop recognise the victory
// entry by address instead of comparing text. Without both the isPanelOpen and closePanel hooks
// nothing is closed.
void CloseLevelEndOtherPanels(bool includeVictoryPanel) {
    const std::string* panels[] = {&TemplateRes::SETTING_PANEL,     &TemplateRes::GAME_REPLAY_PANEL,
                                   &TemplateRes::REMOVE_ADS_PANEL,  &TemplateRes::ADD_PROP_PANEL,
                                   &TemplateRes::GAME_REVIVE_PANEL, &TemplateRes::GAME_VICTORY_PANEL,
                                   &TemplateRes::SHOP_PANEL};
    const LevelEndScreens& screens = LevelEndScreens::Current();
    for (const std::string* name : panels) {
        if (name == &TemplateRes::GAME_VICTORY_PANEL && !includeVictoryPanel) continue;
        if (screens.isPanelOpen && screens.isPanelOpen(*name) && screens.closePanel) screens.closePanel(*name);
    }
}

// --- GameRevivePanel

void GameRevivePanel::OnInit(const Framework::UIDataPtr& uiData) {
    // Null data or data of another type leaves FailType as it was, which is None on a new panel.
    if (auto* data = dynamic_cast<const GameRevivePanelInitData*>(uiData.get())) FailType = data->FailType;
    PlaySound("common/sound/level_lose.mp3");
    if (!GetArchitecture()) {
        LogUtils::LogError("GameRevivePanel: no architecture installed; the panel does nothing");
        return;
    }
    mGameDataModel = GetModel<GameDataModel>();
    LocalizeLabels(GetGameObject(), {{"box_ori/Title", "revive_title"},
                                     {"box_ori/ctn_afterTenLevel/btn_keep/Label", "revive_keep"},
                                     {"box_ori/ctn_beforeTenLevel/Label", "revive_keep"},
                                     {"box_ori/btn_give_up/Label", "revive_give_up"},
                                     {"box_ori/btn_retry/Label", "retry"},
                                     {"box_winStreak/StreakTitle", "win_streak_title"},
                                     {"box_winStreak/StreakTip", "win_streak_lose_tip"},
                                     {"box_winStreak/btn_give_up/Label", "revive_give_up"}});
    InitDisplay();
    // The flag is set together with the +1, so OnClose can tell whether there is anything to take
    // back. The early return above leaves both undone.
    SendCommand(AddOpenPanelCountInGamingPanelCommand(+1));
    mCounted = true;
}

// The reminder is stopped first so that it does not go on moving the boxes of a closing panel.
// Clearing mCounted at the end keeps a second close from subtracting twice.
void GameRevivePanel::OnClose() {
    mReminder.Kill();
    UIPanel::OnClose();
    if (mCounted && GetArchitecture()) SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    mCounted = false;
}

int GameRevivePanel::CoinConsumeCount() const {
    if (!GetArchitecture()) return 0;
    return GetReviveCoinPrice(*GetArchitecture(), static_cast<int>(FailType));
}

// Having exactly the price is enough: at a price of 100, 100 coins pass and 99 do not. Without a
// data model the answer is no, so a keep never goes ahead on an unknown balance.
bool GameRevivePanel::IsCoinEnough() const {
    return mGameDataModel && mGameDataModel->GetPropCount(PropID::CoinId) >= CoinConsumeCount();
}

void GameRevivePanel::InitDisplay() {
    const ReviveDisplay look = ReviveDisplayOf(FailType);
    const int price = CoinConsumeCount();
    // The price shown is the price a keep charges, for every revivable type,
    // also those without art of their own.
    if (CoinText && price > 0) CoinText->SetText(std::to_string(price));
    if (look.hasOwnLook) {
        mIconPath = look.iconPath;
        if (DesText) DesText->SetText(Localization::GetString(look.descriptionKey));
    }
    if (IconContent) {
        // Glyph children are named after the enum number, so a fail type numbered 2 with a look of
        // its own lights the child "2" and hides the others. Types without a look ask for "0"
        // directly.
        const std::string own = look.hasOwnLook ? std::to_string(static_cast<int>(FailType)) : "0";
        bool found = false;
        for (size_t i = 0; i < IconContent->ChildCount(); ++i) {
            Engine::GameObject* glyph = IconContent->Child(i);
            const bool on = glyph->Name() == own;
            found = found || on;
            glyph->SetActive(on);
        }
        // The first loop has hidden every child by now. If none carried the wanted name, "0" is
        // switched back on so the icon is not left blank.
        if (!found)
            for (size_t i = 0; i < IconContent->ChildCount(); ++i)
                if (IconContent->Child(i)->Name() == "0") IconContent->Child(i)->SetActive(true);
        if (look.iconRaise != 0.0f)
            if (auto* rect = IconContent->GetRectTransform())
                rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(0.0f, look.iconRaise));
    }
    // The level number plays no part here: the first container is shown and the second hidden
    // whatever state the template saved.
    if (ctn_afterTenLevel) ctn_afterTenLevel->SetActive(true);
    if (ctn_beforeTenLevel) ctn_beforeTenLevel->SetActive(false);
    if (img_hole) img_hole->SetActive(false);
}

// With enough coins the revive command goes out before the panel closes. Otherwise no revive is
// sent; the panel makes way for the shop.
void GameRevivePanel::OnClickKeep() {
    if (!GetArchitecture()) return;
    if (IsCoinEnough()) {
        SendCommand(GameReviveCommand(static_cast<int>(FailType)));
        CloseSelf(true);
        return;
    }
    UIKit::ClosePanel(this, true);
    const LevelEndScreens& screens = LevelEndScreens::Current();
    if (screens.openPanel) screens.openPanel(TemplateRes::SHOP_PANEL, UILevel::Panel, PanelOpenAction::Scale, nullptr);
}

// Both give-up buttons end here. The first click may only bring in the reminder and return; the
// click on the reminder's own button then finds Applies false and carries out the give-up.
void GameRevivePanel::OnClickGiveUp() {
    if (!GetArchitecture()) return;
    if (mReminder.Applies()) {
        mReminder.Show(box_ori, box_winStreak);
        return;
    }
    // The fail type, level number and architecture are taken while the panel is still open,
    // because the difficulty command at the end is sent after it has closed.
    const GameFailType failType = FailType;
    auto* level = GetModel<LevelModel>();
    const int levelNum = level ? level->GetLevelNum() : 0;
    Framework::IArchitecture* architecture = GetArchitecture();
    UIKit::ClosePanel(this, true);  // this object is hidden on the stack from here on
    const LevelEndScreens& screens = LevelEndScreens::Current();
    if (screens.openPanel)
        screens.openPanel(TemplateRes::GAME_FAIL_PANEL, UILevel::AlwayTop, PanelOpenAction::Scale,
                          std::make_shared<GameFailPanelData>(GameFailPanelEntryType::GiveUp));
    // Only a loss for lack of free holes counts toward the difficulty streak.
    if (failType == GameFailType::NoFreeHoleFail) architecture->SendCommand(DDChangeUserCapacityAfterFailCommand(levelNum));
}

void GameRevivePanel::OnClickRetry() {
    if (!GetArchitecture()) return;
    if (auto* level = GetModel<LevelModel>()) {
        level->TodayGameFailCount.Value(level->TodayGameFailCount.Value() + 1);
        if (level->GetCurLevelExtremeHandlingTimesSum() > 0)
            level->SetExtremeHandlingFailSum(level->GetExtremeHandlingFailSum() + 1);
    }
    PlaySound(AudioRes::BTN_CLICK);
    Framework::IArchitecture* architecture = GetArchitecture();
    // The command is a named object because its outcome is read back through WasRefused after it
    // has been sent.
    GameReplayCommand replay(EnterGameType::FailReplay);
    architecture->SendCommand(replay);
    // No heart and no unlimited hearts: the replay did not happen, so the
    // panel stays and the level's statistics with it.
    if (replay.WasRefused()) return;
    // The new play starts its count of covering panels from 0; this panel
    // no longer counts in it.
    mCounted = false;
    CloseSelf(true);
    // The order matters: a refused replay has already returned, so panels are closed and level
    // data is reset only for a replay that happened. The last command uses the local architecture
    // pointer, as the panel is closed by then.
    const LevelEndScreens& screens = LevelEndScreens::Current();
    if (screens.clearPanelStack) screens.clearPanelStack();
    CloseOtherPanel();
    architecture->SendCommand(ResetLevelDataCommand());
}

void GameRevivePanel::OnClickClose() { CloseSelf(true); }

void GameRevivePanel::CloseOtherPanel() { CloseLevelEndOtherPanels(true); }

// The names are those the template side passes in. The subscriptions are kept in mClicks, as long
// as the panel lives, and the handlers capture this; an unknown name is logged and its button
// stays without an action.
void GameRevivePanel::BindButton(const std::string& name, Engine::CallbackList<>& onClick) {
    if (name == "Keep")
        mClicks.push_back(onClick.Add([this] { OnClickKeep(); }));
    else if (name == "GiveUp" || name == "StreakGiveUp")
        mClicks.push_back(onClick.Add([this] { OnClickGiveUp(); }));
    else if (name == "Retry")
        mClicks.push_back(onClick.Add([this] { OnClickRetry(); }));
    else if (name == "Close")
        mClicks.push_back(onClick.Add([this] { OnClickClose(); }));
    else
        LogUtils::LogError("GameRevivePanel: no button named " + name);
}

}  // namespace Tavol::Common
