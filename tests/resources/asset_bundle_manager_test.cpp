/*
 * Checks the bundle tables on literal JSON text first, then the bundle manager while a test
 * harness steps frames by hand. The manager tests write a small game into temporary folders, run
 * the initialising routine to full progress and only then load bundles, because the dependency
 * lists and the resident set come from the files read there. What they mostly watch is the
 * reference count: loaders, requests and dependent bundles each hold references, and a bundle that
 * is not resident closes when its count is back at zero. Frame counts in the tests matter, since
 * loading moves on only when the harness steps.
 */
#include "resources/asset_bundle_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/anim/routine.h"
#include "resources/asset_bundle_utility.h"
#include "tests/framework/log_capture.h"
#include "tests/resources/bundle_fixture.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Framework;
using namespace Tavol::Framework::AssetBundles;
using BundleTest::BundleFixture;
using BundleTest::kKey;
using Tavol::Testing::LogCapture;
namespace fs = std::filesystem;

// --- Path mapping and tables ----------------------------------------------------------------

TEST(AssetBundlePathName, PathsBecomeBundleNames) {
    struct Case {
        const char* path;
        const char* bundle;
        bool logged;  // "Asset path is not a package path!"
    };
    // The package prefix is dropped, letters are lowered, spaces vanish, every dot turns into an
    // underscore and ".ab" is appended, so "v1.2.json" ends as "v1_2_json.ab". A path that starts
    // with "Assets/" but lies outside the package folder is still converted, whole, and logged.
    // One without "Assets/" counts as already relative and logs nothing, as does the empty path,
    // which stays empty.
    const Case cases[] = {
        {"Assets/AssetsPackage/AssetsMap.bytes", "assetsmap_bytes.ab", false},
        {"Assets/AssetsPackage/common/prefab/My Panel.prefab", "common/prefab/mypanel_prefab.ab", false},
        {"Assets/AssetsPackage/truckAsset/truck_1/v1.2.json", "truckasset/truck_1/v1_2_json.ab", false},
        {"truckAsset/truck_1/font.asset", "truckasset/truck_1/font_asset.ab", false},
        {"Assets/Other/x.png", "assets/other/x_png.ab", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message logged by an earlier path from satisfying a
        // later check.
        LogCapture log;
        EXPECT_EQ(AssetBundleUtility::AssetBundlePathToAssetBundleName(c.path), c.bundle) << c.path;
        EXPECT_EQ(log.Contains("Asset path is not a package path!"), c.logged) << c.path;
    }
    EXPECT_EQ(AssetsPathMapping::AssetName, "Assets/AssetsPackage/AssetsMap.bytes");
    EXPECT_EQ(AssetsPathMapping::AssetBundleName, "assetsmap_bytes.ab");
}

TEST(AssetsPathMappingTable, MapsAssetsToTheirBundleBothWays) {
    AssetsPathMapping map;
    LogCapture log;
    // Bad entries are skipped one at a time and do not spoil the rest of the table. Of the four
    // entries under "board.ab" only the nail is kept: the coin already has a bundle, and 7 and the
    // empty string are no names. That leaves three assets in all, two in "common.ab" and one in
    // "board.ab".
    map.Initialize(R"({
        "common.ab": ["common/prefab/a.prefab", "common/sound/coin.mp3"],
        "board.ab": ["board/nail.prefab", "common/sound/coin.mp3", 7, ""],
        "broken.ab": "board/x.prefab",
        "empty.ab": []
    })");
    struct Case {
        const char* asset;
        const char* bundle;
    };
    const Case cases[] = {
        {"common/prefab/a.prefab", "common.ab"},
        {"common/sound/coin.mp3", "common.ab"},  // listed twice: the first bundle keeps it
        {"board/nail.prefab", "board.ab"},
        {"board/x.prefab", ""},
        {"Common/Prefab/A.prefab", ""},  // names compare exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.GetAssetBundleName(c.asset), c.bundle) << c.asset;
        const ResourcesMapItem* item = map.GetItem(c.asset);
        // An asset without a bundle gives a null item as well as an empty name, so both ways of
        // asking must agree.
        EXPECT_EQ(item != nullptr, std::string(c.bundle) != "") << c.asset;
        if (item) {
            EXPECT_EQ(item->AssetbundleName, c.bundle);
            EXPECT_EQ(item->AssetName, c.asset);
        }
    }
    EXPECT_EQ(map.GetAllAssetNames("common.ab"),
              (std::vector<std::string>{"common/prefab/a.prefab", "common/sound/coin.mp3"}));
    EXPECT_EQ(map.GetAllAssetNames("board.ab"), (std::vector<std::string>{"board/nail.prefab"}));
    EXPECT_TRUE(map.GetAllAssetNames("empty.ab").empty());
    EXPECT_TRUE(map.GetAllAssetNames("unknown.ab").empty());
    EXPECT_EQ(map.Count(), 3u);
    EXPECT_TRUE(log.Contains("\"common/sound/coin.mp3\" is listed under \"board.ab\" but already belongs to \"common.ab\""));
    EXPECT_TRUE(log.Contains("the assets of \"broken.ab\" are not a list"));
    EXPECT_EQ(log.Count("lists something that is no asset name"), 2);
}

