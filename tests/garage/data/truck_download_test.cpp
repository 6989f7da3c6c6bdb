// Vehicle bundle downloads against a real HTTP server on loopback: the three
// events, the address record written before the end is announced, failures,
// and one request per address.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"
#include "garage/data/truck_events.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "garage/data/truck_resource_load_controller.h"
#include "garage/panels/truck_vehicles_panel.h"
#include "resources/asset_bundle_download.h"
#include "resources/asset_bundle_utility.h"
#include "resources/load_asset_bundle.h"
#include "services/engine_util.h"
#include "tests/garage/garage_world.h"
#include "tests/support/download_bundles.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_http.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavol::Common;
using Tavol::Framework::AssetBundles::AssetBundleDownload;
using Tavol::Framework::AssetBundles::AssetBundleUtility;

// What the game's event bus carried.
struct Heard {
    std::vector<float> progress;
    std::vector<TruckAbDownloadEndEvent> ends;
    std::vector<int> errors;
    std::vector<std::string> recordAtEnd;  // TruckModel's record when the end was heard
};

constexpr const char* kKey = "h2k5m8p1r4t7w0z3";

// A vehicle bundle sealed with the test key: the vehicle's template and
// `padding` bytes of texture data.
std::string SealedBundle(size_t padding, const std::string& mark = "new") {
    Engine::AssetBundleWriter writer;
    writer.Add("truckAsset/truck_2/prefab/truck.prefab", Engine::AssetType::Template, "{\"name\":\"" + mark + "\"}");
    std::string bytes(padding, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 1) & 0xFF);
    writer.Add("truckAsset/truck_2/texture/body.png", Engine::AssetType::Bytes, std::move(bytes));
    return writer.Seal(kKey);
}

class TruckDownloadTest : public ::testing::Test {
protected:
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    void SetUp() override {
        ASSERT_TRUE(server.Listening());
        Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(kKey);
        payload = SealedBundle(64 * 1024);
        ASSERT_FALSE(payload.empty());
        server.Server().Get("/truck_2.ab", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(payload, "application/octet-stream");
        });
        server.Server().Get("/held.ab", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            server.WaitForRelease();
            res.set_content(payload, "application/octet-stream");
        });
        server.Server().Get("/gone.ab", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });

        world.RegisterEvent<TruckAbDownloadingEvent>([this](const TruckAbDownloadingEvent& e) {
            heard.progress.push_back(e.Progress);
        }).KeepForever();
        world.RegisterEvent<TruckAbDownloadEndEvent>([this](const TruckAbDownloadEndEvent& e) {
            heard.ends.push_back(e);
            heard.recordAtEnd.push_back(world.Model<TruckModel>().TruckAssetUrlDic[e.TruckId]);
        }).KeepForever();
        world.RegisterEvent<TruckAbDownLoadErrorEvent>([this](const TruckAbDownLoadErrorEvent& e) {
            heard.errors.push_back(e.TruckId);
        }).KeepForever();
    }
    void Rows(const std::string& truck2Url, int truck2Megabytes = 1) {
        TruckFunc::Instance()->SetTables(
            GarageTesting::VehicleTables({{1, "", 0}, {2, truck2Url, truck2Megabytes}, {3, "", 0}}));
    }
    bool Settled() const { return !heard.ends.empty() || !heard.errors.empty(); }
    bool Pump(const std::function<bool()>& done) {
        return Tavol::Testing::PumpUntil(harness, Engine::HttpClient::Shared(), done);
    }
    static fs::path BundleFile() {
        return AssetBundleDownload::DownloadFilePath(TruckFunc::GetTruckAssetBundleName(2));
    }
    TruckResourceLoadController& Loader() { return *TruckResourceLoadController::Instance(); }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
    std::string payload;
    std::atomic<int> hits{0};
    Heard heard;
    // Last, so it stops (and its handlers finish) before what they read goes.
    Tavol::Testing::LoopbackHttpServer server;
};

