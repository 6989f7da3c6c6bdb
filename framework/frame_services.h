#pragma once
// The components that drive the framework's per-frame services, each in its
// own component so the frame's Update runs them in their creation order:
//   TimerDriver               steps every live countdown Timer once
//   TimerManagerDriver        TimerManager: fixed steps, then millisecond timers
//   UITimerDriver             UITimer: the one-second tick
//   WorkQueueDriver           WorkQueue: at most one task
//   FrameEventExecutorDriver  runs the actions other threads handed over
// Each is made on first use of its service (TimerDriver by the first Timer
// made while the game runs) on an object that survives scene switches.
#include "engine/scene/game_object.h"
#include "engine/scene/subscription.h"
#include "framework/scene_singleton.h"
#include "framework/timer_manager.h"
#include "framework/ui_timer.h"
#include "framework/work_queue.h"

namespace Tavol::Framework {

class TimerDriver final : public Engine::Component {
public:
    // The driver; found in the loaded scenes or made on an object named
    // "TimerEntity" when there is none.
    static TimerDriver* Get();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

class TimerManagerDriver final : public SceneSingleton<TimerManagerDriver> {
public:
    TimerManager& Manager() { return mManager; }

protected:
    void Update() override { mManager.Tick(); }

private:
    TimerManager mManager;
};

class UITimerDriver final : public SceneSingleton<UITimerDriver> {
public:
    UITimer& GetUITimer() { return mTimer; }

protected:
    void Awake() override;
    void Start() override { mTimer.Start(); }
    void Update() override;

private:
    UITimer mTimer;
    Engine::Subscription mResume;
};

class WorkQueueDriver final : public SceneSingleton<WorkQueueDriver> {
public:
    WorkQueue& Queue() { return mQueue; }

protected:
    void Update() override { mQueue.NextTask(); }

private:
    WorkQueue mQueue;
};

class FrameEventExecutorDriver final : public SceneSingleton<FrameEventExecutorDriver> {
protected:
    void Update() override;
};

}  // namespace Tavol::Framework
