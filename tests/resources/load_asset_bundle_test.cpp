/*
 * Runs the asset bundle loader against bundle files written to temporary folders and checks what
 * it opens, counts, closes and refuses. Most tests write bundles and a manifest, give the loader
 * its key and call Init, which reads the manifest into the table of known bundles. A successful
 * load then adds a count for its asset, and an opening bundle takes a hold on its dependencies;
 * releases and unloads undo both. Queued loads move on only when Update is called, so those tests
 * step it by hand and look at the state between steps.
 */
#include "resources/load_asset_bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/platform/files.h"
#include "engine/render/font.h"
#include "engine/anim/routine.h"
#include "tests/framework/log_capture.h"
#include "tests/resources/bundle_fixture.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Framework;
using namespace Tavol::Framework::AssetBundles;
using BundleTest::BundleFixture;
using BundleTest::kKey;

// Loads accept this long form as well as the stored name, while the counts in these tests are
// looked up by the long form, so a path handed to RefCount has to go through here first.
std::string Full(const std::string& path) { return AssetBundleUtility::PackagePathToAssetsPath(path); }

// GoogleTest builds a new fixture object for each test, so mLoader starts with no bundles, counts
// or residency. Within one test a second WriteWorld brings it back to that state.
class LoadAssetBundleTest : public BundleFixture {
protected:
    // Built-in bundles a.ab, b.ab (both need d.ab), d.ab (needs e.ab), e.ab and
    // r.ab; each holds "<name>/x.txt" and "<name>/y.txt".
    void WriteWorld() {
        // Each text names its own bundle and file, so a mix-up shows in the comparison: n = "a"
        // writes a.ab with "a-x" under a/x.txt and "a-y" under a/y.txt.
        for (const std::string n : {"a", "b", "d", "e", "r"})
            WriteBundle(BuiltinBundles(), n + ".ab", {{n + "/x.txt", n + "-x"}, {n + "/y.txt", n + "-y"}});
        // The dependency lists are already flattened: a.ab names e.ab directly, although it needs
        // it only through d.ab. As a result e.ab carries a hold from each open bundle that lists
        // it.
        WriteManifest(BuiltinBundles() / "Android", {{"a.ab", {"d.ab", "e.ab"}},
                                                     {"b.ab", {"d.ab", "e.ab"}},
                                                     {"d.ab", {"e.ab"}},
                                                     {"e.ab", {}},
                                                     {"r.ab", {}}});
        // The key has to be in place before Init, because the manifest Init reads is itself a file
        // packed under that key.
        mLoader.SetDecryptKey(kKey);
        mLoader.Init("Android");
    }
    // Null covers an unknown bundle, a file that cannot be opened, an asset that is not there and
    // an asset of another type. Each non-null result adds one count, which a ReleaseAsset with the
    // same bundle and path gives back.
    std::shared_ptr<TextAsset> Text(const std::string& bundle, const std::string& path) {
        return mLoader.GetAsset<TextAsset>(Full(path), bundle);
    }
    bool Open(const std::string& bundle) { return mLoader.CheckBundleHasLoaded(bundle); }
    // Dereferences without a check, so the bundle must be in a manifest that Init has read;
    // FindBundle returns null for other names. The bundle may be closed, since its entry outlives
    // the open file.
    const AssetBundleRef& Ref(const std::string& bundle) { return *mLoader.FindBundle(bundle); }

    LoadAssetBundle mLoader;
};