TEST_F(TruckDownloadTest, AFinishedDownloadIsRecordedBeforeItsEndIsAnnounced) {
    const std::string url = server.Url("/truck_2.ab");
    Rows(url);
    EXPECT_TRUE(Loader().CheckTruckAssetBundleIsNeedDownloadByTruckId(2));

    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    ASSERT_TRUE(Pump([&] { return !heard.ends.empty() || !heard.errors.empty(); }));

    ASSERT_EQ(heard.ends.size(), 1u);
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_EQ(heard.ends[0].TruckId, 2);
    EXPECT_EQ(heard.ends[0].Url, url);
    EXPECT_EQ(heard.ends[0].TruckDownloadType, TruckDownloadType::Auto);
    // Listeners of the end already see the model up to date, and it is saved.
    const std::string fingerprint = EngineUtil::MD5Encrypt(url);
    EXPECT_EQ(heard.recordAtEnd[0], fingerprint);
    EXPECT_NE(Engine::Prefs().GetString("TruckModel.TruckAssetUrlDic").find(fingerprint), std::string::npos);
    EXPECT_EQ(Engine::Files::ReadFile(BundleFile()).value_or(""), payload);
    for (float p : heard.progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
    EXPECT_FALSE(Loader().CheckTruckAssetBundleIsNeedDownloadByTruckId(2));
    EXPECT_FALSE(world.SendQuery(IsNeedTruckAssetBundleUpdateQuery(2)));
    EXPECT_EQ(Loader().TruckAssetDownloadInfo(), nullptr);
}

TEST_F(TruckDownloadTest, AFailedDownloadIsAnErrorAndRecordsNothing) {
    Rows(server.Url("/gone.ab"));
    world.Model<TruckModel>().TruckAssetUrlDic[2] = "00000000000000000000000000000000";

    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    ASSERT_TRUE(Pump([&] { return !heard.ends.empty() || !heard.errors.empty(); }));

    EXPECT_EQ(heard.errors, std::vector<int>{2});
    EXPECT_TRUE(heard.ends.empty());
    EXPECT_EQ(world.Model<TruckModel>().TruckAssetUrlDic[2], "00000000000000000000000000000000");
    EXPECT_FALSE(fs::exists(BundleFile()));
}

TEST_F(TruckDownloadTest, TheSameAddressIsRequestedOnceWhileItRuns) {
    Rows(server.Url("/held.ab"));
    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    ASSERT_TRUE(Pump([&] { return hits.load() == 1; }));
    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    harness.StepFrames(3);
    server.Release();
    ASSERT_TRUE(Pump([&] { return !heard.ends.empty() || !heard.errors.empty(); }));

    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(heard.ends.size(), 1u);
}

TEST_F(TruckDownloadTest, AVehicleWithoutAnAddressStartsNothing) {
    Rows("");
    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    Loader().DownloadTruckAssetBundleByTruckId(7, TruckDownloadType::Auto);  // no row at all
    harness.StepFrames(5);

    EXPECT_EQ(AssetBundleDownload::Instance()->RequestingCount(), 0u);
    EXPECT_TRUE(heard.ends.empty());
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(TruckDownloadTest, OnlyLaterVehiclesWithoutTheirFileNeedADownload) {
    Rows(server.Url("/truck_2.ab"));
    EXPECT_FALSE(Loader().CheckTruckAssetBundleIsNeedDownloadByTruckId(1));  // ships with the game
    EXPECT_TRUE(Loader().CheckTruckAssetBundleIsNeedDownloadByTruckId(3));
    EXPECT_FALSE(Loader().CheckTruckAssetBundleIsNeedDownloadByTruckId(4));  // beyond the vehicle count
}

// What arrives is outside input: a bundle that was cut short, altered on the
// way, too large for its row, or no bundle at all is refused; the bundle on
// the device and its address record stay as they were.
TEST_F(TruckDownloadTest, ABrokenBundleIsRefusedAndTheEarlierOneKept) {
    struct Case {
        const char* name;
        std::function<std::string()> body;
    };
    const std::vector<Case> cases = {
        {"truncated", [this] { return payload.substr(0, payload.size() / 2); }},
        {"bit-flipped", [this] { std::string b = payload; b[b.size() / 2] ^= 0x10; return b; }},
        {"oversized", [] { return SealedBundle(3 * 1024 * 1024); }},  // the row allows 1 MB + 1
        {"not a bundle", [] { return std::string(4096, 'x'); }},
    };
    const std::string older = SealedBundle(1024, "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard = {};
        const std::string body = c.body();
        const std::string path = std::string("/broken_") + std::to_string(&c - cases.data()) + ".ab";
        server.Server().Get(path, [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/octet-stream");
        });
        Rows(server.Url(path));
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(BundleFile(), older));
        world.Model<TruckModel>().TruckAssetUrlDic[2] = "fingerprint-of-the-older-address";
        ASSERT_TRUE(world.SendQuery(IsNeedTruckAssetBundleUpdateQuery(2)));

        Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::UserClick);
        ASSERT_TRUE(Pump([this] { return Settled(); }));

        EXPECT_EQ(heard.errors, std::vector<int>{2});
        EXPECT_TRUE(heard.ends.empty());
        EXPECT_EQ(Engine::Files::ReadFile(BundleFile()).value_or(""), older);
        EXPECT_FALSE(fs::exists(fs::path(BundleFile()) += ".download"));
        EXPECT_EQ(world.Model<TruckModel>().TruckAssetUrlDic[2], "fingerprint-of-the-older-address");
        EXPECT_TRUE(world.SendQuery(IsNeedTruckAssetBundleUpdateQuery(2)));
    }
}

