// The whole start-up, headless on a stepped clock with the recording SDK
// doubles: the order of what happens from the first frame to the hall, the
// progress bar's phases, the vehicle download texts and its failure, the
// bounded wait for the ad layer, the login and config requests against a
// real loopback server, and a start with no server at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/loading.h"
#include "app/user_model.h"
#include "config/global_config_func.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_layer.h"
#include "services/ad_commands.h"
#include "services/report_model.h"
#include "engine/render/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/platform/files.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "garage/data/truck_events.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "resources/asset_bundle_download.h"
#include "engine/platform/crypto.h"
#include "resources/resource_paths.h"
#include "services/ad_sdk.h"
#include "tests/app/start_up_fixture.h"
#include "tests/support/local_game_server.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using ::testing::Contains;
using ::testing::HasSubstr;

using StartUpTest = StartUpFixture;

TEST_F(StartUpTest, RunsItsStepsInTheFixedOrderUpToTheHall) {
    Boot();
    ASSERT_TRUE(ReachHall());

    EXPECT_TRUE(InOrder(trace, {
        // The architecture is created by the component's creation, in its fixed order.
        "register ConfigModel", "register LevelModel", "register GameDataModel", "register UserModel",
        "register RevenueModel", "register ReportModel", "register SettingModel", "register NewbieModel",
        "register WinStreakModel", "register NutsTreasureModel", "register NutsPassModel",
        "register FreePackModel", "register TruckModel", "register GuideModel", "register DynamicDiffModel",
        "register HallStorageModel", "register StorageUtility", "register ConfigUtillity",
        "register FileUtillity", "register TimeUtility", "register AnimEffectUtility", "register SpriteUtility",
        "register ConfigController", "register WebCommonController",
        // Then consent, the start report and the loading routine.
        "command AgreePrivacyCommand", "report ShowStartBtn",
        "command LoadVersionConfigCommand", "command InitLevelCommand", "command InitBoardPuzzleCommonConfigCommand",
        "event WebUserLoginEvent", "event WebGetClientConfigEvent", "event WebGetVersionConfigEvent",
        "command InitHeartRecoveryTimerCommand", "command InitGainFreeCoinTimerCommand",
        "command InitGainFreeSpinTimerCommand", "command InitGainFreeHeartTimerCommand",
        "command InitNoLimitHeartTimerCommand", "command InitNewbiePackTimerCommand",
        "command InitNutsTreasureTimerCommand", "command InitWinStreakTimerCommand",
        "command InitNutsPassTimerCommand", "command InitFreePackTimerCommand",
        // The garage scene becomes active only after the door is down.
        "scene Truck",
    }));
    // Consent is stored before the panel looks at it: its controls never show.
    Loading* panel = loading->LoadingPanel();
    EXPECT_EQ(panel, nullptr) << "the panel is destroyed after its fade";
    EXPECT_EQ(Count("command AgreePrivacyCommand"), 1u);
    EXPECT_EQ(Count("scene Truck"), 1u);
    EXPECT_TRUE(loading->LoadingClosed());
    ASSERT_NE(loading->GameLayer.Get(), nullptr);
    EXPECT_TRUE(loading->GameLayer->ActiveInHierarchy()) << "the puzzle layer is shown with the garage";
    EXPECT_NE(loading->GameLayer->Find(kPuzzleBoardHostName), nullptr) << "the board host waits for a level there";
    EXPECT_FALSE(loading->LoadingCanvas->GetGameObject().ActiveSelf()) << "the loading canvas is hidden, not destroyed";
    EXPECT_NE(loading->LoadingCanvas->GetGameObject().GetComponent<LoadingInLoadingCanvas>(), nullptr);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::NeverSleep) << "the screen stays awake";

    // The SDKs: analytics first, then the ad layer, then attribution once it answered.
    const std::vector<std::string>& calls = sdks->log->Calls();
    auto at = [&](std::string_view prefix) {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); }) -
               calls.begin();
    };
    EXPECT_LT(at("ProductAnalytics.Init"), at("Ads.Initialize"));
    EXPECT_LT(at("Ads.Initialize"), at("Attribution.Start"));
    // The loading screen's banner block is let go once the hall opened; the
    // hall holds its own while it is open.
    ASSERT_NE(AdSdk::Instance(), nullptr);
    EXPECT_EQ(AdSdk::Instance()->GetCurBannerBlockCount(), 1);
}

