// The GL renderer drawn offscreen (SDL's offscreen driver over Mesa's
// software GL) and read back pixel by pixel. These tests need GL: when no
// context can be made they fail, they never skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/backends/gl_context.h"
#include "engine/backends/gl_renderer.h"

namespace Engine {
namespace {

// The target is 720x1280 so that one canvas unit covers one pixel, which lets the tests probe
// pixels with the same numbers they draw with.
constexpr int kW = 720, kH = 1280;
const std::string kFont = std::string(TAVOL_BINARY_DIR) + "/builtin/fonts/DejaVuSans.ttf";

// The channels are ints so that a failure message prints them as numbers; bytes would be streamed
// as characters.
struct Rgba {
    int r, g, b, a;
};

// One window and one renderer serve the tests of this fixture and of fixtures derived from it.
// State left on the renderer therefore carries over to the next test: SetUp restores the size and
// the render scale, but a test that adds camera listeners has to remove them itself.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A derived fixture inherits this function and googletest calls it again for that suite,
        // so the second call has to keep the renderer that already exists.
        if (sRenderer) return;
        // The final 0 means an existing value is not overwritten, so a video driver chosen in the
        // environment wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        sWindow = RenderWindow::Create("gl test", kW, kH, true, &error).release();
        ASSERT_NE(sWindow, nullptr) << "no GL context offscreen: " << error;
        // Needs the window first: the renderer is told whether the context that came with it is
        // GLES.
        sRenderer = GlRenderer::Create(kW, kH, sWindow->IsGles(), &error).release();
        ASSERT_NE(sRenderer, nullptr) << "GL renderer failed: " << error;
    }
    // The window and renderer live until the process ends: unloading the GL
    // driver of SDL's offscreen video loses a few bytes inside the driver,
    // which the leak checker would report against this test program.
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // sRenderer without checking it.
        ASSERT_NE(sRenderer, nullptr) << "GL did not start; see the suite set-up failure";
        // Undoes what an earlier test may have left behind, such as a 360x640 target or a render
        // scale of 0.5.
        sRenderer->Resize(kW, kH);
        sRenderer->SetRenderScale(1.0f);
    }

    // Renders and takes the screenshot.
    void Draw(const RenderFrame& f) {
        sRenderer->Render(f);
        mShot = sRenderer->Screenshot();
        // A fatal assertion leaves just this function, not the calling test, so after a size
        // mismatch the test still goes on to its probes.
        ASSERT_EQ(mShot.width, kW);
        ASSERT_EQ(mShot.height, kH);
    }
    // The pixel at canvas position (x, y): y counted upwards from the bottom, as the canvas does.
    Rgba At(int x, int y) const {
        // The bitmap stores its top row first, so the canvas row has to be mirrored: y 0 reads
        // bitmap row 1279 and y 1279 reads row 0.
        const uint8_t* p = mShot.At(x, kH - 1 - y);
        return {p[0], p[1], p[2], p[3]};
    }
    static bool Near(Rgba a, Rgba b, int tol = 3) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    // Fields that are not passed keep the DrawDesc defaults. With the default order of 0, items on
    // one canvas draw in the order they were added.
    static DrawDesc Desc(RectF r, Color c, int order = 0) {
        DrawDesc d;
        d.rect = r;
        d.color = c;
        d.order = order;
        return d;
    }

    static RenderWindow* sWindow;
    static GlRenderer* sRenderer;
    // The picture from the latest Draw, which At reads. Each test runs on a new fixture object, so
    // no picture carries over from another test.
    Bitmap mShot;
};

RenderWindow* GlRendererTest::sWindow = nullptr;
GlRenderer* GlRendererTest::sRenderer = nullptr;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlackPx{0, 0, 0, 255},
    kWhitePx{255, 255, 255, 255};

