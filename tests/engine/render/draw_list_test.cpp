// The 2D draw list: drawing order, nested clips and canvas scaling.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/platform/log.h"

namespace Engine {
namespace {

// The rect stays fixed because the order and clip tests vary just the sort keys and the clip
// stack. A test that needs another shape overwrites d.rect afterwards.
DrawDesc At(int layer, int order) {
    DrawDesc d;
    d.rect = {0, 0, 10, 10};
    d.sortingLayer = layer;
    d.order = order;
    return d;
}

TEST(DrawList2D, DrawsByLayerThenOrderThenSubmission) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> added;  // (layer, order) in submission order
        std::vector<size_t> drawn;               // submission indices in drawing order
    };
    // Orders sort within a layer and ties fall back to the submission index. In the board case the
    // orders 109, 100, 106, 103 sort to 100, 103, 106, 109, which were submitted at indices 1, 3,
    // 2, 0.
    const Case cases[] = {
        {"higher order draws later", {{0, 5}, {0, 1}}, {1, 0}},
        {"same order keeps submission order", {{0, 2}, {0, 2}, {0, 2}}, {0, 1, 2}},
        {"layer beats order", {{1, -100}, {0, 100}}, {1, 0}},
        {"board layers 100 + 3i", {{0, 109}, {0, 100}, {0, 106}, {0, 103}}, {1, 3, 2, 0}},
        {"negative orders first", {{0, 0}, {0, -1}}, {1, 0}},
    };
    for (const Case& c : cases) {
        DrawList2D list;
        for (auto [layer, order] : c.added) list.AddRect(At(layer, order));
        EXPECT_EQ(list.DrawOrder(), c.drawn) << c.name;
    }
}

TEST(DrawList2D, NestedClipsIntersect) {
    DrawList2D list;
    list.AddRect(At(0, 0));
    list.PushClip({0, 0, 100, 100});
    list.AddRect(At(0, 0));
    // Spans x 50..150 and y 20..50. The outer clip ends at x 100, so the effective clip is 50 wide
    // and 30 high.
    list.PushClip({50, 20, 100, 30});
    list.AddRect(At(0, 0));
    list.PopClip();
    list.AddRect(At(0, 0));
    list.PushClip({200, 200, 10, 10});  // outside the outer clip: nothing can show
    list.AddRect(At(0, 0));
    list.PopClip();
    list.PopClip();
    list.AddRect(At(0, 0));

    const auto& items = list.Items();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_FALSE(items[0].clipped);
    EXPECT_EQ(items[1].clip, (RectF{0, 0, 100, 100}));
    EXPECT_EQ(items[2].clip, (RectF{50, 20, 50, 30}));
    EXPECT_EQ(items[3].clip, (RectF{0, 0, 100, 100}));
    // An empty intersection must stay distinct from having no clip. The item is still recorded,
    // with clipped set and an empty rect, while an unclipped item could show anywhere.
    EXPECT_TRUE(items[4].clipped);
    EXPECT_TRUE(items[4].clip.Empty());
    EXPECT_FALSE(items[5].clipped);
}

TEST(DrawList2D, UnbalancedPopIsLoggedAndHarmless) {
    std::vector<std::string> errors;
    // The sink captures errors by reference, so it has to be removed before errors goes out of
    // scope.
    const int sink = AddLogSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    DrawList2D list;
    list.PopClip();
    list.AddRect(At(0, 0));
    RemoveLogSink(sink);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(list.Items()[0].clipped);
}

TEST(DrawList2D, SanitisesShapeParameters) {
    DrawList2D list;
    DrawDesc d = At(0, 0);
    d.rect = {0, 0, 100, 40};
    d.fill.method = FillMethod::Horizontal;
    d.fill.amount = 3.0f;
    list.AddRoundedRect(d, 500.0f, -2.0f);
    // NaN compares false with any number, so a plain pair of range checks can let it through to
    // the draw.
    d.fill.amount = std::numeric_limits<float>::quiet_NaN();
    list.AddRing(d, -1.0f);
    EXPECT_FLOAT_EQ(list.Items()[0].radius, 20.0f) << "radius is capped at half the short side";
    EXPECT_FLOAT_EQ(list.Items()[0].border, 0.0f);
    EXPECT_FLOAT_EQ(list.Items()[0].desc.fill.amount, 1.0f);
    EXPECT_FLOAT_EQ(list.Items()[1].desc.fill.amount, 1.0f) << "a NaN fill draws the whole item";
    EXPECT_FLOAT_EQ(list.Items()[1].border, 0.0f);
}

TEST(CanvasScale, BlendsWidthAndHeightFits) {
    struct Case {
        float w, h, match, scale;
    };
    const Case cases[] = {
        {720, 1280, 0.5f, 1.0f},
        {1080, 1920, 0.0f, 1.5f},
        {1080, 2400, 0.0f, 1.5f},        // match width
        {1080, 2400, 1.0f, 1.875f},      // match height
        {1080, 2400, 0.5f, 1.6770509f},  // geometric mean of the two fits
        {0, 1280, 0.5f, 1.0f},           // minimised window: no division by zero
        {720, 0, 1.0f, 1.0f},
        {-5, -5, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        // Match 0 takes w / 720 and match 1 takes h / 1280. For 1080x2400 a match of 0.5 gives
        // sqrt(1.5 * 1.875) = 1.677. A side of zero or less gives scale 1.
        EXPECT_NEAR(CanvasScaleForScreen(c.w, c.h, 720, 1280, c.match), c.scale, 1e-4) << c.w << "x" << c.h;
    }
    // The width fit gives scale 1.5, so the view is 1080 / 1.5 = 720 by 2400 / 1.5 = 1600 canvas
    // units.
    const RectF view = CanvasViewForScreen(1080, 2400, 720, 1280, 0.0f);
    EXPECT_FLOAT_EQ(view.w, 720.0f);
    EXPECT_FLOAT_EQ(view.h, 1600.0f);
    EXPECT_EQ(CanvasViewForScreen(0, 0), (RectF{0, 0, 720, 1280}));
}

}  // namespace
}  // namespace Engine
