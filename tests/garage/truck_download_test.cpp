// Vehicle bundle downloads against a real HTTP server on loopback: the three
// events, the address record written before the end is announced, failures,
// and one request per address.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/kv_store.h"
#include "garage/truck_events.h"
#include "tests/garage/truck_tables_fixture.h"
#include "garage/truck_func.h"
#include "garage/truck_model.h"
#include "garage/truck_queries.h"
#include "garage/truck_resource_load_controller.h"
#include "garage/truck_vehicles_panel.h"
#include "resources/asset_bundle_download.h"
#include "resources/asset_bundle_utility.h"
#include "services/engine_util.h"
#include "tests/garage/garage_world.h"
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
    // Whole events are kept, so address and download type can still be checked after the run.
    std::vector<TruckAbDownloadEndEvent> ends;
    std::vector<int> errors;
    std::vector<std::string> recordAtEnd;  // TruckModel's record when the end was heard
};

// Each test sets the vehicle table, starts a download through the shared loader and pumps frames
// until the events it waits for have arrived. The server counts requests, which shows what really
// went over the wire, apart from what the events claim.
class TruckDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Listening());
        payload.assign(64 * 1024, '\0');
        // A repeating pattern of 256 bytes that takes every byte value: index 0 gives 1, index 37
        // gives 260 & 255 = 4, and index 73 gives 0. The zero bytes would expose code that treats
        // the content as a C string.
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>((i * 7 + 1) & 0xFF);
        server.Server().Get("/truck_2.ab", [this](const httplib::Request&, httplib::Response& res) {
            // Counted on the server's own thread while the test reads it, hence the atomic.
            ++hits;
            res.set_content(payload, "application/octet-stream");
        });
        server.Server().Get("/held.ab", [this](const httplib::Request&, httplib::Response& res) {
            // Counts before it waits, so a test that sees the count knows that the request is open
            // and being held.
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
            // Read inside the handler, because only here can it be seen whether the record was
            // written before the event or after it.
            heard.recordAtEnd.push_back(world.Model<TruckModel>().TruckAssetUrlDic[e.TruckId]);
        }).KeepForever();
        world.RegisterEvent<TruckAbDownLoadErrorEvent>([this](const TruckAbDownLoadErrorEvent& e) {
            heard.errors.push_back(e.TruckId);
        }).KeepForever();
    }
    // Three vehicles, of which only the second has an address that the test can choose.
    void Rows(const std::string& truck2Url) {
        TruckFunc::Instance()->SetTables(GarageTesting::VehicleTables({{1, "", 0}, {2, truck2Url, 1}, {3, "", 0}}));
    }
    // Advances both the game's frames and the shared HTTP client, since a download needs the two
    // to move. The result has to be asserted, or a wait that ended without the condition would
    // pass unnoticed.
    bool Pump(const std::function<bool()>& done) {
        return Tavol::Testing::PumpUntil(harness, Engine::HttpClient::Shared(), done);
    }
    static fs::path BundleFile() {
        return AssetBundleDownload::DownloadFilePath(TruckFunc::GetTruckAssetBundleName(2));
    }
    TruckResourceLoadController& Loader() { return *TruckResourceLoadController::Instance(); }

    Tavol::Testing::LoopbackHttpServer server;
    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
    std::string payload;
    std::atomic<int> hits{0};
    Heard heard;
};

// The order is the point: whoever hears the end must be able to rely on the record. Afterwards the
// vehicle needs no download and the loader has no running one to report.
TEST_F(TruckDownloadTest, AFinishedDownloadIsRecordedBeforeItsEndIsAnnounced) {
    const std::string url = server.Url("/truck_2.ab");
    Rows(url);
    EXPECT_TRUE(Loader().CheckTruckAssetBundleIsNeedDownloadByTruckId(2));

    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    // Waits for either outcome, so a failed download ends the wait at once and shows up in the
    // checks below.
    ASSERT_TRUE(Pump([&] { return !heard.ends.empty() || !heard.errors.empty(); }));

    ASSERT_EQ(heard.ends.size(), 1u);
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_EQ(heard.ends[0].TruckId, 2);
    EXPECT_EQ(heard.ends[0].Url, url);
    EXPECT_EQ(heard.ends[0].TruckDownloadType, TruckDownloadType::Auto);
    // Listeners of the end already see the model up to date, and it is saved.
    const std::string fingerprint = EngineUtil::MD5Encrypt(url);
    // The record holds the MD5 of the address, not the address, so a changed address no longer
    // matches it.
    EXPECT_EQ(heard.recordAtEnd[0], fingerprint);
    // Searches within the saved text, which leaves the format of the stored dictionary open.
    EXPECT_NE(Engine::Prefs().GetString("TruckModel.TruckAssetUrlDic").find(fingerprint), std::string::npos);
    EXPECT_EQ(Engine::Files::ReadFile(BundleFile()).value_or(""), payload);
    // Checks the range of whatever was reported; no minimum number of progress events is required.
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
    // An earlier record is put in place first, so the test can tell a record left alone from one
    // that was overwritten or removed.
    world.Model<TruckModel>().TruckAssetUrlDic[2] = "00000000000000000000000000000000";

    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    ASSERT_TRUE(Pump([&] { return !heard.ends.empty() || !heard.errors.empty(); }));

    EXPECT_EQ(heard.errors, std::vector<int>{2});
    EXPECT_TRUE(heard.ends.empty());
    EXPECT_EQ(world.Model<TruckModel>().TruckAssetUrlDic[2], "00000000000000000000000000000000");
    // The reply to the failed request must not be left behind as a bundle file, since a later
    // check could take it for the vehicle's.
    EXPECT_FALSE(fs::exists(BundleFile()));
}

