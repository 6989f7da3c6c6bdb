// The win streak: how wins and losses move it, what the hall grants, the
// stored box flags against the tower, and the period's end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/win_streak_config.h"
#include "engine/platform/kv_store.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/win_streak_commands.h"
#include "liveops/win_streak_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "services/player_state_source.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// Drives the win-streak model through the events and commands the game sends, with no UI, and
// checks the streak, the coins, the stored flags and the period's clock. Each test calls Start to
// build a world with the game data, level and streak models, and that call also links the
// level-end services to the world. Anything the model should load from the prefs must be written
// before Start; values set through Streak afterwards replace what was loaded. Time moves only when
// a test steps the harness.
constexpr int kUnlockLevel = 5;

class WinStreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_shared<MemoryPlayerStateSource>();
        source->tableUnlockLevels[cfg::UnlockType::WIN_STREAK] = kUnlockLevel;
        PlayerState::Install(source);
    }
    void TearDown() override {
        // The world goes before the player state it was built against. A test may already have
        // reset it; a second reset does nothing.
        world.reset();
        PlayerState::Install(nullptr);
    }
    // Builds the world now, so the model reads whatever the test stored first.
    void Start(int levelNum = 10, bool running = true) {
        world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
            w.With<GameDataModel>().With<LevelModel>().With<WinStreakModel>();
            // Installed while the world is being built, so the level-end services answer from this
            // world until it is destroyed.
            WinStreakLevelLink::Install(&w);
        });
        world->Model<LevelModel>().SetLevelNum(levelNum);
        // Set after the model has loaded, so the stored period does not decide whether the streak
        // runs.
        Streak().WinStreakActivityEnable.Value(running);
    }
    WinStreakModel& Streak() { return world->Model<WinStreakModel>(); }
    int Coins() { return world->Model<GameDataModel>().GetPropCount(1001); }
    // Adds up only item 1001, the coins, so a box's other rewards do not disturb the sums. The box
    // must be in the config: the result of Find is used unchecked.
    static int CoinsOfBox(int streakNumber) {
        int coins = 0;
        for (const auto& prop : WinStreakConfig::GetWinStreakConfig().Find(streakNumber)->AwardProps) {
            if (prop.Id == 1001) coins += prop.Num;
        }
        return coins;
    }

    // Tests step the clock through this. TearDown frees the world explicitly, so the harness
    // outlives it.
    Tavol::Testing::Harness harness;
    std::unique_ptr<GarageTesting::World> world;
};

TEST_F(WinStreakTest, WinsCountOnlyWhileShownAndBelowTheTopAndLossesBreakBelowIt) {
    struct Case {
        const char* name;
        int levelNum;
        bool running;
        int streak;
        int afterWin;
        int afterLoss;
        bool runningAfterWin;
    };
    // The loss follows the win in the same world, so it starts from afterWin. From 39 the win
    // reaches 40, the top, and the loss then leaves it there; from 7 the win gives 8 and the loss
    // 0. Below the unlock level a win neither counts nor starts a period, but a loss still breaks
    // the streak.
    const Case cases[] = {
        {"counts", 10, true, 0, 1, 0, true},
        {"the top stays", 10, true, 40, 40, 40, true},
        {"just below the top", 10, true, 39, 40, 40, true},
        // A win that finds the streak off begins a period, and counts in it.
        {"switched off", 10, false, 7, 8, 0, true},
        {"switched off below the unlock level", kUnlockLevel - 1, false, 7, 7, 0, false},
        {"below the unlock level", kUnlockLevel - 1, true, 7, 7, 0, true},
        {"at the unlock level", kUnlockLevel, true, 7, 8, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.levelNum, c.running);
        Streak().WinStreakLevelCount.Value(c.streak);
        world->SendEvent(WinStreakLevelWinEvent{});
        EXPECT_EQ(Streak().WinStreakLevelCount.Value(), c.afterWin);
        EXPECT_EQ(Streak().WinStreakActivityEnable.Value(), c.runningAfterWin);
        world->SendEvent(WinStreakInterruptEvent{});
        EXPECT_EQ(Streak().WinStreakLevelCount.Value(), c.afterLoss);
        // Destroys this world before the next is built. Assigning in Start alone would construct
        // the new one while the old still lived.
        world.reset();
    }
}