// The console switch of the debug panel shows and hides the console's root,
// which the start-up scene builds hidden.
TEST_F(StartUpTest, TheConsoleSwitchShowsAndHidesTheConsoleObject) {
    Boot();
    ASSERT_TRUE(ReachHall());
    Engine::GameObject* console = loading->RuntimeConsoleObj.Get();
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->ActiveSelf());
    Game()->SendEvent(RuntimeConsoleShowEvent{true});
    EXPECT_TRUE(console->ActiveSelf());
    Game()->SendEvent(RuntimeConsoleShowEvent{false});
    EXPECT_FALSE(console->ActiveSelf());
}

TEST_F(StartUpTest, ProgressBarHoldsForTheAdLayerThenFillsInStepsOfTwoPercent) {
    Boot();
    ASSERT_TRUE(StepUntil([this] { return !sdks->log->CallsOf("Ads.Initialize").empty(); }, 600));
    h.StepFrames(120);
    // Phase 1: 0.02 a frame while below 0.3, then holds while the ad layer has not answered.
    const float held = loading->Progress();
    EXPECT_GE(held, 0.3f);
    EXPECT_LT(held, 0.32f + 1e-4f);
    ASSERT_NE(loading->ProgressBar(), nullptr);
    EXPECT_NEAR(loading->ProgressBar()->SizeDelta().x, held * LoadingScene::MaxProgressValue, 1e-3f);
    EXPECT_FALSE(loading->LoadingClosed());

    // No download is needed, so phases 2 and 3 pass at once and the bar climbs
    // by 0.02 a frame to the end.
    sdks->ads->AnswerInitialize(true);
    std::vector<float> seen;
    ASSERT_TRUE(StepUntil([&] {
        seen.push_back(loading->Progress());
        return loading->ProgressEnd();
    }, 600));
    EXPECT_TRUE(loading->TruckAssetUpdateBegin());
    EXPECT_TRUE(loading->TruckAssetUpdateEnd());
    for (size_t i = 1; i < seen.size(); ++i) {
        const float step = seen[i] - seen[i - 1];
        EXPECT_TRUE(step == 0.0f || std::abs(step - 0.02f) < 1e-4f || seen[i] == 1.0f)
            << "frame " << i << ": " << seen[i - 1] << " -> " << seen[i];
    }
    EXPECT_EQ(loading->Progress(), 1.0f);
    EXPECT_EQ(loading->PercentText()->GetText(), "100.0%");
    EXPECT_FLOAT_EQ(loading->ProgressBar()->SizeDelta().x, 672.0f);
}

// A vehicle whose bundle address changed since its last download: start-up
// downloads it again and waits, the bar creeping meanwhile.
class VehicleDownloadTest : public StartUpFixture {
protected:
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    void NeedDownloadFrom(const std::string& url) {
        TruckFunc::Instance()->SetTables(GarageTesting::VehicleTables({{1, url, 100}}));
        Game()->GetModel<TruckModel>()->TruckAssetUrlDic[1] = "fingerprint-of-an-older-address";
    }
    void TearDown() override {
        TruckFunc::Instance()->RefreshConfigData();
        StartUpFixture::TearDown();
    }
};