TEST_F(TruckDownloadTest, TheSameAddressIsRequestedOnceWhileItRuns) {
    Rows(server.Url("/held.ab"));
    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    // The second call is made only when the server has the first request in hand, so the two
    // surely overlap.
    ASSERT_TRUE(Pump([&] { return hits.load() == 1; }));
    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    // Gives a wrongly started second request some frames to go out before the first is let
    // through.
    harness.StepFrames(3);
    server.Release();
    ASSERT_TRUE(Pump([&] { return !heard.ends.empty() || !heard.errors.empty(); }));

    EXPECT_EQ(hits.load(), 1);
    // The repeated call adds no second end event either.
    EXPECT_EQ(heard.ends.size(), 1u);
}

TEST_F(TruckDownloadTest, AVehicleWithoutAnAddressStartsNothing) {
    Rows("");
    Loader().DownloadTruckAssetBundleByTruckId(2, TruckDownloadType::Auto);
    Loader().DownloadTruckAssetBundleByTruckId(7, TruckDownloadType::Auto);  // no row at all
    // Some frames pass so that a late request or event would still be caught by the checks.
    harness.StepFrames(5);

    EXPECT_EQ(AssetBundleDownload::Instance()->RequestingCount(), 0u);
    EXPECT_TRUE(heard.ends.empty());
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(TruckDownloadTest, OnlyLaterVehiclesWithoutTheirFileNeedADownload) {
    // The three rows set the range of valid ids: 1 needs nothing, 3 has no file yet, and 4 lies
    // outside and must answer false rather than ask for a download.
    Rows(server.Url("/truck_2.ab"));
    EXPECT_FALSE(Loader().CheckTruckAssetBundleIsNeedDownloadByTruckId(1));  // ships with the game
    EXPECT_TRUE(Loader().CheckTruckAssetBundleIsNeedDownloadByTruckId(3));
    EXPECT_FALSE(Loader().CheckTruckAssetBundleIsNeedDownloadByTruckId(4));  // beyond the vehicle count
}

// The vehicles list's download tip: closing it while its download runs stops
// that download only, not the next vehicle's automatic one started since.
TEST_F(TruckDownloadTest, ClosingTheViewTipStopsOnlyItsOwnDownload) {
    // Vehicle 3 has its own counter, so its requests cannot be confused with those of vehicle 2.
    std::atomic<int> laterHits{0};
    server.Server().Get("/truck_3.ab", [&](const httplib::Request&, httplib::Response& res) {
        ++laterHits;
        res.set_content(payload, "application/octet-stream");
    });
    TruckFunc::Instance()->SetTables(GarageTesting::VehicleTables(
        {{1, "", 0}, {2, server.Url("/held.ab"), 1}, {3, server.Url("/truck_3.ab"), 1}}));
    // The actions belong to vehicle 2 and must keep to it, whichever download the loader started
    // last.
    TruckViewDownloadActions tip = MakeTruckViewDownloadActions(2);
    tip.ok();
    ASSERT_TRUE(Pump([&] { return hits.load() == 1; }));
    Loader().DownloadTruckAssetBundleByTruckId(3, TruckDownloadType::Auto);  // now the "last started" request
    // Vehicle 2 is still held by the server here, so the close meets a running download. The
    // server is released only afterwards; the other way round, it could finish first.
    tip.downloadingClose();
    server.Release();
    // Two outcomes are due, one per vehicle, in whichever order they come.
    ASSERT_TRUE(Pump([&] { return heard.ends.size() + heard.errors.size() >= 2; }));
    // A download that is stopped is announced as an error for its vehicle, and no end event
    // follows for it.
    EXPECT_EQ(heard.errors, std::vector<int>{2});
    ASSERT_EQ(heard.ends.size(), 1u);
    EXPECT_EQ(heard.ends[0].TruckId, 3);
    // Vehicle 3 got through on its first request, so it was neither stopped nor started again.
    EXPECT_EQ(laterHits.load(), 1);
}

}  // namespace
