#pragma once
// Players of animation clips (engine/anim/animation_clip.h), both sampled in their
// own Update from the frame's time: scaled time (Time::DeltaTime) unless
// `unscaledTime` is set, times their `speed`. Playing samples the start pose
// at once; each frame after moves the time on and samples again. A clip that
// does not loop stops on its last pose and reports its end once.
//
// Animator: states named after their clips. Its controller lists the clips
// (names and lengths), in the order they were added; a second clip of a name
// already present is kept in the list but the state plays the first.
//
// Animation (the older player): clips added under a name of the caller's
// choosing (AddClip(clip, name)), played by that name.
//
// Templates author both with a "clips" list (clip objects in the JSON format
// of animation_clip.h; a bad one is logged and skipped), plus "speed",
// "unscaledTime"; for Animator "defaultState"; for Animation
// "playAutomatically" and "clip" (the name of its default clip, from the list).
// An Animation's clips are added under their own names.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/scene/game_object.h"

namespace Engine {

// The clips an Animator's states play; templates may share one.
struct RuntimeAnimatorController {
    std::vector<std::shared_ptr<AnimationClip>> animationClips;
};

class Animator : public Component {
public:
    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController = std::make_shared<RuntimeAnimatorController>();
    float speed = 1.0f;
    bool unscaledTime = false;
    // Played from its start each time the object becomes active ("" for none).
    std::string defaultState;

    // A state's clip reached its end (non-looping clips only), with the state's name.
    std::function<void(const std::string& state)> onStateFinished;
    // A clip event passed while playing.
    std::function<void(const AnimationEvent& event)> onAnimationEvent;

    // Adds a clip (and so the state of its name) to the controller. A null clip is refused (logged).
    void AddClip(std::shared_ptr<AnimationClip> clip);
    bool HasState(std::string_view stateName) const;
    // The clip a state plays, or null.
    std::shared_ptr<const AnimationClip> FindClip(std::string_view stateName) const;

    // Plays a state from a normalised time (0 start, 1 end) on the given
    // layer (this animator has one; -1 and 0 both name it). An unknown state
    // is logged and nothing changes; returns whether it plays.
    bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void Stop();

    // The state playing or last played ("" when none).
    const std::string& CurrentStateName() const { return mState; }
    bool IsPlaying() const { return mPlayback.Playing(); }
    bool IsPlaying(std::string_view stateName) const { return IsPlaying() && mState == stateName; }
    // The last played state reached its end.
    bool IsFinished() const { return mPlayback.Finished(); }
    float NormalizedTime() const { return mPlayback.NormalizedTime(); }

    // Moves the playing state on by seconds of animator time (speed is
    // applied here); what Update does with the frame's time.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    ClipPlayback mPlayback;
    std::string mState;
};

class Animation : public Component {
public:
    // The clip Play() plays, and plays on activation when playAutomatically.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = false;
    float speed = 1.0f;
    bool unscaledTime = false;

    std::function<void(const std::string& name)> onFinished;
    std::function<void(const AnimationEvent& event)> onAnimationEvent;

    // Adds (or replaces) the clip known by `name`. A null clip is refused (logged).
    void AddClip(std::shared_ptr<AnimationClip> clipToAdd, std::string name);
    void RemoveClip(std::string_view name);
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    size_t GetClipCount() const { return mClips.size(); }

    // Plays the default clip / the clip of that name from its start; false
    // (logged) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return mPlayback.Playing(); }
    bool IsPlaying(std::string_view name) const { return IsPlaying() && mPlayingName == name; }
    // Seconds into the playing clip.
    float Time() const { return mPlayback.Time(); }

    void Advance(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Named {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
    };
    bool PlayClip(std::shared_ptr<AnimationClip> what, std::string name);
    std::vector<Named> mClips;
    ClipPlayback mPlayback;
    std::string mPlayingName;
};

}  // namespace Engine
