#pragma once
// The components that make sound in a scene. An AudioSource plays one clip on
// a voice of the installed back-end (engine/platform/audio.h), on an effect channel or,
// when SetMusicChannel is on, on the single streamed music voice. Its voice
// stops when it is destroyed. AudioListener marks the scene's ear; the mixer
// has no positions, so it carries nothing yet.
#include <memory>

#include "engine/platform/audio.h"
#include "engine/scene/game_object.h"

namespace Engine {

class AudioSource final : public Component {
public:
    // --- What it plays (takes effect at the next Play)
    void SetClip(std::shared_ptr<AudioClip> clip) { mClip = std::move(clip); }
    const std::shared_ptr<AudioClip>& Clip() const { return mClip; }
    void SetLoop(bool loop) { mLoop = loop; }
    bool Loop() const { return mLoop; }
    void SetMusicChannel(bool music) { mMusicChannel = music; }
    bool MusicChannel() const { return mMusicChannel; }

    // 0..1, applied at once to what is playing.
    void SetVolume(float volume);
    float Volume() const { return mVolume; }

    // --- Playback
    // Starts the clip from its beginning (stopping what this source played).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Sounding now: played, not paused, not stopped, its last pass not over.
    bool IsPlaying() const;
    bool IsPaused() const { return mPaused && mVoice != 0; }
    VoiceId Voice() const { return mVoice; }

protected:
    void OnDestroy() override { Stop(); }

private:
    std::shared_ptr<AudioClip> mClip;
    VoiceId mVoice = 0;
    float mVolume = 1.0f;
    bool mLoop = false;
    bool mMusicChannel = false;
    bool mPaused = false;
};

class AudioListener final : public Component {};

}  // namespace Engine
