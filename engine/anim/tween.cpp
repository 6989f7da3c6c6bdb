/*
 * Plays tweens and sequences on the app's tween phase. TweenRunner holds the top-level cores and
 * steps each with scaled or unscaled time; Core turns the elapsed time into a loop and a fraction,
 * which TweenerCore applies as an eased value and SequenceCore as a position on a time line of
 * nested tweens. Placing a tween in a sequence moves it from the runner to the sequence, which
 * drives it through NestedGoto. User callbacks may kill a tween at nearly any point, so `killed`
 * is checked after they run. Tween and Sequence are handles that do nothing once their core is
 * killed.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/app.h"
#include "engine/platform/log.h"
#include "engine/internal/tween_core.h"

namespace Engine {
namespace TweenDetail {

// --- Core

bool Core::Alive() const {
    // Index 0 means no object was set, which doesn't end the tween; an object that was set and no
    // longer resolves does.
    if (target.index != 0 && !ResolveObject(target)) return false;
    if (link.index != 0 && !ResolveObject(link)) return false;
    return true;
}

double Core::TotalDuration() const {
    if (duration <= 0.0) return 0.0;
    // An endless tween has no end at top level, but inside a sequence it counts as one loop, so
    // the sequence's length stays finite.
    if (loops < 0) return nested ? duration : std::numeric_limits<double>::infinity();
    return duration * loops;
}

// The room taken in a sequence: delay 0.5, duration 2 and 3 loops make 6.5 seconds, while an
// endless tween takes its delay and one loop.
double Core::NestedSpan() const { return delay + (duration <= 0.0 ? 0.0 : duration * std::max(loops, 1)); }

// Position counts across loops: duration 2 and position 5 give loop 2, fraction 0.5. With 3 loops
// the end at 6 shows loop 2 at fraction 1, not the start of a fourth. A duration of 0 ends at
// once, so the division below isn't reached with it.
bool Core::ShowAt(double pos) {
    const double total = TotalDuration();
    // Written so that NaN becomes 0 as well.
    if (!(pos > 0.0)) pos = 0.0;
    const bool ended = pos >= total - kTimeEpsilon;
    if (ended) pos = total;
    position = pos;
    if (ended) {
        Render(1.0, std::max(loops, 1) - 1);
    } else {
        const double loop = std::floor(pos / duration);
        const double fraction = (pos - loop * duration) / duration;
        Render(std::clamp(fraction, 0.0, 1.0), static_cast<int>(loop));
    }
    return ended;
}

void Core::Start() {
    started = true;
    Startup();
    Fire(onStart);
}

// One frame of a top-level tween: delay, start, show, then the callbacks in the order update,
// complete, kill. BusyScope puts off the release of the tween's contents until nothing of it is
// running.
void Core::Step(double dt) {
    if (killed) return;
    BusyScope busyScope(*this);
    if (!Alive()) {
        Kill(false);
        return;
    }
    if (!started) {
        delayElapsed += dt;
        if (delayElapsed < delay - kTimeEpsilon) return;
        // The time left over from the delay is played at once: delay 0.5 with 0.6 elapsed starts
        // the tween 0.1 seconds in, so frame length doesn't shift its end.
        dt = std::max(0.0, delayElapsed - delay);
        Start();
        if (killed) return;
    }
    const bool ended = ShowAt(position + dt);
    Fire(onUpdate);
    if (killed || !ended) return;
    completed = true;
    Fire(onComplete);
    Kill(false);
}

// Made ready to play again by a looping sequence. `started` stays set, so Startup and onStart
// aren't repeated, while onComplete can fire again. nestedLocal = -1 matches no clamped position,
// so the next NestedGoto draws.
void Core::Rewind() {
    if (started) ShowStart();
    position = 0.0;
    completed = false;
    nestedLocal = -1.0;
}

// Puts a nested tween at a time counted from its place in the sequence, delay included; time may
// run either way. Reaching the end doesn't kill it, because a later loop may need it again; it
// goes when its sequence is released.
void Core::NestedGoto(double local) {
    if (killed) return;
    BusyScope busyScope(*this);
    const double q = std::clamp(local, 0.0, NestedSpan());
    if (local < delay) {
        // The sequence is before this tween's place (or went back past it).
        if (started && nestedLocal != q) {
            ShowStart();
            position = 0.0;
            completed = false;
        }
        nestedLocal = q;
        return;
    }
    // Past the end q stays at NestedSpan, so a finished tween stops writing its value and a later
    // tween on the same property isn't overwritten.
    if (started && q == nestedLocal) return;
    nestedLocal = q;
    if (!started) {
        Start();
        if (killed) return;
    }
    const bool ended = ShowAt(q - delay);
    Fire(onUpdate);
    if (ended && !completed) {
        completed = true;
        Fire(onComplete);
    } else if (!ended) {
        // Going back from the end re-arms onComplete for the next time the end is reached.
        completed = false;
    }
}

// With `complete`, jumps to the end and fires the remaining callbacks first, provided the target
// still lives. The repeated `killed` checks cover a callback that kills this same tween, so the
// ending below runs once.
void Core::Kill(bool complete) {
    if (killed) return;
    BusyScope busyScope(*this);
    if (complete && !completed && Alive()) {
        if (!started) Start();
        if (killed) return;
        // An endless tween has no end to jump to, so it finishes the loop it is in: duration 1 at
        // position 2.5 goes to 3 and shows loop 2 at its end.
        if (loops < 0 && !nested && duration > 0.0) {
            const double loop = std::floor(position / duration);
            position = (loop + 1.0) * duration;
            Render(1.0, static_cast<int>(loop));
        } else {
            ShowAt(TotalDuration());
        }
        Fire(onUpdate);
        if (killed) return;
        completed = true;
        Fire(onComplete);
        if (killed) return;
    }
    killed = true;
    // onKill is moved out and all callbacks are dropped before it is called. It therefore runs
    // last, sees the tween as killed, and whatever the callbacks captured is let go.
    Callback last = std::move(onKill);
    onStart = onUpdate = onComplete = onKill = nullptr;
    releasePending = true;  // done by busyScope, once nothing of this tween runs
    if (last) (*last)();
}

// --- TweenerCore

void TweenerCore::Render(double fraction, int loop) {
    // Odd yoyo loops run backwards: fraction 0.25 in loop 1 becomes 0.75. The ease is applied
    // after the reversal, so the way back retraces the same curve.
    const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    const float linear = static_cast<float>(backward ? 1.0 - fraction : fraction);
    const float eased = EaseValue(ease, linear, easeParam);
    // The loop number is passed on for Incremental only, so each loop can build on the ones
    // before; other types get 0.
    if (apply) apply(eased, linear, loopType == LoopType::Incremental ? loop : 0);
}

void TweenerCore::ShowStart() {
    if (apply) apply(EaseValue(ease, 0.0f, easeParam), 0.0f, 0);
}

void TweenerCore::Release() {
    startup = nullptr;
    apply = nullptr;
}

// --- SequenceCore

bool SequenceCore::Alive() const {
    if (!Core::Alive()) return false;
    for (const Entry& e : entries)
        if (e.tween && !e.tween->Alive()) return false;
    return true;
}

// With Restart and duration 2, a step from 1.9 to 2.3 first plays the time line to 2.0, so late
// tweens and callbacks aren't skipped, then rewinds and plays to 0.3. Yoyo isn't rewound, since it
// carries on from the turning point.
void SequenceCore::Render(double fraction, int loop) {
    const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    const double to = EaseValue(ease, static_cast<float>(backward ? 1.0 - fraction : fraction), easeParam) * duration;
    if (loop != lastLoop) {
        // Finish the loop it was in, then turn round or start over.
        const bool wasBackward = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
        ShowTimeline(wasBackward ? 0.0 : duration);
        if (killed) return;
        if (loopType != LoopType::Yoyo) RewindEntries();
        lastLoop = loop;
    }
    ShowTimeline(to);
}

void SequenceCore::ShowStart() {
    RewindEntries();
    lastLoop = 0;
}

void SequenceCore::RewindEntries() {
    // Latest first, so where several tweens drive the same value, the start value of the earliest
    // is written last and remains.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->tween) it->tween->Rewind();
        it->fired = false;
    }
    head = 0.0;
}

// Moves the play head to `to`. Forwards, entries run in time order and callbacks fire once;
// backwards, they run in reverse order, so earlier tweens have the last word, and callbacks are
// re-armed without firing.
void SequenceCore::ShowTimeline(double to) {
    if (to >= head) {
        for (Entry& e : entries) {
            if (e.tween) {
                e.tween->NestedGoto(to - e.at);
            } else if (!e.fired && to >= e.at - kTimeEpsilon) {
                e.fired = true;
                Fire(e.callback);
            }
            // A callback may have killed the sequence; the rest of the time line must then stay
            // untouched.
            if (killed) return;
        }
    } else {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->tween) {
                it->tween->NestedGoto(to - it->at);
            } else if (to < it->at - kTimeEpsilon) {
                it->fired = false;  // plays again on the next pass forwards
            }
            if (killed) return;
        }
    }
    head = to;
}

void SequenceCore::Release() {
    // Tweens inside go with their sequence, so their OnKill runs too.
    std::vector<Entry> gone;
    // Swapped out first, so the OnKill callbacks of the contained tweens find the list already
    // empty.
    gone.swap(entries);
    for (Entry& e : gone)
        if (e.tween) e.tween->Kill(false);
}

bool SequenceCore::CanBuild(const char* what) const {
    if (killed) return false;
    if (started || nested) {
        LogError(std::string("Sequence::") + what +
                 " refused: a sequence is built before it starts playing and before it is placed in another");
        return false;
    }
    return true;
}

bool SequenceCore::Place(double at, const std::shared_ptr<Core>& tween, const char* what) {
    if (!CanBuild(what)) return false;
    if (!tween || tween->killed || tween->nested || tween->started || tween.get() == this) {
        LogError(std::string("Sequence::") + what +
                 " refused: the tween is empty, gone, already playing or already in a sequence; place a new tween");
        return false;
    }
    // Catches NaN as well as negative times.
    if (!(at >= 0.0)) {
        LogWarning(std::string("Sequence::") + what + " at a negative time: placed at 0");
        at = 0.0;
    }
    if (tween->loops < 0) LogWarning("an endless loop inside a sequence plays once");
    // From here the runner skips this tween and Compact drops it; the entry's shared pointer keeps
    // it alive.
    tween->nested = true;
    // A sequence without a target takes that of the first placed tween that has one, and so ends
    // with that object too.
    if (target.index == 0) target = tween->target;
    entries.push_back(Entry{at, tween, nullptr, false, nextOrder++});
    Sort();
    // The span is measured once, here, which is why delay and loops are locked after placing. A
    // 2-second tween at 1 makes the sequence at least 3 long; one that fits inside leaves the
    // length as it is.
    duration = std::max(duration, at + tween->NestedSpan());
    lastPlaced = at;
    return true;
}

void SequenceCore::PlaceCallback(double at, Callback callback) {
    if (!CanBuild("InsertCallback")) return;
    if (!(at >= 0.0)) {
        LogWarning("Sequence::InsertCallback at a negative time: placed at 0");
        at = 0.0;
    }
    // lastPlaced isn't touched, so a Join after a callback still lines up with the last placed
    // tween.
    entries.push_back(Entry{at, nullptr, std::move(callback), false, nextOrder++});
    Sort();
    duration = std::max(duration, at);
}

// Makes room at the front. lastPlaced moves too, so a following Join still starts with the same
// tween.
void SequenceCore::Shift(double seconds) {
    for (Entry& e : entries) e.at += seconds;
    duration += seconds;
    lastPlaced += seconds;
}

// Entries at the same time keep the order they were added in, which decides whose value is written
// last.
void SequenceCore::Sort() {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
}

// --- TweenRunner

TweenRunner& TweenRunner::Instance() {
    static TweenRunner runner;
    return runner;
}

// Ties the runner to the current app. If the app has changed, the old one's tweens and hooks are
// cleared before the new hooks are set.
bool TweenRunner::Attach() {
    App* app = App::TryCurrent();
    if (!app || app->IsShutDown() || app->AppState().quitting) return false;
    if (app == mApp) return true;
    Clear();
    mApp = app;
    mHook = app->AddPhaseHook(Phase::Tweens, [this] {
        const FrameTime& time = mApp->Timing();
        Step(time.deltaTime, time.unscaledDeltaTime);
    });
    mQuit = app->AppState().onQuit.Add([this] { Clear(); });
    return true;
}

bool TweenRunner::Add(const std::shared_ptr<Core>& core) {
    if (!Attach()) {
        LogError("a tween was made with no running Engine::App; it will not play (make the App first)");
        // Marked killed, so the handle returned to the caller is inert and its setters do nothing.
        core->killed = true;
        return false;
    }
    // The first step comes in the next frame at the earliest, which leaves time to set options or
    // place the tween in a sequence.
    core->firstFrame = mApp->Timing().frameCount + 1;
    mTweens.push_back(core);
    return true;
}

void TweenRunner::Step(double scaledDt, double unscaledDt) {
    if (!mApp) return;
    const uint64_t frame = mApp->Timing().frameCount;
    ++mDepth;
    const size_t count = mTweens.size();  // made during the pass: next frame
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, since a callback that makes a tween may reallocate the list;
        // the pointer itself stays valid.
        Core* core = mTweens[i].get();  // entries leave only in Compact, never during the pass
        if (core->killed || core->nested || core->firstFrame > frame) continue;
        core->Step(core->unscaled ? unscaledDt : scaledDt);
    }
    --mDepth;
    Compact();
}

void TweenRunner::Compact() {
    if (mDepth > 0) return;
    std::erase_if(mTweens, [](const std::shared_ptr<Core>& c) { return c->killed || c->nested; });
}

int TweenRunner::ActiveCount() const {
    int count = 0;
    for (const auto& c : mTweens)
        if (!c->killed && !c->nested) ++count;
    return count;
}

// Marks the tweens killed directly, without Core::Kill, so neither OnComplete nor OnKill runs for
// them.
void TweenRunner::Clear() {
    std::vector<std::shared_ptr<Core>> gone;
    gone.swap(mTweens);
    for (auto& c : gone) c->killed = true;
    mHook.Reset();
    mQuit.Reset();
    mApp = nullptr;
}

}  // namespace TweenDetail

// --- Tween handle

using TweenDetail::Core;
using TweenDetail::SequenceCore;

namespace {

// Returns null for an empty handle or a killed tween, which lets the setters below skip both
// quietly.
Core* Live(const std::shared_ptr<Core>& core) { return core && !core->killed ? core.get() : nullptr; }

// Settings that change a tween's length cannot change once a sequence holds it.
Core* Timing(const std::shared_ptr<Core>& core, const char* what) {
    Core* c = Live(core);
    if (c && c->nested) {
        LogWarning(std::string("Tween::") + what + " on a tween inside a sequence is ignored; set it before placing it");
        return nullptr;
    }
    return c;
}

}  // namespace

Tween& Tween::SetEase(Ease ease, float param) {
    if (Core* c = Live(mCore)) {
        c->ease = ease;
        c->easeParam = param;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Core* c = Timing(mCore, "SetDelay")) {
        // Refuses NaN and infinity along with negative values; the earlier delay stays in force.
        if (!(seconds >= 0.0f) || std::isinf(seconds)) {
            LogWarning("Tween::SetDelay(" + std::to_string(seconds) + ") refused: a delay is 0 or more seconds");
            return *this;
        }
        c->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Core* c = Timing(mCore, "SetLoops")) {
        // 0 becomes 1, and anything below -1 becomes -1, the endless value.
        c->loops = loops == 0 ? 1 : std::max(loops, -1);
        c->loopType = type;
        if (type == LoopType::Incremental && dynamic_cast<SequenceCore*>(c))
            c->loopType = LoopType::Restart;  // a time line has no single value to carry on from
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (Core* c = Live(mCore)) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetId(TweenId id) {
    if (Core* c = Live(mCore)) c->id = std::move(id);
    return *this;
}

Tween& Tween::SetTag(std::string tag) {
    if (Core* c = Live(mCore)) c->tag = std::move(tag);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (Core* c = Live(mCore)) c->target = target ? target->Id() : ObjectId{};
    return *this;
}

Tween& Tween::SetLink(const Object* owner) {
    if (Core* c = Live(mCore)) c->link = owner ? owner->Id() : ObjectId{};
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // Replaces the callback set before, as the other On... setters do; a tween holds one of each
    // kind.
    if (Core* c = Live(mCore)) c->onStart = Core::MakeCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (Core* c = Live(mCore)) c->onUpdate = Core::MakeCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Core* c = Live(mCore)) c->onComplete = Core::MakeCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (Core* c = Live(mCore)) c->onKill = Core::MakeCallback(std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    Core* c = Live(mCore);
    if (!c) return;
    if (c->nested) {
        LogWarning("Tween::Kill on a tween inside a sequence is ignored; kill the sequence");
        return;
    }
    std::shared_ptr<Core> keep = mCore;  // a callback may drop the last handle
    c->Kill(complete);
}

bool Tween::IsActive() const { return Live(mCore) != nullptr; }
// Stays true after the tween has finished and been killed, as long as a handle keeps the core. A
// tween killed early without completing gives false.
bool Tween::IsComplete() const { return mCore && mCore->completed; }
// False during the delay, because `started` is set when the delay is over.
bool Tween::IsPlaying() const { return IsActive() && mCore->started; }
// The length of one loop, without delay or repeats, whereas Elapsed counts on across loops and may
// exceed it.
float Tween::Duration() const { return mCore ? static_cast<float>(mCore->duration) : 0.0f; }
float Tween::Elapsed() const { return mCore ? static_cast<float>(mCore->position) : 0.0f; }

WaitUntil Tween::WaitForCompletion() const {
    // Held weakly, so waiting doesn't keep the tween alive. The wait ends on any kill, not only on
    // completion, and at once for an empty handle.
    std::weak_ptr<Core> weak = mCore;
    return WaitUntil([weak] {
        auto c = weak.lock();
        return !c || c->killed;
    });
}

// --- Sequence

Sequence Sequence::Create() {
    auto core = std::make_shared<SequenceCore>();
    core->ease = Ease::Linear;  // the tweens inside keep their own curves
    TweenDetail::TweenRunner::Instance().Add(core);
    return Sequence(core);
}

// The cast relies on a Sequence holding nothing but a SequenceCore, as Create gives it.
SequenceCore* Sequence::Seq() const { return static_cast<SequenceCore*>(Live(mCore)); }

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Seq()) s->Place(s->duration, tween.mCore, "Append");
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Starts together with the last placed tween: after appending 1 and 2 second tweens, Join
    // places at 1.
    if (auto* s = Seq()) s->Place(s->lastPlaced, tween.mCore, "Join");
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    auto* s = Seq();
    if (!s || !s->CanBuild("Prepend")) return *this;
    const std::shared_ptr<Core>& t = tween.mCore;
    // Checked before Shift, so a refused tween doesn't leave the existing entries moved with a gap
    // in front.
    if (!t || t->killed || t->nested || t->started || t.get() == s) {
        s->Place(0.0, t, "Prepend");  // logs the refusal
        return *this;
    }
    // Prepending 0.5 seconds to a 1-second sequence moves its entries to start at 0.5 and makes it
    // 1.5 long; Place at 0 then adds no length.
    s->Shift(t->NestedSpan());
    s->Place(0.0, t, "Prepend");
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (auto* s = Seq()) s->Place(seconds, tween.mCore, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* s = Seq();
    // The gap is nothing but added length: the next Append starts after it, while a Join still
    // goes to the last placed tween.
    if (s && s->CanBuild("AppendInterval") && seconds > 0.0f) s->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* s = Seq();
    if (s && s->CanBuild("PrependInterval") && seconds > 0.0f) s->Shift(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = Seq()) s->PlaceCallback(s->duration, Core::MakeCallback(std::move(callback)));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (auto* s = Seq()) s->PlaceCallback(seconds, Core::MakeCallback(std::move(callback)));
    return *this;
}

}  // namespace Engine