TEST_F(LoadAssetBundleTest, TextAssetIsCountedAndTheBundleClosesWithItsLastReference) {
    WriteWorld();
    auto first = Text("a.ab", "a/x.txt");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Text(), "a-x");
    auto second = Text("a.ab", "a/x.txt");
    EXPECT_EQ(first, second) << "the second load is served from the cache";
    // Counts are kept per asset path, so two loads of a/x.txt make 2 and the single ReleaseAsset
    // below leaves 1, which is enough to keep a.ab open.
    EXPECT_EQ(Ref("a.ab").RefCount(Full("a/x.txt")), 2);
    EXPECT_TRUE(Open("a.ab") && Open("d.ab") && Open("e.ab"));
    EXPECT_EQ(Ref("d.ab").DependedCountFor("a.ab"), 1) << "one hold per open dependent, however many loads";

    mLoader.ReleaseAsset("a.ab", Full("a/x.txt"));
    EXPECT_TRUE(Open("a.ab"));
    mLoader.ReleaseAsset("a.ab", Full("a/x.txt"));
    // The second release takes the count from 1 to 0. That closes a.ab, which gives back its holds
    // on d.ab and e.ab, and since neither has a counted asset of its own, both close within the
    // same call.
    EXPECT_FALSE(Open("a.ab"));
    EXPECT_FALSE(Open("d.ab")) << "a dependency closes with its last user";
    EXPECT_FALSE(Open("e.ab"));
    // The test still owns a shared_ptr, so the object itself outlives its bundle. IsDestroyed is
    // how such a holder learns that the asset is no longer usable.
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(Ref("d.ab").DependedCount(), 0u);
    EXPECT_EQ(Ref("e.ab").DependedCount(), 0u);

    // Reopens on the next need, with a fresh object.
    auto again = Text("a.ab", "a/x.txt");
    ASSERT_TRUE(again);
    // Comparing addresses is sound here because first is still held, so the new object cannot have
    // been given the same memory.
    EXPECT_NE(again, first);
    EXPECT_TRUE(Open("d.ab"));
}

