#include "framework/frame_event_executor.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace Tavol::Framework {

namespace {

struct Queue {
    std::mutex lock;
    std::vector<std::function<void()>> eventQueue;
    // Lets the frame skip the lock when nothing was queued. Atomic, so the
    // unlocked read is a real read: at worst an action waits one frame.
    std::atomic<bool> isEmpty{true};
};

Queue& GetQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void FrameEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    Queue& queue = GetQueue();
    std::lock_guard guard(queue.lock);
    queue.eventQueue.push_back(std::move(action));
    queue.isEmpty.store(false, std::memory_order_release);
}

void FrameEventExecutor::InvokeInUpdate(std::weak_ptr<EasyEvent<>> event) {
    ExecuteInUpdate([event = std::move(event)] {
        if (auto live = event.lock()) live->Trigger();
    });
}

void FrameEventExecutor::RunFrame() {
    Queue& queue = GetQueue();
    if (queue.isEmpty.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard guard(queue.lock);
        actions.swap(queue.eventQueue);
        queue.isEmpty.store(true, std::memory_order_release);
    }
    for (auto& action : actions)
        if (action) action();
}

size_t FrameEventExecutor::PendingCount() {
    Queue& queue = GetQueue();
    std::lock_guard guard(queue.lock);
    return queue.eventQueue.size();
}

}  // namespace Tavol::Framework
