/*
 * Builds tweens that move, turn, scale, shake, fade or recolour things, and finds running ones to
 * kill or query. The factories share one route: NewCore checks the duration and records the
 * target, the hooks are set on the core, and Launch hands it to the TweenRunner. Where a startup
 * hook exists it reads the current state, and apply writes values based on it, so the two share a
 * small heap block and startup has to run first. Transforms are reached through handles looked up
 * at each call, never through a kept pointer. The kill and query functions pass a test on target,
 * id or tag to the runner.
 */
#include "engine/anim/tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "engine/internal/tween_core.h"

namespace Engine::Tweens {
namespace {

using TweenDetail::TweenerCore;
using TweenDetail::TweenRunner;

constexpr float kPi = std::numbers::pi_v<float>;

// Negative, infinite and NaN durations (NaN fails the >= test) are logged and become 0, so the
// core never holds a length that cannot be played. `what` is the shortcut's name and serves only
// the log.
double CheckDuration(float duration, const char* what) {
    if (duration >= 0.0f && std::isfinite(duration)) return duration;
    LogWarning(std::string("Tweens::") + what + ": duration " + std::to_string(duration) +
               " is not a time; the tween ends at once");
    return 0.0;
}

// Stores the target's id, not its address. With a null target the core keeps its default, and such
// a tween is not found by object until SetTarget is called.
std::shared_ptr<TweenerCore> NewCore(float duration, const Object* target, const char* what) {
    auto core = std::make_shared<TweenerCore>();
    core->duration = CheckDuration(duration, what);
    if (target) core->target = target->Id();
    return core;
}

// The core is registered before the caller sees the handle. Runner and handle share it, so setters
// chained afterwards still reach the running tween.
Tween Launch(const std::shared_ptr<TweenerCore>& core) {
    TweenRunner::Instance().Add(core);
    return Tween(core);
}

// start + change * (loops carried + eased): the one interpolation every value tween uses.
template <class V>
Tween ValueTween(const Object* target, std::function<V()> get, std::function<void(const V&)> set, V to,
                 float duration, const char* what) {
    auto core = NewCore(duration, target, what);
    struct Span {
        V start{};
        V change{};
    };
    // Held by shared pointer because startup fills it and apply reads it, and the two are separate
    // std::function objects.
    auto span = std::make_shared<Span>();
    // The start is read here and not at creation, so whatever moves the object before startup runs
    // is taken into account. `to` is absolute; only the difference is kept.
    core->startup = [span, get = std::move(get), to] {
        span->start = get();
        span->change = to - span->start;
    };
    // `carried` counts whole loops already added on. From 10 to 30 the change is 20, so with
    // carried 1 and eased 0.5 the value is 10 + 20 * 1.5 = 40.
    core->apply = [span, set = std::move(set)](float eased, float, int carried) {
        set(span->start + span->change * (static_cast<float>(carried) + eased));
    };
    return Launch(core);
}

// Getters and setters that hold the object weakly: a dead object reads as 0 and ignores writes.
template <class T, class V, class Get, class Set>
std::pair<std::function<V()>, std::function<void(const V&)>> Access(T& object, Get get, Set set) {
    // Both lambdas copy this handle, so the reference passed in is not used after Access returns.
    Handle<T> handle(&object);
    return {[handle, get] {
                T* o = handle.Get();
                return o ? get(*o) : V{};
            },
            [handle, set](const V& v) {
                if (T* o = handle.Get()) set(*o, v);
            }};
}

Tween TransformVec(Transform& t, const glm::vec3& to, float duration, const char* what,
                   glm::vec3 (*get)(const Transform&), void (*set)(Transform&, const glm::vec3&)) {
    auto [g, s] = Access<Transform, glm::vec3>(t, get, set);
    return ValueTween<glm::vec3>(&t, std::move(g), std::move(s), to, duration, what);
}

// Drives one component, with axis 0, 1 and 2 as x, y and z; `local` picks the space for reading
// and writing alike.
Tween TransformAxis(Transform& t, int axis, float to, float duration, bool local, const char* what) {
    auto [g, s] = Access<Transform, float>(
        t,
        [axis, local](const Transform& o) { return (local ? o.LocalPosition() : o.Position())[axis]; },
        [axis, local](Transform& o, float v) {
            // The whole position is read afresh at each write and only one axis replaced, so
            // tweens on different axes of the same transform can run side by side without undoing
            // each other.
            glm::vec3 p = local ? o.LocalPosition() : o.Position();
            p[axis] = v;
            local ? o.SetLocalPosition(p) : o.SetPosition(p);
        });
    return ValueTween<float>(&t, std::move(g), std::move(s), to, duration, what);
}

Tween RectAxis(RectTransform& r, int axis, float to, float duration, const char* what) {
    auto [g, s] = Access<RectTransform, float>(
        r, [axis](const RectTransform& o) { return o.AnchoredPosition()[axis]; },
        [axis](RectTransform& o, float v) {
            // As in TransformAxis, the other axis keeps whatever value it has at this moment.
            glm::vec2 p = o.AnchoredPosition();
            p[axis] = v;
            o.SetAnchoredPosition(p);
        });
    return ValueTween<float>(&r, std::move(g), std::move(s), to, duration, what);
}

// Takes the getter and setter as member pointers, so any vec2 property of RectTransform with this
// pair of signatures can be tweened.
Tween RectVec(RectTransform& r, const glm::vec2& to, float duration, const char* what,
              const glm::vec2& (RectTransform::*get)() const, void (RectTransform::*set)(const glm::vec2&)) {
    auto [g, s] = Access<RectTransform, glm::vec2>(
        r, [get](const RectTransform& o) { return (o.*get)(); },
        [set](RectTransform& o, const glm::vec2& v) { (o.*set)(v); });
    return ValueTween<glm::vec2>(&r, std::move(g), std::move(s), to, duration, what);
}

// Folds an angle difference into -180..180.
float ShortestTurn(float degrees) {
    // Shifted by 180 so that the fold falls at the far side: 270 becomes 450, then 90, then -90.
    // Exactly 180 comes out as -180.
    float d = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign of its first argument, so negative remainders are lifted into 0..360
    // before the shift back: -340 gives -160, then 200, then 20.
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

Tween RotateTween(Transform& t, const glm::vec3& degrees, float duration, RotateMode mode, bool local,
                  const char* what) {
    auto core = NewCore(duration, &t, what);
    Handle<Transform> handle(&t);
    struct Span {
        glm::vec3 start{0.0f};
        glm::vec3 change{0.0f};
    };
    auto span = std::make_shared<Span>();
    core->startup = [span, handle, degrees, mode, local] {
        Transform* o = handle.Get();
        if (!o) return;
        // If the object is gone, the span stays at zero and apply does nothing either.
        span->start = local ? o->LocalEulerAngles() : o->EulerAngles();
        span->change = degrees - span->start;
        // Fast turns each axis the short way: from 350 to 10 the difference of -340 becomes 20,
        // and the angle runs on to 370 instead of back through 180. Other modes keep the full
        // difference, so several whole turns are possible.
        if (mode == RotateMode::Fast)
            for (int i = 0; i < 3; ++i) span->change[i] = ShortestTurn(span->change[i]);
    };
    core->apply = [span, handle, local](float eased, float, int carried) {
        Transform* o = handle.Get();
        if (!o) return;
        const glm::vec3 e = span->start + span->change * (static_cast<float>(carried) + eased);
        local ? o->SetLocalEulerAngles(e) : o->SetEulerAngles(e);
    };
    return Launch(core);
}

// The punch wave: towards the punch, then fading swings either side.
Tween PunchTween(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity,
                 const char* what, glm::vec3 (*get)(const Transform&), void (*set)(Transform&, const glm::vec3&)) {
    auto core = NewCore(duration, &t, what);
    // The wave brings its own shape and fading, so the default ease-out would squeeze the swings
    // towards the start. A later SetEase still replaces this.
    core->ease = Ease::Linear;
    Handle<Transform> handle(&t);
    auto start = std::make_shared<glm::vec3>(0.0f);
    // Counts half waves, so 1 is a single push out and back; lower values are raised to 1.
    const float swings = static_cast<float>(std::max(vibrato, 1));
    const float elastic = std::clamp(elasticity, 0.0f, 1.0f);
    core->startup = [start, handle, get] {
        if (Transform* o = handle.Get()) *start = get(*o);
    };
    core->apply = [start, handle, set, punch, swings, elastic](float eased, float, int) {
        Transform* o = handle.Get();
        if (!o) return;
        // With 4 swings and elasticity 0.5, eased 0.125 gives sine 1, faded to 0.875 of the punch;
        // eased 0.375 gives sine -1, halved to -0.5 and faded to about -0.31. The fade factor is 0
        // at the end, so the object returns to its start value.
        float wave = std::sin(kPi * swings * eased);
        // Elasticity scales only the swings away from the punch; at 0 the object never passes
        // behind its start.
        if (wave < 0.0f) wave *= elastic;
        set(*o, *start + punch * (wave * (1.0f - eased)));
    };
    return Launch(core);
}

// Shakes draw their turns from one engine-wide generator with a fixed seed,
// so a replayed run shakes the same way.
std::minstd_rand& ShakeRandom() {
    // One state for all shakes: each shake draws from where the last one stopped, so adding,
    // removing or reordering draws changes all later shakes.
    static std::minstd_rand random(0x7a5e);
    return random;
}

// Moves along the straight line with the eased progress and adds the height on y from the linear
// progress, so the ease bends the travel but leaves the arcs evenly timed.
Tween JumpTween(Transform& t, const glm::vec3& to, float power, int jumps, float duration, bool local,
                const char* what) {
    auto core = NewCore(duration, &t, what);
    Handle<Transform> handle(&t);
    auto start = std::make_shared<glm::vec3>(0.0f);
    const int arcs = std::max(jumps, 1);
    core->startup = [start, handle, local] {
        if (Transform* o = handle.Get()) *start = local ? o->LocalPosition() : o->Position();
    };
    core->apply = [start, handle, to, power, arcs, local](float eased, float linear, int carried) {
        Transform* o = handle.Get();
        if (!o) return;
        glm::vec3 p = *start + (to - *start) * (static_cast<float>(carried) + eased);
        const float phase = std::clamp(linear, 0.0f, 1.0f) * static_cast<float>(arcs);
        // The floor is held at the last arc, so linear = 1 gives u = 1 and height 0 in that arc,
        // not the start of another one.
        const float u = phase - std::min(std::floor(phase), static_cast<float>(arcs - 1));
        // A parabola that is 0 at u = 0 and u = 1 and peaks at `power`. With 2 arcs, linear 0.75
        // is phase 1.5 and u 0.5, the top of the second arc.
        p.y += power * 4.0f * u * (1.0f - u);
        local ? o->SetLocalPosition(p) : o->SetPosition(p);
    };
    return Launch(core);
}

// Cubic curve from p0 to p3, pulled towards p1 and p2 without, in general, passing through them.
glm::vec3 Bezier(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float s) {
    const float r = 1.0f - s;
    return r * r * r * p0 + 3.0f * r * r * s * p1 + 3.0f * r * s * s * p2 + s * s * s * p3;
}

// Equal steps of a curve's parameter cover unequal distances, so the curve is cut into straight
// pieces once and then walked by length. Speed along the path thus follows the ease alone.
Tween PathTween(Transform& t, const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& to, float duration,
                int resolution, bool local, const char* what) {
    auto core = NewCore(duration, &t, what);
    Handle<Transform> handle(&t);
    struct Polyline {
        std::vector<glm::vec3> points;
        std::vector<float> lengths;  // from the start to each point
    };
    auto line = std::make_shared<Polyline>();
    const int pieces = std::max(resolution, 1);
    core->startup = [line, handle, c1, c2, to, pieces, local] {
        Transform* o = handle.Get();
        if (!o) return;
        const glm::vec3 from = local ? o->LocalPosition() : o->Position();
        // Emptied first, so running startup again builds a new line from the current position and
        // does not append to the old one.
        line->points.clear();
        line->lengths.clear();
        float length = 0.0f;
        // Inclusive bound: `pieces` segments need pieces + 1 points, and both vectors grow
        // together so that an index fits either.
        for (int i = 0; i <= pieces; ++i) {
            const glm::vec3 p = Bezier(from, c1, c2, to, static_cast<float>(i) / static_cast<float>(pieces));
            if (i > 0) length += glm::length(p - line->points.back());
            line->points.push_back(p);
            line->lengths.push_back(length);
        }
    };
    core->apply = [line, handle, local](float eased, float, int) {
        Transform* o = handle.Get();
        // The line is still empty if the object was gone at startup, and back() must not be called
        // on an empty vector.
        if (!o || line->points.empty()) return;
        const float total = line->lengths.back();
        // The end point is the answer for eased >= 1 and for a path of no length. Eases that
        // overshoot 1 therefore wait at the end.
        glm::vec3 p = line->points.back();
        if (total > 0.0f && eased < 1.0f) {
            const float d = std::max(eased, 0.0f) * total;
            // Finds the first point at or beyond distance d. With lengths 0, 2, 5 and eased 0.7, d
            // is 3.5 and the index 2, so f is (3.5 - 2) / 3 = 0.5, halfway along the second piece.
            const auto it = std::lower_bound(line->lengths.begin(), line->lengths.end(), d);
            // At d = 0 the search returns the first point, which has no piece before it; index 1
            // keeps i - 1 valid.
            const size_t i = std::max<size_t>(1, static_cast<size_t>(it - line->lengths.begin()));
            if (i < line->points.size()) {
                const float piece = line->lengths[i] - line->lengths[i - 1];
                // Repeated points make a piece of length 0; taking its end avoids dividing by
                // zero.
                const float f = piece > 0.0f ? (d - line->lengths[i - 1]) / piece : 1.0f;
                p = line->points[i - 1] * (1.0f - f) + line->points[i] * f;
            }
        }
        local ? o->SetLocalPosition(p) : o->SetPosition(p);
    };
    return Launch(core);
}

// Plain functions because TransformVec and PunchTween take function pointers; they also give the
// Transform members the one signature those expect.
glm::vec3 GetPosition(const Transform& t) { return t.Position(); }
void SetPosition(Transform& t, const glm::vec3& v) { t.SetPosition(v); }
glm::vec3 GetLocalPosition(const Transform& t) { return t.LocalPosition(); }
void SetLocalPosition(Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); }
glm::vec3 GetLocalScale(const Transform& t) { return t.LocalScale(); }
void SetLocalScale(Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }
glm::vec3 GetLocalEuler(const Transform& t) { return t.LocalEulerAngles(); }
void SetLocalEuler(Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); }

}  // namespace