// The shipped vehicle table gives each downloaded vehicle's size in whole
// megabytes: the download tip shows it ("0.00MB/1.00MB") and a received file
// is held to it, so it must cover the bundle this build makes without being
// more than a megabyte above it.
TEST(TruckShippedBundleSizes, EachDownloadedVehicleAnnouncesItsBundleInWholeMegabytes) {
    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
    TruckFunc& func = *TruckFunc::Instance();
    func.RefreshConfigData();
    ASSERT_GE(func.GetTotalTruckCount(), 2);
    constexpr int64_t kMegabyte = 1024 * 1024;
    for (int truckId = 2; truckId <= func.GetTotalTruckCount(); ++truckId) {
        SCOPED_TRACE("vehicle " + std::to_string(truckId));
        const fs::path file = Tavol::Testing::DownloadBundleFile(TruckFunc::GetTruckAssetBundleName(truckId));
        std::error_code ec;
        const auto bytes = static_cast<int64_t>(fs::file_size(file, ec));
        ASSERT_FALSE(ec) << file;
        const int megabytes = func.GetDownloadTruckAbSize(truckId);
        EXPECT_GE(megabytes, 1);
        EXPECT_LE(bytes, TruckResourceLoadController::MaxBundleBytes(truckId)) << "the real bundle would be refused";
        EXPECT_LT((int64_t{megabytes} - 1) * kMegabyte, bytes) << megabytes << " MB announced for " << bytes << " bytes";
    }
}

// The record of a download is a handle on that request only: once it has
// ended or failed, aborting through it touches nothing, not even a later
// download of the same address.
TEST_F(TruckDownloadTest, AbortingAnEndedRequestLeavesTheNextDownloadAlone) {
    AssetBundleDownload& downloader = *AssetBundleDownload::Instance();
    Rows(server.Url("/gone.ab"));
    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    const auto failed = Loader().TruckAssetDownloadInfo();
    ASSERT_TRUE(Pump([this] { return Settled(); }));
    ASSERT_EQ(heard.errors.size(), 1u);
    EXPECT_EQ(Loader().TruckAssetDownloadInfo(), failed);  // kept until a download ends
    EXPECT_FALSE(Loader().AbortTruckAssetDownload());

    heard = {};
    Rows(server.Url("/held.ab"));
    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    const auto running = Loader().TruckAssetDownloadInfo();
    ASSERT_TRUE(Pump([&] { return hits.load() == 1; }));
    EXPECT_FALSE(downloader.Abort(failed));
    server.Release();
    ASSERT_TRUE(Pump([this] { return Settled(); }));
    EXPECT_EQ(heard.ends.size(), 1u);
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_FALSE(downloader.Abort(running));
    EXPECT_EQ(Loader().TruckAssetDownloadInfo(), nullptr);
}