// Plays short scripts of loads, releases, unloads and residency calls, then compares which bundles
// are open. Each script starts from a fresh world, so the cases do not depend on their order.
TEST_F(LoadAssetBundleTest, DependencyCountsAreTakenAndReleasedSymmetrically) {
    // One call on the loader. Unload and Resident act on a whole bundle, so their path is left
    // empty and is not read.
    struct Step {
        enum Kind { Load, Release, Unload, Resident } kind;
        std::string bundle;
        std::string path;  // for Load and Release
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Only the bundles listed here are compared; a bundle left out of the map may be in either
        // state.
        std::map<std::string, bool> open;  // expected at the end
    };
    using S = Step;
    // In the first case d.ab and e.ab are held by a.ab and b.ab. Releasing a/x.txt closes a.ab and
    // drops its holds, but those of b.ab remain, so both stay open. With d.ab resident, e.ab stays
    // as well, because d.ab never closes and so never gives back its own hold. The reload case
    // makes two loads around an unload and then two releases, and must still end closed.
    const std::vector<Case> cases = {
        {"shared dependency stays while one user is left",
         {{S::Load, "a.ab", "a/x.txt"}, {S::Load, "b.ab", "b/x.txt"}, {S::Release, "a.ab", "a/x.txt"}},
         {{"a.ab", false}, {"b.ab", true}, {"d.ab", true}, {"e.ab", true}}},
        {"shared dependency closes with the last user",
         {{S::Load, "a.ab", "a/x.txt"}, {S::Load, "b.ab", "b/x.txt"}, {S::Release, "a.ab", "a/x.txt"},
          {S::Release, "b.ab", "b/x.txt"}},
         {{"a.ab", false}, {"b.ab", false}, {"d.ab", false}, {"e.ab", false}}},
        {"repeated loads of two assets release cleanly",
         {{S::Load, "a.ab", "a/x.txt"}, {S::Load, "a.ab", "a/y.txt"}, {S::Load, "a.ab", "a/x.txt"},
          {S::Release, "a.ab", "a/x.txt"}, {S::Release, "a.ab", "a/y.txt"}, {S::Release, "a.ab", "a/x.txt"}},
         {{"a.ab", false}, {"d.ab", false}, {"e.ab", false}}},
        {"a dependency's own asset keeps it open after its dependent closed",
         {{S::Load, "a.ab", "a/x.txt"}, {S::Load, "d.ab", "d/x.txt"}, {S::Release, "a.ab", "a/x.txt"}},
         {{"a.ab", false}, {"d.ab", true}, {"e.ab", true}}},
        {"a bundle stays open for an open dependent after its own asset is released",
         {{S::Load, "d.ab", "d/x.txt"}, {S::Load, "a.ab", "a/x.txt"}, {S::Release, "d.ab", "d/x.txt"}},
         {{"a.ab", true}, {"d.ab", true}, {"e.ab", true}}},
        {"resident dependency stays",
         {{S::Resident, "d.ab", ""}, {S::Load, "a.ab", "a/x.txt"}, {S::Release, "a.ab", "a/x.txt"}},
         {{"a.ab", false}, {"d.ab", true}, {"e.ab", true}}},
        {"resident bundle stays when its references run out",
         {{S::Resident, "a.ab", ""}, {S::Load, "a.ab", "a/x.txt"}, {S::Release, "a.ab", "a/x.txt"}},
         {{"a.ab", true}, {"d.ab", true}}},
        {"explicit unload closes and releases the dependencies",
         {{S::Load, "a.ab", "a/x.txt"}, {S::Unload, "a.ab", ""}},
         {{"a.ab", false}, {"d.ab", false}, {"e.ab", false}}},
        {"explicit unload then reload takes the holds again",
         {{S::Load, "a.ab", "a/x.txt"}, {S::Unload, "a.ab", ""}, {S::Load, "a.ab", "a/x.txt"},
          {S::Release, "a.ab", "a/x.txt"}, {S::Release, "a.ab", "a/x.txt"}},
         {{"a.ab", false}, {"d.ab", false}, {"e.ab", false}}},
        {"unload of a resident bundle does nothing, not even to its dependencies",
         {{S::Resident, "a.ab", ""}, {S::Load, "a.ab", "a/x.txt"}, {S::Unload, "a.ab", ""}},
         {{"a.ab", true}, {"d.ab", true}, {"e.ab", true}}},
        {"unload of an unrelated closed bundle leaves others alone",
         {{S::Load, "a.ab", "a/x.txt"}, {S::Unload, "b.ab", ""}},
         {{"a.ab", true}, {"d.ab", true}, {"e.ab", true}}},
        {"a release with no count changes nothing",
         {{S::Load, "r.ab", "r/x.txt"}, {S::Release, "r.ab", "r/y.txt"}},
         {{"r.ab", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWorld();  // Init forgets every bundle and count
        for (const Step& s : c.steps) {
            switch (s.kind) {
                // A failed load ends the whole test, since the steps after it would be working on
                // counts the case does not describe.
                case S::Load: ASSERT_TRUE(Text(s.bundle, s.path)); break;
                case S::Release: mLoader.ReleaseAsset(s.bundle, Full(s.path)); break;
                // The true asks for the loaded objects to be destroyed along with the close;
                // ClosingWithoutDestroyingKeepsTheCachedObject covers false.
                case S::Unload: mLoader.UnloadBundle(s.bundle, true); break;
                case S::Resident: mLoader.SetBundleResident(s.bundle); break;
            }
        }
        for (const auto& [bundle, open] : c.open) EXPECT_EQ(Open(bundle), open) << bundle;
    }
}

TEST_F(LoadAssetBundleTest, MissingBundleFileLeavesNoDependencyOpen) {
    WriteWorld();
    std::filesystem::remove(BuiltinBundles() / "a.ab");
    // The manifest still lists a.ab, so the loader knows the bundle and its dependencies and fails
    // only at the file. Any dependency opened on the way has to be closed again, as no later
    // release would do it.
    EXPECT_FALSE(Text("a.ab", "a/x.txt"));
    EXPECT_FALSE(Open("a.ab"));
    EXPECT_FALSE(Open("d.ab"));
    EXPECT_FALSE(Open("e.ab"));
    // This name is in no manifest, which is a different failure from a listed bundle whose file is
    // gone.
    EXPECT_FALSE(Text("nope.ab", "a/x.txt"));
    EXPECT_TRUE(LoggedProblemContaining("AssetBundle nope.ab for this platform not found"));
}

TEST_F(LoadAssetBundleTest, AssetNotInTheBundleGivesNullAndCountsNothing) {
    WriteWorld();
    EXPECT_FALSE(Text("r.ab", "r/none.txt"));
    // The caller got null and has nothing to release, so a count left behind would keep r.ab open
    // for good.
    EXPECT_EQ(Ref("r.ab").RefEntryCount(), 0u);
    EXPECT_TRUE(LoggedProblemContaining("don't contain"));
    // The stored name matches too, and nothing else does.
    EXPECT_TRUE(mLoader.GetAsset<TextAsset>("r/x.txt", "r.ab"));
    // Names are matched case-sensitively: r/x.txt is in the bundle, R/x.txt is not.
    EXPECT_FALSE(mLoader.GetAsset<TextAsset>(Full("R/x.txt"), "r.ab"));
    EXPECT_TRUE(mLoader.IsAssetBundleHaveTargetAsset(Full("r/y.txt"), "r.ab"));
    EXPECT_FALSE(mLoader.IsAssetBundleHaveTargetAsset(Full("r/z.txt"), "r.ab"));
}

TEST_F(LoadAssetBundleTest, DamagedOrForeignBundleFilesAreRefused) {
    WriteWorld();
    const std::filesystem::path file = BuiltinBundles() / "r.ab";
    const std::string good = *Engine::Files::ReadFile(file);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Changes exactly one bit in a copy and leaves good as it was. The index must be below
    // good.size().
    auto flip = [&](size_t at) {
        std::string s = good;
        s[at] ^= 0x01;
        return s;
    };
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"header byte", flip(5)},
        {"ciphertext byte", flip(good.size() / 2)},
        {"tag byte", flip(good.size() - 1)},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(file, c.bytes));
        // Without this, the "refused" logged for an earlier case would satisfy the check for this
        // one.
        mProblems.clear();
        EXPECT_FALSE(Text("r.ab", "r/x.txt"));
        EXPECT_FALSE(Open("r.ab"));
        EXPECT_TRUE(LoggedProblemContaining("refused")) << "the reason is logged";
    }
    // The same loader is used with no new Init, so a success here shows that a refusal is not
    // remembered: the file is read again on the next load.
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(file, good));
    EXPECT_TRUE(Text("r.ab", "r/x.txt"));
}

