/*
 * Exercises the services that do their work once per frame: a seconds ticker, a one-task-per-frame
 * queue and a hand-over of actions from other threads to the frame thread. The first tests call
 * Tick, NextTask and RunFrame by hand, which gives exact control over time and order. The last
 * ones let the harness step the engine, so that the drivers make those calls. The pending actions
 * of FrameEventExecutor are shared by the process, so its tests drain them before they begin.
 */
#include "framework/frame_services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "framework/frame_event_executor.h"
#include "framework/timer.h"
#include "framework/ui_timer.h"
#include "framework/work_queue.h"
#include "tests/support/harness.h"

namespace Tavol::Framework {
namespace {

// ---- UITimer -------------------------------------------------------------------

class UITimerTest : public ::testing::Test {
protected:
    // mTimer is built before the manual clock is installed, so each test calls Start to take its
    // time from that clock.
    void SetUp() override {
        mPrevious = &Engine::GetClock();
        Engine::SetClock(&mClock);
        mTimer.registOneSecondEvent(UITimer::OneSecondHandler([this](int64_t second, float) { mTicks.push_back(second); }));
    }
    // The manual clock is a member and dies with the fixture, so the engine must not keep pointing
    // at it.
    void TearDown() override { Engine::SetClock(mPrevious); }