// Move and its axis variants work in world space, the MoveLocal family in the parent's space. The
// text passed along is only for the duration warning.
Tween Move(Transform& t, const glm::vec3& to, float d) {
    return TransformVec(t, to, d, "Move", GetPosition, SetPosition);
}
Tween MoveX(Transform& t, float to, float d) { return TransformAxis(t, 0, to, d, false, "MoveX"); }
Tween MoveY(Transform& t, float to, float d) { return TransformAxis(t, 1, to, d, false, "MoveY"); }
Tween MoveZ(Transform& t, float to, float d) { return TransformAxis(t, 2, to, d, false, "MoveZ"); }
Tween MoveLocal(Transform& t, const glm::vec3& to, float d) {
    return TransformVec(t, to, d, "MoveLocal", GetLocalPosition, SetLocalPosition);
}
Tween MoveLocalX(Transform& t, float to, float d) { return TransformAxis(t, 0, to, d, true, "MoveLocalX"); }
Tween MoveLocalY(Transform& t, float to, float d) { return TransformAxis(t, 1, to, d, true, "MoveLocalY"); }
Tween MoveLocalZ(Transform& t, float to, float d) { return TransformAxis(t, 2, to, d, true, "MoveLocalZ"); }

Tween AnchorPos(RectTransform& r, const glm::vec2& to, float d) {
    return RectVec(r, to, d, "AnchorPos", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}
Tween AnchorPosX(RectTransform& r, float to, float d) { return RectAxis(r, 0, to, d, "AnchorPosX"); }
Tween AnchorPosY(RectTransform& r, float to, float d) { return RectAxis(r, 1, to, d, "AnchorPosY"); }
Tween SizeDelta(RectTransform& r, const glm::vec2& to, float d) {
    return RectVec(r, to, d, "SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
}

// `power` is the height of each arc in units of the chosen space, and `to` is where the last arc
// lands.
Tween Jump(Transform& t, const glm::vec3& to, float power, int jumps, float d) {
    return JumpTween(t, to, power, jumps, d, false, "Jump");
}
Tween LocalJump(Transform& t, const glm::vec3& to, float power, int jumps, float d) {
    return JumpTween(t, to, power, jumps, d, true, "LocalJump");
}
Tween Path(Transform& t, const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& to, float d, int resolution) {
    return PathTween(t, c1, c2, to, d, resolution, false, "Path");
}
Tween LocalPath(Transform& t, const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& to, float d,
                int resolution) {
    return PathTween(t, c1, c2, to, d, resolution, true, "LocalPath");
}

Tween Rotate(Transform& t, const glm::vec3& degrees, float d, RotateMode mode) {
    return RotateTween(t, degrees, d, mode, false, "Rotate");
}
Tween RotateLocal(Transform& t, const glm::vec3& degrees, float d, RotateMode mode) {
    return RotateTween(t, degrees, d, mode, true, "RotateLocal");
}

Tween Scale(Transform& t, const glm::vec3& to, float d) {
    return TransformVec(t, to, d, "Scale", GetLocalScale, SetLocalScale);
}
// Same factor on all three axes; it forwards, so a bad duration is logged as "Scale" here too.
Tween Scale(Transform& t, float to, float d) { return Scale(t, glm::vec3(to), d); }

// The three punches work on local values. Each returns to what it read at startup, so two
// overlapping punches of the same property overwrite each other, and the later one may take a
// displaced value as its start.
Tween PunchPosition(Transform& t, const glm::vec3& punch, float d, int vibrato, float elasticity) {
    return PunchTween(t, punch, d, vibrato, elasticity, "PunchPosition", GetLocalPosition, SetLocalPosition);
}
Tween PunchScale(Transform& t, const glm::vec3& punch, float d, int vibrato, float elasticity) {
    return PunchTween(t, punch, d, vibrato, elasticity, "PunchScale", GetLocalScale, SetLocalScale);
}
Tween PunchRotation(Transform& t, const glm::vec3& punch, float d, int vibrato, float elasticity) {
    return PunchTween(t, punch, d, vibrato, elasticity, "PunchRotation", GetLocalEuler, SetLocalEuler);
}

// Offsets the local position along a zigzag of random corners. The corners are drawn at creation,
// while the position they are added to is read at startup.
Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    auto core = NewCore(duration, &t, "ShakePosition");
    core->ease = Ease::Linear;
    // The shake's corners, fixed now: 0, the shakes, back to 0.
    const int shakes = std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * core->duration)));
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    std::uniform_real_distribution<float> turn(-spread, spread);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto& random = ShakeRandom();
    auto corners = std::make_shared<std::vector<glm::vec3>>();
    corners->reserve(static_cast<size_t>(shakes) + 1);
    corners->push_back(glm::vec3(0.0f));
    float angle = std::uniform_real_distribution<float>(0.0f, 360.0f)(random);
    for (int k = 1; k < shakes; ++k) {
        // Each corner lies roughly opposite the last, off by at most `spread` degrees. With
        // randomness 0 the angle just flips by 180, and x and y shake along one line.
        if (k > 1) angle += 180.0f + turn(random);
        // Fading falls in even steps: 5 shakes give 0.8, 0.6, 0.4 and 0.2 of the strength.
        const float amplitude = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(shakes) : 1.0f;
        const float rad = glm::radians(angle);
        // The angle steers x and y only; z gets a random share of its own strength for each
        // corner.
        corners->push_back(amplitude * glm::vec3(std::cos(rad) * strength.x, std::sin(rad) * strength.y,
                                                 unit(random) * strength.z));
    }
    // Ends on a zero offset, which brings the object back to its start even when fadeOut is off.
    corners->push_back(glm::vec3(0.0f));
    Handle<Transform> handle(&t);
    auto start = std::make_shared<glm::vec3>(0.0f);
    core->startup = [start, handle] {
        if (Transform* o = handle.Get()) *start = o->LocalPosition();
    };
    core->apply = [start, corners, handle](float eased, float, int) {
        Transform* o = handle.Get();
        if (!o) return;
        const float pos = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(corners->size() - 1);
        // Held at the last but one corner so that i + 1 exists. With 6 corners, eased 0.5 is
        // position 2.5, halfway from corner 2 to 3; eased 1 is i = 4 with f = 1, the last corner.
        const size_t i = std::min(static_cast<size_t>(pos), corners->size() - 2);
        const float f = pos - static_cast<float>(i);
        o->SetLocalPosition(*start + (*corners)[i] * (1.0f - f) + (*corners)[i + 1] * f);
    };
    return Launch(core);
}

