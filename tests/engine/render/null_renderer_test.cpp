// The frame walk both renderers share, seen through the null renderer:
// camera order, enable flags, culling by layer, begin/end camera listeners and
// the render scale a listener sets for one camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/null_renderer.h"

namespace Engine {
namespace {

// Feeds hand-built RenderFrames to a NullRenderer and reads back what it recorded: the cameras
// drawn, the canvas items, the statistics and a screenshot. Camera supplies the input views and
// Names reduces the recorded ones to their order. Each test owns its renderer, so listeners and
// render scale do not carry over between tests. Render must run before the records are read, and
// the listener tests also depend on the callbacks running around each camera during that call.
RenderCamera Camera(int id, float depth, std::string name) {
    RenderCamera c;
    c.id = id;
    c.depth = depth;
    c.name = std::move(name);
    return c;
}

std::vector<std::string> Names(const NullRenderer& r) {
    std::vector<std::string> out;
    for (const auto& c : r.Cameras()) out.push_back(c.name);
    return out;
}

TEST(NullRenderer, DrawsEnabledCamerasByDepth) {
    NullRenderer r;
    RenderFrame f;
    // Depths 2, -1, 0, 0 sort to main, bg, game, ui. The tie between bg and game needs a stable
    // order.
    f.cameras = {Camera(1, 2, "ui"), Camera(2, -1, "main"), Camera(3, 0, "bg"), Camera(4, 0, "game")};
    f.cameras.push_back(Camera(5, -5, "off"));
    // With the lowest depth of all, this camera would come first if its flag were ignored.
    f.cameras.back().enabled = false;
    r.Render(f);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"main", "bg", "game", "ui"})) << "equal depths keep frame order";
    EXPECT_EQ(r.Stats().camerasDrawn, 4);
}

TEST(NullRenderer, CullingMaskSelectsMeshLayers) {
    NullRenderer r;
    RenderFrame f;
    auto box = Mesh::Box();
    // Only layers 0, 5 and 31 can ever count. The entry without a mesh is skipped, and layer 40
    // has no bit in a 32-bit mask; shifting a 32-bit value that far is undefined in C++, so it has
    // to be ruled out first.
    f.meshes = {{box, nullptr, glm::mat4(1), 0}, {box, nullptr, glm::mat4(1), 5}, {box, nullptr, glm::mat4(1), 31},
                {nullptr, nullptr, glm::mat4(1), 0}, {box, nullptr, glm::mat4(1), 40}};
    struct Case {
        uint32_t mask;
        int meshes;
    };
    // The last mask clears bit 5 alone, which leaves the meshes on layers 0 and 31.
    const Case cases[] = {{0xFFFFFFFFu, 3}, {1u << 5, 1}, {0, 0}, {1u << 31, 1}, {~(1u << 5), 2}};
    for (const Case& c : cases) {
        RenderCamera cam = Camera(1, 0, "c");
        cam.cullingMask = c.mask;
        f.cameras = {cam};
        r.Render(f);
        // One camera after every pass shows that the record starts afresh with each Render, and
        // that a camera whose mask is 0 is still recorded.
        ASSERT_EQ(r.Cameras().size(), 1u);
        EXPECT_EQ(r.Cameras()[0].meshes, c.meshes) << std::hex << c.mask;
    }
}

TEST(NullRenderer, CanvasesDrawWithTheirCameraAndOverlaysLast) {
    NullRenderer r;
    RenderFrame f;
    f.cameras = {Camera(7, 1, "ui"), Camera(8, 0, "game")};
    DrawDesc d;
    d.rect = {1, 2, 3, 4};
    // The canvases are added in a different order from the one expected: camera 8 has the lower
    // depth and draws first, then camera 7, then the two overlays as they were added.
    f.AddCanvas(kOverlayCanvas).list.AddRect(d);
    f.AddCanvas(7).list.AddCircle(d);
    f.AddCanvas(8).list.AddRing(d, 2);
    f.AddCanvas(99).list.AddScrewHead(d, ScrewHeadShape::Hexagonal);  // no such camera: an overlay
    r.Render(f);
    ASSERT_EQ(r.Items().size(), 4u);
    EXPECT_EQ(r.Items()[0].cameraId, 8);
    EXPECT_EQ(r.Items()[0].kind, ShapeKind::Ring);
    EXPECT_EQ(r.Items()[1].cameraId, 7);
    EXPECT_EQ(r.Items()[2].cameraId, kOverlayCanvas);
    EXPECT_EQ(r.Items()[2].kind, ShapeKind::Rect);
    EXPECT_EQ(r.Items()[3].kind, ShapeKind::ScrewHead);
}