    Engine::ManualClock mClock{1767225600000LL};  // 2026-01-01 00:00:00 UTC
    Engine::Clock* mPrevious = nullptr;
    UITimer mTimer;
    std::vector<int64_t> mTicks;
};

TEST_F(UITimerTest, TicksOnTheFirstFrameAfterMoreThanOneSecond) {
    struct Case {
        float frame;
        int frames;
        std::vector<int64_t> ticks;  // seconds after the start
    };
    // The frame lengths are exact in binary, so the edge at 1.0 is hit exactly. Counting restarts
    // from zero at each tick: frames of 0.25 tick at 1.25 and 2.5, and the next would come at
    // 3.75, after the twelve frames end at 3.0. The reported second is the time with its fraction
    // cut off.
    const Case cases[] = {
        {0.5f, 4, {1}},          // 1.0 exactly is not "more than one second": tick at 1.5
        {0.25f, 12, {1, 2}},     // 1.25, then 2.5
        {2.0f, 3, {2, 4, 6}},
        {0.125f, 8, {}},
    };
    for (const Case& c : cases) {
        mTicks.clear();
        mTimer.Start();
        const int64_t start = 1767225600;
        for (int i = 0; i < c.frames; ++i) mTimer.Tick(c.frame);
        std::vector<int64_t> relative;
        for (int64_t t : mTicks) relative.push_back(t - start);
        EXPECT_EQ(relative, c.ticks) << c.frame;
        mClock.SetUtcMillis(1767225600000LL);
    }
}

TEST_F(UITimerTest, NoTicksAreMadeUpForTimeInTheBackground) {
    mTimer.Start();
    mTimer.Tick(0.75f);
    mClock.SetUtcMillis(mClock.UtcMillis() + 3600 * 1000);  // an hour away
    mTimer.OnReturnFromBackground();
    // Had the 0.75 from before the break been kept, this frame would bring it to 1.25 and tick. No
    // tick shows that the return starts the count anew.
    mTimer.Tick(0.5f);
    EXPECT_TRUE(mTicks.empty());
    mTimer.Tick(0.75f);
    ASSERT_EQ(mTicks.size(), 1u);
    EXPECT_EQ(mTicks[0], 1767225600 + 3600 + 1);
    // The time is the wall clock at the return plus 0.5 and 0.75. The 0.75 from before the break
    // is not added on top.
    EXPECT_DOUBLE_EQ(mTimer.GetCurtime(), 1767225600.0 + 3600 + 1.25);
}

TEST_F(UITimerTest, UnregisteredListenerIsNotCalled) {
    struct Panel {
        int ticks = 0;
        void OnSecond(int64_t, float) { ++ticks; }
    } panel;
    mTimer.registOneSecondEvent(UITimer::OneSecondHandler(&panel, &Panel::OnSecond));
    mTimer.Start();
    mTimer.Tick(1.5f);
    // This handler is built separately from the registered one. Removal works because handlers for
    // the same object and method compare equal.
    mTimer.unRegistOneSecondEvent(UITimer::OneSecondHandler(&panel, &Panel::OnSecond));
    mTimer.Tick(1.5f);
    EXPECT_EQ(panel.ticks, 1);
    EXPECT_EQ(mTicks.size(), 2u);
}

// ---- WorkQueue ----------------------------------------------------------------------

TEST(WorkQueueTest, RunsOneTaskPerFrameInOrder) {
    WorkQueue queue;
    std::vector<int> done;
    // The number is captured by value because the loop variable is gone by the time the task runs.
    for (int i = 0; i < 10; ++i) queue.AddTask([&done, i] { done.push_back(i); });
    std::vector<size_t> perFrame;
    // Two frames more than there are tasks, to show that an empty queue does nothing.
    for (int frame = 0; frame < 12; ++frame) {
        const size_t before = done.size();
        queue.NextTask();
        perFrame.push_back(done.size() - before);
    }
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(perFrame, (std::vector<size_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
}

TEST(WorkQueueTest, ATaskQueuedByATaskWaitsForALaterFrame) {
    WorkQueue queue;
    std::vector<std::string> done;
    queue.AddTask(Task([&] {
        done.push_back("request");
        // The new task goes to the end of the queue, behind "second", which was already waiting.
        queue.AddTask([&] { done.push_back("reply"); });
    }, "/api/login"));
    queue.AddTask([&] { done.push_back("second"); });
    queue.NextTask();
    EXPECT_EQ(done, (std::vector<std::string>{"request"}));
    queue.NextTask();
    queue.NextTask();
    EXPECT_EQ(done, (std::vector<std::string>{"request", "second", "reply"}));

    queue.AddTask([&] { done.push_back("dropped"); });
    queue.Clear();
    queue.NextTask();
    EXPECT_EQ(done.size(), 3u);
    EXPECT_EQ(Task([] {}).TaskName(), "defaultTaskName");
}

// ---- FrameEventExecutor ------------------------------------------------------------------

TEST(FrameEventExecutorTest, ActionsFromManyThreadsRunOnceOnTheFrameThreadInPerThreadOrder) {
    FrameEventExecutor::RunFrame();  // start empty
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    const std::thread::id frameThread = std::this_thread::get_id();

    // Written only on the frame thread, by the actions themselves.
    std::vector<std::vector<int>> seen(kThreads);
    int offThread = 0;
    std::atomic<int> finishedThreads{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied, since the loop goes on changing t while the thread runs.
        // The other locals are used by reference and outlive the thread because of the join below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                FrameEventExecutor::ExecuteInUpdate([&, t, i] {
                    if (std::this_thread::get_id() != frameThread) ++offThread;
                    seen[t].push_back(i);
                });
            }
            // Counted only after the last post, so once all eight are counted no further action
            // can arrive.
            finishedThreads.fetch_add(1);
        });
    }
    // Frames keep draining while the threads post.
    int frames = 0;
    while (finishedThreads.load() < kThreads) {
        FrameEventExecutor::RunFrame();
        ++frames;
        std::this_thread::yield();
    }
    for (auto& thread : threads) thread.join();
    // Actions may have been posted after the loop's last drain began. This run picks them up.
    FrameEventExecutor::RunFrame();

    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(FrameEventExecutor::PendingCount(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_GT(frames, 0);
}

TEST(FrameEventExecutorTest, AnActionQueuedByAnActionRunsNextFrame) {
    FrameEventExecutor::RunFrame();
    std::vector<std::string> order;
    // RunFrame handles only what was waiting when it started, so an action that keeps queueing
    // itself cannot hold up a frame.
    FrameEventExecutor::ExecuteInUpdate([&] {
        order.push_back("first");
        FrameEventExecutor::ExecuteInUpdate([&] { order.push_back("queued by first"); });
    });
    FrameEventExecutor::ExecuteInUpdate(nullptr);  // skipped
    FrameEventExecutor::ExecuteInUpdate([&] { order.push_back("second"); });
    FrameEventExecutor::RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    FrameEventExecutor::RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "queued by first"}));
}

