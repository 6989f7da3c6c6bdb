#pragma once
// A first-in first-out queue of named tasks of which at most one runs per
// frame. The server client queues the start of each request and the handling
// of each reply here, so network work is spread over frames. The name only
// labels the task (logs, debug views).
//
// The driver (WorkQueueDriver, frame_services.h) calls NextTask every frame.
// Frame-loop only.
#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace Tavol::Framework {

class Task {
public:
    explicit Task(std::function<void()> work, std::string taskName = "defaultTaskName")
        : Work(std::move(work)), mTaskName(std::move(taskName)) {}

    const std::string& TaskName() const { return mTaskName; }

    std::function<void()> Work;

private:
    std::string mTaskName;
};

class WorkQueue {
public:
    // The running game's queue, on its driver component (made on first use).
    static WorkQueue* Instance();

    void AddTask(Task task) { mTaskQueue.push_back(std::move(task)); }
    // Wraps the action in a task named "defaultTaskName".
    void AddTask(std::function<void()> work) { mTaskQueue.emplace_back(std::move(work)); }
    void Clear() { mTaskQueue.clear(); }
    // Takes the oldest task out and runs it; nothing when the queue is empty.
    // A task queued by the running task waits for a later frame.
    void NextTask();

    size_t Count() const { return mTaskQueue.size(); }

private:
    std::deque<Task> mTaskQueue;
};

}  // namespace Tavol::Framework
