#pragma once
// One audio channel of the audio kit: an AudioSource on the AudioManager's
// scene object plus the clip it plays, the loader that holds that clip, a
// volume fade and the end-of-clip timer on game time.
//
// The music and voice players live as long as the AudioManager; Release only
// empties them. Sound players come from SafeObjectPool<AudioPlayer> and go
// back to it when released (their clip ended, Stop, StopAllSound, the sound
// switch going off); a player the full pool refuses loses its AudioSource.
// Player objects themselves are never freed during the run, so a pointer a
// caller kept stays safe to call; once released it may already serve another
// sound, so callers drop it when their sound has ended.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/audio_source.h"
#include "engine/scene/object.h"
#include "engine/anim/tween.h"
#include "framework/safe_object_pool.h"
#include "resources/audio/audio_loader.h"

namespace Engine {
class GameObject;
}

namespace Tavol::Framework::Audio {

class AudioPlayer final : public IPoolable {
public:
    using Listener = std::function<void(AudioPlayer*)>;

    // --- Reading
    const std::string& Name() const { return mName; }
    const std::string& BundleName() const { return mBundleName; }
    // Null until the first clip is set (and again once a full pool refused it).
    Engine::AudioSource* AudioSource() const;
    int customEventID() const { return mCustomEventID; }
    void SetCustomEventID(int id) { mCustomEventID = id; }
    bool usedCache() const { return mUsedCache; }
    void SetUsedCache(bool used) { mUsedCache = used; }
    int playCount() const { return mPlayCount; }
    bool IsLoop() const { return mIsLoop; }
    bool IsPause() const { return mIsPause; }
    // A clip is loaded and handed to the source (false once released).
    bool HasClip() const { return mAudioClip != nullptr; }
    // Routes the player's source to the streamed music voice (the music player).
    void SetStreamed(bool streamed) { mStreamed = streamed; }

    // --- Playing
    // Loads the clip at `name` (built-in resources when isLoading, else the
    // bundle) and plays it; nothing happens for an empty name or the name
    // already set. A clip that cannot be loaded releases the player.
    void SetAudio(Engine::GameObject* owner, const std::string& name, const std::string& bundleName, bool loop,
                  bool isLoading);
    // The same with a clip in hand, known by `name`.
    void SetAudioClip(Engine::GameObject* owner, const AudioClipPtr& clip, const std::string& name, bool loop);

    // Fades the volume from where it is to `volume` over 2 seconds (stopping a running fade).
    void SetVolume(float volume);
    // Sets the volume at once, ending a fade that is running.
    void SetSoundVolume(float volume);
    // Fades to 0 over 2 seconds (stopping a running fade).
    void SetVolumeReduce();

    void Pause();
    void Resume();
    void Stop() { Release(); }
    // Empties the player; a pooled one goes back to the pool.
    void Release();

    // Called when playback starts, and at each end of the clip.
    void SetOnStartListener(Listener listener) { mOnStartListener = std::move(listener); }
    void SetOnFinishListener(Listener listener) { mOnFinishListener = std::move(listener); }

    void OnRecycled() override {}

private:
    friend class AudioManager;

    Engine::AudioSource* EnsureSource(Engine::GameObject* owner);
    void OnResLoadFinish(bool found, const AudioClipPtr& clip);
    void PlayAudioClip();
    void OnSoundPlayFinish();
    void PostEndTimer(float seconds, bool repeating);
    void CancelEndTimer();
    void CleanResources();
    void FadeTo(float volume);
    // Forgets a source the pool took away (AudioManager).
    void DropSource();

    std::unique_ptr<IAudioLoader> mLoader;
    Engine::Handle<Engine::AudioSource> mAudioSource;
    std::string mName;
    std::string mBundleName;
    Engine::Tween mMusicTween;
    bool mIsLoop = false;
    AudioClipPtr mAudioClip;
    uint64_t mTimeItem = 0;  // the pending end-of-clip timer, 0 when none
    bool mUsedCache = true;
    bool mStreamed = false;
    Listener mOnStartListener;
    Listener mOnFinishListener;
    bool mIsPause = false;
    float mLeftDelayTime = -1.0f;
    int mPlayCount = 0;
    int mCustomEventID = -1;
};

}  // namespace Tavol::Framework::Audio