// Without a getter or setter the result is an empty tween, on which chained setters do nothing, so
// callers need not test it.
Tween Fade(const Fadable& fadable, float to, float d) {
    if (!fadable.get || !fadable.set) {
        LogError("Tweens::Fade: the fadable has no getter or setter; nothing fades");
        return {};
    }
    Handle<Object> owner = fadable.owner;
    auto get = fadable.get;
    auto set = fadable.set;
    // Index 0 means no owner was given, and the functions run unguarded. With an owner they run
    // only while it lives, since they may refer to things it holds.
    return ValueTween<float>(
        owner.Get(), [owner, get] { return owner.Id().index == 0 || owner ? get() : 0.0f; },
        [owner, set](const float& v) {
            if (owner.Id().index == 0 || owner) set(v);
        },
        to, d, "Fade");
}

Tween ColorTo(const Colorable& colorable, const Color& to, float d) {
    if (!colorable.get || !colorable.set) {
        LogError("Tweens::ColorTo: the colorable has no getter or setter; nothing changes colour");
        return {};
    }
    Handle<Object> owner = colorable.owner;
    auto get = colorable.get;
    auto set = colorable.set;
    // Interpolates as glm::vec4, which has the arithmetic ValueTween needs, and converts from and
    // to Color at the edges. Alpha is driven along with the colour.
    return ValueTween<glm::vec4>(
        owner.Get(),
        [owner, get] {
            if (owner.Id().index != 0 && !owner) return glm::vec4(0.0f);
            const Color c = get();
            return glm::vec4(c.r, c.g, c.b, c.a);
        },
        [owner, set](const glm::vec4& v) {
            if (owner.Id().index == 0 || owner) set(Color{v.r, v.g, v.b, v.a});
        },
        glm::vec4(to.r, to.g, to.b, to.a), d, "ColorTo");
}