TEST_F(LoadAssetBundleTest, WrongKeyOpensNothingNotEvenTheManifest) {
    WriteWorld();
    // A second loader takes the wrong key, so mLoader keeps its manifest and can be used for the
    // last part of the test.
    LoadAssetBundle other;
    other.SetDecryptKey("0000000000000000");
    other.Init("Android");
    // With no manifest read, the table of bundles is empty and even names that exist on disk are
    // unknown.
    EXPECT_EQ(other.FindBundle("a.ab"), nullptr);
    EXPECT_TRUE(LoggedProblemContaining("AssetBundleManifest is not found"));

    // Right manifest, one bundle packed under another key.
    WriteBundle(BuiltinBundles(), "r.ab", {{"r/x.txt", "r-x"}}, "1111111111111111");
    EXPECT_FALSE(Text("r.ab", "r/x.txt"));
}

TEST_F(LoadAssetBundleTest, DownloadedCopyWinsOverTheBuiltInOne) {
    WriteWorld();
    WriteBundle(PersistentBundles(), "r.ab", {{"r/x.txt", "downloaded"}});
    // The download was written after Init and still wins, so the choice between the two folders is
    // made when a bundle opens and not when the manifest is read.
    EXPECT_EQ(Text("r.ab", "r/x.txt")->Text(), "downloaded");
    EXPECT_EQ(Text("a.ab", "a/x.txt")->Text(), "a-x") << "bundles without a download still open from the build";
}

// One bad download (cut short, altered) must not hide the copy the game
// ships with: the built-in copy opens instead, and the reason is logged.
TEST_F(LoadAssetBundleTest, ARefusedDownloadedCopyGivesWayToTheBuiltInOne) {
    WriteWorld();
    WriteBundle(PersistentBundles(), "r.ab", {{"r/x.txt", "downloaded"}});
    const std::string good = *Engine::Files::ReadFile(PersistentBundles() / "r.ab");
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(PersistentBundles() / "r.ab", good.substr(0, good.size() / 2)));
    auto text = Text("r.ab", "r/x.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "r-x");
    EXPECT_TRUE(LoggedProblemContaining("the built-in copy is used"));

    // The queued path opens files the same way.
    mLoader.UnloadBundle("r.ab", true);
    // The bundle has to be closed at this point. If it were still open, the queued load would be
    // answered from it and the damaged download would not be tried again.
    ASSERT_FALSE(Open("r.ab"));
    std::shared_ptr<Asset> queued;
    bool called = false;
    mLoader.GetAssetAsync(Full("r/y.txt"), "r.ab", [&](std::shared_ptr<Asset> a) {
        queued = std::move(a);
        called = true;
    });
    // The limit of ten turns a callback that never comes into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 10 && !called; ++i) mLoader.Update();
    ASSERT_TRUE(called);
    ASSERT_TRUE(std::dynamic_pointer_cast<TextAsset>(queued));
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(queued)->Text(), "r-y");

    // A download of a bundle the game does not ship has nothing to fall back on.
    WriteManifest(PersistentBundles() / "Android.ab", {{"only.ab", {}}});
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(PersistentBundles() / "only.ab", "not a bundle"));
    // Init has to run again to pick up the new manifest. The downloaded one is stored as
    // Android.ab, the built-in one as Android with no extension.
    mLoader.Init("Android");
    EXPECT_FALSE(Text("only.ab", "only/x.txt"));
}

