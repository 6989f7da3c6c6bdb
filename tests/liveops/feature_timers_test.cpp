// The feature timers start-up sets going: what each catches up on from the
// stored state, whether it runs or waits, and how its ticks keep the state.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/global_config_func.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/free_pack_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "liveops/win_streak_model.h"
#include "puzzle/flow/game_data_model.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::Timer;

// Shared fixture of the timer tests. A test stores state through the models, sends an Init command
// as start-up does, then moves the clock by hand and reads the models again. Hearts are prop 1002
// and unlimited-heart units are prop 1006.
class FeatureTimersTest : public ::testing::Test {
protected:
    // The installed counters are lambdas that refer to a test's locals or to the fixture itself.
    // Emptying them after each test keeps the next one from calling into objects that are gone,
    // and gives it a start without counters.
    void TearDown() override { FreeClaimCounters::Install({}); }

    // Reads the clock anew at each call, so an expectation written with Now() after a step refers
    // to the moved time, not to the time of the set-up.
    int64_t Now() const { return Tavol::Framework::TimeUtility().GetCurTimeNum(); }
    GameDataModel& Data() { return world->Model<GameDataModel>(); }
    static int HeartCd() { return GlobalConfigFunc::instance().GetHeartCd(); }
    // The cap depends on the pass flag in the world: the cases below work out to 5 without the
    // pass and 8 with it. Read it after setting IsActivatedNutsPass, or the stored hearts are
    // measured against the wrong cap.
    int Cap() { return GetCurHeartLimitMaxCount(*world); }
    // A timer that was never created counts as not running, the same as a paused one, so a test
    // that expects no run accepts both.
    static bool Running(const std::shared_ptr<Timer>& timer) { return timer && !timer->IsPause(); }

    // Declared before the world because members are destroyed in reverse order: the harness and
    // its clock stay alive for as long as the world does.
    Tavol::Testing::Harness harness;
    std::unique_ptr<GarageTesting::World> world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
        w.With<GameDataModel>().With<NewbieModel>().With<WinStreakModel>().With<NutsTreasureModel>();
        w.With<NutsPassModel>().With<FreePackModel>();
    });
};

// --- Hearts

struct HeartCase {
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // characters googletest accepts in a name.
    const char* name;
    int belowCap;          // hearts held: the cap minus this
    int periodsAway;       // whole heart periods since the recovery started (plus 5 s)
    bool passBought;
    int expectedBelowCap;  // after the catch-up
    // True when the hearts are still below the cap after the catch-up, as only then is there
    // something left to recover.
    bool running;
};

class HeartRecoveryTest : public FeatureTimersTest, public ::testing::WithParamInterface<HeartCase> {};

// Sets hearts and recovery start as they would be found after a time away, runs the start-up
// command once and checks the granted hearts, the timer and the moved start.
TEST_P(HeartRecoveryTest, CatchesUpOnTheTimeAwayThenRunsOnlyBelowTheCap) {
    const HeartCase& c = GetParam();
    // The pass flag comes first because every Cap() below depends on it.
    world->Model<NutsPassModel>().IsActivatedNutsPass.Value(c.passBought);
    Data().SavePropCount(1002, Cap() - c.belowCap);
    // The 5 extra seconds are a part-period that must not be lost. With a 900 s period and two
    // periods away, the start lies 1805 s back and has to end up 5 s back. The product is widened
    // to 64 bits before it is subtracted.
    const int64_t start = Now() - int64_t{c.periodsAway} * HeartCd() - 5;
    Data().heartRecoveryStartTime.Value(start);

    world->SendCommand(InitHeartRecoveryTimerCommand());

    EXPECT_EQ(Data().GetPropCount(1002), Cap() - c.expectedBelowCap);
    EXPECT_EQ(Running(Data().HeartRecoveryTimer), c.running);
    if (c.running) {
        // The start moves on by the periods granted, keeping the part-period.
        EXPECT_EQ(Data().heartRecoveryStartTime.Value(), start + int64_t{c.periodsAway} * HeartCd());
    } else {
        // At the cap no next heart is due, which is stored as -1 and not as 0.
        EXPECT_EQ(Data().heartNextTime.Value(), -1);
    }
}