TEST(NullRenderer, ItemsOfSeveralCanvasesSortTogether) {
    NullRenderer r;
    RenderFrame f;
    DrawDesc d;
    d.order = 1000;  // a box lid with its own canvas above every board layer
    f.AddCanvas().list.AddRect(d);
    d.order = 100;
    f.AddCanvas().list.AddCircle(d);
    d.order = 1000;
    // Adding to the second canvas again gives orders 1000 in the first canvas and 100 and 1000 in
    // the second. Drawing canvas by canvas would put the Rect first; sorting them together puts
    // the Circle first.
    f.canvases[1].list.AddRing(d, 1);
    r.Render(f);
    ASSERT_EQ(r.Items().size(), 3u);
    EXPECT_EQ(r.Items()[0].kind, ShapeKind::Circle);
    EXPECT_EQ(r.Items()[1].kind, ShapeKind::Rect) << "equal order: the earlier canvas first";
    EXPECT_EQ(r.Items()[2].kind, ShapeKind::Ring);
}

TEST(NullRenderer, ListenersBracketEachCameraAndMayRemoveThemselves) {
    NullRenderer r;
    std::vector<std::string> log;
    // Declared ahead of the listener and captured by reference, because the id exists only once
    // the registration has returned. The lambda reads it later, during Render.
    int selfRemoving = 0;
    r.AddBeginCameraListener([&](const RenderCamera& c) { log.push_back("begin " + c.name); });
    r.AddEndCameraListener([&](const RenderCamera& c) { log.push_back("end " + c.name); });
    selfRemoving = r.AddBeginCameraListener([&](const RenderCamera& c) {
        log.push_back("once " + c.name);
        // The listener goes away while listeners are being called, and the first begin listener
        // must still run for the next camera.
        r.RemoveCameraListener(selfRemoving);
    });
    RenderFrame f;
    f.cameras = {Camera(1, 1, "b"), Camera(2, 0, "a")};
    r.Render(f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin a", "once a", "end a", "begin b", "end b"}));
}

TEST(NullRenderer, RenderScaleGuardForOneCamera) {
    // The pattern of a component that keeps one camera at full scale: remember
    // and set 1 when that camera begins, restore when it ends.
    NullRenderer r;
    r.SetRenderScale(0.7f);
    float remembered = 0;
    r.AddBeginCameraListener([&](const RenderCamera& c) {
        if (c.name != "ui") return;
        // The old scale has to be read before 1 is set; the other way round, the end listener
        // would restore 1.
        remembered = r.RenderScale();
        r.SetRenderScale(1.0f);
    });
    r.AddEndCameraListener([&](const RenderCamera& c) {
        if (c.name == "ui") r.SetRenderScale(remembered);
    });
    RenderFrame f;
    // "ui" sits between two others, so "top" shows that 0.7 is back before the next camera is
    // recorded.
    f.cameras = {Camera(1, 0, "game"), Camera(2, 1, "ui"), Camera(3, 2, "top")};
    r.Render(f);
    ASSERT_EQ(r.Cameras().size(), 3u);
    EXPECT_FLOAT_EQ(r.Cameras()[0].renderScale, 0.7f);
    EXPECT_FLOAT_EQ(r.Cameras()[1].renderScale, 1.0f);
    EXPECT_FLOAT_EQ(r.Cameras()[2].renderScale, 0.7f);
    EXPECT_FLOAT_EQ(r.RenderScale(), 0.7f);
}

TEST(NullRenderer, RenderScaleIsClampedAndRejectsNaN) {
    NullRenderer r;
    struct Case {
        float in, out;
    };
    const Case cases[] = {{0.5f, 0.5f}, {0.0f, 0.1f}, {-3.0f, 0.1f}, {5.0f, 2.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        r.SetRenderScale(c.in);
        EXPECT_FLOAT_EQ(r.RenderScale(), c.out) << c.in;
    }
    // NaN fails every ordered comparison, so a clamp made only of < and > can let it through.
    r.SetRenderScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(r.RenderScale(), 1.0f);
}

TEST(NullRenderer, ScreenshotHasTheFrameSize) {
    // A size of zero or less is raised to 1, and Resize then sets the real one.
    NullRenderer r(0, -4);
    EXPECT_EQ(r.Width(), 1);
    r.Resize(36, 64);
    RenderFrame f;
    f.background = Color::Rgba8(10, 20, 30);
    r.Render(f);
    Bitmap shot = r.Screenshot();
    EXPECT_EQ(shot.width, 36);
    EXPECT_EQ(shot.height, 64);
    // Channel 2 is blue. Nothing else is drawn, so any pixel shows the background.
    EXPECT_EQ(shot.At(5, 5)[2], 30);
}

}  // namespace
}  // namespace Engine
