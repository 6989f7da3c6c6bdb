/*
 * Brings the game up through one coroutine, Init, which awaits its stages in order while a second
 * one, ShowProgress, moves the bar by polling the same flags. Stages and callbacks set
 * isMaxSdkSuccess, mTruckAssetUpdateBegin, mTruckAssetUpdateEnd and loadEnd; progerssEnd goes back
 * from the bar to Init, so a flag that stays unset holds up both routines. Callbacks that can fire
 * late capture an Engine::Handle to the component and test it before use. After the last stage
 * control passes along a chain of callbacks: door closed, scene switched, garage set up, door
 * opened.
 */
#include "app/loading_scene.h"

#include "devtools/console/console_types.h"
#include "devtools/console/runtime_console.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "app/game_architecture.h"
#include "app/game_quality.h"
#include "app/hall_storage_model.h"
#include "app/loading.h"
#include "app/user_model.h"
#include "config/app_config.h"
#include "config/config_model.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene.h"
#include "engine/platform/screen.h"
#include "engine/platform/time.h"
#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
#include "framework/frame_event_executor.h"
#include "framework/log_utils.h"
#include "framework/timer.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "garage/data/truck_resource_load_controller.h"
#include "liveops/free_pack_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "puzzle/difficulty/dynamic_diff_commands.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_model.h"
#include "resources/asset_bundle_utility.h"
#include "resources/audio/audio_kit.h"
#include "resources/audio/audio_player.h"
#include "resources/load_asset_bundle.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "resources/scene_manager_instance.h"
#include "resources/template_asset.h"
#include "services/ad_commands.h"
#include "services/ad_sdk.h"
#include "services/af_report_commands.h"
#include "services/config_controller.h"
#include "services/platform.h"
#include "services/report_model.h"
#include "services/thinking_analytics_sdk.h"
#include "services/web_common_controller.h"
#include "ui/camera_controller.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"
#include "ui/widgets/menu_safe_area.h"
#include "ui/widgets/shake_animation.h"
#include "framework/architecture_locator.h"