TEST_F(VehicleDownloadTest, BarCreepsWhileTheBundleDownloadsAndTheTextShowsTwoDecimals) {
    Tavol::Testing::LoopbackHttpServer server;
    server.Server().Get("/truck_1.ab", [&](const httplib::Request&, httplib::Response& res) {
        server.WaitForRelease();
        res.status = 503;
    });
    NeedDownloadFrom(server.Url("/truck_1.ab"));
    Boot();
    AnswerAds();
    ASSERT_TRUE(StepUntil([this] { return loading->TruckAssetUpdateBegin(); }, 600));
    EXPECT_FALSE(loading->TruckAssetUpdateEnd());

    // 0.002 every 0.2 s while below 0.7.
    const float before = loading->Progress();
    h.StepSeconds(2.0);
    const float after = loading->Progress();
    EXPECT_NEAR(after - before, 10 * 0.002f, 0.0025f);
    EXPECT_LE(after, 0.7f + 0.002f);
    EXPECT_FALSE(loading->LoadingClosed()) << "start-up waits for the vehicle";

    Game()->SendEvent(TruckAbDownloadingEvent{1, 0.425f});
    EXPECT_EQ(loading->DownloadText()->GetText(), "Downloading 42.50%");
    Game()->SendEvent(TruckAbDownloadEndEvent{1, server.Url("/truck_1.ab"), TruckDownloadType::Auto});
    EXPECT_EQ(loading->DownloadText()->GetText(), "Downloading 100%");
    server.Release();
    EXPECT_TRUE(ReachHall(false));
}

TEST_F(VehicleDownloadTest, AFailedDownloadOpensTheNoNetworkPanelAndHoldsStartUp) {
    NeedDownloadFrom("http://127.0.0.1:9/truck_1.ab");  // nothing listens there
    Boot();
    AnswerAds();
    ASSERT_TRUE(StepUntil([] {
        return Tavol::Framework::UIKit::GetPanel(TemplateRes::DOWNLOAD_TRUCK_NO_NETWORK_PANEL) != nullptr;
    }, 1200));
    h.StepSeconds(15.0);
    EXPECT_FALSE(loading->TruckAssetUpdateEnd());
    EXPECT_FALSE(loading->LoadingClosed()) << "the player chooses Retry or Exit";
}

// The two ways a download of the current vehicle fails for want of a
// network, each against a real server: nothing listens on the port yet, or
// the server takes the request and then sends nothing. Either opens the
// no-network panel; its Retry, once the server answers, downloads the bundle,
// puts it in place and lets start-up go on to the hall.
struct RetryCase {
    const char* name;
    bool serverUpAtFirst;  // up and holding the first request, or not yet listening
};

class VehicleDownloadRetryTest : public VehicleDownloadTest, public ::testing::WithParamInterface<RetryCase> {
protected:
    void TearDown() override {
        Tavol::Framework::AssetBundles::ResourceWebRequester::SetStallSeconds(
            Tavol::Framework::AssetBundles::ResourceWebRequester::kDefaultStallSeconds);
        VehicleDownloadTest::TearDown();
    }
    void Serve(Tavol::Testing::LoopbackHttpServer& on) {
        on.Server().Get("/truck_1.ab", [this, &on](const httplib::Request&, httplib::Response& res) {
            if (++hits == 1 && GetParam().serverUpAtFirst) {
                on.WaitForRelease();  // quiet far beyond the stall limit
                res.status = 503;
                return;
            }
            res.set_content(bundle, "application/octet-stream");
        });
    }
    bool Pump(const std::function<bool()>& done) {
        return Tavol::Testing::PumpUntil(h, Engine::HttpClient::Shared(), done, 10.0);
    }
    static Tavol::Framework::UIPanel* NoNetworkPanel() {
        return Tavol::Framework::UIKit::GetPanel(TemplateRes::DOWNLOAD_TRUCK_NO_NETWORK_PANEL);
    }

    std::string bundle;
    std::atomic<int> hits{0};
};

