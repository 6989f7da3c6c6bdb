// Templates loaded through ResourcesLoad and built as game objects: from a
// packed bundle (one parse per asset, the instance's reference given back
// when it is destroyed, the bundle closing after its last instance) and from
// the built-in folder; nested templates out of the same bundle; templates
// that cannot be loaded build nothing.
#include "resources/template_asset.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "resources/asset_bundle_packer.h"
#include "resources/load_asset_bundle.h"
#include "resources/resources_load.h"
#include "tests/resources/bundle_fixture.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Framework;
using namespace Tavol::Framework::AssetBundles;
using BundleTest::BundleFixture;
using BundleTest::kKey;
using Tavol::Testing::Harness;

// The path relative to the package folder, which is what Source writes and InstantiateTemplate
// takes.
const std::string kHall = "common/prefab/prefab_hall_panel.prefab";
// The same prefab under its full asset path. The bundle counts references by this form, so
// HallRefs has to ask with it.
const std::string kHallFull = "Assets/AssetsPackage/common/prefab/prefab_hall_panel.prefab";

class TemplateAssetTest : public BundleFixture {
protected:
    // A failed ASSERT here returns from this helper only; the test is marked as failed but its
    // caller carries on.
    void Source(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(mRoot / "src" / relative, bytes));
    }
    // Packs a common bundle holding a panel that nests a widget, as the build does.
    void PackCommon() {
        // Coin names its template by path and also gives a name of its own. The widget's file
        // calls its root widget_coin, yet the tests find it as Top/Coin/Icon, so the name at the
        // place of nesting wins.
        Source(kHall, R"({"name": "HallPanel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
          "children": [
            {"name": "Top", "rect": {"size": [720, 120]}, "children": [
              {"template": "common/prefab/widget/widget_coin.prefab", "name": "Coin"}]},
            {"name": "PlayButton", "rect": {"size": [300, 100]},
             "components": [{"type": "Image", "color": "#22AA44"}, {"type": "Button"}]}]})");
        Source("common/prefab/widget/widget_coin.prefab", R"({"name": "widget_coin", "rect": {"size": [200, 60]},
          "children": [{"name": "Icon", "rect": {}, "components": [{"type": "Image", "shape": "Circle"}]}]})");
        // Cut off after the comma on purpose. The pack report must still be ok, so the bad JSON
        // only comes to light when the template is instantiated.
        Source("common/prefab/broken.prefab", R"({"name": "Broken", )");
        Source("common/prefab/sleeping.prefab", R"({"name": "Sleeping", "active": false})");
        PackReport report = PackAssetFolders(mRoot / "src", BuiltinBundles(), kKey);
        ASSERT_TRUE(report.ok) << report.error;
        // The loader gets the same key the bundles were packed with, before anything is loaded
        // from them.
        LoadAssetBundle::Instance().SetDecryptKey(kKey);
        ResourcesLoad::Instance().Init("Android");
    }
    void TearDown() override {
        ResourcesLoad::Instance().Init("Android");  // leave the shared loader empty for other tests
        BundleFixture::TearDown();
    }
    static bool CommonOpen() { return LoadAssetBundle::Instance().CheckBundleHasLoaded("common.ab"); }
    // Dereferences what FindBundle returns, so ask only while CommonOpen() holds.
    static int HallRefs() { return LoadAssetBundle::Instance().FindBundle("common.ab")->RefCount(kHallFull); }
};

// The count of the hall prefab runs 1, 2, still 2 right after the first Destroy, 1 after a frame,
// and then the bundle is closed.
TEST_F(TemplateAssetTest, PackedTemplateInstantiatesAndItsBundleClosesAfterTheLastInstance) {
    PackCommon();
    Harness h;
    Engine::GameObject* first = InstantiateTemplate(kHall, "common.ab");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name(), "HallPanel");
    ASSERT_TRUE(first->Find("Top/Coin/Icon")) << "the nested widget came out of the same bundle";
    EXPECT_EQ(first->Find("Top/Coin/Icon")->GetComponent<Engine::Image>()->shape, Engine::ImageShape::Circle);
    auto* play = first->Find("PlayButton")->GetComponent<Engine::Button>();
    ASSERT_TRUE(play);
    // The JSON gives the Button no graphic, so its target is the Image found on the same object.
    EXPECT_EQ(play->TargetGraphic(), first->Find("PlayButton")->GetComponent<Engine::Image>());
    EXPECT_TRUE(CommonOpen());
    EXPECT_EQ(HallRefs(), 1) << "the nested widget's reference was given back once it was built";

    Engine::GameObject* second = InstantiateTemplate(kHall, "common.ab");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(HallRefs(), 2);
    EXPECT_EQ(first->GetComponent<TemplateInstance>()->Asset(), second->GetComponent<TemplateInstance>()->Asset())
        << "both instances come from one parsed template";

    Engine::Destroy(first);
    EXPECT_EQ(HallRefs(), 2) << "destruction is deferred to the end of the frame";
    h.StepFrames(1);
    EXPECT_EQ(HallRefs(), 1);
    EXPECT_TRUE(CommonOpen());
    // The second instance keeps its nested children although the first, built from the same parsed
    // template, is gone.
    ASSERT_TRUE(second->Find("Top/Coin/Icon"));

    Engine::Destroy(second);
    h.StepFrames(1);
    EXPECT_FALSE(CommonOpen()) << "a non-resident bundle closes when its last instance is gone";
}