Tween To(std::function<float()> get, std::function<void(float)> set, float to, float d) {
    if (!get || !set) {
        LogError("Tweens::To: a getter and a setter are needed; nothing moves");
        return {};
    }
    // No target is set, so nothing ends this tween when objects captured by get or set go away;
    // callers tie it to one with SetTarget or SetLink.
    return ValueTween<float>(nullptr, std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, d,
                             "To");
}

// Both ends are fixed at creation, so there is no startup hook. An empty onValue is allowed; the
// tween then just passes the time.
Tween Float(float from, float to, float d, std::function<void(float)> onValue) {
    auto core = NewCore(d, nullptr, "Float");
    core->apply = [from, to, onValue = std::move(onValue)](float eased, float, int carried) {
        if (onValue) onValue(from + (to - from) * (static_cast<float>(carried) + eased));
    };
    return Launch(core);
}

Tween Int(int from, int to, float d, std::function<void(int)> onValue) {
    auto core = NewCore(d, nullptr, "Int");
    core->apply = [from, to, onValue = std::move(onValue)](float eased, float, int carried) {
        // Done in double, which holds every int exactly and cannot overflow on the difference:
        // from -2000000000 to 2000000000 the change is 4000000000, too large for an int.
        const double change = static_cast<double>(to) - static_cast<double>(from);
        const double v = static_cast<double>(from) + change * (static_cast<double>(carried) + eased);
        // Rounds to the nearest whole number, so the end value is hit exactly; halves go to the
        // even neighbour in the default rounding mode (2.5 gives 2).
        if (onValue) onValue(static_cast<int>(std::nearbyint(v)));
    };
    return Launch(core);
}