TEST_F(TruckDownloadTest, AbortingARunningDownloadEndsItAsAnError) {
    Rows(server.Url("/held.ab"));
    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::UserClick);
    ASSERT_TRUE(Pump([&] { return hits.load() == 1; }));
    EXPECT_TRUE(Loader().AbortTruckAssetDownload());
    ASSERT_TRUE(Pump([this] { return Settled(); }));
    server.Release();
    EXPECT_EQ(heard.errors, std::vector<int>{2});
    EXPECT_TRUE(heard.ends.empty());
    EXPECT_FALSE(fs::exists(BundleFile()));
    EXPECT_FALSE(AssetBundleDownload::Instance()->IsAssetDownloading(server.Url("/held.ab")));
}

// The automatic fetch of the next vehicle waits for the level, the network
// and a vehicle that still lacks its file.
TEST(TruckAutoDownloadGate, StartsOnlyFromTheLevelOnWifiForAMissingNextBundle) {
    GarageTesting::StoryTablesRestore stories;  // VehicleTables installs its own
    struct Case {
        int level;
        NetworkReachability net;
        int current;
        bool starts;
    };
    const Case cases[] = {
        {5, NetworkReachability::ReachableViaLocalAreaNetwork, 1, true},
        {4, NetworkReachability::ReachableViaLocalAreaNetwork, 1, false},
        {9, NetworkReachability::ReachableViaCarrierDataNetwork, 1, false},
        {9, NetworkReachability::NotReachable, 1, false},
        {9, NetworkReachability::ReachableViaLocalAreaNetwork, 3, false},  // the last vehicle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " net " << static_cast<int>(c.net));
        Tavol::Testing::Harness harness;
        GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
        TruckFunc::Instance()->SetTables(GarageTesting::VehicleTables(
            {{1, "", 0}, {2, "http://127.0.0.1:9/t2.ab", 1}, {3, "http://127.0.0.1:9/t3.ab", 1}}));
        world.Model<TruckModel>().TruckIndex = c.current;
        TruckResourceLoadController::SetReachabilitySource([&c] { return c.net; });
        TruckResourceLoadController::SetLevelSource([&c] { return c.level; });
        TruckResourceLoadController::Instance()->DownloadAutoNextTruckAssetBundle(TruckDownloadType::Auto);
        EXPECT_EQ(AssetBundleDownload::Instance()->RequestingCount(), c.starts ? 1u : 0u);
        TruckResourceLoadController::SetReachabilitySource(nullptr);
        TruckResourceLoadController::SetLevelSource(nullptr);
    }
    EXPECT_EQ(TruckResourceLoadController::GetTruckDownloadNetState(), 1);  // a desktop counts as wired
}

// The vehicles list's download tip: closing it while its download runs stops
// that download only, not the next vehicle's automatic one started since.
TEST_F(TruckDownloadTest, ClosingTheViewTipStopsOnlyItsOwnDownload) {
    std::atomic<int> laterHits{0};
    server.Server().Get("/truck_3.ab", [&](const httplib::Request&, httplib::Response& res) {
        ++laterHits;
        res.set_content(payload, "application/octet-stream");
    });
    TruckFunc::Instance()->SetTables(GarageTesting::VehicleTables(
        {{1, "", 0}, {2, server.Url("/held.ab"), 1}, {3, server.Url("/truck_3.ab"), 1}}));
    TruckViewDownloadActions tip = MakeTruckViewDownloadActions(2);
    tip.ok();
    ASSERT_TRUE(Pump([&] { return hits.load() == 1; }));
    Loader().DownloadTruckAssetBundleByTruckId(3, TruckDownloadType::Auto);  // now the "last started" request
    tip.downloadingClose();
    server.Release();
    ASSERT_TRUE(Pump([&] { return heard.ends.size() + heard.errors.size() >= 2; }));
    EXPECT_EQ(heard.errors, std::vector<int>{2});
    ASSERT_EQ(heard.ends.size(), 1u);
    EXPECT_EQ(heard.ends[0].TruckId, 3);
    EXPECT_EQ(laterHits.load(), 1);
}

}  // namespace