// The root of this prefab is inactive from the start, so the release of its reference must not
// depend on the object having been woken.
TEST_F(TemplateAssetTest, InactiveInstanceStillGivesItsReferenceBack) {
    PackCommon();
    Harness h;
    Engine::GameObject* sleeping = InstantiateTemplate("common/prefab/sleeping.prefab", "common.ab");
    ASSERT_TRUE(sleeping);
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_TRUE(CommonOpen());
    Engine::Destroy(sleeping);
    h.StepFrames(1);
    EXPECT_FALSE(CommonOpen()) << "an instance that never woke is still counted out";
}

TEST_F(TemplateAssetTest, ResidentBundleStaysOpenAfterItsInstancesGo) {
    PackCommon();
    Harness h;
    // Marked before the first load; otherwise the bundle would close with its only instance, as in
    // the tests above.
    ResourcesLoad::Instance().SetBundleResident("common.ab");
    Engine::Destroy(InstantiateTemplate(kHall, "common.ab"));
    h.StepFrames(1);
    EXPECT_TRUE(CommonOpen());
}

// The broken template is found in the bundle and fails at parsing, while the other three fail at
// loading; hence the two different messages.
TEST_F(TemplateAssetTest, TemplatesThatCannotBeLoadedBuildNothing) {
    PackCommon();
    Harness h;
    struct Case {
        const char* what;
        std::string path, bundle, logged;
    };
    // In the third row the path is a good one and only the bundle name is wrong. An empty bundle
    // name in the last row selects the built-in folder.
    const std::vector<Case> cases = {
        {"not JSON", "common/prefab/broken.prefab", "common.ab", "not valid JSON"},
        {"not in the bundle", "common/prefab/none.prefab", "common.ab", "could not be loaded"},
        {"unknown bundle", kHall, "nowhere.ab", "could not be loaded"},
        {"missing built-in", "prefab/none.prefab", "", "could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three rows expect the same text, so a message kept from an earlier row could satisfy a
        // later one.
        mProblems.clear();
        // Taken anew for each row, after the harness and the bundles are set up, so that only
        // objects left by this one call make a difference.
        const size_t before = Engine::LiveObjectCount();
        EXPECT_FALSE(InstantiateTemplate(c.path, c.bundle));
        EXPECT_EQ(Engine::LiveObjectCount(), before) << "no half-built objects";
        EXPECT_TRUE(LoggedProblemContaining(c.logged));
    }
}

// Nothing is packed here; the file is written straight into the built-in folder under the
// fixture's root.
TEST_F(TemplateAssetTest, BuiltInTemplateInstantiatesAndStillReadsAsText) {
    const std::string text = R"({"name": "Env", "children": [{"name": "Floor", "transform": {"pos": [0, -1, 0]}}]})";
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(mRoot / "builtin" / "truck_house/Preb/envRoot.prefab", text));
    Harness h;
    Engine::GameObject* env = InstantiateTemplate("truck_house/Preb/envRoot", "");
    ASSERT_TRUE(env) << "a built-in template named without its extension";
    ASSERT_TRUE(env->Find("Floor"));
    EXPECT_EQ(env->Find("Floor")->GetTransform().LocalPosition(), glm::vec3(0, -1, 0));
    // The same file asked for as a TextAsset, this time with its extension, must give back the
    // unparsed text.
    auto bytes = ResourcesLoad::Instance().GetAsset<TextAsset>("truck_house/Preb/envRoot.prefab", "");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->Text(), text);
    Engine::Destroy(env);
    h.StepFrames(1);  // releasing a built-in template asks nothing of the bundle loader
}

}  // namespace
