// The text component's glyph hook: the upright glyph quads come from the
// font's bitmap metrics, a listener sees them around the rect's pivot and may
// move them, and what it leaves is what the draw list carries and GL draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

// The font is taken from the build directory, so the glyph metrics do not depend on the fonts
// installed on the machine.
const std::string kFont = std::string(TAVOL_BINARY_DIR) + "/builtin/fonts/DejaVuSans.ttf";

// Used for the direct LayoutText calls and for MakeText alike. The hook tests compare the two
// results corner by corner, so both must share font, size, alignment and wrapping.
TextStyle Style(int size) {
    TextStyle s;
    s.fontPath = kFont;
    s.size = size;
    s.alignment = TextAnchor::MiddleCenter;
    s.wrap = false;
    return s;
}

TEST(GlyphQuads, FollowTheBitmapMetricsAndSkipInklessGlyphs) {
    // The space is laid out as glyph 2 but has no bitmap to draw, hence four glyphs and three
    // quads.
    const TextLayoutResult r = LayoutText("Ab c", Style(40), 400, 100);
    ASSERT_EQ(r.glyphs.size(), 4u);
    const std::vector<GlyphQuad> quads = GlyphQuads(r);
    ASSERT_EQ(quads.size(), 3u) << "the space leaves no ink";
    // GlyphQuad::glyph indexes the layout's glyphs, not the quads: the third quad belongs to glyph
    // 3, as glyph 2 was skipped.
    const size_t expectedGlyph[] = {0, 1, 3};
    for (size_t i = 0; i < quads.size(); ++i) {
        const GlyphQuad& q = quads[i];
        EXPECT_EQ(q.glyph, expectedGlyph[i]);
        const LaidGlyph& g = r.glyphs[q.glyph];
        const GlyphInfo& info = g.font->Glyph(g.codepoint, g.pixelSize, g.bold);
        // The quad is the bitmap's box placed from the pen position: left at x + bearingX, top at
        // y + bearingY with y pointing up. With a pen at x 100, a bearing of 3 and a width of 20,
        // it runs from 103 to 123.
        EXPECT_FLOAT_EQ(q.corners[0].x, g.x + info.bearingX);
        EXPECT_FLOAT_EQ(q.corners[2].y, g.y + info.bearingY) << "top at the bearing above the baseline";
        EXPECT_FLOAT_EQ(q.corners[2].x - q.corners[0].x, static_cast<float>(info.width));
        EXPECT_FLOAT_EQ(q.corners[2].y - q.corners[0].y, static_cast<float>(info.height));
        // Upright: lower left, lower right, upper right, upper left.
        EXPECT_FLOAT_EQ(q.corners[1].y, q.corners[0].y);
        EXPECT_FLOAT_EQ(q.corners[3].x, q.corners[0].x);
        EXPECT_FLOAT_EQ(q.corners[1].x, q.corners[2].x);
        EXPECT_FLOAT_EQ(q.corners[3].y, q.corners[2].y);
    }
    // One unit of slack allows neighbouring boxes to overlap slightly, as bearings and kerning can
    // make them do.
    EXPECT_LT(quads[0].corners[1].x, quads[1].corners[0].x + 1.0f) << "glyphs run left to right";
    EXPECT_TRUE(GlyphQuads(LayoutText("   ", Style(40), 400, 100)).empty());
}

// These objects sit under no canvas, except in the renderer test. The others call Populate
// themselves and inspect the draw list, so no frame has to be stepped.
class TextGlyphHookTest : public ::testing::Test {
protected:
    // A text in a 400 x 100 rect at (160, 600), pivot as given.
    Text* MakeText(glm::vec2 pivot = {0.5f, 0.5f}) {
        // The transform gets a size and a pivot but no position; (160, 600) comes from Desc. The
        // pivot passed here and the one passed to Desc have to agree.
        GameObject* o = GameObject::Create("Label");
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta({400, 100});
        rt->SetPivot(pivot);
        auto* text = o->AddComponent<Text>();
        text->style = Style(40);
        text->SetText("Hook");
        return text;
    }
    static DrawDesc Desc(glm::vec2 pivot = {0.5f, 0.5f}) {
        DrawDesc d;
        d.rect = {160, 600, 400, 100};
        d.pivot = pivot;
        return d;
    }
    // gtest builds a new fixture for each test, so each one starts with its own harness.
    Tavol::Testing::Harness h;
};

TEST_F(TextGlyphHookTest, WithoutListenerTheTextIsDrawnUpright) {
    Text* text = MakeText();
    DrawList2D list;
    text->Populate(list, Desc());
    ASSERT_EQ(list.Items().size(), 1u);
    ASSERT_TRUE(list.Items()[0].text);
    // Empty quads next to filled glyphs are the plain case: the text is drawn from its layout, and
    // the quads are filled when a listener is attached.
    EXPECT_TRUE(list.Items()[0].text->quads.empty());
    EXPECT_EQ(list.Items()[0].text->glyphs.size(), 4u);
}

