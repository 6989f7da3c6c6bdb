/*
 * Steps a timer manager by hand: a test registers callbacks, moves a manual clock and calls Tick
 * for one frame, then counts the runs. Two kinds of entry are covered, fixed-step updates that may
 * run several passes in a frame and delayed timers that run at most once in a frame. Entries
 * belong to an owner and may be removed by code, callback or owner, even from inside a running
 * callback. The last test lets the engine harness do the stepping, to show what happens when an
 * owner is destroyed.
 */
#include "framework/timer_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"
#include "framework/frame_services.h"
#include "tests/support/harness.h"
#include "tests/framework/log_capture.h"

namespace Tavol::Framework {
namespace {

// A TimerManager stepped by hand on an installed ManualClock.
class TimerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the replacement, so that TearDown gives back the former clock and the
        // engine doesn't keep a pointer to mClock after the fixture is gone.
        mPrevious = &Engine::GetClock();
        Engine::SetClock(&mClock);
    }
    void TearDown() override { Engine::SetClock(mPrevious); }

    // Advances the clock by ms milliseconds, then runs one frame of the manager.
    void FrameAfter(double ms) {
        // Advance takes seconds, hence the division. The clock has to move before Tick, which
        // works from the time passed since the frame before.
        mClock.Advance(ms / 1000.0);
        mManager.Tick();
    }
    // The callback holds a reference, so count must live for as long as the manager may still run
    // it.
    CommonCallBackN Counter(int& count) {
        return CommonCallBackN([&count](const TimerArgs&) { ++count; });
    }

    Engine::ManualClock mClock;
    Engine::Clock* mPrevious = nullptr;
    TimerManager mManager;
    int mOwner = 0;  // any object serves as an owner
};

TEST_F(TimerManagerTest, FixedStepRunsZeroToFivePassesPerFrame) {
    struct Case {
        const char* name;
        std::vector<double> frameMs;  // the first frame's delta is ignored: it counts as a stall
        std::vector<int> passes;
    };
    // A pass takes 1/60 s, about 16.67 ms, and the unused rest carries over. For 16, 17, 16, 17
    // ms: 16 is too short; 33 gives one pass and leaves 16.33; 32.33 gives one and leaves 15.67;
    // 32.67 gives one. At most five passes run in a frame, and the excess of a stall is dropped:
    // the 16 ms after the one-second frame gives none.
    const Case cases[] = {
        {"first frame gets the most", {0}, {5}},
        {"no time, no pass", {0, 0, 0}, {5, 0, 0}},
        {"short frames carry their rest", {0, 16, 17, 16, 17}, {5, 0, 1, 1, 1}},
        {"a one-second stall gives 5, not 60", {0, 1000, 16}, {5, 5, 0}},
        {"half a stall", {0, 50, 34}, {5, 3, 2}},
        {"a long frame after short ones", {0, 10, 10, 10, 70}, {5, 0, 1, 0, 5}},
    };
    for (const Case& c : cases) {
        TimerManager manager;
        int calls = 0;
        // The last argument, -1, keeps the entry running in each pass; 1 would drop it after a
        // single run.
        manager.RegistObjUpdate(CommonCallBack1([&calls](const std::any&) { ++calls; }), &mOwner, {}, -1);
        std::vector<int> passes;
        for (double ms : c.frameMs) {
            const int before = calls;
            mClock.Advance(ms / 1000.0);
            manager.Tick();
            passes.push_back(calls - before);
        }
        EXPECT_EQ(passes, c.passes) << c.name;
    }
}

TEST_F(TimerManagerTest, FixedStepCallbacksRunNewestFirstAndOnceWhenFrameIsOne) {
    std::vector<std::string> calls;
    auto record = [&calls](const std::any& param) { calls.push_back(std::any_cast<std::string>(param)); };
    // The parameter is wrapped as std::string on purpose: a bare literal would be stored in
    // std::any as const char*, and the any_cast above would throw.
    mManager.RegistObjUpdate(CommonCallBack1(record), &mOwner, std::string("old"), -1);
    mManager.RegistObjUpdate(CommonCallBack1(record), &mOwner, std::string("once"), 1);
    mManager.RegistObjUpdate(CommonCallBack1(record), &mOwner, std::string("new"), -1);
    mManager.Tick();  // five passes
    // Eleven entries: three in the first pass, then "new" and "old" in each of the other four.
    // "once" drops out between passes, not at the end of the frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"new", "once", "old", "new", "old", "new", "old", "new", "old", "new",
                                               "old"}));
    EXPECT_EQ(mManager.UpdateCount(), 2u);
}

