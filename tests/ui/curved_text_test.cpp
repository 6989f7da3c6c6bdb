// Bent text: every glyph corner keeps its height above the circle's centre and
// moves along the arc by its distance from the pivot, the arch drops at both
// ends, a changed radius re-bends once (never twice), a radius of 0 or less
// leaves the text straight, and templates build the component.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"
#include "ui/widgets/curved_text.h"
#include "ui/widgets/widget_types.h"

using Engine::GameObject;
using Engine::GlyphQuad;
using Tavol::Common::CurvedText;

namespace {

// Checks the bending at three levels: RingText on hand-made quads, the component hooked to a Text
// label, and pixels on a rendered screen. ExpectOnArc is the shared judge for the first two; it
// works out distance and angle again from the unbent quads. For the label tests Upright lays out
// the same text without the component and Drawn reads what the label puts in its draw list, both
// shifted to the rect's centre so that they can be compared corner by corner.
const std::string kFont = std::string(TAVOL_BINARY_DIR) + "/builtin/fonts/DejaVuSans.ttf";

// Corners run counter-clockwise from the bottom left with y pointing up: 0 and 1 are the bottom
// edge, 2 and 3 the top edge. The tests below rely on this order when they pick a corner by
// number.
GlyphQuad Box(float x0, float y0, float x1, float y1) {
    GlyphQuad q;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    return q;
}

// Averages the corners over the whole text, four to a quad. The list must not be empty, since the
// sum is divided by their number.
glm::vec2 Mean(const std::vector<GlyphQuad>& quads) {
    glm::vec2 sum{0.0f};
    for (const GlyphQuad& q : quads)
        for (const glm::vec2& c : q.corners) sum += c;
    return sum / static_cast<float>(quads.size() * 4);
}

// Where a corner must land: on the circle about (mean x, mean y - r), at its
// own height above that centre, an arc of length x (at radius r) clockwise
// from the top.
void ExpectOnArc(const std::vector<GlyphQuad>& before, const std::vector<GlyphQuad>& after, float r,
                 const char* name) {
    // Stops this helper before after[i] is indexed, should the two lists differ in length.
    ASSERT_EQ(before.size(), after.size()) << name;
    const glm::vec2 m = Mean(before);
    // For the centred line at radius 100 the mean is (0, 0) and the centre (0, -100). The corner
    // (20, 10) must end 110 from that centre, turned by 20 / 100 = 0.2 rad, which is about (21.85,
    // 7.81).
    const glm::vec2 centre{m.x, m.y - r};
    for (size_t i = 0; i < before.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 was = before[i].corners[k], now = after[i].corners[k];
            const glm::vec2 v = now - centre;
            EXPECT_NEAR(glm::length(v), was.y - centre.y, 1e-2f) << name << " quad " << i << " corner " << k;
            const float turned = std::atan2(v.x, v.y);  // clockwise from straight up
            float want = was.x / r;
            // atan2 answers within half a turn either way, so the wanted angle is folded into the
            // same range: x = 400 at radius 40 is 10 rad, which becomes about -2.57.
            want = std::remainder(want, 2.0f * std::numbers::pi_v<float>);
            // The difference is folded once more, because two nearly equal angles on either side
            // of the half turn would otherwise seem a full turn apart.
            EXPECT_NEAR(std::remainder(turned - want, 2.0f * std::numbers::pi_v<float>), 0.0f, 1e-4f)
                << name << " quad " << i << " corner " << k;
        }
    }
}

