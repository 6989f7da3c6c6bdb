#pragma once
// The hand-over from other threads to the frame loop. Code on an SDK's own
// thread (the advertising id, push-messaging callbacks) calls ExecuteInUpdate;
// the action then runs on the frame-loop thread during the next frame's
// Update, before any model field is written from that thread's data.
//
// The queue is locked only to append one action or to move the whole queue
// out, never while an action runs, so an action may queue further actions
// (they run on the next frame). Actions from one thread run in the order that
// thread queued them.
//
// The drain runs on the driver component (FrameEventExecutorDriver,
// frame_services.h): the start-up creates it once with Instance(); until then
// actions wait in the queue.
#include <functional>
#include <memory>

#include "framework/easy_event.h"

namespace Tavol::Framework {

class FrameEventExecutor {
public:
    // Any thread. An empty action is skipped when the queue drains.
    static void ExecuteInUpdate(std::function<void()> action);
    // Any thread: invokes the event on the frame loop, if it still exists then.
    static void InvokeInUpdate(std::weak_ptr<EasyEvent<>> event);

    // Frame-loop thread: creates the driver that drains the queue each frame.
    static void Instance();
    // Frame-loop thread: runs every action queued so far, in queue order.
    static void RunFrame();
    // Actions waiting (any thread; for checks).
    static size_t PendingCount();
};

}  // namespace Tavol::Framework
