/*
 * The settings panel ties three switches to the stored music, sound and vibration settings, shows
 * the buttons that fit where it was opened from, and sends the player on to other panels. Data
 * runs both ways: a switch writes its setting, and a listener on the setting moves the switch,
 * with SwitchWidget::IsOn ending the loop when nothing changes. Everything is bound in OnInit and
 * released in OnClose, including the count of panels open during a level. In builds with the debug
 * entry, a quick series of taps reveals an input field whose text must match the access code
 * before the debug panel opens.
 */
#include "hall/setting_panel.h"

#include <cstdlib>
#include <utility>

#include "engine/platform/clock.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "framework/vibrate_kit.h"
#include "hall/can_minus_user_heart.h"
#include "ui/panel_binding.h"
#include "hall/setting_model.h"
#include "hall/setting_queries.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "services/engine_util.h"
#include "services/player_state_source.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::LogUtils;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;
using Tavol::Framework::Audio::AudioKit;
using Tavol::Framework::Kits::VibrateKit;

// --- The access code

namespace {

#if TAVOL_DEBUG_ENTRY
constexpr std::string_view kDefaultAccessCode = "garagetool731";
#else
// A build without the entry carries no code: nothing typed matches.
constexpr std::string_view kDefaultAccessCode = {};
#endif

// Holds the code given to DebugAccessCode::Set; no value means there is no override.
std::optional<std::string>& CodeOverride() {
    static std::optional<std::string> code;
    return code;
}

}  // namespace

std::string DebugAccessCode::Get() {
    // Order of precedence: the override, then a non-empty environment variable, then the built-in
    // default.
    if (CodeOverride()) return *CodeOverride();
    if (const char* env = std::getenv(std::string(kVariable).c_str()); env && *env) return env;
    return std::string(kDefaultAccessCode);
}

bool DebugAccessCode::Set(std::optional<std::string> code) {
    // An empty string is refused and leaves the current override in place. Passing no value
    // removes the override, so Get falls back to the environment or the default.
    if (code && code->empty()) return false;
    CodeOverride() = std::move(code);
    return true;
}

bool DebugAccessCode::Matches(std::string_view typed) {
    // A build without the debug entry answers false before any code is looked up.
    if constexpr (!TAVOL_DEBUG_ENTRY) return false;
    const std::string code = Get();
    // An empty code matches nothing, not even empty input. Equal lengths also keep the index below
    // inside both strings.
    if (code.empty() || typed.size() != code.size()) return false;
    unsigned char diff = 0;
    // XOR gives 0 for equal bytes and the OR keeps any difference, so diff ends at 0 only when
    // every byte agrees: 'a' against 'b' leaves 3.
    for (size_t i = 0; i < code.size(); ++i) diff |= static_cast<unsigned char>(typed[i] ^ code[i]);
    return diff == 0;
}

bool DebugTapSeries::Tap(double now) {
    // The window runs from the first tap of the series, not from the previous one. A tap exactly
    // kWindowSeconds after the first is already too late and becomes tap one of a new series. All
    // times must come from the same clock.
    if (mCount > 0 && now - mStart >= kWindowSeconds) mCount = 0;
    if (mCount == 0) mStart = now;
    if (++mCount < kTapsNeeded) return false;
    // Starting over after a success means that the next one needs a full series again.
    mCount = 0;
    return true;
}

// --- Switch

void SwitchWidget::Awake() {
    // The two looks are the children "On" and "Off" unless the template named others.
    if (!mStateOn) mStateOn = GetGameObject().Find("On");
    if (!mStateOff) mStateOff = GetGameObject().Find("Off");
    if (auto* button = GetGameObject().GetComponent<ScaleAniBtn>())
        mClick = button->onClick.Add([this] { OnClick(); });
    // Draws whatever state is held, so the look is right whether Init ran before or after waking.
    ShowState();
}

// Sets the state without running the action, so loading a stored setting does not write it back.
void SwitchWidget::Init(bool isOn, std::function<void(bool)> clickAction) {
    mIsOn = isOn;
    mClickAction = std::move(clickAction);
    ShowState();
}

void SwitchWidget::IsOn(bool on) {
    // This return ends the loop between switch and setting. A tap turns the switch on and the
    // action stores true; the setting's listener then calls IsOn(true), which finds mIsOn already
    // true and stops. For that reason mIsOn must be set before the action runs.
    if (on == mIsOn) return;
    mIsOn = on;
    ShowState();
    if (mClickAction) mClickAction(on);
}

void SwitchWidget::OnClick() {
    PlayClickSound();
    IsOn(!mIsOn);
}

void SwitchWidget::ShowState() {
    if (mStateOn) mStateOn->SetActive(mIsOn);
    if (mStateOff) mStateOff->SetActive(!mIsOn);
}

// --- Panel

