/*
 * Loads keyframe clips from JSON, evaluates them and writes the values onto an object tree.
 * FromJson builds tracks of time-sorted keys and a list of events; ClipBinding resolves each
 * track's path to an object and, where needed, a component; Apply evaluates the bound tracks and
 * sets the results. ClipPlayback makes a binding for each start and holds the time. Evaluation
 * relies on the keys being sorted, which ReadTrack and AddKey both ensure. Faulty tracks are
 * logged and skipped, so one bad entry does not stop the rest of a clip.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/platform/json_parse.h"
#include "engine/platform/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"

namespace Engine {
namespace {

struct PropertyName {
    std::string_view name;
    AnimationProperty property;
};
// The names a track's "property" may have in JSON, matched exactly. Material floats are absent
// because their names are open-ended and are recognised by the prefix below.
constexpr PropertyName kPropertyNames[] = {
    {"localPosition", AnimationProperty::LocalPosition},
    {"localEulerAngles", AnimationProperty::LocalEulerAngles},
    {"localRotation", AnimationProperty::LocalRotation},
    {"localScale", AnimationProperty::LocalScale},
    {"active", AnimationProperty::Active},
    {"anchoredPosition", AnimationProperty::AnchoredPosition},
    {"sizeDelta", AnimationProperty::SizeDelta},
    {"rectScale", AnimationProperty::RectScale},
    {"alpha", AnimationProperty::Alpha},
};
constexpr std::string_view kMaterialPrefix = "material.";

// An empty path means the root itself and is shown as "." so that the message does not print an
// empty pair of quotes.
std::string TrackLabel(const AnimationTrack& track) {
    std::string what = track.path.empty() ? std::string(".") : track.path;
    return what;
}

// How many numbers follow the time in a key. ReadTrack demands exactly this many, so a new
// property needs a case here as well as a name in the table and a branch in Apply.
int ComponentsOf(AnimationProperty p) {
    switch (p) {
        case AnimationProperty::LocalRotation: return 4;
        case AnimationProperty::LocalPosition:
        case AnimationProperty::LocalEulerAngles:
        case AnimationProperty::LocalScale:
        case AnimationProperty::RectScale: return 3;
        case AnimationProperty::AnchoredPosition:
        case AnimationProperty::SizeDelta: return 2;
        case AnimationProperty::Active:
        case AnimationProperty::MaterialFloat:
        case AnimationProperty::Alpha: return 1;
    }
    return 1;
}

// Keys hold x, y, z, w, while glm's constructor takes w first.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Reads one track; false (with the reason) when it cannot be used.
bool ReadTrack(const nlohmann::json& t, AnimationTrack& track, std::string& why) {
    // After a false return the track may be half filled; FromJson throws it away.
    if (!t.is_object()) {
        why = "a track must be an object";
        return false;
    }
    if (auto it = t.find("path"); it != t.end()) {
        if (!it->is_string()) {
            why = "\"path\" must be a text";
            return false;
        }
        // Without a "path" the track keeps an empty one and so animates the root.
        track.path = it->get<std::string>();
    }
    auto prop = t.find("property");
    if (prop == t.end() || !prop->is_string()) {
        why = "\"property\" must name a property";
        return false;
    }
    const std::string name = prop->get<std::string>();
    bool known = false;
    // The name must be longer than the prefix: "material._Glow" gives the property "_Glow", while
    // a bare "material." goes to the table and ends as unknown.
    if (name.size() > kMaterialPrefix.size() && name.compare(0, kMaterialPrefix.size(), kMaterialPrefix) == 0) {
        track.property = AnimationProperty::MaterialFloat;
        track.materialProperty = name.substr(kMaterialPrefix.size());
        known = true;
        if (auto s = t.find("slot"); s != t.end()) {
            // The type is tested first because get<int>() throws on a text or a list. A negative
            // slot is refused since Apply converts it to an unsigned index.
            if (!s->is_number_integer() || s->get<int>() < 0) {
                why = "\"slot\" must be a slot number";
                return false;
            }
            track.materialSlot = s->get<int>();
        }
    } else {
        for (const PropertyName& p : kPropertyNames)
            if (p.name == name) {
                track.property = p.property;
                known = true;
            }
    }
    if (!known) {
        why = "unknown property \"" + name + "\"";
        return false;
    }
    // Active tracks step because Apply compares the value with 0.5: blended from 0 at 0 s to 1 at
    // 2 s, the object would come on just after 1 s instead of at its key.
    track.interpolation = track.property == AnimationProperty::Active ? AnimationInterpolation::Step
                                                                       : AnimationInterpolation::Linear;
    if (auto in = t.find("interpolation"); in != t.end()) {
        // A value that is not a text becomes an empty mode and falls through to the error below.
        const std::string mode = in->is_string() ? in->get<std::string>() : std::string();
        if (mode == "step" || mode == "constant") track.interpolation = AnimationInterpolation::Step;
        else if (mode == "linear") {
            // "linear" on an active track is accepted without a message, but the track stays
            // stepped.
            if (track.property != AnimationProperty::Active) track.interpolation = AnimationInterpolation::Linear;
        } else {
            why = "\"interpolation\" must be linear or step";
            return false;
        }
    }
    auto keys = t.find("keys");
    // An empty list is refused too; FromJson reads the last key of every track it accepts.
    if (keys == t.end() || !keys->is_array() || keys->empty()) {
        why = "\"keys\" must be a list of [time, value...]";
        return false;
    }
    const int n = ComponentsOf(track.property);
    for (const auto& k : *keys) {
        // For localPosition a key is four numbers, such as [0.5, 1, 2, 3]. Checking that all are
        // numbers here keeps the conversions below from throwing.
        if (!k.is_array() || static_cast<int>(k.size()) != n + 1 ||
            !std::all_of(k.begin(), k.end(), [](const nlohmann::json& v) { return v.is_number(); })) {
            why = "each key must be [time, " + std::to_string(n) + " numbers]";
            return false;
        }
        AnimationKey key;
        key.time = k[0].get<float>();
        for (int i = 0; i < n; ++i) key.value[i] = k[static_cast<size_t>(i) + 1].get<float>();
        if (!std::isfinite(key.time) || key.time < 0.0f || !std::isfinite(key.value.x) || !std::isfinite(key.value.y) ||
            !std::isfinite(key.value.z) || !std::isfinite(key.value.w)) {
            why = "key times must be 0 or more and values finite";
            return false;
        }
        track.keys.push_back(key);
    }
    // Stable, so keys with equal times keep their file order. Between other keys such a pair makes
    // a jump: with 5 and then 9 both at 1 s, the value runs towards 5 before 1 s and is 9 from 1 s
    // on.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return true;
}

}  // namespace

// --- Track

int AnimationTrack::Components() const { return ComponentsOf(property); }

// Outside the keys the nearest end value is held, with no extrapolation. A track without keys
// gives zeros, which is why ClipBinding leaves such tracks out.
glm::vec4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (!(time > keys.front().time)) return keys.front().value;  // NaN too
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; the one before it starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    // The two returns above leave a time strictly between the first and last key, so next is
    // neither the beginning nor the end and both keys exist.
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    // A stepped track holds the earlier value until the next key's time. The time test also keeps
    // the division below from dividing by zero.
    if (interpolation == AnimationInterpolation::Step || b.time <= a.time) return a.value;
    // With 10 at 1 s and 20 at 3 s, a time of 1.5 s gives f = 0.25 and a value of 12.5.
    const float f = (time - a.time) / (b.time - a.time);
    // Blending the four numbers separately would not keep a unit quaternion or an even turning
    // speed. Both ends are normalized because loaded keys are checked for being finite, not for
    // length.
    if (property == AnimationProperty::LocalRotation) {
        const glm::quat q = glm::slerp(glm::normalize(ToQuat(a.value)), glm::normalize(ToQuat(b.value)), f);
        return {q.x, q.y, q.z, q.w};
    }
    return a.value + (b.value - a.value) * f;
}

// --- Clip

AnimationTrack& AnimationClip::AddTrack(std::string path, AnimationProperty property,
                                        AnimationInterpolation interpolation) {
    AnimationTrack& t = tracks.emplace_back();
    t.path = std::move(path);
    t.property = property;
    // The caller's mode is overridden for active tracks, the same rule as in ReadTrack.
    t.interpolation = property == AnimationProperty::Active ? AnimationInterpolation::Step : interpolation;
    return t;
}

AnimationTrack& AnimationClip::AddMaterialFloatTrack(std::string path, std::string propertyName, int slot,
                                                     AnimationInterpolation interpolation) {
    AnimationTrack& t = AddTrack(std::move(path), AnimationProperty::MaterialFloat, interpolation);
    t.materialProperty = std::move(propertyName);
    // A negative slot becomes 0; cast to an unsigned index in Apply it would turn into a huge one.
    t.materialSlot = std::max(0, slot);
    return t;
}

// Inserts in time order, or replaces the value when a key has exactly this time. The length can
// grow but not shrink: at length 2, a key at 3 s makes it 3 and a key at 1 s leaves it.
void AnimationClip::AddKey(AnimationTrack& track, float time, glm::vec4 value) {
    auto at = std::lower_bound(track.keys.begin(), track.keys.end(), time,
                               [](const AnimationKey& k, float t) { return k.time < t; });
    if (at != track.keys.end() && at->time == time) at->value = value;
    else track.keys.insert(at, AnimationKey{time, value});
    length = std::max(length, time);
}

// Events at the same time keep the order in which they were added. Unlike a key, an event does not
// extend the clip's length.
void AnimationClip::AddEvent(float time, std::string eventName) {
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, AnimationEvent{time, std::move(eventName)});
}

// Returns null when the entry is not an object, has no usable name, or has "tracks" that is not a
// list. Other faults are logged and cost just the part concerned, so a clip can come back with
// fewer tracks or events than the JSON lists.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string_view label) {
    const std::string where = "animation clip " + std::string(label);
    if (!json.is_object()) {
        LogError(where + ": expected an object; skipped");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
        LogError(where + ": a clip needs a \"name\"; skipped");
        return nullptr;
    }
    clip->name = name->get<std::string>();
    const std::string at = where + " '" + clip->name + "'";
    if (auto loop = json.find("loop"); loop != json.end()) {
        if (loop->is_boolean()) clip->loop = loop->get<bool>();
        else LogError(at + ": \"loop\" must be true or false; ignored");
    }
    if (auto tracks = json.find("tracks"); tracks != json.end()) {
        if (!tracks->is_array()) {
            LogError(at + ": \"tracks\" must be a list; skipped");
            return nullptr;
        }
        for (size_t i = 0; i < tracks->size(); ++i) {
            AnimationTrack track;
            std::string why;
            if (!ReadTrack((*tracks)[i], track, why)) {
                // The number is the track's position in the JSON list; after a skip, later tracks
                // have a lower index in the clip.
                LogError(at + ": track " + std::to_string(i) + " skipped: " + why);
                continue;
            }
            // The last key is the latest, as ReadTrack has sorted the keys and refused an empty
            // list.
            clip->length = std::max(clip->length, track.keys.back().time);
            clip->tracks.push_back(std::move(track));
        }
    }
    if (auto events = json.find("events"); events != json.end()) {
        if (!events->is_array()) {
            LogError(at + ": \"events\" must be a list; ignored");
        } else {
            for (const auto& e : *events) {
                auto t = e.is_object() ? e.find("time") : e.end();
                auto n = e.is_object() ? e.find("name") : e.end();
                // For an entry that is not an object the first test ends the condition before
                // either iterator is read.
                if (!e.is_object() || t == e.end() || !t->is_number() || n == e.end() || !n->is_string()) {
                    LogError(at + ": an event needs a \"time\" and a \"name\"; skipped");
                    continue;
                }
                clip->AddEvent(t->get<float>(), n->get<std::string>());
            }
        }
    }
    // Read after the tracks, so a valid value replaces the length found from the keys, even with a
    // shorter one. With a last key at 2 s and a length of 1.5, Apply stops at 1.5 s and the rest
    // is not reached.
    if (auto length = json.find("length"); length != json.end()) {
        // Anything that is not a number becomes -1, so it fails the same test as a negative
        // length.
        const float l = length->is_number() ? length->get<float>() : -1.0f;
        if (std::isfinite(l) && l >= 0.0f) clip->length = l;
        else LogError(at + ": \"length\" must be 0 or more seconds; the last key's time is used");
    }
    return clip;
}

// Text that is not JSON gives null after a logged reason; the label serves just to name the source
// in messages.
std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string_view label) {
    std::string why;
    std::optional<nlohmann::json> json = ParseJson(text, &why, label);
    if (!json) {
        LogError("animation clip " + std::string(label) + ": not JSON (" + why + "); skipped");
        return nullptr;
    }
    return FromJson(*json, label);
}

std::vector<std::shared_ptr<AnimationClip>> AnimationClip::ListFromJson(const nlohmann::json& json,
                                                                        std::string_view label) {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    if (!json.is_array()) {
        LogError("animation clips of " + std::string(label) + ": expected a list; skipped");
        return clips;
    }
    // Clips that fail are left out, not stored as null, so positions in the result may differ from
    // those in the JSON list.
    for (const auto& entry : json)
        if (auto clip = FromJson(entry, label)) clips.push_back(std::move(clip));
    return clips;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    // The binding does not own this clip: a non-owning pointer lives only for the call.
    ClipBinding(std::shared_ptr<const AnimationClip>(std::shared_ptr<const AnimationClip>(), this), root).Apply(time);
}

// --- Binding

ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, GameObject& root) : mClip(std::move(clip)) {
    // Without a clip there are no targets, and Apply returns at once.
    if (!mClip) return;
    for (size_t index = 0; index < mClip->tracks.size(); ++index) {
        const AnimationTrack& track = mClip->tracks[index];
        // Evaluate would give zeros for this track, and Apply would write them, for example
        // shrinking a scale to nothing.
        if (track.keys.empty()) continue;
        // Paths are resolved here, once per binding. An object created or renamed later is not
        // noticed until the clip is bound again.
        GameObject* object = track.path.empty() ? &root : root.Find(track.path);
        const std::string where = "animation clip '" + mClip->name + "' on '" + root.Name() + "': ";
        if (!object) {
            LogError(where + "no object at path \"" + TrackLabel(track) + "\"; its track is skipped");
            continue;
        }
        // Stores the track's index and its property at this moment, not a pointer to the track, so
        // Apply can tell when the clip's track list was changed in between.
        Target target{index, track.property, Handle<GameObject>(object), {}, -1};
        switch (track.property) {
            case AnimationProperty::MaterialFloat: {
                auto* renderer = object->GetComponent<MeshRenderer>();
                if (!renderer) {
                    LogError(where + "no mesh renderer at \"" + TrackLabel(track) + "\" for \"" +
                             track.materialProperty + "\"; its track is skipped");
                    continue;
                }
                target.component = Handle<Component>(renderer);
                target.propertyId = Material::PropertyToId(track.materialProperty);
                break;
            }
            case AnimationProperty::AnchoredPosition:
            case AnimationProperty::SizeDelta:
            case AnimationProperty::RectScale: {
                RectTransform* rect = object->GetRectTransform();
                if (!rect) {
                    LogError(where + "\"" + TrackLabel(track) + "\" has no rect transform; its track is skipped");
                    continue;
                }
                target.component = Handle<Component>(rect);
                break;
            }
            case AnimationProperty::Alpha: {
                // A canvas group is preferred, and a graphic is taken when the object has no
                // group. With both present, the graphic's own alpha is left alone.
                Component* c = object->GetComponent<CanvasGroup>();
                if (!c) c = object->GetComponent<Graphic>();
                if (!c) {
                    LogError(where + "\"" + TrackLabel(track) +
                             "\" has no canvas group or graphic for alpha; its track is skipped");
                    continue;
                }
                target.component = Handle<Component>(c);
                break;
            }
            // The transform properties and the active flag need the object alone, so the component
            // handle stays empty.
            default: break;
        }
        mTargets.push_back(target);
    }
}

void ClipBinding::Apply(float time) const {
    if (!mClip) return;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // Looping is not handled here: a time past the end gives the last pose, so the caller wraps it
    // first.
    time = std::clamp(time, 0.0f, std::max(0.0f, mClip->length));
    for (const Target& target : mTargets) {
        GameObject* object = target.object.Get();
        // A track removed from the clip since binding is gone; the rest still play.
        if (!object || target.track >= mClip->tracks.size()) continue;
        const AnimationTrack& track = mClip->tracks[target.track];
        // The static casts below depend on this test. The component was chosen for the bound
        // property, so a track switched from a material float to sizeDelta would otherwise treat a
        // mesh renderer as a rect transform.
        if (track.property != target.property) continue;  // changed since binding
        const glm::vec4 v = track.Evaluate(time);
        Transform& t = object->GetTransform();
        switch (track.property) {
            case AnimationProperty::LocalPosition: t.SetLocalPosition(glm::vec3(v)); break;
            case AnimationProperty::LocalEulerAngles: t.SetLocalEulerAngles(glm::vec3(v)); break;
            // Evaluate returns end and stepped keys as they were stored, so the length is
            // corrected here for every case.
            case AnimationProperty::LocalRotation: t.SetLocalRotation(glm::normalize(ToQuat(v))); break;
            case AnimationProperty::LocalScale: t.SetLocalScale(glm::vec3(v)); break;
            case AnimationProperty::Active: {
                const bool on = v.x > 0.5f;
                // Calls SetActive just on a change, not on every applied frame.
                if (object->ActiveSelf() != on) object->SetActive(on);
                break;
            }
            case AnimationProperty::MaterialFloat: {
                auto* renderer = static_cast<MeshRenderer*>(target.component.Get());
                if (!renderer) break;
                // The material is fetched at each call, so one put into the slot after binding
                // receives the value; a null material is passed over.
                if (Material* m = renderer->MaterialAt(static_cast<size_t>(track.materialSlot)))
                    m->SetFloat(target.propertyId, v.x);
                break;
            }
            case AnimationProperty::AnchoredPosition:
                if (auto* r = static_cast<RectTransform*>(target.component.Get())) r->SetAnchoredPosition(glm::vec2(v));
                break;
            case AnimationProperty::SizeDelta:
                if (auto* r = static_cast<RectTransform*>(target.component.Get())) r->SetSizeDelta(glm::vec2(v));
                break;
            case AnimationProperty::RectScale:
                if (auto* r = static_cast<RectTransform*>(target.component.Get())) r->SetLocalScale(glm::vec3(v));
                break;
            case AnimationProperty::Alpha: {
                Component* c = target.component.Get();
                // The handle may hold either of two component types, so the type is asked for
                // here. If the component is gone, both casts give null and nothing is written.
                if (auto* group = dynamic_cast<CanvasGroup*>(c)) group->alpha = v.x;
                else if (auto* graphic = dynamic_cast<Graphic*>(c)) graphic->SetAlpha(v.x);
                break;
            }
        }
    }
}

// --- Playback

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, GameObject& root, float normalizedTime) {
    // Bound afresh on each start: objects made since the last play are found.
    mBinding = ClipBinding(clip, root);
    const float length = clip ? clip->length : 0.0f;
    // A start that is NaN or infinite counts as 0, which keeps it out of mTime.
    float n = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    // A looping clip keeps whole turns: at length 2, a start of 2.25 gives a time of 4.5. A clip
    // that does not loop would stop at 1, a time of 2.
    if (!(clip && clip->loop)) n = std::clamp(n, 0.0f, 1.0f);
    // Matters for looping clips, which skip the clamp above: a negative start begins at 0.
    mTime = std::max(0.0f, n) * length;
    mPlaying = clip != nullptr;
    mFinished = false;
    // Sets the first pose at once, without waiting for an update. Wrapping is for the pose alone,
    // so 4.5 shows the clip at 0.5 while mTime keeps 4.5. The length test avoids fmod by zero,
    // which gives NaN.
    mBinding.Apply(clip && clip->loop && length > 0.0f ? std::fmod(mTime, length) : mTime);
}

// Counts whole turns of a looping clip too, so 4.5 s into a length of 2 gives 2.25, not 0.25.
float ClipPlayback::NormalizedTime() const {
    const AnimationClip* clip = Clip();
    if (!clip) return 0.0f;
    // A clip of no length cannot be divided by; it counts as complete as soon as it plays or has
    // finished, and as 0 otherwise.
    if (clip->length <= 0.0f) return mFinished || mPlaying ? 1.0f : 0.0f;
    return mTime / clip->length;
}

}  // namespace Engine
