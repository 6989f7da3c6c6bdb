// The hall features' rules: the 7-day cycle, the wheel's weights and labels,
// the heart refill, the free pack's availability and badge, and the texts of
// the unlock pop-ups.
#include <gtest/gtest.h>

#include <memory>

#include "config/config_model.h"
#include "hall/add_heart_panel.h"
#include "hall/day_reward_panel.h"
#include "hall/spin_panel.h"
#include "hall/unlock_panels.h"
#include "liveops/free_pack_commands.h"
#include "liveops/free_pack_model.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// When a reward is due the day is claimed % 7 + 1, so 13 claims give 7 and 14 give 1. When none is
// due it is the day last claimed, claimed % 7 with 0 read as 7, so the panel does not jump ahead
// on the day of the claim.
TEST(DayRewardRules, TheCycleFollowsTheClaims) {
    struct Case {
        int claimed;
        bool canRefresh;
        int dayTh;
        bool due;
    } cases[] = {
        {0, true, 1, true},    // the first open ever: day 1 is due
        {0, false, 7, false},  // nothing claimed and nothing due shows the end of a cycle
        {2, true, 3, true},   {3, false, 3, false}, {6, true, 7, true},
        {7, false, 7, false},  // the day of the seventh claim shows day 7
        {7, true, 1, true},    // then the cycle starts over
        {13, true, 7, true},  {14, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "claimed " << c.claimed << " due " << c.canRefresh);
        const DayRewardDay day = WhichDay(c.claimed, c.canRefresh);
        EXPECT_EQ(day.dayTh, c.dayTh);
        EXPECT_EQ(day.due, c.due);
    }
}

// Both lists stand on day 3 and differ in whether it has been claimed: three claims with nothing
// due, against two claims with one due. Index i is day i + 1, so day 3 is index 2.
TEST(DayRewardRules, ItemStatesAroundTheCurrentDay) {
    const std::vector<DayItemState> claimedDay3 = DayItemStates(WhichDay(3, false));
    const std::vector<DayItemState> dueDay3 = DayItemStates(WhichDay(2, true));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const GainState wantClaimed = i < 3 ? GainState::Gained : GainState::GainWill;
        EXPECT_EQ(claimedDay3[i].state, wantClaimed);
        EXPECT_EQ(claimedDay3[i].maskHidden, i == 2) << "the day just claimed has no dark mask";
        const GainState wantDue = i < 2 ? GainState::Gained : i == 2 ? GainState::Gaining : GainState::GainWill;
        EXPECT_EQ(dueDay3[i].state, wantDue);
        EXPECT_FALSE(dueDay3[i].maskHidden);
    }
    // Doubling applies to the whole reward, props as well as coins.
    EXPECT_EQ(Doubled({{1001, 50}, {1003, 1}}), (HallPanelKit::Reward{{1001, 100}, {1003, 2}}));
}

// Builds a wheel where only the weights matter; the ids run from 1 to 8 and the coins from 10 to
// 80. A refused table is reported here, and the default one returned in its place lets the calling
// test run on.
SpinTable Table(std::array<int, 8> weights) {
    std::array<SpinTable::Slot, 8> slots{};
    for (int i = 0; i < 8; ++i) slots[i] = {i + 1, 1001, 10 * (i + 1), weights[i]};
    auto table = SpinTable::FromSlots(slots);
    EXPECT_TRUE(table.has_value());
    return table.value_or(SpinTable{});
}

TEST(SpinRules, TheWeightedPickFallsOnTheSlotWhoseRunningSumPassesTheDraw) {
    const SpinTable table = Table({500, 100, 100, 100, 100, 50, 40, 10});
    EXPECT_EQ(table.Cumulative(), (std::array<int, 8>{500, 600, 700, 800, 900, 950, 990, 1000}));
    EXPECT_EQ(table.Total(), 1000);
    // The draws sit on the edges of the running sums. 499 is below 500 and stays on slot 0, while
    // 500 is not below it and moves to slot 1, whose sum is 600.
    const std::pair<int, int> draws[] = {{0, 0}, {499, 0}, {500, 1}, {899, 4}, {949, 5}, {950, 6}, {989, 6}, {999, 7}};
    for (const auto& [r, slot] : draws) EXPECT_EQ(table.PickSlot(r), slot) << "r = " << r;
    // The running sums are 0, then 300 six times, then 1000. A draw of 0 does not fall below the
    // first sum, so it passes the empty slot 0, and 300 passes all the empty slots up to 7.
    const SpinTable gaps = Table({0, 300, 0, 0, 0, 0, 0, 700});
    for (int r : {0, 299}) EXPECT_EQ(gaps.PickSlot(r), 1);
    for (int r : {300, 999}) EXPECT_EQ(gaps.PickSlot(r), 7) << "a slot of weight 0 is never picked";
}