TEST_F(LoadAssetBundleTest, TracedBundlesLogTheirDependenciesWhenAManifestNamesThem) {
    Tavol::Testing::LogCapture log;
    // Set before WriteWorld, because the lines are logged while Init goes through the manifest.
    // The log capture has to exist by then for the same reason.
    mLoader.debugBundleDependArr = {"a.ab", "e.ab"};
    WriteWorld();
    EXPECT_EQ(log.Count("bundleName:a.ab,denpends:\"d.ab\",\"e.ab\""), 1);
    // The names are quoted and joined with commas, so a bundle without dependencies shows as one
    // empty pair of quotes.
    EXPECT_EQ(log.Count("bundleName:e.ab,denpends:\"\""), 1);
    EXPECT_EQ(log.Count("bundleName:b.ab"), 0);
}

TEST_F(LoadAssetBundleTest, LoadAllAssetAsyncHandsEveryAssetOfAnOpenBundleOnTheNextFrame) {
    Tavol::Testing::Harness h;
    Engine::Files::SetBuiltinPath(mRoot / "builtin");
    WriteWorld();
    ASSERT_TRUE(Text("a.ab", "a/x.txt"));  // opens it
    std::vector<std::string> names;
    int index = 0;
    bool done = false;
    Engine::StartRoutine(mLoader.LoadAllAssetAsync("a.ab", [&](std::vector<std::shared_ptr<Asset>> assets, int i) {
        for (const auto& asset : assets) names.push_back(asset->Name());
        index = i;
        done = true;
    }, 7));
    EXPECT_FALSE(done) << "not inside the call";
    h.StepFrames(2);
    ASSERT_TRUE(done);
    // Sorted first, so the test does not depend on the order in which the bundle hands out its
    // assets. The names are the stored ones, not the long form from Full.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a/x.txt", "a/y.txt"}));
    // The number is the caller's own tag, passed through unchanged, so one callback can serve
    // several requests.
    EXPECT_EQ(index, 7);

    Tavol::Testing::LogCapture log;
    done = false;
    // A bundle that is not open is not opened by this call. The callback still runs, with an empty
    // list, so a caller waiting for it is not left hanging.
    Engine::StartRoutine(mLoader.LoadAllAssetAsync("r.ab", [&](std::vector<std::shared_ptr<Asset>> assets, int) {
        EXPECT_TRUE(assets.empty());
        done = true;
    }, 0));
    h.StepFrames(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains("AssetBundle \"r.ab\"load all resources err!")) << "r.ab is not open";
}

TEST_F(LoadAssetBundleTest, DownloadedManifestIsReadFirstAndTheBuiltInOneFillsTheGaps) {
    WriteWorld();
    // The download says a.ab needs nothing and adds n.ab.
    WriteManifest(PersistentBundles() / "Android.ab", {{"a.ab", {}}, {"n.ab", {"r.ab"}}});
    WriteBundle(PersistentBundles(), "n.ab", {{"n/x.txt", "new"}});
    mLoader.Init("Android");
    // An entry in the downloaded manifest replaces the built-in one outright: the two dependency
    // lists for a.ab are not merged.
    EXPECT_TRUE(Ref("a.ab").Dependencies().empty());
    ASSERT_NE(mLoader.FindBundle("d.ab"), nullptr) << "named only by the built-in manifest";
    EXPECT_EQ(Ref("d.ab").Dependencies(), std::vector<std::string>{"e.ab"});
    EXPECT_EQ(Text("n.ab", "n/x.txt")->Text(), "new");
    // A bundle that was downloaded can depend on one that only the build has; r.ab is opened from
    // the built-in folder when n.ab needs it.
    EXPECT_TRUE(Open("r.ab"));
    EXPECT_FALSE(Open("d.ab"));
}

