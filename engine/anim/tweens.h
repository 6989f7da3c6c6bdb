#pragma once
// The tween shortcuts: one call makes a running tween of a transform, a UI
// rectangle, an alpha, a colour or a plain value (see engine/anim/tween.h for the
// timing, callbacks and lifetime rules). Each returns its Tween handle for the
// chained settings: Tweens::MoveLocalY(door, 0, 0.35f).SetEase(Ease::InSine).
//
// The tween takes its start value when its delay has passed, not when it is
// made, so tweens queued one after another on the same value chain smoothly.
// Transform tweens have the transform as their target and die with it.
// Durations are seconds; a negative or non-finite duration is logged and
// counts as 0 (the tween then ends on its first step).
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "engine/render/render_types.h"
#include "engine/anim/tween.h"

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace Engine::Tweens {

// --- Position
Tween Move(Transform& transform, const glm::vec3& to, float duration);  // world position
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween MoveZ(Transform& transform, float to, float duration);
Tween MoveLocal(Transform& transform, const glm::vec3& to, float duration);
Tween MoveLocalX(Transform& transform, float to, float duration);
Tween MoveLocalY(Transform& transform, float to, float duration);
Tween MoveLocalZ(Transform& transform, float to, float duration);
// A RectTransform's anchored position, in design pixels.
Tween AnchorPos(RectTransform& rect, const glm::vec2& to, float duration);
Tween AnchorPosX(RectTransform& rect, float to, float duration);
Tween AnchorPosY(RectTransform& rect, float to, float duration);
// Hops from the current position to `to`: `jumps` arcs of `power` upwards (+y).
// The travel follows the ease; the arcs keep an even pace.
Tween Jump(Transform& transform, const glm::vec3& to, float power, int jumps, float duration);
Tween LocalJump(Transform& transform, const glm::vec3& to, float power, int jumps, float duration);
// Along the cubic Bezier curve from the current position through the control
// points to `to`, drawn as `resolution` straight pieces and travelled at an
// even speed over its length (the ease then shapes the pace).
Tween Path(Transform& transform, const glm::vec3& control1, const glm::vec3& control2, const glm::vec3& to,
           float duration, int resolution = 10);
Tween LocalPath(Transform& transform, const glm::vec3& control1, const glm::vec3& control2, const glm::vec3& to,
                float duration, int resolution = 10);

// --- Rotation, in Euler degrees (Transform's axis order)
enum class RotateMode {
    Fast,           // each angle takes the shorter way round (at most 180 degrees)
    FastBeyond360,  // the angles are met exactly as given: 360 is one whole turn
};
Tween Rotate(Transform& transform, const glm::vec3& degrees, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateLocal(Transform& transform, const glm::vec3& degrees, float duration,
                  RotateMode mode = RotateMode::Fast);

// --- Scale and size
Tween Scale(Transform& transform, const glm::vec3& to, float duration);  // local scale
Tween Scale(Transform& transform, float to, float duration);             // the same on all axes
Tween SizeDelta(RectTransform& rect, const glm::vec2& to, float duration);

// --- Punch and shake: they come back to where they started. They play their
// wave at an even pace (Linear) unless SetEase says otherwise.
// Swings the local value towards `punch` and back, `vibrato` swings that
// fade out; `elasticity` (0..1) is how far the swings go past the start.
Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
// Shakes the local position within `strength` per axis: `vibrato` shakes a
// second, each turning about 180 degrees from the last, give or take
// `randomness` degrees (0..180); with fadeOut they shrink to nothing.
Tween ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

// --- Looks
Tween Fade(const Fadable& fadable, float to, float duration);
Tween ColorTo(const Colorable& colorable, const Color& to, float duration);

// --- Plain values. Link them to their owner (SetLink) so that they end with it.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
// From `from` to `to`, each step's value handed to onValue.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
// Whole numbers, rounded to the nearest (ties to even).
Tween Int(int from, int to, float duration, std::function<void(int)> onValue);

// --- Finding and killing. These see tweens that are not inside a sequence
// (a sequence is found by its own target, id or tag). complete: each jumps to
// its end and runs OnComplete first. Each answers how many it stopped.
int Kill(const Object* target, bool complete = false);
int KillById(const TweenId& id, bool complete = false);
int KillByTag(std::string_view tag, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);
int ActiveCount();

}  // namespace Engine::Tweens