TEST_F(TimerManagerTest, DeleteObjUpdateByIdCallbackOrOwner) {
    struct Boss {
        int steps = 0;
        void OnStep(const std::any&) { ++steps; }
    };
    struct Case {
        const char* name;
        int by;  // 0: id, 1: callback, 2: owner
        size_t left;
    };
    // Three entries are registered: two with the same Boss callback under different owners, and a
    // third that shares the second one's owner. The id removes one, the callback removes both Boss
    // entries, and the owner other removes the last two.
    const Case cases[] = {{"by id", 0, 2}, {"by callback, whatever the owner", 1, 1}, {"by owner", 2, 1}};
    for (const Case& c : cases) {
        TimerManager manager;
        Boss boss;
        int other = 0;
        const int first = manager.RegistObjUpdate(CommonCallBack1(&boss, &Boss::OnStep), &boss, {}, -1);
        manager.RegistObjUpdate(CommonCallBack1(&boss, &Boss::OnStep), &other, {}, -1);
        manager.RegistObjUpdate(CommonCallBack1([](const std::any&) {}), &other, {}, -1);
        if (c.by == 0) manager.DeleteObjUpdate(first);
        // A callback built anew from the same object and method must compare equal to the
        // registered one. The id 0 here means that no id is given.
        if (c.by == 1) manager.DeleteObjUpdate(0, CommonCallBack1(&boss, &Boss::OnStep));
        if (c.by == 2) manager.DeleteObjUpdate(0, {}, &other);
        EXPECT_EQ(manager.UpdateCount(), c.left) << c.name;
    }
}

TEST_F(TimerManagerTest, ACallbackMayDeleteEntriesDuringAPass) {
    int laterCalls = 0;
    int selfId = 0;
    const int laterId =
        mManager.RegistObjUpdate(CommonCallBack1([&](const std::any&) { ++laterCalls; }), &mOwner, {}, -1);
    // The newest entry runs first, so this one acts before laterId gets its turn. selfId is
    // captured by reference because its value is known only once RegistObjUpdate has returned.
    selfId = mManager.RegistObjUpdate(CommonCallBack1([&](const std::any&) {
                                          mManager.DeleteObjUpdate(selfId);
                                          mManager.DeleteObjUpdate(laterId);
                                      }),
                                      &mOwner, {}, -1);
    mManager.Tick();
    EXPECT_EQ(laterCalls, 0);  // deleted before its turn in the first pass
    EXPECT_EQ(mManager.UpdateCount(), 0u);
}

TEST_F(TimerManagerTest, TenMillisecondTimerRunsOncePerFrameCountingOneOrTwoPeriods) {
    int runs = 0;
    mManager.Add(Counter(runs), &mOwner, 10, 2147483647u);
    for (int frame = 1; frame <= 6; ++frame) {
        // A frame of 16.67 ms completes one or two 10 ms periods, but the callback still runs
        // once. After six frames ten periods have passed and there are six runs.
        FrameAfter(1000.0 / 60.0);
        EXPECT_EQ(runs, frame) << frame;
    }
}

TEST_F(TimerManagerTest, WallClockSetBackOrForwardDoesNotMoveDelays) {
    struct Case {
        const char* name;
        int64_t wallJumpMs;
    };
    const Case cases[] = {{"set back an hour", -3600 * 1000}, {"set forward a day", 86400 * 1000}, {"no jump", 0}};
    for (const Case& c : cases) {
        TimerManager manager;
        int runs = 0;
        manager.SetTimeout(Counter(runs), &mOwner, 500);
        mClock.Advance(0.2);
        manager.Tick();
        // Moves the wall clock between two steps of 200 ms. The 500 ms delay must still end after
        // the third step, at 200 + 200 + 100, whichever way the wall clock jumped.
        mClock.SetUtcMillis(mClock.UtcMillis() + c.wallJumpMs);
        mClock.Advance(0.2);
        manager.Tick();
        EXPECT_EQ(runs, 0) << c.name;
        mClock.Advance(0.1);
        manager.Tick();
        EXPECT_EQ(runs, 1) << c.name;
        EXPECT_EQ(manager.TimerCount(), 0u) << c.name;
    }
}

