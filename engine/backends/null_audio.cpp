/*
 * Stands in for a sound device by bookkeeping alone: requests are appended to a call log and
 * voices are timed against the monotonic clock. LoadClip makes clips tied to this back-end, Play
 * puts one in a free channel slot, and PlayMusic uses a single separate slot. Whether a voice is
 * still heard is not stored but worked out on demand by Sounding, so nothing has to tick. Calls
 * that take a voice id go through Find, which treats stopped, finished and replaced voices alike
 * as unknown.
 */
#include "engine/backends/null_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"

namespace Engine {
namespace {

// Carries only a name, a length and the back-end that made it. The owner pointer serves as an
// identity to compare and is not dereferenced here.
class NullClip final : public AudioClip {
public:
    NullClip(std::string name, double length, const NullAudioBackend* owner)
        : AudioClip(std::move(name), length), mOwner(owner) {}
    const NullAudioBackend* Owner() const { return mOwner; }

private:
    const NullAudioBackend* mOwner;
};

// A null clip is refused here too, because dynamic_cast of a null pointer yields null.
bool Ours(const NullAudioBackend* backend, const std::shared_ptr<AudioClip>& clip) {
    auto* null = dynamic_cast<const NullClip*>(clip.get());
    if (null && null->Owner() == backend) return true;
    LogError("audio: a clip from another sound back-end cannot play here; load it again");
    return false;
}

float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

double Now() { return GetClock().MonotonicSeconds(); }

}  // namespace

NullAudioBackend& NullAudioBackend::Install() {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move; moving the unique_ptr leaves the object where it is, so the reference
    // holds for as long as the installed back-end lives.
    NullAudioBackend& ref = *backend;
    SetAudioBackend(std::move(backend));
    return ref;
}

std::shared_ptr<AudioClip> NullAudioBackend::LoadClip(const std::string& name, std::string_view bytes) {
    // Logged before the bytes are examined, so refused loads count as well. No clip exists yet to
    // name, hence the name is filled in on the next line.
    Record("load", nullptr, 0, false, 0.0f);
    mCalls.back().clip = name;
    std::optional<WavInfo> info = ReadWavInfo(bytes);
    if (!info || info->dataBytes == 0) {
        LogError("audio: \"" + name + "\" is not a playable WAV clip; it is skipped");
        return nullptr;
    }
    return std::make_shared<NullClip>(name, info->Seconds(), this);
}

VoiceId NullAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!Ours(this, clip)) return 0;
    // A paused voice is not sounding but keeps its channel, so both tests are needed. A voice that
    // has run out frees its slot without any Stop.
    auto free = std::find_if(mChannels.begin(), mChannels.end(), [this](const Voice& v) { return !Sounding(v) && !v.paused; });
    if (free == mChannels.end()) {
        LogWarning("audio: every channel is busy; \"" + clip->Name() + "\" is not played");
        return 0;
    }
    *free = Voice{mNextVoice++, clip, loop, ClampVolume(volume), false, 0.0, Now()};
    Record("play", clip.get(), free->id, loop, free->volume);
    return free->id;
}

// Replaces whatever music was there: the old id becomes unknown at once, and no stop is logged for
// it.
VoiceId NullAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!Ours(this, clip)) return 0;
    mMusic = Voice{mNextVoice++, clip, loop, ClampVolume(volume), false, 0.0, Now()};
    Record("music", clip.get(), mMusic.id, loop, mMusic.volume);
    return mMusic.id;
}

void NullAudioBackend::StopMusic() {
    // Logged before the slot is cleared so the entry can still name the clip. With no music it is
    // logged all the same, with an empty name and id 0.
    Record("stopMusic", mMusic.clip.get(), mMusic.id, false, 0.0f);
    mMusic = Voice{};
}

void NullAudioBackend::SetMusicVolume(float volume) {
    mMusic.volume = ClampVolume(volume);
    Record("musicVolume", mMusic.clip.get(), mMusic.id, false, mMusic.volume);
}

// Paused music still has a voice; music that has run out reports 0.
VoiceId NullAudioBackend::MusicVoice() const { return Sounding(mMusic) || mMusic.paused ? mMusic.id : 0; }

void NullAudioBackend::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // Stopping the music by its id logs "stop", not "stopMusic".
    Record("stop", v->clip.get(), voice, false, 0.0f);
    *v = Voice{};
}

void NullAudioBackend::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->paused) return;
    // Adds to earlier stretches. Started at 10 s and paused at 12.5 s gives 2.5 s played; resumed
    // at 20 s, a 4 s clip ends at 21.5 s.
    v->playedBefore += Now() - v->resumedAt;
    v->paused = true;
    Record("pause", v->clip.get(), voice, v->loop, v->volume);
}

void NullAudioBackend::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    v->resumedAt = Now();
    Record("resume", v->clip.get(), voice, v->loop, v->volume);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = ClampVolume(volume);
    Record("volume", v->clip.get(), voice, v->loop, v->volume);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && Sounding(*v);
}

int NullAudioBackend::CountCalls(std::string_view op) const {
    return static_cast<int>(std::count_if(mCalls.begin(), mCalls.end(), [&](const Call& c) { return c.op == op; }));
}

int NullAudioBackend::PlayingCount() const {
    return static_cast<int>(std::count_if(mChannels.begin(), mChannels.end(), [this](const Voice& v) { return Sounding(v); }));
}

std::vector<std::string> NullAudioBackend::PlayingClips() const {
    std::vector<std::string> names;
    for (const Voice& v : mChannels)
        if (Sounding(v)) names.push_back(v.clip->Name());
    return names;
}

std::string NullAudioBackend::ClipOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    // The clip is not null here: Find returns only sounding or paused voices, and a voice must
    // have been sounding, thus have a clip, to get paused.
    return v ? v->clip->Name() : std::string();
}

float NullAudioBackend::VolumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    // -1 lies outside the clamped range 0 to 1, so it cannot be mistaken for a real volume.
    return v ? v->volume : -1.0f;
}

// A voice whose last pass has ended is forgotten as if stopped.
NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    // Casting const away is sound because this overload runs on a non-const object whose voices
    // are themselves not const.
    return const_cast<Voice*>(static_cast<const NullAudioBackend*>(this)->Find(voice));
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    // 0 is the id of an empty slot and the result of a refused play.
    if (voice == 0) return nullptr;
    const Voice* found = nullptr;
    if (mMusic.id == voice) found = &mMusic;
    for (const Voice& v : mChannels)
        if (v.id == voice) found = &v;
    if (!found || !(found->paused || Sounding(*found))) return nullptr;
    return found;
}

bool NullAudioBackend::Sounding(const Voice& voice) const {
    if (voice.id == 0 || !voice.clip || voice.paused) return false;
    if (voice.loop) return true;
    // Strictly less, so a 2 s clip started at 5 s sounds at 6.5 s and has ended at 7 s, and a clip
    // of no length does not sound at all.
    return voice.playedBefore + (Now() - voice.resumedAt) < voice.clip->Length();
}

// The clip's name is copied, so log entries stay valid after the clip is gone.
void NullAudioBackend::Record(std::string op, const AudioClip* clip, VoiceId voice, bool loop, float volume) {
    mCalls.push_back(Call{std::move(op), clip ? clip->Name() : std::string(), voice, loop, volume});
}

}  // namespace Engine