TEST(CurvedTextRing, CornersMoveAlongTheCircleAboveTheMean) {
    struct Case {
        const char* name;
        std::vector<GlyphQuad> quads;
        int radius;
    };
    // The second row separates the two origins: its mean is (37.5, 15), yet the corner at x = 10
    // turns by 10 / 50 = 0.2 rad, counted from the pivot. In the last row the quads are just 0.4
    // high on each side, which keeps the corners above a centre that lies 1 below the mean; the
    // distance check needs that height to be positive.
    const Case cases[] = {
        {"centred line", {Box(-60, -10, -20, 10), Box(-10, -10, 10, 10), Box(20, -10, 60, 10)}, 100},
        {"line off the pivot (mean not at 0)", {Box(10, 5, 30, 25), Box(40, 5, 70, 25)}, 50},
        {"more than a full turn", {Box(-400, 0, -380, 20), Box(380, 0, 400, 20)}, 40},
        {"radius 1", {Box(-3, -0.4f, -1, 0.4f), Box(1, -0.4f, 3, 0.4f)}, 1},
    };
    for (const Case& c : cases) {
        // RingText bends in place, so it gets a copy and the original stays as the reference.
        std::vector<GlyphQuad> bent = c.quads;
        CurvedText::RingText(bent, c.radius);
        ExpectOnArc(c.quads, bent, static_cast<float>(c.radius), c.name);
    }
    // A glyph at x = 0 stays upright above the centre.
    std::vector<GlyphQuad> one{Box(0, 0, 0, 20)};
    // The mean height is 10, so the centre lies at y = -20. The top corner is 40 above it and does
    // not turn, which brings it back to y = 20.
    CurvedText::RingText(one, 30);
    EXPECT_NEAR(one[0].corners[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(one[0].corners[3].y, 20.0f, 1e-4f);
}

TEST(CurvedTextRing, NoRadiusOrNoQuadsLeaveTheTextAsItIs) {
    // The angle is x divided by the radius, so 0 must be caught before the division; the NaN check
    // would show it if it were not.
    for (int radius : {0, -5}) {
        std::vector<GlyphQuad> quads{Box(-20, 0, 20, 30)};
        CurvedText::RingText(quads, radius);
        EXPECT_EQ(quads[0].corners[2], glm::vec2(20, 30)) << "radius " << radius;
        EXPECT_FALSE(std::isnan(quads[0].corners[0].x)) << "radius " << radius;
    }
    std::vector<GlyphQuad> none;
    // An empty list has no mean to bend around and must come back empty.
    CurvedText::RingText(none, 10);
    EXPECT_TRUE(none.empty());
}

class CurvedTextTest : public ::testing::Test {
protected:
    // A centred line in a 600 x 100 rect at (60, 600) on a root canvas.
    Engine::Text* MakeLabel(GameObject* parent, const std::string& text) {
        GameObject* o = parent->CreateChild("Title");
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0.5f, 0.5f});
        // With the pivot in the middle, (360, 650) less half of 600 x 100 gives the lower left
        // corner (60, 600). Desc repeats this rect by hand, so change the two together.
        rt->SetAnchoredPosition({360, 650});
        rt->SetSizeDelta({600, 100});
        auto* label = o->AddComponent<Engine::Text>();
        label->style.fontPath = kFont;
        label->style.size = 48;
        label->style.alignment = Engine::TextAnchor::MiddleCenter;
        label->style.wrap = false;
        label->SetColor(Engine::kWhite);
        label->SetText(text);
        return label;
    }
    static Engine::DrawDesc Desc() {
        Engine::DrawDesc d;
        d.rect = {60, 600, 600, 100};
        return d;
    }
    // The quads drawn, around the rect's centre.
    static std::vector<GlyphQuad> Drawn(Engine::Text& label) {
        Engine::DrawList2D list;
        label.Populate(list, Desc());
        // A copy, because the draw list ends with this function. The quads count from the rect's
        // corner, and taking off (300, 50), half its size, moves them to the centre.
        std::vector<GlyphQuad> quads = list.Items().at(0).text->quads;
        for (GlyphQuad& q : quads)
            for (glm::vec2& c : q.corners) c -= glm::vec2(300, 50);
        return quads;
    }
    static std::vector<GlyphQuad> Upright(const std::string& text) {
        // These settings must match MakeLabel field by field, or the comparison would measure a
        // difference in layout instead of the bend.
        Engine::TextStyle s;
        s.fontPath = kFont;
        s.size = 48;
        s.alignment = Engine::TextAnchor::MiddleCenter;
        s.wrap = false;
        std::vector<GlyphQuad> quads = Engine::GlyphQuads(Engine::LayoutText(text, s, 600, 100));
        for (GlyphQuad& q : quads)
            for (glm::vec2& c : q.corners) c -= glm::vec2(300, 50);
        return quads;
    }

    Tavol::Testing::Harness h;
};