namespace Tavol::Common {

using Tavol::Framework::IArchitecture;
using Tavol::Framework::LogUtils;
using Tavol::Framework::TimeUtility;

// --- The architecture ----------------------------------------------------------

IArchitecture* LoadingScene::GetArchitecture() const { return Tavol::Framework::ArchitectureLocator::Get(); }

// std::to_chars ignores the locale, so the decimal separator is a point on every device. A value
// whose fixed form does not fit in the 64 characters makes to_chars report an error, and the
// result is then "0" instead of cut-off text.
std::string LoadingScene::Fixed(double value, int decimals) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

int64_t LoadingScene::GetCurrentTimestamp() { return Engine::GetClock().UtcMillis(); }

// Null until ShowLoading has built the panel, and for the whole run if the template could not be
// built.
Loading* LoadingScene::LoadingPanel() const { return mLoading.Get(); }

// --- Creation --------------------------------------------------------------------

void LoadingScene::Awake() {
    InitDevice();
    InitCamera();
    InitResLoad();
    RegisterEvent();
    SendCommand(AgreePrivacyCommand{});
}

void LoadingScene::InitDevice() {
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
    if (GameQuality* quality = GameQuality::Instance()) quality->Init();
    GameFunc::Instance().SetGameMultiTouchEnabled(false);
}

void LoadingScene::OnRuntimeConsoleShowEvent(const RuntimeConsoleShowEvent& e) {
    Engine::GameObject* console = RuntimeConsoleObj.Get();
    if (!console) return;
    // The views are built the first time the console is shown, once the bundles are up.
    auto* root = console->GetComponent<VeyFramework::Console::RuntimeConsole>();
    // An empty consoleMini marks a console whose views do not exist yet. A request to hide never
    // builds them.
    if (e.IsShow && root && !root->consoleMini) VeyFramework::Console::BuildConsoleViews(*console);
    console->SetActive(e.IsShow);
}

// Binds three canvases to three cameras: the component's own canvas to the background camera, the
// puzzle layer to the game camera and the loading canvas to the UI camera. Each canvas is
// optional.
void LoadingScene::InitCamera() {
    CameraController* cameras = CameraController::Instance();
    if (!cameras) {
        LogUtils::LogError("no camera controller: the start-up canvases keep their own cameras");
        return;
    }
    if (Engine::Canvas* own = GetComponent<Engine::Canvas>()) own->SetWorldCamera(cameras->BgCamera.Get());
    if (Engine::Canvas* game = GameLayer ? GameLayer->GetComponent<Engine::Canvas>() : nullptr)
        game->SetWorldCamera(cameras->GameCamera.Get());
    if (LoadingCanvas) LoadingCanvas->SetWorldCamera(cameras->UICamera.Get());
}

void LoadingScene::InitResLoad() {
    // The decrypt key is set before the loader is initialised, and so before Init names its first
    // bundle.
    Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(
        std::string(AppConfig::AssetBundleEncryptKey));
    Tavol::Framework::ResourcesLoad::Instance().Init(std::string(AppConfig::PlatFromName));
    mAppSubscriptions.push_back(Tavol::Framework::ResourcesLoad::AttachToFrameLoop(Engine::App::Current()));
    // Other threads (the advertising id, push messages) hand their answers over here.
    Tavol::Framework::FrameEventExecutor::Instance();
}

// The handles are grouped by lifetime. The vehicle handlers are dropped as soon as CloseLoading
// hands over, while the console, leave-app, pause and resume handlers stay until OnDestroy because
// they serve the whole run.
void LoadingScene::RegisterEvent() {
    Engine::Handle<LoadingScene> self(this);
    mTruckEventHandles.push_back(Tavol::Framework::ICanRegisterEvent::RegisterEvent<TruckAbDownloadingEvent>(
        [self](const TruckAbDownloadingEvent& e) {
            if (LoadingScene* scene = self.Get()) scene->OnTruckAbDownloading(e);
        }));
    mTruckEventHandles.push_back(Tavol::Framework::ICanRegisterEvent::RegisterEvent<TruckAbDownloadEndEvent>(
        [self](const TruckAbDownloadEndEvent& e) {
            if (LoadingScene* scene = self.Get()) scene->OnTruckAbDownloadEnd(e);
        }));
    mTruckEventHandles.push_back(Tavol::Framework::ICanRegisterEvent::RegisterEvent<TruckAbDownLoadErrorEvent>(
        [self](const TruckAbDownLoadErrorEvent& e) {
            if (LoadingScene* scene = self.Get()) scene->OnTruckAbDownLoadError(e);
        }));
    mConsoleShowHandle = Tavol::Framework::ICanRegisterEvent::RegisterEvent<RuntimeConsoleShowEvent>(
        [self](const RuntimeConsoleShowEvent& e) {
            if (LoadingScene* scene = self.Get()) scene->OnRuntimeConsoleShowEvent(e);
        });
    mLeaveAppHandle =
        Tavol::Framework::ICanRegisterEvent::RegisterEvent<LeaveAppEvent>([self](const LeaveAppEvent& e) {
            if (LoadingScene* scene = self.Get()) scene->OnLevelAppEvent(e);
        });
    mAppSubscriptions.push_back(Engine::Application::OnPause([self] {
        if (LoadingScene* scene = self.Get()) scene->OnApplicationPause(true);
    }));
    mAppSubscriptions.push_back(Engine::Application::OnResume([self] {
        if (LoadingScene* scene = self.Get()) scene->OnApplicationPause(false);
    }));
}

void LoadingScene::OnDestroy() {
    UnRegisterTruckEvents();
    mLeaveAppHandle.UnRegister();
    mConsoleShowHandle.UnRegister();
    mModelWatchers.clear();
    mAppSubscriptions.clear();
    mCanvasFade.Kill();
}

// Runs at the hand-over and again from OnDestroy; the second call finds an empty vector and
// changes nothing.
void LoadingScene::UnRegisterTruckEvents() {
    mTruckEventHandles.clear();
}

// --- Start -------------------------------------------------------------------------

void LoadingScene::Start() { ShowLoading(); }

// Builds the panel, takes over its bar and text handles, then either starts the routine at once or
// leaves that to the panel's consent callback. Without a panel those handles stay null, yet
// SetProgress still counts progerss, so Init's wait for a full bar ends all the same.
void LoadingScene::ShowLoading() {
    if (Platform* platform = Platform::Instance())
        platform->OnReportEvent(ReportEvent::ShowStartBtn, ReportKey::unkown, "", "", "", "", true);

    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    Engine::GameObject* parent = root ? root->LevelContainer(Tavol::Framework::UILevel::AlwayTop) : nullptr;
    Engine::GameObject* built = Tavol::Framework::InstantiateTemplate(Loading::kTemplatePath, "", parent);
    Loading* panel = built ? built->GetComponent<Loading>() : nullptr;
    if (!panel) {
        // Start-up still runs, only without its panel and bar.
        LogUtils::LogError(std::string("the loading panel template \"") + Loading::kTemplatePath +
                           "\" could not be built; starting without it");
        // A template that was built but has no Loading component is removed, or it would stay on
        // the AlwayTop container with nothing to close it.
        if (built) Engine::Destroy(built);
    } else {
        mLoading = panel;
        // Must be set before CheckPrivacy shows the start button, because the panel sends its
        // consent command through this pointer.
        panel->architecture = GetArchitecture();
        ProgressObj = panel->ProgressObj;
        ProgressFgRect = panel->ProgressFgRect;
        ProgressText = panel->ProgressText;
        text_download = panel->text_download;
        // The bar stays hidden beside the consent controls; Init shows it again when loading
        // begins.
        if (ProgressObj) ProgressObj->SetActive(false);
    }

    HallStorageModel* hall = GetModel<HallStorageModel>();
    // With no panel there is no button to press, so the start goes on without asking. A missing
    // hall model counts as no stored consent and leads to the question.
    if (!panel || (hall && hall->LoadPrivacyCheck(false))) {
        ContinueStart();
        return;
    }
    Engine::Handle<LoadingScene> self(this);
    panel->CheckPrivacy([self] {
        if (LoadingScene* scene = self.Get()) scene->ContinueStart();
    });
}

void LoadingScene::ContinueStart() { StartRoutine(Init()); }

// --- The loading routine -----------------------------------------------------------

Engine::Routine LoadingScene::Init() {
    // Stage 0.
    if (auto* music = Tavol::Framework::Audio::AudioKit::MusicPlayer()) music->SetVolume(0.0f);
    if (LoadingCanvas) LoadingCanvas->SetSortingOrder(99);
    if (ProgressObj) ProgressObj->SetActive(true);
    // Started but not awaited: the bar advances beside this routine and follows it through the
    // flags.
    StartRoutine(ShowProgress());

    // The rollover runs before the login is counted, so the count is added to data already moved
    // on to the current day.
    EnterAppFrontOrLogin();
    if (UserModel* user = GetModel<UserModel>()) user->AddTodayLoginCount();

    Platform* platform = Platform::Instance();
    if (platform) {
        Engine::Handle<LoadingScene> self(this);
        platform->GetAdId([self](const std::string& adId) {
            // The answer may arrive on another thread. The outer callback therefore only copies
            // the string and queues the work; the handle is resolved and the model written inside
            // the frame loop.
            Tavol::Framework::FrameEventExecutor::ExecuteInUpdate([self, adId] {
                LogUtils::Log("获取广告ID：" + adId);
                LoadingScene* scene = self.Get();
                UserModel* user = scene ? scene->GetModel<UserModel>() : nullptr;
                if (user) user->AdID = adId;
            });
        });
        platform->InitAllSdk();
        // This callback is what sets isMaxSdkSuccess. With no Platform instance it is never
        // registered, and WaitForAdLayer ends by its time limit instead.
        platform->InitAds([self] {
            if (LoadingScene* scene = self.Get()) scene->isMaxSdkSuccess = true;
        });
    }
    for (std::string_view bundle : bundles) Tavol::Framework::ResourcesLoad::Instance().SetBundleResident(std::string(bundle));
    co_await LoadConfig();

    // Stage 1.
    SendEvent(WebUserLoginEvent{});
    SendEvent(WebGetClientConfigEvent{});
    SendEvent(WebGetVersionConfigEvent{});
    if (AdSdk* ads = AdSdk::Instance()) {
        const ConfigModel* config = GetModel<ConfigModel>();
        ads->SetInterstitialCoolCount(config ? config->AdsConfig.cooldown : AppConfig::AdsConfigDefault.cooldown);
    }
    InitTimer();
    InitPurchasing();
    // The result can be ignored, since the wait below looks only at mTruckAssetUpdateEnd. If no
    // update is needed the flag is already set and the wait ends at once; otherwise the download
    // handlers set it.
    CheckAndBeginUpdateTruckAsset();
    {
        Engine::WaitUntil truckDone([this] { return mTruckAssetUpdateEnd; });
        co_await truckDone;
    }

    // Stage 2.
    co_await CheckTruckRes();
    // Stage 3.
    co_await LoadTruckScene();

    // Stage 4.
    InitModelRegister();
    // Not awaited, so a slow ad layer delays the banner but not the remaining stages.
    StartRoutine(ShowBanner());
    // Adds one to the banner block count for the rest of the loading. InitTruckGame takes it off
    // again once the garage is set up; the two calls must stay paired, or the count never returns
    // to where it was.
    if (AdSdk* ads = AdSdk::Instance()) ads->ChangeBlockBannerAdCount(1, SendQuery(CheckPlayBannerAds{}));
    InitGuide();
    co_await WaitForAdLayer();

    // Stage 5.
    loadEnd = true;
    {
        // loadEnd has just released the bar's last phase, and the routine resumes once the bar is
        // drawn full. After a very quick start with the bar at 0.3, the missing 0.7 takes about 35
        // frames at 0.02 each.
        Engine::WaitUntil barFull([this] { return progerssEnd; });
        co_await barFull;
    }

    // Stage 6.
    CloseLoading();
}

// Gives each load a frame of its own, so that ShowProgress can move the bar between them.
Engine::Routine LoadingScene::LoadConfig() {
    SendCommand(LoadVersionConfigCommand{});
    co_await Engine::NextFrame{};
    SendLevelFileCommand();
    co_await Engine::NextFrame{};
    // A broken plan set must not stop the start: the sets stay unloaded and
    // every reader falls back to its default.
    try {
        SendCommand(InitBoardPuzzleCommonConfigCommand{});
    } catch (const std::exception& error) {
        LogUtils::LogError(std::string("the device-plan board config could not be loaded: ") + error.what());
    }
}

// The limit counts from this call and not from InitAds, so the ad layer has also had all earlier
// stages to answer. Called at 12.5 s of real time, it gives up at 22.5 s; if the report is already
// in, there is no wait.
Engine::Routine LoadingScene::WaitForAdLayer() {
    const double deadline = Engine::Time::RealtimeSinceStartup() + kAdLayerWaitSeconds;
    Engine::WaitUntil ready([this, deadline] {
        return isMaxSdkSuccess || Engine::Time::RealtimeSinceStartup() >= deadline;
    });
    co_await ready;
    // Tests the flag and not the clock, so a report that arrives just at the deadline still
    // counts. Setting mAdLayerGivenUp also releases ShowProgress from its first phase and
    // ShowBanner from its wait, both of which would otherwise go on polling.
    if (!isMaxSdkSuccess) {
        mAdLayerGivenUp = true;
        LogUtils::LogWarning("the ad layer did not report its start within 10 s; starting without ads");
    }
}

Engine::Routine LoadingScene::ShowBanner() {
    co_await Engine::WaitForSeconds(1.0);
    {
        Engine::WaitUntil adsReady([this] {
            AdSdk* ads = AdSdk::Instance();
            return mAdLayerGivenUp || (ads && ads->IsSdkInit());
        });
        co_await adsReady;
    }
    AdSdk* ads = AdSdk::Instance();
    // The wait may have ended by giving up, so the state is checked again. If the ad layer starts
    // only later, this routine is already over and shows no banner.
    if (!ads || !ads->IsSdkInit()) co_return;
    ads->ShowAd(ShowAdData(ENUM_AD_TYPE::Banner, ENUM_AD_LOCATION::DefaultShowBanner, {}, {},
                           SendQuery(CheckPlayBannerAds{})));
}

void LoadingScene::InitTimer() {
    Tavol::Framework::Timer::ShowLog(false);
    SendFeatureTimerCommands();
}

// --- The progress bar --------------------------------------------------------------

void LoadingScene::SetProgress(float value) {
    progerss = value;
    if (ProgressText) ProgressText->SetText(Fixed(static_cast<double>(value) * 100.0, 1) + "%");
    if (ProgressFgRect) {
        const glm::vec2 size = ProgressFgRect->SizeDelta();
        ProgressFgRect->SetSizeDelta({value * MaxProgressValue, size.y});
    }
}

// Moves the bar in four phases, each with a soft cap: 0.3 until the ad layer reports or is given
// up, 0.7 until the vehicle bundle is settled, 0.9 until loadEnd, then on to 1. The cap is tested
// before the step, so a phase can pass it by less than one step. A phase whose flag is already set
// is skipped and the bar goes on from where it stands.
Engine::Routine LoadingScene::ShowProgress() {
    progerss = 0.0f;
    if (ProgressFgRect) ProgressFgRect->SetSizeDelta({0.0f, ProgressFgRect->SizeDelta().y});
    while (!isMaxSdkSuccess && !mAdLayerGivenUp) {
        if (progerss < 0.3f) SetProgress(progerss + 0.02f);
        co_await Engine::NextFrame{};
    }
    {
        // Holds the bar still if the ad layer is ready before the vehicle check has run.
        Engine::WaitUntil begun([this] { return mTruckAssetUpdateBegin; });
        co_await begun;
    }
    while (!mTruckAssetUpdateEnd) {
        // Adds 0.002 every 0.2 s, about 0.01 a second, so going from 0.3 to 0.7 takes some 40 s.
        // The step does not depend on the real download progress, which appears only in
        // text_download.
        if (progerss < 0.7f) SetProgress(progerss + 0.002f);
        co_await Engine::WaitForSeconds(0.2);
    }
    while (!loadEnd) {
        if (progerss < 0.9f) SetProgress(progerss + 0.02f);
        co_await Engine::NextFrame{};
    }
    while (true) {
        // The clamp makes the last value exactly 1, so the text ends at "100.0%" and the bar never
        // grows wider than MaxProgressValue.
        SetProgress(std::min(progerss + 0.02f, 1.0f));
        if (progerss >= 1.0f) break;
        co_await Engine::NextFrame{};
    }
    progerssEnd = true;
}

// --- The current vehicle -----------------------------------------------------------

bool LoadingScene::CheckAndBeginUpdateTruckAsset() {
    const int truck = SendQuery(GetCurTruckIndexQuery{});
    if (!SendQuery(IsNeedTruckAssetBundleUpdateQuery(truck))) {
        // Both flags are set although nothing was downloaded, because ShowProgress waits for the
        // first and Init for the second.
        mTruckAssetUpdateBegin = true;
        mTruckAssetUpdateEnd = true;
        return false;
    }
    StartTruckDownload(truck);
    mTruckAssetUpdateBegin = true;
    return true;
}

void LoadingScene::OnTruckAbDownloading(const TruckAbDownloadingEvent& e) {
    // A Progress of 0.5 gives "Downloading 50.00%".
    if (text_download) text_download->SetText("Downloading " + Fixed(static_cast<double>(e.Progress) * 100.0, 2) + "%");
}

void LoadingScene::OnTruckAbDownloadEnd(const TruckAbDownloadEndEvent&) {
    // Releases Init's first stage and the bar's second phase together.
    mTruckAssetUpdateEnd = true;
    if (text_download) text_download->SetText("Downloading 100%");
}

void LoadingScene::OnTruckAbDownLoadError(const TruckAbDownLoadErrorEvent& e) {
    // While the panel is open mTruckAssetUpdateEnd stays false, so Init keeps waiting until a
    // later attempt ends the download.
    if (OpenTruckNoNetworkPanel()) return;
    // Without the retry panel the player could only wait forever: go on with
    // the bundle already on the device.
    LogUtils::LogError("vehicle " + std::to_string(e.TruckId) +
                       ": download failed and the no-network panel cannot be shown; starting with the bundle at hand");
    mTruckAssetUpdateEnd = true;
}

Engine::Routine LoadingScene::CheckTruckRes() {
    int truck = SendQuery(GetCurTruckIndexQuery{});
    std::string bundle = TruckFunc::GetTruckAssetBundleName(truck);
    // Vehicle 1 is the fallback and is not looked up among the downloaded files. If vehicle 5 has
    // no file, both truck and bundle must change to vehicle 1, or the template of one would be
    // sought in the bundle of the other.
    if (truck > 1 && !Tavol::Framework::AssetBundles::AssetBundleUtility::CheckPersistentFileExsits(bundle)) {
        LogUtils::LogWarning("vehicle " + std::to_string(truck) + ": bundle missing, back to vehicle 1");
        truck = 1;
        bundle = TruckFunc::GetTruckAssetBundleName(truck);
        if (TruckModel* model = GetModel<TruckModel>()) {
            // The index is set first, so the refresh already works with vehicle 1.
            model->TruckIndex = 1;
            model->RefreshDataByCheckTruckRes();
        }
    }
    // Builds the vehicle once out of sight so its assets are warm when the garage opens.
    Engine::GameObject* holder = GetGameObject().CreateChild("TruckWarmUp");
    // Switched off before the copy is built under it, so the copy is not visible even for one
    // frame.
    holder->SetActive(false);
    Engine::GameObject* copy = Tavol::Framework::InstantiateTemplate(TruckFunc::GetTruckAssetPath(truck), bundle, holder);
    if (!copy) LogUtils::LogWarning("vehicle " + std::to_string(truck) + ": no template to warm up; the garage builds it");
    co_await Engine::NextFrame{};
    // The copy is a child of the holder and goes with it.
    Engine::Destroy(holder);
}

// Loads the garage scene in the background but keeps it from becoming active; ChangeScene asks
// SceneManagerInstance for the switch later, behind the closed door. If the scene is not
// registered this routine just ends, and Init carries on with its next stage.
Engine::Routine LoadingScene::LoadTruckScene() {
    std::shared_ptr<Engine::SceneLoadOperation> operation = Engine::Scenes().LoadAsync(kTruckSceneName);
    if (!operation) {
        LogUtils::LogError("the garage scene \"Truck\" is not registered; the hall cannot open");
        co_return;
    }
    operation->SetAllowSceneActivation(false);
    if (SceneManagerInstance* scenes = SceneManagerInstance::Instance()) scenes->SetTruckSceneAsyncOperation(operation);
    // With activation held back, 0.9 counts as loaded; the wait must not ask for 1. The lambda
    // keeps its own shared pointer, so the operation outlives any other owner during the wait.
    Engine::WaitUntil held([operation] { return operation->Progress() >= 0.9f; });
    co_await held;
}

// --- Milestones -----------------------------------------------------------------------

void LoadingScene::InitModelRegister() {
    Engine::Handle<LoadingScene> self(this);
    if (LevelModel* level = GetModel<LevelModel>()) {
        // Registers with the initial value, so a play time that already stands at a milestone is
        // looked at right away and not only on the next change.
        mModelWatchers.push_back(level->TodayLevelTime().RegisterWithInitValue([self](const int64_t& seconds) {
            if (LoadingScene* scene = self.Get()) scene->SendFirstDayDurationMilestone(static_cast<int>(seconds));
        }));
    }
    WatchReportCounters();
}

void LoadingScene::SendFirstDayDurationMilestone(int seconds) {
    // Only the exact values count: 600, 900 and 1500 seconds are 10, 15 and 25 minutes of play,
    // and 601 sends nothing.
    if (seconds != 600 && seconds != 900 && seconds != 1500) return;
    const TimeUtility* time = GetUtility<TimeUtility>();
    const UserModel* user = GetModel<UserModel>();
    if (!time || !user) return;
    const int64_t sinceFirstLaunch = time->GetCurTimeNum() - static_cast<int64_t>(user->FirstLaunchTime.Value());
    // The first day is the 86400 seconds after the first launch, not the calendar day. After a
    // launch at 22:00, a milestone at 20:00 the next day is still sent.
    if (sinceFirstLaunch > 86400) return;
    const AFReportEvent milestone = seconds == 600   ? AFReportEvent::FirstDayDuration10
                                    : seconds == 900 ? AFReportEvent::FirstDayDuration15
                                                     : AFReportEvent::FirstDayDuration25;
    SendCommand(AfReportFirstDayDurationCommand(milestone));
}

void LoadingScene::WatchReportCounters() {
    ReportModel* report = GetModel<ReportModel>();
    if (!report) return;
    Engine::Handle<LoadingScene> self(this);
    // The type_identity argument holds no data; it only lets the compiler deduce the command type
    // C. Each counter then sends its own command with the new count on every change. Register is
    // used without an initial value, so the stored counts are not reported again at each start.
    auto watch = [this, self]<typename C>(Tavol::Framework::BindableProperty<int>& counter, std::type_identity<C>) {
        mModelWatchers.push_back(counter.Register([self](const int& count) {
            if (LoadingScene* scene = self.Get()) scene->SendCommand(C(count));
        }));
    };
    watch(report->rewardAdLifeTimeCount, std::type_identity<AfReportRewardedADCommand>{});
    watch(report->interstitialAdLifeTimeCount, std::type_identity<AfReportInterstitialADCommand>{});
    watch(report->rewardGameVictoryMulti, std::type_identity<AfReportRewardGameVictoryMultiCommand>{});
    watch(report->rewardUseHammer, std::type_identity<AfReportRewardUseHammerCommand>{});
    watch(report->rewardUseToolBox, std::type_identity<AfReportRewardUseToolBoxCommand>{});
    watch(report->rewardUseHole, std::type_identity<AfReportRewardUseHoleCommand>{});
}

// --- The hand-over ----------------------------------------------------------------------

void LoadingScene::CloseLoading() {
    mLoadingClosed = true;
    Engine::Handle<LoadingScene> self(this);
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    // The scene is switched only after the door has closed, which hides the change. Without a door
    // the switch happens at once.
    if (root && root->RollerDoor) {
        root->RollerDoor->Close([self] {
            if (LoadingScene* scene = self.Get()) scene->ChangeScene();
        });
    } else {
        LogUtils::LogError("no roller door: switching to the garage without it");
        ChangeScene();
    }
    if (ProgressObj) ProgressObj->SetActive(false);

    // Runs after the panel's own fade, so with both groups present the canvas disappears about 0.3
    // + 0.3 = 0.6 s after this call. The handle is resolved again in finish because the component
    // may be gone by the time the second fade ends.
    auto hideCanvas = [self] {
        LoadingScene* scene = self.Get();
        if (!scene) return;
        auto finish = [self] {
            LoadingScene* s = self.Get();
            if (!s) return;
            if (s->LoadingCanvas) s->LoadingCanvas->GetGameObject().SetActive(false);
            // PanelPhysics is added only if the object has none, so there are never two of them
            // from here.
            if (Engine::GameObject* target = s->PanelPhysicObj.Get())
                if (!target->GetComponent<PanelPhysics>()) target->AddComponent<PanelPhysics>();
        };
        Engine::CanvasGroup* group = scene->LoadingCanvas ? scene->LoadingCanvas->GetComponent<Engine::CanvasGroup>() : nullptr;
        if (!group) {
            finish();
            return;
        }
        scene->mCanvasFade = Engine::Tweens::Fade(Engine::FadableOf(group), 0.0f, 0.3f).OnComplete(std::move(finish));
    };
    // The canvas must be hidden in either case, so without a panel the step is called directly.
    if (Loading* panel = mLoading.Get())
        panel->CloseLoading(std::move(hideCanvas));
    else
        hideCanvas();
    // The wait for the vehicle bundle is long over, so later download events must no longer change
    // the start-up flags or text.
    UnRegisterTruckEvents();
}

void LoadingScene::ChangeScene() {
    Engine::Handle<LoadingScene> self(this);
    // The three steps need the garage scene active, so they are passed to the scene switch as its
    // callback. Without a scene manager they run immediately.
    auto whenActive = [self] {
        LoadingScene* scene = self.Get();
        if (!scene) return;
        scene->InitMenu();
        scene->InitScrewGame();
        scene->InitTruckGame();
    };
    if (SceneManagerInstance* scenes = SceneManagerInstance::Instance())
        scenes->SwitchSceneAsync(std::string(kTruckSceneName), std::move(whenActive));
    else
        whenActive();
}

void LoadingScene::InitMenu() {
    // Menus already awake catch up with the safe area.
    SendEvent(UpdateSafeArea{});
}

void LoadingScene::InitScrewGame() {
    if (GameLayer) {
        // The layer is activated before the board is created on it.
        GameLayer->SetActive(true);
        CreatePuzzleBoardOnGameLayer();
    }
    const GameDataModel* data = GetModel<GameDataModel>();
    // The charge and the reset belong together: with 3 of prop 1002 the count drops to 2 and the
    // level data is reset, while with 0 neither happens and the level stays as it was left.
    if (AbandonedLevelCostsHeart() && data && data->GetPropCount(1002) >= 1) {
        SendCommand(DecreasePropCountCommand(1002, 1, PropConsumeType::Unknown));
        SendCommand(ResetLevelDataCommand{});
    }
}

void LoadingScene::InitTruckGame() {
    Engine::Handle<LoadingScene> self(this);
    StartTruckManager([self] {
        LoadingScene* scene = self.Get();
        if (!scene) return;
        auto reached = [self] {
            LoadingScene* s = self.Get();
            // mHallReached lets this run only once, even if InitGame starts the garage set-up a
            // second time.
            if (!s || s->mHallReached) return;
            s->mHallReached = true;
            // The callback is moved out before it is called, so the member is already empty while
            // it runs. A callback must be set before the hall is reached, since this is the only
            // place that calls it.
            if (std::function<void()> callback = std::exchange(s->mOnHallReached, {})) callback();
        };
        Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
        if (root && root->RollerDoor)
            root->RollerDoor->Open(std::move(reached));
        else
            reached();
        // Undoes the +1 made in Init. It does not wait for the door to finish opening.
        if (AdSdk* ads = AdSdk::Instance()) ads->ChangeBlockBannerAdCount(-1, scene->SendQuery(CheckPlayBannerAds{}));
    });
}

void LoadingScene::LoadCommonConfig() { SendEvent(WebGetClientConfigEvent{}); }

// Repeats the last two steps of the hand-over without the scene switch or the safe-area event.
void LoadingScene::InitGame() {
    InitScrewGame();
    InitTruckGame();
}

void LoadingScene::SpecialMinusHeart() {
    SendCommand(DecreasePropCountCommand(1002, 1, PropConsumeType::Unknown));
    const LevelModel* level = GetModel<LevelModel>();
    const GameDataModel* data = GetModel<GameDataModel>();
    if (!level || !data) return;
    // A level counts as played after one effective step or one use of prop 1003, 1004 or 1005; an
    // untouched level keeps its data.
    const bool acted = level->GetEffectiveStep() > 0 || level->GetPropUseThisLevelCount(1003) > 0 ||
                       level->GetPropUseThisLevelCount(1004) > 0 || level->GetPropUseThisLevelCount(1005) > 0;
    if (acted && data->GetPropCount(1002) >= 1) SendCommand(ResetLevelDataCommand{});
}

void RegisterLoadingSceneTypes() {
    // ShowLoading builds a template that contains a Loading component, so that type has to be
    // known along with LoadingScene.
    RegisterLoadingTypes();
    Engine::RegisterComponentType<LoadingScene>("LoadingScene", {});
}

}  // namespace Tavol::Common