// Matches on the id set as target, not on links. A null target returns 0 at once; otherwise it
// could match tweens that have no target.
int Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->Id();
    return TweenRunner::Instance().KillWhere([id](const TweenDetail::Core& c) { return c.target == id; }, complete);
}

// An empty id is refused, because tweens that were never given one would compare equal to it.
int KillById(const TweenId& id, bool complete) {
    if (id.Empty()) return 0;
    return TweenRunner::Instance().KillWhere([copy = id](const TweenDetail::Core& c) { return c.id == copy; }, complete);
}

// The empty tag is refused for the same reason: it would match untagged tweens.
int KillByTag(std::string_view tag, bool complete) {
    if (tag.empty()) return 0;
    return TweenRunner::Instance().KillWhere([tag](const TweenDetail::Core& c) { return c.tag == tag; }, complete);
}

int KillAll(bool complete) {
    return TweenRunner::Instance().KillWhere([](const TweenDetail::Core&) { return true; }, complete);
}

// Looks through the runner's tweens for this target, with the same match as Kill, and changes
// nothing.
bool IsTweening(const Object* target) {
    if (!target) return false;
    const ObjectId id = target->Id();
    bool found = false;
    TweenRunner::Instance().ForEach([&](const TweenDetail::Core& c) { found = found || c.target == id; });
    return found;
}

int ActiveCount() { return TweenRunner::Instance().ActiveCount(); }

}  // namespace Engine::Tweens