TEST(AssetsPathMappingTable, UnusableTextMapsNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "ResourceNameMap empty!!"},
        {"[\"common.ab\"]", "not a JSON object"},
        {"{\"common.ab\": [", "not a JSON object"},
    };
    for (const auto& [text, logged] : cases) {
        AssetsPathMapping map;
        LogCapture log;
        map.Initialize(text);
        EXPECT_EQ(map.Count(), 0u) << text;
        EXPECT_TRUE(log.Contains(logged)) << text;
    }
}

TEST(AssetBundleInfosTable, SizesAndTypesByBundle) {
    AssetBundleInfos infos;
    LogCapture log;
    // Four of the eight rows are valid. The others fail on a type above 2, a negative size, a
    // missing size and a size given as text, and each logs one message. The size 5000000000 does
    // not fit in 32 bits, so it shows that sizes stay 64 bits wide from the parser to the result.
    infos.Initialize(R"({
        "common.ab": {"size": 1000, "abType": 0},
        "truckasset/truck_2.ab": {"size": 5000000000, "abType": 2},
        "patch.ab": {"size": 30, "abType": 1},
        "truckasset/truck_3.ab": {"size": 7, "abType": 2},
        "bad_type.ab": {"size": 1, "abType": 3},
        "bad_size.ab": {"size": -1, "abType": 0},
        "no_size.ab": {"abType": 0},
        "text_size.ab": {"size": "12", "abType": 0}
    })");
    EXPECT_EQ(infos.Count(), 4u);
    EXPECT_EQ(log.Count("needs a size in bytes and an abType"), 4);

    const std::pair<const char*, int64_t> sizes[] = {
        {"common.ab", 1000}, {"truckasset/truck_2.ab", 5000000000LL}, {"bad_type.ab", 0}, {"unknown.ab", 0}};
    for (const auto& [name, size] : sizes) EXPECT_EQ(infos.GetBundleSize(name), size) << name;
    EXPECT_EQ(infos.GetBundlesSize({}), 0);
    // Names without a row add zero, so the sum is 1000 + 30 + 0 + 0 = 1030.
    EXPECT_EQ(infos.GetBundlesSize({"common.ab", "patch.ab", "unknown.ab", "missing.ab"}), 1030);

    EXPECT_EQ(infos.GetBundleType("patch.ab"), AssetBundleType::UpdateBundle);
    // A bundle without a row reports the local type, so this answer alone does not tell whether
    // the table knows the bundle.
    EXPECT_EQ(infos.GetBundleType("unknown.ab"), AssetBundleType::LocalBundle);
    EXPECT_EQ(infos.GetBundlesByType(AssetBundleType::RemoteBundle),
              (std::vector<std::string>{"truckasset/truck_2.ab", "truckasset/truck_3.ab"}));
    EXPECT_EQ(infos.GetBundlesByType(AssetBundleType::LocalBundle), (std::vector<std::string>{"common.ab"}));

    log.Clear();
    EXPECT_EQ(infos.GetBundleSize(""), 0);
    EXPECT_EQ(infos.GetBundleType(""), AssetBundleType::LocalBundle);
    EXPECT_TRUE(log.Contains("GetBundleSize bundleName empty!"));
    EXPECT_TRUE(log.Contains("GetBundleType bundleName empty!"));

    AssetBundleInfos empty;
    empty.Initialize("");
    EXPECT_TRUE(log.Contains("AssetBundleInfos empty!!"));
    EXPECT_EQ(empty.Count(), 0u);
}

