/*
 * Drives the audio kit against a silent backend that records its calls, so tests can ask which
 * clips sound, at what volume and on which voice. The fixture writes a small encrypted bundle and
 * a music file into a temporary folder, points the loaders at it and resets the kit around each
 * test. Time moves only when the harness steps frames, and the clip lengths chosen here decide
 * what has ended at each check. Stored settings are read again after a reset, which the tests use
 * to imitate a new run. A separate test at the end plays the sounds from the built content
 * instead.
 */
#include "resources/audio/audio_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"
#include "engine/backends/null_audio.h"
#include "engine/platform/time.h"
#include "engine/platform/vibration.h"
#include "framework/vibrate_kit.h"
#include "resources/asset_bundle_packer.h"
#include "resources/audio/audio_manager.h"
#include "resources/load_asset_bundle.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "tests/engine/wav_bytes.h"
#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavol::Framework;
using namespace Tavol::Framework::Audio;
using Tavol::Common::AudioRes;
using Tavol::Testing::WavBytes;

const std::string kBundle = "common.ab";
// The lengths noted here come from the WAV bytes written in SetUp. Changing one shifts the timings
// that the tests step through.
const std::string kClick = AudioRes::BTN_CLICK;           // 0.5 s
const std::string kLong = AudioRes::LEVEL_WIN;            // 1.5 s
const std::string kOne = AudioRes::COIN;                  // 1.0 s
const std::string kIdle = AudioRes::TRUCK_ENGINE_IDLE;    // 0.4 s, played looping
const std::string kVoice = "common/voice/hello.wav";      // 3.0 s
const std::string kNotSound = "common/sound/readme.mp3";  // text under a sound's name

// The clip's name without the bundle loader's "Assets/AssetsPackage/" prefix.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Removes the prefix only at the very start of the name. Music loaded from the built-in files has
// no such prefix and comes back unchanged.
std::string Short(const std::string& name) {
    const std::string prefix = "Assets/AssetsPackage/";
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}

