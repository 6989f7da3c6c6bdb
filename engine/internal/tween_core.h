#pragma once
// Private to engine/: the animations behind Tween handles and the runner that
// steps them in the frame loop's Tweens phase. Game code uses engine/anim/tween.h
// and engine/anim/tweens.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"

namespace Engine {
class App;
}

namespace Engine::TweenDetail {

// Rounding forgiven when a step lands next to a boundary (seconds).
inline constexpr double kTimeEpsilon = 1e-6;

struct Core {
    virtual ~Core() = default;

    // --- Settings
    double delay = 0.0;
    double duration = 0.0;  // one loop
    int loops = 1;          // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    float easeParam = NAN;
    bool unscaled = false;
    ObjectId target;
    ObjectId link;
    TweenId id;
    std::string tag;
    // Shared so that a callback replaced or dropped while it runs lives to its end.
    using Callback = std::shared_ptr<const std::function<void()>>;
    Callback onStart, onUpdate, onComplete, onKill;

    // --- State
    uint64_t firstFrame = 0;  // the first frame that steps it
    bool nested = false;      // played by a sequence
    bool started = false;     // its delay has passed and its start values are taken
    bool completed = false;
    bool killed = false;
    double delayElapsed = 0.0;
    double position = 0.0;      // seconds played after the delay, over all loops
    double nestedLocal = -1.0;  // inside a sequence: the last time it was shown at
    // Depth of its own calls on the stack. A tween killed from inside one of
    // them lets go of its functions and parts only when the outermost returns.
    int busy = 0;
    bool releasePending = false;

    // Its target and link (where set) are alive; a sequence checks its tweens too.
    virtual bool Alive() const;
    // duration * loops; infinite for an endless loop outside a sequence.
    double TotalDuration() const;
    // The whole length it takes inside a sequence: delay plus every loop.
    double NestedSpan() const;

    // Takes the start values (tweeners) once, when the delay has passed.
    virtual void Startup() {}
    // Shows the state at `fraction` (0..1, linear) of loop `loop`.
    virtual void Render(double fraction, int loop) = 0;
    // Shows the state it started from.
    virtual void ShowStart() = 0;
    // Lets go of what it captured, once it is gone.
    virtual void Release() {}
    // Back to the start (inside a sequence that plays again).
    void Rewind();

    // --- Playing (runner and sequences)
    // The root step: delay, start, play, complete.
    void Step(double dt);
    // Moves the play head to `pos` seconds after the delay and shows it;
    // true when that is the end.
    bool ShowAt(double pos);
    // Inside a sequence: shows the state at `local` seconds from its place
    // (its delay included), running its own callbacks.
    void NestedGoto(double local);
    void Kill(bool complete);
    void Start();
    void Fire(const Callback& callback) {
        if (callback && !killed) {
            Callback keep = callback;
            (*keep)();
        }
    }
    static Callback MakeCallback(std::function<void()> fn) {
        return fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
    }
};

// Marks a core busy for the length of a scope (see Core::busy).
class BusyScope {
public:
    explicit BusyScope(Core& core) : mCore(core) { ++mCore.busy; }
    ~BusyScope() {
        if (--mCore.busy == 0 && mCore.releasePending) {
            mCore.releasePending = false;
            mCore.Release();
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Core& mCore;
};

// A tween of one value through a start capture and an apply function.
struct TweenerCore final : Core {
    std::function<void()> startup;
    // eased: the eased progress; linear: the plain progress; loop: the loop index.
    std::function<void(float eased, float linear, int loop)> apply;

    void Startup() override {
        if (startup) startup();
    }
    void Render(double fraction, int loop) override;
    void ShowStart() override;
    void Release() override;
};

struct SequenceCore final : Core {
    struct Entry {
        double at = 0.0;
        std::shared_ptr<Core> tween;     // a tween, or
        Core::Callback callback;         // a callback at `at`
        bool fired = false;
        uint64_t order = 0;  // placement order, for ties at the same time
    };
    std::vector<Entry> entries;  // kept sorted by (at, order)
    double head = 0.0;           // the last time shown on the time line
    int lastLoop = 0;
    double lastPlaced = 0.0;     // where Join places
    uint64_t nextOrder = 0;

    bool Alive() const override;
    void Render(double fraction, int loop) override;
    void ShowStart() override;
    void Release() override;

    bool CanBuild(const char* what) const;
    bool Place(double at, const std::shared_ptr<Core>& tween, const char* what);
    void PlaceCallback(double at, Callback callback);
    void Shift(double seconds);
    void Sort();

private:
    void ShowTimeline(double to);
    void RewindEntries();
};

// Steps every root tween once per frame. Attaches itself to the running App
// on first use and lets go when that App quits.
class TweenRunner {
public:
    static TweenRunner& Instance();

    // Starts stepping the tween from the next frame. false when no App runs.
    bool Add(const std::shared_ptr<Core>& core);
    // One frame: every root tween made before this frame, with its kind of time.
    void Step(double scaledDt, double unscaledDt);

    template <class Pred> int KillWhere(Pred pred, bool complete) {
        int count = 0;
        const size_t n = mTweens.size();
        for (size_t i = 0; i < n && i < mTweens.size(); ++i) {
            std::shared_ptr<Core> core = mTweens[i];
            if (core->killed || core->nested || !pred(*core)) continue;
            core->Kill(complete);
            ++count;
        }
        Compact();
        return count;
    }
    template <class Fn> void ForEach(Fn fn) const {
        for (const auto& c : mTweens)
            if (!c->killed && !c->nested) fn(*c);
    }
    int ActiveCount() const;
    void Clear();  // drops everything, no callbacks

private:
    TweenRunner() = default;
    bool Attach();
    void Compact();

    App* mApp = nullptr;
    Subscription mHook;
    Subscription mQuit;
    std::vector<std::shared_ptr<Core>> mTweens;
    int mDepth = 0;
};

}  // namespace Engine::TweenDetail
