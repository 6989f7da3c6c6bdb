#pragma once
// LoadingScene: the component of the start-up scene that brings the game up
// in its fixed order and then stays for the whole run.
//
// On creation (Awake) it keeps the screen awake, fixes the frame rate,
// switches multi-touch off, binds the canvases to their cameras, starts the
// bundle loader, registers its handlers (which creates the architecture) and
// stores the privacy consent. On Start it shows the loading panel and runs
// the loading routine: rollover and login count, SDKs, resident bundles,
// version map, level file and plan sets; the server requests, the feature
// timers, the store and the current vehicle's bundle; the vehicle check and
// the held garage-scene load; the milestone hooks, the banner and the
// tutorial; then, once the ad layer is ready and the bar is full, it drops
// the roller door, switches to "Truck", shows the puzzle layer (charging the
// heart of a level abandoned by killing the app) and hands over to the
// garage, which raises the door on the hall.
//
// Afterwards it handles pause and return: a return that no ad or purchase
// caused runs the day and week rollover, reports AppOpen, may show an
// interstitial after a long absence, closes the quit panel and resumes the
// vehicle download start-up began.
//
// Waits are bounded where a missing answer would freeze the game: the ad
// layer's report of its start is given up after kAdLayerWaitSeconds (logged;
// the game goes on without ads), and a vehicle download that fails opens the
// no-network panel (Retry, Exit) -- or, when even that panel cannot be had,
// start-up goes on with the bundle it has.
//
// The component reaches the game's architecture through ArchitectureLocator
// (start-up installs the game's own), looked up on each use.
// Frame-loop only; the advertising id is handed over through the frame
// dispatcher.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/routine.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "framework/time_utility.h"
#include "services/config_controller.h"
#include "services/developer_events.h"
#include "services/leave_app_event.h"
#include "framework/architecture_locator.h"

