/*
 * Owns the players of the audio kit and moves them between use, the pool and a retired list. A
 * sound player is allocated into sLent, listed by name while it plays, and comes back through
 * PlayerReleased when its Release runs. These lists are static and shared by successive managers,
 * while the music and voice players and the settings bindings belong to one manager. ShutDown
 * takes it apart in order: bindings, then sounds, then the two fixed players.
 */
#include "resources/audio/audio_manager.h"

#include <algorithm>

#include "framework/safe_object_pool.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"

namespace Tavol::Framework::Audio {

AudioManager* AudioManager::Existing() {
    AudioManager* manager = sCurrent.Get();
    return manager && !manager->IsDestroyed() ? manager : nullptr;
}

std::unique_ptr<AudioPlayer> AudioManager::TakePlayer() {
    if (sRetired.empty()) return std::make_unique<AudioPlayer>();
    std::unique_ptr<AudioPlayer> player = std::move(sRetired.back());
    sRetired.pop_back();
    return player;
}

void AudioManager::Retire(std::unique_ptr<AudioPlayer> player) {
    if (player) sRetired.push_back(std::move(player));
}

void AudioManager::OnSingletonInit() {
    sCurrent = this;
    SafeObjectPool<AudioPlayer>* pool = SafeObjectPool<AudioPlayer>::Instance();
    // Set before Init, so players the pool makes from here on come from TakePlayer and retired
    // ones get used again.
    pool->SetFactoryMethod([] { return TakePlayer(); });
    pool->Init(kPooledPlayers, 1);

    mMusicPlayer = pool->Allocate();
    // With the cache flag off, PlayerReleased leaves this player with the manager when it is
    // released.
    mMusicPlayer->SetUsedCache(false);
    mMusicPlayer->SetStreamed(true);
    mVoicePlayer = pool->Allocate();
    mVoicePlayer->SetUsedCache(false);
    mVoicePlayer->SetStreamed(false);

    CheckAudioListener();
    // Last, because the handlers dereference both players.
    BindSettings();
}

void AudioManager::CheckAudioListener() {
    if (mAudioListener.IsAlive() && !mAudioListener->IsDestroyed()) return;
    Engine::AudioListener* found = SceneSingletonDetail::FindFirst<Engine::AudioListener>();
    mAudioListener = found ? found : GetGameObject().AddComponent<Engine::AudioListener>();
}

void AudioManager::BindSettings() {
    AudioKitSettings& settings = AudioKit::Settings();
    mBindings.push_back(settings.MusicVolume.Bind([this](const float& v) { mMusicPlayer->SetVolume(v); }));
    mBindings.push_back(settings.VoiceVolume.Bind([this](const float& v) { mVoicePlayer->SetVolume(v); }));
    mBindings.push_back(settings.IsMusicOn.Bind([this](const bool& on) {
        if (!on) {
            // CurrentMusicName is left as it is, so switching music on again can restart the
            // track.
            mMusicPlayer->Release();
            return;
        }
        if (CurrentMusicName.empty()) return;
        // A copy, since PlayMusic may write CurrentMusicName while it still reads its argument.
        const std::string name = CurrentMusicName;
        if (name == Common::AudioRes::BG_MUSIC) {
            AudioKit::PlayMusic(name, "", true, {}, {}, true, -1.0f, true);
        } else {
            AudioKit::PlayMusic(name, "common.ab", true, {}, {}, true, -1.0f, false);
        }
    }));
    mBindings.push_back(settings.IsVoiceOn.Bind([this](const bool& on) {
        if (!on) {
            mVoicePlayer->Release();
            return;
        }
        if (!CurrentVoiceName.empty()) AudioKit::PlayVoice(CurrentVoiceName, "", false);
    }));
    mBindings.push_back(settings.IsSoundOn.Bind([](const bool& on) {
        if (on) return;
        for (AudioPlayer* player : PlayingSoundPlayers()) player->Release();
    }));
    mBindings.push_back(settings.SoundVolume.Bind([](const float& v) {
        for (AudioPlayer* player : PlayingSoundPlayers()) player->SetSoundVolume(v);
    }));
}

AudioPlayer* AudioManager::AllocateSoundPlayer() {
    std::unique_ptr<AudioPlayer> player = SafeObjectPool<AudioPlayer>::Instance()->Allocate();
    // Both flags are set each time, because a retired music or voice player, with its cache flag
    // off, can come back as a sound player.
    player->SetUsedCache(true);
    player->SetStreamed(false);
    AudioPlayer* raw = player.get();
    sLent.push_back(std::move(player));
    return raw;
}

// One name may hold several players at once; adding the same player twice under it changes
// nothing.
void AudioManager::AddPlaying(const std::string& soundName, AudioPlayer* player) {
    if (!player) return;
    auto it = std::find_if(mSoundPlayerInPlaying.begin(), mSoundPlayerInPlaying.end(),
                           [&](const auto& entry) { return entry.first == soundName; });
    if (it == mSoundPlayerInPlaying.end()) {
        mSoundPlayerInPlaying.emplace_back(soundName, std::vector<AudioPlayer*>{player});
    } else if (std::find(it->second.begin(), it->second.end(), player) == it->second.end()) {
        it->second.push_back(player);
    }
}

std::vector<AudioPlayer*> AudioManager::PlayingSoundPlayers() {
    std::vector<AudioPlayer*> all;
    for (const auto& [name, players] : mSoundPlayerInPlaying) all.insert(all.end(), players.begin(), players.end());
    return all;
}

void AudioManager::ReleaseAllSoundPlayers() {
    // A copy: each release unlists its player.
    for (AudioPlayer* player : PlayingSoundPlayers()) player->Release();
    mSoundPlayerInPlaying.clear();
}

void AudioManager::PlayerReleased(AudioPlayer* player) {
    // The name entry stays even when its last player goes, so its place in the order is kept.
    for (auto& [name, players] : mSoundPlayerInPlaying) std::erase(players, player);
    if (!player->usedCache()) return;
    auto lent = std::find_if(sLent.begin(), sLent.end(), [&](const auto& p) { return p.get() == player; });
    if (lent == sLent.end()) return;  // already back (released twice)
    std::unique_ptr<AudioPlayer> owned = std::move(*lent);
    sLent.erase(lent);
    SafeObjectPool<AudioPlayer>* pool = SafeObjectPool<AudioPlayer>::Instance();
    // With MaxCacheCount 10, a player coming back to 9 cached ones is recycled, and one coming
    // back to 10 is retired without its source. A limit of 0 or less skips this test.
    if (pool->MaxCacheCount() > 0 && pool->CurCount() >= pool->MaxCacheCount()) {
        owned->DropSource();
        owned->OnRecycled();
        Retire(std::move(owned));
    } else {
        pool->Recycle(std::move(owned));
    }
}

void AudioManager::OnDestroy() { ShutDown(); }

void AudioManager::ShutDown() {
    // Once: a manager shut by AudioKit::Reset is destroyed at the end of the
    // frame, when a new one may already own the shared lists.
    if (mShutDown) return;
    mShutDown = true;
    // First, so a settings change can no longer reach players that are about to be moved away.
    for (CustomDisposable& binding : mBindings) binding.Dispose();
    mBindings.clear();
    ReleaseAllSoundPlayers();
    // Lent but never listed (a release from inside a load callback, say).
    while (!sLent.empty()) {
        std::unique_ptr<AudioPlayer> player = std::move(sLent.back());
        sLent.pop_back();
        // CleanResources rather than Release keeps PlayerReleased out of it, so the player goes to
        // the retired list and not to the pool.
        player->CleanResources();
        player->DropSource();
        Retire(std::move(player));
    }
    for (std::unique_ptr<AudioPlayer>* player : {&mMusicPlayer, &mVoicePlayer}) {
        if (!*player) continue;
        (*player)->Release();
        (*player)->mMusicTween.Kill();
        (*player)->DropSource();
        Retire(std::move(*player));
    }
    // A newer manager may have taken sCurrent already; it is then left alone.
    if (sCurrent.Id() == Id()) sCurrent.Reset();
}

}  // namespace Tavol::Framework::Audio
