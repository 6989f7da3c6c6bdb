/*
 * Runs the frame loop: it reads the clock, goes through the phases in a fixed order and keeps the
 * lists they work from. Starts and destructions are queued as ids and looked up when their turn
 * comes, since the object may be gone by then. The update lists hold raw pointers instead, so a
 * component has to leave them before it is freed; that leaves a hole, closed before a later pass.
 * Shutdown must come between frames, and no frame can run after it.
 */
#include "engine/scene/app.h"

#include <algorithm>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/log.h"
#include "engine/internal/routine_scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/usage_error.h"

namespace Engine {
namespace {

App* gCurrent = nullptr;

// Leaves the frame flag right even when a phase throws.
struct FrameScope {
    explicit FrameScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~FrameScope() { mFlag = false; }
    bool& mFlag;
};

}  // namespace

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Input: return "Input";
        case Phase::Update: return "Update";
        case Phase::Routines: return "Routines";
        case Phase::Tweens: return "Tweens";
        case Phase::Physics: return "Physics";
        case Phase::LateUpdate: return "LateUpdate";
        case Phase::EndOfFrame: return "EndOfFrame";
        case Phase::Destruction: return "Destruction";
        case Phase::Commit: return "Commit";
        case Phase::Render: return "Render";
    }
    return "?";
}

App::App() {
    // Checked before anything is built, so a refused second App leaves the running one as the
    // current one.
    if (gCurrent) FailUsage("a second Engine::App was created; destroy the running one first");
    mScenes = std::make_unique<SceneManager>(*this);
    mRoutines = std::make_unique<RoutineScheduler>(*this);
    mTime.startClock = mTime.lastClock = GetClock().MonotonicSeconds();
    // Set last: if building the scenes or the scheduler throws, no half-built App stays behind as
    // the current one.
    gCurrent = this;
}

App::~App() {
    Shutdown();
    mScenes.reset();  // frees anything left before the lists it unregisters from
    mRoutines.reset();
    gCurrent = nullptr;
}

App& App::Current() {
    if (!gCurrent) FailUsage("no Engine::App is running; create one first (tests: use the test Harness)");
    return *gCurrent;
}

App* App::TryCurrent() { return gCurrent; }

Subscription App::AddPhaseHook(Phase phase, std::function<void()> hook) {
    return mHooks[static_cast<int>(phase)].Add(std::move(hook));
}

// The whole frame. Nobody needs to read more than this to know what runs when.
void App::RunFrame() {
    if (mInFrame) FailUsage("RunFrame from inside a frame; a frame cannot run another frame");
    if (mShutDown) FailUsage("RunFrame after Shutdown; build a new App");
    FrameScope frame(mInFrame);
    AdvanceTime();

    EnterPhase(Phase::Input);
    RunHooks(Phase::Input);

    EnterPhase(Phase::Update);
    // Starts come before updates, so a component queued before this frame gets Start and its first
    // Update in the same frame.
    RunStarts();
    RunUpdates();
    RunHooks(Phase::Update);

    EnterPhase(Phase::Routines);
    mRoutines->ResumeFrameWaits();
    RunHooks(Phase::Routines);

    EnterPhase(Phase::Tweens);
    RunHooks(Phase::Tweens);

    EnterPhase(Phase::Physics);
    RunHooks(Phase::Physics);

    EnterPhase(Phase::LateUpdate);
    RunLateUpdates();
    RunHooks(Phase::LateUpdate);

    EnterPhase(Phase::EndOfFrame);
    mRoutines->ResumeEndOfFrame();
    RunHooks(Phase::EndOfFrame);

    EnterPhase(Phase::Destruction);
    RunHooks(Phase::Destruction);
    // The switch comes before the flush, so whatever it marks for destruction goes in this frame
    // too.
    mScenes->ApplyPendingLoad();
    FlushDestroyed();

    EnterPhase(Phase::Commit);
    RunHooks(Phase::Commit);
    CommitStore();

    EnterPhase(Phase::Render);
    RunHooks(Phase::Render);
}

void App::AdvanceTime() {
    const double now = GetClock().MonotonicSeconds();
    double raw = now - mTime.lastClock;
    // Written as a negated test so that NaN becomes 0 as well as a negative step.
    if (!(raw > 0.0)) raw = 0.0;  // a clock swapped for an earlier one
    mTime.lastClock = now;
    // The clamp comes before the scale: a 0.5 s hitch with a maximum of 1/3 and a timeScale of 2
    // gives a deltaTime of about 0.667, while unscaledDeltaTime stays 0.5.
    const double scaled = std::min(raw, static_cast<double>(mTime.maximumDeltaTime)) * mTime.timeScale;
    mTime.unscaledDeltaTime = static_cast<float>(raw);
    mTime.deltaTime = static_cast<float>(scaled);
    mTime.unscaledTime += raw;
    mTime.time += scaled;
    ++mTime.frameCount;
}

// The phase's number is the index into mHooks, so a phase added to the enum needs kPhaseCount
// raised with it.
void App::RunHooks(Phase phase) { mHooks[static_cast<int>(phase)].Invoke(); }

void App::RunStarts() {
    std::vector<ObjectId> batch;
    batch.swap(mPendingStart);  // enabled during this pass: started next frame
    for (ObjectId id : batch) {
        auto* c = static_cast<Component*>(ResolveObject(id));
        // A component disabled before its turn is dropped here and queued again by its next
        // enable. One that was switched off and on is in the batch twice; mStarted stops the
        // second Start.
        if (c && !c->mStarted && c->mEnableCalled) {
            c->mStarted = true;
            c->Start();
        }
    }
}