// --- The manager on the frame loop -------------------------------------------------------------

class AssetBundleManagerTest : public BundleFixture {
protected:
    // The manifest name is a static member and outlives a test. It is cleared here so that each
    // test starts without one; the test with missing description files depends on that for its log
    // message.
    void SetUp() override {
        harness = std::make_unique<Tavol::Testing::Harness>();
        BundleFixture::SetUp();  // its folders replace the harness's persistent one
        fs::create_directories(BuiltinBundles());
        AssetBundleManager::ManifestBundleName.clear();
    }
    void TearDown() override {
        // The harness goes first, while the folders and file paths it was running with still
        // exist; the base class then removes them.
        harness.reset();
        BundleFixture::TearDown();
    }
    // Sets the key on each access, so a test can reach the manager here first and open encrypted
    // bundles without a separate step.
    AssetBundleManager& Manager() {
        AssetBundleManager* m = AssetBundleManager::Instance();
        m->SetDecryptKey(kKey);
        return *m;
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
    // failed but runs on.
    void WriteText(const fs::path& file, const std::string& text) {
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(file, text));
    }
    // a.ab needs shared.ab and one.ab; b.ab needs shared.ab: shared.ab has two dependents.
    void WriteGame() {
        // Initialising takes the manifest's name from this file, without the line break, so the
        // text has to match the name of the manifest file written next.
        WriteText(BuiltinBundles() / "channel_name.bytes", "Android\n");
        WriteManifest(BuiltinBundles() / "Android", {{"a.ab", {"shared.ab", "one.ab"}},
                                                     {"b.ab", {"shared.ab"}},
                                                     {"one.ab", {}},
                                                     {"shared.ab", {}},
                                                     {"truckasset/truck_1.ab", {}}});
        WriteBundle(BuiltinBundles(), "a.ab", {{"a/Prefab/Panel.prefab", "{\"name\":\"Panel\"}"}});
        WriteBundle(BuiltinBundles(), "b.ab", {{"b/b.txt", "B"}});
        WriteBundle(BuiltinBundles(), "one.ab", {{"one/one.txt", "one"}});
        WriteBundle(BuiltinBundles(), "shared.ab", {{"shared/shared.txt", "shared"}});
        fs::create_directories(BuiltinBundles() / "truckasset");
        // The bundle name is lower case while the asset inside keeps its mixed case. The tests use
        // this pair to show that the asset cache finds either spelling.
        WriteBundle(BuiltinBundles(), "truckasset/truck_1.ab", {{"truckAsset/truck_1/Body.json", "{\"wheels\":4}"}});
        WriteBundle(BuiltinBundles(), "assetsmap_bytes.ab",
                    {{"AssetsMap.bytes", R"({"a.ab": ["a/Prefab/Panel.prefab"], "b.ab": ["b/b.txt"]})"}});
        WriteText(BuiltinBundles() / "assetbundls_Info.bytes", R"({"a.ab": {"size": 10, "abType": 0}})");
    }
    // Runs the initialising routine to its end, giving up after 20 frames so that a routine that
    // hangs fails the assertion and does not block the run. The files must be written before this
    // call.
    void Initialize() {
        AssetBundleManager& m = Manager();
        m.StartRoutine(m.Initialize());
        for (int i = 0; i < 20 && m.InitProgress() < 1.0f; ++i) harness->StepFrames(1);
        ASSERT_EQ(m.InitProgress(), 1.0f);
    }
    // Steps until the loader is done, at most 20 frames. The loader's reference is given back on
    // completion and not when the returned pointer goes away, so callers may ignore the result and
    // check counts at once. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    std::shared_ptr<AssetBundleAsyncLoader> LoadAndWait(const std::string& bundle) {
        auto loader = Manager().LoadAssetBundleAsync(bundle);
        for (int i = 0; i < 20 && !loader->IsDone(); ++i) harness->StepFrames(1);
        EXPECT_TRUE(loader->IsDone()) << bundle;
        return loader;
    }

    std::unique_ptr<Tavol::Testing::Harness> harness;
};

