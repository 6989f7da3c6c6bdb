// The SDL2_mixer back-end: the only file that includes SDL_mixer. Effects are
// decoded whole into chunks (Mix_LoadWAV_RW) and mixed on channels; the music
// voice streams from the clip's kept bytes (Mix_LoadMUS_RW). Both readers tell
// WAV from OGG by the bytes, not by the file name.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/audio.h"
#include "engine/platform/log.h"

namespace Engine {
namespace {

// Both the number of mixer channels allocated and the size of mChannelVoice, so a channel number
// can index that table.
constexpr int kChannelCount = 32;
// Which opening of the device a clip was decoded for.
int gDeviceGeneration = 0;

// Maps 0 to 1 onto the mixer's 0 to MIX_MAX_VOLUME, which is 128, so 0.5 gives 64. NaN has to be
// caught before the clamp, which would let it through.
int MixerVolume(float volume) {
    if (std::isnan(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Owns the decoded chunk, the music stream and the original bytes, and remembers the device
// opening it was decoded for.
class SdlClip final : public AudioClip {
public:
    SdlClip(std::string name, double length, Mix_Chunk* chunk, std::string bytes)
        : AudioClip(std::move(name), length), mChunk(chunk), mBytes(std::move(bytes)), mGeneration(gDeviceGeneration) {}
    ~SdlClip() override {
        // The stream is freed in the destructor body, before the member mBytes it reads from is
        // destroyed.
        if (mMusic) Mix_FreeMusic(mMusic);
        if (mChunk) Mix_FreeChunk(mChunk);
    }

    Mix_Chunk* Chunk() const { return mChunk; }
    bool OfThisDevice() const { return mGeneration == gDeviceGeneration; }
    // Made on first use; the stream reads the kept bytes for as long as it plays.
    Mix_Music* Music() {
        if (!mMusic) {
            // SDL does not copy this memory, so mBytes must stay unchanged while the stream
            // exists.
            SDL_RWops* rw = SDL_RWFromConstMem(mBytes.data(), static_cast<int>(mBytes.size()));
            // The 1 makes the mixer close the reader itself. After a failure mMusic stays null, so
            // the next call tries again.
            if (rw) mMusic = Mix_LoadMUS_RW(rw, 1);
            if (!mMusic) LogError("audio: \"" + Name() + "\" cannot be streamed as music: " + Mix_GetError());
        }
        return mMusic;
    }

private:
    Mix_Chunk* mChunk;
    Mix_Music* mMusic = nullptr;
    std::string mBytes;
    int mGeneration;
};

// The clip as this device's, or null (logged).
SdlClip* Ours(const std::shared_ptr<AudioClip>& clip) {
    // A null clip also fails the cast and is refused.
    auto* sdl = dynamic_cast<SdlClip*>(clip.get());
    if (sdl && sdl->OfThisDevice()) return sdl;
    LogError("audio: a clip from another sound back-end cannot play here; load it again");
    return nullptr;
}

class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend(int frequency, Uint16 format, int channels)
        : mFrequency(frequency), mFormat(format), mOutputChannels(channels), mChannelVoice(kChannelCount, 0) {}
    ~SdlAudioBackend() override {
        // Playback is halted before the device closes, and the audio subsystem goes last: the
        // reverse of how CreateSdlAudioBackend brought it up.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::shared_ptr<AudioClip> LoadClip(const std::string& name, std::string_view bytes) override {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            LogError("audio: \"" + name + "\" is not a playable clip: " + Mix_GetError());
            return nullptr;
        }
        // The chunk was converted to the device's format on loading, so its length follows from
        // the device's rate, not the file's. At 44100 Hz, 16-bit stereo, a second is 176400 bytes,
        // and a chunk of 352800 lasts 2 s.
        const double bytesPerSecond =
            static_cast<double>(mFrequency) * mOutputChannels * (SDL_AUDIO_BITSIZE(mFormat) / 8);
        const double length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
        // The bytes are copied because the caller's view may not outlive this call, and Music may
        // need them later.
        return std::make_shared<SdlClip>(name, length, chunk, std::string(bytes));
    }

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override {
        SdlClip* sdl = Ours(clip);
        if (!sdl) return 0;
        // The mixer picks a free channel. Its last argument counts extra repeats: -1 repeats
        // forever, 0 plays once.
        const int channel = Mix_PlayChannel(-1, sdl->Chunk(), loop ? -1 : 0);
        // A channel beyond the table could not be tracked by voice id, so it is silenced and
        // reported as not played.
        if (channel < 0 || channel >= kChannelCount) {
            if (channel >= 0) Mix_HaltChannel(channel);
            LogWarning("audio: \"" + clip->Name() + "\" is not played: " + Mix_GetError());
            return 0;
        }
        // A channel keeps the volume of its previous sound, so it is set on every play.
        Mix_Volume(channel, MixerVolume(volume));
        // Overwrites the id of the voice that used this channel before, which makes that old id
        // unknown.
        mChannelVoice[channel] = mNextVoice;
        return mNextVoice++;
    }

    VoiceId PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override {
        SdlClip* sdl = Ours(clip);
        Mix_Music* music = sdl ? sdl->Music() : nullptr;
        if (!music) return 0;
        Mix_VolumeMusic(MixerVolume(volume));
        // Here the count is of whole plays, unlike for channels: 1 plays once, -1 loops forever.
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            LogWarning("audio: music \"" + clip->Name() + "\" is not played: " + Mix_GetError());
            mMusicVoice = 0;
            return 0;
        }
        // Assigned only once the new stream has taken over, because this may release the last
        // reference to the previous clip and free its stream.
        mMusicClip = clip;  // the stream reads the clip's bytes while it plays
        mMusicVoice = mNextVoice++;
        return mMusicVoice;
    }

    void StopMusic() override {
        // Halted before the clip is let go, since the stream reads from it.
        Mix_HaltMusic();
        mMusicVoice = 0;
        mMusicClip.reset();
    }
    void SetMusicVolume(float volume) override { Mix_VolumeMusic(MixerVolume(volume)); }
    // The mixer counts paused music as playing, so a paused voice keeps its id; once the music
    // ends by itself this gives 0.
    VoiceId MusicVoice() const override { return Mix_PlayingMusic() ? mMusicVoice : 0; }

    void Stop(VoiceId voice) override {
        // mMusicVoice is 0 when there is no music, so without the first test a voice of 0 would be
        // taken for the music.
        if (voice != 0 && voice == mMusicVoice) return StopMusic();
        if (const int channel = ChannelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
            mChannelVoice[channel] = 0;
        }
    }
    void Pause(VoiceId voice) override {
        if (voice != 0 && voice == mMusicVoice) return Mix_PauseMusic();
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_Pause(channel);
    }
    void Resume(VoiceId voice) override {
        if (voice != 0 && voice == mMusicVoice) return Mix_ResumeMusic();
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_Resume(channel);
    }
    void SetVolume(VoiceId voice, float volume) override {
        if (voice != 0 && voice == mMusicVoice) return SetMusicVolume(volume);
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
    }
    bool IsPlaying(VoiceId voice) const override {
        if (voice != 0 && voice == mMusicVoice) return Mix_PlayingMusic() && !Mix_PausedMusic();
        const int channel = ChannelOf(voice);
        // Mix_Playing is also true for a paused channel, hence the second check.
        return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
    }

private:
    // The channel still carrying this voice; -1 once the channel went to another.
    int ChannelOf(VoiceId voice) const {
        // 0 marks entries without a voice, so searching for it would find an idle channel.
        if (voice == 0) return -1;
        auto it = std::find(mChannelVoice.begin(), mChannelVoice.end(), voice);
        // A voice that ended by itself keeps its entry until the channel is reused, so a channel
        // found here need not be sounding.
        return it == mChannelVoice.end() ? -1 : static_cast<int>(it - mChannelVoice.begin());
    }

    int mFrequency;
    Uint16 mFormat;
    int mOutputChannels;
    std::vector<VoiceId> mChannelVoice;
    VoiceId mMusicVoice = 0;
    std::shared_ptr<AudioClip> mMusicClip;
    VoiceId mNextVoice = 1;
};

}  // namespace

// Returns null, with a warning logged, when there is no usable device; whatever was started by
// then is shut down again.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        LogWarning(std::string("audio: the sound device did not open (") + Mix_GetError() + "); the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannelCount);
    // Clips decoded for an earlier opening now fail OfThisDevice and must be loaded again, as
    // their samples are in that opening's format.
    ++gDeviceGeneration;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Asks what the device really opened with, which may differ from the request; LoadClip
    // computes clip lengths from it.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::make_unique<SdlAudioBackend>(frequency, format, channels);
}

}  // namespace Engine
