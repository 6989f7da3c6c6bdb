/*
 * Checks the easing curves as plain functions of t from 0 to 1. A table pins the named curves to
 * reference values, a second test checks how the In, Out and InOut curves of a family relate at
 * many more points, and the last two cover the optional third argument of EaseValue, which is the
 * overshoot for the back curves and the number of strokes for Flash.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/anim/tween_ease.h"

namespace {

using Engine::Ease;
using Engine::EaseValue;

// The five values stand in the same order as the times in the test that walks the table; a value
// in the wrong place is compared at the wrong t.
struct EaseRow {
    Ease ease;
    std::array<double, 5> at;  // the value at t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values of the standard curves (Penner's equations, back overshoot
// 1.70158, elastic periods 0.3 and 0.45).
const std::vector<EaseRow> kTable = {
    {Ease::Linear, {0, 0.25, 0.5, 0.75, 1}},
    {Ease::InSine, {0, 0.07612047, 0.2928932, 0.6173166, 1}},
    {Ease::OutSine, {0, 0.3826834, 0.7071068, 0.9238795, 1}},
    {Ease::InOutSine, {0, 0.1464466, 0.5, 0.8535534, 1}},
    {Ease::InQuad, {0, 0.0625, 0.25, 0.5625, 1}},
    {Ease::OutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
    {Ease::InOutQuad, {0, 0.125, 0.5, 0.875, 1}},
    {Ease::InCubic, {0, 0.015625, 0.125, 0.421875, 1}},
    {Ease::OutCubic, {0, 0.578125, 0.875, 0.984375, 1}},
    {Ease::InOutCubic, {0, 0.0625, 0.5, 0.9375, 1}},
    {Ease::InQuart, {0, 0.00390625, 0.0625, 0.3164062, 1}},
    {Ease::OutQuart, {0, 0.6835938, 0.9375, 0.9960938, 1}},
    {Ease::InOutQuart, {0, 0.03125, 0.5, 0.96875, 1}},
    {Ease::InQuint, {0, 0.0009765625, 0.03125, 0.2373047, 1}},
    {Ease::OutQuint, {0, 0.7626953, 0.96875, 0.9990234, 1}},
    {Ease::InOutQuint, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InExpo, {0, 0.005524272, 0.03125, 0.1767767, 1}},
    {Ease::OutExpo, {0, 0.8232233, 0.96875, 0.9944757, 1}},
    {Ease::InOutExpo, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InCirc, {0, 0.03175416, 0.1339746, 0.3385622, 1}},
    {Ease::OutCirc, {0, 0.6614378, 0.8660254, 0.9682458, 1}},
    {Ease::InOutCirc, {0, 0.0669873, 0.5, 0.9330127, 1}},
    {Ease::InElastic, {0, -0.005524272, -0.015625, 0.08838835, 1}},
    {Ease::OutElastic, {0, 0.9116117, 1.015625, 1.005524, 1}},
    {Ease::InOutElastic, {0, 0.01196944, 0.5, 0.9880306, 1}},
    {Ease::InBack, {0, -0.06413656, -0.0876975, 0.1825903, 1}},
    {Ease::OutBack, {0, 0.8174097, 1.087697, 1.064137, 1}},
    {Ease::InOutBack, {0, -0.09968184, 0.5, 1.099682, 1}},
    {Ease::InBounce, {0, 0.02734375, 0.234375, 0.5273438, 1}},
    {Ease::OutBounce, {0, 0.4726562, 0.765625, 0.9726562, 1}},
    {Ease::InOutBounce, {0, 0.1171875, 0.5, 0.8828125, 1}},
};

TEST(EaseTest, EveryCurveMatchesTheStandardValuesAtQuarterPoints) {
    const std::array<float, 5> ts = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseRow& row : kTable) {
        for (size_t i = 0; i < ts.size(); ++i) {
            // The table is rounded to about seven digits and the curves take float input, so the
            // tolerance is a little above that rounding.
            EXPECT_NEAR(EaseValue(row.ease, ts[i]), row.at[i], 2e-6)
                << Engine::EaseName(row.ease) << " at t = " << ts[i];
        }
    }
}

// Each family: Out is In mirrored (Out(t) = 1 - In(1 - t)) and InOut is
// point-symmetric about the middle with no jump where its halves meet.
TEST(EaseTest, FamiliesMirrorAndTheirInOutHalvesMeet) {
    // The order inside each entry is In, Out, InOut, as unpacked by the loop below. Linear and
    // Flash have no such family and are left out.
    const std::vector<std::array<Ease, 3>> families = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},       {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& [in, out, inOut] : families) {
        // Takes 21 points, 0.05 apart and including both ends, so the mirror rule is also tested
        // between the quarter points of the table.
        for (int i = 0; i <= 20; ++i) {
            const float t = static_cast<float>(i) / 20.0f;
            EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 1e-5) << Engine::EaseName(out) << " " << t;
            EXPECT_NEAR(EaseValue(inOut, t), 1.0f - EaseValue(inOut, 1.0f - t), 1e-5)
                << Engine::EaseName(inOut) << " " << t;
        }
        // The margin has to allow for steep curves. InOutCirc is vertical in the middle, so even
        // these two close points differ by about 0.002; a real jump between the halves would be
        // larger than 0.005.
        EXPECT_NEAR(EaseValue(inOut, 0.499999f), EaseValue(inOut, 0.500001f), 5e-3) << Engine::EaseName(inOut);
    }
}

TEST(EaseTest, DefaultIsOutQuadAndBackOvershootIsTunable) {
    EXPECT_EQ(Engine::kDefaultEase, Ease::OutQuad);
    // With no overshoot the back curve is the plain cubic t^3.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f), 0.125, 1e-6);
    // More overshoot pulls the curve further below zero. In t * t * ((s + 1) * t - s) at t = 0.5,
    // s = 3 gives 0.25 * (2 - 3) = -0.25, while the default gives about -0.088.
    EXPECT_LT(EaseValue(Ease::InBack, 0.5f, 3.0f), EaseValue(Ease::InBack, 0.5f));
}

TEST(EaseTest, FlashStrokesUpAndDownTheGivenNumberOfTimes) {
    struct Case {
        float count;
        float t;
        float expected;
    };
    // With 2 strokes the value rises to 1 at the middle, is halfway back at 0.75 and ends at 0, so
    // an even count ends where it began and an odd one ends at 1. NAN behaves like a single
    // stroke, where the value is t itself.
    const std::vector<Case> cases = {
        {NAN, 0.5f, 0.5f}, {NAN, 1.0f, 1.0f}, {2.0f, 0.5f, 1.0f}, {2.0f, 0.75f, 0.5f},
        {2.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 1.0f}, {0.0f, 0.25f, 0.25f},  // a count below 1 counts as 1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(Ease::Flash, c.t, c.count), c.expected, 1e-6) << "count " << c.count << " t " << c.t;
}

}  // namespace