// Holds the temporary content, the frame harness and the recording backend. The members are built
// before SetUp runs, so the backend is already installed when the kit is reset there.
class AudioKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // A random folder name keeps test processes running side by side from overwriting each
        // other's files.
        mRoot = fs::temp_directory_path() / ("tavol_audio_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(mRoot / "AssetBundles");
        Engine::Files::SetBuiltinPath(mRoot);
        // Lies loose beside the bundle folder, because the background music is loaded from the
        // built-in files rather than from a bundle.
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(mRoot / "bg_music.wav", WavBytes(1.0)));
        Engine::AssetBundleWriter writer;
        const std::pair<std::string, std::string> assets[] = {
            {kClick, WavBytes(0.5)}, {kLong, WavBytes(1.5)},  {kOne, WavBytes(1.0)},
            {kIdle, WavBytes(0.4)},  {kVoice, WavBytes(3.0)}, {kNotSound, "just text"},
        };
        // The type is worked out from the path alone, so the text entry is packed as a sound and
        // fails only when it is loaded as one.
        for (const auto& [name, bytes] : assets) writer.Add(name, Engine::AssetTypeForPath(name), bytes);
        ASSERT_TRUE(writer.WriteFile(mRoot / "AssetBundles" / kBundle, TAVOL_BUNDLE_KEY));
        // The manifest file is named after the platform, and Init is given the same name below so
        // that it can be found.
        ASSERT_TRUE(AssetBundles::WriteBundleManifest(mRoot / "AssetBundles" / "Android", {{kBundle, {}}},
                                                      TAVOL_BUNDLE_KEY));
        // The same key the bundle and the manifest were written with; a different one would leave
        // both unreadable.
        AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(TAVOL_BUNDLE_KEY);
        ResourcesLoad::Instance().Init("Android");
        // Clears players and settings that an earlier test left in static state.
        AudioKit::Reset();
        Kits::VibrateKit::Reset();
        Engine::Vibration::Clear();
    }
    void TearDown() override {
        // Done while the recording backend is still installed; the backend is taken away only
        // further down.
        AudioKit::Reset();
        Kits::VibrateKit::Reset();
        ResourcesLoad::Instance().Init("Android");
        Engine::Files::SetBuiltinPath({});
        Engine::SetAudioBackend(nullptr);
        std::error_code ec;
        // The error_code overload does not throw, so a folder that cannot be deleted does not fail
        // the test.
        fs::remove_all(mRoot, ec);
    }

    AudioKitSettings& Settings() { return AudioKit::Settings(); }

    // Covers sounds and voice but not the music, which the backend reports separately. Sorted, so
    // comparisons do not depend on the order of starting.
    std::vector<std::string> PlayingEffects() const {
        std::vector<std::string> names;
        for (const std::string& n : mAudio.PlayingClips()) names.push_back(Short(n));
        std::sort(names.begin(), names.end());
        return names;
    }
    // Voice 0 means that no music is playing, and then the name is empty.
    std::string MusicClip() const {
        return mAudio.MusicVoice() ? Short(mAudio.ClipOf(mAudio.MusicVoice())) : std::string();
    }
    float MusicVolume() const { return mAudio.VolumeOf(mAudio.MusicVoice()); }
    // AudioSources on the AudioManager that are not being destroyed.
    int LiveSources() const {
        // Null while there is no manager, which counts as no sources.
        AudioManager* manager = AudioManager::Existing();
        if (!manager) return 0;
        int live = 0;
        for (auto* source : manager->GetGameObject().GetComponents<Engine::AudioSource>())
            if (!source->IsDestroyed()) ++live;
        return live;
    }
    static int PooledPlayers() { return SafeObjectPool<AudioPlayer>::Instance()->CurCount(); }

    // Starts music, a looping sound, a one-shot sound and a voice. A failed ASSERT here returns
    // from this helper only, so callers check the playing clips themselves where it matters.
    void PlayEverything() {
        AudioKit::PlayMusic(AudioRes::BG_MUSIC, "", true, {}, {}, true, -1.0f, true);
        ASSERT_TRUE(AudioKit::PlaySound(kIdle, kBundle, true));
        ASSERT_TRUE(AudioKit::PlaySound(kLong, kBundle));
        AudioKit::PlayVoice(kVoice, kBundle);
    }

    fs::path mRoot;
    Tavol::Testing::Harness mHarness;
    Engine::NullAudioBackend& mAudio = Engine::NullAudioBackend::Install();
};