TEST_F(AssetBundleManagerTest, InitializeReadsTheFilesInTurnAndMakesSharedBundlesResident) {
    WriteGame();
    // The downloaded table wins over the built-in one.
    fs::create_directories(PersistentBundles());
    // The built-in table gives "a.ab" size 10 and type 0. Different numbers here, 99 and 1, show
    // which of the two tables was read.
    WriteText(PersistentBundles() / "assetbundls_Info.bytes", R"({"a.ab": {"size": 99, "abType": 1}})");
    AssetBundleManager& m = Manager();
    m.StartRoutine(m.Initialize());
    std::vector<float> progress;
    for (int i = 0; i < 20; ++i) {
        // The value is sampled before each step and kept only when it changed. The list therefore
        // begins with the progress right after the routine starts, and several frames at one stage
        // count once. The test for 1.0 comes after the sample so that the final value is recorded
        // too.
        if (progress.empty() || progress.back() != m.InitProgress()) progress.push_back(m.InitProgress());
        if (m.InitProgress() >= 1.0f) break;
        harness->StepFrames(1);
    }
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.1f, 0.3f, 0.9f, 1.0f}));

    EXPECT_EQ(AssetBundleManager::ManifestBundleName, "Android");
    EXPECT_EQ(m.GetManifest().GetAllAssetBundleNames().size(), 5u);
    EXPECT_EQ(m.GetManifest().GetAllDependencies("a.ab"), (std::vector<std::string>{"shared.ab", "one.ab"}));
    EXPECT_EQ(m.GetAssetsPathMapping().GetAssetBundleName("b/b.txt"), "b.ab");
    EXPECT_EQ(m.GetAssetBundleInfos().GetBundleSize("a.ab"), 99);
    EXPECT_EQ(m.GetAssetBundleInfos().GetBundleType("a.ab"), AssetBundleType::UpdateBundle);
    EXPECT_TRUE(m.IsAssetBundleResident("shared.ab")) << "two bundles depend on it";
    EXPECT_FALSE(m.IsAssetBundleResident("one.ab")) << "only one bundle depends on it";
    EXPECT_FALSE(m.IsAssetBundleResident("a.ab"));
    EXPECT_FALSE(m.IsAssetBundleLoaded("Android")) << "the description bundles are closed again";
    EXPECT_FALSE(m.IsAssetBundleLoaded("assetsmap_bytes.ab"));
}

// No game files are written, so every description file is missing. Initialising must still reach
// full progress, or code that waits for it would wait forever.
TEST_F(AssetBundleManagerTest, MissingDescriptionFilesLeaveEmptyTablesAndStillFinish) {
    AssetBundleManager& m = Manager();
    LogCapture log;
    m.StartRoutine(m.Initialize());
    harness->StepFrames(20);
    EXPECT_EQ(m.InitProgress(), 1.0f);
    EXPECT_TRUE(m.GetManifest().GetAllAssetBundleNames().empty());
    EXPECT_EQ(m.GetAssetsPathMapping().Count(), 0u);
    EXPECT_EQ(m.GetAssetBundleInfos().Count(), 0u);
    EXPECT_TRUE(log.Contains("You should set ManifestBundleName first!"));
}

