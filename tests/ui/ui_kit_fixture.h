/*
 * Gives each UI test its own source tree, bundle and harness, and the means to observe panels.
 * SetUp writes the templates, packs them, points the loader at the result and only then starts the
 * harness; TearDown unwinds this and resets the state that outlives a test. Tests open panels
 * through Open, then read the hook counts on the returned RecordingPanel, the template's
 * references in the bundle, or the captured log lines. Derived fixtures adjust the setup by
 * overriding WithDoor and Rendered.
 */
#pragma once
// A world with a panel root and a packed "common.ab" holding small panel
// templates and the real door template, so panels are loaded, counted and
// released through the same path the game uses.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/platform/files.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/scene/prefab.h"
#include "engine/platform/time.h"
#include "resources/asset_bundle_packer.h"
#include "resources/load_asset_bundle.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "tests/resources/bundle_fixture.h"
#include "tests/support/harness.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"
#include "tests/support/source_files.h"

namespace UIKitTesting {

using namespace Tavol::Framework;

inline const std::string kPanelA = "common/prefab/test_panel_a.prefab";
inline const std::string kPanelB = "common/prefab/test_panel_b.prefab";
inline const std::string kShopLike = "common/prefab/test_panel_shop.prefab";
// A valid prefab with no components at all, for opening something that loads but carries no panel.
inline const std::string kNotAPanel = "common/prefab/test_not_a_panel.prefab";
// SetUp writes no file for this path, so it stands for a template the bundle does not hold.
inline const std::string kMissing = "common/prefab/test_missing.prefab";

// Carries one number through OpenPanel, so a test can check that the data given to Open reached
// OnOpen.
struct TestData : UIPanelData {
    explicit TestData(int v) : value(v) {}
    int value;
};

// Counts its hooks; the counts of destroyed panels survive in Graveyard.
class RecordingPanel : public UIPanel {
public:
    // One count shared by all panels, which therefore outlives them. It is returned by reference
    // so that SetUp can zero it for each test.
    static int& Cleared() {
        static int n = 0;
        return n;
    }
    int inits = 0;
    int opens = 0;
    int closes = 0;
    // Stays -1 until an open brings a TestData. Null data or another type leaves the previous
    // value in place.
    int lastOpenValue = -1;
    std::function<void()> onCloseHook;

protected:
    void OnInit(const UIDataPtr&) override { ++inits; }
    void OnOpen(const UIDataPtr& data) override {
        ++opens;
        if (auto* d = dynamic_cast<TestData*>(data.get())) lastOpenValue = d->value;
    }
    // The hook runs last, after the count is raised and the base class has closed, so a hook that
    // inspects the panel or opens another sees the close as already counted.
    void OnClose() override {
        ++closes;
        UIPanel::OnClose();
        if (onCloseHook) onCloseHook();
    }
    void ClearUIComponents() override { ++Cleared(); }
};

using Tavol::Testing::ReadSource;

// Joins JSON text without escaping, so the arguments must be valid inside it. extraComponents
// follows the first list entry directly and has to begin with a comma, as the shop template in
// SetUp does.
inline std::string PanelTemplate(const std::string& name, const std::string& extraComponents = "") {
    return R"({"name": ")" + name + R"(", "rect": {"size": [500, 600]},
      "components": [{"type": "RecordingPanel"})" + extraComponents + R"(],
      "children": [
        {"name": "Frame", "rect": {"size": [400, 500]}, "components": [{"type": "Image", "color": "#336699"}],
         "children": [{"name": "Label", "rect": {"size": [200, 50]},
                       "components": [{"type": "Text", "color": "#FFCC00"}]}]}]})";
}

// A full-screen stand-in panel (a RecordingPanel) with one chain of children
// along the slash path `path`, the last one holding a child named `leaf`.
inline std::string PanelWithChildAt(const std::string& name, const std::string& path, const std::string& leaf) {
    // Builds from the inside out: the leaf comes first and each path part is wrapped around the
    // text so far.
    std::string children = R"({"name": ")" + leaf + R"(", "rect": {"size": [40, 40]}})";
    std::string rest = path;
    std::vector<std::string> parts;
    // Cuts parts off the end, so "a/b/c" is collected as c, b, a. Wrapping in that order leaves a
    // as the outermost child.
    for (size_t at; (at = rest.rfind('/')) != std::string::npos; rest.resize(at)) parts.push_back(rest.substr(at + 1));
    parts.push_back(rest);
    for (const std::string& part : parts)
        children = R"({"name": ")" + part + R"(", "rect": {"size": [100, 100]}, "children": [)" + children + "]}";
    return R"({"name": ")" + name + R"(", "rect": {"size": [720, 1280]}, "components": [{"type": "RecordingPanel"}],
               "children": [)" + children + "]}";
}

