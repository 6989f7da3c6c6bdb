#pragma once
// The settings pop-up (template TemplateRes::SETTING_PANEL in "common.ab",
// layer Panel, effect Scale): switches for music, sound and vibration, the
// remove-ads, feedback-mail and terms buttons in the hall, the home button
// inside a level, and the developers' hidden entry to the debug panel.
//
// SwitchWidget is its on/off switch, SettingWidget the gear that opens it.
//
// The hidden entry: ten taps on the hidden area within five seconds show the
// code entry; the debug panel opens when the typed text equals the access
// code. The code is a setting (DebugAccessCode below) and neither it nor the
// typed text is ever logged. Building with TAVOL_DEBUG_ENTRY off (a release
// build's default) removes the entry and the code: the taps count nothing and
// the code entry never shows.
//
// Frame loop only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/scene/subscription.h"
#include "framework/easy_event.h"
#include "framework/property.h"
#include "ui/ui_panel.h"

#ifndef TAVOL_DEBUG_ENTRY
#define TAVOL_DEBUG_ENTRY 1
#endif

namespace Tavol::Common {

enum class SettingPanelEntryType : int { Hall = 0, Gaming = 1 };

class SettingPanelUiData : public Tavol::Framework::UIPanelData {
public:
    explicit SettingPanelUiData(SettingPanelEntryType entryType) : EntryType(entryType) {}
    SettingPanelEntryType EntryType = SettingPanelEntryType::Hall;
};

// The developers' access code: the built-in default, replaced by the
// environment variable named below, or for this run by Set. A build without
// the debug entry has no built-in code, and no text matches there.
class DebugAccessCode {
public:
    static constexpr std::string_view kVariable = "TAVOL_DEBUG_ACCESS_CODE";
    static std::string Get();
    // Nullopt restores the setting; an empty text is refused (false).
    static bool Set(std::optional<std::string> code);
    // The typed text is the code (compared in full, never logged).
    static bool Matches(std::string_view typed);
};

// Ten taps within five seconds of the series' first tap. The first tap of a
// series (count 0) starts the window; when the window has run out the count
// is back to 0 before the tap is counted.
class DebugTapSeries {
public:
    static constexpr int kTapsNeeded = 10;
    static constexpr double kWindowSeconds = 5.0;
    // Counts a tap at `now` (monotonic seconds); true when it is the tenth
    // (the count is then back to 0).
    bool Tap(double now);
    int Count() const { return mCount; }

private:
    int mCount = 0;
    double mStart = 0.0;
};

// The on/off switch: two looks and an action run on every change.
class SwitchWidget : public Engine::Component {
public:
    Engine::GameObject* mStateOn = nullptr;   // set by the template
    Engine::GameObject* mStateOff = nullptr;  // set by the template

    // The initial state and the action; the action does not run.
    void Init(bool isOn, std::function<void(bool)> clickAction);
    bool IsOn() const { return mIsOn; }
    // An unchanged value does nothing; otherwise the look changes and the
    // action runs with the new value.
    void IsOn(bool on);
    // The switch's button: click sound, then the state flips.
    void OnClick();

protected:
    void Awake() override;

private:
    void ShowState();

    bool mIsOn = false;
    std::function<void(bool)> mClickAction;
    Engine::Subscription mClick;
};

class SettingPanel : public Tavol::Framework::UIPanel {
public:
    // Child paths in the template.
    static constexpr std::string_view kMusicSwitch = "Frame/Music/Switch";
    static constexpr std::string_view kSoundSwitch = "Frame/Sound/Switch";
    static constexpr std::string_view kVibrationSwitch = "Frame/Vibration/Switch";
    static constexpr std::string_view kBtnRemoveAds = "Frame/Buttons/BtnRemoveAds";
    static constexpr std::string_view kBtnRateUs = "Frame/Buttons/BtnRateUs";
    static constexpr std::string_view kBtnTermPrivacy = "Frame/Buttons/BtnTermPrivacy";
    static constexpr std::string_view kBtnHome = "Frame/Buttons/BtnHome";
    static constexpr std::string_view kBtnClose = "Frame/Close";
    static constexpr std::string_view kActiveTest = "Frame/ActiveTest";
    static constexpr std::string_view kDebugObj = "Frame/debugObj";
    static constexpr std::string_view kInputField = "Frame/debugObj/inputField";
    static constexpr std::string_view kBtnShowDebug = "Frame/debugObj/BtnShow";

    SwitchWidget* mMusicSwitch = nullptr;
    SwitchWidget* mSoundSwitch = nullptr;
    SwitchWidget* mVibrationSwitch = nullptr;
    Engine::GameObject* BtnRemoveAds = nullptr;
    Engine::GameObject* BtnRateUs = nullptr;
    Engine::GameObject* BtnHome = nullptr;
    Engine::GameObject* BtnTermPrivacy = nullptr;
    Engine::GameObject* debugObj = nullptr;
    Engine::InputField* inputField = nullptr;
    SettingPanelEntryType mEntryType = SettingPanelEntryType::Hall;

    void OnClickClose();
    void OnClickRemoveAds();
    void OnClickTermsAndPrivacy();
    void OnClickRateUs();
    void OnClickHome();
    void OnClickActiveTest();
    void OnClickShowDebug();
    int mActiveCount() const { return mTaps.Count(); }

    // What opens the debug panel once the code matched. By default the
    // debug panel's template (TemplateRes::DEBUG_PANEL, AlwayTop, no effect,
    // not reported, silent); the developer tools may install their own.
    static void SetDebugPanelOpener(std::function<void()> opener);

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void RefreshRemoveAds();

    DebugTapSeries mTaps;
    std::vector<Engine::Subscription> mClicks;
    std::vector<Tavol::Framework::UnRegisterHandle> mListeners;
    std::vector<Tavol::Framework::CustomDisposable> mKitListeners;
    bool mCounted = false;
};

// The gear button: opens the settings panel with its entry type.
class SettingWidget : public Engine::Component {
public:
    SettingPanelEntryType EntryType = SettingPanelEntryType::Hall;  // set by the template
    void OnClickSetting();

protected:
    void Awake() override;

private:
    Engine::Subscription mClick;
};

// Opens the settings panel; without data as the garage's main panel does.
Tavol::Framework::UIPanel* OpenSettingPanel(std::shared_ptr<SettingPanelUiData> data = nullptr);

}  // namespace Tavol::Common