TEST_F(AssetBundleManagerTest, TwoLoadsShareOneRequestAndFillTheAssetCache) {
    WriteGame();
    Initialize();
    AssetBundleManager& m = Manager();
    const std::string truck = "truckasset/truck_1.ab";
    auto first = m.LoadAssetBundleAsync(truck);
    auto second = m.LoadAssetBundleAsync(truck);
    // The request may be queued or already running at this point, so the two counts are added; a
    // second request for the same bundle would make the sum 2.
    EXPECT_EQ(m.WaitingRequestCount() + m.RunningRequestCount(), 1u) << "one request per bundle";
    EXPECT_EQ(m.GetReferenceCount(truck), 3) << "two loaders and the request";
    harness->StepFrames(1);
    EXPECT_EQ(m.GetReferenceCount(truck), 3) << "the request is running";
    EXPECT_FALSE(first->IsDone());
    harness->StepFrames(1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    EXPECT_TRUE(first->assetbundle());
    // Completion gives back all three references although both loader pointers are still held
    // here. The bundle closes at zero, yet the assets read from it stay in the cache, as the
    // lookups below show.
    EXPECT_EQ(m.GetReferenceCount(truck), 0);
    EXPECT_FALSE(m.IsAssetBundleLoaded(truck)) << "no user is left, so the bundle closed";

    // Keys are the lower-case path below the package folder; mixed-case names are found.
    for (const char* key : {"truckasset/truck_1/body.json", "truckAsset/truck_1/Body.json"}) {
        auto text = ResLoad::Instance()->GetAssetCache<TextAsset>(key);
        ASSERT_TRUE(text) << key;
        EXPECT_EQ(text->Text(), "{\"wheels\":4}");
    }
    EXPECT_TRUE(m.IsAssetLoaded("truckasset/truck_1/body.json"));
    EXPECT_FALSE(ResLoad::Instance()->GetAssetCache("truckasset/truck_1/none.json"));
}

// A loader is an operation a routine can wait on; once done its bundle is in
// and its progress full. Disposed, it is empty and pooled again.
TEST_F(AssetBundleManagerTest, ARoutineWaitsOnALoaderAsOnAnyOperation) {
    WriteGame();
    Initialize();
    std::shared_ptr<BaseAssetBundleAsyncLoader> loader = Manager().LoadAssetBundleAsync("truckasset/truck_1.ab");
    EXPECT_FALSE(std::static_pointer_cast<AssetBundleAsyncLoader>(loader)->load);
    bool resumed = false;
    // The coroutine reaches its captures through the lambda object, so "wait", "loader" and
    // "resumed" all have to live until the routine has finished. They do, as locals of the test
    // that steps the frames itself.
    auto wait = [&]() -> Engine::Routine {
        co_await loader->Wait();
        resumed = true;
    };
    Engine::StartRoutine(wait());
    EXPECT_FALSE(resumed);
    // MoveNext returns true while there is still work and false once the loader is done, the
    // opposite sense of IsDone.
    EXPECT_TRUE(loader->MoveNext()) << "not done yet";
    harness->StepFrames(4);
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(loader->MoveNext());
    EXPECT_EQ(loader->Progress(), 1.0f);
    EXPECT_EQ(loader->assetBundleName(), "truckasset/truck_1.ab");
    EXPECT_TRUE(loader->assetbundle());
    loader->Dispose();
    EXPECT_EQ(loader->assetBundleName(), "");
    EXPECT_FALSE(loader->assetbundle());
}

TEST_F(AssetBundleManagerTest, DependencyCountsReturnToZeroExceptResidentStaysOpen) {
    WriteGame();
    Initialize();
    AssetBundleManager& m = Manager();
    // Loading "a.ab" also takes references on "shared.ab" and "one.ab". When the load ends all
    // three counts are back at zero, and only "shared.ab" stays open, because two bundles depend
    // on it and that makes it resident.
    LoadAndWait("a.ab");
    struct Case {
        const char* bundle;
        int count;
        bool loaded;
    };
    const Case cases[] = {{"a.ab", 0, false}, {"one.ab", 0, false}, {"shared.ab", 0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetReferenceCount(c.bundle), c.count) << c.bundle;
        EXPECT_EQ(m.IsAssetBundleLoaded(c.bundle), c.loaded) << c.bundle;
    }
    EXPECT_TRUE(m.GetAssetCache("a/prefab/panel.prefab"));
    EXPECT_FALSE(m.GetAssetCache("one/one.txt")) << "only the bundle asked for fills the asset cache";

    // A second user of the resident bundle finds it without a new request.
    LoadAndWait("b.ab");
    EXPECT_TRUE(m.IsAssetBundleLoaded("shared.ab"));
    EXPECT_EQ(m.GetReferenceCount("shared.ab"), 0);

    // The first argument decides whether resident bundles are closed too. The count of "shared.ab"
    // is already zero, so being resident is all that keeps it open in the first call.
    m.UnloadUnusedAssetBundles(false, false);
    EXPECT_TRUE(m.IsAssetBundleLoaded("shared.ab")) << "resident bundles stay unless asked";
    m.UnloadUnusedAssetBundles(true, false);
    EXPECT_FALSE(m.IsAssetBundleLoaded("shared.ab"));
}

TEST_F(AssetBundleManagerTest, UnloadClosesAtZeroAndReleasesDependencies) {
    WriteGame();
    Initialize();
    AssetBundleManager& m = Manager();
    // Counting works before the bundle is loaded. This reference remains when the loader gives
    // back its own, so the count rests at 1 and "a.ab" stays open with its dependencies held.
    m.IncreaseReferenceCount("a.ab");  // a holder beside the loader keeps it open
    LoadAndWait("a.ab");
    ASSERT_TRUE(m.IsAssetBundleLoaded("a.ab"));
    EXPECT_EQ(m.GetReferenceCount("one.ab"), 1) << "held for a.ab";
    EXPECT_TRUE(m.IsAssetBundleLoaded("one.ab"));

    auto panel = m.GetAssetCache("a/prefab/panel.prefab");
    ASSERT_TRUE(panel);
    // Lowers the count from 1 to 0, which closes the bundle, drops its assets from the cache and
    // gives back its references on the dependencies. "one.ab" had just that one and closes with
    // it.
    EXPECT_TRUE(m.UnloadAssetBundle("a.ab", false, true));
    EXPECT_FALSE(m.IsAssetBundleLoaded("a.ab"));
    EXPECT_TRUE(panel->IsDestroyed()) << "closing with its objects destroys what it loaded";
    EXPECT_FALSE(m.GetAssetCache("a/prefab/panel.prefab"));
    EXPECT_EQ(m.GetReferenceCount("one.ab"), 0);
    EXPECT_FALSE(m.IsAssetBundleLoaded("one.ab")) << "the dependency closes with its last user";
    EXPECT_TRUE(m.IsAssetBundleLoaded("shared.ab")) << "resident";
    EXPECT_FALSE(m.UnloadAssetBundle("a.ab")) << "a count of 0 is never lowered further";
    EXPECT_EQ(m.GetReferenceCount("a.ab"), 0);
}

TEST_F(AssetBundleManagerTest, RequestForItsOwnerTakesNoReferenceAway) {
    WriteGame();
    Initialize();
    AssetBundleManager& m = Manager();
    // This reference belongs to the test. The request adds its own and must give back exactly that
    // one, so the count ends at 1; an end at 0 would close the bundle under its owner.
    EXPECT_EQ(m.IncreaseReferenceCount("b.ab"), 1);
    auto request = m.RequestAssetBundleAsync("b.ab");
    harness->StepFrames(3);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->AssetBundle());
    EXPECT_EQ(m.GetReferenceCount("b.ab"), 1) << "only the request's own reference may be released";
    request->Dispose();
}