::testing::AssertionResult Is(Rgba got, Rgba want, int tol = 3) {
    // Each channel must be within the tolerance on its own. Alpha is left out of the comparison,
    // so a test that cares about it has to look at the bitmap itself.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") wanted ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

TEST_F(GlRendererTest, RectLandsOnItsPixels) {
    RenderFrame f;
    f.AddCanvas().list.AddRect(Desc({100, 200, 50, 60}, {1, 0, 0, 1}));
    Draw(f);
    // The rect covers x 100..149 and y 200..259. Its left and bottom edges belong to it while x
    // 150 and y 260 do not, so the probes sit on both sides of each edge to catch a shift of a
    // single pixel.
    EXPECT_TRUE(Is(At(125, 230), kRed));
    EXPECT_TRUE(Is(At(100, 200), kRed)) << "lower-left pixel";
    EXPECT_TRUE(Is(At(149, 259), kRed)) << "upper-right pixel";
    EXPECT_TRUE(Is(At(99, 230), kBlackPx));
    EXPECT_TRUE(Is(At(150, 230), kBlackPx));
    EXPECT_TRUE(Is(At(125, 199), kBlackPx));
    EXPECT_TRUE(Is(At(125, 260), kBlackPx));
    // The screenshot is top row first: the rect is near the bottom of the picture.
    EXPECT_EQ(mShot.At(125, kH - 1 - 230)[0], 255);
}

TEST_F(GlRendererTest, RoundedCornersShowTheBackground) {
    RenderFrame f;
    f.background = Color::Rgba8(0, 0, 255);
    f.AddCanvas().list.AddRoundedRect(Desc({100, 100, 200, 200}, kWhite), 50);
    f.AddCanvas().list.AddRoundedRect(Desc({400, 100, 200, 200}, kWhite), 40, 10);  // outline only
    Draw(f);
    // The lower-left corner arc has its centre at (150, 150) and radius 50. The point (102, 102)
    // is about 68 away from that centre, so it lies inside the rect but outside the rounded shape.
    EXPECT_TRUE(Is(At(102, 102), kBlue)) << "corner";
    EXPECT_TRUE(Is(At(297, 297), kBlue)) << "corner";
    EXPECT_TRUE(Is(At(200, 200), kWhitePx)) << "centre";
    EXPECT_TRUE(Is(At(101, 200), kWhitePx)) << "middle of the left edge";
    EXPECT_TRUE(Is(At(200, 298), kWhitePx)) << "middle of the top edge";
    // The border is 10 wide and starts at x 400, so x 404 lies in it, while (500, 200) is the
    // hollow centre.
    EXPECT_TRUE(Is(At(404, 200), kWhitePx)) << "outline";
    EXPECT_TRUE(Is(At(500, 200), kBlue)) << "inside the outline";
}

TEST_F(GlRendererTest, HigherOrderWinsAndEqualOrderKeepsSubmission) {
    struct Case {
        const char* name;
        int redOrder, greenOrder;
        Rgba expected;  // red is added first
    };
    const Case cases[] = {
        {"red above", 5, 1, kRed},
        {"green above", 1, 5, kGreen},
        {"equal: the later wins", 3, 3, kGreen},
    };
    for (const Case& c : cases) {
        RenderFrame f;
        DrawList2D& list = f.AddCanvas().list;
        // The squares overlap from 150 to 200 on both axes. The probe at 175 shows which one is on
        // top, and the probes at 120 and 230 show that the losing square was still drawn.
        list.AddRect(Desc({100, 100, 100, 100}, {1, 0, 0, 1}, c.redOrder));
        list.AddRect(Desc({150, 150, 100, 100}, {0, 1, 0, 1}, c.greenOrder));
        Draw(f);
        EXPECT_TRUE(Is(At(175, 175), c.expected)) << c.name;
        EXPECT_TRUE(Is(At(120, 120), kRed)) << c.name;
        EXPECT_TRUE(Is(At(230, 230), kGreen)) << c.name;
    }
}

TEST_F(GlRendererTest, ClipsHideOutsideAndNestedClipsIntersect) {
    RenderFrame f;
    DrawList2D& list = f.AddCanvas().list;
    // The clip ends at x 360 exclusively, so 359 is still red and 360 is black although the rect
    // itself runs on to 720.
    list.PushClip({0, 0, 360, 1280});
    list.AddRect(Desc({0, 600, 720, 100}, {1, 0, 0, 1}));
    list.PushClip({200, 0, 400, 500});  // meets the outer clip in x 200..360
    list.AddRect(Desc({0, 100, 720, 100}, {0, 1, 0, 1}));
    list.PopClip();
    list.PopClip();
    list.AddRect(Desc({0, 900, 720, 50}, {0, 0, 1, 1}));
    Draw(f);
    EXPECT_TRUE(Is(At(100, 650), kRed));
    EXPECT_TRUE(Is(At(359, 650), kRed));
    EXPECT_TRUE(Is(At(360, 650), kBlackPx));
    EXPECT_TRUE(Is(At(600, 650), kBlackPx));
    EXPECT_TRUE(Is(At(199, 150), kBlackPx));
    EXPECT_TRUE(Is(At(250, 150), kGreen));
    // This point lies within the inner clip's own x range of 200..600, so it is black just because
    // the outer clip still applies. An inner clip that replaced the outer one would leave it
    // green.
    EXPECT_TRUE(Is(At(400, 150), kBlackPx));
    EXPECT_TRUE(Is(At(700, 920), kBlue)) << "after the pops nothing clips";
}

TEST_F(GlRendererTest, HalfAlphaMixesWithWhatIsBelow) {
    RenderFrame f;
    DrawList2D& list = f.AddCanvas().list;
    list.AddRect(Desc({0, 0, 400, 400}, {0, 0, 1, 1}));
    list.AddRect(Desc({0, 0, 400, 400}, {1, 0, 0, 0.5f}));
    list.AddRect(Desc({500, 0, 100, 100}, Color{0, 1, 0, 1}.WithAlpha(0.0f)));
    Draw(f);
    // Half of 255 is 127.5, which may round either way in each channel, so the comparison needs
    // its small tolerance.
    EXPECT_TRUE(Is(At(200, 200), {128, 0, 127, 255}, 3));
    EXPECT_TRUE(Is(At(550, 50), kBlackPx)) << "fully transparent draws nothing";
}

TEST_F(GlRendererTest, TextDrawsInsideItsRectOnly) {
    RenderFrame f;
    TextStyle style;
    style.fontPath = kFont;
    style.size = 48;
    style.color = kWhite;
    style.alignment = TextAnchor::MiddleCenter;
    const RectF rect{100, 500, 500, 200};
    f.AddCanvas().list.AddText(Desc(rect, kWhite), "Tornaval 123", style);
    Draw(f);
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Rgba p = At(x, y);
            // Even a faint antialiased pixel counts as text, which makes the zero expected outside
            // the rect a strict check.
            if (p.r + p.g + p.b == 0) continue;
            if (rect.Contains(static_cast<float>(x), static_cast<float>(y))) ++inside;
            else ++outside;
        }
    }
    // A lower bound on coverage rather than an exact picture, so small differences in how glyphs
    // are rasterised do not matter.
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

