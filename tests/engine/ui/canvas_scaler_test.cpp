// The canvas's size and scale on screens of many shapes (and none), the safe
// area in canvas units, and layout group placement.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/platform/screen.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;
using Tavol::Testing::MakeRect;

// scale is pixels per canvas unit, so canvasSize is the screen size divided by it.
struct ScalerCase {
    int w, h;
    ScreenMatchMode mode;
    float scale;
    glm::vec2 canvasSize;
};

// The reference size is 720x1280. A 1080x2400 screen fits it 1.5 times in width and 1.875 times in
// height. Expand takes the smaller fit, so the canvas grows to 720x1600; Shrink takes the larger,
// so it drops to 576x1280. MatchWidthOrHeight lands between them here, at about 1.677, for a
// canvas of roughly 644x1431.
TEST(CanvasScaler, ScaleAndCanvasSizeFollowTheMatchRule) {
    const float mid = std::sqrt(1.5f * 1.875f);  // log-space halfway between the two fits
    const ScalerCase cases[] = {
        {720, 1280, ScreenMatchMode::MatchWidthOrHeight, 1.0f, {720, 1280}},
        {1080, 1920, ScreenMatchMode::MatchWidthOrHeight, 1.5f, {720, 1280}},
        {1080, 2400, ScreenMatchMode::MatchWidthOrHeight, mid, {1080 / mid, 2400 / mid}},
        {1080, 2400, ScreenMatchMode::Expand, 1.5f, {720, 1600}},
        {1080, 2400, ScreenMatchMode::Shrink, 1.875f, {576, 1280}},
        {1536, 2048, ScreenMatchMode::Expand, 1.6f, {960, 1280}},
        {1536, 2048, ScreenMatchMode::Shrink, 1536.0f / 720.0f, {720, 960}},
        // A minimised window: the canvas keeps its reference size instead of dividing by zero.
        {0, 0, ScreenMatchMode::MatchWidthOrHeight, 1.0f, {720, 1280}},
        {0, 1280, ScreenMatchMode::Expand, 1.0f, {720, 1280}},
        {1080, 0, ScreenMatchMode::Shrink, 1.0f, {720, 1280}},
    };
    for (const ScalerCase& c : cases) {
        Harness h;
        h.SetScreenSize(c.w, c.h);
        Canvas* canvas = h.MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->screenMatchMode = c.mode;
        // Called after the mode is set and before the rect is read, so that the rect has the size
        // for this mode and not the one it was made with.
        canvas->Refresh();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " mode " + std::to_string(static_cast<int>(c.mode)));
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->CanvasSize().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->CanvasSize().y, c.canvasSize.y, 0.01f);
        const glm::vec2 rectSize = canvas->GetGameObject().GetRectTransform()->Size();
        EXPECT_NEAR(rectSize.x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(rectSize.y, c.canvasSize.y, 0.01f);
        // Aimed at the rows with a zero side, where dividing by a scale of 0 would give infinity
        // or NaN.
        EXPECT_TRUE(std::isfinite(rectSize.x) && std::isfinite(rectSize.y));
    }
}

// The reference size plays no part in this mode: 1000x2000 pixels at factor 2 is a canvas of
// 500x1000, whatever its shape.
TEST(CanvasScaler, ConstantPixelSizeUsesItsFactor) {
    Harness h;
    h.SetScreenSize(1000, 2000);
    Canvas* canvas = h.MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_EQ(canvas->CanvasSize(), glm::vec2(500, 1000));
    scaler->scaleFactor = 0.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f) << "a zero factor would collapse the canvas";
}

struct SafeCase {
    const char* name;
    int w, h;
    RectF safe;  // pixels
    // For the NotchAndHomeBar row the area runs from 60 to 2280 of 2400, which leaves 60 and 120
    // pixels, or 40 and 80 units at scale 1.5. An area reaching past the screen would give
    // negative insets, which are held at 0.
    Insets expected;  // canvas units (Expand scale)
};

