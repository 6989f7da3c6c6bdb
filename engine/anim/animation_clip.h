#pragma once
// Animation clips: keyframe tracks over the objects below an animated object,
// each addressed by its path relative to that object ("" is the object
// itself, "Body/Door" a grandchild; see GameObject::Find). A track drives one
// property: local position, rotation (Euler degrees or a quaternion), scale,
// the active flag (always a step), a float of a renderer's material slot, a
// RectTransform's anchored position / size / scale, or an alpha (a
// CanvasGroup's, else the object's Graphic's). Keys are interpolated linearly
// (quaternions by slerp) or held until the next key (step).
//
// Clips are plain values, built in code or read from JSON (FromJson):
//
//   {"name": "DoorOpen", "length": 1.0, "loop": false,
//    "tracks": [
//      {"path": "Body/Door", "property": "localEulerAngles",
//       "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},          // [time, x, y, z]
//      {"path": "Body", "property": "active", "keys": [[0, 0], [0.5, 1]]},
//      {"path": "Body", "property": "material._Disso_Int", "slot": 0,
//       "keys": [[0, 0], [1, 1]], "interpolation": "step"}
//    ],
//    "events": [{"time": 0.5, "name": "Half"}]}
//
// Properties: "localPosition", "localEulerAngles", "localRotation" (keys
// [t, x, y, z, w]), "localScale", "active", "material.<name>" (with "slot",
// default 0), "anchoredPosition", "sizeDelta", "rectScale", "alpha".
// "interpolation" is "linear" (default) or "step" ("constant" is the same).
// "length" defaults to the last key's time. A track that cannot be read is
// logged and skipped; a text that is not a clip gives null (logged).
//
// Binding a clip to an object resolves its paths once; a path that finds no
// object (or no component the property needs) is logged once and skipped.
// The players bind again each time they start a clip.
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/object.h"

namespace Engine {

class Component;
class GameObject;

enum class AnimationProperty {
    LocalPosition,
    LocalEulerAngles,
    LocalRotation,  // quaternion keys (x, y, z, w)
    LocalScale,
    Active,
    MaterialFloat,
    AnchoredPosition,
    SizeDelta,
    RectScale,
    Alpha,
};

enum class AnimationInterpolation { Linear, Step };

struct AnimationKey {
    float time = 0.0f;
    glm::vec4 value{0.0f};  // the property's components; unused ones are 0
};

struct AnimationTrack {
    std::string path;  // relative to the animated object; "" is the object itself
    AnimationProperty property = AnimationProperty::LocalPosition;
    std::string materialProperty;  // for MaterialFloat: the float's name
    int materialSlot = 0;          // for MaterialFloat: the renderer's slot
    AnimationInterpolation interpolation = AnimationInterpolation::Linear;
    std::vector<AnimationKey> keys;  // kept sorted by time

    // The value at a time: the first key before the first, the last after the last.
    glm::vec4 Evaluate(float time) const;
    // How many of the value's components the property uses (1..4).
    int Components() const;
};

// A named moment in a clip; players report it when their time passes it.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
public:
    std::string name;
    // Seconds. The key builders below extend it to their last key.
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // kept sorted by time

    // --- Building in code. Each returns the track so more keys can follow.
    AnimationTrack& AddTrack(std::string path, AnimationProperty property,
                             AnimationInterpolation interpolation = AnimationInterpolation::Linear);
    AnimationTrack& AddMaterialFloatTrack(std::string path, std::string propertyName, int slot = 0,
                                          AnimationInterpolation interpolation = AnimationInterpolation::Linear);
    // Adds a key in time order (a key at the same time replaces it).
    void AddKey(AnimationTrack& track, float time, glm::vec4 value);
    void AddKey(AnimationTrack& track, float time, glm::vec3 value) { AddKey(track, time, glm::vec4(value, 0.0f)); }
    void AddKey(AnimationTrack& track, float time, float value) { AddKey(track, time, glm::vec4(value, 0, 0, 0)); }
    void AddEvent(float time, std::string eventName);

    // --- Reading data (format above). Null, logged with `label`, when the
    // text is not a clip; bad tracks inside are logged and skipped.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string_view label);
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string_view label);
    // A "clips" member of a template: a list of clip objects. Bad entries are
    // logged and skipped.
    static std::vector<std::shared_ptr<AnimationClip>> ListFromJson(const nlohmann::json& json, std::string_view label);

    // Samples every track once at `time` onto the objects below `root`
    // (resolves the paths on each call; players keep a ClipBinding instead).
    void SampleAnimation(GameObject& root, float time) const;
};

// A clip's tracks resolved against one object tree.
class ClipBinding {
public:
    ClipBinding() = default;
    ClipBinding(std::shared_ptr<const AnimationClip> clip, GameObject& root);

    const std::shared_ptr<const AnimationClip>& Clip() const { return mClip; }
    // Tracks whose target was found.
    size_t BoundTracks() const { return mTargets.size(); }
    // Writes every bound track's value at `time` (clamped to the clip).
    void Apply(float time) const;

private:
    struct Target {
        size_t track;  // index into the clip's tracks
        AnimationProperty property;  // as bound: the component below is of its kind
        Handle<GameObject> object;
        Handle<Component> component;  // renderer, rect transform, group or graphic
        int propertyId = -1;
    };
    std::shared_ptr<const AnimationClip> mClip;
    std::vector<Target> mTargets;
};

// Plays one clip over time: the time keeping the Animator and the Animation
// share. Not a component; its owner advances it on the frame loop.
class ClipPlayback {
public:
    void Start(std::shared_ptr<const AnimationClip> clip, GameObject& root, float normalizedTime);
    void Stop() { mPlaying = false; }
    // Moves the time on by `seconds` (already scaled by the player's speed)
    // and samples. Fires `onEvent` for every event passed, and returns true
    // when a non-looping clip reached its end on this call.
    template <class OnEvent>
    bool Advance(float seconds, OnEvent&& onEvent);

    bool Playing() const { return mPlaying; }
    bool Finished() const { return mFinished; }
    bool HasClip() const { return mBinding.Clip() != nullptr; }
    const AnimationClip* Clip() const { return mBinding.Clip().get(); }
    float Time() const { return mTime; }
    // Time over length (a looping clip counts its loops: 1.5 is halfway through the second).
    float NormalizedTime() const;

private:
    ClipBinding mBinding;
    float mTime = 0.0f;
    bool mPlaying = false;
    bool mFinished = false;
};

template <class OnEvent>
bool ClipPlayback::Advance(float seconds, OnEvent&& onEvent) {
    const AnimationClip* clip = Clip();
    if (!mPlaying || !clip || !std::isfinite(seconds)) return false;
    const float from = mTime;
    mTime += seconds;
    const float length = clip->length;
    bool ended = false;
    if (!clip->loop && mTime >= length) {
        mTime = length;
        ended = true;
    }
    // Events in (from, to]; a looping clip reports each pass once.
    if (!clip->events.empty() && seconds > 0.0f) {
        if (clip->loop && length > 0.0f) {
            for (float base = std::floor(from / length) * length; base <= mTime; base += length)
                for (const AnimationEvent& e : clip->events)
                    if (base + e.time > from && base + e.time <= mTime) onEvent(e);
        } else {
            for (const AnimationEvent& e : clip->events)
                if (e.time > from && e.time <= mTime) onEvent(e);
        }
    }
    mBinding.Apply(clip->loop && length > 0.0f ? std::fmod(mTime, length) : mTime);
    if (ended) {
        mPlaying = false;
        mFinished = true;
    }
    return ended;
}

}  // namespace Engine
