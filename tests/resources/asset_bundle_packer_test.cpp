/*
 * Packs small source trees into encrypted bundles and reads them back through the run-time loader,
 * so packer and loader are checked against each other. Each top-level folder becomes a bundle,
 * except that a folder named as a group gives one bundle for each subfolder; bundles.json supplies
 * groups, dependencies and remote bundles. The loader objects are shared singletons, so the tests
 * set the key and call Init after packing, and call Init again at the end to leave nothing open.
 */
#include "resources/asset_bundle_packer.h"

#include <gtest/gtest.h>

#include "resources/load_asset_bundle.h"
#include "resources/resources_load.h"
#include "tests/resources/bundle_fixture.h"

namespace {

using namespace Tavol::Framework;
using namespace Tavol::Framework::AssetBundles;
using BundleTest::BundleFixture;
using BundleTest::kKey;

class PackerTest : public BundleFixture {
protected:
    void Source(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(mRoot / "src" / relative, bytes));
    }
    // A small asset tree: three plain bundles, a vehicle group, and the parts
    // that must not be packed.
    void WriteSources() {
        // "truckAsset" is a group, so its two subfolders become "truckasset/truck_1.ab" and
        // "truckasset/truck_2.ab". The resources folder, the loose CMakeLists.txt and the hidden
        // file are the parts that must stay out.
        Source("common/text/hello.txt", "hello from common");
        Source("common/prefab/prefab_hall_panel.prefab", R"({"name":"HallPanel"})");
        Source("font/fonts/a.ttf", "not really a font");
        Source("shader/s.txt", "shader");
        Source("truckAsset/truck_1/story.json", R"({"en":{"k":"v"}})");
        Source("truckAsset/truck_2/prefab/truck.prefab", "{}");
        Source("resources/config/table.json", "[]");
        Source("CMakeLists.txt", "# build rules");
        Source("common/.hidden", "editor leftovers");
        // The dependencies form a chain, truck_1 to common to font to shader, with only direct
        // links written down. The packer has to follow it to list all three for truck_1.
        Source("bundles.json", R"({"folderGroups": ["truckAsset"],
                                   "dependencies": {"common.ab": ["font.ab"], "font.ab": ["shader.ab"],
                                                    "truckasset/truck_1.ab": ["common.ab"]}})");
    }
    // Returns a pointer into the report, or null when no bundle has that name. The report must
    // outlive the pointer.
    const ManifestEntry* Find(const PackReport& r, const std::string& name) {
        for (const ManifestEntry& e : r.bundles)
            if (e.name == name) return &e;
        return nullptr;
    }
};

TEST_F(PackerTest, PackedBundlesOpenThroughResourcesLoadAndCloseAgain) {
    WriteSources();
    PackReport report = PackAssetFolders(mRoot / "src", BuiltinBundles(), kKey);
    ASSERT_TRUE(report.ok) << report.error;
    std::vector<std::string> names;
    for (const ManifestEntry& e : report.bundles) names.push_back(e.name);
    // The order is part of the check: bundles are reported sorted by their lower-case names.
    EXPECT_EQ(names, (std::vector<std::string>{"common.ab", "font.ab", "shader.ab", "truckasset/truck_1.ab",
                                               "truckasset/truck_2.ab"}));
    EXPECT_EQ(Find(report, "truckasset/truck_1.ab")->dependencies,
              (std::vector<std::string>{"common.ab", "font.ab", "shader.ab"}))
        << "the manifest lists dependencies through others too";
    EXPECT_FALSE(Engine::Files::Exists(BuiltinBundles() / "resources.ab"));
    EXPECT_TRUE(Engine::Files::Exists(BuiltinBundles() / "truckasset" / "truck_1.ab"));
    EXPECT_TRUE(Engine::Files::Exists(BuiltinBundles() / "Android"));

    LoadAssetBundle& loader = LoadAssetBundle::Instance();
    loader.SetDecryptKey(kKey);
    ResourcesLoad& res = ResourcesLoad::Instance();
    // The name given to Init is that of the manifest file, which the packer calls "Android" when
    // no other name is passed.
    res.Init("Android");

    auto hello = res.GetAsset<TextAsset>("common/text/hello.txt", "common.ab");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->Text(), "hello from common");
    auto panel = res.GetAsset<TextAsset>("common/prefab/prefab_hall_panel.prefab", "common.ab");
    ASSERT_TRUE(panel) << "templates come back as their bytes until a template decoder is installed";
    EXPECT_EQ(panel->Text(), R"({"name":"HallPanel"})");
    auto story = res.GetAsset<TextAsset>("truckAsset/truck_1/story.json", "truckasset/truck_1.ab");
    ASSERT_TRUE(story) << "a mixed-case asset path in its lower-case bundle";
    // Asset names inside a bundle are matched with their case, so the lower-case path finds
    // nothing even though the bundle's own name is lower case.
    EXPECT_FALSE(res.GetAsset<TextAsset>("truckasset/truck_1/story.json", "truckasset/truck_1.ab"));
    EXPECT_FALSE(res.GetAsset<TextAsset>("common/.hidden", "common.ab"));
    EXPECT_TRUE(res.IsAssetBundleHaveTargetAsset("font/fonts/a.ttf", "font.ab"));

    // Nothing asked for "shader.ab" by name; it is open only as a dependency of the others.
    EXPECT_TRUE(loader.CheckBundleHasLoaded("shader.ab"));
    // Releasing the only asset held from truck_1 closes that bundle. "common.ab" survives the loss
    // of this dependent because two of its assets are still out, and it closes only after both are
    // released, taking font and shader with it.
    res.ReleaseAsset("truckAsset/truck_1/story.json", "truckasset/truck_1.ab", story);
    EXPECT_FALSE(loader.CheckBundleHasLoaded("truckasset/truck_1.ab"));
    EXPECT_TRUE(loader.CheckBundleHasLoaded("common.ab")) << "its own assets are still held";
    res.ReleaseAsset("common/text/hello.txt", "common.ab", hello);
    res.ReleaseAsset("common/prefab/prefab_hall_panel.prefab", "common.ab", panel);
    EXPECT_FALSE(loader.CheckBundleHasLoaded("common.ab"));
    EXPECT_FALSE(loader.CheckBundleHasLoaded("font.ab")) << "the check above opened it for common.ab only";
    EXPECT_FALSE(loader.CheckBundleHasLoaded("shader.ab"));
    res.Init("Android");  // leave the shared loader empty for other tests
}

