#pragma once
// The scene side of the audio kit: a component singleton on a scene object of
// its own (kept across scene switches) that carries every AudioSource, owns
// the music and voice players, lends sound players from
// SafeObjectPool<AudioPlayer> and keeps the list of sounds playing by name.
// It also applies the audio settings to what is playing the moment they
// change. Made on first use through AudioKit; frame-loop only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/audio_source.h"
#include "engine/scene/game_object.h"
#include "framework/property.h"
#include "framework/scene_singleton.h"
#include "framework/singleton.h"
#include "resources/audio/audio_player.h"

namespace Tavol::Framework::Audio {

class AudioManager final : public Engine::Component, public ISingleton {
public:
    static constexpr int kPooledPlayers = 10;

    static AudioManager* Instance() { return SceneSingletonProperty<AudioManager>::Instance(); }
    // The live instance without making one.
    static AudioManager* Existing();

    AudioPlayer* MusicPlayer() const { return mMusicPlayer.get(); }
    AudioPlayer* VoicePlayer() const { return mVoicePlayer.get(); }

    // Records the scene's first AudioListener, or adds one here when there is none.
    void CheckAudioListener();
    Engine::AudioListener* AudioListener() const { return mAudioListener.Get(); }

    // The name last passed to PlayMusic (kept after the music stops), and to the voice.
    std::string CurrentMusicName;
    std::string CurrentVoiceName;

    // --- Sound players
    // A player out of the pool, lent until it is released.
    AudioPlayer* AllocateSoundPlayer();
    // Lists a playing sound player under its name.
    static void AddPlaying(const std::string& soundName, AudioPlayer* player);
    // Every listed player, names in the order first played.
    static std::vector<AudioPlayer*> PlayingSoundPlayers();
    // Releases every listed player and empties the list.
    static void ReleaseAllSoundPlayers();
    // Release's hook: unlists the player and gives a lent one back to the pool;
    // one the full pool refuses loses its AudioSource.
    static void PlayerReleased(AudioPlayer* player);

    // Lets go of the settings and every player now (destruction does it too).
    void ShutDown();

    void OnSingletonInit() override;

protected:
    void OnDestroy() override;

private:
    using PlayingList = std::vector<std::pair<std::string, std::vector<AudioPlayer*>>>;

    void BindSettings();
    static std::unique_ptr<AudioPlayer> TakePlayer();
    static void Retire(std::unique_ptr<AudioPlayer> player);

    std::unique_ptr<AudioPlayer> mMusicPlayer;
    std::unique_ptr<AudioPlayer> mVoicePlayer;
    Engine::Handle<Engine::AudioListener> mAudioListener;
    std::vector<CustomDisposable> mBindings;
    bool mShutDown = false;

    static inline Engine::Handle<AudioManager> sCurrent;
    static inline PlayingList mSoundPlayerInPlaying;
    static inline std::vector<std::unique_ptr<AudioPlayer>> sLent;     // sound players out of the pool
    static inline std::vector<std::unique_ptr<AudioPlayer>> sRetired;  // refused by the full pool, reused first
};

}  // namespace Tavol::Framework::Audio
