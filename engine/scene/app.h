#pragma once
// App: the running world and the frame loop. It owns the loaded scenes (and so
// every game object), the routine scheduler, the frame time, the application
// notifications and the per-frame hooks of the layers above. Exactly one App
// exists at a time; build it after installing the clock (tests: the harness
// does both). Everything here runs on the frame-loop thread.
//
// Each RunFrame runs these phases in this order (app.cpp, App::RunFrame):
//   Input        hooks: platform events, pointer dispatch
//   Update       Start for components not yet started, then Update, then hooks
//   Routines     routines waiting for a frame, a time or a condition; hooks
//   Tweens       hooks (the tween runner)
//   Physics      hooks (the physics world's fixed steps)
//   LateUpdate   LateUpdate, then hooks
//   EndOfFrame   routines waiting for the end of the frame; hooks
//   Destruction  hooks, a scene switch asked for during the frame, then the
//                flush of everything Destroy marked
//   Commit       hooks, then the key-value store's commit of dirty keys
//   Render       hooks (the renderer)
// A hook added while its phase runs is first called next frame.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/subscription.h"

namespace Engine {

class Component;
class GameObject;
class RoutineScheduler;
class SceneManager;

enum class Phase { Input, Update, Routines, Tweens, Physics, LateUpdate, EndOfFrame, Destruction, Commit, Render };
inline constexpr int kPhaseCount = 10;
const char* PhaseName(Phase phase);

// The time of the current frame; read it through Engine::Time.
struct FrameTime {
    float deltaTime = 0.0f;          // scaled, clamped to maximumDeltaTime first
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;               // scaled seconds since the App started
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    uint64_t frameCount = 0;         // frames begun; 1 during the first frame
    double startClock = 0.0;         // monotonic clock readings
    double lastClock = 0.0;
};

// Pause, resume and quit state; read and changed through Engine::Application.
struct ApplicationState {
    bool paused = false;
    bool quitRequested = false;
    bool quitting = false;
    int targetFrameRate = 60;
    CallbackList<> onPause;
    CallbackList<> onResume;
    CallbackList<> onQuit;
};

class App {
public:
    App();
    ~App();  // shuts down first when Shutdown was not called
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The running App. Throws UsageError when there is none.
    static App& Current();
    static App* TryCurrent();

    // --- The frame loop
    void RunFrame();
    // Calls hook once per frame in the given phase, after the hooks added before it.
    [[nodiscard]] Subscription AddPhaseHook(Phase phase, std::function<void()> hook);
    bool InFrame() const { return mInFrame; }
    Phase CurrentPhase() const { return mPhase; }  // meaningful while InFrame()

    // Quit listeners, then every object destroyed (OnDisable/OnDestroy), then
    // the store committed. Runs once; between frames only.
    void Shutdown();
    bool IsShutDown() const { return mShutDown; }

    // --- The world
    SceneManager& Scenes() { return *mScenes; }
    RoutineScheduler& Routines() { return *mRoutines; }
    FrameTime& Timing() { return mTime; }
    ApplicationState& AppState() { return mAppState; }
    // Components that take part in Update (tests and benchmarks read it): a
    // class that does not override Update leaves the list at its first call.
    size_t BehaviourCount() const { return mUpdaters.Count(); }

private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;

    void AdvanceTime();
    void EnterPhase(Phase phase) { mPhase = phase; }
    void RunHooks(Phase phase);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void CommitStore();

    // Bookkeeping for GameObject and Component.
    enum class FrameCall { Update, LateUpdate };
    // Components in creation order, null where one left; holes are closed
    // before the next pass, never during one.
    struct FrameList {
        std::vector<Component*> items;
        size_t holes = 0;
        size_t Count() const { return items.size() - holes; }
        void Add(Component* c, int32_t& slot);
        void Remove(int32_t& slot);
        void Compact(int32_t Component::*slot);
    };
    void RegisterBehaviour(Component* component);
    void UnregisterBehaviour(Component* component);
    // The base class's Update or LateUpdate ran: the component's class does
    // not override it, so neither this component nor any later one of its
    // class is called for it again.
    void NoFrameCall(Component* component, FrameCall call);
    void QueueStart(Component* component);
    void QueueDestroy(const Object* object);
    void FlushDestroyed();

    std::unique_ptr<SceneManager> mScenes;
    std::unique_ptr<RoutineScheduler> mRoutines;
    FrameTime mTime;
    ApplicationState mAppState;
    std::array<CallbackList<>, kPhaseCount> mHooks;

    FrameList mUpdaters;
    FrameList mLateUpdaters;
    std::vector<ObjectId> mPendingStart;
    std::vector<ObjectId> mPendingDestroy;

    Phase mPhase = Phase::Input;
    bool mInFrame = false;
    bool mShutDown = false;
};

}  // namespace Engine
