/*
 * Checks that assets come from the built-in directory when the bundle name is empty and from the
 * named bundle otherwise, both at once and spread over frames. ResourcesLoad is the entry point;
 * queued requests wait in LoadResources or LoadAssetBundle until their Update is called, which the
 * tests do by hand. Tests that use bundles write the bundle and manifest, set the key and then
 * call Init, in that order. The rest covers filling an image from a path, turning a texture into a
 * sprite, and the constant path tables.
 */
#include "resources/resources_load.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "resources/image_utillity.h"
#include "resources/resource_paths.h"
#include "resources/sprite_utility.h"
#include "engine/render/bitmap.h"
#include "tests/resources/bundle_fixture.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Framework;
using BundleTest::BundleFixture;
using BundleTest::kKey;

class ResourcesLoadTest : public BundleFixture {
protected:
    // An ASSERT in a helper leaves only the helper, so after a failed write the test goes on and
    // fails again where it reads the file.
    void Builtin(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(mRoot / "builtin" / relative, bytes));
    }
};

TEST_F(ResourcesLoadTest, EmptyBundleNameReadsTheBuiltInResources) {
    Builtin("common/sound/coin.mp3", "built-in coin");
    Builtin("bg_music.ogg", "music");
    // The built-in files are named after entries in the path tables, so the lookups by constant
    // below also check those paths against real files.
    Builtin("truck_house/Preb/envRoot.prefab", "{}");
    // A bundle of the same name must not be consulted.
    WriteBundle(BuiltinBundles(), "common.ab", {{"common/sound/coin.mp3", "bundle coin"}});
    WriteManifest(BuiltinBundles() / "Android", {{"common.ab", {}}});
    AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(kKey);
    ResourcesLoad& res = ResourcesLoad::Instance();
    res.Init("Android");

    auto coin = res.GetAsset<TextAsset>("common/sound/coin.mp3", "");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->Text(), "built-in coin");
    // Has to be checked before the next line, which loads common.ab on purpose.
    EXPECT_FALSE(AssetBundles::LoadAssetBundle::Instance().CheckBundleHasLoaded("common.ab"));
    EXPECT_EQ(res.GetAsset<TextAsset>(Tavol::Common::AudioRes::COIN, "common.ab")->Text(), "bundle coin");

    ASSERT_TRUE(res.GetAsset<TextAsset>(Tavol::Common::AudioRes::BG_MUSIC, ""));
    EXPECT_EQ(res.GetAsset<TextAsset>("bg_music", "")->Text(), "music") << "built-in names may omit the extension";
    EXPECT_TRUE(res.GetAsset(Tavol::Common::TemplateRes::TRUCK_ENV, ""));
    EXPECT_FALSE(res.GetAsset("common/sound/none.mp3", ""));
    EXPECT_FALSE(res.GetAsset("../outside.txt", ""));

    // Releases that have nothing to release change nothing.
    res.ReleaseAsset("common/sound/coin.mp3", "", nullptr);
    // The one reference counted below comes from the GetAsset on common.ab above. Neither a null
    // asset nor an unknown bundle may lower it.
    res.ReleaseAsset("common/sound/coin.mp3", "unknown.ab", coin);
    EXPECT_EQ(AssetBundles::LoadAssetBundle::Instance().FindBundle("common.ab")->RefCount(
                  "Assets/AssetsPackage/common/sound/coin.mp3"),
              1);
    res.Init("Android");
}