TEST_F(AssetBundleManagerTest, MissingBundleFileStillFinishesItsLoader) {
    WriteGame();
    // The manifest still lists "b.ab", so the load goes ahead and fails only when the file is
    // looked for.
    fs::remove(BuiltinBundles() / "b.ab");
    Initialize();
    AssetBundleManager& m = Manager();
    LogCapture log;
    auto loader = LoadAndWait("b.ab");
    EXPECT_FALSE(loader->assetbundle());
    EXPECT_TRUE(log.Contains("no file for \"b.ab\""));
    EXPECT_FALSE(m.GetAssetCache("b/b.txt"));
    // "shared.ab" is in the cache because it was loaded as a dependency of "b.ab", even though the
    // file of "b.ab" itself is missing.
    EXPECT_FALSE(m.CreateAssetBundleAsync("shared.ab")) << "a resident bundle in the cache is not requested again";
}

TEST_F(AssetBundleManagerTest, FacadeCallsBackOnceAtTheEndOfTheFrame) {
    WriteGame();
    Initialize();
    int calls = 0;
    bool loadedInCallback = false;
    ResLoad::Instance()->LoadAssetBundleAsync("b.ab", [&] {
        ++calls;
        // The cache is read inside the callback to show that it is filled before the callback
        // runs. The bundle itself is closed again by the time the frames have been stepped.
        loadedInCallback = ResLoad::Instance()->GetAssetCache<TextAsset>("b/b.txt") != nullptr;
    });
    // Ten frames leave room after the load has finished, so a callback that ran twice would be
    // counted.
    harness->StepFrames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(loadedInCallback);
    EXPECT_FALSE(ResLoad::Instance()->IsLoadAssetBundle("b.ab"));
    EXPECT_TRUE(ResLoad::Instance()->IsLoadAssetBundle("shared.ab"));
}

}  // namespace
