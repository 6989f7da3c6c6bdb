/*
 * Checks audio from the bytes upwards: WAV header parsing, the null backend, the AudioSource
 * component on top of it, and the SDL mixer on a dummy device. With the null backend a voice's
 * progress follows the harness clock, so tests advance time instead of waiting. Play hands out a
 * voice id that later calls use to pause, stop or query the sound, and an id of 0 means that
 * nothing was started.
 */
#include "engine/platform/audio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/audio_source.h"
#include "engine/backends/null_audio.h"
#include "tests/engine/wav_bytes.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Testing::WavBytes;

TEST(WavInfoTest, ReadsLengthFromHeaderAndRefusesWhatIsNotPcmWav) {
    const std::string mono = WavBytes(0.5);
    std::string truncated = WavBytes(1.0);
    // One second is 8000 bytes here, so the 2000 left after the 44-byte header last 0.25 s.
    truncated.resize(44 + 2000);  // the header still claims 8000 sample bytes
    std::string compressed = WavBytes(0.5);
    // Byte 20 is the low byte of the format tag in the fmt chunk; plain PCM has 1 there.
    compressed[20] = 2;  // ADPCM
    // Offset 36 is where the 16-byte fmt chunk ends and the data chunk begins. The inserted chunk
    // gives its size as 3 but fills 4 bytes, so a reader that skips exactly 3 lands on the pad
    // byte and misses the data header.
    std::string oddChunk = WavBytes(0.25);
    // A 3-byte "LIST" chunk (padded to 4) before the data chunk.
    oddChunk.insert(36, std::string("LIST\x03\x00\x00\x00xyz\x00", 12));

    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
        double seconds;
    };
    // At 11025 Hz a quarter second is 2756.25 frames, which no file can hold exactly; the
    // comparison below therefore allows a millisecond. Cutting at byte 30 ends the file inside the
    // fmt chunk.
    const Case cases[] = {
        {"8-bit mono", mono, true, 0.5},
        {"16-bit stereo", WavBytes(0.25, 11025, 16, 2), true, 0.25},
        {"truncated data counts what is there", truncated, true, 0.25},
        {"padded chunk before data", oddChunk, true, 0.25},
        {"compressed format", compressed, false, 0},
        {"OGG bytes", std::string("OggS\0\x02\0\0\0\0\0\0\0\0", 14), false, 0},
        {"empty", std::string(), false, 0},
        {"header cut before data", mono.substr(0, 30), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Engine::WavInfo> info = Engine::ReadWavInfo(c.bytes);
        // Has to be an ASSERT: the next line reads through the optional.
        ASSERT_EQ(info.has_value(), c.readable);
        if (c.readable) EXPECT_NEAR(info->Seconds(), c.seconds, 1e-3);
    }
}

// The harness is declared before the backend reference, so it is built first. TearDown runs before
// the members are destroyed, which takes the backend out of use while the harness and its clock
// still exist. The fixture keeps a reference and does not own the backend.
class NullAudioTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::SetAudioBackend(nullptr); }
    Tavol::Testing::Harness mHarness;
    Engine::NullAudioBackend& mAudio = Engine::NullAudioBackend::Install();
};

TEST_F(NullAudioTest, VoicePlaysForItsLengthOnTheClockWithPausesExcluded) {
    auto clip = mAudio.LoadClip("one", WavBytes(1.0));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 1.0, 1e-6);
    const Engine::VoiceId once = mAudio.Play(clip, false, 0.5f);
    const Engine::VoiceId looped = mAudio.Play(clip, true, 2.0f);
    EXPECT_FLOAT_EQ(mAudio.VolumeOf(looped), 1.0f) << "volumes are clamped to 0..1";

    // The one-second voice has played 0.6 s at the pause. The 5 s that follow are not counted, 0.3
    // s more makes 0.9 s and it still plays, and the last 0.2 s takes it to 1.1 s, past its end.
    mHarness.Clock().Advance(0.6);
    EXPECT_TRUE(mAudio.IsPlaying(once));
    mAudio.Pause(once);
    EXPECT_FALSE(mAudio.IsPlaying(once));
    mHarness.Clock().Advance(5.0);  // paused time does not count
    mAudio.Resume(once);
    mHarness.Clock().Advance(0.3);
    EXPECT_TRUE(mAudio.IsPlaying(once));
    mHarness.Clock().Advance(0.2);
    EXPECT_FALSE(mAudio.IsPlaying(once));
    EXPECT_TRUE(mAudio.IsPlaying(looped)) << "a looping voice never ends by itself";

    mAudio.Stop(looped);
    EXPECT_FALSE(mAudio.IsPlaying(looped));
    EXPECT_EQ(mAudio.PlayingCount(), 0);
}

