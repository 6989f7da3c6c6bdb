#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/frame_pacer.h"

namespace {

using Engine::FramePacer;
using Engine::ManualClock;

// Frames run on a stepped clock: each frame's work advances it, and the
// pacer's sleeper advances it by what was asked (plus a late wake-up), so
// the start times are exactly those a window would see, without sleeping.
class PacedFrames : public ::testing::Test {
protected:
    void SetUp() override { Engine::SetClock(&clock); }
    void TearDown() override { Engine::SetClock(nullptr); }

    // Runs frames that take `work[i]` seconds at `fps[i]`; the start of each.
    std::vector<double> Run(const std::vector<double>& work, const std::vector<int>& fps, double lateWake = 0.0) {
        FramePacer pacer([&](double seconds) {
            ++sleeps;
            clock.Advance(seconds + lateWake);
        });
        std::vector<double> starts;
        for (size_t i = 0; i < work.size(); ++i) {
            starts.push_back(clock.MonotonicSeconds());
            pacer.FrameStarted();
            clock.Advance(work[i]);
            pacer.WaitForNextFrame(fps[i]);
        }
        return starts;
    }

    ManualClock clock;
    int sleeps = 0;
};

TEST_F(PacedFrames, NoTwoFramesStartCloserThanThePeriod) {
    struct Case {
        const char* name;
        int fps;
        double work;
        double lateWake;
    } cases[] = {
        {"garage rate, light frames", 30, 0.004, 0.0},
        {"level rate, light frames", 60, 0.002, 0.0},
        {"a sleeper that wakes late", 30, 0.004, 0.0015},
        {"frames just under the period", 60, 1.0 / 60 - 1e-5, 0.0},
        {"no rate set", 0, 0.001, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int fps = c.fps > 0 ? c.fps : 60;
        const std::vector<double> starts = Run(std::vector<double>(20, c.work), std::vector<int>(20, c.fps), c.lateWake);
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_GE(starts[i] - starts[i - 1], 1.0 / fps - 1e-9) << "frame " << i;
        // Without late wake-ups the rate is the target, not below it.
        if (c.lateWake == 0.0) EXPECT_NEAR(starts.back() - starts.front(), 19.0 / fps, 1e-6);
    }
}

TEST_F(PacedFrames, ALongFrameIsFollowedAtOnceWithoutABurst) {
    // Frame 2 takes 100 ms at 30 fps: frame 3 starts right after it, frame 4
    // a whole period after frame 3, as if nothing had happened.
    const std::vector<double> starts = Run({0.005, 0.005, 0.100, 0.005, 0.005}, {30, 30, 30, 30, 30});
    EXPECT_NEAR(starts[3] - starts[2], 0.100, 1e-9);
    EXPECT_NEAR(starts[4] - starts[3], 1.0 / 30, 1e-9);
}

TEST_F(PacedFrames, ANewRateTakesEffectAfterTheFrameThatSetIt) {
    // The garage drops to 30; a level goes back to 60.
    const std::vector<double> starts = Run({0.002, 0.002, 0.002, 0.002, 0.002}, {60, 30, 30, 60, 60});
    EXPECT_NEAR(starts[1] - starts[0], 1.0 / 60, 1e-9);
    EXPECT_NEAR(starts[2] - starts[1], 1.0 / 30, 1e-9);
    EXPECT_NEAR(starts[4] - starts[3], 1.0 / 60, 1e-9);
}

TEST_F(PacedFrames, AFrameThatFilledItsPeriodDoesNotSleep) {
    // Presenting with vsync already waited out the period: no sleep on top.
    Run(std::vector<double>(10, 1.0 / 60), std::vector<int>(10, 60));
    EXPECT_EQ(sleeps, 0);
}

}  // namespace