namespace {

// One opener shared by all settings panels; while it is empty the built-in debug panel is used.
std::function<void()>& DebugOpener() {
    static std::function<void()> opener;
    return opener;
}

// Null when the node or its SwitchWidget is missing, which is why each switch is tested before
// use.
SwitchWidget* SwitchAt(const Engine::GameObject& root, std::string_view path) {
    Engine::GameObject* node = NodeAt(root, path);
    return node ? node->GetComponent<SwitchWidget>() : nullptr;
}

}  // namespace

void SettingPanel::SetDebugPanelOpener(std::function<void()> opener) { DebugOpener() = std::move(opener); }

void SettingPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    const Engine::GameObject& root = GetGameObject();
    mMusicSwitch = SwitchAt(root, kMusicSwitch);
    mSoundSwitch = SwitchAt(root, kSoundSwitch);
    mVibrationSwitch = SwitchAt(root, kVibrationSwitch);
    BtnRemoveAds = NodeAt(root, kBtnRemoveAds);
    BtnRateUs = NodeAt(root, kBtnRateUs);
    BtnHome = NodeAt(root, kBtnHome);
    BtnTermPrivacy = NodeAt(root, kBtnTermPrivacy);
    debugObj = NodeAt(root, kDebugObj);
    inputField = InputAt(root, kInputField);
    // Stays hidden until the tap series in OnClickActiveTest is complete.
    if (debugObj) debugObj->SetActive(false);

    mClicks.push_back(BindClick(root, kBtnClose, [this] { PlayClickSound(), OnClickClose(); }));
    mClicks.push_back(BindClick(root, kBtnRemoveAds, [this] { PlayClickSound(), OnClickRemoveAds(); }));
    mClicks.push_back(BindClick(root, kBtnTermPrivacy, [this] { PlayClickSound(), OnClickTermsAndPrivacy(); }));
    mClicks.push_back(BindClick(root, kBtnRateUs, [this] { PlayClickSound(), OnClickRateUs(); }));
    mClicks.push_back(BindClick(root, kBtnHome, [this] { PlayClickSound(), OnClickHome(); }));
    // The two debug bindings play no click sound, unlike the buttons above.
    mClicks.push_back(BindClick(root, kActiveTest, [this] { OnClickActiveTest(); }));
    mClicks.push_back(BindClick(root, kBtnShowDebug, [this] { OnClickShowDebug(); }));

    // Missing data or data of another type counts as the hall, and the rate-us, terms and home
    // buttons then keep the template's visibility.
    if (auto* data = dynamic_cast<const SettingPanelUiData*>(uiData.get())) {
        mEntryType = data->EntryType;
        const bool hall = mEntryType == SettingPanelEntryType::Hall;
        if (BtnRemoveAds) BtnRemoveAds->SetActive(hall);
        if (BtnRateUs) BtnRateUs->SetActive(hall);
        if (BtnTermPrivacy) BtnTermPrivacy->SetActive(hall);
        if (BtnHome) BtnHome->SetActive(!hall);
    } else {
        mEntryType = SettingPanelEntryType::Hall;
    }

    auto& kit = AudioKit::Settings();
    // The switches take the stored values before the listeners below are bound. Music goes through
    // MusicSwitchBtnCallBack, while sound and vibration are written straight to their settings.
    if (mMusicSwitch) mMusicSwitch->Init(kit.IsMusicOn.Value(), [](bool on) {
        if (auto* architecture = ArchitectureLocator::Get()) MusicSwitchBtnCallBack(*architecture, on);
    });
    if (mSoundSwitch) mSoundSwitch->Init(kit.IsSoundOn.Value(), [](bool on) { AudioKit::Settings().IsSoundOn.Value(on); });
    if (mVibrationSwitch)
        mVibrationSwitch->Init(VibrateKit::IsVibrateOn().Value(), [](bool on) { VibrateKit::IsVibrateOn().Value(on); });
    // Listeners hold a handle instead of this, so one that fires after the panel is gone does
    // nothing.
    Engine::Handle<SettingPanel> self(this);
    mKitListeners.push_back(kit.IsMusicOn.Bind([self](const bool& on) {
        if (SettingPanel* p = self.Get(); p && p->mMusicSwitch) p->mMusicSwitch->IsOn(on);
    }));
    mKitListeners.push_back(kit.IsSoundOn.Bind([self](const bool& on) {
        if (SettingPanel* p = self.Get(); p && p->mSoundSwitch) p->mSoundSwitch->IsOn(on);
    }));
    mKitListeners.push_back(VibrateKit::IsVibrateOn().Bind([self](const bool& on) {
        if (SettingPanel* p = self.Get(); p && p->mVibrationSwitch) p->mVibrationSwitch->IsOn(on);
    }));

    Tavol::Framework::IArchitecture* architecture = ArchitectureLocator::Get();
    if (architecture) {
        if (auto* settings = architecture->GetModel<SettingModel>()) {
            // The remove-ads button depends on both the ads flag and the level, so a change of
            // either works it out anew.
            mListeners.push_back(settings->adState.Register([self](bool) {
                if (SettingPanel* p = self.Get()) p->RefreshRemoveAds();
            }));
        }
        if (auto* level = architecture->GetModel<LevelModel>()) {
            mKitListeners.push_back(ListenTo<int>(level->OnLevelNumChanged(), [self](const int&) {
                if (SettingPanel* p = self.Get()) p->RefreshRemoveAds();
            }));
        }
    }
    // Has the last word on the remove-ads button, over the hall or gaming visibility set above.
    RefreshRemoveAds();
    if (architecture) {
        architecture->SendCommand(AddOpenPanelCountInGamingPanelCommand(1));
        // Lets OnClose take back the count only if it was raised here.
        mCounted = true;
    }
}

