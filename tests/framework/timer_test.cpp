/*
 * Drives the static Timer API with a clock the tests move by hand. FrameAt advances the real and
 * game times and then runs one UpdateAllTimer pass, so a test decides exactly what elapsed time a
 * step sees. Completion and progress handlers write into locals captured by reference, and the
 * tests compare those records with the expected frames. Timers, log switch and time source are
 * shared static state, so the fixture resets them around each test, and tests that loop over cases
 * call RemoveAll before the next case begins.
 */
#include "framework/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/log_capture.h"

namespace Tavol::Framework {
namespace {

// Steps the kit by hand on a time source the test sets. Times are chosen to
// be exact in binary so the float countdowns compare exactly.
class TimerKitTest : public ::testing::Test {
protected:
    // Logging is switched back on here because one test turns it off, and the switch would
    // otherwise carry over to tests that count messages.
    void SetUp() override {
        Timer::RemoveAll();
        Timer::ShowLog(true);
        // The flag passed in selects the clock: unscaled timers read mReal, the others read mGame.
        Timer::SetTimeSource([this](bool unscaled) { return unscaled ? mReal : mGame; });
    }
    // The installed source captures this fixture, so it has to be replaced before the fixture is
    // destroyed.
    void TearDown() override {
        Timer::RemoveAll();
        Timer::SetTimeSource(nullptr);
    }
    // One frame at the given real time; game time runs at mScale.
    void FrameAt(double real) {
        // Game time must move before mReal is overwritten, since the step is the difference
        // between the two. With mScale 0.5, going from 0 to 1.0 real seconds adds 0.5 to mGame.
        mGame += (real - mReal) * mScale;
        mReal = real;
        Timer::UpdateAllTimer();
    }