void App::RunUpdates() {
    if (mUpdaters.holes > 0) mUpdaters.Compact(&Component::mUpdateSlot);
    const size_t count = mUpdaters.items.size();  // added during the pass: next frame
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, because an Update that adds components can reallocate the
        // vector.
        Component* c = mUpdaters.items[i];
        if (c && c->mStarted && c->mEnableCalled) c->Update();
    }
}

void App::RunLateUpdates() {
    if (mLateUpdaters.holes > 0) mLateUpdaters.Compact(&Component::mLateUpdateSlot);
    const size_t count = mLateUpdaters.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = mLateUpdaters.items[i];
        if (c && c->mStarted && c->mEnableCalled) c->LateUpdate();
    }
}

void App::CommitStore() {
    KeyValueStore& store = Prefs();
    if (store.DirtyCount() > 0) store.Commit();
}

namespace {

// Per class: which frame calls its objects leave at once because the class
// does not override them (learnt from the first object that reached the base).
struct SkippedCalls {
    bool update = false;
    bool lateUpdate = false;
};
// By class number (Component::ClassNumber).
std::vector<SkippedCalls>& SkippedByClass() {
    static std::vector<SkippedCalls> skipped;
    return skipped;
}

// The reference holds only until a higher class number makes the vector grow, so callers use it at
// once or copy it.
SkippedCalls& SkippedFor(const Component& component) {
    auto& skipped = SkippedByClass();
    const auto k = static_cast<size_t>(component.ClassNumber());
    if (k >= skipped.size()) skipped.resize(k + 1);
    return skipped[k];
}

}  // namespace

void App::FrameList::Add(Component* c, int32_t& slot) {
    slot = static_cast<int32_t>(items.size());
    items.push_back(c);
}

void App::FrameList::Remove(int32_t& slot) {
    // A slot of -1 means the component is not in the list, which makes a second Remove harmless.
    if (slot < 0) return;
    items[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    ++holes;
}

// Closes the holes in place and keeps the order: [A, null, C] becomes [A, C], and C's slot goes
// from 2 to 1. The write position never passes the read position, so no entry is lost.
void App::FrameList::Compact(int32_t Component::*slot) {
    size_t out = 0;
    for (Component* c : items) {
        if (!c) continue;
        c->*slot = static_cast<int32_t>(out);
        items[out++] = c;
    }
    items.resize(out);
    holes = 0;
}

void App::RegisterBehaviour(Component* component) {
    const SkippedCalls skip = SkippedFor(*component);
    if (!skip.update) mUpdaters.Add(component, component->mUpdateSlot);
    if (!skip.lateUpdate) mLateUpdaters.Add(component, component->mLateUpdateSlot);
}

void App::UnregisterBehaviour(Component* component) {
    mUpdaters.Remove(component->mUpdateSlot);
    mLateUpdaters.Remove(component->mLateUpdateSlot);
}

// Comes from the base Update or LateUpdate, so in the middle of a pass; Remove only nulls the
// entry and the running loop keeps its indices. Others of the class already in the list leave at
// their own first call.
void App::NoFrameCall(Component* component, FrameCall call) {
    SkippedCalls& skip = SkippedFor(*component);
    if (call == FrameCall::Update) {
        skip.update = true;
        mUpdaters.Remove(component->mUpdateSlot);
    } else {
        skip.lateUpdate = true;
        mLateUpdaters.Remove(component->mLateUpdateSlot);
    }
}

void App::QueueStart(Component* component) { mPendingStart.push_back(component->Id()); }

void App::QueueDestroy(const Object* object) { mPendingDestroy.push_back(object->Id()); }

void App::FlushDestroyed() {
    // OnDestroy may destroy more; those go in the same flush, within reason.
    for (int round = 0; !mPendingDestroy.empty(); ++round) {
        if (round == 100) {
            LogError("OnDestroy keeps destroying other objects; the rest waits for the next frame");
            break;
        }
        std::vector<ObjectId> batch;
        // Swapped out first, so that marks made by OnDestroy land in the emptied vector and form
        // the next round.
        batch.swap(mPendingDestroy);
        for (ObjectId id : batch) {
            // An object already freed along with its parent resolves to null; both casts then fail
            // and the id is skipped.
            Object* o = ResolveObject(id);
            if (auto* object = dynamic_cast<GameObject*>(o)) {
                GameObject::DestroyNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(o)) {
                GameObject::DestroyComponentNow(*component);
            }
        }
    }
}

void App::Shutdown() {
    if (mShutDown) return;
    if (mInFrame) FailUsage("Shutdown from inside a frame; call Application::Quit() and shut down after the frame");
    // Set before the listeners run, so a Shutdown called from one of them returns at once.
    mShutDown = true;
    mAppState.quitting = true;
    mAppState.onQuit.Invoke();
    SceneManager::DestroyAllRoots(mScenes->ActiveScene());
    SceneManager::DestroyAllRoots(mScenes->PersistentScene());
    // Dropped without a flush, because no later frame can run to handle them.
    mPendingDestroy.clear();
    mRoutines->CancelAll();
    // Comes last so that values written by quit listeners and OnDestroy are saved too.
    CommitStore();
}

}  // namespace Engine
