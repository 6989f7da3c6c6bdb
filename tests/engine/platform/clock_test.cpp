/*
 * Checks that ManualClock moves wall time and monotonic time together, yet lets the wall time be
 * set alone.
 */
#include "engine/platform/clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ManualClock, ManySmallStepsAddUpToWholeMilliseconds) {
    Engine::ManualClock clock(0, 0);
    // A step is 16.67 ms. Cutting each to whole milliseconds would end at 9600 instead of 10000,
    // so the fraction has to be carried over.
    for (int i = 0; i < 600; ++i) clock.Advance(1.0 / 60.0);
    EXPECT_NEAR(clock.MonotonicSeconds(), 10.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(clock.UtcMillis()), 10000.0, 1.0);
}

TEST(ManualClock, SettingTheWallClockBackLeavesMonotonicAlone) {
    Engine::ManualClock clock(1'000'000, 3600);
    clock.Advance(2.0);
    clock.SetUtcMillis(0);
    EXPECT_EQ(clock.UtcMillis(), 0);
    EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 2.0);
    // Wall time 0 plus the zone offset of 3600 s.
    EXPECT_EQ(clock.LocalSeconds(), 3600);
}

TEST(ManualClock, ZoneRuleFollowsTheInstant) {
    Engine::ManualClock clock(0, 0);
    // The offset is looked up for the current instant, so it changes as the clock reaches 5000 ms.
    clock.SetZoneRule([](int64_t ms) { return ms >= 5000 ? 7200 : 3600; });
    EXPECT_EQ(clock.LocalSeconds(), 3600);
    clock.Advance(5.0);
    EXPECT_EQ(clock.LocalSeconds(), 5 + 7200);
}

TEST(ManualClock, NegativeOrNaNStepsAreIgnored) {
    Engine::ManualClock clock(0, 0);
    clock.Advance(-1.0);
    clock.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.MonotonicSeconds(), 0.0);
    EXPECT_EQ(clock.UtcMillis(), 0);
}

}  // namespace
