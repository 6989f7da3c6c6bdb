#pragma once
// DebugPanel: the hidden developer panel the settings panel opens once the
// access code was typed into its hidden entry. It shows what the running game
// is doing (the two device plans with the server user id, whether rewarded
// ads are skipped, the versions of eight config files, the current level's
// dynamic difficulty and box colours, the player group) and holds the
// developer's switches: game-time scale, skipping rewarded ads, the in-game
// log console, the profiler overlay and the level data checker.
//
// The cheats (levels, items, plans, vehicles, languages) are compiled in only
// with the settings panel's debug entry (TAVOL_DEBUG_ENTRY); without it the
// panel keeps its diagnostics and switches and has no way to change the game.
//
// Skipping rewarded ads lives only in the open panel: IsIgnoringRewardAds()
// answers the open panel's flag, so closing the panel ends the skip. A
// changed time scale stays after the panel closes.
//
// The player's profile lives above this layer: the start-up installs it
// through SetPlayerProfile. Frame loop only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "ui/ui_panel.h"

#ifndef TAVOL_DEBUG_ENTRY
#define TAVOL_DEBUG_ENTRY 1
#endif

namespace Tavol::Common {

// What the panel reads and changes of the player's profile.
class IDebugPlayerProfile {
public:
    virtual ~IDebugPlayerProfile() = default;
    // 0 unknown, 1 plan A, 2 plan B, for plan 1 or plan 2.
    virtual int DevicePlan(int planIndex) const = 0;
    // Swaps A and B (unknown stays) and stores the plan.
    virtual void FlipDevicePlan(int planIndex) = 0;
    virtual int Userid() const = 0;
    virtual int PlayerGroup() const = 0;
    virtual void SetPlayerGroup(int group) = 0;
    // One more day played, the day reward collected a day earlier.
    virtual void AddDay() = 0;
};

class DebugPanel : public Framework::UIPanel {
public:
    static constexpr int kDefaultSpeedMultiplier = 2;
    static constexpr float kDefaultSliderValue = 0.5f;
    static constexpr int kGroupCount = 12;
    static constexpr int kLanguageCount = 15;
    static constexpr std::string_view kConsentTestIdKey = "GoogleConsentFormTestHashId";
    static constexpr std::string_view kNoRewardAdText = "no rewardAd";
    static constexpr std::string_view kHaveRewardAdText = "have rewardAd";
    static constexpr std::string_view kInputErrorText = "input error";
    static constexpr std::string_view kLoopMarker = "(循环)";

    static void SetPlayerProfile(std::shared_ptr<IDebugPlayerProfile> profile);
    static IDebugPlayerProfile* PlayerProfile();
    // The open panel's skip switch; false while no panel is open.
    static bool IsIgnoringRewardAds();
    static DebugPanel* OpenInstance();

    // --- Controls of the template
    Engine::GameObject* mPanel = nullptr;
    Engine::GameObject* mJumpPanel = nullptr;
    Engine::InputField* mJumpToLevel = nullptr;
    Engine::GameObject* mCmpPanel = nullptr;
    Engine::InputField* mCmpTestId = nullptr;
    Engine::Text* text_plan = nullptr;
    Engine::Text* text_plan2 = nullptr;
    Engine::Slider* rateSlider = nullptr;
    Engine::Text* speedText = nullptr;
    bool canIgnoreRewardAd = false;
    Engine::Text* text_rewardState = nullptr;
    Engine::Text* text_switch_language = nullptr;
    Engine::InputField* input_refitCount = nullptr;
    Engine::InputField* input_normalCap = nullptr;
    Engine::InputField* input_hardCap = nullptr;
    Engine::InputField* input_supHardCap = nullptr;
    Engine::InputField* input_addPassLevelCount = nullptr;
    Engine::Text* versionText = nullptr;
    Engine::Text* text_groupIndx = nullptr;
    Engine::Text* text_dd = nullptr;
    Engine::Text* text_showChainToken = nullptr;
    int32_t speedMultiplier = kDefaultSpeedMultiplier;

    // --- The panel's own controls
    void OnClickTest();
    void OnClickBtnShowChainToken();
    void OnClickReduce();
    void OnClickIncrease();
    void OnClickReset();
    void ChangeTimeScale(float value);
    void OnIgnoreRewardClick();
    void OnClickOpenRuntimeConsole();
    void OnClickCloseRuntimeConsole();
    void OnClickCloseDebug();
    void OnClickCheckAllLevelIsCorrect();
    void OnClickProfiler();

    // --- Text refreshers
    void UpdateUserId();
    void UpdateUserId2();
    void RefreshIgnoreText();
    void ShowVersionText();
    void ShowDDText(int levelNum);
    void UpdateUserGroupIndex();
    void UpdateShowChainToken();

#if TAVOL_DEBUG_ENTRY
    // --- Cheats
    void OnClickGameVictory();
    void OnClickShowJumpPanel();
    void OnClickJump();
    void OnChangeGroupIndex();
    void OnBtnOpenRateUsClick();
    void OnChangePlan();
    void OnChangePlan2();
    void OnOpenAdInspector();
    void OnClickShowSetIdPanel();
    void OnClickSetId();
    void OnClickDayAdd();
    void OnClickAddCoin();
    void OnClickNoLimitHeart();
    void OnClickAddProp();
    void OnClickAddWrenchToken();
    void OnRefitCurTruck();
    void OnUnRefitCurTruck();
    void OnChangeNormalCap();
    void OnChangeHardCap();
    void OnChangeSupHardCap();
    void OnAddPassLevelCount();
    void OnOldToNewCar();
    void OnNewToOldCar();
    void OnClickAddScrewNut();
    void OnClickAddScrewNut10();
    void OnClickSwitchEnglishLanguage();
#endif

    // --- Pure helpers, shared with the tests
    // "2 x 0.50 = 1.00": both numbers to two decimals, half to even.
    static std::string SpeedFormula(int32_t multiplier, float sliderValue);
    // The box-colour and collect-chain lines of the difficulty report.
    static std::string BoxColorLines(int boxCount, const std::vector<int>& colours);
    static std::string CollectChainLines(const std::vector<std::string>& chain);
    // The next group after `group`: 12 wraps to 1.
    static int NextGroup(int group);
    // The next language type: 0..13 step up, 14 wraps to 0, 15 goes to 1.
    static int NextLanguage(int type);
    // An optional sign and digits; empty gives `emptyValue`, anything else nullopt.
    static std::optional<int> ParseNumberInput(std::string_view text, int emptyValue);
    // "A"/"B"/"N" (upper for plan 1, lower for plan 2) and the user id.
    static std::string PlanText(int planIndex, int plan, int userId);

    // The template binds each handler's button through here.
    void BindButton(Engine::Button& button, void (DebugPanel::*handler)());

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnOpen(const Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    Framework::IArchitecture* Architecture() const;
    void FirstActive();
    void ApplyTimeScale();

    bool mFirstActiveDone = false;
    Engine::Subscription mSliderListener;
    std::vector<Engine::Subscription> mButtonClicks;
    Framework::UnRegisterHandle mVersionHandle;
    Framework::UnRegisterHandle mDDHandle;
};

// Makes DebugPanel known to templates (idempotent).
void RegisterDebugPanelType();

}  // namespace Tavol::Common
