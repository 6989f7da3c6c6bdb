#pragma once
// GuideManager: the tutorial's manager. It reacts to the end of the garage's
// dialogue scenes, the garage's enter event, level victories and the end of
// a step, keeps the pending step in GuideModel and shows it with GuidePanel
// over the garage's buttons:
//   "1001" the main panel's refit button (hint "guide_001"),
//   "1002" the first row of the refit panel and its refit button,
//   "1003" the main panel's play button,
//   "1004" / "1004_2" the first refit row again, after the first win.
//
// The targets are found through GuideTargets, by the child names the garage's
// templates use, so the manager does not depend on one garage panel class.
// Frame loop only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "framework/architecture.h"
#include "framework/singleton.h"
#include "garage/data/truck_events.h"

namespace Tavol::Common {

class ScaleAniBtn;
class GuidePanelData;
class GuideModel;
struct StoryEndEvent;
struct TruckEnterEvent;
struct ScrewNutGameVictoryEvent;
struct TruckHallServices;

namespace GuideConst {
inline constexpr std::string_view GUIDE_1001 = "1001";
inline constexpr std::string_view GUIDE_1002 = "1002";
inline constexpr std::string_view GUIDE_1003 = "1003";
inline constexpr std::string_view GUIDE_1004 = "1004";
inline constexpr std::string_view GUIDE_1004_2 = "1004_2";
}  // namespace GuideConst

// Sent by GuidePanel when the player presses a highlighted button.
struct GuideEndEvent {
    std::string guideId;
};

// One highlighted element and the button inside it the player must press.
struct GuideTarget {
    Engine::GameObject* rect = nullptr;
    ScaleAniBtn* button = nullptr;
    explicit operator bool() const { return rect && button; }
};

// Where the tutorial finds the garage's panels. The defaults look the panels
// up through UIKit and the buttons by their template names; tests and tools
// may replace any of them.
struct GuideTargets {
    std::function<bool()> mainPanelOpen;
    std::function<GuideTarget()> refitButton;  // on the main panel
    std::function<GuideTarget()> playButton;   // on the main panel
    std::function<bool()> refitPanelOpen;
    std::function<void()> openRefitPanel;      // through the main panel
    std::function<GuideTarget()> firstRefitRow;
    // The refit panel is still showing its opening sequence (bought rows
    // flying to its bar, the rows below moving up).
    std::function<bool()> refitPanelSettling;
    std::function<bool()> refitPanelNextShowNeedPlayAnimation;
    std::function<void(std::shared_ptr<GuidePanelData>, int /*PanelOpenAction*/)> openGuidePanel;

    static GuideTargets Defaults();
};

class GuideManager final : public Tavol::Framework::Singleton<GuideManager> {
public:
    static constexpr int kTimer1002Ms = 250;
    static constexpr int kTimer1004Ms = 250;
    static constexpr int kTimer1004_2Ms = 500;
    // How often a refit-row step looks again while the panel settles.
    static constexpr int kRefitSettleCheckMs = 100;
    // How often a main-panel step looks again for its button while the
    // panel's content is hidden (the drive-in, a refit under way).
    static constexpr int kButtonWaitMs = 100;

    Tavol::Framework::IArchitecture* GetArchitecture() const;
    void OnSingletonInit() override {}

    // Once per run; a second call does nothing.
    void Init();
    bool IsInitialised() const { return mInitialised; }
    // Drops the handlers and the pending timer (the end of a run or a test).
    void OnDestroy() override;

    std::string GetCurGuideId() const;
    void SetCurGuideId(const std::string& guideId);
    // Shows the pending step, if any.
    void CheckCurGuideId();
    // delay and exData are accepted for the callers' sake and not used.
    void DoGuide(const std::string& guideId, int delay = 0, const void* exData = nullptr);
    bool IsGuideComplete(const std::string& id) const;
    void CompleteGuide(const std::string& id);
    // Makes the step of a dialogue scene pending without showing it.
    void CheckStoryBindGuide(const std::string& storyId);

    void SetTargets(GuideTargets targets) { mTargets = std::move(targets); }
    const GuideTargets& Targets() const { return mTargets; }

private:
    friend class Tavol::Framework::SingletonCreator;
    GuideManager() : mTargets(GuideTargets::Defaults()) {}

    void OnStoryEnd(const StoryEndEvent& e);
    void OnGuideEnd(const GuideEndEvent& e);
    void OnTruckEnter(const TruckEnterEvent& e);
    void OnVictory(const ScrewNutGameVictoryEvent& e);
    void OnForceMultipleSelection(const OpenForceMultipleSelectionOnePanelEvent& e);

    void DoGuide1001();
    void DoGuide1003();
    void DoGuide1002(int delay);
    void DoGuide1004();
    void DoGuide1004_2();
    // The refit-row steps: block clicks, wait, then find the first row again
    // (the refit panel may have been closed or rebuilt in between).
    void ShowRefitRowAfter(const std::string& guideId, int timerMs, int openAction,
                           std::function<int(bool openedNow)> delayFor);
    void ShowRefitRow(const std::string& guideId, int openAction, const std::function<int(bool openedNow)>& delayFor);
    // The main-panel steps: shown once the panel's button is there. While the
    // panel is open but its content hidden the step waits for it.
    void ShowOnMainPanelButton(const std::string& guideId, const std::function<GuideTarget()>& findTarget,
                               const std::string& desKey);
    void Open(const std::string& guideId, const GuideTarget& target, const std::string& desKey, int delay,
              int openAction);
    GuideModel* Model() const;

    GuideTargets mTargets;
    bool mInitialised = false;
    int mTimerCode = 0;
    int mButtonWaitCode = 0;
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
};

// The garage main panel's weak guide asks the tutorial whether a step is
// complete and where the pointing hand goes (at its Play button). Fills those
// two services; the rest of `services` is left as it is.
void InstallGuideHallServices(TruckHallServices& services);

}  // namespace Tavol::Common