// For each of the three channels, turns its switch off while everything plays and checks what
// falls silent, what is stored and how a new play request is refused.
TEST_F(AudioKitTest, EachSwitchStopsItsChannelAtOnceIsStoredAndRefusesNewPlay) {
    struct Case {
        const char* name;
        // The stored setting, which must read 0 once the switch is off.
        std::string key;
        std::function<void(AudioKitSettings&)> turnOff;
        std::vector<std::string> effectsAfter;
        bool musicAfter;
        // Tries to start that channel again; true when nothing started.
        std::function<bool()> refusesNewPlay;
    };
    const Case cases[] = {
        {"sound", AudioKitSettings::KEY_AUDIO_MANAGER_SOUND_ON,
         [](AudioKitSettings& s) { s.IsSoundOn.Value(false); }, {kVoice}, true,
         [this] {
             // A refused sound must not leave a new AudioSource behind on the manager, so the
             // sources are counted before and after.
             const int sources = LiveSources();
             return AudioKit::PlaySound(kClick, kBundle) == nullptr && LiveSources() == sources;
         }},
        {"music", AudioKitSettings::KEY_AUDIO_MANAGER_MUSIC_ON,
         [](AudioKitSettings& s) { s.IsMusicOn.Value(false); }, {kVoice, kIdle, kLong}, false,
         [this] {
             std::vector<std::string> calls;
             // With music off nothing starts, yet both callbacks run at once, so code waiting for
             // the music to begin or end is not left hanging.
             AudioKit::PlayMusic(kOne, kBundle, true, [&] { calls.push_back("began"); }, [&] { calls.push_back("end"); });
             return mAudio.MusicVoice() == 0 && calls == std::vector<std::string>{"began", "end"};
         }},
        {"voice", AudioKitSettings::KEY_AUDIO_MANAGER_VOICE_ON,
         [](AudioKitSettings& s) { s.IsVoiceOn.Value(false); }, {kIdle, kLong}, true,
         [this] {
             bool called = false;
             // Unlike music, a refused voice calls neither callback.
             AudioKit::PlayVoice(kVoice, kBundle, false, [&] { called = true; }, [&] { called = true; });
             return !called && PlayingEffects() == Sorted({kIdle, kLong});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioKit::Reset();
        PlayEverything();
        // At 0.5 s the 0.4 s loop is in its second pass, while the 1.5 s sound and the 3.0 s voice
        // are still in their first.
        mHarness.StepSeconds(0.5);  // past the looping sound's first pass
        ASSERT_EQ(PlayingEffects(), Sorted({kVoice, kIdle, kLong}));
        ASSERT_EQ(MusicClip(), "bg_music");

        c.turnOff(Settings());
        // No frame is stepped after the switch, so the channel must stop inside the setter itself.
        EXPECT_EQ(PlayingEffects(), Sorted(c.effectsAfter));
        EXPECT_EQ(mAudio.MusicVoice() != 0, c.musicAfter);
        // The default of -1 tells a stored 0 from a value that was never written.
        EXPECT_EQ(Engine::Prefs().GetInt(c.key, -1), 0);
        EXPECT_TRUE(c.refusesNewPlay());
        // Turns the channel back on in storage, so that the reset in the next round starts with
        // all switches on.
        Engine::Prefs().SetInt(c.key, 1);
    }
}

TEST_F(AudioKitTest, MusicSwitchedBackOnRestartsBgMusicFromBuiltInFadingFromFullToStoredVolume) {
    // Written before the music starts, because the fade runs from full volume down to this stored
    // value.
    Engine::Prefs().SetFloat(AudioKitSettings::KEY_AUDIO_MANAGER_MUSIC_VOLUME, 0.4f);
    AudioKit::PlayMusic(AudioRes::BG_MUSIC, "", true, {}, {}, true, -1.0f, true);
    // Longer than the two second fade, so the volume has settled.
    mHarness.StepSeconds(2.5);
    EXPECT_NEAR(MusicVolume(), 0.4f, 1e-3);

    Settings().IsMusicOn.Value(false);
    EXPECT_EQ(mAudio.MusicVoice(), 0u);
    mHarness.StepSeconds(0.5);
    // Forgets the first start, leaving the restart as the only music call to count and inspect.
    mAudio.ClearCalls();
    Settings().IsMusicOn.Value(true);
    ASSERT_EQ(MusicClip(), "bg_music");
    // Fatal on failure, which also guarantees that the search below finds an entry to dereference.
    ASSERT_EQ(mAudio.CountCalls("music"), 1);
    const auto started = std::find_if(mAudio.Calls().begin(), mAudio.Calls().end(),
                                      [](const auto& c) { return c.op == "music"; });
    EXPECT_TRUE(started->loop);
    EXPECT_FLOAT_EQ(started->volume, 1.0f);
    // Halfway through the fade the volume must lie strictly between the stored value and full; a
    // jump to either end fails here.
    mHarness.StepSeconds(1.0);
    EXPECT_GT(MusicVolume(), 0.4f);
    EXPECT_LT(MusicVolume(), 1.0f);
    // Brings the total to 2.1 s, just past the end of the fade.
    mHarness.StepSeconds(1.1);
    EXPECT_NEAR(MusicVolume(), 0.4f, 1e-3);
}

// Setting the volume directly has to cancel the running fade, or the next frame would overwrite
// the new value.
TEST_F(AudioKitTest, AVolumeSetAtOnceEndsTheFadeStillRunning) {
    Engine::Prefs().SetFloat(AudioKitSettings::KEY_AUDIO_MANAGER_MUSIC_VOLUME, 0.4f);
    AudioKit::PlayMusic(AudioRes::BG_MUSIC, "", true, {}, {}, true, -1.0f, true);
    mHarness.StepSeconds(0.5);
    ASSERT_GT(MusicVolume(), 0.4f) << "still fading down from full";
    AudioKit::MusicPlayer()->SetSoundVolume(0.0f);  // a level starts with its music off
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
    // Steps well past the moment when the old fade would have ended, 2 s after the start.
    mHarness.StepSeconds(2.5);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f) << "the old fade does not carry it back up";
}

// Changes each channel's volume during playback, then resets the kit and checks that the stored
// value is used again. Sound follows at once; music and voice fade.
TEST_F(AudioKitTest, VolumesAreStoredAndReachWhatIsPlaying) {
    struct Case {
        const char* name;
        std::string key;
        // Returns a reference, so setting a value changes the live property. The lambdas spell out
        // the reference type because a deduced return type would be a copy.
        std::function<StoredFloatProperty&(AudioKitSettings&)> property;
        std::function<float()> volumeNow;
        bool fades;  // over 2 seconds rather than at once
    };
    // Finds the voice through the recorded play calls, since PlayVoice hands back no player here.
    // The result is -1 if the clip was never started, which no expected volume matches.
    auto voiceVolume = [this] {
        for (const auto& call : mAudio.Calls())
            if (call.op == "play" && Short(call.clip) == kVoice) return mAudio.VolumeOf(call.voice);
        return -1.0f;
    };
    // Takes the last matching call instead of the first, so if the looping clip is started again
    // the newest voice is measured.
    auto idleVolume = [this] {
        float v = -1.0f;
        for (const auto& call : mAudio.Calls())
            if (call.op == "play" && Short(call.clip) == kIdle) v = mAudio.VolumeOf(call.voice);
        return v;
    };
    const Case cases[] = {
        {"sound", AudioKitSettings::KEY_AUDIO_MANAGER_SOUND_VOLUME,
         [](AudioKitSettings& s) -> StoredFloatProperty& { return s.SoundVolume; }, idleVolume, false},
        {"music", AudioKitSettings::KEY_AUDIO_MANAGER_MUSIC_VOLUME,
         [](AudioKitSettings& s) -> StoredFloatProperty& { return s.MusicVolume; }, [this] { return MusicVolume(); },
         true},
        {"voice", AudioKitSettings::KEY_AUDIO_MANAGER_VOICE_VOLUME,
         [](AudioKitSettings& s) -> StoredFloatProperty& { return s.VoiceVolume; }, voiceVolume, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioKit::Reset();
        // Without this the volume lookups could pick up a voice from the previous round.
        mAudio.ClearCalls();
        PlayEverything();
        mHarness.StepSeconds(0.1);
        c.property(Settings()).Value(0.3f);
        EXPECT_FLOAT_EQ(Engine::Prefs().GetFloat(c.key, -1.0f), 0.3f);
        if (c.fades) {
            // No frame has passed since the change, so a fading channel is still at its old
            // volume.
            EXPECT_FLOAT_EQ(c.volumeNow(), 1.0f);
            mHarness.StepSeconds(1.0);
            EXPECT_GT(c.volumeNow(), 0.3f);
        } else {
            EXPECT_FLOAT_EQ(c.volumeNow(), 0.3f);
        }
        // The steps add up to 2.2 s since the start and 2.1 s since the change: the fade is over
        // and the 3.0 s voice is still playing.
        mHarness.StepSeconds(1.1);
        EXPECT_NEAR(c.volumeNow(), 0.3f, 1e-3);

        // Read back when the settings are made again, and used from the start.
        AudioKit::Reset();
        mAudio.ClearCalls();
        PlayEverything();
        EXPECT_FLOAT_EQ(c.property(Settings()).Value(), 0.3f);
        // Leaves time for a fade from full volume at the start, yet ends before the voice clip
        // does.
        mHarness.StepSeconds(2.2);
        EXPECT_NEAR(c.volumeNow(), 0.3f, 1e-3);
        // Puts the stored volume back to full so the next round begins with every channel at 1.
        Engine::Prefs().SetFloat(c.key, 1.0f);
    }
}

// The combined switch works both ways. Turning off voice alone makes it false, and writing to it
// passes the value on to all three stored switches.
TEST_F(AudioKitTest, IsOnIsTrueOnlyWithAllThreeSwitchesAndSetsAllThree) {
    EXPECT_TRUE(Settings().IsOn.Value());
    Settings().IsVoiceOn.Value(false);
    EXPECT_FALSE(Settings().IsOn.Value());
    Settings().IsOn.Value(true);
    EXPECT_TRUE(Settings().IsVoiceOn.Value());
    Settings().IsOn.Value(false);
    for (const std::string& key : {AudioKitSettings::KEY_AUDIO_MANAGER_SOUND_ON, AudioKitSettings::KEY_AUDIO_MANAGER_MUSIC_ON,
                                   AudioKitSettings::KEY_AUDIO_MANAGER_VOICE_ON})
        EXPECT_EQ(Engine::Prefs().GetInt(key, -1), 0) << key;
}

TEST_F(AudioKitTest, LoopingSoundStaysListedPastItsFirstPassSoStopAllSoundStopsIt) {
    int passes = 0;
    AudioPlayer* idle = AudioKit::PlaySound(kIdle, kBundle, true, [&](AudioPlayer*) { ++passes; });
    ASSERT_TRUE(idle);
    // The 0.4 s clip ends at 0.4 s and 0.8 s, which gives two passes; the third would end at 1.2
    // s.
    mHarness.StepSeconds(1.0);
    EXPECT_EQ(passes, 2) << "the callback runs at each end of the clip";
    EXPECT_EQ(idle->playCount(), 2);
    // A looping player must stay in the list after its first end, because that list is how
    // StopAllSound finds it.
    EXPECT_EQ(AudioManager::PlayingSoundPlayers(), std::vector<AudioPlayer*>{idle});
    EXPECT_EQ(PlayingEffects(), std::vector<std::string>{kIdle});

    AudioKit::StopAllSound();
    EXPECT_TRUE(PlayingEffects().empty());
    EXPECT_TRUE(idle->IsRecycled());
    EXPECT_TRUE(AudioManager::PlayingSoundPlayers().empty());
    // Long enough for two more passes, so a timer that was still running would raise the count.
    mHarness.StepSeconds(1.0);
    EXPECT_EQ(passes, 2) << "a stopped sound has no more ends";
}

// A failed play must not use up a player. Every case compares the pool size before and after and
// checks that nothing stays listed or audible.
TEST_F(AudioKitTest, SoundThatCannotPlayReturnsNoPlayerAndKeepsThePoolWhole) {
    struct Case {
        const char* name;
        std::string path;
        std::string bundle;
    };
    const Case cases[] = {
        {"missing from the bundle", "common/sound/none.mp3", kBundle},
        {"unknown bundle", kClick, "nothing.ab"},
        {"not a sound", kNotSound, kBundle},
        {"empty name", AudioRes::PANEL_OPEN, kBundle},
    };
    // Puts one idle player in the pool, so a player taken for a failed play and not returned would
    // show up as a lower count.
    AudioKit::PlaySound(kClick, kBundle);
    mHarness.StepSeconds(0.6);  // one player made and back in the pool
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int pooled = PooledPlayers();
        EXPECT_EQ(AudioKit::PlaySound(c.path, c.bundle), nullptr);
        EXPECT_EQ(PooledPlayers(), pooled);
        EXPECT_TRUE(AudioManager::PlayingSoundPlayers().empty());
        EXPECT_EQ(mAudio.PlayingCount(), 0);
    }
    EXPECT_EQ(AudioKit::PlaySound(nullptr), nullptr);
}

// A loader that says it found the asset but hands over no clip.
class EmptyHandedLoader final : public IAudioLoader {
public:
    // Returns a reference, so a member has to exist for it to refer to.
    const AudioClipPtr& Clip() const override { return mNone; }
    AudioClipPtr LoadClip(const AudioSearchKeys&) override { return nullptr; }
    // Reports success with a null clip, and does so inside the call, so the caller has to check
    // the clip and not just the flag.
    void LoadClip(const AudioSearchKeys&, const AudioLoadCallback& onLoad) override { onLoad(true, nullptr); }
    void LoadClipResource(const AudioSearchKeys&, const AudioLoadCallback& onLoad) override { onLoad(true, nullptr); }
    void LoadClipAsync(const AudioSearchKeys&, const AudioLoadCallback& onLoad) override { onLoad(true, nullptr); }
    void Unload(const std::string&, const std::string&) override {}

private:
    AudioClipPtr mNone;
};

class EmptyHandedPool final : public AbstractAudioLoaderPool {
protected:
    std::unique_ptr<IAudioLoader> CreateLoader() override { return std::make_unique<EmptyHandedLoader>(); }
};

TEST_F(AudioKitTest, FoundAssetWithoutAClipIsLoggedAndGivesNoPlayer) {
    // Replaces the source of loaders for the whole kit, so both the sound and the music below
    // receive the empty result.
    AudioKit::Config().AudioLoaderPool = std::make_unique<EmptyHandedPool>();
    Tavol::Testing::LogCapture log;
    EXPECT_EQ(AudioKit::PlaySound(kClick, kBundle), nullptr);
    EXPECT_TRUE(log.Contains("Asset Is Invalid AudioClip:" + kClick));
    // Music takes the same loaders and must not claim the music voice without a clip.
    AudioKit::PlayMusic(kLong, kBundle);
    EXPECT_EQ(mAudio.MusicVoice(), 0u);
    EXPECT_EQ(mAudio.PlayingCount(), 0);
}

// A player's end is timed by game time and not by the backend finishing the clip. The second half
// shows the difference by setting the time scale to zero.
TEST_F(AudioKitTest, PlayerEndsOnTheFirstFramePastItsLengthOfGameTimeAndIsReused) {
    std::vector<AudioPlayer*> ended;
    AudioPlayer* first = AudioKit::PlaySound(kLong, kBundle, false, [&](AudioPlayer* p) { ended.push_back(p); });
    ASSERT_TRUE(first);
    // Just short of the 1.5 s clip length; the next step goes to 1.55 s and crosses it.
    mHarness.StepSeconds(1.45);
    EXPECT_TRUE(ended.empty());
    mHarness.StepSeconds(0.1);
    EXPECT_EQ(ended, std::vector<AudioPlayer*>{first});
    EXPECT_TRUE(first->IsRecycled());
    EXPECT_TRUE(AudioManager::PlayingSoundPlayers().empty());
    EXPECT_EQ(AudioKit::PlaySound(kOne, kBundle), first) << "the pooled player serves the next sound";

    // Stopped game time holds the end even though the clip has finished sounding.
    AudioKit::StopAllSound();
    ended.clear();
    AudioPlayer* held = AudioKit::PlaySound(kOne, kBundle, false, [&](AudioPlayer* p) { ended.push_back(p); });
    Engine::Time::SetTimeScale(0.0f);
    // Three seconds pass for the backend, which finishes the 1.0 s clip, while game time stands
    // still and the player stays listed.
    mHarness.StepSeconds(3.0);
    EXPECT_EQ(mAudio.PlayingCount(), 0);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(AudioManager::PlayingSoundPlayers(), std::vector<AudioPlayer*>{held});
    // Restores the scale, after which the player still needs its full 1.0 s of game time.
    Engine::Time::SetTimeScale(1.0f);
    mHarness.StepSeconds(1.1);
    EXPECT_EQ(ended, std::vector<AudioPlayer*>{held});
}

// Plays more sounds at once than the pool keeps. As they share a length they end together, and the
// players that do not fit lose their AudioSource.
TEST_F(AudioKitTest, TwelveSoundsEndingTogetherFillThePoolAndTheRestLoseTheirSources) {
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(AudioKit::PlaySound(kClick, kBundle));
    EXPECT_EQ(LiveSources(), 12);
    EXPECT_EQ(PooledPlayers(), 0);
    mHarness.StepSeconds(0.6);
    EXPECT_EQ(PooledPlayers(), AudioManager::kPooledPlayers);
    // Pooled players keep their sources, so the number of live sources matches the pool size.
    EXPECT_EQ(LiveSources(), AudioManager::kPooledPlayers);

    // Players without a source get a new one when they play again.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(AudioKit::PlaySound(kClick, kBundle));
    EXPECT_EQ(LiveSources(), 12);
    EXPECT_EQ(mAudio.PlayingCount(), 12);
}

// The 1.0 s sound plays for 0.4 s before the pause, and the pause itself does not count. After
// resuming, 0.55 s brings it to 0.95 s, not yet done, and another 0.1 s to 1.05 s, past the end.
TEST_F(AudioKitTest, PausedSoundEndsTheRestOfItsLengthAfterResume) {
    bool done = false;
    AudioPlayer* player = AudioKit::PlaySound(kOne, kBundle, false, [&](AudioPlayer*) { done = true; });
    mHarness.StepSeconds(0.4);
    player->Pause();
    EXPECT_TRUE(player->IsPause());
    mHarness.StepSeconds(5.0);
    EXPECT_FALSE(done);
    player->Resume();
    mHarness.StepSeconds(0.55);
    EXPECT_FALSE(done);
    mHarness.StepSeconds(0.1);
    EXPECT_TRUE(done);
}

// Asking for the music already playing keeps its voice and swaps the callbacks. Asking for other
// music during a fade-out must also cancel the release that the fade would end with.
TEST_F(AudioKitTest, SameMusicIsNotRestartedAndANewMusicCancelsThePendingStop) {
    std::vector<std::string> ends;
    AudioKit::PlayMusic(AudioRes::BG_MUSIC, "", true, {}, [&] { ends.push_back("first"); }, true, -1.0f, true);
    const Engine::VoiceId voice = mAudio.MusicVoice();
    AudioKit::PlayMusic(AudioRes::BG_MUSIC, "", true, {}, [&] { ends.push_back("second"); }, true, -1.0f, true);
    EXPECT_EQ(mAudio.MusicVoice(), voice);
    EXPECT_EQ(mAudio.CountCalls("music"), 1);
    // Passes the end of the 1.0 s clip once, so the end callback runs a single time.
    mHarness.StepSeconds(1.1);
    EXPECT_EQ(ends, std::vector<std::string>{"second"}) << "only the listeners were replaced";

    AudioKit::StopMusic();
    // Halfway through the two second fade-out: quieter, but the voice is not released yet.
    mHarness.StepSeconds(1.0);
    EXPECT_LT(MusicVolume(), 1.0f);
    EXPECT_EQ(mAudio.MusicVoice(), voice) << "still fading out";
    AudioKit::PlayMusic(kLong, kBundle);
    EXPECT_EQ(MusicClip(), kLong);
    // The old stop had 1 s left when the new music began, so a release that was not cancelled
    // would have happened by now.
    mHarness.StepSeconds(3.0);
    EXPECT_EQ(MusicClip(), kLong) << "the cancelled stop must not release the new music";

    AudioKit::StopMusic();
    mHarness.StepSeconds(2.1);
    EXPECT_EQ(mAudio.MusicVoice(), 0u);
    EXPECT_EQ(AudioManager::Instance()->CurrentMusicName, kLong) << "the name is kept after the music stops";
}

TEST_F(AudioKitTest, VibrationIsRecordedOnlyWhileSwitchedOn) {
    struct Case {
        const char* name;
        void (*pulse)();
        Engine::VibrationStrength strength;
        int milliseconds;
    };
    const Case cases[] = {
        {"WeekBoom", &Kits::VibrateKit::WeekBoom, Engine::VibrationStrength::Light, 50},
        {"StrongBoom", &Kits::VibrateKit::StrongBoom, Engine::VibrationStrength::Strong, 100},
        {"DefaultVibrate", &Kits::VibrateKit::DefaultVibrate, Engine::VibrationStrength::Default, 0},
    };
    // The order matters: ending with false leaves the switch stored as off, which the check after
    // the loop relies on.
    for (bool on : {true, false}) {
        Kits::VibrateKit::IsVibrateOn().Value(on);
        EXPECT_EQ(Engine::Prefs().GetInt("VibrateKit.IsVibrateOn", -1), on ? 1 : 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (on ? " on" : " off"));
            // Removes the previous pulse, so the size check sees only this one.
            Engine::Vibration::Clear();
            c.pulse();
            if (on) {
                ASSERT_EQ(Engine::Vibration::Pulses().size(), 1u);
                EXPECT_EQ(Engine::Vibration::Pulses()[0].strength, c.strength);
                EXPECT_EQ(Engine::Vibration::Pulses()[0].milliseconds, c.milliseconds);
            } else {
                EXPECT_TRUE(Engine::Vibration::Pulses().empty());
            }
        }
    }
    // A switch stored off by an earlier run holds from the first pulse.
    Kits::VibrateKit::Reset();
    Engine::Vibration::Clear();
    Kits::VibrateKit::WeekBoom();
    EXPECT_TRUE(Engine::Vibration::Pulses().empty());
}

}  // namespace