TEST_F(GlRendererTest, IconGlyphDraws) {
    RenderFrame f;
    const std::string icons = std::string(TAVOL_BINARY_DIR) + "/builtin/fonts/fontawesome-webfont.ttf";
    f.AddCanvas().list.AddIcon(Desc({300, 300, 100, 100}, {1, 0, 0, 1}), icons, 0xF0C8, 80);  // a filled square
    Draw(f);
    EXPECT_TRUE(Is(At(350, 350), kRed));
    // Above the icon's box, which ends at y 400.
    EXPECT_TRUE(Is(At(310, 500), kBlackPx));
}

TEST_F(GlRendererTest, ScrewHeadsHaveTheirShapes) {
    // Probe points relative to the centre, in units of the head's radius (50 px).
    struct Case {
        ScrewHeadShape shape;
        float px, py;
        bool filled;
    };
    const Case cases[] = {
        {ScrewHeadShape::Cross, 0, 0, true},       {ScrewHeadShape::Cross, 0.9f, 0, true},
        {ScrewHeadShape::Cross, 0.6f, 0.6f, false}, {ScrewHeadShape::Triangle, 0, 0.7f, true},
        {ScrewHeadShape::Triangle, 0.6f, 0.6f, false}, {ScrewHeadShape::Triangle, -0.9f, -0.95f, false},
        {ScrewHeadShape::Quadrangle, 0.6f, 0.6f, true}, {ScrewHeadShape::Quadrangle, 0.95f, 0.95f, false},
        {ScrewHeadShape::Hexagonal, 0.6f, 0.6f, true}, {ScrewHeadShape::Hexagonal, 0.95f, 0.1f, false},
        {ScrewHeadShape::Hexagonal, 0, 0.8f, true},
    };
    RenderFrame f;
    DrawList2D& list = f.AddCanvas().list;
    // The heads stand 150 apart, with centres at x 150, 300, 450 and 600. The cast needs the four
    // shapes to have the values 0 to 3, and the probes below turn the shape back into its position
    // with the same number.
    for (int s = 0; s < 4; ++s) list.AddScrewHead(Desc({100.0f + s * 150, 600, 100, 100}, kWhite), static_cast<ScrewHeadShape>(s));
    Draw(f);
    for (const Case& c : cases) {
        const int s = static_cast<int>(c.shape);
        // The offsets are cut towards zero to whole pixels: 0.6 becomes 30 and 0.95 becomes 47,
        // which is still inside the 100 px box. A black pixel there is due to the head's shape and
        // not to the end of its rect.
        const int x = 150 + s * 150 + static_cast<int>(c.px * 50), y = 650 + static_cast<int>(c.py * 50);
        // The wide tolerance accepts a pixel that is slightly blended near an edge, and still
        // keeps white and black far apart.
        EXPECT_TRUE(Is(At(x, y), c.filled ? kWhitePx : kBlackPx, 40))
            << "shape " << s << " at (" << c.px << ", " << c.py << ")";
    }
}

