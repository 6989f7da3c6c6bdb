// The sandbox scene rendered with GL offscreen, read back pixel by pixel: the
// 3D cube shows lit behind the canvas, the UI draws its shapes, nine-slice
// panel, text in two faces, the icon glyph and a clipped scroll list, and a
// tap on the button reaches it through the whole input path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"
#include "tests/support/harness.h"
#include "tools/sandbox/sandbox_scene.h"

namespace Tavol::Sandbox {
namespace {

using Testing::Harness;

// Draws the sandbox scene with a real GL renderer and judges the result by its pixels. SetUp
// starts the renderer, builds the scene, steps two frames and keeps one screenshot. The colour
// tests read that picture through At, Near and Count, in design coordinates with y up. The tap
// test works on the live harness and scene instead, so the stored picture does not show what it
// does.
struct Rgb {
    int r, g, b;
};

// GoogleTest builds a new fixture for each test, so the click count and the screenshot start fresh
// every time.
class SandboxSceneTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test reads pixels from a
    // missing picture. The renderer has to be chosen before the scene is built and the frames are
    // stepped.
    void SetUp() override {
        ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
        BuildSandboxScene(scene, std::filesystem::path(TAVOL_BINARY_DIR) / "builtin" / "fonts");
        h.StepFrames(2);
        shot = h.GetRenderer()->Screenshot();
        // At relies on this exact size: one design unit is one pixel, and its flip uses 1279 as
        // the last row.
        ASSERT_EQ(shot.width, 720);
        ASSERT_EQ(shot.height, 1280);
    }
    // The pixel at a design position (y up).
    Rgb At(int x, int y) const {
        // Bitmap rows count from the top, so design y 0 is row 1279 and y 1279 is row 0. Callers
        // keep x within 0 to 719 and y within 0 to 1279.
        const uint8_t* p = shot.At(x, 1279 - y);
        return {p[0], p[1], p[2]};
    }
    // Each channel may differ by tol steps out of 255, which leaves room for blending and rounding
    // in GL. Alpha is not compared.
    static bool Near(Rgb a, Engine::Color c, int tol = 6) {
        return std::abs(a.r - static_cast<int>(c.r * 255 + 0.5f)) <= tol &&
               std::abs(a.g - static_cast<int>(c.g * 255 + 0.5f)) <= tol &&
               std::abs(a.b - static_cast<int>(c.b * 255 + 0.5f)) <= tol;
    }
    // Pixels in a design rect that pass a test.
    template <class Pred>
    int Count(Engine::RectF r, Pred pred) const {
        // The right and top edges are excluded, so a 220 x 50 rect tests 11000 pixels.
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x)
                if (pred(At(x, y))) ++n;
        return n;
    }

    // Members are destroyed in reverse order, so the harness outlives the scene that was built
    // while it ran.
    Harness h;
    SandboxScene scene;
    Engine::Bitmap shot;
};

TEST_F(SandboxSceneTest, ButtonAndShapesShowTheirColours) {
    EXPECT_TRUE(Near(At(250, 345), kButtonColor)) << "button left of its label";
    EXPECT_TRUE(Near(At(90, 1190), kCircleColor)) << "circle centre";
    EXPECT_TRUE(Near(At(5, 5), kBackground)) << "camera background where nothing is drawn";
    EXPECT_FALSE(Near(At(221, 301), kButtonColor)) << "the rounded corner is cut off";
}

TEST_F(SandboxSceneTest, NineSlicePanelKeepsItsBorderAndFillsItsMiddle) {
    // The offsets count from the panel's left edge: 3 is inside the 8-unit border and 12 is just
    // past it. A border that stretched with the panel would still be dark at 12.
    const Rgb border = At(static_cast<int>(kPanelRect.x) + 3, static_cast<int>(kPanelRect.y) + 130);
    const Rgb middle = At(static_cast<int>(kPanelRect.x) + 30, static_cast<int>(kPanelRect.y) + 30);
    EXPECT_TRUE(Near(border, Engine::Color::Rgba8(40, 60, 120)));
    EXPECT_TRUE(Near(middle, Engine::Color::Rgba8(235, 235, 242)));
    const Rgb pastBorder = At(static_cast<int>(kPanelRect.x) + 12, static_cast<int>(kPanelRect.y) + 130);
    EXPECT_TRUE(Near(pastBorder, Engine::Color::Rgba8(235, 235, 242))) << "the border stays 8 units wide";
}