TEST(Canvas, SafeAreaInsetsInCanvasUnits) {
    const SafeCase cases[] = {
        {"WholeScreen", 1080, 2400, {0, 0, 1080, 2400}, {0, 0, 0, 0}},
        {"NotchAndHomeBar", 1080, 2400, {0, 60, 1080, 2220}, {0, 40, 0, 80}},
        {"SideCutouts", 1080, 2400, {45, 0, 990, 2400}, {30, 0, 30, 0}},
        {"SafeAreaLargerThanTheScreen", 1080, 2400, {-10, -10, 2000, 3000}, {0, 0, 0, 0}},
        {"ZeroSizedScreen", 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const SafeCase& c : cases) {
        Harness h;
        h.SetScreenSize(c.w, c.h);
        Screen::SetSafeArea(c.safe);
        Canvas* canvas = h.MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        // Read without a Refresh, so it has to work from the mode just set. At the halfway scale
        // of about 1.677, 60 pixels would come out near 35.8 and not 40.
        const Insets in = canvas->SafeAreaInsets();
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(in.left, c.expected.left, 1e-3f);
        EXPECT_NEAR(in.bottom, c.expected.bottom, 1e-3f);
        EXPECT_NEAR(in.right, c.expected.right, 1e-3f);
        EXPECT_NEAR(in.top, c.expected.top, 1e-3f);
    }
}

struct LayoutCase {
    const char* name;
    bool vertical;
    TextAnchor alignment;
    // Drives both the control and the force-expand flags, for width and height alike.
    bool controlSize;
    std::vector<RectF> expected;  // children's canvas rects
};

// Has no state of its own; it only hands each test its row.
class LayoutGroupTest : public ::testing::TestWithParam<LayoutCase> {};

// A 500 x 300 group at (100, 100), padding 10 on every side, spacing 5, three 50 x 30 children.
TEST_P(LayoutGroupTest, ChildrenLandWhereTheRulesSay) {
    // RowMiddleCenter, traced: three children and two gaps take 3 * 50 + 2 * 5 = 160 of the inner
    // 480, so the row starts at 110 + 320 / 2 = 270. Upright, 280 - 30 = 250 is free, which puts
    // it at 110 + 125 = 235.
    const LayoutCase& p = GetParam();
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    GameObject* group = MakeRect(c, "group", {100, 100, 500, 300});
    // The casts give both branches one type; the two group pointers have no common type that the
    // conditional could find by itself.
    LayoutGroup* layout = p.vertical ? static_cast<LayoutGroup*>(group->AddComponent<VerticalLayoutGroup>())
                                     : static_cast<LayoutGroup*>(group->AddComponent<HorizontalLayoutGroup>());
    layout->padding = {10, 10, 10, 10};
    layout->spacing = 5;
    layout->childAlignment = p.alignment;
    // With both on, the children share what the gaps leave: a column gives each (280 - 10) / 3 =
    // 90 high and the full 480 wide. The first is at the top, at 390 - 90 = 300, and the next ones
    // step down by 95.
    layout->childControlWidth = layout->childControlHeight = p.controlSize;
    layout->childForceExpandWidth = layout->childForceExpandHeight = p.controlSize;
    std::vector<GameObject*> children;
    for (int i = 0; i < 3; ++i) children.push_back(MakeRect(group, "c" + std::to_string(i), {0, 0, 50, 30}));
    MakeRect(group, "hidden", {0, 0, 50, 30})->SetActive(false);  // inactive children take no place
    // The frame lets the group place its children; until then they are where MakeRect put them.
    h.StepFrames(1);
    for (size_t i = 0; i < children.size(); ++i) {
        const RectF r = CanvasRectOf(*children[i]->GetRectTransform());
        SCOPED_TRACE("child " + std::to_string(i));
        // Indexed without a check, so a row in the table needs three rects, one for each active
        // child.
        EXPECT_NEAR(r.x, p.expected[i].x, 0.01f);
        EXPECT_NEAR(r.y, p.expected[i].y, 0.01f);
        EXPECT_NEAR(r.w, p.expected[i].w, 0.01f);
        EXPECT_NEAR(r.h, p.expected[i].h, 0.01f);
    }
}

// Group top is y = 400; inner area x 110..590, y 110..390 (480 x 280).
const LayoutCase kLayoutCases[] = {
    {"RowUpperLeft", false, TextAnchor::UpperLeft, false,
     {{110, 360, 50, 30}, {165, 360, 50, 30}, {220, 360, 50, 30}}},
    {"RowMiddleCenter", false, TextAnchor::MiddleCenter, false,
     {{270, 235, 50, 30}, {325, 235, 50, 30}, {380, 235, 50, 30}}},
    {"RowLowerRight", false, TextAnchor::LowerRight, false,
     {{430, 110, 50, 30}, {485, 110, 50, 30}, {540, 110, 50, 30}}},
    {"RowControlledAndExpanded", false, TextAnchor::UpperLeft, true,
     {{110, 110, 470.0f / 3, 280}, {110 + 485.0f / 3, 110, 470.0f / 3, 280}, {110 + 970.0f / 3, 110, 470.0f / 3, 280}}},
    {"ColumnUpperLeft", true, TextAnchor::UpperLeft, false,
     {{110, 360, 50, 30}, {110, 325, 50, 30}, {110, 290, 50, 30}}},
    {"ColumnMiddleCenter", true, TextAnchor::MiddleCenter, false,
     {{325, 270, 50, 30}, {325, 235, 50, 30}, {325, 200, 50, 30}}},
    {"ColumnControlledAndExpanded", true, TextAnchor::UpperLeft, true,
     {{110, 300, 480, 90}, {110, 205, 480, 90}, {110, 110, 480, 90}}},
};

// Makes a separate test of each row, named after it. GoogleTest wants these names unique and
// without spaces, which is why they are written as one word.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutGroupTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
