#pragma once
// The sound facade of the game: one music channel, one voice channel and any
// number of sound effects, each played by asset path from an asset bundle (or
// the built-in resources), governed by three stored switches and three stored
// volumes that act at once on what is playing. Everything is static and runs
// on the frame loop; the AudioManager component carries the players.
//
// Sound players handed out by PlaySound are valid until their sound ends or
// is stopped (see audio_player.h); PlaySound answers null when nothing plays.
#include <functional>
#include <memory>
#include <string>

#include "framework/property.h"
#include "framework/stored_property.h"
#include "resources/audio/audio_loader.h"
#include "resources/audio/audio_player.h"

namespace Tavol::Framework::Audio {

// The stored switches and volumes. Each reads its key once, when the settings
// are made (the first time AudioKit is touched), and writes every change back.
class AudioKitSettings {
public:
    static inline const std::string KEY_AUDIO_MANAGER_SOUND_ON = "KEY_AUDIO_MANAGER_SOUND_ON";
    static inline const std::string KEY_AUDIO_MANAGER_MUSIC_ON = "KEY_AUDIO_MANAGER_MUSIC_ON";
    static inline const std::string KEY_AUDIO_MANAGER_VOICE_ON = "KEY_AUDIO_MANAGER_VOICE_ON";
    static inline const std::string KEY_AUDIO_MANAGER_SOUND_VOLUME = "KEY_AUDIO_MANAGER_SOUND_VOLUME";
    static inline const std::string KEY_AUDIO_MANAGER_MUSIC_VOLUME = "KEY_AUDIO_MANAGER_MUSIC_VOLUME";
    static inline const std::string KEY_AUDIO_MANAGER_VOICE_VOLUME = "KEY_AUDIO_MANAGER_VOICE_VOLUME";

    AudioKitSettings();
    AudioKitSettings(const AudioKitSettings&) = delete;
    AudioKitSettings& operator=(const AudioKitSettings&) = delete;

    StoredBooleanProperty IsSoundOn;
    StoredBooleanProperty IsMusicOn;
    StoredBooleanProperty IsVoiceOn;
    StoredFloatProperty SoundVolume;
    StoredFloatProperty MusicVolume;
    StoredFloatProperty VoiceVolume;
    // True only while all three switches are on; setting it sets all three.
    CustomProperty<bool> IsOn;
};

struct AudioKitConfig {
    std::unique_ptr<IAudioLoaderPool> AudioLoaderPool = std::make_unique<DefaultAudioLoaderPool>();
};

class AudioKit {
public:
    using Callback = std::function<void()>;
    using PlayerCallback = std::function<void(AudioPlayer*)>;

    static AudioKitSettings& Settings();
    static AudioKitConfig& Config();

    static AudioPlayer* MusicPlayer();
    static AudioPlayer* VoicePlayer();

    // --- Music
    // With the music switch off and allowMusicOff set, both callbacks run at
    // once and nothing plays; otherwise the music plays (even switched off).
    // A negative volume means MusicVolume; the music starts at 1.0 and fades
    // there over 2 seconds. isLoading reads the built-in resources.
    static void PlayMusic(const std::string& musicName, const std::string& bundleName = "", bool loop = true,
                          Callback onBeganCallback = {}, Callback onEndCallback = {}, bool allowMusicOff = true,
                          float volume = -1.0f, bool isLoading = false);
    // The same with a clip in hand, known as "music<instance number>".
    static void PlayMusic(const AudioClipPtr& clip, bool loop = true, Callback onBeganCallback = {},
                          Callback onEndCallback = {}, bool allowMusicOff = true, float volume = -1.0f);
    // Fades the music out over 2 seconds, then releases it.
    static void StopMusic();
    static void PauseMusic();
    static void ResumeMusic();

    // --- Voice (nothing at all while the voice switch is off)
    static void PlayVoice(const std::string& voiceName, const std::string& bundleName = "", bool loop = false,
                          Callback onBeganCallback = {}, Callback onEndCallback = {});
    static void PauseVoice();
    static void ResumeVoice();
    static void StopVoice();

    // --- Sound effects
    // Null while the sound switch is off, for an empty name and for a clip
    // that cannot be loaded. callBack runs at each end of the clip; a looping
    // sound plays until it is stopped.
    static AudioPlayer* PlaySound(const std::string& soundName, const std::string& bundleName, bool loop = false,
                                  PlayerCallback callBack = {}, int customEventId = -1);
    // The same with a clip in hand, known as "sound<instance number>".
    static AudioPlayer* PlaySound(const AudioClipPtr& clip, bool loop = false, PlayerCallback callBack = {});
    static void StopAllSound();

    // Back to the state at process start: the settings are read again on next
    // use, sound assets decode as plain bytes until then, and the loader and
    // player pools are fresh. The AudioManager, if any, is shut.
    static void Reset();

private:
    static void PlayOnChannel(AudioPlayer* player, const std::string& name, const std::string& bundleName, bool loop,
                              Callback onBegan, Callback onEnd, float volume, bool isLoading);
};

}  // namespace Tavol::Framework::Audio