// A run needs one frame to start and then finishes one request per frame. The three requests
// queued before frame 1 therefore end on frames 2, 3 and 4, and failed ones take up a frame like
// any other.
TEST_F(ResourcesLoadTest, QueuedBuiltInLoadsCompleteOnConsecutiveFramesInOrder) {
    Builtin("a.txt", "A");
    Builtin("b.txt", "B");
    LoadResources loader;
    loader.Update();  // the first frame's run finds nothing to do
    EXPECT_EQ(loader.Step(), LoadAssetStep::Complete);

    std::vector<std::pair<int, std::string>> done;
    int frame = 0;
    // The callback reads frame through a reference, so it notes the frame in which it runs and not
    // the one in which the request was queued.
    auto record = [&](std::shared_ptr<TextAsset> t) { done.emplace_back(frame, t ? std::string(t->Text()) : "null"); };
    loader.LoadAsync<TextAsset>("a.txt", record);
    loader.LoadAsync<TextAsset>("missing.txt", record);
    // The file exists but its content does not fit the asked type, so the callback gets null, just
    // as for a missing file.
    loader.LoadAsync<SpriteAsset>("b.txt", [&](std::shared_ptr<SpriteAsset> s) {
        done.emplace_back(frame, s ? "sprite" : "null");  // text is not a sprite
    });
    EXPECT_EQ(loader.Step(), LoadAssetStep::PreLoad);
    // Runs two frames longer than needed, so a callback that came twice would show up in the list.
    for (frame = 1; frame <= 6; ++frame) loader.Update();
    EXPECT_EQ(done, (std::vector<std::pair<int, std::string>>{{2, "A"}, {3, "null"}, {4, "null"}}));
    EXPECT_EQ(loader.Step(), LoadAssetStep::Complete);

    // A request queued after the run ended starts a new run next frame.
    frame = 10;
    // Queued at frame 10, this request follows the same rhythm as the first run: the update at 10
    // starts it and the one at 11 delivers "B".
    loader.LoadAsync<TextAsset>("b.txt", record);
    loader.Update();
    ++frame;
    loader.Update();
    EXPECT_EQ(done.back(), (std::pair<int, std::string>{11, "B"}));
}

// The same call goes to one of two queues depending on the bundle name. A request that cannot be
// met still calls back, with null, so a caller never waits for nothing.
TEST_F(ResourcesLoadTest, AsyncFacadeRoutesByBundleName) {
    Builtin("a.txt", "built-in");
    WriteBundle(BuiltinBundles(), "r.ab", {{"r/a.txt", "bundled"}});
    WriteManifest(BuiltinBundles() / "Android", {{"r.ab", {}}});
    AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(kKey);
    ResourcesLoad& res = ResourcesLoad::Instance();
    res.Init("Android");
    std::vector<std::string> done;
    auto record = [&](std::shared_ptr<TextAsset> t) { done.push_back(t ? std::string(t->Text()) : "null"); };
    res.GetAssetAsync<TextAsset>("a.txt", "", record);
    res.GetAssetAsync<TextAsset>("r/a.txt", "r.ab", record);
    res.GetAssetAsync<TextureAsset>("r/a.txt", "r.ab", [&](std::shared_ptr<TextureAsset> t) {
        done.push_back(t ? "texture" : "null");
    });
    // Both queues have to be stepped, since each advances only its own requests. Twelve rounds are
    // an upper bound, not an exact timing.
    for (int i = 0; i < 12; ++i) {
        LoadResources::Instance().Update();
        AssetBundles::LoadAssetBundle::Instance().Update();
    }
    EXPECT_EQ(done, (std::vector<std::string>{"built-in", "bundled", "null"}));
    res.Init("Android");
}