TEST_F(CurvedTextTest, GlyphsSitOnTheArchAndFollowARadiusChange) {
    Engine::Canvas* canvas = h.MakeCanvas();
    Engine::Text* label = MakeLabel(&canvas->GetGameObject(), "TORNAVAL");
    auto* curved = label->GetGameObject().AddComponent<CurvedText>();
    curved->radius = 200;
    h.StepFrames(1);  // Start hooks the text
    ASSERT_TRUE(curved->Attached());

    const std::vector<GlyphQuad> upright = Upright("TORNAVAL");
    // One quad for each of the eight letters; the loops below index both lists with the same
    // number.
    ASSERT_EQ(upright.size(), 8u);
    std::vector<GlyphQuad> bent = Drawn(*label);
    ExpectOnArc(upright, bent, 200.0f, "radius 200");
    // An arch: both ends drop below the middle and lean outwards.
    const GlyphQuad& first = bent.front();
    const GlyphQuad& last = bent.back();
    // The margin of 5 px asks for a visible drop, more than rounding could produce.
    EXPECT_LT(first.corners[0].y, upright.front().corners[0].y - 5.0f);
    EXPECT_LT(last.corners[1].y, upright.back().corners[1].y - 5.0f);
    EXPECT_GT(first.corners[1].y, first.corners[0].y) << "left glyph turned counter-clockwise";
    EXPECT_LT(last.corners[1].y, last.corners[0].y) << "right glyph turned clockwise";

    // A new radius shows on the next draw, and attaching again does not bend twice.
    curved->radius = 400;
    // Attaching while already attached succeeds and must leave a single hook. A second bend would
    // move the corners off the 400 circle, and the arc check would fail.
    ASSERT_TRUE(curved->Attach());
    ExpectOnArc(upright, Drawn(*label), 400.0f, "radius 400 after a second attach");

    curved->radius = 0;
    const std::vector<GlyphQuad> straight = Drawn(*label);
    // Compared exactly and not within a tolerance: at radius 0 the component is still attached but
    // must pass the quads through untouched.
    for (size_t i = 0; i < upright.size(); ++i) EXPECT_EQ(straight[i].corners[2], upright[i].corners[2]);

    // Removed, it stops bending.
    Engine::Destroy(curved);
    h.StepFrames(1);
    Engine::DrawList2D list;
    label->Populate(list, Desc());
    // A label that nothing bends puts no quads of its own into the draw list. This differs from
    // radius 0 above, where the hook still supplies them.
    EXPECT_TRUE(list.Items().at(0).text->quads.empty());
}

TEST_F(CurvedTextTest, TemplatesBuildItWithItsRadiusAndAMissingTextIsLogged) {
    Tavol::Common::RegisterCommonWidgetTypes();
    Tavol::Testing::LogCapture log;
    // The child Plain has the component but no Text beside it, and gives no radius.
    auto prefab = Engine::Prefab::Parse(R"({
        "name": "Badge", "rect": {"size": [400, 80]},
        "components": [{"type": "Text", "text": "BADGE"}, {"type": "CurvedText", "radius": 150}],
        "children": [{"name": "Plain", "rect": {}, "components": [{"type": "CurvedText"}]}]
    })", "curved_text_test");
    ASSERT_NE(prefab, nullptr);
    GameObject* badge = Engine::Instantiate(*prefab);
    ASSERT_NE(badge, nullptr);
    // Building alone does not report the missing Text; that happens in the frame below, when Start
    // tries to attach.
    EXPECT_EQ(log.Size(), 0u) << "every property is known";
    auto* curved = badge->GetComponent<CurvedText>();
    ASSERT_NE(curved, nullptr);
    EXPECT_EQ(curved->radius, 150);
    EXPECT_EQ(badge->Find("Plain")->GetComponent<CurvedText>()->radius, 10) << "the default radius";
    h.StepFrames(1);
    EXPECT_TRUE(curved->Attached());
    EXPECT_FALSE(badge->Find("Plain")->GetComponent<CurvedText>()->Attached());
    EXPECT_EQ(log.Size(), 1u) << "the text-less one says why it bends nothing";
}

// Drawn with GL: the bent title's ends reach below the band the straight one fills.
TEST_F(CurvedTextTest, BentTitleDropsBelowTheStraightLineOnScreen) {
    ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
    Engine::Canvas* canvas = h.MakeCanvas();
    Engine::Text* label = MakeLabel(&canvas->GetGameObject(), "TORNAVAL");
    auto ink = [](const Engine::Bitmap& shot, Engine::RectF r) {
        int n = 0;
        // Counts pixels whose red is above 128, which the white letters pass. Rects count from the
        // bottom and bitmap rows from the top, so y = 600 on a screen 1280 high is row 679.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x)
                if (shot.At(x, 1279 - y)[0] > 128) ++n;
        return n;
    };
    // The two areas meet at y = 600 without sharing a row, because the loops leave out the upper
    // bound.
    const Engine::RectF band{0, 600, 720, 100}, below{0, 450, 720, 150};
    h.StepFrames(1);
    const Engine::Bitmap straight = h.GetRenderer()->Screenshot();
    // Makes sure that the straight title is drawn at all; on a blank screen the empty area below
    // it would prove nothing.
    ASSERT_GT(ink(straight, band), 500);
    EXPECT_EQ(ink(straight, below), 0);

    label->GetGameObject().AddComponent<CurvedText>()->radius = 150;
    // Start hooks the text during the first frame, so a second one is stepped before the
    // screenshot.
    h.StepFrames(2);
    const Engine::Bitmap bent = h.GetRenderer()->Screenshot();
    EXPECT_GT(ink(bent, below), 40) << "the outer letters hang below the line";
    // The middle of the arch stays where the straight line was.
    EXPECT_GT(ink(bent, {300, 600, 120, 100}), ink(straight, {300, 600, 120, 100}) / 2);
}

}  // namespace