// TwoPeriodsAway is 3 below the cap, gains 2 and stays 1 below, so it runs. AwayLongerThanTheGap
// has 40 periods for a gap of 2 and stops at the cap. PassRaisesTheCap holds 6 of 8, gains 1 and
// still runs at 7, a count that would be over the plain cap of 5.
INSTANTIATE_TEST_SUITE_P(Cases, HeartRecoveryTest,
                         ::testing::Values(HeartCase{"FullStock", 0, 3, false, 0, false},
                                           HeartCase{"TwoPeriodsAway", 3, 2, false, 1, true},
                                           HeartCase{"AwayLongerThanTheGap", 2, 40, false, 0, false},
                                           HeartCase{"NotAPeriodYet", 1, 0, false, 1, true},
                                           HeartCase{"PassRaisesTheCap", 2, 1, true, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeatureTimersTest, SpendingFromAFullStockStartsAFreshPeriod) {
    // A full stock at start-up leaves the timer waiting, which is the state the spending below has
    // to wake it from.
    Data().SavePropCount(1002, Cap());
    world->SendCommand(InitHeartRecoveryTimerCommand());
    ASSERT_FALSE(Running(Data().HeartRecoveryTimer));

    // Moves the clock between start-up and spending. If the period were counted from start-up, the
    // start checked below would be 1000 s too old.
    harness.Clock().Advance(1000);
    // Saving the lower count is enough to start the timer; no command is sent again.
    Data().SavePropCount(1002, Cap() - 1);
    EXPECT_TRUE(Running(Data().HeartRecoveryTimer));
    EXPECT_EQ(Data().heartRecoveryStartTime.Value(), Now());

    // One whole period plus 1.5 s, so that the tick which grants the heart has surely run before
    // the count is read.
    harness.StepSeconds(HeartCd() + 1.5);
    EXPECT_EQ(Data().GetPropCount(1002), Cap());
    EXPECT_FALSE(Running(Data().HeartRecoveryTimer));
}

// --- Free claims

struct ClaimCase {
    const char* name;
    // The limit comes from the configuration and is not known when the table is written, so -1
    // stands in and the test replaces it with the configured limit.
    int todayCount;  // -1: limit reached
    bool cooledDown;
    // Whether the claim is open right after the start-up command, before any tick.
    bool unlocked;
    bool running;
};

class FreeClaimTest : public FeatureTimersTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(FreeClaimTest, TheFirstClaimOfADayIsOpenAtOnceAndTheLimitStopsTheClock) {
    const ClaimCase& c = GetParam();
    const int limit = GlobalConfigFunc::instance().GetFreeCoinLimit();
    int today = c.todayCount < 0 ? limit : c.todayCount;
    bool unlocked = false;
    // The factory is asked once per family and answers with a set of functions. These read and
    // write the locals above, so the test sees directly what the command does to the flag.
    FreeClaimCounters::Install([&](FreeClaimFamily family) {
        FreeClaimCounters counters;
        // The other families get an empty set, which leaves their timers without a profile to work
        // on.
        if (family != FreeClaimFamily::Coin) return counters;
        // No setter for the day's count is given, since nothing in this test claims a reward.
        counters.todayCount = [&] { return today; };
        counters.unlocked = [&] { return unlocked; };
        counters.setUnlocked = [&](bool on) { unlocked = on; };
        return counters;
    });
    const int cd = GlobalConfigFunc::instance().GetFreeCoinCd();
    // Either the whole cool-down and one second more have passed, or just 10 s of it.
    Data().freeCoinCountRecoveryStartTime.Value(c.cooledDown ? Now() - cd - 1 : Now() - 10);

    world->SendCommand(InitGainFreeCoinTimerCommand());

    EXPECT_EQ(unlocked, c.unlocked);
    EXPECT_EQ(Running(Data().GainFreeCoinTimer), c.running);
    // At the daily limit nothing is counted down, so the time to the next claim is stored as 0.
    if (!c.running) EXPECT_EQ(Data().freeCoinCountNextTime.Value(), 0);
    // Ten seconds of the cool-down had passed at start-up, so cd - 10 are left and stepping cd
    // seconds goes past the end with ten to spare.
    if (c.running && !c.unlocked) {
        // The claim opens once the cool-down has passed.
        harness.StepSeconds(cd);
        EXPECT_TRUE(unlocked);
    }
}

// FirstOfTheDay is still cooling down and opens all the same, because a count of 0 outweighs the
// cool-down. LimitReached has cooled down and stays shut, because the limit outweighs it too. The
// two cases between them have a count of 1, where the cool-down alone decides.
INSTANTIATE_TEST_SUITE_P(Cases, FreeClaimTest,
                         ::testing::Values(ClaimCase{"FirstOfTheDay", 0, false, true, true},
                                           ClaimCase{"CooledDown", 1, true, true, true},
                                           ClaimCase{"CoolingDown", 1, false, false, true},
                                           ClaimCase{"LimitReached", -1, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// This test installs no counters, as before a profile is loaded. The Init commands must cope with
// that and leave all three timers idle.
TEST_F(FeatureTimersTest, WithoutTheProfilesCountersTheClaimTimersWait) {
    world->SendCommand(InitGainFreeCoinTimerCommand());
    world->SendCommand(InitGainFreeSpinTimerCommand());
    world->SendCommand(InitGainFreeHeartTimerCommand());
    EXPECT_FALSE(Running(Data().GainFreeCoinTimer));
    EXPECT_FALSE(Running(Data().GainFreeSpinTimer));
    EXPECT_FALSE(Running(Data().GainFreeHeartTimer));
}

// --- Unlimited hearts

TEST_F(FeatureTimersTest, UnlimitedHeartUnitsBecomeTimeThatCountsDown) {
    const int64_t unit = GlobalConfigFunc::instance().GetNoLimitHeartDurationCd();
    // Two units are stored before the timer exists, so the Init command has to turn them into
    // time.
    Data().SavePropCount(1006, 2);
    world->SendCommand(InitNoLimitHeartTimerCommand());

    // The units are used up by the conversion. Were they left in the store, the next start would
    // grant the same time again.
    EXPECT_EQ(Data().GetPropCount(1006), 0);
    // With a unit of 300 s, two units give 600 s left and an end 600 s from now.
    EXPECT_EQ(Data().noLimitHeartNextTime.Value(), 2 * unit);
    EXPECT_EQ(Data().noLimitHeartEndTime.Value(), Now() + 2 * unit);
    EXPECT_TRUE(Data().IsNoLimitHeartState);
    EXPECT_TRUE(Running(Data().NoLimitHeartTimer));

    // Three and a half seconds hold three whole ticks; the half second keeps the check away from
    // the edge of a tick. Of 600 s, 597 are left.
    harness.StepSeconds(3.5);
    EXPECT_EQ(Data().noLimitHeartNextTime.Value(), 2 * unit - 3);
    // A unit granted later adds to the time left.
    Data().SavePropCount(1006, 1);
    // Once the timer is set up, saving the prop converts it at once: 597 s plus one unit of 300 s
    // make 897 s.
    EXPECT_EQ(Data().noLimitHeartNextTime.Value(), 3 * unit - 3);
    EXPECT_EQ(Data().GetPropCount(1006), 0);
}

// The stored end lies 10 s in the past. The time left is held at 0 and does not become -10, and
// the timer is not started.
TEST_F(FeatureTimersTest, UnlimitedHeartsThatRanOutWhileAwayStayOff) {
    Data().noLimitHeartStartTime.Value(Now() - 1000);
    Data().noLimitHeartEndTime.Value(Now() - 10);
    world->SendCommand(InitNoLimitHeartTimerCommand());
    EXPECT_EQ(Data().noLimitHeartNextTime.Value(), 0);
    EXPECT_FALSE(Running(Data().NoLimitHeartTimer));
}

// --- Event countdowns

struct Countdown {
    const char* name;
    // The accessors take the world as an argument because the parameters exist apart from it,
    // while each test builds a world of its own. They return references, so a test writes to the
    // model's stored property itself.
    std::function<Tavol::Framework::StoredBindableBooleanProperty&(GarageTesting::World&)> enable;
    std::function<Tavol::Framework::StoredLongProperty&(GarageTesting::World&)> endTime;
    std::function<Tavol::Framework::StoredBindableLongProperty&(GarageTesting::World&)> remaining;
    // Fetched again for each check, so that the timer looked at is the one the model holds after
    // its Init command.
    std::function<std::shared_ptr<Timer>(GarageTesting::World&)> timer;
    std::function<void(GarageTesting::World&)> init;
    // Length of the event in seconds. It limits the time taken from a stored end and is the full
    // clock an event starts over with.
    int64_t cap;
    // The end found at start-up waits for the first tick (and then starts
    // the event over with a full clock) instead of ending at once.
    bool endsAtFirstTick = false;
    // The free pack's hour ends with its timed reward back, the event still on.
    bool endSwitchesOff = true;
};

// The lambdas need the trailing auto& to hand out the model's own property; with a plain return
// type they would return a copy. The last value sets endsAtFirstTick.
Countdown WinStreak() {
    return {"WinStreak",
            [](GarageTesting::World& w) -> auto& { return w.Model<WinStreakModel>().WinStreakActivityEnable; },
            [](GarageTesting::World& w) -> auto& { return w.Model<WinStreakModel>().EndTime; },
            [](GarageTesting::World& w) -> auto& { return w.Model<WinStreakModel>().CurActivityRemainingTime; },
            [](GarageTesting::World& w) { return w.Model<WinStreakModel>().WinStreakTimer; },
            [](GarageTesting::World& w) { w.SendCommand(InitWinStreakTimerCommand()); },
            WinStreakModel::DurationTimeWinStreakActivity, true};
}
Countdown NutsPass() {
    // Leaves both flags at their defaults: the end is handled during the Init command and switches
    // the event off.
    return {"NutsPass",
            [](GarageTesting::World& w) -> auto& { return w.Model<NutsPassModel>().NutsPassActivityEnable; },
            [](GarageTesting::World& w) -> auto& { return w.Model<NutsPassModel>().EndTime; },
            [](GarageTesting::World& w) -> auto& { return w.Model<NutsPassModel>().CurActivityRemainingTime; },
            [](GarageTesting::World& w) { return w.Model<NutsPassModel>().NutsPassTimer; },
            [](GarageTesting::World& w) { w.SendCommand(InitNutsPassTimerCommand()); },
            NutsPassModel::DurationTimeNutsPassActivity};
}
Countdown FreePack() {
    // The two closing values are endsAtFirstTick and endSwitchesOff. The end is handled at once,
    // but the event stays on with its reward ready to be claimed.
    return {"FreePack",
            [](GarageTesting::World& w) -> auto& { return w.Model<FreePackModel>().FreePackActivityEnable; },
            [](GarageTesting::World& w) -> auto& { return w.Model<FreePackModel>().EndTime; },
            [](GarageTesting::World& w) -> auto& { return w.Model<FreePackModel>().CurRemainingTime; },
            [](GarageTesting::World& w) { return w.Model<FreePackModel>().FirstRewardTimer; },
            [](GarageTesting::World& w) { w.SendCommand(InitFreePackTimerCommand()); },
            FreePackModel::FirstRewardCD,
            false,
            false};
}

class EventCountdownTest : public FeatureTimersTest, public ::testing::WithParamInterface<Countdown> {};

TEST_P(EventCountdownTest, ARunningEventTakesItsTimeFromTheStoredEnd) {
    const Countdown& c = GetParam();
    // Both the switch and the end are stored before the Init command, as it works out the time
    // left from them.
    c.enable(*world).Value(true);
    c.endTime(*world).Value(Now() + 500);
    c.init(*world);
    EXPECT_EQ(c.remaining(*world).Value(), 500);
    EXPECT_TRUE(Running(c.timer(*world)));

    // Three ticks fit into 3.5 s, so 500 becomes 497.
    harness.StepSeconds(3.5);
    EXPECT_EQ(c.remaining(*world).Value(), 497);
    // The end stays equal to now plus the time left while the timer ticks, so a later start can
    // work out the same remainder from it.
    EXPECT_EQ(c.endTime(*world).Value(), Now() + 497);
}

TEST_P(EventCountdownTest, AnEndFarAheadIsCappedAtTheEventsLength) {
    const Countdown& c = GetParam();
    c.enable(*world).Value(true);
    // A stored end can lie further ahead than the event is long, for example after the clock was
    // set back. The remaining time is then cut to the cap and not taken as a hundred lengths.
    c.endTime(*world).Value(Now() + 100 * c.cap);
    c.init(*world);
    EXPECT_EQ(c.remaining(*world).Value(), c.cap);
}

// The events end in three ways: win streak at its first tick, pass during the Init command, and
// free pack by bringing its reward back. The branches follow the two flags in the parameter.
TEST_P(EventCountdownTest, AnEventThatEndedWhileAwayIsSwitchedOff) {
    const Countdown& c = GetParam();
    c.enable(*world).Value(true);
    c.endTime(*world).Value(Now() - 60);
    c.init(*world);
    if (c.endsAtFirstTick) {
        // Right after start-up the event is still on with 0 s left and its timer running; the tick
        // has yet to act on the end.
        EXPECT_EQ(c.remaining(*world).Value(), 0);
        EXPECT_TRUE(c.enable(*world).Value());
        EXPECT_TRUE(Running(c.timer(*world)));
        // Long enough for a single tick, which refills the clock to the full length and switches
        // the event off.
        harness.StepSeconds(1.1);
        EXPECT_EQ(c.remaining(*world).Value(), c.cap);
        EXPECT_FALSE(c.enable(*world).Value());
    }
    // Holds for all three ways of ending, so it stands outside the branches.
    EXPECT_FALSE(Running(c.timer(*world)));
    if (c.endsAtFirstTick) return;
    if (c.endSwitchesOff) {
        EXPECT_EQ(c.remaining(*world).Value(), 0);
        EXPECT_FALSE(c.enable(*world).Value());
        return;
    }
    // The timed reward is back and waits for its claim to start the next hour.
    FreePackModel& pack = world->Model<FreePackModel>();
    // The event is still on and its clock is full but not running: the countdown waits until the
    // reward is claimed.
    EXPECT_TRUE(c.enable(*world).Value());
    EXPECT_EQ(c.remaining(*world).Value(), FreePackModel::FirstRewardCD);
    EXPECT_TRUE(pack.IsFirstRewardCanClaim.Value());
}

TEST_P(EventCountdownTest, AnEventSwitchedOffWaitsAndRunsWhenSwitchedOn) {
    const Countdown& c = GetParam();
    // The event has not been switched on yet. The Init command still creates what is needed for
    // the switch to start it later.
    c.init(*world);
    EXPECT_FALSE(Running(c.timer(*world)));
    // The end is stored before the switch because switching on reads it. In the other order the 90
    // s would not be there yet when the timer starts.
    c.endTime(*world).Value(Now() + 90);
    // Setting the property is enough to start the countdown; the Init command is not sent again.
    c.enable(*world).Value(true);
    EXPECT_TRUE(Running(c.timer(*world)));
    EXPECT_EQ(c.remaining(*world).Value(), 90);
}

INSTANTIATE_TEST_SUITE_P(Events, EventCountdownTest, ::testing::Values(WinStreak(), NutsPass(), FreePack()),
                         [](const auto& info) { return std::string(info.param.name); });

// Sends the Init command three times on one world, so each run has to work from the state stored
// at that moment and not from the run before.
TEST_F(FeatureTimersTest, TheNewbiePackCountsOnlyOnceShown) {
    NewbieModel& newbie = world->Model<NewbieModel>();
    world->SendCommand(InitNewbiePackTimerCommand());
    EXPECT_FALSE(Running(newbie.NewbiePackTimer));

    newbie.AlreadyDisplayed.Value(true);
    // Ten durations ahead, so the countdown has to be cut to one.
    newbie.EndTime.Value(Now() + 10 * NewbieModel::NewbiePackDuration);
    world->SendCommand(InitNewbiePackTimerCommand());
    EXPECT_TRUE(Running(newbie.NewbiePackTimer));
    EXPECT_EQ(newbie.NewbiePackCountdown.Value(), NewbieModel::NewbiePackDuration);
    EXPECT_EQ(Timer::Exist(newbie.NewbiePackTimer), true);

    // An end one second ago is over: the countdown reads 0 and the pack is marked as done.
    newbie.EndTime.Value(Now() - 1);
    world->SendCommand(InitNewbiePackTimerCommand());
    EXPECT_EQ(newbie.NewbiePackCountdown.Value(), 0);
    EXPECT_TRUE(newbie.TimeIsUpOrPurchased.Value());
}

TEST_F(FeatureTimersTest, TheWeeklyTreasureOpensFromMondayNoonToSundayMidnight) {
    NutsTreasureModel& treasure = world->Model<NutsTreasureModel>();
    // 2026-01-01 is a Thursday: inside the window.
    world->SendCommand(InitNutsTreasureTimerCommand());
    // One tick runs, at one second past midnight.
    harness.StepSeconds(1.5);
    EXPECT_TRUE(treasure.NutsTreasureActivityEnable.Value());
    // Thursday 00:00 + 1 s to Monday 00:00.
    EXPECT_EQ(treasure.CurPhaseRemainingTime.Value(), 4 * 86400 - 1);

    // Monday morning: the window is closed and the phase starts afresh.
    treasure.SetTreasureItemState(static_cast<TreasureIndex>(0), static_cast<TreasureState>(2));
    // Jumps past the end of the phase to a Monday before noon, when the next window has not
    // opened. The state set above belongs to the old phase and has to be gone after the tick.
    harness.Clock().SetUtcMillis(1767600000000LL);  // 2026-01-05 08:00 UTC
    harness.StepSeconds(1.5);
    EXPECT_FALSE(treasure.NutsTreasureActivityEnable.Value());
    // Checks that the old state was cleared and leaves open which state an item starts with.
    EXPECT_NE(treasure.NutsTreasureStateConfig().TreasureStatesDic.at(static_cast<TreasureIndex>(0)),
              static_cast<TreasureState>(2));
}

// --- Hearts against the clock, the free claims and the 7-day counter

struct AwayCase {
    const char* name;
    int hearts;
    int64_t secondsAway;  // negative: the clock was set back
    bool passBought;
    int expectedHearts;
    int64_t expectedStartShift;  // from the stored start; -1: restarted at now
};

class HeartsAwayTest : public FeatureTimersTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(HeartsAwayTest, StartUpGrantsTheWholePeriodsAwayUpToTheCap) {
    const AwayCase& c = GetParam();
    // The table below is worked out for a period of 900 s. Stopping here points at a changed
    // configuration instead of at five puzzling failures.
    ASSERT_EQ(HeartCd(), 900);
    world->Model<NutsPassModel>().IsActivatedNutsPass.Value(c.passBought);
    Data().SavePropCount(1002, c.hearts);
    // A negative time away puts the start in the future, as it looks after the clock was set back.
    const int64_t start = Now() - c.secondsAway;
    Data().heartRecoveryStartTime.Value(start);

    world->SendCommand(InitHeartRecoveryTimerCommand());

    EXPECT_EQ(Data().GetPropCount(1002), c.expectedHearts);
    // Reaching the cap restarts the period at now, since time beyond a full stock is not saved up.
    // Below the cap the start moves by the whole periods granted.
    EXPECT_EQ(Data().heartRecoveryStartTime.Value(), c.expectedStartShift < 0 ? Now() : start + c.expectedStartShift);
    // With the start 5000 s ahead, 5900 s would be left until the next heart. The tick cuts that
    // to one period from now, so a clock set back costs the player 900 s at most.
    if (c.secondsAway < 0) {
        // The first tick finds more than a period left and starts it afresh.
        harness.StepSeconds(1.05);
        EXPECT_EQ(Data().heartRecoveryStartTime.Value(), Now());
        EXPECT_EQ(Data().heartNextTime.Value(), HeartCd());
    }
}

// Three hours are 12 periods, so 1 heart would become 13 and is held at 5, or at 8 with the pass.
// Twenty minutes are one period and 300 s: 2 hearts, with the start moved by 900. Seven hearts are
// above the cap and neither cut nor added to, and their start stays.
INSTANTIATE_TEST_SUITE_P(Cases, HeartsAwayTest,
                         ::testing::Values(AwayCase{"ThreeHours", 1, 3 * 3600, false, 5, -1},
                                           AwayCase{"TwentyMinutes", 1, 20 * 60, false, 2, 900},
                                           AwayCase{"ThreeHoursWithThePassCapEight", 1, 3 * 3600, true, 8, -1},
                                           AwayCase{"AboveTheCapIsKept", 7, 3 * 3600, false, 7, 0},
                                           AwayCase{"ClockSetBack", 2, -5000, false, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeatureTimersTest, HeartsStillFlyingInAreNotRecoveredAsWell) {
    // Four stored, three pending from a fly-in: recovery tops up the stored
    // count alone, so the landing of the three does not grant them twice.
    Data().SavePropCount(1002, 4);
    Data().SavePropCatchCount(1002, 3);
    // One whole period has passed, worth one heart.
    Data().heartRecoveryStartTime.Value(Now() - HeartCd() - 5);
    world->SendCommand(InitHeartRecoveryTimerCommand());
    // The stored count goes from 4 to 5 although 4 and the 3 pending are already above the cap.
    // Pending hearts are left out of the recovery.
    EXPECT_EQ(Data().GetStoredPropCount(1002), Cap());
    // Landing adds the pending hearts on top of the stored ones, and the cap does not cut them: 5
    // and 3 make 8.
    Data().FlushPropCatchData(1002);
    EXPECT_EQ(Data().GetPropCount(1002), Cap() + 3);
}

// Counters for all three families, held by the fixture.
class FreeClaimCountersTest : public FeatureTimersTest {
protected:
    // The family's number is the index into the two arrays, so the enum values must stay within 0
    // to 2. It is captured by value because the parameter is gone by the time the functions are
    // called.
    void SetUp() override {
        FreeClaimCounters::Install([this](FreeClaimFamily family) {
            const int i = static_cast<int>(family);
            FreeClaimCounters counters;
            counters.todayCount = [this, i] { return today[i]; };
            counters.setTodayCount = [this, i](int count) { today[i] = count; };
            counters.unlocked = [this, i] { return unlocked[i]; };
            counters.setUnlocked = [this, i](bool on) { unlocked[i] = on; };
            return counters;
        });
    }
    // All counts start at 0, so each family begins with the first claim of the day, which is open
    // without a cool-down.
    int today[3] = {0, 0, 0};
    bool unlocked[3] = {false, false, false};
};

TEST_F(FreeClaimCountersTest, AFreeHeartIsNotCountedWhileHeartsAreFull) {
    const int heart = static_cast<int>(FreeClaimFamily::Heart);
    world->SendCommand(InitGainFreeHeartTimerCommand());
    ASSERT_TRUE(unlocked[heart]);

    // With full hearts the claim is refused before anything is recorded: the count stays 0 and the
    // claim stays open for later.
    Data().SavePropCount(1002, Cap());
    EXPECT_FALSE(ClaimFreeReward(*world, FreeClaimFamily::Heart));
    EXPECT_EQ(today[heart], 0);
    EXPECT_TRUE(unlocked[heart]);

    // With room for one heart the same claim goes through. It is counted and locked, and the
    // cool-down starts from now.
    Data().SavePropCount(1002, Cap() - 1);
    EXPECT_TRUE(ClaimFreeReward(*world, FreeClaimFamily::Heart));
    EXPECT_EQ(today[heart], 1);
    EXPECT_FALSE(unlocked[heart]);
    EXPECT_EQ(Data().freeHeartCountRecoveryStartTime.Value(), Now());
}

TEST_F(FreeClaimCountersTest, TheFreeHeartRunsAgainAfterADayRolloverWhileTheGameRuns) {
    const int heart = static_cast<int>(FreeClaimFamily::Heart);
    const int limit = GlobalConfigFunc::instance().GetFreeHeartLimit();
    const int cd = GlobalConfigFunc::instance().GetFreeHeartCd();
    world->SendCommand(InitGainFreeHeartTimerCommand());
    for (int i = 0; i < limit; ++i) {
        // Empties the hearts before each claim, as a full stock would refuse it and the limit
        // would not be reached.
        Data().SavePropCount(1002, 0);
        // Jumps over the cool-down without running frames; the short step after it gives the timer
        // the tick that opens the claim.
        harness.Clock().Advance(cd + 1);
        harness.StepSeconds(1.05);
        ASSERT_TRUE(ClaimFreeReward(*world, FreeClaimFamily::Heart)) << "claim " << i;
    }
    // The day's limit is used up, so the claim is refused and the timer has stopped.
    EXPECT_FALSE(ClaimFreeReward(*world, FreeClaimFamily::Heart));
    EXPECT_FALSE(Running(Data().GainFreeHeartTimer));

    today[heart] = 0;  // the rollover
    // A changed count does not wake a stopped timer by itself. This call is what sets it going
    // after the day has changed.
    ResumeFreeClaimTimersWhenNewDay(*world);
    EXPECT_TRUE(Running(Data().GainFreeHeartTimer));
    // Two ticks pass with a count of 0 and the claim stays shut. This differs from start-up, where
    // a count of 0 opens it at once.
    harness.StepSeconds(2.05);
    EXPECT_FALSE(unlocked[heart]);  // not before its cool-down since the last claim
    harness.StepSeconds(cd);
    EXPECT_TRUE(unlocked[heart]);
}

TEST_F(FreeClaimCountersTest, WithoutASpinCoolDownOnlyTheDailyLimitGatesTheSpin) {
    const int spin = static_cast<int>(FreeClaimFamily::Spin);
    today[spin] = 1;
    // The last spin was this very second. An open claim after the Init command therefore shows
    // that no cool-down is applied.
    Data().freeSpinCountRecoveryStartTime.Value(Now());
    world->SendCommand(InitGainFreeSpinTimerCommand());
    EXPECT_TRUE(unlocked[spin]);
    EXPECT_TRUE(world->SendQuery(IsCanUseSpin()));
    // One spin is already counted, so two more bring the count to the daily limit of 3.
    for (int i = 1; i < 3; ++i) ASSERT_TRUE(ClaimFreeReward(*world, FreeClaimFamily::Spin));
    EXPECT_EQ(today[spin], 3);
    EXPECT_FALSE(world->SendQuery(IsCanUseSpin()));
    EXPECT_FALSE(ClaimFreeReward(*world, FreeClaimFamily::Spin));
}

TEST_F(FeatureTimersTest, UnlimitedTopUpsAddToTheTimeLeftOrStartFromNow) {
    const int64_t unit = GlobalConfigFunc::instance().GetNoLimitHeartDurationCd();
    // The expected values 700 and 600 below rest on a unit of 300 s.
    ASSERT_EQ(unit, 300);
    struct Case {
        int64_t leftBefore;
        int64_t expectedLeft;
        bool startMoves;
    };
    // With 100 s left, two units make 700 s and the stretch keeps its start. With 0 s left nothing
    // is running, so the 600 s begin a new stretch whose start is now.
    for (const Case& c : {Case{100, 700, false}, Case{0, 600, true}}) {
        const int64_t start = Now() - 1000;
        Data().noLimitHeartStartTime.Value(start);
        Data().noLimitHeartEndTime.Value(Now() + c.leftBefore);
        world->SendCommand(InitNoLimitHeartTimerCommand());
        ASSERT_EQ(Data().noLimitHeartNextTime.Value(), c.leftBefore);
        Data().SavePropCount(1006, 2);
        EXPECT_EQ(Data().noLimitHeartNextTime.Value(), c.expectedLeft) << c.leftBefore;
        EXPECT_EQ(Data().noLimitHeartEndTime.Value(), Now() + c.expectedLeft);
        EXPECT_EQ(Data().noLimitHeartStartTime.Value(), c.startMoves ? Now() : start);
        // The next case needs a world whose unlimited hearts have not been topped up yet. The two
        // models named here are enough for it.
        world = std::make_unique<GarageTesting::World>(
            [](GarageTesting::World& w) { w.With<GameDataModel>().With<NutsPassModel>(); });
    }
}

TEST_F(FeatureTimersTest, UnlimitedTimeInTheBackgroundIsDeductedOnReturn) {
    Data().SavePropCount(1006, 2);
    world->SendCommand(InitNoLimitHeartTimerCommand());
    ASSERT_EQ(Data().noLimitHeartNextTime.Value(), 600);
    // 200 s in the background: the wall clock moves, no frame runs.
    harness.Clock().SetUtcMillis(harness.Clock().UtcMillis() + 200'000);
    // The first tick after the return takes off the 200 s away and its own second: 600 - 201 =
    // 399.
    harness.StepSeconds(1.05);
    EXPECT_EQ(Data().noLimitHeartNextTime.Value(), 399);
    EXPECT_EQ(Data().noLimitHeartEndTime.Value(), Now() + 399);
    // A clock set back does not give the time back.
    harness.Clock().SetUtcMillis(harness.Clock().UtcMillis() - 3'600'000);
    harness.StepSeconds(1.05);
    // After the clock went back an hour, the tick takes off one second and no more: 399 becomes
    // 398, not 3998.
    EXPECT_EQ(Data().noLimitHeartNextTime.Value(), 398);
}

TEST_F(FeatureTimersTest, TheSevenDayRewardIsDueOncePerCalendarDay) {
    int count = 0;
    int64_t time = 0;
    // The four functions are matched by position: read count, write count, read time, write time.
    DayRewardRecord::Install({[&] { return count; }, [&](int c) { count = c; }, [&] { return time; },
                              [&](int64_t t) { time = t; }});
    EXPECT_TRUE(world->SendQuery(CanRefreshDayRewardQuery()));  // never claimed
    world->SendCommand(AddDayRewardCountCommand());
    EXPECT_EQ(world->SendQuery(GetDayRewardCountQuery()), 1);
    EXPECT_EQ(time, Now());
    // The harness clock starts at midnight, so 23 hours later it is still the same calendar day.
    harness.Clock().Advance(23 * 3600);  // 23:00 the same day
    EXPECT_FALSE(world->SendQuery(CanRefreshDayRewardQuery()));
    // One second past midnight the reward is due again, although only a little over 24 hours have
    // passed; the date decides.
    harness.Clock().Advance(3600 + 1);
    EXPECT_TRUE(world->SendQuery(CanRefreshDayRewardQuery()));
    harness.Clock().Advance(3 * 86400);  // missed days do not reset the count
    world->SendCommand(AddDayRewardCountCommand());
    EXPECT_EQ(world->SendQuery(GetDayRewardCountQuery()), 2);
    // The record refers to this test's locals, and the fixture's TearDown clears just the
    // free-claim counters, so it has to be emptied here.
    DayRewardRecord::Install({});
}

}  // namespace