TEST_P(VehicleDownloadRetryTest, TheNoNetworkPanelsRetryDownloadsAndInstallsTheBundle) {
    const RetryCase& c = GetParam();
    Tavol::Framework::AssetBundles::ResourceWebRequester::SetStallSeconds(1.0);
    bundle = Engine::Files::ReadFile(Engine::Files::BuiltinPath() / "AssetBundles/truckasset/truck_1.ab").value_or("");
    ASSERT_FALSE(bundle.empty());
    int port = 0;
    {
        Tavol::Testing::LoopbackHttpServer probe;  // a free port, closed again
        ASSERT_TRUE(probe.Listening());
        port = probe.Port();
    }
    auto server = std::make_unique<Tavol::Testing::LoopbackHttpServer>(c.serverUpAtFirst ? port : 0);
    if (c.serverUpAtFirst) {
        ASSERT_TRUE(server->Listening());
        Serve(*server);
    } else {
        server.reset();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/truck_1.ab";
    NeedDownloadFrom(url);
    const std::filesystem::path file =
        Tavol::Framework::AssetBundles::AssetBundleDownload::DownloadFilePath("truckasset/truck_1.ab");
    Boot();
    AnswerAds();
    ASSERT_TRUE(Pump([] { return NoNetworkPanel() != nullptr; }));
    if (c.serverUpAtFirst) {
        // The server took the request and went quiet; its handler may still be starting.
        EXPECT_TRUE(Pump([this] { return hits.load() >= 1; }));
    }
    EXPECT_EQ(hits.load(), c.serverUpAtFirst ? 1 : 0);
    EXPECT_EQ(Logged("stalled: no bytes for 1 s"), c.serverUpAtFirst);
    EXPECT_FALSE(loading->TruckAssetUpdateEnd());
    EXPECT_FALSE(std::filesystem::exists(file));

    if (c.serverUpAtFirst) {
        server->Release();  // the held request ends; the next one is answered
    } else {
        server = std::make_unique<Tavol::Testing::LoopbackHttpServer>(port);
        ASSERT_TRUE(server->Listening());
        Serve(*server);
    }
    Engine::GameObject* retry = NoNetworkPanel()->GetGameObject().Find("Frame/Retry");
    ASSERT_NE(retry, nullptr);
    retry->GetComponent<Tavol::Common::ScaleAniBtn>()->onClick.Invoke();
    h.StepFrame();
    EXPECT_EQ(NoNetworkPanel(), nullptr) << "the retry started a download";
    ASSERT_TRUE(Pump([this] { return loading->TruckAssetUpdateEnd(); }));
    EXPECT_EQ(hits.load(), c.serverUpAtFirst ? 2 : 1);
    EXPECT_EQ(Engine::Files::ReadFile(file).value_or(""), bundle);
    TruckModel& model = *Game()->GetModel<TruckModel>();
    ASSERT_NE(model.TruckAssetUrlDic.Find(1), nullptr);
    EXPECT_EQ(*model.TruckAssetUrlDic.Find(1), Engine::Crypto::Md5Hex(url));
    EXPECT_FALSE(Game()->SendQuery(IsNeedTruckAssetBundleUpdateQuery(1)));
    EXPECT_TRUE(ReachHall(false));
    server.reset();  // before what its handlers read goes
}

INSTANTIATE_TEST_SUITE_P(Failures, VehicleDownloadRetryTest,
                         ::testing::Values(RetryCase{"Stalled", true}, RetryCase{"Refused", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads every panel as usual except the no-network panel, as if its template were missing.
class NoRetryPanelPool final : public Tavol::Framework::AbstractPanelLoaderPool {
    class Loader final : public Tavol::Framework::DefaultPanelLoader {
    public:
        std::shared_ptr<Tavol::Framework::TemplateAsset> LoadPanelTemplate(
            const Tavol::Framework::PanelSearchKeys& keys) override {
            if (keys.SceneObjName == TemplateRes::DOWNLOAD_TRUCK_NO_NETWORK_PANEL) return nullptr;
            return DefaultPanelLoader::LoadPanelTemplate(keys);
        }
    };

protected:
    std::unique_ptr<Tavol::Framework::IPanelLoader> CreatePanelLoader() override { return std::make_unique<Loader>(); }
};

TEST_F(VehicleDownloadTest, WithoutTheNoNetworkPanelAFailedDownloadStillReachesTheHall) {
    Tavol::Framework::UIKit::Config().SetPanelLoaderPool(std::make_unique<NoRetryPanelPool>());
    NeedDownloadFrom("http://127.0.0.1:9/truck_1.ab");
    Boot();
    const bool reached = ReachHall();
    Tavol::Framework::UIKit::Config().SetPanelLoaderPool(std::make_unique<Tavol::Framework::DefaultPanelLoaderPool>());
    EXPECT_TRUE(reached);
    EXPECT_TRUE(Logged("download failed and the no-network panel cannot be shown"));
}

// The built-in folder of this build, copied so one file can be broken.
class BrokenBuiltinTest : public StartUpFixture {
protected:
    void SetUp() override {
        mCopy = h.DataDir() / "builtin-copy";
        std::filesystem::copy(Engine::Files::BuiltinPath(), mCopy, std::filesystem::copy_options::recursive);
        Engine::Files::SetBuiltinPath(mCopy);
        StartUpFixture::SetUp();
    }
    void TearDown() override {
        StartUpFixture::TearDown();
        Engine::Files::SetBuiltinPath({});
    }
    void Break(const std::string& relative) {
        std::ofstream(mCopy / relative, std::ios::trunc) << "{ this is not JSON";
    }
    std::filesystem::path mCopy;
};

TEST_F(BrokenBuiltinTest, ABrokenDevicePlanSetIsLoggedAndStartUpGoesOn) {
    Break("config/boardPuzzleCommonConfigC.json");
    Boot();
    ASSERT_TRUE(ReachHall());
    EXPECT_TRUE(Logged("the device-plan board config could not be loaded"));
}

TEST_F(StartUpTest, GivesUpWaitingForTheAdLayerAfterTenSecondsAndReachesTheHall) {
    Boot();
    ASSERT_TRUE(StepUntil([this] { return !sdks->log->CallsOf("Ads.Initialize").empty(); }, 600));
    // The ad SDK never answers.
    h.StepSeconds(9.0);
    EXPECT_FALSE(loading->LoadingClosed());
    EXPECT_FALSE(Logged("did not report its start"));
    ASSERT_TRUE(ReachHall(false));
    EXPECT_TRUE(Logged("did not report its start within 10 s"));
    EXPECT_FALSE(loading->IsMaxSdkSuccess());
    EXPECT_EQ(loading->Progress(), 1.0f);
}

// What the local game server saw, by path, and took: the login, both config
// requests and the start report.
TEST_F(StartUpTest, LoginAndBothConfigRequestsReachTheGameServerWithTheProfilesIdentity) {
    SeenRequests seen;  // outlives the server: reports may still arrive while it stops
    Tavol::Testing::LocalGameServer server(h.DataDir() / "server");
    server.Watch([&](const httplib::Request& req) { seen.Add(req); });
    UseServer(server.Address());
    Boot();
    ASSERT_TRUE(ReachHall());
    // The bytes travel on real sockets: give them real time between frames.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(seen.Has("/account/login") && seen.Has("/clientconfig") && seen.Has("/appcfg") &&
             seen.Has("/event/report/")) &&
           std::chrono::steady_clock::now() < limit) {
        h.StepFrame();
        Engine::HttpClient::Shared().WaitForActivity(0.01);
    }
    ASSERT_TRUE(seen.Has("/account/login") && seen.Has("/clientconfig") && seen.Has("/appcfg"));
    // The header values come from the game's own profile (the seams start-up installs).
    const std::string deviceId = Game()->GetModel<UserModel>()->DeviceId;
    ASSERT_FALSE(deviceId.empty());
    std::lock_guard guard(seen.lock);
    for (size_t i = 0; i < seen.paths.size(); ++i) {
        if (seen.paths[i] != "/account/login") continue;
        auto id = seen.headers[i].find("deviceid");
        ASSERT_NE(id, seen.headers[i].end());
        EXPECT_EQ(id->second, deviceId);
        EXPECT_EQ(seen.headers[i].count("launch"), 1u);
        // The form carries the whole device description and the login data.
        const auto deviceInfo = seen.forms[i].find("deviceinfo");
        const auto userData = seen.forms[i].find("userdata");
        ASSERT_NE(deviceInfo, seen.forms[i].end());
        ASSERT_NE(userData, seen.forms[i].end());
        const nlohmann::json device = nlohmann::json::parse(deviceInfo->second, nullptr, false);
        ASSERT_TRUE(device.is_object()) << deviceInfo->second;
        EXPECT_EQ(device.size(), 8u) << deviceInfo->second;
        for (const char* key : {"operatingSystem", "processorType", "processorFrequency", "processorCount",
                                "systemMemorySize", "deviceName", "deviceModel", "graphicsMemorySize"})
            EXPECT_TRUE(device.contains(key)) << key;
        const nlohmann::json login = nlohmann::json::parse(userData->second, nullptr, false);
        ASSERT_TRUE(login.is_object()) << userData->second;
        EXPECT_TRUE(login.contains("pack") && login.contains("progress") && login.contains("stats")) << userData->second;
    }
    // The start report goes through the hub to the server's event report.
    EXPECT_NE(std::find(seen.paths.begin(), seen.paths.end(), "/event/report/"), seen.paths.end());
    for (const Tavol::Testing::ServedRequest& r : server.Requests())
        EXPECT_EQ(r.status, 200) << r.method << " " << r.path << " " << r.body;
}

// After a successful login: push data that arrived before it is reported
// once, and an ad request's reports reach the server's ad report.
TEST_F(StartUpTest, AfterLoginEarlyPushDataIsReportedOnceAndAdReportsReachTheServer) {
    SeenRequests seen;  // outlives the server: reports may still arrive while it stops
    Tavol::Testing::LocalGameServer server(h.DataDir() / "server");
    server.Watch([&](const httplib::Request& req) { seen.Add(req); });
    UseServer(server.Address());
    const std::string push = R"({"campaign":"push-marker-31"})";
    Game()->GetModel<UserModel>()->FirebaseNotifyData = push;  // arrived before any session
    Boot();
    ASSERT_TRUE(ReachHall());
    Game()->SendCommand(ShowRewardAdCommand(ENUM_AD_LOCATION::RewardUseHole, [] {}));
    const auto countPush = [&] {
        std::lock_guard guard(seen.lock);
        int n = 0;
        for (size_t i = 0; i < seen.paths.size(); ++i) {
            if (seen.paths[i] == "/event/report/" && seen.bodies[i].find("push-marker-31") != std::string::npos) ++n;
        }
        return n;
    };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(countPush() > 0 && seen.Has("/adshow/report")) && std::chrono::steady_clock::now() < limit) {
        h.StepFrame();
        Engine::HttpClient::Shared().WaitForActivity(0.01);
    }
    h.StepFrames(30);  // a second report would have had time to go out
    EXPECT_EQ(countPush(), 1);
    EXPECT_TRUE(Game()->GetModel<UserModel>()->FirebaseNotifyData.empty());
    ASSERT_TRUE(seen.Has("/adshow/report"));
    EXPECT_EQ(seen.FieldOrder("/adshow/report"),
              (std::vector<std::string>{"type", "adtype", "adlocation", "typecount", "locationcount", "extra1",
                                        "extra2", "extra3"}));
    std::lock_guard guard(seen.lock);
    for (size_t i = 0; i < seen.paths.size(); ++i) {
        if (seen.paths[i] == "/adshow/report") EXPECT_EQ(seen.forms[i].find("adlocation")->second, "2350");
    }
}

TEST_F(StartUpTest, WithTheServerDownTheGameStillReachesTheHall) {
    Boot();  // the fixture's server address has nobody listening
    ASSERT_TRUE(ReachHall());
    EXPECT_TRUE(Logged("login failed (-10001"));
    EXPECT_EQ(Count("scene Truck"), 1u);
}

TEST_F(StartUpTest, AMissingBundleOfALaterVehicleFallsBackToVehicleOneAndDropsLaterProgress) {
    TruckModel* trucks = Game()->GetModel<TruckModel>();
    trucks->TruckIndex = 3;
    for (int id : {1, 2, 3}) trucks->TruckPerVehicleDatasDic[id].truckId = id;
    trucks->TruckAssetUrlDic[2] = "fingerprint-2";
    trucks->TruckAssetUrlDic[3] = "fingerprint-3";
    Boot();
    ASSERT_TRUE(ReachHall());
    EXPECT_EQ(trucks->TruckIndex, 1);
    EXPECT_EQ(trucks->TruckPerVehicleDatasDic.size(), 1u);
    EXPECT_EQ(trucks->TruckPerVehicleDatasDic.count(1), 1u);
    EXPECT_TRUE(trucks->TruckAssetUrlDic.empty());
}

TEST_F(StartUpTest, MilestonesFollowTodaysLevelTimeAndTheAdCounters) {
    // A second start of the day (no daily reset), already at exactly 600 s
    // when the watch is registered: sent then.
    UserModel* user = Game()->GetModel<UserModel>();
    const int64_t now = Game()->GetUtility<Tavol::Framework::TimeUtility>()->GetCurTimeNum();
    user->everyDayFirstLoginTime.Value(static_cast<float>(now));
    user->everyWeekFirstLoginTime.Value(static_cast<float>(now));
    Game()->GetModel<LevelModel>()->SetTodayLevelTime(600);
    Boot();
    ASSERT_TRUE(ReachHall());
    EXPECT_EQ(Count("command AfReportFirstDayDurationCommand"), 1u);
    LevelModel* level = Game()->GetModel<LevelModel>();
    level->SetTodayLevelTime(601);
    EXPECT_EQ(Count("command AfReportFirstDayDurationCommand"), 1u);
    level->SetTodayLevelTime(900);
    EXPECT_EQ(Count("command AfReportFirstDayDurationCommand"), 2u);

    ReportModel* report = Game()->GetModel<ReportModel>();
    report->rewardAdLifeTimeCount.Value(report->rewardAdLifeTimeCount.Value() + 1);
    report->rewardUseHammer.Value(report->rewardUseHammer.Value() + 1);
    EXPECT_EQ(Count("command AfReportRewardedADCommand"), 1u);
    EXPECT_EQ(Count("command AfReportRewardUseHammerCommand"), 1u);
    EXPECT_EQ(Count("command AfReportInterstitialADCommand"), 0u);
}

TEST_F(StartUpTest, TheFirstDayMilestoneIsNotSentOnceADayHasPassedSinceTheFirstLaunch) {
    Boot();
    ASSERT_TRUE(ReachHall());
    h.Clock().SetUtcMillis(h.Clock().UtcMillis() + 2LL * 86400 * 1000);
    Game()->GetModel<LevelModel>()->SetTodayLevelTime(600);
    EXPECT_EQ(Count("command AfReportFirstDayDurationCommand"), 0u);
}

class LoadingScreenPixelsTest : public StartUpFixture {
protected:
    bool WithRealRenderer() const override { return true; }
};

TEST_F(LoadingScreenPixelsTest, TheBarIsDrawnAsWideAsTheProgress) {
    if (!mRealRenderer) GTEST_SKIP() << "no GL offscreen on this machine";
    h.SetScreenSize(720, 1280);
    Boot();
    ASSERT_TRUE(StepUntil([this] { return !sdks->log->CallsOf("Ads.Initialize").empty(); }, 600));
    h.StepFrames(60);  // held at 30 % until the ad layer answers
    const Engine::Bitmap shot = h.GetRenderer()->Screenshot();
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 1280);
    // The bar's track spans x 16..704 at 420 px below the centre; its fill
    // starts at x 24 and is progress x 672 wide.
    const int row = 640 + 420;
    const int filledTo = 24 + static_cast<int>(loading->Progress() * 672.0f);
    const uint8_t* filled = shot.At(filledTo - 40, row);
    const uint8_t* empty = shot.At(filledTo + 60, row);
    EXPECT_GT(filled[0], 200) << "the fill is the bar's gold";
    EXPECT_GT(filled[1], 140);
    EXPECT_LT(filled[2], 110);
    EXPECT_LT(empty[0], 60) << "past the fill only the dark track shows";
    EXPECT_LT(empty[1], 60);
    h.SaveScreenshot(std::filesystem::temp_directory_path() / "tornaval-loading-test.png");
}