// The streak's period begins with a win at its unlock level: 60 hours from
// then, whatever end an earlier period left stored.
TEST_F(WinStreakTest, AWinWithTheStreakOffBeginsASixtyHourPeriod) {
    Start(10, false);
    const int64_t now = Tavol::Framework::TimeUtility().GetCurTimeNum();
    // An end time 100 seconds in the past, as an earlier period would leave it. The timer is
    // started with it, so the win has to replace an end the timer already knows.
    Streak().EndTime.Value(now - 100);
    world->SendCommand(InitWinStreakTimerCommand());
    world->SendEvent(WinStreakLevelWinEvent{});
    ASSERT_TRUE(Streak().WinStreakActivityEnable.Value());
    // No time has been stepped since now was read, so the start must match exactly.
    EXPECT_EQ(Streak().StartTime.Value(), now);
    EXPECT_EQ(Streak().EndTime.Value(), now + WinStreakModel::DurationTimeWinStreakActivity);
    EXPECT_EQ(Streak().CurActivityRemainingTime.Value(), WinStreakModel::DurationTimeWinStreakActivity);
    EXPECT_TRUE(world->SendQuery(IsCanShowWinStreakQuery()));
    // Two seconds give the timer ticks in which a stale end would close the period. The clock
    // counts in seconds, so exactly 2 are gone from the remaining time.
    harness.StepSeconds(2.0);
    EXPECT_TRUE(Streak().WinStreakActivityEnable.Value()) << "the old end closed the new period";
    EXPECT_EQ(Streak().CurActivityRemainingTime.Value(), WinStreakModel::DurationTimeWinStreakActivity - 2);
    // A second win inside the period leaves its clock alone.
    world->SendEvent(WinStreakLevelWinEvent{});
    EXPECT_EQ(Streak().StartTime.Value(), now);
    // The win that began the period counted as the first, so this is the second.
    EXPECT_EQ(Streak().WinStreakLevelCount.Value(), 2);
}

TEST_F(WinStreakTest, TheHallGrantsEveryReachedBoxOnceAndThePanelStillSeesThemClosed) {
    Start();
    ASSERT_EQ(WinStreakModel::ConfiguredStreakNumbers().front(), 3);
    EXPECT_EQ(world->SendQuery(GetCurNearWinStreakLevelQuery()), 3);
    EXPECT_FALSE(world->SendQuery(IsHaveCanObtainWinStreakPackageQuery()));
    // Raising the count alone grants nothing; the coins move only when the hall command runs.
    Streak().WinStreakLevelCount.Value(10);  // boxes at 3, 6 and 10 reached at once
    ASSERT_TRUE(world->SendQuery(IsHaveCanObtainWinStreakPackageQuery()));
    const int before = Coins();

    world->SendCommand(CheckIfOpenWinStreakCommand());

    EXPECT_EQ(Coins(), before + CoinsOfBox(3) + CoinsOfBox(6) + CoinsOfBox(10));
    for (int n : {3, 6, 10}) {
        EXPECT_TRUE(world->SendQuery(GetWinStreakBoxOpenStateQuery(n))) << n;
        // The grant changes the stored flags but not this copy. The difference between the two is
        // how the panel knows which boxes to show opening.
        EXPECT_FALSE(*Streak().TempWinStreakPackageState.Find(n)) << "the cached copy keeps the box closed";
    }
    EXPECT_FALSE(world->SendQuery(GetWinStreakBoxOpenStateQuery(14)));
    // The nearest box is the lowest one still closed: 3 at the start, and 14 once 3, 6 and 10 are
    // open.
    EXPECT_EQ(world->SendQuery(GetCurNearWinStreakLevelQuery()), 14);
    EXPECT_FALSE(world->SendQuery(IsHaveCanObtainWinStreakPackageQuery()));

    world->SendCommand(CheckIfOpenWinStreakCommand());
    EXPECT_EQ(Coins(), before + CoinsOfBox(3) + CoinsOfBox(6) + CoinsOfBox(10)) << "nothing twice";
}

TEST_F(WinStreakTest, BoxQueriesAtTheEdges) {
    Start();
    // A number with no box is reported as open, so a caller asking about 41 finds nothing left to
    // obtain. 40 is a real box and still closed.
    EXPECT_TRUE(world->SendQuery(GetWinStreakBoxOpenStateQuery(41))) << "no box there";
    EXPECT_FALSE(world->SendQuery(GetWinStreakBoxOpenStateQuery(40)));
    for (int n : WinStreakModel::ConfiguredStreakNumbers()) world->SendCommand(SetWinStreakPackageStateCommand(n, true));
    // With no closed box left, the query falls back to the top of the tower.
    EXPECT_EQ(world->SendQuery(GetCurNearWinStreakLevelQuery()), 40) << "all open";

    // The level end asks through its services.
    const LevelEndServices& services = LevelEndServices::Current();
    Streak().WinStreakLevelCount.Value(12);
    EXPECT_TRUE(services.CanShowWinStreak());
    EXPECT_EQ(services.WinStreakCount(), 12);
    EXPECT_TRUE(services.WinStreakBoxOpened(40));
    EXPECT_TRUE(services.WinStreakNeedsHall()) << "the first presentation is still due";
    // The need for the hall also depends on the unlock flag: clearing it turns the answer off,
    // though the first presentation has still not been shown.
    services.setWinStreakUnlocked(false);
    EXPECT_FALSE(services.WinStreakNeedsHall());
    world.reset();
    EXPECT_FALSE(LevelEndServices::Current().CanShowWinStreak()) << "the link goes with its world and answers nothing";
}

