/*
 * Runs coroutines as tasks resumed from the frame loop. Start takes over the coroutine frame and
 * runs it to its first wait; each awaiter records in the RoutineTask what it waits for and which
 * coroutine is innermost, and ResumeFrameWaits or ResumeEndOfFrame later continues that one
 * through Resume. Nested routines share their caller's task and hand control back through
 * FinalAwaiter. Ending goes through Kill, which destroys the frames and marks the task dead;
 * Compact removes dead tasks once mPassDepth is back to 0, so indexes and references stay valid
 * during a pass.
 */
#include "engine/anim/routine.h"

#include <exception>
#include <string>

#include "engine/scene/app.h"
#include "engine/scene/game_object.h"
#include "engine/platform/log.h"
#include "engine/internal/routine_scheduler.h"
#include "engine/scene/usage_error.h"

namespace Engine {
namespace {

// Timed waits forgive this much rounding in the summed frame times.
constexpr double kTimeSlack = 1e-6;

// The task pointer is set by Start for a root and by Routine::await_suspend for a nested routine,
// so it is null for a coroutine resumed any other way.
RoutineTask& TaskOf(Routine::Handle self) {
    RoutineTask* task = self.promise().task;
    if (!task) FailUsage("a routine awaited outside the scheduler; start it with StartRoutine");
    return *task;
}

// The leaf is the innermost suspended coroutine, the one Resume must continue; resuming the root
// while it awaits a nested routine would break the chain. The frame number lets Due hold the wait
// until a later frame.
void Suspend(Routine::Handle self, RoutineTask::Wait wait) {
    RoutineTask& task = TaskOf(self);
    task.leaf = self;
    task.wait = wait;
    task.suspendFrame = task.app->Timing().frameCount;
}

}  // namespace

// --- Routine

Routine& Routine::operator=(Routine&& other) noexcept {
    // The frame held so far is destroyed before the new one is taken. The self check keeps a
    // self-move from destroying the frame it should keep.
    if (this != &other) {
        if (mHandle) mHandle.destroy();
        mHandle = std::exchange(other.mHandle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle) mHandle.destroy();
}

// The nested routine joins the caller's task, so one wait or cancel covers the whole chain.
// Returning its handle transfers control directly, without growing the call stack for each level.
std::coroutine_handle<> Routine::await_suspend(Handle caller) {
    RoutineTask& task = TaskOf(caller);
    mHandle.promise().task = &task;
    mHandle.promise().continuation = caller;
    task.leaf = mHandle;
    return mHandle;  // runs the nested routine now
}

// A nested routine that ends normally passes control to its caller. A root, or any routine of a
// cancelled task, marks the task finished and returns the no-op coroutine, which drops back into
// RoutineScheduler::Resume, where Kill cleans up. The finished frame stays suspended until its
// owner destroys it.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    promise_type& p = self.promise();
    RoutineTask* task = p.task;
    if (task && p.continuation && !task->cancelled) {
        task->leaf = p.continuation;
        return p.continuation;  // the awaiting routine goes on in the same frame
    }
    if (task) task->finished = true;
    return std::noop_coroutine();
}

// Rethrowing is how the current exception is reached to read its message. The coroutine then goes
// on to its final suspend, where the cancelled flag keeps the awaiting callers from being resumed.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    LogError("a routine threw (" + what + "); it is stopped");
    if (task) task->cancelled = true;
}

// --- Awaiters

void WaitForSeconds::await_suspend(Routine::Handle self) {
    Suspend(self, RoutineTask::Wait::GameTime);
    RoutineTask& task = TaskOf(self);
    // Set after Suspend, which leaves the deadline alone. With 0 or negative seconds the deadline
    // has already passed, yet Due still holds the routine until the next frame.
    task.deadline = task.app->Timing().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle self) {
    Suspend(self, RoutineTask::Wait::RealTime);
    RoutineTask& task = TaskOf(self);
    task.deadline = task.app->Timing().unscaledTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle self) { Suspend(self, RoutineTask::Wait::NextFrame); }

void EndOfFrame::await_suspend(Routine::Handle self) { Suspend(self, RoutineTask::Wait::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle self) {
    Suspend(self, RoutineTask::Wait::Until);
    // The condition moves into the task, where Due calls it once per frame pass; Resume clears it
    // before the routine goes on.
    TaskOf(self).until = std::move(condition);
}

// --- Scheduler

RoutineScheduler::~RoutineScheduler() { CancelAll(); }

// Takes the frame out of the Routine, so from here the task must destroy it. With an owner,
// ownerObject must be given too: its routine count goes up here and down again in Kill.
RoutineHandle RoutineScheduler::Start(Routine routine, Object* owner, GameObject* ownerObject) {
    Routine::Handle root = routine.Release();
    if (!root) return {};
    auto task = std::make_unique<RoutineTask>();
    task->app = &mApp;
    task->id = ++mNextId;
    task->root = root;
    task->leaf = root;
    if (owner) {
        task->owned = true;
        task->owner = owner->Id();
        task->ownerObject = ownerObject->Id();
        ++ownerObject->mRoutineCount;
    }
    root.promise().task = task.get();
    RoutineTask& ref = *task;
    mTasks.push_back(std::move(task));
    // Copied before Resume, because a routine that ends without waiting may be compacted away in
    // there, leaving ref dangling.
    const RoutineHandle handle{ref.id};
    Resume(ref);  // up to the first wait
    return handle;
}

RoutineTask* RoutineScheduler::FindTask(uint64_t id) const {
    if (id == 0) return nullptr;
    for (const auto& t : mTasks)
        if (t->id == id && !t->dead) return t.get();
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (RoutineTask* task = FindTask(handle.id)) Cancel(*task);
}

// A routine cancelled while it is executing already counts as stopped, although it runs on to its
// next wait.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const RoutineTask* task = FindTask(handle.id);
    return task && !task->cancelled;
}