TEST_F(TextGlyphHookTest, ListenerSeesQuadsAroundThePivotAndItsMovesAreKept) {
    struct Case {
        const char* name;
        glm::vec2 pivot;
    };
    const Case cases[] = {{"centre pivot", {0.5f, 0.5f}}, {"lower-left pivot", {0.0f, 0.0f}}, {"right pivot", {1.0f, 0.5f}}};
    // The reference comes from the same string, style and rect size as the component's text, in
    // the layout's own coordinates, before any pivot is taken off.
    const std::vector<GlyphQuad> upright = GlyphQuads(LayoutText("Hook", Style(40), 400, 100));
    ASSERT_EQ(upright.size(), 4u);
    for (const Case& c : cases) {
        Text* text = MakeText(c.pivot);
        std::vector<GlyphQuad> seen;
        Subscription hook = text->onBeforeRender.Add([&seen](std::vector<GlyphQuad>& quads) {
            // Copied before the loop below changes the quads, so seen holds what was handed in and
            // not what was left.
            seen = quads;
            for (GlyphQuad& q : quads)
                for (glm::vec2& corner : q.corners) corner += glm::vec2(7, -3);
        });
        DrawList2D list;
        text->Populate(list, Desc(c.pivot));
        ASSERT_EQ(seen.size(), upright.size()) << c.name;
        // For the centre pivot this is (200, 50). A corner laid out at x 150 is seen at -50, moved
        // to -43 and drawn at 157: the pivot is taken off before the listener runs and added back
        // afterwards.
        const glm::vec2 pivot = c.pivot * glm::vec2(400, 100);
        const auto& drawn = list.Items().at(0).text->quads;
        ASSERT_EQ(drawn.size(), upright.size()) << c.name;
        for (size_t i = 0; i < upright.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(seen[i].corners[k].x, upright[i].corners[k].x - pivot.x, 1e-3f) << c.name;
                EXPECT_NEAR(seen[i].corners[k].y, upright[i].corners[k].y - pivot.y, 1e-3f) << c.name;
                EXPECT_NEAR(drawn[i].corners[k].x, upright[i].corners[k].x + 7, 1e-3f) << c.name;
                EXPECT_NEAR(drawn[i].corners[k].y, upright[i].corners[k].y - 3, 1e-3f) << c.name;
            }
        }
        Destroy(&text->GetGameObject());
    }
}

TEST_F(TextGlyphHookTest, DroppedQuadsDrawNothingAndAnEndedListenerStopsMoving) {
    Text* text = MakeText();
    Subscription hook = text->onBeforeRender.Add([](std::vector<GlyphQuad>& quads) { quads.clear(); });
    DrawList2D list;
    text->Populate(list, Desc());
    ASSERT_EQ(list.Items().size(), 1u);
    // Empty quads alone would look the same as having no listener, and the upright text would
    // appear. The glyphs therefore have to be emptied too when a listener drops everything.
    EXPECT_TRUE(list.Items()[0].text->glyphs.empty()) << "no quads left means no upright fallback";
    hook.Reset();
    // Clearing makes item 0 the one from the second Populate. With the listener gone, the item has
    // to return to the plain case, with nothing kept from the earlier run.
    list.Clear();
    text->Populate(list, Desc());
    EXPECT_TRUE(list.Items().at(0).text->quads.empty());
    EXPECT_EQ(list.Items().at(0).text->glyphs.size(), 4u);
}

// GL draws the moved quads, not the upright glyphs.
TEST_F(TextGlyphHookTest, RendererDrawsTheMovedQuads) {
    // The real renderer is switched on before the canvas is made, and ASSERT ends the test if that
    // fails, since the counts below need real pixels.
    ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
    Canvas* canvas = h.MakeCanvas();
    GameObject* label = Tavol::Testing::MakeRect(&canvas->GetGameObject(), "Label", {100, 600, 200, 100});
    auto* text = label->AddComponent<Text>();
    text->style = Style(60);
    text->SetColor(kWhite);
    text->SetText("HHH");
    // Steps a frame before the capture, so the picture includes whatever changed since the last
    // one.
    auto shoot = [this] {
        h.StepFrames(1);
        return h.GetRenderer()->Screenshot();
    };
    // Counts pixels whose red is above half, which picks out the white text. Canvas y points up
    // while bitmap rows run down, so y 600 is read from row 1279 - 600 = 679. One canvas unit is
    // taken as one pixel on a screen 1280 high.
    auto inkIn = [](const Bitmap& shot, RectF r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x)
                if (shot.At(x, 1279 - y)[0] > 128) ++n;
        return n;
    };
    // The second box is the first moved by the 300 the listener adds. They span 100 to 300 and 400
    // to 600, so ink in one cannot count for the other.
    const RectF home{100, 600, 200, 100}, moved{400, 600, 200, 100};
    const Bitmap straight = shoot();
    EXPECT_GT(inkIn(straight, home), 300);
    EXPECT_EQ(inkIn(straight, moved), 0);
    // The text itself is not touched between the two shots, so adding a listener has to be enough
    // to change the next frame.
    Subscription hook = text->onBeforeRender.Add([](std::vector<GlyphQuad>& quads) {
        for (GlyphQuad& q : quads)
            for (glm::vec2& corner : q.corners) corner.x += 300;
    });
    const Bitmap shifted = shoot();
    EXPECT_EQ(inkIn(shifted, home), 0);
    // The tolerance is a twentieth of the first count, in whole pixels: 3000 lit pixels would
    // allow 150 either way.
    EXPECT_NEAR(inkIn(shifted, moved), inkIn(straight, home), inkIn(straight, home) / 20);
}

}  // namespace
}  // namespace Engine