TEST_F(LoadAssetBundleTest, BundleNamesCannotLeaveTheBundleFolders) {
    WriteWorld();
    // A downloaded manifest is outside input: a name climbing out is never opened.
    WriteBundle(mRoot / "persistent", "evil.ab", {{"x.txt", "outside"}});
    // evil.ab is a real bundle written outside the bundle folder, so a refusal has to come from
    // its name and not from an absent or damaged file.
    WriteManifest(PersistentBundles() / "Android.ab", {{"../evil.ab", {}}, {"/etc/passwd", {}}});
    mLoader.Init("Android");
    EXPECT_FALSE(mLoader.GetAsset<TextAsset>("x.txt", "../evil.ab"));
    EXPECT_FALSE(mLoader.CheckBundleHasLoaded("../evil.ab"));
    EXPECT_FALSE(mLoader.GetAsset<TextAsset>("x.txt", "/etc/passwd"));
    EXPECT_TRUE(AssetBundleUtility::GetPersistentFilePath("../evil.ab").empty());
    EXPECT_FALSE(AssetBundleUtility::CheckPersistentFileExsits("../evil.ab"));
}

TEST_F(LoadAssetBundleTest, TextureAskedForAsSpriteIsANewSpriteEachTimeAndTheCacheKeepsTheTexture) {
    Engine::Bitmap bitmap(256, 128, Engine::Color{1, 0, 0, 1});
    Engine::AssetBundleWriter writer;
    writer.Add("board/t.png", Engine::AssetType::Texture, Engine::EncodePng(bitmap));
    writer.Add("board/s.png", Engine::AssetType::Texture, Engine::EncodePng(bitmap));
    writer.Add("board/bad.png", Engine::AssetType::Texture, "not a png");
    ASSERT_TRUE(writer.WriteFile(BuiltinBundles() / "board.ab", kKey));
    WriteManifest(BuiltinBundles() / "Android", {{"board.ab", {}}});
    mLoader.SetDecryptKey(kKey);
    mLoader.Init("Android");

    auto texture = mLoader.GetAsset<TextureAsset>(Full("board/t.png"), "board.ab");
    ASSERT_TRUE(texture);
    auto s1 = mLoader.GetAsset<SpriteAsset>(Full("board/t.png"), "board.ab");
    auto s2 = mLoader.GetAsset<SpriteAsset>(Full("board/t.png"), "board.ab");
    ASSERT_TRUE(s1 && s2);
    EXPECT_NE(s1, s2);
    EXPECT_EQ(s1->Sprite().texture, texture->Texture());
    EXPECT_EQ(s1->Sprite().rect, (Engine::RectF{0, 0, 256, 128}));
    EXPECT_EQ(mLoader.GetAsset<TextureAsset>(Full("board/t.png"), "board.ab"), texture);
    // Sprite requests count under the same path as the texture: one texture, two sprites and the
    // repeated texture make 4, and that many releases are needed.
    EXPECT_EQ(Ref("board.ab").RefCount(Full("board/t.png")), 4);

    // First asked for as a sprite: the cache keeps the sprite, and a texture request fails.
    ASSERT_TRUE(mLoader.GetAsset<SpriteAsset>(Full("board/s.png"), "board.ab"));
    // What can be asked for depends on the first request. A cached texture can be wrapped in a
    // sprite, as with board/t.png above, but a cached sprite is not turned back into a texture.
    EXPECT_FALSE(mLoader.GetAsset<TextureAsset>(Full("board/s.png"), "board.ab"));
    EXPECT_TRUE(LoggedProblemContaining("AssetBundle LoadAsset err"));

    mProblems.clear();
    EXPECT_FALSE(mLoader.GetAsset<TextureAsset>(Full("board/bad.png"), "board.ab"));
    EXPECT_TRUE(LoggedProblemContaining("do not decode"));
    EXPECT_FALSE(mLoader.GetAsset<TextAsset>(Full("board/t.png"), "board.ab")) << "a texture is not text";
}

