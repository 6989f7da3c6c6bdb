#pragma once
// Tweens: values driven over time on the frame loop. A Tween is a handle to
// one running animation (a tweener or a Sequence of them); the tween runner
// owns the animation itself and steps it in the frame loop's Tweens phase.
// Build tweens with the shortcuts in engine/anim/tweens.h, tune them with the
// chained setters below right after creation, then let them run.
//
// Timing: a tween made during frame N (or between frames N and N+1) plays
// from frame N+1 on, so its first step covers exactly the time since it was
// made. It waits its delay, then plays `loops` times `duration` seconds
// (a millionth of a second of rounding is forgiven), in scaled time unless
// SetUpdate(true) asks for unscaled time.
//
// Callbacks, in order: OnStart (once, when the delay has passed), OnUpdate
// (after each step that moved it), OnComplete (when it reaches its end),
// OnKill (when it goes away for any reason, completed or not).
//
// Lifetime: a tween with a target (the shortcuts set the animated object) or
// a link (SetLink) is killed, without OnComplete, on the first step that
// finds either gone. A sequence takes the target of its first tween when it
// has none of its own, and dies when the target of any tween inside it dies.
// Handles stay valid after the tween has gone; every call then does nothing.
//
// Sequences: a time line of tweens, intervals and callbacks, built before it
// starts playing. Tweens inside a sequence are played by it; they cannot be
// killed or looped forever on their own (an endless loop counts once).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/scene/object.h"
#include "engine/render/render_types.h"
#include "engine/anim/routine.h"
#include "engine/anim/tween_ease.h"

namespace Engine {

namespace TweenDetail {
struct Core;
struct SequenceCore;
}  // namespace TweenDetail

enum class LoopType {
    Restart,      // every loop plays from the start again
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop goes on from where the last ended (tweeners only)
};

// What a tween is known by for KillById: a number, a text or an object.
class TweenId {
public:
    TweenId() = default;
    TweenId(int64_t number) : mValue(number) {}                         // NOLINT: implicit by design
    TweenId(int number) : mValue(static_cast<int64_t>(number)) {}       // NOLINT
    TweenId(std::string text) : mValue(std::move(text)) {}              // NOLINT
    TweenId(const char* text) : mValue(std::string(text ? text : "")) {}  // NOLINT
    TweenId(const Object* object) : mValue(object ? object->Id() : ObjectId{}) {}  // NOLINT

    bool Empty() const { return std::holds_alternative<std::monostate>(mValue); }
    bool operator==(const TweenId&) const = default;

private:
    std::variant<std::monostate, int64_t, std::string, ObjectId> mValue;
};

// Something whose alpha a fade drives: an image, a text, a canvas group, a
// material float. The fade dies with `owner` (when set).
struct Fadable {
    Handle<Object> owner;
    std::function<float()> get;
    std::function<void(float)> set;
};

// Something whose colour a colour tween drives; as Fadable.
struct Colorable {
    Handle<Object> owner;
    std::function<Color()> get;
    std::function<void(const Color&)> set;
};

class Tween {
public:
    Tween() = default;  // empty: every call does nothing
    explicit Tween(std::shared_ptr<TweenDetail::Core> core) : mCore(std::move(core)) {}

    // --- Settings (chained; set them before the tween starts playing)
    // `param`: the overshoot of the back curves, the count of Flash.
    Tween& SetEase(Ease ease, float param = NAN);
    Tween& SetDelay(float seconds);
    // loops: how many times it plays; -1 forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: plays in unscaled time, so it runs on while the time scale is 0.
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetId(TweenId id);
    Tween& SetTag(std::string tag);
    // The object Kill(target) finds it by; it also dies with it.
    Tween& SetTarget(const Object* target);
    // Another object it dies with (a widget that owns a value tween).
    Tween& SetLink(const Object* owner);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // --- Control
    // Stops it now. complete: first jumps to its end (an endless loop to the
    // end of the current loop) and runs OnComplete. OnKill runs in both cases.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Made and not yet gone (it may still be waiting for its delay).
    bool IsActive() const;
    bool IsComplete() const;  // reached its end (or was completed)
    bool IsPlaying() const;   // active and past its delay
    // One loop, in seconds, without the delay.
    float Duration() const;
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    // For routines: co_await tween.WaitForCompletion() goes on once it is gone
    // (completed or killed), checked once per frame.
    WaitUntil WaitForCompletion() const;

    bool operator==(const Tween& other) const { return mCore == other.mCore; }

protected:
    friend class Sequence;
    std::shared_ptr<TweenDetail::Core> mCore;
};

class Sequence : public Tween {
public:
    Sequence() = default;  // empty; build one with Sequence::Create()
    static Sequence Create();

    // --- Building (before the sequence starts playing)
    // A tween is placed once: one already placed, playing or gone is refused (logged).
    Sequence& Append(const Tween& tween);   // at the current end
    Sequence& Join(const Tween& tween);     // at the start of the last tween placed
    Sequence& Prepend(const Tween& tween);  // at 0, moving everything later by its length
    // At `seconds` from the start; the end grows to cover it. Negative counts as 0.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<TweenDetail::Core> core) : Tween(std::move(core)) {}
    TweenDetail::SequenceCore* Seq() const;
};

}  // namespace Engine
