// Bundle downloads against a real HTTP server on loopback: where the files
// land, one transfer per URL, the limit of running downloads, and failures
// that must never leave a broken file or be reported as success.
#include "resources/asset_bundle_download.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/platform/http.h"
#include "framework/architecture.h"
#include "engine/platform/asset_bundle_file.h"
#include "resources/asset_bundle_utility.h"
#include "resources/load_asset_bundle.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_http.h"
#include "framework/architecture_locator.h"

namespace {

namespace fs = std::filesystem;
using Tavol::Framework::AbstractCommand;
using Tavol::Framework::Architecture;
using Tavol::Framework::AssetBundles::AssetBundleDownload;
using Tavol::Framework::AssetBundles::AssetBundleUtility;
using Tavol::Framework::AssetBundles::DownloadInfo;
using Tavol::Testing::Harness;
using Tavol::Testing::LoopbackHttpServer;

// An architecture that registers nothing. SetUp puts it in the locator, so a command attached to a
// download has an architecture to run against.
class DownloadTestArchitecture : public Architecture<DownloadTestArchitecture> {
protected:
    void Init() override {}
};

// Counts its runs through a pointer to the test's own int, so that int must live until the
// download that holds the command is over. The count is raised in the model step; the event step
// does nothing.
class CountingCommand : public AbstractCommand {
public:
    explicit CountingCommand(int* runs) : mRuns(runs) {}

protected:
    void HandleModelData() override { ++*mRuns; }
    void HandleEvent() override {}

private:
    int* mRuns;
};

// Reads in binary so that payload bytes are compared unchanged. A file that cannot be opened gives
// empty text, so a missing file fails a comparison with the payload instead of stopping the test.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the callbacks of one download saw.
struct Seen {
    std::vector<float> progress;
    int ends = 0;
    std::vector<std::string> errors;

    // The three callbacks capture this object's address, not a copy. A Seen must therefore stay
    // where it is until its download can make no more calls.
    std::function<void(float)> Progress() {
        return [this](float p) { progress.push_back(p); };
    }
    std::function<void()> End() {
        return [this] { ++ends; };
    }
    std::function<void(const std::string&)> Error() {
        return [this](const std::string& e) { errors.push_back(e); };
    }
    // True on either outcome, so a pump waiting on it also stops at a failure. The tests then
    // check ends and errors separately to see which one came.
    bool Over() const { return ends > 0 || !errors.empty(); }
};

// Joins a loopback server, whose routes each act out one kind of transfer, with a harness that
// steps the frames. The handlers run on the server's threads, and the test moves the downloads on
// with Pump or single frames.
class AssetBundleDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Listening());
        Tavol::Framework::ArchitectureLocator::Set(DownloadTestArchitecture::Interface());
        payload.resize(96 * 1024);
        // Gives 98304 bytes of varied binary data: the first are 3, 134 and 9 (2 * 131 + 3 = 265,
        // less 256). As 131 is odd, each run of 256 bytes holds every byte value once, zeros and
        // line ends included, so a text-mode write or a lost byte shows.
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>((i * 131 + 3) & 0xFF);

        auto& http = server.Server();
        http.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(payload, "application/octet-stream");
        });
        // The provider is called again until the whole length is sent. The first call, at offset
        // 0, writes 49152 bytes; the second waits for Release and then writes the remaining 49152,
        // so a test can look at a download that is exactly half done.
        http.Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(payload.size(), "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         if (offset > 0) server.WaitForRelease();
                                         sink.write(payload.data() + offset, offset == 0 ? payload.size() / 2 : length);
                                         return true;
                                     });
        });
        // Announces the full length, sends half, then returns false, which makes the server give
        // up the response. The client sees the body end short of its announced length.
        http.Get("/cut", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(payload.size(), "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;
                                         sink.write(payload.data(), payload.size() / 2);
                                         return true;
                                     });
        });
        // Sends half and then goes quiet with the connection open, so the client has to notice the
        // silence by itself. Returning false after the wait means a release does not complete the
        // body either.
        http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(payload.size(), "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) {
                                             server.WaitForRelease();
                                             return false;
                                         }
                                         sink.write(payload.data(), payload.size() / 2);
                                         return true;
                                     });
        });
        http.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        http.Get("/flaky", [this](const httplib::Request&, httplib::Response& res) {
            // The first request raises the count to 1 and gets a 503; later ones get the payload.
            // A retry can thus succeed at the same URL.
            if (++flakyHits == 1) {
                res.status = 503;
                return;
            }
            res.set_content(payload, "application/octet-stream");
        });
        // Blocks before anything is set on the response, so a download from here stays running
        // with no bytes until the release.
        http.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            server.WaitForRelease();
            res.set_content("late", "text/plain");
        });
    }
    void TearDown() override { Tavol::Framework::ArchitectureLocator::Reset(); }

    AssetBundleDownload& Downloads() { return *AssetBundleDownload::Instance(); }
    // Steps the harness and the shared HTTP client together until the condition holds. Callers
    // assert the result, because the checks after it mean nothing if the condition was not
    // reached.
    bool Pump(const std::function<bool()>& done) {
        return Tavol::Testing::PumpUntil(harness, Engine::HttpClient::Shared(), done);
    }
    static fs::path Stored(const std::string& relative) {
        return AssetBundleUtility::GetPersistentDataPath() / relative;
    }

    // What the server's threads read comes first, so it outlives the server;
    // the server outlives the world, whose downloads end before it stops.
    std::string payload;
    // Atomic because the handlers raise the counters on server threads while the test reads them
    // on its own.
    std::atomic<int> hits{0};
    std::atomic<int> flakyHits{0};
    LoopbackHttpServer server;
    Harness harness;
};