TEST_F(TimerManagerTest, RunCountsAndImmediateRuns) {
    struct Case {
        const char* name;
        int delay;
        uint32_t maxCount;
        bool immediate;
        int runsAtAdd;
        int runsAfter;    // after 10 frames of 100 ms
        size_t timersLeft;
    };
    // The immediate run counts towards the maximum: with three runs, one happens in Add and two
    // follow. An entry whose count is used up is dropped at its next period, which is also how a
    // maximum of 0 ends without running. A delay of 0 or less never completes a period, so such a
    // timer stays listed until something removes it.
    const Case cases[] = {
        {"one-shot", 100, 1, false, 0, 1, 0},
        {"three runs", 100, 3, false, 0, 3, 0},
        {"endless", 100, 2147483647u, false, 0, 10, 1},
        {"immediate one-shot runs once and is dropped at its first period", 100, 1, true, 1, 1, 0},
        {"immediate with three runs", 100, 3, true, 1, 3, 0},
        {"zero runs never loops for ever", 100, 0, false, 0, 0, 0},
        {"zero runs with immediate runs only at once", 100, 0, true, 1, 1, 0},
        {"zero delay never counts a period", 0, 5, false, 0, 0, 1},
        {"negative delay never counts a period", -20, 5, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        TimerManager manager;
        int runs = 0;
        const int code = manager.Add(Counter(runs), &mOwner, c.delay, c.maxCount, c.immediate);
        // Even a timer that will never run gets a positive code; 0 is what Add returns when it
        // makes no timer.
        EXPECT_GT(code, 0) << c.name;
        EXPECT_EQ(runs, c.runsAtAdd) << c.name;
        for (int i = 0; i < 10; ++i) {
            mClock.Advance(0.1);
            manager.Tick();
        }
        EXPECT_EQ(runs, c.runsAfter) << c.name;
        EXPECT_EQ(manager.TimerCount(), c.timersLeft) << c.name;
    }
}

TEST_F(TimerManagerTest, ArgumentsReachTheCallback) {
    std::vector<int> seen;
    mManager.SetTimeout(CommonCallBackN([&](const TimerArgs& args) {
                            for (const auto& a : args) seen.push_back(std::any_cast<int>(a));
                        }),
                        &mOwner, 50, TimerArgs{3, 4});
    // A delay that has passed exactly counts as due: 50 ms of clock for a 50 ms timer.
    FrameAfter(50);
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

TEST_F(TimerManagerTest, RemoveMarksAndTheNextTickDropsWithoutRunning) {
    int runs = 0;
    const int code = mManager.Add(Counter(runs), &mOwner, 100, 10);
    struct Case {
        int code;
        bool expected;
    };
    // The real code comes last because that call marks the timer; the others must return false and
    // leave it alone.
    for (const Case& c : {Case{0, false}, Case{-1, false}, Case{code + 100, false}, Case{code, true}}) {
        EXPECT_EQ(mManager.Remove(c.code), c.expected) << c.code;
    }
    EXPECT_EQ(mManager.TimerCount(), 1u);  // marked, still listed
    // 500 ms would be enough for several runs, so the zero below shows that the mark is checked
    // before the callback is called.
    FrameAfter(500);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(mManager.TimerCount(), 0u);
    EXPECT_FALSE(mManager.ClearTimeout(code));
}

TEST_F(TimerManagerTest, TimerRemovedFromItsOwnCallbackRunsOnce) {
    int runs = 0;
    int code = 0;
    // code is captured by reference, since the callback is built before Add returns the value.
    // Remove inside the callback must also stop the runs still allowed by the large maximum.
    code = mManager.Add(CommonCallBackN([&](const TimerArgs&) {
                            ++runs;
                            mManager.Remove(code);
                        }),
                        &mOwner, 100, 2147483647u);
    for (int i = 0; i < 5; ++i) FrameAfter(100);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(mManager.TimerCount(), 0u);
}

TEST_F(TimerManagerTest, ACallbackCanRemoveEverything) {
    int olderRuns = 0;
    mManager.Add(Counter(olderRuns), &mOwner, 100, 5);
    int newerRuns = 0;
    mManager.Add(CommonCallBackN([&](const TimerArgs&) {
                     ++newerRuns;
                     // Both timers are due in this frame. Clearing the list while Tick is walking
                     // it must also keep the older one, whose turn is still to come, from running.
                     mManager.removeAll();
                 }),
                 &mOwner, 100, 5);
    FrameAfter(100);
    EXPECT_EQ(newerRuns, 1);  // newest first
    EXPECT_EQ(olderRuns, 0);
    EXPECT_EQ(mManager.TimerCount(), 0u);
}

TEST_F(TimerManagerTest, RemoveByCallBackAndByObject) {
    struct Screw {
        int blinks = 0;
        void OnBlink(const TimerArgs&) { ++blinks; }
    };
    Screw a, b;
    mManager.Add(CommonCallBackN(&a, &Screw::OnBlink), &a, 100, 100);
    mManager.Add(CommonCallBackN(&a, &Screw::OnBlink), &a, 100, 100);

    // Found, but the owner does not match: true, nothing marked.
    EXPECT_TRUE(mManager.RemoveByCallBack(&b, CommonCallBackN(&a, &Screw::OnBlink)));
    // The same method on another object is another callback, so nothing is found.
    EXPECT_FALSE(mManager.RemoveByCallBack(&a, CommonCallBackN(&b, &Screw::OnBlink)));
    FrameAfter(100);
    EXPECT_EQ(a.blinks, 2);

    // An empty owner matches any owner. Only one of the two timers is marked, so the next frame
    // adds one blink and the count goes from 2 to 3.
    EXPECT_TRUE(mManager.RemoveByCallBack({}, CommonCallBackN(&a, &Screw::OnBlink)));  // the newest only
    FrameAfter(100);
    EXPECT_EQ(a.blinks, 3);
    EXPECT_TRUE(mManager.RemoveByObject(&a));
    EXPECT_FALSE(mManager.RemoveByObject(&b));
    FrameAfter(100);
    EXPECT_EQ(a.blinks, 3);
    EXPECT_EQ(mManager.TimerCount(), 0u);
}

TEST_F(TimerManagerTest, AddWithoutAnOwnerMakesNoTimer) {
    // Capturing has to start before Add, which logs the message about the missing owner.
    Testing::LogCapture log;
    int runs = 0;
    EXPECT_EQ(mManager.Add(Counter(runs), TimerOwner{}, 100, 1), 0);
    EXPECT_EQ(mManager.TimerCount(), 0u);
    EXPECT_TRUE(log.Contains("needs an owner"));
}

TEST_F(TimerManagerTest, GetTimeMiniStampReadsTheWallClock) {
    mClock.SetUtcMillis(1767225600123LL);
    EXPECT_EQ(TimerManager::GetTimeMiniStamp(), 1767225600123LL);
}

// ---- with the engine running ---------------------------------------------------------

class DestroyedOwner : public Engine::Component {};

TEST(TimerManagerDriverTest, OneShotWhoseOwnerIsDestroyedNeverRuns) {
    // The harness is set up before the manager is fetched. From here StepSeconds drives the
    // frames, and the test never calls Tick itself.
    Testing::Harness h;
    TimerManager* manager = TimerManager::Instance();
    Engine::GameObject* board = Engine::GameObject::Create("Board");
    auto* owner = board->AddComponent<DestroyedOwner>();
    int ownerRuns = 0, keptRuns = 0;
    int keeper = 0;
    manager->SetTimeout(CommonCallBackN([&](const TimerArgs&) { ++ownerRuns; }), owner, 2000);
    // The control timer: same delay, but its owner is a local variable that outlives it. It proves
    // that the steps were long enough for the other one to run.
    manager->SetTimeout(CommonCallBackN([&](const TimerArgs&) { ++keptRuns; }), &keeper, 2000);
    h.StepSeconds(1.0);
    // The owner goes after one second of the two-second delay. The next two seconds pass the due
    // time, and its timer must vanish without running.
    Engine::Destroy(board);
    h.StepSeconds(2.0);
    EXPECT_EQ(ownerRuns, 0);
    EXPECT_EQ(keptRuns, 1);
    EXPECT_EQ(manager->TimerCount(), 0u);
    EXPECT_EQ(TimerManager::Instance(), manager);
}

}  // namespace
}  // namespace Tavol::Framework