TEST_F(LoadAssetBundleTest, AFontAssetIsAFaceSharedAcrossReopensAndABrokenOneIsRefused) {
    const std::optional<std::string> face = Engine::Files::ReadFile(std::string(TAVOL_BINARY_DIR) + "/builtin/fonts/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(face);
    Engine::AssetBundleWriter writer;
    writer.Add("truckAsset/truck_1/font.asset", Engine::AssetType::Font, *face);
    writer.Add("truckAsset/truck_1/broken.asset", Engine::AssetType::Font, "not a font");
    ASSERT_TRUE(writer.WriteFile(BuiltinBundles() / "truck_1.ab", kKey));
    WriteManifest(BuiltinBundles() / "Android", {{"truck_1.ab", {}}});
    mLoader.SetDecryptKey(kKey);
    mLoader.Init("Android");

    auto font = mLoader.GetAsset<FontAsset>(Full("truckAsset/truck_1/font.asset"), "truck_1.ab");
    ASSERT_TRUE(font && font->Font());
    EXPECT_TRUE(font->Font()->HasGlyph('A'));
    EXPECT_EQ(Engine::Font::Get(font->Font()->Path()), font->Font()) << "texts can name it like a file font";
    EXPECT_FALSE(mLoader.GetAsset<TextAsset>(Full("truckAsset/truck_1/font.asset"), "truck_1.ab"))
        << "a font is no longer handed out as bytes";

    mLoader.UnloadBundle("truck_1.ab", true);
    // Only the asset is marked destroyed. The face it refers to lives on and is compared with the
    // reopened one below.
    EXPECT_TRUE(font->IsDestroyed());
    auto again = mLoader.GetAsset<FontAsset>(Full("truckAsset/truck_1/font.asset"), "truck_1.ab");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Font(), font->Font()) << "the reopened bundle hands out the face already made";

    mProblems.clear();
    EXPECT_FALSE(mLoader.GetAsset<FontAsset>(Full("truckAsset/truck_1/broken.asset"), "truck_1.ab"));
    EXPECT_TRUE(LoggedProblemContaining("do not decode"));
}

TEST_F(LoadAssetBundleTest, ClosingWithoutDestroyingKeepsTheCachedObject) {
    WriteWorld();
    auto first = Text("r.ab", "r/x.txt");
    mLoader.UnloadBundle("r.ab", false);
    EXPECT_FALSE(Open("r.ab"));
    EXPECT_FALSE(first->IsDestroyed());
    // The cache entry survives the close, so the bundle reopens but the object is not built a
    // second time.
    EXPECT_EQ(Text("r.ab", "r/x.txt"), first);
}

TEST_F(LoadAssetBundleTest, InitClosesEverythingAndForgetsResidency) {
    WriteWorld();
    mLoader.SetBundleResident("r.ab");
    auto asset = Text("r.ab", "r/x.txt");
    // At this point r.ab is resident and has a count that was never given back. Either would keep
    // it open through ordinary releases, yet neither survives Init.
    mLoader.Init("Android");
    EXPECT_FALSE(Open("r.ab"));
    EXPECT_FALSE(Ref("r.ab").Resident());
    EXPECT_TRUE(asset->IsDestroyed());
    EXPECT_EQ(Ref("r.ab").RefEntryCount(), 0u);
    mLoader.SetBundleResident("unknown.ab");  // names it, changes nothing
    EXPECT_EQ(mLoader.FindBundle("unknown.ab"), nullptr);
}

// --- Queued loads ---