// Checks the whole success path for each form of name: an ending is added where it is lacking
// (truck_4 becomes truck_4.ab) and is not doubled where it is there.
TEST_F(AssetBundleDownloadTest, FinishedDownloadIsStoredUnderItsBundleName) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Android", "Android.ab"},  // the manifest, under the platform's name
        {"truckasset/truck_3.ab", "truckasset/truck_3.ab"},
        {"truckasset/truck_4", "truckasset/truck_4.ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Downloads are told apart by URL, so the query gives each case its own while the same
        // route answers them all.
        const std::string url = server.Url("/file") + "?name=" + c.name;
        Seen seen;
        int commands = 0;
        Downloads().RequestAssetBundleAsync(c.name, url, nullptr, seen.End(), seen.Error(), seen.Progress(),
                                            std::make_shared<CountingCommand>(&commands));
        // No frame has been stepped yet: a URL counts as downloading from the request on, not from
        // the start of its transfer.
        EXPECT_TRUE(Downloads().IsAssetDownloading(url));
        ASSERT_TRUE(Pump([&] { return seen.Over(); }));
        EXPECT_EQ(seen.ends, 1);
        EXPECT_TRUE(seen.errors.empty());
        EXPECT_EQ(commands, 1);
        EXPECT_EQ(ReadAll(Stored(c.file)), payload);
        // The partial file beside the target must be gone once the bundle is in place.
        EXPECT_FALSE(fs::exists(Stored(std::string(c.file) + ".part")));
        EXPECT_FALSE(Downloads().IsAssetDownloading(url));
    }
    EXPECT_FALSE(Downloads().IsAssetDownloading(""));
}