// A bundle downloaded at run time is packed on its own; the built-in manifest
// names it, so the downloaded copy in the persistent folder opens.
TEST_F(PackerTest, ARemoteBundleOpensOnceItsDownloadedCopyIsThere) {
    Source("common/a.txt", "a");
    // Naming truck_2 as a remote bundle puts it in the built-in manifest although the source tree
    // has no folder for it. Without that entry the loader would not know the downloaded copy.
    Source("bundles.json", R"({"folderGroups": ["truckAsset"], "remoteBundles": ["truckasset/truck_2.ab"]})");
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(mRoot / "remote/truckAsset/truck_2/story.json", R"({"en":{}})"));
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(mRoot / "remote/bundles.json", R"({"folderGroups": ["truckAsset"]})"));
    PackReport report = PackAssetFolders(mRoot / "src", BuiltinBundles(), kKey);
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_FALSE(Engine::Files::Exists(BuiltinBundles() / "truckasset" / "truck_2.ab"));
    // The separate pack gets a manifest name of its own, "download", and only its bundle file is
    // copied later.
    ASSERT_TRUE(PackAssetFolders(mRoot / "remote", mRoot / "remote_out", kKey, "download").ok);

    LoadAssetBundle::Instance().SetDecryptKey(kKey);
    ResourcesLoad& res = ResourcesLoad::Instance();
    res.Init("Android");
    EXPECT_FALSE(res.GetAsset<TextAsset>("truckAsset/truck_2/story.json", "truckasset/truck_2.ab"))
        << "not downloaded yet";
    std::filesystem::create_directories(PersistentBundles() / "truckasset");
    std::filesystem::copy_file(mRoot / "remote_out/truckasset/truck_2.ab", PersistentBundles() / "truckasset/truck_2.ab");
    // Works without another Init, so the failed attempt above is not remembered and a bundle can
    // be used as soon as its file has arrived.
    EXPECT_TRUE(res.GetAsset<TextAsset>("truckAsset/truck_2/story.json", "truckasset/truck_2.ab"));
    // The asset fetched just above was not released, so this Init is what closes its bundle.
    res.Init("Android");
}

TEST_F(PackerTest, InconsistentSourcesWriteNothing) {
    struct Case {
        const char* what;
        std::string bundlesJson;
        std::vector<std::string> extraFolders;
        std::string error;
    };
    // Each case breaks one rule on top of a valid tree with the folders common and font. "Common"
    // collides because both spellings become "common.ab", and "ghost.ab" is refused even with an
    // empty dependency list. The last field is a fragment the error must contain.
    const std::vector<Case> cases = {
        {"unknown dependency", R"({"dependencies": {"common.ab": ["missing.ab"]}})", {}, "unknown bundle missing.ab"},
        {"unknown dependent", R"({"dependencies": {"ghost.ab": []}})", {}, "unknown bundle ghost.ab"},
        {"cycle", R"({"dependencies": {"common.ab": ["font.ab"], "font.ab": ["common.ab"]}})", {}, "cycle"},
        {"self dependency", R"({"dependencies": {"common.ab": ["common.ab"]}})", {}, "itself"},
        {"two folders, one bundle name", "{}", {"Common"}, "two folders"},
        {"not JSON", "{nope", {}, "not a JSON object"},
        {"groups not a list", R"({"folderGroups": "truckAsset"})", {}, "folderGroups"},
        {"remote bundle packed here too", R"({"remoteBundles": ["font.ab"]})", {}, "remote bundle font.ab"},
        {"remote bundles not names", R"({"remoteBundles": [3]})", {}, "remoteBundles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are removed before each case. A leftover "Common" folder would make the
        // later cases fail for the wrong reason, and a leftover output folder would hide whether
        // this run wrote anything.
        std::filesystem::remove_all(mRoot / "src");
        std::filesystem::remove_all(mRoot / "out");
        Source("common/a.txt", "a");
        Source("font/b.txt", "b");
        for (const std::string& f : c.extraFolders) Source(f + "/c.txt", "c");
        Source("bundles.json", c.bundlesJson);
        PackReport report = PackAssetFolders(mRoot / "src", mRoot / "out", kKey);
        EXPECT_FALSE(report.ok);
        EXPECT_NE(report.error.find(c.error), std::string::npos) << report.error;
        // The output folder must not even exist, so the packer has to finish checking its input
        // before it creates anything.
        EXPECT_FALSE(std::filesystem::exists(mRoot / "out"));
    }
    EXPECT_FALSE(PackAssetFolders(mRoot / "src", mRoot / "out", "short").ok);
    EXPECT_FALSE(PackAssetFolders(mRoot / "nowhere", mRoot / "out", kKey).ok);
}

}  // namespace
