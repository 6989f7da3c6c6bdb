#pragma once
// Sound output: decoded clips and the back-end that plays them. The game never
// talks to a sound library; it asks the installed AudioBackend (Engine::Audio())
// to load clips from bytes and to play them on voices.
//
// Two back-ends exist: the SDL2_mixer one (sdl_audio.cpp, the only file that
// includes SDL_mixer) and the null one (null_audio.h), which plays nothing but
// records every request and lets a clip "play" for its length on the installed
// clock, so tests can watch a sound end. The null back-end is installed until
// start-up installs a real one.
//
// A voice is one playing clip: effects share the mixer's channels, and one
// music voice streams at a time. Voice ids are never reused, so an id kept
// after its clip ended, or after another clip took its channel, reads as not
// playing and every call on it does nothing. Volumes are 0..1 (clamped).
// Frame-loop thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

using VoiceId = uint64_t;  // 0: no voice

// One decoded clip, shared by whoever holds it. Made by a back-end; a clip is
// played only by the back-end that made it.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return mName; }
    // Seconds of one pass.
    double Length() const { return mLength; }
    // A number no other clip of this run has.
    uint32_t InstanceId() const { return mInstanceId; }

protected:
    AudioClip(std::string name, double length);

private:
    std::string mName;
    double mLength;
    uint32_t mInstanceId;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // --- Clips
    // Decodes WAV or OGG bytes; null (logged) when they are neither or broken.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::string& name, std::string_view bytes) = 0;

    // --- Effect voices (one mixer channel each)
    // 0 (logged) when every channel is busy or the clip is not this back-end's.
    virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;

    // --- The music voice: starting one stops the music playing before
    virtual VoiceId PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual VoiceId MusicVoice() const = 0;  // 0 when no music plays

    // --- Any voice, the music voice included
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Still sounding: started, not stopped, not paused, not at the end of its
    // last pass.
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

// The installed back-end (the null one until another is installed).
AudioBackend& Audio();
// Installs a back-end; nullptr installs a fresh null back-end. Clips of the
// previous back-end no longer play.
void SetAudioBackend(std::unique_ptr<AudioBackend> backend);

// Opens the sound device through SDL2_mixer; null (logged) when there is none.
// Under SDL_AUDIODRIVER=dummy it opens a device that plays nothing.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

// The format of PCM WAV bytes, read from the RIFF header.
struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint32_t dataBytes = 0;  // the sample bytes actually present
    double Seconds() const;
};
// Nothing for bytes that are not an uncompressed PCM WAV file.
std::optional<WavInfo> ReadWavInfo(std::string_view bytes);

}  // namespace Engine
