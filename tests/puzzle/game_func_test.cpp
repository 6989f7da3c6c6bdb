/*
 * Calls the helpers of the GameFunc singleton directly and compares them with values worked out by
 * hand: curve points, the scale of a progress fill, prop texts, planks built from a shape id, and
 * the multi-touch switch. Tests that touch engine objects or the log start a Harness first, while
 * the curve and text tests need none. Where a plank's components or a followed size are checked, a
 * frame is stepped first. Bad input is tried next to good input, since callers get a fallback
 * value or null back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "puzzle/flow/game_func.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Common::GameFunc;

// At t = 0.5 the four points give (0,50), (50,100), (100,50), then (25,75), (75,75), then (50,75).
// A t outside 0 to 1 gives an end point of the curve instead of running past it.
TEST(GameFunc, BezierPointByRepeatedInterpolation) {
    const std::vector<glm::vec2> curve{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    struct Case {
        float t;
        glm::vec2 expected;
    } cases[] = {
        {0.0f, {0, 0}},
        {1.0f, {100, 0}},
        {0.5f, {50, 75}},
        {0.25f, {15.625f, 56.25f}},
        {-1.0f, {0, 0}},   // clamped
        {2.0f, {100, 0}},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const glm::vec2 p = GameFunc::Instance().GetPointOnBezierCurve(curve, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    }
    // Too few points: an error, not a read past the end.
    EXPECT_EQ(GameFunc::Instance().GetPointOnBezierCurve({{5, 6}, {7, 8}}, 0.5f), glm::vec2(5, 6));
    // With too few points the first one is returned, and with none at all the origin.
    EXPECT_EQ(GameFunc::Instance().GetPointOnBezierCurve({}, 0.5f), glm::vec2(0, 0));
}

// The rows agree with sqrt(1 - (1 - width / W)^2): 10 of 20 gives sqrt(0.75) = 0.8660254. From W
// upwards the scale stays at 1, and W = 0 also gives 1 instead of dividing by zero.
TEST(GameFunc, RoundProgressScaleFollowsTheCap) {
    Tavol::Testing::Harness h;
    struct Case {
        float width;
        int W, H;
        float expected;
    } cases[] = {
        {10, 20, 20, 0.8660254f},  // a round cap: half way up the circle
        {0, 20, 20, 0.0f},
        {20, 20, 20, 1.0f},
        {30, 20, 20, 1.0f},
        {10, 0, 20, 1.0f},  // no shape to follow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Engine::GameObject* o = Engine::GameObject::Create("fill");
        o->AddComponent<Engine::RectTransform>()->SetSizeDelta({c.width, 20});
        auto* image = o->AddComponent<Engine::Image>();
        EXPECT_NEAR(GameFunc::Instance().FixRoundProgressScale(*image, true, c.W, c.H), c.expected, 1e-5f);
        // The scale is applied to the object as well as returned, and only to y; x stays at 1.
        EXPECT_NEAR(o->GetTransform().LocalScale().y, c.expected, 1e-5f);
        EXPECT_EQ(o->GetTransform().LocalScale().x, 1.0f);
    }
}

// For id 1006 the count is multiplied by the third argument and shown in whole minutes: 3 x 300 =
// 900 gives 15m, and 1 x 90 drops the odd 30 and gives 1m. For 1001 the third argument changes
// nothing.
TEST(GameFunc, PropCountText) {
    EXPECT_EQ(GameFunc::Instance().GetPropCountString(1001, 250, 300), "x250");
    EXPECT_EQ(GameFunc::Instance().GetPropCountString(1006, 3, 300), "15m");
    EXPECT_EQ(GameFunc::Instance().GetPropCountString(1006, 1, 90), "1m");  // whole minutes
    EXPECT_EQ(GameFunc::Instance().GetPropCountString(1004, 0), "x0");
}

// The same shape is built both ways, so the two planks differ only through the last argument.
TEST(GameFunc, PlankForTheEditorHasNoBodyAndNoOutline) {
    Tavol::Testing::Harness h;
    Engine::GameObject* parent = Engine::GameObject::Create("parent");
    Engine::GameObject* play = GameFunc::Instance().GetBoardObj("3", parent, false);
    Engine::GameObject* edit = GameFunc::Instance().GetBoardObj("3", parent, true);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(play->Parent(), parent);
    h.StepFrames(1);
    EXPECT_NE(play->GetComponent<Engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(play->GetComponentsInChildren<Engine::BoxCollider2D>().size(), 1u);
    EXPECT_EQ(edit->GetComponent<Engine::Rigidbody2D>(), nullptr);
    EXPECT_TRUE(edit->GetComponentsInChildren<Engine::BoxCollider2D>(true).empty());
    // An unknown shape gives null, so a caller has to check before using the plank.
    EXPECT_EQ(GameFunc::Instance().GetBoardObj("no such shape", parent, false), nullptr);
}

TEST(GameFunc, BoardTextureGoesFirstUnderTheViewInThePlanksShape) {
    Tavol::Testing::Harness h;
    Engine::GameObject* plank = GameFunc::Instance().GetBoardObj("9", Engine::GameObject::Create("parent"), false);
    ASSERT_NE(plank, nullptr);
    Engine::GameObject* view = plank->Find("ctn_view");
    ASSERT_NE(view, nullptr);
    // Taken before the call because the plank already has children of its own; the texture must
    // add one and come before them.
    const size_t before = view->ChildCount();

    Engine::GameObject* texture = GameFunc::Instance().GetBoardTexture("9", view);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "board_texture");
    EXPECT_EQ(view->ChildCount(), before + 1);
    EXPECT_EQ(view->Child(0), texture);
    Engine::GameObject* mask = texture->Find("img_mask");
    ASSERT_NE(mask, nullptr);
    auto* image = mask->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->RaycastTarget());  // the plank's own image takes the hammer's taps
    // A quarter of the shorter side: 150 x 0.25 = 37.5.
    EXPECT_EQ(image->cornerRadius, 150 * 0.25f);  // plate "9" is 300 x 150
    // It follows the plank's rect, whatever its scale.
    h.StepFrames(1);
    EXPECT_EQ(mask->GetRectTransform()->Size(), view->GetRectTransform()->Size());

    EXPECT_EQ(GameFunc::Instance().GetBoardTexture("no such shape", view), nullptr);
    EXPECT_EQ(GameFunc::Instance().GetBoardTexture("9", nullptr), nullptr);
    // Neither refused call may leave a half-built texture under the view.
    EXPECT_EQ(view->ChildCount(), before + 1);
}

TEST(GameFunc, MultiTouchSwitchLogsWhatWasAskedAndWhatIsNow) {
    Tavol::Testing::Harness h;
    std::vector<std::string> lines;
    // The sink holds lines by reference, so it has to be removed before the vector goes out of
    // scope.
    const int sink = Engine::AddLogSink([&](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (bool on : {false, true}) {
        GameFunc::Instance().SetGameMultiTouchEnabled(on);
        EXPECT_EQ(Engine::Input::MultiTouchEnabled(), on);
    }
    Engine::RemoveLogSink(sink);
    // Exactly one line per switch. Any other log line written while the sink is in place would
    // break this count too.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("asked off, now off"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("asked on, now on"), std::string::npos) << lines[1];
}

}  // namespace