TEST_F(GlRendererTest, FillAmountCutsTheItem) {
    RenderFrame f;
    DrawList2D& list = f.AddCanvas().list;
    DrawDesc h = Desc({0, 0, 200, 100}, {1, 0, 0, 1});
    // Half of 200 leaves x 0..100 filled, so the probe at 50 is red and the one at 150 is cut
    // away.
    h.fill = {FillMethod::Horizontal, 0.5f, 0, true};
    list.AddRect(h);
    DrawDesc v = Desc({300, 0, 100, 200}, {0, 1, 0, 1});
    // A quarter of 200 is 50, so y 150..200 remains. The probe at y 100 would still be green if
    // half the height were filled from the bottom up to and past it.
    v.fill = {FillMethod::Vertical, 0.25f, 1, true};  // from the top
    list.AddRect(v);
    DrawDesc radial = Desc({100, 400, 200, 200}, {0, 0, 1, 1});
    radial.fill = {FillMethod::Radial360, 0.25f, 2, true};  // a quarter clockwise from the top
    list.AddCircle(radial);
    Draw(f);
    EXPECT_TRUE(Is(At(50, 50), kRed));
    EXPECT_TRUE(Is(At(150, 50), kBlackPx));
    EXPECT_TRUE(Is(At(350, 190), kGreen));
    EXPECT_TRUE(Is(At(350, 100), kBlackPx));
    // The circle's centre is (200, 500) and its radius 100. These probes are about 71 from the
    // centre, well within the full circle, so black means the fill cut that quarter away.
    EXPECT_TRUE(Is(At(250, 550), kBlue)) << "upper right quarter";
    EXPECT_TRUE(Is(At(150, 550), kBlackPx)) << "upper left quarter";
    EXPECT_TRUE(Is(At(250, 450), kBlackPx)) << "lower right quarter";
}

TEST_F(GlRendererTest, SpritesKeepTheirOrientationAndNineSliceKeepsBorders) {
    // 2x2: top row red, green; bottom row blue, white.
    Bitmap b(2, 2);
    const uint8_t px[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i) std::copy(px[i], px[i] + 4, b.pixels.begin() + i * 4);
    // Going through PNG encoding and decoding puts the row order of both under test along with the
    // drawing.
    auto tex = Texture::FromPng(EncodePng(b), "quad");
    ASSERT_NE(tex, nullptr);
    // Nearest filtering keeps texels from blending, so each one becomes a flat 100x100 block when
    // the 2x2 image is drawn at 200x200.
    tex->SetFilter(TextureFilter::Nearest);
    // 3x3 panel: a red frame around a green middle, 1-texel borders.
    Bitmap p(3, 3, {1, 0, 0, 1});
    // The panel starts out red, so changing red and green is enough: blue is already 0 and alpha
    // already full.
    uint8_t* mid = p.At(1, 1);
    mid[0] = 0;
    mid[1] = 255;
    auto panel = Texture::FromBitmap(p, "panel");
    panel->SetFilter(TextureFilter::Nearest);

    RenderFrame f;
    DrawList2D& list = f.AddCanvas().list;
    list.AddSprite(Desc({0, 0, 200, 200}, kWhite), Sprite{tex, {}, {}});
    // The factor of 10 turns the 1-texel borders into 10 px. The panel spans x 300..700 and y
    // 300..500, so the left border is x 300..310 and the top border y 490..500. Plain stretching
    // would make the left border about 133 px wide.
    list.AddNineSlice(Desc({300, 300, 400, 200}, kWhite), Sprite{panel, {}, {1, 1, 1, 1}}, 10.0f);
    Draw(f);
    EXPECT_TRUE(Is(At(50, 150), kRed)) << "top left";
    EXPECT_TRUE(Is(At(150, 150), kGreen)) << "top right";
    EXPECT_TRUE(Is(At(50, 50), kBlue)) << "bottom left";
    EXPECT_TRUE(Is(At(150, 50), kWhitePx)) << "bottom right";
    EXPECT_TRUE(Is(At(305, 400), kRed)) << "left border, 10 px wide";
    EXPECT_TRUE(Is(At(315, 400), kGreen)) << "stretched middle";
    EXPECT_TRUE(Is(At(500, 495), kRed)) << "top border";
    EXPECT_TRUE(Is(At(500, 485), kGreen));
}

