/*
 * Drives two clip-playing components through one shared helper. Play looks a clip up by name and
 * hands it to the component's ClipPlayback. Update then turns the frame's time into seconds, and
 * Advance scales them by speed and moves the playback on, firing event callbacks and, at the end
 * of a non-looping clip, the end callback. A failed lookup is logged and leaves the current
 * playback untouched.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/time.h"

namespace Engine {
namespace {

float FrameSeconds(bool unscaled) { return unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime(); }

// Moves a player's clip on, reporting the events passed and then the end.
void AdvancePlayback(ClipPlayback& playback, float seconds, const std::function<void(const AnimationEvent&)>& onEvent,
                     const std::function<void(const std::string&)>& onEnd, const std::string& playingName) {
    if (!playback.Playing()) return;
    const bool ended = playback.Advance(seconds, [&onEvent](const AnimationEvent& e) {
        // Calling an empty std::function throws, so unset callbacks are skipped here and below.
        if (onEvent) onEvent(e);
    });
    // The playback has already sampled its last pose and cleared its playing flag, so a clip
    // started from this callback is not stopped afterwards.
    if (ended && onEnd) {
        const std::string name = playingName;  // the callback may play another clip
        onEnd(name);
    }
}

}  // namespace

// --- Animator

void Animator::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) {
        LogError("Animator on '" + GetGameObject().Name() + "': a null clip was not added");
        return;
    }
    // The controller is a public pointer that may have been reset to null. When several animators
    // share one, a clip added here becomes a state of them all.
    if (!runtimeAnimatorController) runtimeAnimatorController = std::make_shared<RuntimeAnimatorController>();
    runtimeAnimatorController->animationClips.push_back(std::move(clip));
}

std::shared_ptr<const AnimationClip> Animator::FindClip(std::string_view stateName) const {
    if (!runtimeAnimatorController) return nullptr;
    for (const auto& clip : runtimeAnimatorController->animationClips)
        if (clip && clip->name == stateName) return clip;
    return nullptr;
}

bool Animator::HasState(std::string_view stateName) const { return FindClip(stateName) != nullptr; }

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // Layers -1 and 0 both pass; 1 and up are refused before any state changes.
    if (layer > 0) {
        LogError("Animator on '" + GetGameObject().Name() + "': no layer " + std::to_string(layer) + " for state '" +
                 std::string(stateName) + "'");
        return false;
    }
    std::shared_ptr<const AnimationClip> clip = FindClip(stateName);
    if (!clip) {
        LogError("Animator on '" + GetGameObject().Name() + "': no state '" + std::string(stateName) + "'");
        return false;
    }
    // The temporary string is built before mState is overwritten, so passing CurrentStateName() to
    // replay the state works.
    mState = std::string(stateName);
    mPlayback.Start(std::move(clip), GetGameObject(), normalizedTime);
    return true;
}

void Animator::Stop() { mPlayback.Stop(); }

void Animator::Advance(float seconds) {
    // With speed 2, a 0.25 s frame moves the clip 0.5 s: from 0.25 to 0.75, reporting an event at
    // 0.5 once.
    AdvancePlayback(mPlayback, seconds * speed, onAnimationEvent, onStateFinished, mState);
}

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() { Advance(FrameSeconds(unscaledTime)); }

// --- Animation

void Animation::AddClip(std::shared_ptr<AnimationClip> clipToAdd, std::string name) {
    if (!clipToAdd) {
        LogError("Animation on '" + GetGameObject().Name() + "': a null clip was not added as '" + name + "'");
        return;
    }
    // Names are unique in this list: a known name keeps its position and gets the new clip.
    for (Named& n : mClips)
        if (n.name == name) {
            n.clip = std::move(clipToAdd);
            return;
        }
    mClips.push_back({std::move(name), std::move(clipToAdd)});
}

void Animation::RemoveClip(std::string_view name) {
    // Only the list entry goes; the default clip and the running playback are not touched.
    std::erase_if(mClips, [name](const Named& n) { return n.name == name; });
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    for (const Named& n : mClips)
        if (n.name == name) return n.clip;
    return nullptr;
}

bool Animation::PlayClip(std::shared_ptr<AnimationClip> what, std::string name) {
    // Both callers have already ruled out a null clip.
    mPlayingName = std::move(name);
    mPlayback.Start(std::move(what), GetGameObject(), 0.0f);
    return true;
}

bool Animation::Play() {
    if (!clip) {
        LogError("Animation on '" + GetGameObject().Name() + "': no default clip to play");
        return false;
    }
    // The default clip plays under its own name, which need not be in mClips; IsPlaying(name) and
    // onFinished use that name.
    return PlayClip(clip, clip->name);
}

bool Animation::Play(std::string_view name) {
    std::shared_ptr<AnimationClip> found = GetClip(name);
    if (!found) {
        LogError("Animation on '" + GetGameObject().Name() + "': no clip '" + std::string(name) + "'");
        return false;
    }
    return PlayClip(std::move(found), std::string(name));
}

void Animation::Stop() { mPlayback.Stop(); }

void Animation::Advance(float seconds) {
    AdvancePlayback(mPlayback, seconds * speed, onAnimationEvent, onFinished, mPlayingName);
}

void Animation::OnEnable() {
    // Checking clip first avoids logging an error on each activation without a default clip.
    if (playAutomatically && clip) Play();
}

void Animation::Update() { Advance(FrameSeconds(unscaledTime)); }

}  // namespace Engine
