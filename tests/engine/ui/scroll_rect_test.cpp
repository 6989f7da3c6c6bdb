// ScrollRect: normalised position both ways, inertia after a fling on a
// stepped clock, the clamped and elastic edges, the wheel, and value events.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;
using Tavol::Testing::MakeImage;
using Tavol::Testing::MakeRect;

// A 400 x 400 viewport at (100, 100) over a 400 x 1200 column anchored to its top.
struct ScrollFixture {
    Harness h;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    // Builds the view and the column, then runs one frame, so a test body starts from a scroll
    // view that has already been through an update. Horizontal scrolling is off, which leaves y as
    // the one axis the tests read.
    explicit ScrollFixture(MovementType movement) {
        GameObject* c = &h.MakeCanvas()->GetGameObject();
        Image* view = MakeImage(c, "view", {100, 100, 400, 400});
        view->GetGameObject().AddComponent<RectMask>();
        scroll = view->GetGameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = movement;
        GameObject* contentObject = view->GetGameObject().CreateChild("content");
        content = contentObject->AddComponent<RectTransform>();
        // Both anchors sit on the view's top edge and the pivot on the column's top, so a width
        // delta of 0 means the full 400 and the anchored y is how far the column has been pushed
        // up: 0 shows the top, 1200 - 400 = 800 shows the bottom.
        content->SetAnchorMin({0.0f, 1.0f});
        content->SetAnchorMax({1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, 1200.0f});
        content->SetAnchoredPosition({0.0f, 0.0f});
        scroll->SetContent(content);
        // Row 0 lies at y 1100 and row 11 at 0, so the twelve rows fill the column without gaps.
        for (int i = 0; i < 12; ++i) MakeImage(contentObject, "row" + std::to_string(i), {0, 1100.0f - 100.0f * i, 400, 100});
        h.StepFrames(1);
    }
    float Y() const { return content->AnchoredPosition().y; }
};

TEST(ScrollRect, NormalisedPositionMapsToTheContentOffset) {
    ScrollFixture f(MovementType::Clamped);
    EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f) << "content top in view reads as 1";
    struct Case {
        float normalised, anchoredY;
    };
    // The offset is (1 - normalised) * 800: 0.25 gives 0.75 * 800 = 600. Reading the value back
    // checks the inverse as well.
    for (Case c : {Case{0.0f, 800.0f}, Case{0.5f, 400.0f}, Case{0.25f, 600.0f}, Case{1.0f, 0.0f}}) {
        f.scroll->SetVerticalNormalizedPosition(c.normalised);
        EXPECT_NEAR(f.Y(), c.anchoredY, 0.01f) << c.normalised;
        EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), c.normalised, 1e-4f);
    }
}

TEST(ScrollRect, ContentShorterThanTheViewReadsAsItsTop) {
    ScrollFixture f(MovementType::Clamped);
    // 200 units of content in a 400 view leave 200 - 400 = -200 to scroll, so a division by the
    // scrollable length has no useful range. The reading is fixed at 0 here, although the same
    // offset reads 1 with the long column.
    f.content->SetSizeDelta({0.0f, 200.0f});
    EXPECT_FLOAT_EQ(f.scroll->VerticalNormalizedPosition(), 0.0f);
    // The resulting offset is left open; it merely has to stay a number.
    f.scroll->SetVerticalNormalizedPosition(0.3f);
    EXPECT_FALSE(std::isnan(f.Y()));
}