void RoutineScheduler::CancelOwnedByObject(const GameObject& object) {
    const ObjectId id = object.Id();
    // Walks by index: Cancel can run destructors that start routines and grow the list. The tasks
    // are held by pointer, so t survives a reallocation. Dead entries stay until the next Compact.
    for (size_t i = 0; i < mTasks.size(); ++i) {
        RoutineTask& t = *mTasks[i];
        if (!t.dead && t.owned && t.ownerObject == id) Cancel(t);
    }
}

void RoutineScheduler::CancelOwnedByComponent(const Component& component) {
    const ObjectId id = component.Id();
    for (size_t i = 0; i < mTasks.size(); ++i) {
        RoutineTask& t = *mTasks[i];
        if (!t.dead && t.owned && t.owner == id) Cancel(t);
    }
}

void RoutineScheduler::CancelAll() {
    // The size is read again each time round, so routines started by destructors during the loop
    // are cancelled as well.
    for (size_t i = 0; i < mTasks.size(); ++i)
        if (!mTasks[i]->dead) Cancel(*mTasks[i]);
    if (mPassDepth == 0) Compact();
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& t : mTasks)
        if (!t->dead && !t->cancelled) ++n;
    return n;
}

bool RoutineScheduler::Due(const RoutineTask& task) const {
    const FrameTime& time = mApp.Timing();
    if (time.frameCount <= task.suspendFrame) return false;  // never in the frame the wait began
    switch (task.wait) {
        case RoutineTask::Wait::NextFrame: return true;
        case RoutineTask::Wait::GameTime: return time.time + kTimeSlack >= task.deadline;
        case RoutineTask::Wait::RealTime: return time.unscaledTime + kTimeSlack >= task.deadline;
        case RoutineTask::Wait::Until: return task.until && task.until();
        case RoutineTask::Wait::EndOfFrame:
        case RoutineTask::Wait::None: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrameWaits() {
    ++mPassDepth;
    const size_t count = mTasks.size();  // started during the pass: next frame
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *mTasks[i];
        if (t.dead || t.cancelled || t.running) continue;
        if (t.wait == RoutineTask::Wait::EndOfFrame || t.wait == RoutineTask::Wait::None) continue;
        if (Due(t)) Resume(t);
    }
    if (--mPassDepth == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++mPassDepth;
    // The count is fixed first, so a routine started in this pass that waits for the end of the
    // frame resumes in the next frame's pass.
    const size_t count = mTasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *mTasks[i];
        if (!t.dead && !t.cancelled && !t.running && t.wait == RoutineTask::Wait::EndOfFrame) Resume(t);
    }
    if (--mPassDepth == 0) Compact();
}

// The old wait is cleared before resuming, since the routine sets its next one while it runs.
// Afterwards it has either suspended in a new wait or is finished or cancelled and gets killed.
void RoutineScheduler::Resume(RoutineTask& task) {
    task.wait = RoutineTask::Wait::None;
    task.until = nullptr;
    task.running = true;
    ++mPassDepth;  // a routine may start others; keep this task's slot
    task.leaf.resume();
    --mPassDepth;
    task.running = false;
    if (task.finished || task.cancelled) Kill(task);
    if (mPassDepth == 0) Compact();
}

void RoutineScheduler::Cancel(RoutineTask& task) {
    task.cancelled = true;
    if (!task.running) Kill(task);  // a running one dies when it next waits
}

void RoutineScheduler::Kill(RoutineTask& task) {
    if (task.dead) return;
    task.dead = true;
    task.until = nullptr;
    if (task.owned) {
        // The owner may already be gone, so it is looked up by id and the count is lowered only if
        // it still exists.
        if (auto* object = static_cast<GameObject*>(ResolveObject(task.ownerObject))) --object->mRoutineCount;
    }
    // Destroying the root destroys the nested routines it was awaiting. Their
    // locals' destructors may start routines: keep the list in place meanwhile.
    ++mPassDepth;
    if (task.root) std::exchange(task.root, {}).destroy();
    --mPassDepth;
}

// Call only at pass depth 0: it moves and frees entries that passes and Resume still refer to.
void RoutineScheduler::Compact() {
    std::erase_if(mTasks, [](const std::unique_ptr<RoutineTask>& t) { return t->dead; });
}

// --- Routines without an owner

RoutineHandle StartRoutine(Routine routine) { return App::Current().Routines().Start(std::move(routine), nullptr, nullptr); }
void StopRoutine(RoutineHandle handle) { App::Current().Routines().Stop(handle); }
bool IsRoutineRunning(RoutineHandle handle) { return App::Current().Routines().IsRunning(handle); }

}  // namespace Engine