TEST(SpinRules, ATableNoSlotCanComeFromIsRefused) {
    // All weights are 0, so there is no range to draw from.
    std::array<SpinTable::Slot, 8> zero{};
    EXPECT_FALSE(SpinTable::FromSlots(zero).has_value());
    std::array<SpinTable::Slot, 8> negative{};
    negative[0].weight = 1000;
    // The weights still add up to 999 here. A positive total is not enough: one negative weight
    // would make the running sums fall.
    negative[3].weight = -1;
    EXPECT_FALSE(SpinTable::FromSlots(negative).has_value());
    EXPECT_TRUE(SpinTable::FromGameTables().has_value()) << "the shipped table is usable";
}

// For prop 1006 the table gives seconds. The label turns them into minutes, and the grant divides
// them by the seconds one unit lasts: 1800 / 300 = 6. Other props are granted as they are counted.
TEST(SpinRules, LabelsAndGrants) {
    struct Case {
        int propId, count;
        const char* label;
        int granted;
    } cases[] = {{1006, 1800, "30m", 6}, {1006, 900, "15m", 3}, {1001, 50, "50", 50}, {1003, 1, "x1", 1}, {1005, 2, "x2", 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpinTable::SlotLabel(c.propId, c.count), c.label);
        EXPECT_EQ(SpinTable::Grant(c.propId, c.count, 300), std::make_pair(c.propId, c.granted));
    }
    EXPECT_EQ(SpinTable::Grant(1006, 1800, 0).second, 0) << "no duration configured: no division by zero";
}

// The refill is the target minus the hearts, kept between 0 and the target. -2 hearts give 5 and
// not 7, and 8 hearts give 0 and not -3.
TEST(AddHeartRules, ARefillFillsUpToTheTargetAndNeverTakesHearts) {
    const std::pair<int, int> cases[] = {{0, 5}, {-2, 5}, {1, 4}, {4, 1}, {5, 0}, {8, 0}};
    for (const auto& [hearts, refill] : cases) EXPECT_EQ(AddHeartRefillCount(5, hearts), refill) << hearts << " hearts";
}

TEST(UnlockRules, PropAndFeatureTexts) {
    EXPECT_EQ(UnlockPropTextsOf(1003).nameKey, "unlocked_prop_pop_hole");
    EXPECT_EQ(UnlockPropTextsOf(1004).desKey, "unlocked_prop_pop_des_hammer");
    EXPECT_EQ(UnlockPropTextsOf(1005).nameKey, "unlocked_prop_toolbox");
    // Coins have no unlock pop-up, so the lookup answers with empty keys.
    EXPECT_TRUE(UnlockPropTextsOf(1001).nameKey.empty());
    EXPECT_EQ(NewFeatureFirstPageOf(cfg::UnlockType::FEATURE_SYMBOL).desKey, "new_feature_symbol_des");
    EXPECT_EQ(NewFeatureFirstPageOf(cfg::UnlockType::FEATURE_LOCK).icon, "common/texture/new_feature/new_feature_key_lock.png");
    // Types without a page of their own still get usable content: the wheel gets a general text
    // here, and the guide lookup below falls back to the shaped screw's container.
    EXPECT_EQ(NewFeatureFirstPageOf(cfg::UnlockType::SPIN).desKey, "continue");
    EXPECT_EQ(NewFeatureGuidePageOf(cfg::UnlockType::FEATURE_SYMBOL).container, "ctn_shapedScrew");
    EXPECT_EQ(NewFeatureGuidePageOf(cfg::UnlockType::FEATURE_SYMBOL).titleKey, "feature_shaped_screw");
    EXPECT_EQ(NewFeatureGuidePageOf(cfg::UnlockType::FEATURE_SHIFT).titleKey, "feature_hatch_door");
    EXPECT_EQ(NewFeatureGuidePageOf(cfg::UnlockType::RATE_US).container, "ctn_shapedScrew");
}