TEST_F(SandboxSceneTest, TextInBothFacesAndTheIconAreDrawn) {
    // The limits are on the channel sum, which runs from 0 to 765. The counts below are only lower
    // bounds, so smoothed glyph edges do no harm.
    auto dark = [](Rgb p) { return p.r + p.g + p.b < 200; };
    auto bright = [](Rgb p) { return p.r + p.g + p.b > 600; };
    auto yellow = [](Rgb p) { return p.r > 200 && p.g > 160 && p.b < 90; };
    const int regular = Count(kRegularTextRect, dark);
    const int boldInk = Count(kBoldTextRect, dark);
    EXPECT_GT(regular, 300);
    EXPECT_GT(boldInk, 300);
    EXPECT_GT(Count(kTitleRect, bright), 300) << "white title over the background";
    EXPECT_GT(Count(kIconRect, yellow), 500) << "the star glyph";
    EXPECT_GT(Count({250, 320, 220, 50}, bright), 100) << "the button's label";
}

TEST_F(SandboxSceneTest, CubeIsLitBehindTheCanvas) {
    // The cube's centre projects to x 360, y 640 + 2.2 / (10 tan 30deg) * 640.
    const Rgb centre = At(360, 884);
    EXPECT_GT(centre.r, 120) << "lit well above the ambient share (about 57)";
    EXPECT_GT(centre.r, 3 * centre.g);
    EXPECT_GT(centre.r, 3 * centre.b);
    // Faces turned differently to the light differ in brightness.
    int lo = 255, hi = 0;
    for (int y = 800; y <= 960; y += 8)
        for (int x = 290; x <= 430; x += 8) {
            const Rgb p = At(x, y);
            // Only clearly red pixels count as cube. This keeps the background, which the grid may
            // also touch, from creating a brightness difference of its own.
            if (p.r > 2 * p.g + 20) {
                lo = std::min(lo, p.r);
                hi = std::max(hi, p.r);
            }
        }
    // If no sample passed the filter, lo stays 255 and hi stays 0, and -255 fails the check too.
    EXPECT_GT(hi - lo, 20);
}

TEST_F(SandboxSceneTest, ScrollListIsClippedToItsView) {
    // One column is sampled at three heights, with y up: 224 inside the view, 30 below it and 280
    // above it.
    EXPECT_TRUE(Near(At(100, 224), Engine::Color::Rgba8(70, 160, 140))) << "first row at the top of the view";
    EXPECT_TRUE(Near(At(100, 30), kBackground)) << "rows below the view are cut away";
    EXPECT_TRUE(Near(At(100, 280), kBackground)) << "nothing spills above the view";
}

TEST_F(SandboxSceneTest, TapOnTheButtonClicksItAndTheScreenshotIsWritten) {
    // Touch positions use the same y-up coordinates as At; 345 is the height at which the button's
    // colour was sampled.
    h.Tap({360, 345});
    EXPECT_EQ(scene.clicks, 1);
    // The drag starts below the button and moves away from it, so the count has to stay at 1.
    h.Drag({360, 200}, {360, 120}, 4);
    EXPECT_EQ(scene.clicks, 1);
    const auto path = h.DataDir() / "sandbox.png";
    ASSERT_TRUE(h.SaveScreenshot(path));
    // Loading the file again proves that a readable image was written, not merely that the call
    // reported success.
    const auto loaded = Engine::LoadImageFile(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, 720);
    EXPECT_EQ(loaded->height, 1280);
}

}  // namespace
}  // namespace Tavol::Sandbox