TEST(FrameEventExecutorTest, InvokeInUpdateSkipsAnEventThatIsGone) {
    FrameEventExecutor::RunFrame();
    int calls = 0;
    auto live = std::make_shared<EasyEvent<>>();
    live->Register(EasyEvent<>::Handler([&calls] { ++calls; })).KeepForever();
    auto gone = std::make_shared<EasyEvent<>>();
    gone->Register(EasyEvent<>::Handler([&calls] { calls += 100; })).KeepForever();
    std::thread worker([&] {
        FrameEventExecutor::InvokeInUpdate(live);
        FrameEventExecutor::InvokeInUpdate(gone);
    });
    worker.join();
    // Drops the last owner after the call was queued. The queue must not own the event itself: if
    // it did, the second handler would run as well and calls would be 101. The join above has to
    // come first, because the worker reads this pointer.
    gone.reset();
    FrameEventExecutor::RunFrame();
    EXPECT_EQ(calls, 1);
}

// ---- the drivers, with the engine running ---------------------------------------------------

TEST(FrameServicesTest, DriversRunTheirServicesEachFrame) {
    Testing::Harness h;
    FrameEventExecutor::RunFrame();

    std::vector<int> tasks;
    // Instance also brings up the object that runs one task per engine frame, so nine frames leave
    // one of the ten tasks waiting.
    for (int i = 0; i < 10; ++i) WorkQueue::Instance()->AddTask([&tasks, i] { tasks.push_back(i); });
    h.StepFrames(9);
    EXPECT_EQ(tasks.size(), 9u);
    h.StepFrames(1);
    EXPECT_EQ(tasks.size(), 10u);  // ten tasks queued in one frame finish ten frames later

    FrameEventExecutor::Instance();
    int handedOver = 0;
    std::thread sdk([&handedOver] { FrameEventExecutor::ExecuteInUpdate([&handedOver] { ++handedOver; }); });
    // Joining first makes sure the action is queued before the next frame. The zero below shows
    // that posting alone runs nothing.
    sdk.join();
    EXPECT_EQ(handedOver, 0);
    h.StepFrames(1);
    EXPECT_EQ(handedOver, 1);

    // A looping one-second unscaled timer, driven by the timer driver the first timer made.
    int ends = 0;
    auto timer = Timer::AddTimer(1.0f, "heart", true, true);
    timer->AddEvent(Timer::CompletedHandler([&ends] { ++ends; }));
    EXPECT_NE(h.Find("TimerEntity"), nullptr);
    // A little over three seconds, so rounding in the summed frame times cannot push the third end
    // out of reach.
    h.StepSeconds(3.05);
    EXPECT_EQ(ends, 3);
    // The timer loops and its handler refers to a local variable, so it must be stopped before the
    // test returns.
    Timer::DelTimer(timer);

    int ticks = 0;
    UITimer::Instance()->registOneSecondEvent(UITimer::OneSecondHandler([&ticks](int64_t, float) { ++ticks; }));
    // A tick needs more than a full second, so each comes slightly late. The extra tenth leaves
    // room for the second one.
    h.StepSeconds(2.1);
    EXPECT_EQ(ticks, 2);
    // The clock moves between pause and resume, so the ten minutes count as time away and not as
    // one very long frame.
    Engine::Application::NotifyPause();
    h.Clock().Advance(600.0);  // ten minutes away
    Engine::Application::NotifyResume();
    h.StepFrames(1);
    EXPECT_EQ(ticks, 2);  // nothing made up for the time away
    // ...and the tick's time is back in step with the wall clock.
    EXPECT_NEAR(UITimer::Instance()->GetCurtime(), UITimer::GetUtcCurtime(), 1.0);
}

TEST(FrameServicesTest, ServiceObjectsSurviveASceneSwitch) {
    Testing::Harness h;
    // A scene is loaded by name, so its builder is registered first. An empty one is enough to
    // make the switch happen.
    h.App().Scenes().Register("Truck", [](Engine::Scene&) {});
    WorkQueue* queue = WorkQueue::Instance();
    h.App().Scenes().Load("Truck");
    h.StepFrames(1);
    EXPECT_EQ(WorkQueue::Instance(), queue);
}

}  // namespace
}  // namespace Tavol::Framework