namespace Tavol::Common {

class Loading;
struct TruckAbDownloadingEvent;
struct TruckAbDownloadEndEvent;
struct TruckAbDownLoadErrorEvent;

class LoadingScene : public Engine::Component,
                     public virtual Tavol::Framework::ICanGetModel,
                     public virtual Tavol::Framework::ICanGetUtility,
                     public virtual Tavol::Framework::ICanSendCommand,
                     public virtual Tavol::Framework::ICanSendQuery,
                     public virtual Tavol::Framework::ICanSendEvent,
                     public virtual Tavol::Framework::ICanRegisterEvent {
public:
    static constexpr float MaxProgressValue = 672.0f;   // bar width at 100 %, canvas units
    static constexpr double kAdLayerWaitSeconds = 10.0;  // unscaled
    static constexpr std::array<std::string_view, 10> bundles{
        "language.ab", "font.ab", "shader.ab",   "card.ab",     "background.ab",
        "board.ab",    "game.ab", "loading.ab", "material.ab", "common.ab"};
    static constexpr std::string_view kTruckSceneName = "Truck";

    // --- The architecture
    Tavol::Framework::IArchitecture* GetArchitecture() const override;

    // --- Scene references (the start-up scene's builder sets them)
    Engine::Handle<Engine::GameObject> GameLayer;       // the puzzle layer, its canvas on the game camera
    Engine::Handle<Engine::Canvas> LoadingCanvas;       // on the UI camera; hidden at the end
    Engine::Handle<Engine::GameObject> PanelPhysicObj;  // gets PanelPhysics at the end
    Engine::Handle<Engine::GameObject> RuntimeConsoleObj;

    // --- Day and week rollover, pause and return (loading_scene_run_time.cpp)
    void EnterAppFrontOrLogin();
    void ResetDataWhenNewDay();
    void ResetDateWhenAdjacentNaturalDay(bool isAdjacent);
    void ResetDataWhenNewWeek();
    void OnLevelAppEvent(const LeaveAppEvent& e);
    // The platform's notification: true going to the background, false back.
    void OnApplicationPause(bool paused);

    // --- The current vehicle's bundle
    // Starts its download when its address changed; true when one began.
    bool CheckAndBeginUpdateTruckAsset();

    // --- Operations nothing in the game calls, kept for tools
    void LoadCommonConfig();
    void InitGame();
    void SpecialMinusHeart();
    void TryShowUpdatePanel() {}
    // Shows or hides RuntimeConsoleObj (the debug panel's console switch).
    void OnRuntimeConsoleShowEvent(const RuntimeConsoleShowEvent& e);
    // UTC milliseconds since 1970-01-01 00:00:00, from the engine clock.
    static int64_t GetCurrentTimestamp();

    // The value stored as the day's first-login time for the time number
    // `now`: the 32-bit float nearest to now whose whole seconds still fall
    // on now's date (the plain nearest float may lie across midnight).
    static float FirstLoginTimeOfToday(int64_t now, const Tavol::Framework::TimeUtility& time);

    // --- State, for tools and tests
    float Progress() const { return progerss; }
    bool ProgressEnd() const { return progerssEnd; }
    bool LoadEnd() const { return loadEnd; }
    bool IsMaxSdkSuccess() const { return isMaxSdkSuccess; }
    bool TruckAssetUpdateBegin() const { return mTruckAssetUpdateBegin; }
    bool TruckAssetUpdateEnd() const { return mTruckAssetUpdateEnd; }
    int EnterNum() const { return enterNum; }
    LEAVE_APP_TYPE LeaveType() const { return leaveType; }
    bool HasLevelTime() const { return LevelTime.has_value(); }
    Loading* LoadingPanel() const;
    Engine::Text* DownloadText() const { return text_download.Get(); }
    Engine::Text* PercentText() const { return ProgressText.Get(); }
    Engine::RectTransform* ProgressBar() const { return ProgressFgRect.Get(); }
    // The loading routine reached its last stage and the roller door was sent down.
    bool LoadingClosed() const { return mLoadingClosed; }
    // The garage has finished its set-up and the door is rising on the hall.
    bool HallReached() const { return mHallReached; }
    // Runs once when the hall is reached (the headless run takes its picture then).
    void OnHallReached(std::function<void()> callback) { mOnHallReached = std::move(callback); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // "12.5" for 12.5 with one decimal, locale-free.
    static std::string Fixed(double value, int decimals);
    // Creation steps.
    void InitDevice();
    void InitCamera();
    void InitResLoad();
    void RegisterEvent();
    // Start.
    void ShowLoading();
    void ContinueStart();
    // The routines.
    Engine::Routine Init();
    Engine::Routine LoadConfig();
    Engine::Routine ShowProgress();
    Engine::Routine CheckTruckRes();
    Engine::Routine LoadTruckScene();
    Engine::Routine ShowBanner();
    Engine::Routine WaitForAdLayer();
    void InitTimer();
    void InitModelRegister();
    void SetProgress(float value);
    // The hand-over.
    void CloseLoading();
    void ChangeScene();
    void InitMenu();
    void InitScrewGame();
    void InitTruckGame();
    // Vehicle download handlers.
    void OnTruckAbDownloading(const TruckAbDownloadingEvent& e);
    void OnTruckAbDownloadEnd(const TruckAbDownloadEndEvent& e);
    void OnTruckAbDownLoadError(const TruckAbDownLoadErrorEvent& e);
    void UnRegisterTruckEvents();
    // The neighbours start-up hands work to.
    void SendFeatureTimerCommands();
    void InitPurchasing();
    void InitGuide();
    void StartTruckDownload(int truckId);
    bool OpenTruckNoNetworkPanel();
    bool AbandonedLevelCostsHeart();
    void SendLevelFileCommand();
    void SendFirstDayDurationMilestone(int seconds);
    void WatchReportCounters();
    void StartTruckManager(std::function<void()> onFinished);
    void CreatePuzzleBoardOnGameLayer();

    std::optional<double> LevelTime;  // UTC seconds (with fractions) of the last pause
    Engine::Handle<Loading> mLoading;
    // Declared and never read or written.
    bool loadComplete = false;
    int bgUpdateComplete = 0;
    int enterNum = 0;
    // Declared and never read or written.
    bool loadBundle = false;
    UpdatePriority update = UpdatePriority::NoUpdate;
    Engine::Handle<Engine::GameObject> ProgressObj;
    Engine::Handle<Engine::RectTransform> ProgressFgRect;
    Engine::Handle<Engine::Text> ProgressText;
    Engine::Handle<Engine::Text> text_download;
    float progerss = 0.0f;
    bool progerssEnd = false;
    bool loadEnd = false;
    LEAVE_APP_TYPE leaveType = LEAVE_APP_TYPE::normal;
    bool isMaxSdkSuccess = false;
    bool mTruckAssetUpdateBegin = false;
    bool mTruckAssetUpdateEnd = false;

    bool mLoadingClosed = false;
    bool mHallReached = false;
    bool mAdLayerGivenUp = false;
    std::function<void()> mOnHallReached;
    std::vector<Tavol::Framework::UnRegisterHandle> mTruckEventHandles;
    Tavol::Framework::UnRegisterHandle mLeaveAppHandle;
    Tavol::Framework::UnRegisterHandle mConsoleShowHandle;
    std::vector<Tavol::Framework::UnRegisterHandle> mModelWatchers;
    std::vector<Engine::Subscription> mAppSubscriptions;
    Engine::Tween mCanvasFade;
};

// On the loading canvas; its steps have nothing to do.
class LoadingInLoadingCanvas : public Engine::Component {
public:
    void CreateNailImage(int rows, int columns) {
        (void)rows;
        (void)columns;
    }

protected:
    void Start() override {}
};

// Makes "LoadingScene" known to templates (idempotent).
void RegisterLoadingSceneTypes();

}  // namespace Tavol::Common