TEST_F(GlRendererTest, LitFaceIsBrighterThanTheDarkFace) {
    RenderFrame f;
    RenderCamera cam;
    cam.id = 1;
    cam.position = {0, 0, -5};
    cam.background = Color::Rgba8(0, 0, 0);
    f.cameras = {cam};
    auto material = std::make_shared<Material>();
    material->SetColor("_Color", kWhite);
    // Turned 45 degrees about y: the camera sees a face towards -x (left) and one towards +x (right).
    const glm::mat4 world = glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0));
    f.meshes.push_back({Mesh::Box(glm::vec3(1.5f)), material, world, 0});
    // The visible faces have normals near (0.7, 0, -0.7) on the right and (-0.7, 0, -0.7) on the
    // left. Their cosines with the direction back to the light are about 0.83 and -0.55, so the
    // left face is turned away from it.
    f.light.direction = {-1, 0, 0.2f};  // travels towards -x: faces pointing +x are lit
    f.ambient = {0.1f, 0.1f, 0.1f, 1};
    Draw(f);
    const Rgba left = At(kW / 2 - 60, kH / 2), right = At(kW / 2 + 60, kH / 2);
    EXPECT_GT(left.r, 0) << "the dark face still gets ambient";
    // The margin of 60 rules out a pass from rounding or from ambient light, which is the same for
    // both faces.
    EXPECT_GT(right.r, left.r + 60) << "lit " << right.r << " vs dark " << left.r;
    EXPECT_TRUE(Is(At(20, 20), kBlackPx)) << "background around the cube";
}

TEST_F(GlRendererTest, DepthBufferHidesTheFartherMesh) {
    RenderFrame f;
    RenderCamera cam;
    cam.id = 1;
    f.cameras = {cam};
    // An unlit material shows its colour unshaded, so the probe can expect full green or full red
    // whatever the light is.
    auto red = std::make_shared<Material>(std::string(kUnlitShader));
    red->SetColor("_Color", {1, 0, 0, 1});
    auto green = std::make_shared<Material>(std::string(kUnlitShader));
    green->SetColor("_Color", {0, 1, 0, 1});
    // The nearer (green) box is submitted first; the farther red one must not paint over it.
    f.meshes.push_back({Mesh::Box(), green, glm::translate(glm::mat4(1), glm::vec3(0, 0, -2)), 0});
    f.meshes.push_back({Mesh::Box(glm::vec3(3)), red, glm::translate(glm::mat4(1), glm::vec3(0, 0, 3)), 0});
    Draw(f);
    EXPECT_TRUE(Is(At(kW / 2, kH / 2), kGreen));
}

TEST_F(GlRendererTest, CamerasStackCullAndClearAsTold) {
    RenderFrame f;
    RenderCamera back;
    back.id = 1;
    back.depth = 0;
    back.background = {0, 0, 1, 1};
    RenderCamera front;
    front.id = 2;
    front.depth = 1;
    front.clearColor = false;
    // A bit mask over mesh layers: bit 3 lets layer 3 through and stops layer 4.
    front.cullingMask = 1u << 3;
    // Listed against their depth values on purpose, so drawing in list order would let the back
    // camera's clear wipe out the front camera's picture.
    f.cameras = {front, back};
    auto red = std::make_shared<Material>(std::string(kUnlitShader));
    red->SetColor("_Color", {1, 0, 0, 1});
    f.meshes.push_back({Mesh::Box(), red, glm::mat4(1), 3});
    f.meshes.push_back({Mesh::Box(glm::vec3(8)), red, glm::mat4(1), 4});  // culled by the front camera...
    back.cullingMask = 0;                                                  // ...and by the back one
    // The vector holds copies, so the changed mask has to be stored again to have an effect.
    f.cameras[1] = back;
    // The argument is a camera id, which ties this canvas to the front camera.
    f.AddCanvas(2).list.AddRect(Desc({0, 0, 100, 100}, {0, 1, 0, 1}));
    Draw(f);
    EXPECT_TRUE(Is(At(kW / 2, kH / 2), kRed)) << "the front camera's mesh";
    EXPECT_TRUE(Is(At(kW / 2, kH - 50), kBlue)) << "the back camera's clear shows through";
    EXPECT_TRUE(Is(At(50, 50), kGreen)) << "the front camera's canvas";
    // A camera whose mask lets no mesh through still counts as drawn, because it clears. Of the
    // two submitted meshes, one is drawn by one camera.
    EXPECT_EQ(sRenderer->Stats().camerasDrawn, 2);
    EXPECT_EQ(sRenderer->Stats().meshesDrawn, 1);
}