TEST_F(WinStreakTest, StoredFlagsFollowTheTowerAsConfiguredNow) {
    const std::string key(WinStreakModel::WIN_STREAK_PACKAGE_STATE);
    struct Case {
        const char* name;
        const char* stored;
        bool boxThreeOpen;
        bool rewritten;
    };
    // The stored box count decides what happens. 9 matches the tower, so the text is left
    // untouched. With 2 the tower is rebuilt: box 3 keeps its flag, 99 is dropped and the rest
    // start closed. In the last case "x" is no number and "yes" no boolean, so box 3 comes out
    // closed.
    const Case cases[] = {
        {"same box count kept as it is",
         R"({"PackageTotalCount":9,"StreakNumberPackageState":{"3":true,"6":false,"10":false,"14":false,"18":false,"23":false,"28":false,"34":false,"40":false}})",
         true, false},
        {"a changed tower keeps the boxes still there",
         R"({"PackageTotalCount":2,"StreakNumberPackageState":{"3":true,"99":true}})", true, true},
        {"unreadable text starts a new tower", "{not json", false, true},
        {"bad entries are dropped", R"({"PackageTotalCount":2,"StreakNumberPackageState":{"x":true,"3":"yes"}})",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before Start, since the model reads its flags while the world is built.
        Engine::Prefs().SetString(key, c.stored);
        Start();
        const WinStreakPackageState& state = Streak().CurWinStreakPackageStorageState;
        EXPECT_EQ(state.PackageTotalCount, 9);
        ASSERT_EQ(state.StreakNumberPackageState.size(), 9u);
        EXPECT_EQ(*state.Find(3), c.boxThreeOpen);
        EXPECT_EQ(state.Find(99), nullptr);
        EXPECT_FALSE(*state.Find(40));
        // After loading, the cached copy equals the stored state, so no box looks newly opened.
        EXPECT_EQ(Streak().TempWinStreakPackageState, state);
        // Compares the text now in the prefs with what the case wrote: any difference means that
        // loading saved a new state.
        EXPECT_EQ(Engine::Prefs().GetString(key, {}) != c.stored, c.rewritten);
        world.reset();
    }
    // The stored form: streak numbers as decimal keys in the tower's order.
    Engine::Prefs().SetString(key, "");
    Start();
    // Setting one flag saves the whole tower at once, with no separate save step.
    world->SendCommand(SetWinStreakPackageStateCommand(6, true));
    EXPECT_EQ(Engine::Prefs().GetString(key, {}),
              R"({"PackageTotalCount":9,"StreakNumberPackageState":{"3":false,"6":true,"10":false,"14":false,"18":false,"23":false,"28":false,"34":false,"40":false}})");
}

// At a period's end the tower starts over; a new period follows at once for
// a player at the unlock level, none below it.
class WinStreakPeriodEndTest : public WinStreakTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WinStreakPeriodEndTest, ThePeriodsEndStartsTheTowerOver) {
    const bool reached = GetParam();
    // The unlock level itself and the level just below it, the two sides of the limit.
    Start(reached ? kUnlockLevel : kUnlockLevel - 1);
    Streak().WinStreakLevelCount.Value(20);
    world->SendCommand(SetWinStreakPackageStateCommand(3, true));
    Streak().CurFirstAniShowed.Value(true);
    Streak().EndTime.Value(Tavol::Framework::TimeUtility().GetCurTimeNum() + 2);
    world->SendCommand(InitWinStreakTimerCommand());
    // Up to the tick that ends the period, and no further.
    for (int frame = 0; frame < 60 * 4 && Streak().WinStreakLevelCount.Value() != 0; ++frame) harness.StepFrames(1);
    EXPECT_EQ(Streak().WinStreakActivityEnable.Value(), reached);
    EXPECT_EQ(Streak().WinStreakLevelCount.Value(), 0);
    // The remaining time is back at the full length in both cases, even when no new period begins.
    EXPECT_EQ(Streak().CurActivityRemainingTime.Value(), WinStreakModel::DurationTimeWinStreakActivity);
    EXPECT_FALSE(*Streak().CurWinStreakPackageStorageState.Find(3));
    EXPECT_FALSE(Streak().CurFirstAniShowed.Value()) << "the opening scroll plays again";
    // Only a player at the unlock level gets a new end time, counted from the tick that closed the
    // old period.
    if (reached)
        EXPECT_EQ(Streak().EndTime.Value(),
                  Tavol::Framework::TimeUtility().GetCurTimeNum() + WinStreakModel::DurationTimeWinStreakActivity);
}

// Names the two runs by what the flag means, as gtest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(UnlockLevel, WinStreakPeriodEndTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Reached" : "NotReached"); });

}  // namespace