namespace {

// The clips in the built content: every sound the game names plays from
// "common.ab", and the music from the built-in resources.
TEST(AudioContentTest, EverySoundTheGameNamesPlaysFromTheBuiltContent) {
    // Has no fixture, so it creates its own harness and backend, and packs no bundle of its own.
    Tavol::Testing::Harness harness;
    Engine::NullAudioBackend& audio = Engine::NullAudioBackend::Install();
    AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(TAVOL_BUNDLE_KEY);
    ResourcesLoad::Instance().Init("Android");
    AudioKit::Reset();

    const std::string* sounds[] = {
        &AudioRes::ADD_BOX,           &AudioRes::ADD_HOLE,         &AudioRes::BG_GAMEPLAY,
        &AudioRes::BOSS_LEVEL,        &AudioRes::BOSS_WARNING,     &AudioRes::BTN_CLICK,
        &AudioRes::TALK_CLICK,        &AudioRes::CHAIN_BREAK,      &AudioRes::CLOSE_BOX,
        &AudioRes::COIN,              &AudioRes::DOOR_CLOSE,       &AudioRes::DOOR_OPEN,
        &AudioRes::GLASS_BREAK,       &AudioRes::ICE_BREAK,        &AudioRes::IMPACT_GLASS,
        &AudioRes::LEVEL_LOSE,        &AudioRes::LEVEL_RETRY,      &AudioRes::LEVEL_WIN,
        &AudioRes::NEW_FEATURE,       &AudioRes::REWARD_COLLECT,   &AudioRes::ROPE_SPRING,
        &AudioRes::SCREW_OUT,         &AudioRes::COIN_ARRIVE_TARGET_POS, &AudioRes::BOMB_MINUS_SECOND,
        &AudioRes::BOMB_BOOM,         &AudioRes::KEY_LOCK,         &AudioRes::LIMIT_TIME_LAST_10,
        &AudioRes::REFRESH,           &AudioRes::HEART,            &AudioRes::STAR_USE,
        &AudioRes::STAR_DISAPPEAR,    &AudioRes::UI_OPEN,          &AudioRes::PROGRESS_REACH,
        &AudioRes::MULTIPLE_REWAEDS,  &AudioRes::SPIN_TURNABLE,    &AudioRes::NUTS_PASS_HORIZONTAL,
        &AudioRes::NUTS_PASS_VERTICAL, &AudioRes::TRUCK_MUL_CHOICE, &AudioRes::TRUCK_DOOR_SHOW,
        &AudioRes::TRUCK_FINISH,      &AudioRes::TRUCK_ENGINE_IDLE, &AudioRes::TRUCK_ENGINE_IDLE_END,
    };
    for (const std::string* sound : sounds) {
        // Not fatal, so one run names every sound that fails to start. No frame is stepped: only
        // the loading and starting of each clip is checked.
        EXPECT_TRUE(AudioKit::PlaySound(*sound, kBundle)) << *sound;
        AudioKit::StopAllSound();
    }
    AudioKit::PlayMusic(AudioRes::BG_MUSIC, "", true, {}, {}, true, -1.0f, true);
    EXPECT_NE(audio.MusicVoice(), 0u);

    // Repeats the fixture's cleanup by hand, again resetting the kit before the backend is taken
    // away.
    AudioKit::Reset();
    ResourcesLoad::Instance().Init("Android");
    Engine::SetAudioBackend(nullptr);
}

}  // namespace