TEST_F(GlRendererTest, HalfRenderScaleStillFillsTheScreen) {
    sRenderer->SetRenderScale(0.5f);
    RenderFrame f;
    RenderCamera cam;
    cam.id = 1;
    cam.background = {1, 0, 0, 1};
    f.cameras = {cam};
    // At half scale the cameras draw into fewer pixels and the result is stretched over the
    // screen. This canvas belongs to camera 1 and must still cover the upper right quarter after
    // that.
    f.AddCanvas(1).list.AddRect(Desc({360, 640, 360, 640}, {0, 0, 1, 1}));
    f.AddCanvas().list.AddRect(Desc({0, 0, 10, 10}, {0, 1, 0, 1}));  // overlay at full scale
    Draw(f);
    // Points near the left, right and top edges and one in the middle, away from both rects. An
    // image that was not stretched would leave some of them without the camera's red.
    for (auto [x, y] : {std::pair{1, 1000}, {kW - 2, 20}, {200, kH - 2}, {300, 300}}) {
        EXPECT_TRUE(Is(At(x, y), kRed)) << x << "," << y;
    }
    EXPECT_TRUE(Is(At(kW - 2, kH - 2), kBlue));
    // This probe and the next keep 10 and 20 px away from the corner at (360, 640), so blending
    // along the stretched edge does not affect them.
    EXPECT_TRUE(Is(At(370, 650), kBlue));
    EXPECT_TRUE(Is(At(340, 620), kRed));
    EXPECT_TRUE(Is(At(5, 5), kGreen));
}

TEST_F(GlRendererTest, ScaledCameraOverAnEarlierOneKeepsWhatItDrew) {
    // The back camera draws at full scale (a listener holds it at 1), the front
    // one at half scale without clearing: the back camera's picture must survive.
    sRenderer->SetRenderScale(0.5f);
    float kept = 0;
    // For camera 1 the scale goes from 0.5 to 1 before it draws and back to 0.5 when it ends, so
    // camera 2 draws at half scale. The callback refers to the local variable kept, so it must be
    // removed before this test returns.
    const int begin = sRenderer->AddBeginCameraListener([&](const RenderCamera& c) {
        if (c.id != 1) return;
        kept = sRenderer->RenderScale();
        sRenderer->SetRenderScale(1.0f);
    });
    const int end = sRenderer->AddEndCameraListener([&](const RenderCamera& c) {
        if (c.id == 1) sRenderer->SetRenderScale(kept);
    });
    RenderFrame f;
    RenderCamera back;
    back.id = 1;
    back.background = {0, 0, 1, 1};
    RenderCamera front;
    front.id = 2;
    front.depth = 1;
    front.clearColor = false;
    f.cameras = {back, front};
    f.AddCanvas(1).list.AddRect(Desc({0, 0, 100, 100}, {0, 1, 0, 1}));
    f.AddCanvas(2).list.AddRect(Desc({400, 400, 200, 200}, {1, 0, 0, 1}));
    Draw(f);
    // The renderer outlives the test, so a listener left on it would run in later tests with a
    // dangling reference.
    sRenderer->RemoveCameraListener(begin);
    sRenderer->RemoveCameraListener(end);
    EXPECT_TRUE(Is(At(600, 1000), kBlue)) << "the back camera's clear";
    EXPECT_TRUE(Is(At(50, 50), kGreen)) << "the back camera's canvas";
    EXPECT_TRUE(Is(At(500, 500), kRed)) << "the front camera's canvas";
    // The scale is back at its starting value, which shows that the end listener ran for camera 1.
    EXPECT_FLOAT_EQ(sRenderer->RenderScale(), 0.5f);
}