// A small world with just the two models these rules read. The harness is declared before the
// world, so it is built first and destroyed last. The A/B source is process-wide and is emptied
// after each test.
class FreePackRulesTest : public ::testing::Test {
protected:
    void TearDown() override { FreePackAbSource::Install({}); }
    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<ConfigModel>().With<FreePackModel>(); }};
};

// With a server value of 0 the player's group decides and only group 2 sees the pack. The value 2
// shows it to both groups, 1 hides it from both, and an unknown value such as 3 hides it even from
// group 2.
TEST_F(FreePackRulesTest, AvailabilityIsTheServerSwitchElseTheAbGroup) {
    struct Case {
        int server, group;
        bool shown;
    } cases[] = {{0, 1, false}, {0, 2, true}, {1, 1, false}, {1, 2, false}, {2, 1, true}, {2, 2, true}, {3, 2, false}};
    // The event stays switched on for the whole table, so the server value and the group alone
    // decide each row.
    world.Model<FreePackModel>().FreePackActivityEnable.Value(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "server " << c.server << " group " << c.group);
        world.Model<ConfigModel>().CommonConfig.isHaveFreePackActivity = c.server;
        // The installed function keeps its own copy of the group, so it does not depend on the
        // loop's row.
        const int group = c.group;
        FreePackAbSource::Install([group] { return group; });
        EXPECT_EQ(world.SendQuery(IsHaveFreePackActivityBigABTestQuery{}), c.shown);
        EXPECT_EQ(world.SendQuery(IsCanShowFreePackQuery{}), c.shown);
    }
    world.Model<FreePackModel>().FreePackActivityEnable.Value(false);
    EXPECT_FALSE(world.SendQuery(IsCanShowFreePackQuery{})) << "the event's own switch comes first";
}

// Walks the badge through a day: 5 at the start, 4 once the timed reward is used, 0 after four
// ads, and 1 when the timer has run out again. The ad index starts at 1, so four steps bring it to
// 5, past the last ad.
TEST_F(FreePackRulesTest, TheBadgeCountsTheUnclaimedRewards) {
    FreePackModel& pack = world.Model<FreePackModel>();
    pack.ResetDataWhenNewDay();
    pack.IsFirstRewardCanClaim.Value(false);
    pack.ResetDataWhenTimeIsUp();
    EXPECT_EQ(pack.CanClaimRewardCount.Value(), 5) << "a fresh day: the timed reward and four ads";
    world.SendCommand(ContinueFreePackTimerCommand{});
    EXPECT_EQ(pack.CanClaimRewardCount.Value(), 4);
    for (int i = 0; i < 4; ++i) world.SendCommand(AddFreePackRewardIndexCommand{});
    EXPECT_EQ(pack.CanClaimFreeRewardIndex.Value(), 5);
    EXPECT_EQ(pack.CanClaimRewardCount.Value(), 0);
    pack.ResetDataWhenTimeIsUp();
    EXPECT_EQ(pack.CanClaimRewardCount.Value(), 1) << "all ads claimed: only the timed reward";
    EXPECT_EQ(world.SendQuery(GetFreePackRewardDataFromIndexQuery(3)), (std::map<int, int>{{1006, 3}}));
    // An index outside the pack gives an empty map, which callers can treat as no reward.
    EXPECT_TRUE(world.SendQuery(GetFreePackRewardDataFromIndexQuery(9)).empty());
}

// Starts from a finished day with the badge at 0. The reset must recount by itself, and it leaves
// the timed reward's flag alone: four ads come back either way, with a fifth reward only if the
// timed one was already waiting.
TEST_F(FreePackRulesTest, ADayRolloverWhileRunningRefreshesTheBadge) {
    FreePackModel& pack = world.Model<FreePackModel>();
    for (bool timedAvailable : {false, true}) {
        SCOPED_TRACE(timedAvailable);
        pack.CanClaimFreeRewardIndex.Value(5);
        pack.CanClaimRewardCount.Value(0);
        pack.IsFirstRewardCanClaim.Value(timedAvailable);
        pack.ResetDataWhenNewDay();
        EXPECT_EQ(pack.CanClaimFreeRewardIndex.Value(), 1);
        EXPECT_EQ(pack.CanClaimRewardCount.Value(), timedAvailable ? 5 : 4);
    }
}

}  // namespace