    double mReal = 0.0;
    double mGame = 0.0;
    double mScale = 1.0;
};

TEST_F(TimerKitTest, LoopingPeriodsEndOnTheFirstFrameAtOrAfterTheirEnd) {
    struct Case {
        double frame;
        std::vector<double> ends;  // over the first 4 s
    };
    // With 0.375 s frames, the third frame at 1.125 is the first at or past 1.0, so the next
    // period runs from 1.125 and ends at 2.25, then 3.375. With 1.5 s frames the third end would
    // fall at 4.5, outside the run.
    const Case cases[] = {
        {1.0 / 64, {1.0, 2.0, 3.0, 4.0}},
        {0.375, {1.125, 2.25, 3.375}},  // each period starts at the frame that ended the last: drift
        {0.5, {1.0, 2.0, 3.0, 4.0}},
        {1.5, {1.5, 3.0}},
    };
    for (const Case& c : cases) {
        // The looping timer of the previous case holds a reference to that case's vector, so it
        // must be gone before time moves again.
        Timer::RemoveAll();
        mReal = mGame = 0.0;
        std::vector<double> ends;
        Timer::AddTimer(1.0f, "heart", true, true)->AddEvent(Timer::CompletedHandler([&] { ends.push_back(mReal); }));
        // The tolerance keeps a frame at 4.0 in the run even if its product were rounded slightly
        // upwards.
        for (int i = 1; i * c.frame <= 4.0 + 1e-9; ++i) FrameAt(i * c.frame);
        EXPECT_EQ(ends, c.ends) << "frame " << c.frame;
    }
}

// Multiples of 1/60 are mostly inexact in binary, so this checks that rounding does not push an
// end to frame 61 or 121. The handler reads the loop variable by reference and therefore records
// the frame being stepped.
TEST_F(TimerKitTest, SixtyFramesASecondEndAtFrameSixtyThenOneHundredTwenty) {
    std::vector<int> endFrames;
    int frame = 0;
    Timer::AddTimer(1.0f, "coins", true, true)->AddEvent(Timer::CompletedHandler([&] { endFrames.push_back(frame); }));
    for (frame = 1; frame <= 130; ++frame) FrameAt(frame / 60.0);
    EXPECT_EQ(endFrames, (std::vector<int>{60, 120}));
}

TEST_F(TimerKitTest, PausedSpanDoesNotCount) {
    int ends = 0;
    auto timer = Timer::AddTimer(1.0f, "pack", false, true);
    timer->AddEvent(Timer::CompletedHandler([&] { ++ends; }));
    FrameAt(0.375);
    Timer::Pause(timer);
    EXPECT_TRUE(timer->IsPause());
    // Frames keep running during the pause. These ten seconds would end the timer many times over
    // if they counted.
    for (double t : {1.0, 5.0, 10.375}) FrameAt(t);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(timer->TimePassed(), 0.375f);
    Timer::Resum(timer);
    // 0.375 s before the pause plus 0.5 s after it gives 0.875 s, still short of the period. The
    // frame at 11.0 brings the sum to exactly 1.0.
    FrameAt(10.875);
    EXPECT_EQ(ends, 0);
    FrameAt(11.0);  // 0.625 s after the resume
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Timer::Exist(timer));
}

TEST_F(TimerKitTest, PauseAndResumeByFlagAndTheirMistakes) {
    Testing::LogCapture log;
    auto timer = Timer::AddTimer(1.0f, "spin", true, true);
    Timer::Resum("spin");
    EXPECT_EQ(log.Count("计时并未处于暂停状态！"), 1);
    Timer::Pause("spin");
    EXPECT_TRUE(timer->IsPause());
    Timer::Resum("spin");
    EXPECT_FALSE(timer->IsPause());
    Timer::Pause("nobody");
    EXPECT_EQ(log.Count("定时器已完成触发或无此定时器！---Flag【nobody】。"), 1);

    // The shared pointer outlives the removal, so the stopped timer can still be passed in or
    // called directly. The two routes report different messages.
    Timer::DelTimer(timer);
    Timer::Pause(timer);
    EXPECT_EQ(log.Count("此定时器已完成触发或无此定时器！"), 1);
    timer->SetIsPause(true);  // on the stopped timer itself
    EXPECT_EQ(log.Count("计时已经结束！"), 1);
    EXPECT_FALSE(timer->IsPause());

    Timer::ShowLog(false);
    log.Clear();
    Timer::Pause("nobody");
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(TimerKitTest, TimerRemovedFromItsOwnCallbackNeverRunsAgain) {
    struct Case {
        const char* name;
        bool fromProgress;  // stop it from the progress event instead of the end event
        int expectedEnds;
    };
    // The period takes two frames, with progress 0.5 and then 1.0. The progress event runs before
    // the end event within a step, so stopping at 1.0 suppresses the end, while stopping from the
    // end event leaves one end. Both give two updates, although the eight frames would cover four
    // periods.
    const Case cases[] = {{"end event", false, 1}, {"progress event", true, 0}};
    for (const Case& c : cases) {
        Timer::RemoveAll();
        mReal = mGame = 0.0;
        int ends = 0, updates = 0;
        std::shared_ptr<Timer> timer = Timer::AddTimer(0.5f, "self", true, true);
        std::weak_ptr<Timer> weak = timer;
        timer->AddEvent(Timer::CompletedHandler([&] {
            ++ends;
            if (!c.fromProgress) Timer::DelTimer(weak.lock());
        }));
        timer->AddEvent(Timer::UpdateHandler([&](float progress) {
            ++updates;
            if (c.fromProgress && progress >= 1.0f) Timer::DelTimer(weak.lock());
        }));
        for (int i = 1; i <= 8; ++i) FrameAt(i * 0.25);
        EXPECT_EQ(ends, c.expectedEnds) << c.name;
        EXPECT_EQ(updates, 2) << c.name;
        EXPECT_FALSE(Timer::Exist("self")) << c.name;
        EXPECT_TRUE(timer->IsFinish());
        EXPECT_EQ(timer->Duration(), -1.0f);
    }
}

TEST_F(TimerKitTest, ATimerStoppedEarlierInThePassIsNotStepped) {
    int laterEnds = 0;
    // Both timers are due at 0.25. The order of adding matters: "first" must be stepped before
    // "later" for its callback to remove "later" in time.
    auto first = Timer::AddTimer(0.25f, "first", false, true);
    auto later = Timer::AddTimer(0.25f, "later", false, true);
    later->AddEvent(Timer::CompletedHandler([&] { ++laterEnds; }));
    first->AddEvent(Timer::CompletedHandler([] { Timer::DelTimer("later"); }));
    // A timer added from a callback steps from the next frame.
    int addedEnds = 0;
    first->AddEvent(Timer::CompletedHandler([&] {
        // A zero period ends on its first step, so a count of 0 after the first frame shows the
        // new timer was not stepped in that pass.
        Timer::AddTimer(0.0f, "added", false, true)->AddEvent(Timer::CompletedHandler([&] { ++addedEnds; }));
    }));
    FrameAt(0.25);
    EXPECT_EQ(laterEnds, 0);
    EXPECT_EQ(addedEnds, 0);
    FrameAt(0.5);
    EXPECT_EQ(addedEnds, 1);
}

TEST_F(TimerKitTest, FlagsAndLookups) {
    Testing::LogCapture log;
    auto a = Timer::AddTimer(1.0f, "", true, true);
    auto b = Timer::AddTimer(1.0f, "", true, true);
    EXPECT_FALSE(a->Flag().empty());
    EXPECT_NE(a->Flag(), b->Flag());
    EXPECT_EQ(Timer::GetTimer(a->Flag()), a);

    // A repeated flag is reported but the second timer is still added and runs. Lookup and removal
    // by flag act on the older one, so removing "dup" once leaves the newer timer to be found.
    auto older = Timer::AddTimer(1.0f, "dup", true, true);
    auto newer = Timer::AddTimer(1.0f, "dup", true, true);
    EXPECT_EQ(log.Count("存在相同的标识符【dup】！"), 1);
    EXPECT_EQ(Timer::GetTimer("dup"), older);
    int olderEnds = 0, newerEnds = 0;
    older->AddEvent(Timer::CompletedHandler([&] { ++olderEnds; }));
    newer->AddEvent(Timer::CompletedHandler([&] { ++newerEnds; }));
    FrameAt(1.0);
    EXPECT_EQ(olderEnds, 1);
    EXPECT_EQ(newerEnds, 1);
    Timer::DelTimer("dup");
    EXPECT_EQ(Timer::GetTimer("dup"), newer);
    EXPECT_EQ(Timer::GetTimer("none"), nullptr);
}

TEST_F(TimerKitTest, AnEqualHandlerIsAttachedOnceAndDelTimerFindsItsTimer) {
    struct Panel {
        int ends = 0;
        void OnEnd() { ++ends; }
    } panel;
    auto timer = Timer::AddTimer(0.5f, "p", true, true);
    // Handlers compare equal by receiver and member function, so the second AddEvent adds nothing
    // and one period gives one call. The same equality lets a freshly built handler identify the
    // timer in DelTimer.
    timer->AddEvent(Timer::CompletedHandler(&panel, &Panel::OnEnd));
    timer->AddEvent(Timer::CompletedHandler(&panel, &Panel::OnEnd));
    FrameAt(0.5);
    EXPECT_EQ(panel.ends, 1);
    Timer::DelTimer(Timer::CompletedHandler(&panel, &Panel::OnEnd));
    EXPECT_FALSE(Timer::Exist(timer));

    Testing::LogCapture log;
    Timer::DelTimer(Timer::CompletedHandler(&panel, &Panel::OnEnd));
    EXPECT_EQ(log.Count("定时器已完成触发或无此定时器！---方法名：【"), 1);
}

TEST_F(TimerKitTest, ScaledTimersFollowGameTime) {
    int scaledEnds = 0, unscaledEnds = 0;
    Timer::AddTimer(1.0f, "scaled", false, false)->AddEvent(Timer::CompletedHandler([&] { ++scaledEnds; }));
    Timer::AddTimer(1.0f, "real", false, true)->AddEvent(Timer::CompletedHandler([&] { ++unscaledEnds; }));
    // At half speed the first frame puts game time at 0.5, which ends only the unscaled timer. The
    // second frame brings game time to 1.0.
    mScale = 0.5;
    FrameAt(1.0);
    EXPECT_EQ(unscaledEnds, 1);
    EXPECT_EQ(scaledEnds, 0);
    FrameAt(2.0);
    EXPECT_EQ(scaledEnds, 1);
}

TEST_F(TimerKitTest, SetTimeRules) {
    struct Case {
        const char* name;
        float newTime;
        float expectedDuration;
        const char* warning;  // nullptr: no warning
        bool endsNextFrame;
    };
    // Each case starts from a 2 s timer with 0.5 s already passed. A new period of 0.25 is below
    // that, so the timer ends at the next frame, 0.625, and not inside SetTime.
    const Case cases[] = {
        {"same period", 2.0f, 2.0f, "时间已被设置，请勿重复操作！", false},
        {"negative counts as positive", -3.0f, 3.0f, "时间不支持负数，已自动取正！", false},
        {"shorter than passed ends on the next step", 0.25f, 0.25f, "时间设置过短【passed:set=>0.5:0.25】,事件提前触发！",
         true},
        {"longer", 4.0f, 4.0f, nullptr, false},
    };
    for (const Case& c : cases) {
        Timer::RemoveAll();
        mReal = mGame = 0.0;
        int ends = 0;
        auto timer = Timer::AddTimer(2.0f, "t", false, true);
        timer->AddEvent(Timer::CompletedHandler([&] { ++ends; }));
        FrameAt(0.5);
        Testing::LogCapture log;
        // SetTime returns the timer itself, which allows chained calls.
        EXPECT_EQ(&timer->SetTime(c.newTime), timer.get());
        EXPECT_EQ(timer->Duration(), c.expectedDuration) << c.name;
        if (c.warning) {
            EXPECT_EQ(log.Count(c.warning), 1) << c.name;
        } else {
            EXPECT_EQ(log.Size(), 0u) << c.name;
        }
        FrameAt(0.625);
        EXPECT_EQ(ends, c.endsNextFrame ? 1 : 0) << c.name;
    }

    // Setters on a stopped timer change nothing and log a warning instead. Its duration stays at
    // -1, the value a finished timer reports.
    auto finished = Timer::AddTimer(1.0f, "f", false, true);
    Timer::DelTimer(finished);
    Testing::LogCapture log;
    finished->SetTime(5.0f);
    finished->Setloop(true);
    finished->SetIgnoreTimeScale(false);
    EXPECT_EQ(finished->Duration(), -1.0f);
    EXPECT_EQ(log.Count("计时已经结束！"), 1);
    EXPECT_EQ(log.Count("定时器已失效,设置Loop Fail！"), 1);
    EXPECT_EQ(log.Count("定时器已失效，设置IgnoreTimescale Fail！"), 1);
}

TEST_F(TimerKitTest, ProgressIsClampedAndAZeroPeriodIsComplete) {
    std::vector<float> progress;
    auto timer = Timer::AddTimer(1.0f, "bar", false, true);
    timer->AddEvent(Timer::UpdateHandler([&](float p) { progress.push_back(p); }));
    FrameAt(0.25);
    // Two seconds into a one-second period would be a progress of 2.0, but the handler receives
    // 1.0.
    FrameAt(2.0);
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 1.0f}));

    progress.clear();
    auto zero = TimerExtend::OnUpdated(Timer::AddTimer(0.0f, "zero", false, true),
                                       Timer::UpdateHandler([&](float p) { progress.push_back(p); }));
    // The clock does not move here, so the zero-period timer has zero elapsed over zero duration
    // and must still report 1.0.
    FrameAt(2.0);
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
    EXPECT_FALSE(Timer::Exist(zero));
    // The extension helpers pass a null timer through as null.
    EXPECT_EQ(TimerExtend::OnCompleted(nullptr, Timer::CompletedHandler([] {})), nullptr);
}

TEST_F(TimerKitTest, RemoveAllStopsEveryTimer) {
    auto a = Timer::AddTimer(1.0f, "a", true, true);
    auto b = Timer::AddTimer(1.0f, "b", true, true);
    int ends = 0;
    a->AddEvent(Timer::CompletedHandler([&] { ++ends; }));
    Timer::RemoveAll();
    // Five seconds would be enough to end both timers if they were still stepped.
    FrameAt(5.0);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(a->IsFinish());
    EXPECT_TRUE(b->IsFinish());
    EXPECT_FALSE(Timer::Exist("a"));
}

}  // namespace
}  // namespace Tavol::Framework
