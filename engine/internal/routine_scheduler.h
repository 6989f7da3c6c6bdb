#pragma once
// Private to engine/: the list of running routine tasks that App owns and the
// frame loop resumes. Game code uses engine/anim/routine.h.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/object.h"
#include "engine/anim/routine.h"

namespace Engine {

class App;
class Component;
class GameObject;

// One started routine together with the routines it is awaiting.
struct RoutineTask {
    enum class Wait { None, NextFrame, GameTime, RealTime, EndOfFrame, Until };

    App* app = nullptr;
    uint64_t id = 0;
    Routine::Handle root;          // owned: destroyed when the task ends
    std::coroutine_handle<> leaf;  // the innermost routine, resumed next
    bool owned = false;
    ObjectId owner;                // the component or object that started it
    ObjectId ownerObject;          // the object the owner lives on
    Wait wait = Wait::None;
    double deadline = 0.0;
    uint64_t suspendFrame = 0;
    std::function<bool()> until;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
    bool dead = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(App& app) : mApp(app) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. owner may be null.
    RoutineHandle Start(Routine routine, Object* owner, GameObject* ownerObject);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;

    void CancelOwnedByObject(const GameObject& object);  // owned by it or its components
    void CancelOwnedByComponent(const Component& component);
    void CancelAll();

    // The routines phase: next-frame, timed and condition waits.
    void ResumeFrameWaits();
    // The end-of-frame phase.
    void ResumeEndOfFrame();

    size_t RunningCount() const;

private:
    bool Due(const RoutineTask& task) const;
    void Resume(RoutineTask& task);
    void Cancel(RoutineTask& task);
    void Kill(RoutineTask& task);
    void Compact();
    RoutineTask* FindTask(uint64_t id) const;

    App& mApp;
    std::vector<std::unique_ptr<RoutineTask>> mTasks;
    uint64_t mNextId = 0;
    int mPassDepth = 0;
};

}  // namespace Engine