TEST(ScrollRect, FlingKeepsMovingAndSlowsDownAfterTheRelease) {
    ScrollFixture f(MovementType::Clamped);
    f.scroll->SetVerticalNormalizedPosition(0.5f);  // room both ways
    // At 60 frames a second, 20 units a frame is a finger speed of 1200 a second. The check on v0
    // asks for more than 100, which leaves room for smoothing.
    f.h.Drag({300, 200}, {300, 260}, 3);            // 20 units a frame upwards
    const float atRelease = f.Y();
    const float v0 = f.scroll->Velocity().y;
    EXPECT_GT(v0, 100.0f);
    std::vector<float> speeds;
    // Thirty frames are half a second. speeds[29] is read after the last of them, and its ratio to
    // v0 is compared with 0.135^0.5, about 0.37.
    for (int i = 0; i < 30; ++i) {
        f.h.StepFrame();
        speeds.push_back(f.scroll->Velocity().y);
    }
    EXPECT_GT(f.Y(), atRelease + 10.0f) << "inertia carries the content on";
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_LE(speeds[i], speeds[i - 1]);
    // Half a second on, the speed is the square root of the deceleration rate of what it was.
    EXPECT_NEAR(speeds[29] / v0, std::pow(0.135f, 30.0f / 60.0f), 0.05f);
    f.h.StepSeconds(10);
    // Decay alone would still leave about 2e-9 of the speed after ten seconds, so an exact zero
    // needs a cut-off or a stop at an edge.
    EXPECT_EQ(f.scroll->Velocity().y, 0.0f) << "the fling comes to rest";
}

TEST(ScrollRect, ClampedStopsAtTheEdge) {
    ScrollFixture f(MovementType::Clamped);
    // 0.05 puts the offset at 760, 40 short of the bottom, while the drag asks for 200. Both the
    // drag and the inertia after it have to end at 800.
    f.scroll->SetVerticalNormalizedPosition(0.05f);
    f.h.Drag({300, 200}, {300, 400}, 4);
    f.h.StepSeconds(2);
    EXPECT_LE(f.Y(), 800.0f + 0.01f);
    EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST(ScrollRect, ElasticOvershootSpringsBack) {
    ScrollFixture f(MovementType::Elastic);
    f.h.PointerDown({300, 300});
    for (int i = 1; i <= 5; ++i) f.h.PointerMove({300, 300.0f - 30.0f * i});  // pull the top down past its edge
    // The finger went down 150 in total from offset 0. An offset of 0 would mean a hard edge and
    // -150 no resistance, so the elastic one has to lie between them.
    EXPECT_LT(f.Y(), 0.0f) << "pulled past the edge while held";
    EXPECT_GT(f.Y(), -150.0f) << "the rubber band gives less than the finger moved";
    f.h.PointerUp({300, 150});
    f.h.StepSeconds(1);
    EXPECT_NEAR(f.Y(), 0.0f, 0.5f);
}

TEST(ScrollRect, ValueChangedReportsTheNewPosition) {
    ScrollFixture f(MovementType::Clamped);
    // The listener is added after the fixture's first frame, so a report made during the setup is
    // not counted here.
    std::vector<float> seen;
    Subscription sub = f.scroll->onValueChanged.Add([&](glm::vec2 p) { seen.push_back(p.y); });
    f.scroll->SetVerticalNormalizedPosition(0.5f);
    f.h.StepFrame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-4f);
    f.h.StepFrames(3);
    EXPECT_EQ(seen.size(), 1u) << "nothing moved, nothing reported";
}

TEST(ScrollRect, TouchStopsAFling) {
    ScrollFixture f(MovementType::Clamped);
    f.scroll->SetVerticalNormalizedPosition(0.5f);
    f.h.Drag({300, 200}, {300, 260}, 3);
    // Without a speed to lose, the zero expected after the touch would prove nothing.
    ASSERT_GT(f.scroll->Velocity().y, 0.0f);
    f.h.PointerDown({300, 300});
    EXPECT_EQ(f.scroll->Velocity().y, 0.0f);
    const float held = f.Y();
    // The finger is still down through these frames, so neither inertia nor the hold itself may
    // move the content.
    f.h.StepFrames(10);
    EXPECT_FLOAT_EQ(f.Y(), held);
}

}  // namespace
}  // namespace Engine
