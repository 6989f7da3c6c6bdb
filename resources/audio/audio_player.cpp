/*
 * Plays one clip at a time on one AudioSource and follows it to its end with a timer. Setting a
 * clip empties the player first; the load then leads through OnResLoadFinish to PlayAudioClip,
 * which hands the clip to the source and posts the end timer. Each end of the clip is counted and
 * reported, and a clip that does not loop is released. A failed load or a lost source ends in
 * Release as well, which gives a pooled player back to AudioManager.
 */
#include "resources/audio/audio_player.h"

#include "engine/scene/game_object.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "resources/audio/audio_kit.h"
#include "resources/audio/audio_manager.h"
#include "resources/audio/audio_timer.h"

namespace Tavol::Framework::Audio {

namespace {
constexpr float kFadeSeconds = 2.0f;
}

Engine::AudioSource* AudioPlayer::AudioSource() const {
    Engine::AudioSource* source = mAudioSource.Get();
    return source && !source->IsDestroyed() ? source : nullptr;
}

Engine::AudioSource* AudioPlayer::EnsureSource(Engine::GameObject* owner) {
    if (Engine::AudioSource* source = AudioSource()) return source;
    if (!owner || owner->IsDestroyed()) return nullptr;
    Engine::AudioSource* source = owner->AddComponent<Engine::AudioSource>();
    // Applied only here, when the source is made, so SetStreamed must come before the first clip.
    source->SetMusicChannel(mStreamed);
    mAudioSource = source;
    return source;
}

void AudioPlayer::DropSource() {
    if (Engine::AudioSource* source = AudioSource()) Engine::Destroy(source);
    mAudioSource.Reset();
}

void AudioPlayer::SetAudio(Engine::GameObject* owner, const std::string& name, const std::string& bundleName, bool loop,
                           bool isLoading) {
    // Only the name is compared: a call with the same name but another bundle or loop flag is
    // ignored too.
    if (name.empty() || name == mName) return;
    EnsureSource(owner);

    // The old clip is let go only after the new one is loaded, so replaying a
    // clip of the same bundle does not close and reopen it in between.
    std::unique_ptr<IAudioLoader> detached = std::move(mLoader);
    // Copied before CleanResources clears them; with mLoader moved out, that call unloads nothing.
    const std::string oldName = mName;
    const std::string oldBundle = mBundleName;
    // This also drops the finish listener and the custom event id, so callers set those after
    // SetAudio.
    CleanResources();

    // Loader and names are in place before the load, because a failed load releases the player
    // from inside the callback and needs them to unload.
    mLoader = AudioKit::Config().AudioLoaderPool->AllocateLoader();
    mIsLoop = loop;
    mName = name;
    mBundleName = bundleName;

    const AudioSearchKeys keys{bundleName, name};
    // DefaultAudioLoader calls back before its load returns, so a start listener has to be set
    // before SetAudio.
    auto onLoad = [this](bool found, const AudioClipPtr& clip) { OnResLoadFinish(found, clip); };
    if (isLoading) {
        mLoader->LoadClipResource(keys, onLoad);
    } else {
        mLoader->LoadClip(keys, onLoad);
    }

    if (detached) {
        detached->Unload(oldName, oldBundle);
        AudioKit::Config().AudioLoaderPool->RecycleLoader(std::move(detached));
    }
}

void AudioPlayer::SetAudioClip(Engine::GameObject* owner, const AudioClipPtr& clip, const std::string& name, bool loop) {
    if (name.empty() || name == mName) return;
    EnsureSource(owner);
    CleanResources();
    mIsLoop = loop;
    mName = name;
    mBundleName.clear();
    // No loader takes part: the shared pointer alone keeps the clip, and a null clip releases the
    // player.
    OnResLoadFinish(clip != nullptr, clip);
}

void AudioPlayer::OnResLoadFinish(bool found, const AudioClipPtr& clip) {
    if (!found) {
        Release();
        return;
    }
    if (!clip) {
        LogUtils::LogError("Asset Is Invalid AudioClip:" + mName);
        Release();
        return;
    }
    mAudioClip = clip;
    PlayAudioClip();
}

void AudioPlayer::PlayAudioClip() {
    Engine::AudioSource* source = AudioSource();
    if (!source || !mAudioClip) {
        Release();
        return;
    }
    source->SetClip(mAudioClip);
    source->SetLoop(mIsLoop);
    source->SetVolume(1.0f);
    PostEndTimer(static_cast<float>(mAudioClip->Length()), mIsLoop);
    // A copy: the listener may replace itself.
    if (Listener onStart = mOnStartListener) onStart(this);
    // The listener may have released the player, so source and clip are checked again.
    if (Engine::AudioSource* still = AudioSource(); still && mAudioClip) still->Play();
}

void AudioPlayer::PostEndTimer(float seconds, bool repeating) {
    CancelEndTimer();
    auto onEnd = [this, repeating](int) {
        // A one-shot item is finished, so its id is forgotten before Release would cancel it; a
        // repeating item keeps its id from pass to pass.
        if (!repeating) mTimeItem = 0;
        OnSoundPlayFinish();
    };
    mTimeItem = Timer::Instance()->Post2Scale(TimeItem::Allocate(onEnd, seconds, repeating ? -1 : 1));
}

void AudioPlayer::CancelEndTimer() {
    if (mTimeItem == 0) return;
    if (Timer* timer = Timer::Existing()) timer->Cancel(mTimeItem);
    mTimeItem = 0;
}

void AudioPlayer::OnSoundPlayFinish() {
    // Counted first, so the listener sees 1 at the end of the first pass.
    ++mPlayCount;
    // A copy, because a release inside the listener clears mOnFinishListener.
    if (Listener onFinish = mOnFinishListener) onFinish(this);
    if (!mIsLoop) Release();
}

void AudioPlayer::FadeTo(float volume) {
    mMusicTween.Kill();
    Engine::AudioSource* source = AudioSource();
    if (!source) return;
    Engine::Handle<Engine::AudioSource> handle(source);
    mMusicTween = Engine::Tweens::To([handle] { return handle ? handle->Volume() : 0.0f; },
                                     [handle](float v) {
                                         if (handle) handle->SetVolume(v);
                                     },
                                     volume, kFadeSeconds);
    mMusicTween.SetLink(source);
}

void AudioPlayer::SetVolume(float volume) { FadeTo(volume); }

void AudioPlayer::SetVolumeReduce() { FadeTo(0.0f); }

void AudioPlayer::SetSoundVolume(float volume) {
    // A fade still running would carry the volume away again.
    mMusicTween.Kill();
    if (Engine::AudioSource* source = AudioSource()) source->SetVolume(volume);
}

void AudioPlayer::Pause() {
    Engine::AudioSource* source = AudioSource();
    if (mIsPause || !source) return;
    mLeftDelayTime = -1.0f;
    if (mTimeItem != 0) {
        // Read before the timer is cancelled, as a cancelled id has no time left to ask for. A 10
        // second clip paused after 4 seconds keeps 6.
        if (Timer* timer = Timer::Existing()) mLeftDelayTime = static_cast<float>(timer->TimeLeft(mTimeItem));
    }
    CancelEndTimer();
    mIsPause = true;
    source->Pause();
}

void AudioPlayer::Resume() {
    Engine::AudioSource* source = AudioSource();
    if (!mIsPause || !source) return;
    if (mLeftDelayTime >= 0.0f) {
        // The rest of this pass once; a looping clip then goes on pass by pass.
        auto onEnd = [this](int) {
            mTimeItem = 0;
            OnSoundPlayFinish();
            // mIsLoop survives a release, so the clip shows whether the finish listener emptied
            // the player.
            if (mIsLoop && mAudioClip) PostEndTimer(static_cast<float>(mAudioClip->Length()), true);
        };
        mTimeItem = Timer::Instance()->Post2Scale(TimeItem::Allocate(onEnd, mLeftDelayTime, 1));
        mLeftDelayTime = -1.0f;
    }
    mIsPause = false;
    source->UnPause();
}

void AudioPlayer::CleanResources() {
    mPlayCount = 0;
    mIsPause = false;
    mOnFinishListener = nullptr;
    mLeftDelayTime = -1.0f;
    mCustomEventID = -1;
    CancelEndTimer();
    // Paused counts too: a released player must not keep a channel held.
    if (Engine::AudioSource* source = AudioSource(); source && mAudioClip && source->Clip() == mAudioClip) {
        source->Stop();
        source->SetClip(nullptr);
    }
    mAudioClip.reset();
    if (mLoader) {
        mLoader->Unload(mName, mBundleName);
        AudioKit::Config().AudioLoaderPool->RecycleLoader(std::move(mLoader));
    }
    mName.clear();
    mBundleName.clear();
}

void AudioPlayer::Release() {
    CleanResources();
    // Last, because a pooled player may be handed out again from here on.
    AudioManager::PlayerReleased(this);
}

}  // namespace Tavol::Framework::Audio
