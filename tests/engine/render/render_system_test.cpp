// What the render system hands the renderer each frame, read back from the
// null renderer: canvases in sorting order then hierarchy order, group alpha,
// clipping, cameras by depth with their overlay stacks, and a zero-sized screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/render/mesh_renderer.h"
#include "engine/backends/null_renderer.h"
#include "engine/render/render_system.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;
using Tavol::Testing::MakeImage;
using Tavol::Testing::MakeRect;

// Items are told apart by their red channel (i / 10).
Color Tag(int i) { return {i / 10.0f, 0, 0, 1}; }

// Adding 0.5 before the cast rounds to the nearest tag. A red of 0.3 times 10 may come out just
// under 3, and plain truncation would turn it into 2. The result keeps the draw order.
std::vector<int> DrawnTags(const NullRenderer& r) {
    std::vector<int> tags;
    for (const auto& item : r.Items()) tags.push_back(static_cast<int>(item.color.r * 10.0f + 0.5f));
    return tags;
}

TEST(RenderSystem, CanvasesDrawBySortingOrderThenHierarchy) {
    Harness h;
    // The front canvas is made first on purpose, so creation order alone would give the wrong
    // result.
    GameObject* front = &h.MakeCanvas("Front", 3)->GetGameObject();
    GameObject* back = &h.MakeCanvas("Back", -1)->GetGameObject();
    MakeImage(front, "f1", {0, 0, 10, 10}, Tag(5));
    GameObject* parent = &MakeImage(back, "b1", {0, 0, 10, 10}, Tag(1))->GetGameObject();
    // A child draws right after its parent and before the parent's next sibling, hence 1, 2, 3
    // within the back canvas.
    MakeImage(parent, "b1child", {0, 0, 10, 10}, Tag(2));
    MakeImage(back, "b2", {0, 0, 10, 10}, Tag(3));
    // A nested canvas with its own sorting order draws as its own pass.
    GameObject* nested = MakeRect(back, "nested", {0, 0, 10, 10});
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    // The nested canvas lives under the one sorted at -1, yet with its own order 9 it draws after
    // the front canvas at 3.
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortingOrder(9);
    MakeImage(nested, "n1", {0, 0, 10, 10}, Tag(9));
    h.StepFrames(1);
    EXPECT_EQ(DrawnTags(*h.GetNullRenderer()), (std::vector<int>{1, 2, 3, 5, 9}));
}

TEST(RenderSystem, GroupAlphaMultipliesAndInvisibleSubtreesAreSkipped) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    GameObject* half = MakeRect(c, "half", {0, 0, 100, 100});
    half->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* quarter = &MakeImage(half, "img", {0, 0, 10, 10}, Color{1, 1, 1, 0.5f})->GetGameObject();
    // This group sits on the same object as the image and still applies to it: 0.5 of the colour,
    // 0.5 of this group and 0.5 of the parent group make 0.125.
    quarter->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* hidden = MakeRect(c, "hidden", {0, 0, 100, 100});
    hidden->AddComponent<CanvasGroup>()->alpha = 0.0f;
    MakeImage(hidden, "never", {0, 0, 10, 10});
    h.StepFrames(1);
    // The image under the group with alpha 0 must produce no item at all, not one with zero alpha.
    ASSERT_EQ(h.GetNullRenderer()->Items().size(), 1u);
    EXPECT_FLOAT_EQ(h.GetNullRenderer()->Items()[0].color.a, 0.125f);
}

TEST(RenderSystem, MaskClipsChildrenButNotItself) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Image* view = MakeImage(c, "view", {100, 100, 200, 200});
    view->GetGameObject().AddComponent<RectMask>();
    MakeImage(&view->GetGameObject(), "child", {0, 0, 400, 400});
    MakeImage(c, "after", {0, 0, 10, 10});
    h.StepFrames(1);
    // Reads the draw list that was handed over, since the clip rectangle is stored on its items.
    // They stand in hierarchy order: view, child, after.
    const auto& items = RenderSystem::Current()->LastFrame().canvases.at(0).list.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].clipped);
    EXPECT_TRUE(items[1].clipped);
    // The child is 400 units wide and the view 200, and the clip is the view's rectangle, not the
    // child's.
    EXPECT_EQ(items[1].clip, (RectF{100, 100, 200, 200}));
    EXPECT_FALSE(items[2].clipped) << "the clip ends with the masked subtree";
}

TEST(RenderSystem, CamerasByDepthWithTheirOverlayStacks) {
    Harness h;
    h.EnableUi();
    auto camera = [](const char* name, float depth) {
        auto* c = GameObject::Create(name)->AddComponent<Camera>();
        c->SetDepth(depth);
        return c;
    };
    // Created first but with the highest base depth, so it must move behind "main".
    Camera* late = camera("late", 5);
    Camera* main = camera("main", 0);
    Camera* overlayA = camera("overlayA", -100);
    Camera* overlayB = camera("overlayB", 100);
    Camera* orphan = camera("orphan", 1);
    for (Camera* o : {overlayA, overlayB, orphan}) o->SetRenderType(CameraRenderType::Overlay);
    // The stack lists B before A although their depths, 100 and -100, say the opposite. Depth
    // orders the base cameras, while the list orders the overlays on a base.
    main->OverlayCameras() = {overlayB, overlayA};
    // At depth 2 it would draw between "main" and "late" if it were enabled.
    Camera* off = camera("off", 2);
    off->SetEnabled(false);
    (void)late;
    h.StepFrames(1);
    std::vector<std::string> names;
    for (const auto& c : h.GetNullRenderer()->Cameras()) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"main", "overlayB", "overlayA", "late"}))
        << "overlays follow their base in stack order; one in no stack and a disabled camera draw nothing";
}

TEST(RenderSystem, CameraCanvasDrawsWithItsCameraAndNotWhenItIsOff) {
    Harness h;
    Canvas* canvas = h.MakeCanvas();
    auto* camera = GameObject::Create("ui camera")->AddComponent<Camera>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    MakeImage(&canvas->GetGameObject(), "img", {0, 0, 10, 10});
    h.StepFrames(1);
    ASSERT_EQ(h.GetNullRenderer()->Items().size(), 1u);
    // The item carries the camera's render id, which ties the canvas to that camera's pass.
    EXPECT_EQ(h.GetNullRenderer()->Items()[0].cameraId, camera->RenderId());
    camera->SetEnabled(false);
    h.StepFrames(1);
    // With its camera off the canvas disappears. It must not fall back to being drawn as an
    // overlay.
    EXPECT_TRUE(h.GetNullRenderer()->Items().empty());
}

TEST(RenderSystem, ZeroSizedScreenDrawsNothingAndRecovers) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    MakeImage(c, "img", {0, 0, 10, 10});
    h.StepFrames(1);
    // The count is taken after a normal frame, so the checks below measure only what the size
    // changes cause.
    const int before = h.GetNullRenderer()->FramesRendered();
    h.SetScreenSize(0, 0);
    h.StepFrames(3);
    // Three steps at 0 x 0 must not reach the renderer at all; a height of zero gives no usable
    // aspect ratio.
    EXPECT_EQ(h.GetNullRenderer()->FramesRendered(), before);
    h.SetScreenSize(1080, 2400);
    h.StepFrames(1);
    // Exactly one more frame shows that the skipped ones were not queued up and drawn later.
    EXPECT_EQ(h.GetNullRenderer()->FramesRendered(), before + 1);
    EXPECT_EQ(h.GetNullRenderer()->Width(), 1080) << "the renderer follows the screen";
}

}  // namespace
}  // namespace Engine
