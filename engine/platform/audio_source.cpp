/*
 * An AudioSource keeps one voice id and passes its calls to the installed back-end, giving up the
 * old voice before Play asks for another.
 */
#include "engine/platform/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

void AudioSource::SetVolume(float volume) {
    // Comparisons with NaN are false, so std::clamp would let it through.
    mVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (mVoice != 0) Audio().SetVolume(mVoice, mVolume);
}

void AudioSource::Play() {
    Stop();
    if (!mClip) return;
    mVoice = mMusicChannel ? Audio().PlayMusic(mClip, mLoop, mVolume) : Audio().Play(mClip, mLoop, mVolume);
}

void AudioSource::Pause() {
    if (mVoice == 0 || mPaused) return;
    Audio().Pause(mVoice);
    mPaused = true;
}

void AudioSource::UnPause() {
    if (mVoice == 0 || !mPaused) return;
    Audio().Resume(mVoice);
    mPaused = false;
}

void AudioSource::Stop() {
    mPaused = false;
    if (mVoice == 0) return;
    // The id is zeroed first, so a repeated Stop does nothing.
    Audio().Stop(std::exchange(mVoice, 0));
}

bool AudioSource::IsPlaying() const { return mVoice != 0 && !mPaused && Audio().IsPlaying(mVoice); }

}  // namespace Engine