struct AbandonedLevelCase {
    const char* name;
    int levelsAboveProtect;  // the current level number minus the protect-heart level
    int effectiveSteps;
    int hammerUses;
    bool costsHeart;
    bool won = false;  // the playing screen closed on a win before the app went
};

void PrintTo(const AbandonedLevelCase& c, std::ostream* os) { *os << c.name; }

const AbandonedLevelCase kAbandonedLevelCases[] = {
    {"ScrewMovedAboveProtectLevel", 1, 3, 0, true},
    {"PropUsedAboveProtectLevel", 5, 0, 1, true},
    {"ScrewMovedAtProtectLevel", 0, 3, 0, false},
    {"NothingDoneAboveProtectLevel", 1, 0, 0, false},
    // The win leaves the level's moves for its reports; it was not abandoned.
    {"WonAndLeftInTheHall", 1, 3, 0, false, true},
};

class AbandonedLevelTest : public StartUpFixture, public ::testing::WithParamInterface<AbandonedLevelCase> {};

// A level the player left by killing the app shows its moves at the next
// start; the heart is taken when the garage opens.
TEST_P(AbandonedLevelTest, CostsOneHeartOnlyWhenThePlayerActedAboveTheProtectLevel) {
    const AbandonedLevelCase& c = GetParam();
    LevelModel* level = Game()->GetModel<LevelModel>();
    level->SetLevelNum(GlobalConfigFunc::instance().GetProtectHeartLevel() + c.levelsAboveProtect);
    level->SetEffectiveStep(c.effectiveSteps);
    if (c.hammerUses) level->SetPropUseThisLevelCount(1004, c.hammerUses);
    // The playing screen opened at 1200 (and closed at 1300 on a win).
    level->SetLevelStartTime(1200);
    level->SetLevelEndTime(c.won ? 1300 : 900);
    const int hearts = Game()->GetModel<GameDataModel>()->GetPropCount(1002);
    ASSERT_GE(hearts, 1);
    Boot();
    ASSERT_TRUE(ReachHall());
    EXPECT_EQ(Game()->GetModel<GameDataModel>()->GetPropCount(1002), c.costsHeart ? hearts - 1 : hearts);
    EXPECT_EQ(Count("command ResetLevelDataCommand"), c.costsHeart ? 1u : 0u);
    if (c.costsHeart) EXPECT_EQ(level->GetEffectiveStep(), 0);
}

INSTANTIATE_TEST_SUITE_P(LeftLevels, AbandonedLevelTest, ::testing::ValuesIn(kAbandonedLevelCases),
                         [](const ::testing::TestParamInfo<AbandonedLevelCase>& info) { return info.param.name; });

}  // namespace