TEST_F(ResourcesLoadTest, ImageUtillityFindsTheBundleFromThePathAndHidesImagesItCannotFill) {
    Tavol::Testing::Harness h;
    Engine::Files::SetBuiltinPath(mRoot / "builtin");
    // The width of 6 is what the sprite check further down recognises this picture by.
    WriteBundle(BuiltinBundles(), "common.ab", {{"common/tex/a.png", Engine::EncodePng(Engine::Bitmap(6, 4, Engine::kWhite))}});
    WriteManifest(BuiltinBundles() / "Android", {{"common.ab", {}}});
    AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(kKey);
    ResourcesLoad::Instance().Init("Android");

    struct PathCase {
        const char* path;
        const char* first;
        const char* last;
    };
    // The flag picks where the path is cut: at the first slash, "board/x/y.png" gives "board.ab";
    // at the last, "board/x.ab". A path without a slash has no bundle and gives an empty name.
    const PathCase paths[] = {{"board/x/y.png", "board.ab", "board/x.ab"}, {"common/tex/a.png", "common.ab", "common/tex.ab"},
                              {"y.png", "", ""}, {"", "", ""}};
    for (const PathCase& c : paths) {
        EXPECT_EQ(ImageUtillity::getFilePathToAbpath(c.path, false), c.first) << c.path;
        EXPECT_EQ(ImageUtillity::getFilePathToAbpath(c.path, true), c.last) << c.path;
    }
    // The size is scaled to fit the box while keeping its shape, using the smaller of the two
    // factors. For 50 by 50 in 200 by 100 these are 4 and 2, so the result is 100 by 100. A zero
    // width gives a zero size instead of a division by zero.
    EXPECT_EQ(ImageUtillity::GetEquipRatio(200, 100, 50, 50), glm::vec2(100, 100));
    EXPECT_EQ(ImageUtillity::GetEquipRatio(100, 200, 50, 25), glm::vec2(100, 50));
    EXPECT_EQ(ImageUtillity::GetEquipRatio(100, 200, 0, 25), glm::vec2(0, 0));

    auto* image = Engine::GameObject::Create("Photo")->AddComponent<Engine::Image>();
    ImageUtillity& images = *ImageUtillity::Instance();
    // Starts disabled, so the check below proves that a successful load switches the image on.
    image->SetEnabled(false);
    EXPECT_TRUE(images.LoadAndSetImage(image, "common/tex/a.png"));
    EXPECT_TRUE(image->Enabled());
    ASSERT_TRUE(image->HasSprite());
    EXPECT_EQ(image->GetSprite().Width(), 6.0f);
    // Three ways to fail: a bundle the manifest does not list, a path without a folder and so
    // without a bundle name, and a known bundle that lacks the asset. The image is enabled again
    // before each, so that it is this call that hides it.
    for (const char* refused : {"nope/a.png", "a.png", "common/tex/none.png"}) {
        SCOPED_TRACE(refused);
        image->SetEnabled(true);
        EXPECT_FALSE(images.LoadAndSetImage(image, refused));
        EXPECT_FALSE(image->Enabled());
    }
    EXPECT_FALSE(images.LoadAndSetImage(nullptr, "common/tex/a.png"));
    ResourcesLoad::Instance().Init("Android");
}

// Width and height differ, so a sprite that mixed them up would fail.
TEST(SpriteUtilityTest, SpriteCoversTheWholeTexture) {
    auto texture = Engine::Texture::FromBitmap(Engine::Bitmap(256, 128));
    Engine::Sprite sprite = SpriteUtility().Texture2Sprite(texture);
    EXPECT_EQ(sprite.texture, texture);
    EXPECT_EQ(sprite.rect, (Engine::RectF{0, 0, 256, 128}));
}

TEST(ResourcePathsTest, TableEntriesFollowTheirRules) {
    using namespace Tavol::Common;
    // Both sides are std::string, so the comparison is by characters even if a table entry is a
    // plain char pointer. Spelling and case count, so a path has to change here and in its table
    // together.
    struct Case {
        std::string actual;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {TemplateRes::HALL_PANEL, "common/prefab/prefab_hall_panel.prefab"},
        {TemplateRes::QUIT_PANEl, "common/prefab/prefab_quit_panel.prefab"},
        {TemplateRes::WIDGET_COIN, "common/prefab/widget/widget_coin.prefab"},
        {TemplateRes::BOX_HOLE, "board/box_hole.prefab"},
        {TemplateRes::TRUCK_NEW_VERSION_PANEL, "common/prefab/truck/TrucNewVersonPanel.prefab"},
        {AudioRes::COIN, "common/sound/coin.mp3"},
        {AudioRes::LIMIT_TIME_LAST_10, "common/sound/limit_time_last_10.mp3"},
        {AudioRes::PANEL_OPEN, ""},
        {MaterialRes::TEXT_GRAY_MATERIAL, "font/PoetsenOne-Regular SDF Outline 15 Black Out.mat"},
        {SceneRes::Start, "GameStart"},
        {AssetBundleName::board, "board.ab"},
        {AssetBundleConst::board, "board.ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