TEST_F(NullAudioTest, VoiceIdsAreNeverReusedSoAStaleIdCannotStopANewSound) {
    auto clip = mAudio.LoadClip("short", WavBytes(0.1));
    std::vector<Engine::VoiceId> ended;
    for (int i = 0; i < Engine::NullAudioBackend::kChannelCount; ++i) ended.push_back(mAudio.Play(clip, false, 1.0f));
    EXPECT_EQ(mAudio.Play(clip, false, 1.0f), 0u) << "every channel is busy";
    // Longer than the 0.1 s clip, so the voices above have run out and their channels are free
    // again.
    mHarness.Clock().Advance(0.2);
    const Engine::VoiceId fresh = mAudio.Play(clip, true, 1.0f);
    ASSERT_NE(fresh, 0u);
    // The new voice has to sit on a channel that one of these ids once named. Stopping or muting
    // through an old id must leave it alone.
    for (Engine::VoiceId old : ended) {
        EXPECT_NE(old, fresh);
        mAudio.Stop(old);
        mAudio.SetVolume(old, 0.0f);
    }
    EXPECT_TRUE(mAudio.IsPlaying(fresh));
    EXPECT_FLOAT_EQ(mAudio.VolumeOf(fresh), 1.0f);
}

TEST_F(NullAudioTest, ClipsOfAnotherBackendAndBrokenBytesAreRefused) {
    auto clip = mAudio.LoadClip("one", WavBytes(1.0));
    EXPECT_FALSE(mAudio.LoadClip("text", "not a sound"));
    // A second Install gives another backend, while the clip still belongs to the first. Both ways
    // of playing must answer 0 and leave no voice behind.
    Engine::NullAudioBackend& other = Engine::NullAudioBackend::Install();
    EXPECT_EQ(other.Play(clip, false, 1.0f), 0u);
    EXPECT_EQ(other.PlayMusic(clip, true, 1.0f), 0u);
    EXPECT_EQ(other.PlayingCount(), 0);
}

TEST_F(NullAudioTest, AudioSourceFollowsItsVoiceAndStopsItWhenDestroyed) {
    auto clip = mAudio.LoadClip("one", WavBytes(1.0));
    Engine::GameObject* object = Engine::GameObject::Create("Speaker");
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(0.25f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(mAudio.VolumeOf(source->Voice()), 0.25f);
    source->SetVolume(0.75f);
    EXPECT_FLOAT_EQ(mAudio.VolumeOf(source->Voice()), 0.75f) << "volume changes reach the playing voice";
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());

    // Two sources share one object: the first holds an ordinary voice, this one the music voice.
    // Destroying the object has to end both.
    auto* music = object->AddComponent<Engine::AudioSource>();
    music->SetMusicChannel(true);
    music->SetClip(clip);
    music->Play();
    EXPECT_EQ(mAudio.MusicVoice(), music->Voice());

    Engine::Destroy(object);
    // A frame is stepped before the checks, so the destruction need not take effect inside Destroy
    // itself.
    mHarness.StepFrames(1);
    EXPECT_EQ(mAudio.PlayingCount(), 0);
    EXPECT_EQ(mAudio.MusicVoice(), 0u);
}

// The real mixer under SDL_AUDIODRIVER=dummy: a device that plays nothing.
TEST(SdlAudioTest, DummyDeviceLoadsAndPlaysBundledClipsAndMusic) {
    std::unique_ptr<Engine::AudioBackend> sdl = Engine::CreateSdlAudioBackend();
    ASSERT_TRUE(sdl) << "SDL_AUDIODRIVER=dummy should always open";

    // The game's clips keep their asset names; the mixer reads WAV by its bytes.
    std::ifstream file(TAVOL_SOURCE_DIR "/assets/common/sound/btn_click.mp3", std::ios::binary);
    std::stringstream bytes;
    // If the file can't be opened nothing is copied, and the ASSERT on the clip below reports it.
    bytes << file.rdbuf();
    auto click = sdl->LoadClip("common/sound/btn_click.mp3", bytes.str());
    ASSERT_TRUE(click);
    EXPECT_NEAR(click->Length(), 0.05, 0.01);
    // The RIFF and WAVE marks are in their right places but no usable chunk follows, so the marks
    // alone must not be enough.
    EXPECT_FALSE(sdl->LoadClip("broken", "RIFF....WAVEjunk"));

    auto tone = sdl->LoadClip("tone", WavBytes(2.0, 11025, 16, 1));
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->Length(), 2.0, 0.01);
    // Looped, so the voice can't run out between the checks, which here don't run on the harness
    // clock.
    const Engine::VoiceId voice = sdl->Play(tone, true, 0.5f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(sdl->IsPlaying(voice));
    sdl->Pause(voice);
    EXPECT_FALSE(sdl->IsPlaying(voice));
    sdl->Resume(voice);
    EXPECT_TRUE(sdl->IsPlaying(voice));
    sdl->Stop(voice);
    EXPECT_FALSE(sdl->IsPlaying(voice));

    // Music has its own query: MusicVoice gives the id that PlayMusic returned and goes back to 0
    // once the music stops.
    const Engine::VoiceId music = sdl->PlayMusic(tone, true, 0.8f);
    ASSERT_NE(music, 0u);
    EXPECT_EQ(sdl->MusicVoice(), music);
    EXPECT_TRUE(sdl->IsPlaying(music));
    sdl->StopMusic();
    EXPECT_EQ(sdl->MusicVoice(), 0u);
    EXPECT_FALSE(sdl->IsPlaying(music));
}

}  // namespace