class UIKitFixture : public BundleTest::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        // The templates name the panel type by string, so it has to be registered before one of
        // them is instantiated.
        Engine::RegisterComponentType<RecordingPanel>("RecordingPanel", {});
        RecordingPanel::Cleared() = 0;
        // Goes to the builtin folder, outside the "src" folder that is packed below.
        WriteSource(mRoot / "builtin" / "UIRoot.prefab", ReadSource("assets/resources/UIRoot.prefab"));
        Source(kPanelA, PanelTemplate("A"));
        Source(kPanelB, PanelTemplate("B"));
        Source(kShopLike, PanelTemplate("Shop", R"(, {"type": "PanelOpenShop", "Container": "Frame"})"));
        Source(kNotAPanel, R"({"name": "Plain", "rect": {}})");
        if (WithDoor())
            Source(Tavol::Common::TemplateRes::ROLLER_DOOR_PANEL,
                   ReadSource("assets/common/prefab/truck/RollerDoorPanel.prefab"));
        AssetBundles::PackReport report = AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(), BundleTest::kKey);
        ASSERT_TRUE(report.ok) << report.error;
        AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(BundleTest::kKey);
        ResourcesLoad::Instance().Init("Android");
        mHarness = std::make_unique<Tavol::Testing::Harness>();
        // The sink captures this, so TearDown must remove it before the fixture dies. Lines logged
        // before this point, such as those from packing, are not in mLines.
        mInfoSink = Engine::AddLogSink([this](Engine::LogLevel, std::string_view line) { mLines.emplace_back(line); });
        // The panel stack and table are static and could still hold entries from an earlier test
        // in the same process.
        UIKit::ClearUIPanelStack();
        UIKit::Table().Clear();
        ASSERT_NE(UIRoot::Instance(), nullptr);
        if (Rendered()) {
            ASSERT_TRUE(H().UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
        }
    }
    // Panels are cleared while the harness and its scene still exist. The time scale is global, so
    // it is put back to 1 for the next test.
    void TearDown() override {
        UIKit::ClearUIPanelStack();
        UIKit::Table().Clear();
        Engine::Time::SetTimeScale(1.0f);
        Engine::RemoveLogSink(mInfoSink);
        mHarness.reset();
        ResourcesLoad::Instance().Init("Android");
        BundleFixture::TearDown();
    }
    // Returning false leaves the roller door template out of the bundle. SetUp asks this after
    // construction, so an override takes effect.
    virtual bool WithDoor() const { return true; }
    // Pixel tests draw with GL offscreen instead of the null renderer.
    virtual bool Rendered() const { return false; }

    void Source(const std::string& relative, const std::string& bytes) { WriteSource(mRoot / "src" / relative, bytes); }
    // A failed write is reported as a fatal failure but returns only from this helper; the caller
    // goes on.
    static void WriteSource(const std::filesystem::path& file, const std::string& bytes) {
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(file, bytes));
    }

    Tavol::Testing::Harness& H() { return *mHarness; }

    // Where Harness::Tap must press to hit the object's rect centre.
    static glm::vec2 TapPosOf(const Engine::GameObject& object) {
        // An object under no canvas gives (-1, -1). Otherwise the rect's centre is multiplied by
        // the root canvas's scale to get screen pixels and then converted to design units: a rect
        // at x 100, 40 wide, has its centre at 120, which at scale 2 is 240 on the screen.
        Engine::Canvas* canvas = object.GetComponentInParent<Engine::Canvas>();
        if (!canvas) return {-1, -1};
        canvas = canvas->RootCanvas();
        const Engine::RectF r = Engine::CanvasRectOf(*object.GetRectTransform());
        return Engine::Input::ScreenToDesign(glm::vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f} * canvas->ScaleFactor());
    }
    void TapOn(const Engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        H().Tap(TapPosOf(*object));
        H().StepFrames(1);
    }
    UIRoot& Root() { return *UIRoot::Instance(); }

    // References "common.ab" holds on a panel template (0 once the bundle closed).
    static int TemplateRefs(const std::string& path) {
        // The bundle keys its assets by full project path, hence the prefix. A result of 0 does
        // not tell a closed bundle from an open one with no references.
        const auto* bundle = AssetBundles::LoadAssetBundle::Instance().FindBundle("common.ab");
        return bundle ? bundle->RefCount("Assets/AssetsPackage/" + path) : 0;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int LinesContaining(const std::string& part) const {
        int n = 0;
        for (const std::string& l : mLines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    // Returns null both when nothing was opened and when the opened panel is not a RecordingPanel,
    // so check the result before reading its counts.
    static RecordingPanel* Open(const std::string& path, int value = 0, UILevel level = UILevel::Panel,
                                PanelOpenAction action = PanelOpenAction::Scale) {
        return dynamic_cast<RecordingPanel*>(
            UIKit::OpenPanel(path, level, action, "common.ab", std::make_shared<TestData>(value)));
    }

    // Held by pointer so that SetUp can create it after the files are packed and TearDown can end
    // it before the base class cleans up.
    std::unique_ptr<Tavol::Testing::Harness> mHarness;
    std::vector<std::string> mLines;
    int mInfoSink = 0;
};

}  // namespace UIKitTesting