TEST_F(GlRendererTest, ScreenshotSavesWhatWasDrawn) {
    RenderFrame f;
    f.AddCanvas().list.AddRect(Desc({0, 1180, 720, 100}, {0, 1, 0, 1}));  // a band along the top
    Draw(f);
    // The process id keeps test programs that run at the same time from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() / ("tavol_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(sRenderer->SaveScreenshot(path));
    auto back = LoadImageFile(path);
    // Deleted before the load is checked, so a failed load does not leave the file behind. The
    // image is already in memory by then.
    std::filesystem::remove(path);
    ASSERT_TRUE(back.has_value());
    // PNG is lossless, so the bytes have to match exactly, with no tolerance.
    EXPECT_EQ(back->pixels, mShot.pixels);
    // The band covers y 1180..1280, which is rows 0..99 of the picture. Row 10 is inside it and
    // row 1270 is not.
    EXPECT_EQ(back->At(10, 10)[1], 255) << "the PNG's first row is the top of the screen";
    EXPECT_EQ(back->At(10, kH - 10)[1], 0);
}

TEST_F(GlRendererTest, ResizedTargetAndCanvasViewScaleTogether) {
    sRenderer->Resize(360, 640);
    RenderFrame f;
    // A 720x1280 view on a 360x640 target halves everything, so the rect ends at pixel (180, 320).
    // The probe at x 90 is inside it and the one at x 270 outside.
    f.AddCanvas(kOverlayCanvas, {0, 0, 720, 1280}).list.AddRect(Desc({0, 0, 360, 640}, {1, 0, 0, 1}));
    // Calls the renderer directly because Draw asserts the full 720x1280 size.
    sRenderer->Render(f);
    Bitmap shot = sRenderer->Screenshot();
    ASSERT_EQ(shot.width, 360);
    ASSERT_EQ(shot.height, 640);
    EXPECT_EQ(shot.At(90, 639 - 160)[0], 255) << "lower-left quarter of the canvas";
    EXPECT_EQ(shot.At(270, 639 - 160)[0], 0);
}