TEST_F(LoadAssetBundleTest, QueuedRequestsCompleteInOrderOneAfterAnother) {
    WriteWorld();
    std::vector<std::pair<int, std::string>> done;  // frame, text
    // The callback reads this by reference and the loop below uses it as its counter, so each
    // result carries the number of the Update that delivered it. Zero means inside the
    // GetAssetAsync call itself.
    int frame = 0;
    auto record = [&](std::shared_ptr<Asset> asset) {
        auto text = std::dynamic_pointer_cast<TextAsset>(asset);
        done.emplace_back(frame, text ? std::string(text->Text()) : "null");
    };
    mLoader.GetAssetAsync(Full("a/x.txt"), "a.ab", record);
    mLoader.GetAssetAsync(Full("r/x.txt"), "r.ab", record);
    mLoader.GetAssetAsync(Full("a/x.txt"), "unknown.ab", record);  // answered at once
    // The unknown bundle was asked for last but is answered first, because it never enters the
    // queue.
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], (std::pair<int, std::string>{0, "null"}));
    EXPECT_FALSE(Open("a.ab")) << "nothing opens inside the call";

    for (frame = 1; frame <= 12 && done.size() < 3; ++frame) mLoader.Update();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[1].second, "a-x");
    EXPECT_EQ(done[2].second, "r-x");
    // a.ab: frame 1 starts the dependencies, 2 opens them, 3 opens the bundle,
    // 4 loads the asset. r.ab starts on frame 5 and needs 3 frames.
    EXPECT_EQ(done[1].first, 4);
    EXPECT_EQ(done[2].first, 7);
    EXPECT_EQ(mLoader.Step(), LoadAssetStep::PreLoad);
    EXPECT_EQ(Ref("a.ab").RefCount(Full("a/x.txt")), 1);
    EXPECT_EQ(Ref("d.ab").DependedCountFor("a.ab"), 1);

    mLoader.ReleaseAsset("a.ab", Full("a/x.txt"));
    EXPECT_FALSE(Open("a.ab"));
    EXPECT_FALSE(Open("d.ab")) << "the queued path takes the same holds the release gives back";
}

TEST_F(LoadAssetBundleTest, QueuedRequestForAMissingFileGivesNullAndTheNextStillRuns) {
    WriteWorld();
    std::filesystem::remove(BuiltinBundles() / "a.ab");
    std::vector<std::string> done;
    auto record = [&](std::shared_ptr<Asset> asset) {
        auto text = std::dynamic_pointer_cast<TextAsset>(asset);
        done.push_back(text ? std::string(text->Text()) : "null");
    };
    // Three outcomes in a row: a bundle whose file is gone, an asset that is not in a bundle that
    // does open, and a good one. Each failure must answer with null and then let the queue go on.
    mLoader.GetAssetAsync(Full("a/x.txt"), "a.ab", record);
    mLoader.GetAssetAsync(Full("r/none.txt"), "r.ab", record);
    mLoader.GetAssetAsync(Full("r/y.txt"), "r.ab", record);
    for (int i = 0; i < 20 && done.size() < 3; ++i) mLoader.Update();
    EXPECT_EQ(done, (std::vector<std::string>{"null", "null", "r-y"}));
    EXPECT_FALSE(Open("d.ab")) << "the dependencies of a bundle that never opened are given back";
    EXPECT_EQ(Ref("a.ab").RefEntryCount(), 0u);
    EXPECT_EQ(Ref("r.ab").RefCount(Full("r/none.txt")), 0) << "a missing asset is not counted";
    EXPECT_EQ(Ref("r.ab").RefCount(Full("r/y.txt")), 1);
}

TEST_F(LoadAssetBundleTest, InitInsideACompletionDropsTheRestSafely) {
    WriteWorld();
    int calls = 0;
    mLoader.GetAssetAsync(Full("r/x.txt"), "r.ab", [&](std::shared_ptr<Asset>) {
        ++calls;
        // Init empties the queue while Update is still in the middle of the request that made this
        // call. The second request is dropped without its callback, so calls stays at 1.
        mLoader.Init("Android");
    });
    mLoader.GetAssetAsync(Full("r/y.txt"), "r.ab", [&](std::shared_ptr<Asset>) { ++calls; });
    // Runs all ten updates with no early exit, so a late callback from a dropped request would
    // still be counted.
    for (int i = 0; i < 10; ++i) mLoader.Update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mLoader.QueuedCount(), 0u);
    EXPECT_EQ(mLoader.Step(), LoadAssetStep::PreLoad);
}

}  // namespace
