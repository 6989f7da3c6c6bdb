// The playing screen opened by the level start from its real template: the
// level label, the countdown of time-limited levels (held until the first
// move and while a panel lies over the screen, failing with the time-out at
// 0, never a level already won, half the limit back after a revive), the
// play-time counters, the hammer hint and the replay button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"
#include "puzzle/board/game_box_controller.h"
#include "engine/scene/transform.h"
#include "puzzle/flow/game_fail_judge.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "puzzle/flow/puzzle_layer.h"
#include "resources/audio/audio_kit.h"
#include "tests/puzzle/playing_screen_fixture.h"
#include "tests/support/puzzle_board_support.h"

namespace Tavol::Common {
namespace {

using PlayingScreenTest::LevelRow;

// Adds two helpers for the countdown tests: one reads the clock as the player sees it, the other
// steps frames until a given second is reached and reports how long that took.
class PlayingScreen : public PlayingScreenTest::PlayingScreenFixture {
protected:
    // Reads the label through its path in the template, so renaming a node there means changing
    // this path too.
    std::string ClockText() {
        Engine::GameObject* text = Screen()->CtnLimitClock->Find("ctn_progress_bar/text_time");
        return text->GetComponent<Engine::Text>()->GetText();
    }
    // Steps frames until the clock shows `left` seconds; the seconds it took
    // (a large number when it never got there). Each tick of the one-second
    // timer lands on the first frame past its second, so n ticks take a
    // little over n seconds.
    double RunClockTo(GamingPanel* screen, int left, double limitSeconds = 200) {
        double elapsed = 0;
        // The match is exact, so a target above the current value runs until the limit, while a
        // target already reached returns 0 without stepping a frame.
        while (screen->CurLimitTimeSeconds() != left && elapsed < limitSeconds) {
            H().StepFrame();
            elapsed += Testing::Harness::kFrameSeconds;
        }
        // 1e9 is far outside the ranges the callers accept, so a clock that never arrives fails
        // both their EXPECT_NEAR and their ASSERT_LT checks.
        return screen->CurLimitTimeSeconds() == left ? elapsed : 1e9;
    }
};

TEST_F(PlayingScreen, LevelStartOpensTheScreenWithItsLabel) {
    StartWith({{}, {}, {}}, 2);
    // The recorders have to be in place before the level starts, because both events are sent
    // while the screen is being created.
    auto newbie = Record<RefreshNewbiePackStateEvent>();
    auto popups = Record<CheckPopPanelInGamingEvent>();
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(newbie->size(), 1u);
    EXPECT_EQ(popups->size(), 1u);
    // A second start hands back the same screen object, which is why the creation event is not
    // sent again.
    EXPECT_EQ(StartLevel(), screen);
    EXPECT_EQ(popups->size(), 1u) << "only at creation, not at a restart";
    EXPECT_EQ(screen->mTextLevel->GetText(), "Level 2");
    EXPECT_TRUE(screen->LevelBg->ActiveSelf());
    EXPECT_FALSE(screen->CtnLimitClock->ActiveSelf());
    EXPECT_TRUE(Data().IsGaming.Value());
    EXPECT_TRUE(screen->LevelBgBlue->ActiveSelf());
    EXPECT_FALSE(screen->LevelBgRed->ActiveSelf());
}

TEST_F(PlayingScreen, HardLevelShowsTheRedLabel) {
    // The second row has no time limit, and its second value is what selects the red label in
    // place of the blue one.
    StartWith({{}, {0, 2}}, 2);
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->LevelBgRed->ActiveSelf());
    EXPECT_FALSE(screen->LevelBgBlue->ActiveSelf());
    EXPECT_EQ(screen->mBossTextLevel->GetText(), "Level 2");
}

TEST_F(PlayingScreen, CountdownWaitsForTheFirstMoveStopsUnderPanelsAndFailsWithTheTimeOut) {
    StartWith({{90}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    // The plain label and the clock replace each other: a level without a limit shows LevelBg, and
    // one with a limit shows CtnLimitClock.
    EXPECT_FALSE(screen->LevelBg->ActiveSelf());
    EXPECT_TRUE(screen->CtnLimitClock->ActiveSelf());
    EXPECT_EQ(ClockText(), "01:30");

    // Stopping half a second past a tick makes the expected 5 independent of the exact frame on
    // which the fifth tick lands.
    H().StepSeconds(5.5);
    EXPECT_EQ(screen->CurLimitTimeSeconds(), 90) << "no move yet";
    EXPECT_FALSE(screen->IsLimitClockRunning());
    EXPECT_EQ(Level().GetLevelDuration(), 5) << "play time runs regardless";
    EXPECT_EQ(Level().GetTodayLevelTime(), 5);

    Level().IsUserHasOperation.Value(true);
    // From 90 to 80 is ten ticks. Each may land up to a frame late, so the tolerance in these
    // checks grows with the number of ticks: 0.25 s for 10, 0.5 s for 20 and 1.2 s for 60.
    EXPECT_NEAR(RunClockTo(screen, 80), 10.0, 0.25);
    EXPECT_EQ(ClockText(), "01:20");

    // The +1 has to be matched by the -1 below, since the clock stays held while the panel is
    // counted as open.
    Arch().SendCommand(AddOpenPanelCountInGamingPanelCommand(+1));
    H().StepSeconds(5.0);
    EXPECT_EQ(screen->CurLimitTimeSeconds(), 80) << "a panel over the screen holds the clock";
    Arch().SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));

    EXPECT_NEAR(RunClockTo(screen, 20), 60.0, 1.2);
    EXPECT_TRUE(screen->CtnLimitClock->Find("img_clock/ani_clock")->ActiveSelf()) << "the last seconds animate";
    // Only the image component is switched off. The animation is a child of img_clock, so
    // deactivating the whole object would hide the animation as well.
    EXPECT_FALSE(screen->CtnLimitClock->Find("img_clock")->GetComponent<Engine::Image>()->Enabled());
    EXPECT_EQ(Level().GetGamePlayFailThisLevelCount(), 0);

    EXPECT_NEAR(RunClockTo(screen, 0), 20.0, 0.5);
    // The extra seconds at 0 would show a clock that went on below zero or reported the same
    // failure again.
    H().StepSeconds(5.0);
    EXPECT_EQ(screen->CurLimitTimeSeconds(), 0) << "the clock stops at 0";
    EXPECT_EQ(ClockText(), "00:00");
    EXPECT_FALSE(screen->IsLimitClockRunning());
    EXPECT_EQ(Level().GetGamePlayFailThisLevelCount(), 1) << "failed exactly once, by time";
    EXPECT_EQ(Level().GetExitGameType(), ExitGameType::FailMethod);
    // The time-out clears the move flag, which is what makes the clock wait for a new move after
    // the revive.
    EXPECT_FALSE(Level().IsUserHasOperation.Value());

    // A revive gives half the limit back; it runs again from the next move.
    Arch().SendEvent(ReviveTimeoutFailEvent{});
    EXPECT_EQ(screen->CurLimitTimeSeconds(), 45);
    EXPECT_EQ(ClockText(), "00:45");
    H().StepSeconds(3.0);
    EXPECT_EQ(screen->CurLimitTimeSeconds(), 45);
    Level().IsUserHasOperation.Value(true);
    EXPECT_NEAR(RunClockTo(screen, 43), 2.0, 0.1);
    // The earlier failure stays in the count: the revive neither takes it back nor adds another.
    EXPECT_EQ(Level().GetGamePlayFailThisLevelCount(), 1);
}

TEST_F(PlayingScreen, ClockDoesNotFailALevelAlreadyWon) {
    StartWith({{10}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    Level().IsUserHasOperation.Value(true);
    H().StepSeconds(5.0);
    Level().IsGameVictory = true;  // the last box is on its way out
    // About 5 of the 10 seconds are left when the victory flag is set, so these 10 seconds carry
    // the clock past 0 with the level already won.
    H().StepSeconds(10.0);
    EXPECT_EQ(screen->CurLimitTimeSeconds(), 0);
    EXPECT_FALSE(screen->IsLimitClockRunning());
    EXPECT_EQ(Level().GetGamePlayFailThisLevelCount(), 0);
    EXPECT_EQ(Level().GetHoleFailThisLevelCount(), 0);
}

TEST_F(PlayingScreen, LevelWithoutLimitNeverRunsTheClock) {
    StartWith({{}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    // With the move flag set, the missing limit is the only thing left that keeps the clock from
    // running.
    Level().IsUserHasOperation.Value(true);
    H().StepSeconds(30.0);
    EXPECT_FALSE(screen->IsLimitClockRunning());
    EXPECT_EQ(Level().GetGamePlayFailThisLevelCount(), 0);
}

TEST_F(PlayingScreen, RestartRedrawsTheClockAtTheFullLimit) {
    StartWith({{60}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    Level().IsUserHasOperation.Value(true);
    // Ten ticks take a little over 10 s, so 11 leaves room for late frames. The clock has to have
    // moved, or the redraw at 60 would prove nothing.
    ASSERT_LT(RunClockTo(screen, 50), 11.0);
    EXPECT_EQ(StartLevel(), screen) << "the open screen is re-opened";
    EXPECT_EQ(screen->CurLimitTimeSeconds(), 60);
    EXPECT_FALSE(screen->IsLimitClockRunning()) << "the restart waits for a move again";
}

// The time limit runs from the player's first move on the board itself.
TEST_F(PlayingScreen, AScrewTappedOnTheBoardStartsTheClock) {
    StartWith({{30}});
    // This is a reference into the level table, so the screws and the box added here are part of
    // the level that StartLevel later puts on the board.
    GameChildLevelData& level = *Level().GetBoardPuzzleGameLevelConfig()->Find("10001");
    level.allUnderNailData = {Testing::Screw("s0", -100, -100), Testing::Screw("s1", 100, -100)};
    // The box has three places and the board two screws, so the single tap below neither fills the
    // box nor clears the board.
    level.gameNailBoxData.push_back({0, {NailType::Cross, NailType::Cross, NailType::Cross}});
    Engine::Canvas* canvas = H().MakeCanvas("GameLayer");
    GamePlayController* play = CreatePuzzleBoard(canvas->GetGameObject(), Arch());
    ASSERT_NE(play, nullptr);
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    H().StepSeconds(3.0);
    EXPECT_FALSE(screen->IsLimitClockRunning());

    GameNail* nail = play->Logical().GetNailByNailId("s0");
    ASSERT_NE(nail, nullptr);
    // The screw's position is converted to a screen point and tapped there, so the move goes
    // through the real input path rather than through the flag the other tests set.
    H().Tap(Testing::ScreenPosUnderRoot(play->GetGameObject(), nail->CurView()->GetTransform().Position()));
    // The counted step shows that the tap hit the screw, which separates a missed tap from a clock
    // that did not start.
    EXPECT_EQ(Level().GetEffectiveStep(), 1);
    EXPECT_TRUE(screen->IsLimitClockRunning());
    EXPECT_NEAR(RunClockTo(screen, 27), 3.0, 0.2);
}

// What the screen asks of the settings and the device quality, recorded.
class PlayingScreenSettings : public PlayingScreen {
protected:
    void SetUp() override {
        PlayingScreen::SetUp();
        // Current() returns shared state that outlives the test, so a copy is taken before the
        // functions are replaced and TearDown puts it back.
        mSaved = PlayingScreenServices::Current();
        PlayingScreenServices& services = PlayingScreenServices::Current();
        // The functions capture the fixture and read its fields when they are called, so a test
        // can change the answers between level starts without installing them again.
        services.isAdjustedMusicInGaming = [this](Framework::IArchitecture&) { return adjusted; };
        services.isGamingMusicOpen = [this](Framework::IArchitecture&) { return gamingMusicOpen; };
        // Stores the new value as well as recording it, so a later isGamingMusicOpen call sees
        // what was set.
        services.setIsGamingMusicOpen = [this](Framework::IArchitecture&, bool open) {
            gamingMusicOpen = open;
            sets.push_back(open);
        };
        services.applyScreenQuality = [this] { ++qualitySteps; };
        mMusicWasOn = Settings().IsMusicOn.Value();
        mMusicVolume = Settings().MusicVolume.Value();
    }
    void TearDown() override {
        // The replaced functions point at this fixture, so they must be gone before it is
        // destroyed. Restoring comes before the base tear-down, the reverse of the order in SetUp.
        PlayingScreenServices::Current() = mSaved;
        Settings().IsMusicOn.Value(mMusicWasOn);
        Settings().MusicVolume.Value(mMusicVolume);
        PlayingScreen::TearDown();
    }
    static Framework::Audio::AudioKitSettings& Settings() { return Framework::Audio::AudioKit::Settings(); }
    // The music player's volume; music must be playing for it to have one.
    static float MusicVolume() {
        Framework::Audio::AudioPlayer* music = Framework::Audio::AudioKit::MusicPlayer();
        Engine::AudioSource* source = music ? music->AudioSource() : nullptr;
        // -1 means there is no player or source, which keeps that case apart from music that plays
        // at volume 0. The ASSERT_GE in the music test relies on this.
        return source ? source->Volume() : -1.0f;
    }

    bool adjusted = false;
    bool gamingMusicOpen = false;
    // Keeps each value in the order it was sent, so an empty list proves that nothing was sent at
    // all.
    std::vector<bool> sets;
    int qualitySteps = 0;

private:
    PlayingScreenServices mSaved;
    bool mMusicWasOn = true;
    float mMusicVolume = 1.0f;
};

TEST_F(PlayingScreenSettings, LevelMusicStaysOffUntilThePlayerTurnsItOnDuringALevel) {
    struct Case {
        const char* name;
        bool adjusted;
        bool gamingMusicOpen;
        std::vector<bool> sets;  // SetIsGamingMusicOpenCommand sent
        float volume;            // share of the music volume
        bool switchAfter;        // the music switch 2 s later
    };
    // The first row begins with level music open but never adjusted, so the start is expected to
    // send a single false. In the other rows the player has already chosen, and the choice is left
    // as it is.
    const Case cases[] = {
        {"never adjusted: off, even when it was on", false, true, {false}, 0.0f, false},
        {"turned on during a level", true, true, {}, 0.25f, true},
        {"turned off during a level", true, false, {}, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith({{}});
        adjusted = c.adjusted;
        gamingMusicOpen = c.gamingMusicOpen;
        sets.clear();
        // An earlier pass can leave the switch off, so the switch and the volume are set again for
        // each case.
        Settings().IsMusicOn.Value(true);
        Settings().MusicVolume.Value(0.8f);
        // Only the volume of the player is checked, so a button sound serves as the music.
        Framework::Audio::AudioKit::PlayMusic(AudioRes::BTN_CLICK, "common.ab");
        H().StepFrame();
        ASSERT_GE(MusicVolume(), 0.0f) << "the music plays";
        ASSERT_NE(StartLevel(), nullptr);
        EXPECT_EQ(sets, c.sets);
        // With level music on, the expected volume is 0.25 * 0.8 = 0.2; in the other two cases it
        // is 0.
        EXPECT_NEAR(MusicVolume(), c.volume * 0.8f, 1e-5f) << "at once";
        // 1.9 s and then 0.2 s more put one check on each side of the two-second delay.
        H().StepSeconds(1.9);
        EXPECT_TRUE(Settings().IsMusicOn.Value()) << "the switch waits two seconds";
        H().StepSeconds(0.2);
        EXPECT_EQ(Settings().IsMusicOn.Value(), c.switchAfter);
        // Without closing the panels, the next pass would re-open this screen instead of creating
        // a new one.
        Framework::UIKit::CloseAllPanel();
        H().StepSeconds(1.0);
    }
}

TEST_F(PlayingScreenSettings, BackInTheGarageWithinTwoSecondsTheMusicSwitchIsLeftAlone) {
    StartWith({{}});
    Settings().IsMusicOn.Value(true);
    ASSERT_NE(StartLevel(), nullptr);
    H().StepSeconds(1.0);
    // The garage opens after 1 s and the check comes at 2.5 s, past the moment at which a start
    // without adjusted music would have turned the switch off.
    Framework::UIKit::OpenPanel(TemplateRes::TRUCK_MAIN_PANEL, Framework::UILevel::Panel);
    H().StepSeconds(1.5);
    EXPECT_TRUE(Settings().IsMusicOn.Value()) << "the garage sets its own music";
}

TEST_F(PlayingScreenSettings, FullRenderScaleAndTheDefaultFrameRateWhenTheScreenIsMade) {
    StartWith({{}, {}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    // This counts calls to the replaced applyScreenQuality. The render scale and the frame rate
    // themselves are not read here.
    EXPECT_EQ(qualitySteps, 1);
    EXPECT_EQ(StartLevel(), screen);
    EXPECT_EQ(qualitySteps, 1) << "a restart re-opens the screen it has";
    Framework::UIKit::ClosePanel(TemplateRes::GAMING_PANEL);
    H().StepSeconds(1.0);
    ASSERT_NE(StartLevel(), nullptr);
    EXPECT_EQ(qualitySteps, 2) << "a new screen for the next level";
}

TEST(GameSafeScaleRule, ScaleByAspect) {
    const float design = 720.0f / 1280.0f;
    struct Case {
        float aspect;
        float scale;
    };
    // Narrower than the design, the scale is 1 - aspect / design + 0.85, held between 0.85 and 1.
    // At 0.55 it is 1 - 0.978 + 0.85 = 0.872; at 0.45 the formula gives 1.05, which is cut to 1.
    const Case cases[] = {
        {design, 0.85f},                               // the design aspect
        {0.55f, 1.0f - 0.55f / design + 0.85f},         // a little narrower
        {0.6f, 0.85f},                                 // wider
        {0.45f, 1.0f},                                 // very tall
    };
    for (const Case& c : cases) EXPECT_NEAR(GameSafeScale::ScaleFor(c.aspect, design), c.scale, 1e-5) << c.aspect;
}

TEST(GamingPanelColours, TimeBarGradient) {
    struct Case {
        float fraction;
        Engine::Color colour;
    };
    // The colour is interpolated between stops at 1, 0.66, 0.5 and 0. At 0.25, halfway between the
    // last two, green is (0.59 + 0.16) / 2 = 0.375. Fractions outside 0 to 1 take the colour of
    // the nearest end.
    const Case cases[] = {
        {1.0f, {0.63f, 0.93f, 0.0f, 1}}, {0.66f, {1.0f, 0.87f, 0.0f, 1}}, {0.5f, {1.0f, 0.59f, 0.0f, 1}},
        {0.0f, {1.0f, 0.16f, 0.0f, 1}},  {0.25f, {1.0f, 0.375f, 0.0f, 1}}, {-1.0f, {1.0f, 0.16f, 0.0f, 1}},
        {2.0f, {0.63f, 0.93f, 0.0f, 1}},
    };
    for (const Case& c : cases) {
        const Engine::Color got = GamingPanel::GetTimeBarColor(c.fraction);
        EXPECT_NEAR(got.r, c.colour.r, 1e-4) << c.fraction;
        EXPECT_NEAR(got.g, c.colour.g, 1e-4) << c.fraction;
        EXPECT_NEAR(got.b, c.colour.b, 1e-4) << c.fraction;
        EXPECT_EQ(got.a, 1.0f);
    }
}

TEST_F(PlayingScreen, BarFollowsTheTimeLeft) {
    StartWith({{25}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    Engine::GameObject* bar = screen->CtnLimitClock->Find("ctn_progress_bar/img_color_bar_white");
    EXPECT_FLOAT_EQ(bar->GetRectTransform()->SizeDelta().x, 292.0f);
    Level().IsUserHasOperation.Value(true);
    ASSERT_LT(RunClockTo(screen, 12), 14.0);  // under half: orange to red
    H().StepSeconds(0.3);                      // the colour eases in over 0.2 s
    // The width follows the whole seconds shown: 0.3 s after the tick it still stands for 12, so
    // 12 / 25 * 292 = 140.16.
    EXPECT_NEAR(bar->GetRectTransform()->SizeDelta().x, 12.0f / 25.0f * 292.0f, 0.01f);
    const Engine::Color colour = bar->GetComponent<Engine::Image>()->GetColor();
    const Engine::Color want = GamingPanel::GetTimeBarColor(12.0f / 25.0f);
    // Below one half, red stays at 1 and blue at 0, so green alone shows the position: 0.16 + 0.96
    // * 0.43 = 0.573 at 12 / 25.
    EXPECT_NEAR(colour.g, want.g, 0.02f);
}

TEST_F(PlayingScreen, SmashedPlankSpendsOneHammerAndBringsThePropsBack) {
    StartWith({{}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    // The stock is read first so that the checks test the change and do not depend on how many
    // hammers the fixture gives.
    const int hammers = Data().GetPropCount(PropID::HammerId);
    Arch().SendEvent(UseHammerPropEvent{});
    EXPECT_TRUE(screen->HammerUseTip->ActiveSelf());
    // While the hammer is armed, the tip takes the place of the prop row; the smash below swaps
    // them back.
    EXPECT_FALSE(screen->PropGroup->ActiveSelf());
    EXPECT_EQ(Data().GetPropCount(PropID::HammerId), hammers) << "arming takes nothing";
    Arch().SendEvent(GameClickDestroyBoardEvent{});
    EXPECT_EQ(Data().GetPropCount(PropID::HammerId), hammers - 1);
    // Use within the level is counted apart from the stock, so both have to change on the same
    // smash.
    EXPECT_EQ(Level().GetPropUseThisLevelCount(PropID::HammerId), 1);
    EXPECT_FALSE(screen->HammerUseTip->ActiveSelf());
    EXPECT_TRUE(screen->PropGroup->ActiveSelf());
}

TEST_F(PlayingScreen, ExitHammerButtonDisarms) {
    StartWith({{}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    auto exits = Record<ExitUseHammerPropEvent>();
    Arch().SendEvent(UseHammerPropEvent{});
    screen->OnClickExitHammer();
    // Leaving through the button has to announce the exit exactly once, besides bringing the prop
    // row back.
    EXPECT_EQ(exits->size(), 1u);
    EXPECT_TRUE(screen->PropGroup->ActiveSelf());
}

TEST_F(PlayingScreen, ClosingStopsTheCountersAndClearsTheGamingFlag) {
    StartWith({{30}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    Level().IsUserHasOperation.Value(true);
    H().StepSeconds(3.5);
    Framework::UIKit::ClosePanel(TemplateRes::GAMING_PANEL);
    H().StepSeconds(1.0);
    EXPECT_FALSE(Data().IsGaming.Value());
    // The play-time timer is found by name and not through the screen, so this check does not need
    // the closed panel.
    EXPECT_FALSE(Framework::Timer::Exist(std::string(GamingPanel::kLevelDurationTimerName)));
    const int64_t duration = Level().GetLevelDuration();
    // About 27 of the 30 seconds were left at closing, so a countdown still running would reach 0
    // within these 40 s and record a failure.
    H().StepSeconds(40.0);
    EXPECT_EQ(Level().GetLevelDuration(), duration);
    EXPECT_EQ(Level().GetGamePlayFailThisLevelCount(), 0) << "a closed screen fails nothing";
}

TEST_F(PlayingScreen, HandHintOnLevelOneAfterThreeThenFiveSecondsOfHesitation) {
    struct Case {
        int levelNum;
        bool hints;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.levelNum);
        StartWith({{}, {}}, c.levelNum);
        GamingPanel* screen = StartLevel();
        ASSERT_NE(screen, nullptr);
        H().StepSeconds(2.9);
        EXPECT_FALSE(screen->IsHandShowing());
        // 2.9 + 0.3 = 3.2 s, just past the first wait. The same pattern below gives 4.8 + 0.4 =
        // 5.2 s for the later one.
        H().StepSeconds(0.3);
        EXPECT_EQ(screen->IsHandShowing(), c.hints) << "just over 3 s";
        // The event hides the hand and starts the wait afresh, so the five seconds are counted
        // from here.
        Arch().SendEvent(FirstLevelRefreshTipEvent{});  // a tap on a screw
        EXPECT_FALSE(screen->IsHandShowing());
        H().StepSeconds(4.8);
        EXPECT_FALSE(screen->IsHandShowing()) << "later hints wait 5 s";
        H().StepSeconds(0.4);
        EXPECT_EQ(screen->IsHandShowing(), c.hints);
        Framework::UIKit::CloseAllPanel();
        H().StepSeconds(1.0);
    }
}

TEST_F(PlayingScreen, TheHandPointsFromBelowAtAScrewTheActiveBoxTakes) {
    StartWith({{}}, 1);
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    // The board: a pink screw the pink box takes, and last on the board a
    // brown one that only the second box would take.
    Engine::Canvas* layer = H().MakeCanvas("GameLayer");
    GamePlayController* play = CreatePuzzleBoard(layer->GetGameObject(), Arch());
    ASSERT_NE(play, nullptr);
    GameChildLevelData level;
    level.freeHoleCount = 5;
    // Both screws have the same y and differ only in x, so x tells which one the hand points at
    // and y can be used to check that it hangs below.
    GameNailData pink = Testing::Screw("pink", -150, -100);
    pink.colorIndex = 7;
    GameNailData brown = Testing::Screw("brown", 150, -100);
    brown.colorIndex = 8;
    level.allUnderNailData = {pink, brown};
    level.gameNailBoxData.push_back({7, {NailType::Cross, NailType::Cross}});
    level.gameNailBoxData.push_back({8, {NailType::Cross, NailType::Cross}});
    // The data goes straight to the board here, with the screen already open, so the level table
    // is not involved.
    play->StartLevel(level);
    H().StepSeconds(3.2);
    ASSERT_TRUE(screen->IsHandShowing());
    ASSERT_TRUE(screen->HandAni->ActiveSelf());

    const glm::vec3 hand = screen->HandAni->GetTransform().Position();
    const glm::vec3 screw = play->Logical().GetNailByNailId("pink")->CurView()->GetTransform().Position();
    EXPECT_NEAR(hand.x, screw.x, 30.0f) << "at the pink screw, not the brown one";
    // The hand hangs below the head, so the head stays in sight.
    EXPECT_LT(hand.y, screw.y - kNailHeadRadius);
}

TEST_F(PlayingScreen, ReplayAsksFirstOnlyPastTheProtectedLevels) {
    struct Case {
        int levelNum;
        bool splash;
    };
    // 50 is the last protected level and 51 the first beyond it, so the pair pins down the
    // boundary.
    for (const Case c : {Case{50, true}, Case{51, false}}) {
        SCOPED_TRACE(c.levelNum);
        std::vector<LevelRow> levels(60);
        StartWith(levels, c.levelNum);
        GamingPanel* screen = StartLevel();
        ASSERT_NE(screen, nullptr);
        // Clears the lines recorded during the level start, so the search below finds only what
        // the replay button caused.
        mLines.clear();
        screen->OnClickReplay();
        H().StepFrame();
        EXPECT_EQ(IsOpen(TemplateRes::ENTER_GAME_ANI_PANEL), c.splash);
        if (auto* splash = Framework::UIKit::GetPanel<EnterGameAniPanel>(TemplateRes::ENTER_GAME_ANI_PANEL))
            EXPECT_EQ(splash->text_number->GetText(), std::to_string(c.levelNum));
        // The confirmation is recognised by its prefab name in the recorded lines, while the
        // splash is checked as an open panel. Exactly one of the two is expected for each level.
        EXPECT_EQ(LinesContaining("prefab_game_fail_panel") > 0, !c.splash) << "the confirmation is asked for";
        // The splash has to close by itself within this time, since nothing in the test closes it
        // before the next check.
        H().StepSeconds(1.5);
        EXPECT_FALSE(IsOpen(TemplateRes::ENTER_GAME_ANI_PANEL));
        Framework::UIKit::CloseAllPanel();
        H().StepSeconds(1.0);
    }
}

}  // namespace
}  // namespace Tavol::Common
