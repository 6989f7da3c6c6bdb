#pragma once
// The back-end that plays nothing: every request is recorded, and a voice
// "plays" its clip for the clip's length on the installed clock (unscaled,
// pauses excluded), so tests can watch a sound end by stepping the clock.
// It reads PCM WAV only; other bytes are refused like broken ones.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/audio.h"

namespace Engine {

class NullAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannelCount = 32;

    // One recorded request.
    struct Call {
        std::string op;    // "load", "play", "music", "stop", "stopMusic", "pause", "resume", "volume", "musicVolume"
        std::string clip;  // the clip's name, when the request names one
        VoiceId voice = 0;
        bool loop = false;
        float volume = 0.0f;
    };

    // Installs a fresh null back-end as Engine::Audio() and returns it.
    static NullAudioBackend& Install();

    std::shared_ptr<AudioClip> LoadClip(const std::string& name, std::string_view bytes) override;
    VoiceId Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
    VoiceId PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    VoiceId MusicVoice() const override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    // --- What tests look at
    const std::vector<Call>& Calls() const { return mCalls; }
    int CountCalls(std::string_view op) const;
    void ClearCalls() { mCalls.clear(); }
    // Effect voices still sounding, and the names of their clips.
    int PlayingCount() const;
    std::vector<std::string> PlayingClips() const;
    // The clip and volume of a voice still known (sounding or paused); empty / -1 otherwise.
    std::string ClipOf(VoiceId voice) const;
    float VolumeOf(VoiceId voice) const;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
        double playedBefore = 0.0;  // seconds played up to the last pause
        double resumedAt = 0.0;     // clock reading when it last (re)started
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    bool Sounding(const Voice& voice) const;
    void Record(std::string op, const AudioClip* clip, VoiceId voice, bool loop, float volume);

    std::vector<Voice> mChannels = std::vector<Voice>(kChannelCount);
    Voice mMusic;
    VoiceId mNextVoice = 1;
    std::vector<Call> mCalls;
};

}  // namespace Engine