void SettingPanel::RefreshRemoveAds() {
    if (!BtnRemoveAds) return;
    Tavol::Framework::IArchitecture* architecture = ArchitectureLocator::Get();
    const auto* settings = architecture ? architecture->GetModel<SettingModel>() : nullptr;
    const bool adState = !settings || settings->adState.Value();
    const auto* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    const int levelNum = level ? level->GetLevelNum() : 0;
    // Level and ads must both allow the button, and the panel must not have been opened from a
    // level. With unlock level 20, level 19 hides it and level 20 shows it in the hall while ads
    // are on. A missing settings model counts as ads on, a missing level model as level 0.
    const bool reached = levelNum >= PlayerState::Get().TableUnlockLevel(cfg::UnlockType::REMOVE_AD_POP);
    BtnRemoveAds->SetActive(reached && adState && mEntryType != SettingPanelEntryType::Gaming);
}

void SettingPanel::OnClose() {
    // Listeners go first, so no change of a setting reaches the panel while it closes.
    mListeners.clear();
    mKitListeners.clear();
    mClicks.clear();
    if (mCounted) {
        mCounted = false;
        if (auto* architecture = ArchitectureLocator::Get())
            architecture->SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    }
    UIPanel::OnClose();
}

void SettingPanel::OnClickClose() { CloseSelf(); }

void SettingPanel::OnClickRemoveAds() {
    CloseSelf();
    // Opens without asking IsCanShowRemoveADPanelQuery; the button's visibility is the only
    // condition on this path.
    UIKit::OpenPanel(TemplateRes::REMOVE_ADS_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab");
}

void SettingPanel::OnClickTermsAndPrivacy() {
    CloseSelf();
    UIKit::OpenPanel(TemplateRes::TERMS_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab");
}

// Starts a mail and leaves the panel open. The rate-us panel and its command are not involved, so
// no choice is recorded.
void SettingPanel::OnClickRateUs() { EngineUtil::SendEmail(); }

void SettingPanel::OnClickHome() {
    CloseSelf();
    Tavol::Framework::IArchitecture* architecture = ArchitectureLocator::Get();
    if (!architecture) return;
    // When the query answers false the level is left for the hall at once. Otherwise the fail
    // panel opens on the top layer as GoHome, and no return command is sent from here.
    if (!architecture->SendQuery(CanMinusUserHeart())) {
        architecture->SendCommand(GameReturnHallCommand(true));
        return;
    }
    UIKit::OpenPanel(TemplateRes::GAME_FAIL_PANEL, UILevel::AlwayTop, PanelOpenAction::Scale, "common.ab",
                     std::make_shared<GameFailPanelData>(GameFailPanelEntryType::GoHome));
}

void SettingPanel::OnClickActiveTest() {
#if TAVOL_DEBUG_ENTRY
    // Taps are not counted while the debug panel is open.
    if (UIKit::GetPanel(TemplateRes::DEBUG_PANEL)) return;
    // Tap stands first in the condition, so the series advances even when the template has no
    // debug object.
    if (mTaps.Tap(Engine::GetClock().MonotonicSeconds()) && debugObj) debugObj->SetActive(true);
#endif
}

void SettingPanel::OnClickShowDebug() {
#if TAVOL_DEBUG_ENTRY
    if (!inputField || !DebugAccessCode::Matches(inputField->GetText())) return;
    // An installed opener replaces the built-in panel entirely.
    if (DebugOpener()) {
        DebugOpener()();
        return;
    }
    UIKit::OpenPanel(TemplateRes::DEBUG_PANEL, UILevel::AlwayTop, PanelOpenAction::Normal, "common.ab", nullptr,
                     /*isReport=*/false, /*openAudio=*/false, /*closeAudio=*/false);
#endif
}

// --- Gear

void SettingWidget::Awake() {
    if (auto* button = GetGameObject().GetComponent<ScaleAniBtn>())
        mClick = button->onClick.Add([this] { OnClickSetting(); });
}

void SettingWidget::OnClickSetting() {
    PlayClickSound();
    // The widget's EntryType travels with each opening and decides which buttons the panel shows.
    OpenSettingPanel(std::make_shared<SettingPanelUiData>(EntryType));
}

// Null data is allowed: OnInit then treats the panel as opened from the hall.
Tavol::Framework::UIPanel* OpenSettingPanel(std::shared_ptr<SettingPanelUiData> data) {
    return UIKit::OpenPanel(TemplateRes::SETTING_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab",
                            std::move(data));
}

}  // namespace Tavol::Common
