/*
 * Removes the oldest task before running it, so its work may change the queue.
 */
#include "framework/work_queue.h"

namespace Tavol::Framework {

void WorkQueue::NextTask() {
    if (mTaskQueue.empty()) return;
    Task task = std::move(mTaskQueue.front());
    mTaskQueue.pop_front();
    if (task.Work) task.Work();
}

}  // namespace Tavol::Framework