// A bundle request opens what arrives as a bundle under the game's bundle
// key; what is no bundle of ours ends as an error, with no bundle.
TEST_F(AssetBundleDownloadTest, ABundleRequestDeliversTheBundleItReceived) {
    using Tavol::Framework::AssetBundles::LoadAssetBundle;
    using Tavol::Framework::AssetBundles::ResourceWebRequester;
    // The key must be set before the request opens its bytes, and it has to be the one the writer
    // seals with below.
    LoadAssetBundle::Instance().SetDecryptKey(TAVOL_BUNDLE_KEY);
    Engine::AssetBundleWriter writer;
    writer.Add("a/b.txt", Engine::AssetType::Text, "inside");
    const std::string bundleBytes = writer.Seal(TAVOL_BUNDLE_KEY);
    ASSERT_FALSE(bundleBytes.empty());
    // The bytes are captured by value because the server, a member of the fixture, keeps this
    // handler after the test's local string is gone.
    server.Server().Get("/bundle", [bundleBytes](const httplib::Request&, httplib::Response& res) {
        res.set_content(bundleBytes, "application/octet-stream");
    });
    struct Case {
        const char* name;
        const char* path;
        bool bundle;
    };
    // Both transfers succeed as HTTP. The second fails when its bytes are opened as a bundle, so
    // the error does not come from the network.
    const Case cases[] = {{"a bundle", "/bundle", true}, {"other bytes", "/file", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ResourceWebRequester> requester = ResourceWebRequester::Get();
        requester->Init("a.ab", server.Url(c.path), false, false, true);
        requester->Start();
        // This requester is driven by hand, outside the download queue, so the condition itself
        // calls Update on each round before asking whether it is done.
        ASSERT_TRUE(Pump([&] {
            requester->Update();
            return requester->IsDone();
        }));
        // Exactly one of bundle and error is expected: a bundle with an empty error, or no bundle
        // with an error text.
        EXPECT_EQ(requester->assetbundle() != nullptr, c.bundle);
        EXPECT_EQ(requester->error().empty(), c.bundle) << requester->error();
        if (c.bundle) {
            const auto* entry = requester->assetbundle()->Find("a/b.txt");
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(requester->assetbundle()->Bytes(*entry), "inside");
        }
        // Disposing lets go of the bundle, so the entry and its bytes are read before this.
        requester->Dispose();
        EXPECT_EQ(requester->assetbundle(), nullptr);
    }
}

TEST_F(AssetBundleDownloadTest, ProgressIsReportedEveryFrameUntilTheEnd) {
    const std::string url = server.Url("/halves");
    Seen seen;
    auto info = std::make_shared<DownloadInfo>();
    info->abName = "truckasset/truck_2.ab";
    info->url = url;
    info->downloadingCallback = seen.Progress();
    info->downloadEndCallback = seen.End();
    info->downloadErrorCallback = seen.Error();
    Downloads().RequestAssetBundleAsync(info);

    // Half has arrived and the server holds the rest.
    const int64_t half = static_cast<int64_t>(payload.size() / 2);
    ASSERT_TRUE(Pump([&] { return info->requester->downloadedBytes() == half; }));
    // The pump steps a number of frames the test does not know, so the calls are counted from
    // here. No bytes arrive during the next three frames, yet each must add one call.
    const size_t before = seen.progress.size();
    harness.StepFrames(3);
    EXPECT_EQ(seen.progress.size(), before + 3) << "one progress call per frame";
    // 49152 of 98304 bytes is 0.5.
    EXPECT_FLOAT_EQ(seen.progress.back(), 0.5f);
    EXPECT_EQ(seen.ends, 0);
    // A half-received bundle must not appear under its final name, where it could be taken for a
    // whole one.
    EXPECT_FALSE(fs::exists(Stored("truckasset/truck_2.ab")));

    server.Release();
    ASSERT_TRUE(Pump([&] { return seen.Over(); }));
    EXPECT_EQ(seen.ends, 1);
    // The extra frames after this show that neither progress nor the end is reported again once
    // the download is over.
    const size_t atEnd = seen.progress.size();
    harness.StepFrames(2);
    EXPECT_EQ(seen.progress.size(), atEnd);
    EXPECT_EQ(seen.ends, 1);
    for (float p : seen.progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
    EXPECT_EQ(ReadAll(Stored("truckasset/truck_2.ab")), payload);
}

TEST_F(AssetBundleDownloadTest, ASecondRequestForAUrlStartsNoSecondTransfer) {
    const std::string url = server.Url("/file");
    // The argument form: the later callbacks replace the earlier ones.
    Seen first, second;
    auto a = Downloads().RequestAssetBundleAsync("a.ab", url, nullptr, first.End(), first.Error(), first.Progress(),
                                                 nullptr);
    // The same record comes back with its callbacks replaced, so only the second caller hears of
    // the end.
    auto b = Downloads().RequestAssetBundleAsync("a.ab", url, nullptr, second.End(), second.Error(), second.Progress(),
                                                 nullptr);
    EXPECT_EQ(a, b);
    // The prepared-record form: a later record is handed back untouched and never queued.
    Seen third;
    auto prepared = std::make_shared<DownloadInfo>();
    prepared->abName = "a.ab";
    prepared->url = url;
    prepared->downloadEndCallback = third.End();
    EXPECT_EQ(Downloads().RequestAssetBundleAsync(prepared), prepared);
    // A record without a requester has no transfer of its own.
    EXPECT_EQ(prepared->requester, nullptr);
    // Three requests have left one record. It still waits in the queue, as no frame has been
    // stepped, and the requesting count includes it.
    EXPECT_EQ(Downloads().QueuedCount(), 1u);
    EXPECT_EQ(Downloads().RequestingCount(), 1u);

    ASSERT_TRUE(Pump([&] { return second.Over(); }));
    // Gives a second transfer or a stray callback time to show itself before the counts are
    // checked.
    harness.StepFrames(2);
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(first.ends, 0);
    EXPECT_EQ(second.ends, 1);
    EXPECT_EQ(third.ends, 0);
}

// Runs each kind of failure to its end and checks the same outcome: one error, no end, no command,
// the URL free again and the earlier file unchanged.
TEST_F(AssetBundleDownloadTest, FailedDownloadReportsAnErrorAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        const char* path;
        const char* bundle;
        bool blockFolder;    // a plain file where the bundle's folder should be
        bool stall;          // the server goes quiet; the clock moves past 30 s
        const char* error;   // expected text, or "" for any non-empty text
    };
    const Case cases[] = {
        {"http error", "/gone", "truckasset/truck_5.ab", false, false, "NetworkError"},
        {"server stops mid-file", "/cut", "truckasset/truck_6.ab", false, false, "NetworkError"},
        {"server goes quiet", "/stall", "truckasset/truck_7.ab", false, true, "NetworkError"},
        {"file cannot be written", "/file", "blocked/truck_8.ab", true, false, ""},
        {"name leaves the bundle folder", "/file", "../outside.ab", false, false, ""},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This path can be empty when a name has no place in the bundle folder. Such a case has no
        // old copy to plant or to compare, hence the guards here and below.
        const fs::path target = AssetBundleDownload::DownloadFilePath(c.bundle);
        // With a plain file called blocked in the way, no folder of that name can be made for
        // truck_8.ab, so storing fails although the transfer itself is good.
        if (c.blockFolder) ASSERT_TRUE(Engine::Files::WriteFileAtomic(Stored("blocked"), "a file"));
        if (!target.empty() && !c.blockFolder) ASSERT_TRUE(Engine::Files::WriteFileAtomic(target, "old copy"));
        // Two cases use /file, so the running number keeps their URLs apart, as ?case=4 and
        // ?case=5.
        const std::string url = server.Url(c.path) + "?case=" + std::to_string(++caseNumber);

        Seen seen;
        int commands = 0;
        auto info = Downloads().RequestAssetBundleAsync(c.bundle, url, nullptr, seen.End(), seen.Error(),
                                                        seen.Progress(), std::make_shared<CountingCommand>(&commands));
        if (c.stall) {
            // Some of the body must have arrived first, so that the silence falls in the middle of
            // a transfer. One frame of 31 s then passes the 30 s limit without a real wait.
            ASSERT_TRUE(Pump([&] { return info->requester->downloadedBytes() > 0; }));
            harness.StepFrame(31.0);
        }
        ASSERT_TRUE(Pump([&] { return seen.Over(); }));
        EXPECT_EQ(seen.ends, 0);
        EXPECT_EQ(commands, 0);
        // Exactly one error is wanted, and the test stops here otherwise, since the next lines
        // read the first entry.
        ASSERT_EQ(seen.errors.size(), 1u);
        if (*c.error) EXPECT_EQ(seen.errors[0], c.error);
        EXPECT_FALSE(seen.errors[0].empty());
        EXPECT_FALSE(Downloads().IsAssetDownloading(url)) << "the URL can be asked for again";
        if (!target.empty() && !c.blockFolder) {
            EXPECT_EQ(ReadAll(target), "old copy");
            EXPECT_FALSE(fs::exists(target.string() + ".part"));
        }
    }
    EXPECT_FALSE(fs::exists(Stored("blocked/truck_8.ab")));
    EXPECT_FALSE(fs::exists(harness.DataDir() / "outside.ab"));
}

// The stall limit is a setting, 30 s unless changed: a shorter one gives a
// quiet server up sooner, and a limit that would wait for ever is refused.
TEST_F(AssetBundleDownloadTest, TheStallLimitCanBeShortenedButNeverSwitchedOff) {
    using Tavol::Framework::AssetBundles::ResourceWebRequester;
    // The limit is shared by all requesters, so it has to be put back for later tests. A
    // destructor does this even when a failed assertion leaves the test early.
    struct Restore {
        ~Restore() { ResourceWebRequester::SetStallSeconds(ResourceWebRequester::kDefaultStallSeconds); }
    } restore;
    EXPECT_EQ(ResourceWebRequester::StallSeconds(), 30.0);
    // Each of these is refused and leaves the 30 s in place. NaN needs its own case because every
    // ordered comparison with it is false, so a plain test for zero or less lets it through.
    for (double never : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        ResourceWebRequester::SetStallSeconds(never);
        EXPECT_EQ(ResourceWebRequester::StallSeconds(), 30.0) << never;
    }

    ResourceWebRequester::SetStallSeconds(2.0);
    Seen seen;
    auto info = Downloads().RequestAssetBundleAsync("truckasset/truck_10.ab", server.Url("/stall"), nullptr,
                                                    seen.End(), seen.Error(), nullptr, nullptr);
    ASSERT_TRUE(Pump([&] { return info->requester->downloadedBytes() > 0; }));
    // 1.5 s and two ordinary frames stay under the limit of 2 s. The further 1.0 s below brings
    // the silence to at least 2.5 s.
    harness.StepFrame(1.5);
    harness.StepFrames(2);
    EXPECT_FALSE(seen.Over()) << "quiet for less than the limit";
    harness.StepFrame(1.0);
    ASSERT_TRUE(Pump([&] { return seen.Over(); }));
    // Comparing the whole list also checks that the error came just once.
    EXPECT_EQ(seen.errors, std::vector<std::string>{"NetworkError"});
    EXPECT_FALSE(fs::exists(Stored("truckasset/truck_10.ab")));
}

TEST_F(AssetBundleDownloadTest, ARetryFromTheErrorCallbackStartsAFreshDownload) {
    const std::string url = server.Url("/flaky");
    Seen firstTry, retry;
    // Asks for the same URL from inside its own error callback. This works only if the failed
    // record is no longer found by its URL when the callback runs; otherwise the request would
    // join the download that has just ended.
    std::function<void(const std::string&)> onError = [&](const std::string& error) {
        firstTry.errors.push_back(error);
        Downloads().RequestAssetBundleAsync("truckasset/truck_9.ab", url, nullptr, retry.End(), retry.Error(),
                                            nullptr, nullptr);
    };
    Downloads().RequestAssetBundleAsync("truckasset/truck_9.ab", url, nullptr, firstTry.End(), onError, nullptr,
                                        nullptr);
    ASSERT_TRUE(Pump([&] { return retry.Over(); }));
    EXPECT_EQ(firstTry.errors, std::vector<std::string>{"NetworkError"});
    EXPECT_EQ(retry.ends, 1);
    // One request was answered with 503 and one with the payload, so the retry made a transfer of
    // its own and there was no third.
    EXPECT_EQ(flakyHits.load(), 2);
    EXPECT_EQ(ReadAll(Stored("truckasset/truck_9.ab")), payload);
}

TEST_F(AssetBundleDownloadTest, DestroyedCallbackObjectSilencesTheCallbacksButKeepsTheFile) {
    const std::string url = server.Url("/file");
    Engine::GameObject* panel = Engine::GameObject::Create("DownloadPanel");
    Seen seen;
    Downloads().RequestAssetBundleAsync("truckasset/truck_10.ab", url, panel, seen.End(), seen.Error(),
                                        seen.Progress(), nullptr);
    // The object tied to the callbacks goes before the first frame, so even the first progress
    // call must be held back.
    Engine::Destroy(panel);
    // No callback will come, so the wait is on the URL instead of on seen.Over().
    ASSERT_TRUE(Pump([&] { return !Downloads().IsAssetDownloading(url); }));
    harness.StepFrames(2);
    EXPECT_EQ(seen.ends, 0);
    EXPECT_TRUE(seen.errors.empty());
    EXPECT_TRUE(seen.progress.empty());
    EXPECT_EQ(ReadAll(Stored("truckasset/truck_10.ab")), payload);
}

TEST_F(AssetBundleDownloadTest, AtMostThirtyRunAndTheNextStartsWhenOneEnds) {
    std::vector<std::shared_ptr<DownloadInfo>> infos;
    // Built at its full size at once: the callbacks keep the addresses of these elements, and
    // growing the vector would move them.
    std::vector<Seen> seen(31);
    for (int i = 0; i < 31; ++i) {
        infos.push_back(Downloads().RequestAssetBundleAsync(
            "truckasset/hold_" + std::to_string(i), server.Url("/hold") + "?i=" + std::to_string(i), nullptr,
            seen[i].End(), seen[i].Error(), nullptr, nullptr));
    }
    // Requests only queue. The next frame starts 30 of the 31 and leaves one waiting.
    EXPECT_EQ(Downloads().QueuedCount(), 31u);
    harness.StepFrame();
    EXPECT_EQ(Downloads().DownloadingCount(), 30u);
    EXPECT_EQ(Downloads().QueuedCount(), 1u);
    harness.StepFrames(2);
    EXPECT_EQ(Downloads().QueuedCount(), 1u) << "the 31st waits while 30 run";

    // The player closes the first download's panel: it ends as an error on the
    // next frame, and the waiting one starts in its place.
    infos[0]->requester->Abort();
    // Abort does not call back by itself; the error is delivered by the download's next frame.
    EXPECT_TRUE(seen[0].errors.empty());
    harness.StepFrame();
    EXPECT_EQ(seen[0].errors, std::vector<std::string>{"Request aborted"});
    // 29 of the first 30 are still running, and the one that waited makes 30 again within the same
    // frame.
    EXPECT_EQ(Downloads().DownloadingCount(), 30u);
    EXPECT_EQ(Downloads().QueuedCount(), 0u);
    // Running and queued records count together here: 31 less the aborted one is 30, with none
    // queued.
    EXPECT_EQ(Downloads().RequestingCount(), 30u);
}

}  // namespace