TEST_F(GlRendererTest, ReleasedTexturesAreFreedAndRedrawnFreshly) {
    for (int round = 0; round < 3; ++round) {
        // The colour alternates and each round ends on blue, so a picture left over from the
        // previous round's texture would show up as a wrong colour.
        Bitmap b(4, 4, round % 2 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
        auto tex = Texture::FromBitmap(b);
        RenderFrame f;
        f.AddCanvas().list.AddSprite(Desc({0, 0, 100, 100}, kWhite), Sprite{tex, {}, {}});
        Draw(f);
        EXPECT_TRUE(Is(At(50, 50), round % 2 ? kGreen : kRed)) << round;
        // The frame is not rebuilt: the sprite in it refers to this texture, so the second draw
        // has to notice the new contents by itself.
        tex->Update(Bitmap(4, 4, {0, 0, 1, 1}));
        Draw(f);
        EXPECT_TRUE(Is(At(50, 50), kBlue)) << "an updated texture uploads again";
    }
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// The vehicle shaders under flat light (ambient only), so each layer shows its
// own colour: the dissolve value picks the layer, with the noise and glowing
// edge only while the keyword is on; a decal slot draws over the body.
class VehicleShaderTest : public GlRendererTest {
protected:
    RenderFrame Frame() const {
        RenderFrame f;
        RenderCamera cam;
        cam.id = 1;
        cam.position = {0, 0, -5};
        cam.background = Color::Rgba8(0, 0, 0);
        f.cameras = {cam};
        // With the light off and white ambient, a surface shows its material colour unshaded,
        // which is what lets Classify compare against pure red and blue.
        f.light.intensity = 0.0f;
        f.ambient = {1, 1, 1, 1};
        return f;
    }
    // Red is the layer before the dissolve and blue the one after it. Without the keyword the same
    // dissolve value makes a hard switch instead of a noisy transition.
    static std::shared_ptr<Material> Body(float disso, bool keyword) {
        auto m = std::make_shared<Material>(std::string(kVehicleShader));
        m->SetColor("_Color1", {1, 0, 0, 1});
        m->SetColor("_Color2", {0, 0, 1, 1});
        m->SetFloat("_Disso_Int", disso);
        if (keyword) m->EnableKeyword(kDissolveKeyword);
        return m;
    }
    // Every sampled pixel falls into exactly one of these, so they add up to 40 * 40 = 1600.
    struct Counts {
        int base = 0, fresh = 0, edge = 0, other = 0;
    };
    // Pixels in the middle of the box by the layer they show.
    Counts Classify() const {
        Counts c;
        for (int y = kH / 2 - 20; y < kH / 2 + 20; ++y) {
            for (int x = kW / 2 - 20; x < kW / 2 + 20; ++x) {
                const Rgba p = At(x, y);
                // The colour tests do not overlap: red within 8 has a green of at most 8, while
                // the edge needs more than 100. A pixel that mixes layers lands in other, which
                // the dissolve test requires to be zero.
                if (Is(p, kRed, 8)) ++c.base;
                else if (Is(p, kBlue, 8)) ++c.fresh;
                else if (p.r > 200 && p.g > 100 && p.b < 120) ++c.edge;
                else ++c.other;
            }
        }
        return c;
    }
};

TEST_F(VehicleShaderTest, DissolveValueSwitchesLayersWithAGlowingEdgeOnlyMidway) {
    struct Case {
        const char* name;
        float disso;
        bool keyword;
        // Whether a layer shows at all, not how much of it, so the expectations do not depend on
        // the exact noise pattern.
        bool someBase, someNew, someEdge;
    };
    // With the keyword, both ends show a single layer and no edge. Without it the switch includes
    // the half: 0.49 is still the base and 0.5 is already the new layer.
    const Case cases[] = {
        {"dissolve 0", 0.0f, true, true, false, false},
        {"dissolve 0.5", 0.5f, true, true, true, true},
        {"dissolve 1", 1.0f, true, false, true, false},
        {"step below half", 0.49f, false, true, false, false},
        {"step at half", 0.5f, false, false, true, false},
    };
    for (const Case& c : cases) {
        RenderFrame f = Frame();
        f.meshes.push_back({Mesh::Box(glm::vec3(2.0f)), Body(c.disso, c.keyword), glm::mat4(1), 0});
        Draw(f);
        const Counts n = Classify();
        EXPECT_EQ(n.base > 0, c.someBase) << c.name << ": " << n.base << " base pixels";
        EXPECT_EQ(n.fresh > 0, c.someNew) << c.name << ": " << n.fresh << " new pixels";
        EXPECT_EQ(n.edge > 0, c.someEdge) << c.name << ": " << n.edge << " edge pixels";
        EXPECT_EQ(n.other, 0) << c.name;
        // The suffix keeps the two cases at 0.5 apart, as vehicle_dissolve_50.png and
        // vehicle_dissolve_50_step.png.
        sRenderer->SaveScreenshot(std::string(TAVOL_BINARY_DIR) + "/vehicle_dissolve_" +
                                  std::to_string(static_cast<int>(c.disso * 100)) + (c.keyword ? "" : "_step") + ".png");
    }
}

TEST_F(VehicleShaderTest, DecalSlotDrawsOverTheBodyWhereItsLayerHasATexture) {
    for (float disso : {0.0f, 1.0f}) {
        RenderFrame f = Frame();
        // Body and decal share the mesh and the matrix, so their surfaces lie at the same depth
        // and the decal must still win where it has a texture.
        auto box = Mesh::Box(glm::vec3(2.0f));
        auto decal = std::make_shared<Material>(std::string(kVehicleDecalShader));
        // Just the second layer gets a texture, so the decal has something to show once its
        // dissolve value reaches that layer.
        decal->SetTexture("_MainTex2", Texture::FromBitmap(Bitmap(1, 1, Color{0, 1, 0, 1})));
        decal->SetFloat("_Disso_Int", disso);
        // The body stays at dissolve 0 in both rounds, so a change in the probed pixel can come
        // from the decal alone.
        f.meshes.push_back({box, Body(0.0f, false), glm::mat4(1), 0});
        f.meshes.push_back({box, decal, glm::mat4(1), 0});
        Draw(f);
        // Before the dissolve the decal's base layer has no texture: the body shows.
        EXPECT_TRUE(Is(At(kW / 2, kH / 2), disso > 0.5f ? kGreen : kRed, 8)) << "dissolve " << disso;
    }
}

}  // namespace
}  // namespace Engine
