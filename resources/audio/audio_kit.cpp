/*
 * Starts, pauses and stops music, voice and sound effects on players supplied by the AudioManager.
 * Play calls fetch the manager, check the matching switch, attach listeners and hand the clip to a
 * player; the start listener then sets the volume. Music and voice use one fixed player each,
 * while every sound effect takes a newly allocated one. Settings, configuration and the delayed
 * music release live in function-local statics, which Reset puts back to their starting state.
 */
#include "resources/audio/audio_kit.h"

#include "engine/anim/tween.h"
#include "framework/log_utils.h"
#include "resources/audio/audio_manager.h"

namespace Tavol::Framework::Audio {
namespace {

// The wait before StopMusic releases the player, which leaves the fade-out time to finish.
constexpr float kStopMusicSeconds = 2.0f;

// Starts out null and becomes null again in Reset; Settings() fills it on demand, so go through
// that instead of reading the slot.
std::unique_ptr<AudioKitSettings>& SettingsSlot() {
    static std::unique_ptr<AudioKitSettings> settings;
    return settings;
}

// Holds a default configuration from first use, and Reset swaps in a new one, so Config() can
// dereference it without a test.
std::unique_ptr<AudioKitConfig>& ConfigSlot() {
    static std::unique_ptr<AudioKitConfig> config = std::make_unique<AudioKitConfig>();
    return config;
}

// The pending delayed release of the music player after StopMusic.
Engine::Sequence& MusicSequence() {
    static Engine::Sequence sequence;
    return sequence;
}

// Play calls come through here so that the audio listener is checked before each playback;
// stopping and pausing use the instance directly.
AudioManager* Manager() {
    AudioManager* manager = AudioManager::Instance();
    manager->CheckAudioListener();
    return manager;
}

}  // namespace

// The two IsOn functions capture this, so the object must stay at one address. Copying is deleted,
// and the settings live behind a unique_ptr.
AudioKitSettings::AudioKitSettings()
    : IsSoundOn(KEY_AUDIO_MANAGER_SOUND_ON, true),
      IsMusicOn(KEY_AUDIO_MANAGER_MUSIC_ON, true),
      IsVoiceOn(KEY_AUDIO_MANAGER_VOICE_ON, true),
      SoundVolume(KEY_AUDIO_MANAGER_SOUND_VOLUME, 1.0f),
      MusicVolume(KEY_AUDIO_MANAGER_MUSIC_VOLUME, 1.0f),
      VoiceVolume(KEY_AUDIO_MANAGER_VOICE_VOLUME, 1.0f),
      IsOn([this] { return IsSoundOn.Value() && IsMusicOn.Value() && IsVoiceOn.Value(); },
           [this](const bool& on) {
               // Each switch is assigned separately, so observers of one switch can run before the
               // next has changed.
               IsSoundOn.Value(on);
               IsMusicOn.Value(on);
               IsVoiceOn.Value(on);
           }) {}

AudioKitSettings& AudioKit::Settings() {
    std::unique_ptr<AudioKitSettings>& settings = SettingsSlot();
    // The decoder goes in together with the settings, and only when the slot is empty. Play calls
    // read a switch here before they load anything by name, so the decoder is installed by then.
    if (!settings) {
        InstallAudioClipDecoder();
        settings = std::make_unique<AudioKitSettings>();
    }
    return *settings;
}

AudioKitConfig& AudioKit::Config() { return *ConfigSlot(); }

AudioPlayer* AudioKit::MusicPlayer() { return AudioManager::Instance()->MusicPlayer(); }

AudioPlayer* AudioKit::VoicePlayer() { return AudioManager::Instance()->VoicePlayer(); }

void AudioKit::PlayOnChannel(AudioPlayer* player, const std::string& name, const std::string& bundleName, bool loop,
                             Callback onBegan, Callback onEnd, float volume, bool isLoading) {
    // Attached before SetAudio so that a start during that call already finds its listener.
    player->SetOnStartListener([onBegan = std::move(onBegan), volume](AudioPlayer* p) {
        if (onBegan) onBegan();
        p->SetVolume(volume);
        // Keep this last: replacing the listener may destroy this closure along with its captured
        // callback and volume.
        p->SetOnStartListener(nullptr);
    });
    player->SetAudio(&AudioManager::Instance()->GetGameObject(), name, bundleName, loop, isLoading);
    player->SetOnFinishListener([onEnd = std::move(onEnd)](AudioPlayer* p) {
        if (onEnd) onEnd();
        p->SetOnFinishListener(nullptr);
    });
}

void AudioKit::PlayMusic(const std::string& musicName, const std::string& bundleName, bool loop,
                         Callback onBeganCallback, Callback onEndCallback, bool allowMusicOff, float volume,
                         bool isLoading) {
    AudioManager* manager = Manager();
    // Recorded before the switch is tested, so the current music name is updated even when nothing
    // will play.
    manager->CurrentMusicName = musicName;
    if (!Settings().IsMusicOn.Value() && allowMusicOff) {
        if (onBeganCallback) onBeganCallback();
        if (onEndCallback) onEndCallback();
        return;
    }
    LogUtils::Log(">>>>>> Start Play Music");
    if (MusicSequence().IsActive()) {
        // A stop may still be waiting to release the shared music player. Completing it now runs
        // that release before the new music is set; after a stop at 0 s and a play at 1 s, it
        // would otherwise cut off the new music at 2 s. The slot is emptied first, so it no longer
        // holds the old sequence while its completion callback runs.
        Engine::Sequence pending = std::exchange(MusicSequence(), Engine::Sequence());
        pending.Complete();
    }
    // Only a negative volume picks the stored one: with MusicVolume at 0.6, -1 gives 0.6, while 0
    // stays 0 and plays silently.
    PlayOnChannel(manager->MusicPlayer(), musicName, bundleName, loop, std::move(onBeganCallback),
                  std::move(onEndCallback), volume < 0.0f ? Settings().MusicVolume.Value() : volume, isLoading);
}

void AudioKit::PlayMusic(const AudioClipPtr& clip, bool loop, Callback onBeganCallback, Callback onEndCallback,
                         bool allowMusicOff, float volume) {
    AudioManager* manager = Manager();
    // A clip with instance number 42 is known as "music42"; a null clip gets an empty name,
    // because its number cannot be read.
    const std::string name = clip ? "music" + std::to_string(clip->InstanceId()) : std::string();
    manager->CurrentMusicName = name;
    if (!Settings().IsMusicOn.Value() && allowMusicOff) {
        if (onBeganCallback) onBeganCallback();
        if (onEndCallback) onEndCallback();
        return;
    }
    LogUtils::Log(">>>>>> Start Play Music");
    // As in the other overload, a release left over from StopMusic must finish before the player
    // gets its new clip.
    if (MusicSequence().IsActive()) {
        Engine::Sequence pending = std::exchange(MusicSequence(), Engine::Sequence());
        pending.Complete();
    }
    AudioPlayer* player = manager->MusicPlayer();
    // Worked out now and captured, so a MusicVolume change before the start does not alter what
    // this listener applies.
    const float target = volume < 0.0f ? Settings().MusicVolume.Value() : volume;
    player->SetOnStartListener([onBegan = std::move(onBeganCallback), target](AudioPlayer* p) {
        if (onBegan) onBegan();
        p->SetVolume(target);
        p->SetOnStartListener(nullptr);
    });
    player->SetAudioClip(&manager->GetGameObject(), clip, name, loop);
    player->SetOnFinishListener([onEnd = std::move(onEndCallback)](AudioPlayer* p) {
        if (onEnd) onEnd();
        p->SetOnFinishListener(nullptr);
    });
}

void AudioKit::StopMusic() {
    AudioManager* manager = AudioManager::Instance();
    // A repeated stop replaces the pending release, so the wait counts from the latest call: stops
    // at 0 s and 1.5 s release the player at 3.5 s.
    if (MusicSequence().IsActive()) MusicSequence().Kill();
    manager->MusicPlayer()->SetVolumeReduce();
    Engine::Handle<AudioManager> handle(manager);
    Engine::Sequence release = Engine::Sequence::Create();
    release.AppendInterval(kStopMusicSeconds);
    release.SetLink(manager);
    // The manager may be gone when the wait ends, so the callback holds a handle instead of the
    // raw pointer and checks it before touching the player.
    release.OnComplete([handle] {
        if (AudioManager* live = handle.Get(); live && !live->IsDestroyed()) live->MusicPlayer()->Release();
    });
    // Kept so that PlayMusic can complete it early and StopMusic or Reset can kill it.
    MusicSequence() = release;
}

void AudioKit::PauseMusic() { MusicPlayer()->Pause(); }

void AudioKit::ResumeMusic() { MusicPlayer()->Resume(); }

void AudioKit::PlayVoice(const std::string& voiceName, const std::string& bundleName, bool loop,
                         Callback onBeganCallback, Callback onEndCallback) {
    AudioManager* manager = Manager();
    manager->CurrentVoiceName = voiceName;
    // Unlike PlayMusic, this runs neither callback when the switch is off, so callers must not
    // wait for onEndCallback.
    if (!Settings().IsVoiceOn.Value()) return;
    PlayOnChannel(manager->VoicePlayer(), voiceName, bundleName, loop, std::move(onBeganCallback),
                  std::move(onEndCallback), Settings().VoiceVolume.Value(), false);
}

void AudioKit::PauseVoice() { VoicePlayer()->Pause(); }

void AudioKit::ResumeVoice() { VoicePlayer()->Resume(); }

void AudioKit::StopVoice() { VoicePlayer()->Release(); }

namespace {

// Lists a started sound player, or gives back one whose clip did not start.
AudioPlayer* Started(AudioPlayer* player, const std::string& name, AudioKit::PlayerCallback callBack, int customEventId) {
    // Without a clip no end would ever be reported, so the player is released before it is listed,
    // and the caller gets null.
    if (!player->HasClip()) {
        player->Release();
        return nullptr;
    }
    // This listener does not remove itself, unlike the ones for music and voice, so a looping
    // sound reports each pass.
    player->SetOnFinishListener([callBack = std::move(callBack)](AudioPlayer* p) {
        if (callBack) callBack(p);
    });
    player->SetCustomEventID(customEventId);
    AudioManager::AddPlaying(name, player);
    return player;
}

void SetSoundVolumeOnStart(AudioPlayer* player) {
    player->SetOnStartListener([](AudioPlayer* p) {
        // The volume is read when the sound starts, not when it is requested, so a change made in
        // between still counts.
        p->SetSoundVolume(AudioKit::Settings().SoundVolume.Value());
        p->SetOnStartListener(nullptr);
    });
}

}  // namespace

AudioPlayer* AudioKit::PlaySound(const std::string& soundName, const std::string& bundleName, bool loop,
                                 PlayerCallback callBack, int customEventId) {
    AudioManager* manager = Manager();
    // Tested before a player is allocated, so there is nothing to give back on this path.
    if (!Settings().IsSoundOn.Value()) return nullptr;
    AudioPlayer* player = manager->AllocateSoundPlayer();
    SetSoundVolumeOnStart(player);
    player->SetAudio(&manager->GetGameObject(), soundName, bundleName, loop, false);
    return Started(player, soundName, std::move(callBack), customEventId);
}

AudioPlayer* AudioKit::PlaySound(const AudioClipPtr& clip, bool loop, PlayerCallback callBack) {
    AudioManager* manager = Manager();
    // The clip must be tested before its instance number is read for the name below.
    if (!Settings().IsSoundOn.Value() || !clip) return nullptr;
    const std::string name = "sound" + std::to_string(clip->InstanceId());
    AudioPlayer* player = manager->AllocateSoundPlayer();
    SetSoundVolumeOnStart(player);
    player->SetAudioClip(&manager->GetGameObject(), clip, name, loop);
    return Started(player, name, std::move(callBack), -1);
}

void AudioKit::StopAllSound() { AudioManager::ReleaseAllSoundPlayers(); }

void AudioKit::Reset() {
    // Shut now, not at the end of the frame: its bindings hold the settings dropped below.
    if (AudioManager* manager = AudioManager::Existing()) {
        manager->ShutDown();
        Engine::Destroy(&manager->GetGameObject());
    }
    // The pending release is dropped, not completed, since the manager it would act on has been
    // shut down above.
    MusicSequence().Kill();
    MusicSequence() = Engine::Sequence();
    AudioManager::ReleaseAllSoundPlayers();
    // Settings and decoder go together: the empty slot makes the next Settings() call install the
    // decoder again and reread the stored values.
    SettingsSlot().reset();
    SetAssetDecoder(Engine::AssetType::Sound, {});
    ConfigSlot() = std::make_unique<AudioKitConfig>();
    // The pool is emptied last, after the playing sounds have been released.
    SafeObjectPool<AudioPlayer>::Dispose();
}

}  // namespace Tavol::Framework::Audio
