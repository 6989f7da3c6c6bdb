// Dynamic difficulty: the capability bounds at start, the digit arithmetic,
// the win and fail streaks, the heart-loss rule, the returning player, the
// snapshot, the file lookups and the plan queries on short and empty plans.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/kv_store.h"
#include "puzzle/difficulty/dynamic_diff_commands.h"
#include "puzzle/difficulty/dynamic_diff_func.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_model.h"
#include "tests/framework/log_capture.h"
#include "tests/puzzle/puzzle_models_fixture.h"

namespace Tavol::Common {
namespace {

using PuzzleTest::PlanRowFields;
using DynamicDiffTest = PuzzleTest::PuzzleModelsTest;

// --- Start-up bounds -------------------------------------------------------------

TEST_F(DynamicDiffTest, StartUpBringsEachCapabilityIntoItsBounds) {
    // An empty optional means the key is not written at all, which is how a fresh install looks.
    struct Case {
        std::optional<int> normal, hard, superHard;
        int normalAfter, hardAfter, superHardAfter;
    };
    // The ranges are 0 to 199 for normal, 110 to 279 for hard and 280 to 349 for super hard. A
    // stored 250 in normal comes out as 199, and a stored 50 in hard as 110.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, 0, 110, 280},  // fresh install
        {250, 150, 300, 199, 150, 300},
        {-3, 50, 400, 0, 110, 349},
        {199, 279, 349, 199, 279, 349},
    };
    for (const Case& c : cases) {
        // The store is reset for each case and filled before Start, since the bounds are applied
        // to what is stored at that moment.
        Engine::SetPrefs(nullptr);
        if (c.normal) Engine::Prefs().SetInt("DynamicDiffModel.UserCapabilityInNormal", *c.normal);
        if (c.hard) Engine::Prefs().SetInt("DynamicDiffModel.UserCapabilityInHard", *c.hard);
        if (c.superHard) Engine::Prefs().SetInt("DynamicDiffModel.UserCapabilityInSuperHard", *c.superHard);
        Start();
        EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), c.normalAfter);
        EXPECT_EQ(Diff().UserCapabilityInHard.Value(), c.hardAfter);
        EXPECT_EQ(Diff().UserCapabilityInSuperHard.Value(), c.superHardAfter);
        // The bounded value must reach the store too, not just the model.
        EXPECT_EQ(Engine::Prefs().GetInt("DynamicDiffModel.UserCapabilityInHard"), c.hardAfter);
    }
}

// --- Digit arithmetic ------------------------------------------------------------

TEST(CapabilityDigits, UnitsAndTensAreAddedApart) {
    struct Case {
        int old, change, expected;
    };
    // The units and the tens are added separately and each sum stops at 0, with no borrowing. For
    // 45 - 17 the units give 5 - 7, so 0, and the tens 40 - 10, so 30. For 5 - 10 the units stay 5
    // and the tens stop at 0. Upwards it is plain addition: 99 + 1 is 90 + 10 = 100.
    const std::vector<Case> cases = {
        {45, 7, 52},   {45, -7, 40}, {45, -17, 30}, {45, 20, 65}, {5, -10, 5},
        {5, -6, 0},    {0, -10, 0},  {99, 1, 100},  {19, -19, 0}, {123, -45, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.old) + " + " + std::to_string(c.change));
        EXPECT_EQ(AddCapabilityDigits(c.old, c.change), c.expected);
    }
}

TEST_F(DynamicDiffTest, OneChangeIsBoundedRemembersTheOldValueAndReportsTheDifference) {
    struct Case {
        int type, old, change, expected, reported;
    };
    // The digit sum comes first, then the bounds of the type, and the report is the new value
    // minus the old one rather than the change asked for. Type 1 at 195 plus 9 gives 204, is held
    // at 199 and reports 4; type 2 at 115 minus 10 gives 105, is raised to 110 and reports -5.
    const std::vector<Case> cases = {
        {1, 45, 7, 52, 7},      {1, 45, -17, 30, -15},  {1, 199, 30, 199, 0},  {1, 195, 9, 199, 4},
        {2, 115, -10, 110, -5}, {2, 270, 30, 279, 9},   {3, 300, -25, 280, -20}, {3, 345, 8, 349, 4},
    };
    Start();
    auto ability = Record<AbilityChangeValueTypeTAEvent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ": " + std::to_string(c.old) + " + " + std::to_string(c.change));
        Diff().CapabilityOfType(c.type)->Value(c.old);
        // Cleared after the old value is set, so only the command's own record is counted.
        ability->clear();
        Arch().SendCommand(DDUpdateUserCapabilityByLevelTypeCommand(c.type, c.change, DDAbilityChangeType::Win));
        EXPECT_EQ(Diff().CapabilityOfType(c.type)->Value(), c.expected);
        // The last value is the one before the change, even where the bound lets nothing move, as
        // with 199 plus 30.
        EXPECT_EQ(Diff().LastCapabilityOfType(c.type)->Value(), c.old);
        ASSERT_EQ(ability->size(), 1u);
        EXPECT_EQ((*ability)[0].abilityChangeValueType, 1);
        EXPECT_EQ((*ability)[0].difficultyType, c.type);
        EXPECT_EQ((*ability)[0].abilityChangeValue, c.reported);
    }
}

// A type outside 1 to 3 has no capability to change, yet one record is still sent. The two 4s
// expected below are unrelated: one is the type passed in, the other the number reported for the
// cause Heart.
TEST_F(DynamicDiffTest, UnknownTypeChangesNothingAndReportsZero) {
    Start();
    auto ability = Record<AbilityChangeValueTypeTAEvent>();
    Arch().SendCommand(DDUpdateUserCapabilityByLevelTypeCommand(4, 30, DDAbilityChangeType::Heart));
    EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), 0);
    EXPECT_EQ(Diff().UserCapabilityInHard.Value(), 110);
    ASSERT_EQ(ability->size(), 1u);
    EXPECT_EQ((*ability)[0].difficultyType, 4);
    EXPECT_EQ((*ability)[0].abilityChangeValue, 0);
    EXPECT_EQ((*ability)[0].abilityChangeValueType, 4);
}

// --- Streaks ---------------------------------------------------------------------

TEST_F(DynamicDiffTest, WinStreakAddsTheExtraChangeAndStartsAgain) {
    // After the level number, level id and difficulty come 2 for a level with dynamic difficulty,
    // the type 1, the change for a win (2), the win streak length (3) and its extra change (5),
    // then the fail streak length and its change.
    SetPlan({{1, 10001, 0, 2, 1, 2, 3, 5, 0, 0}});
    Start();
    Diff().UserCapabilityInNormal.Value(10);
    auto ability = Record<AbilityChangeValueTypeTAEvent>();
    auto changed = Record<DDUserCapabilityChangeEvent>();
    struct Step {
        int capability, cause, streak;
    };
    // The third win reaches the length 3, so it adds 2 and the extra 5 in one change: 14 becomes
    // 21 under cause 2, and the count returns to 0. The fourth win is then an ordinary one again.
    const std::vector<Step> wins = {{12, 1, 1}, {14, 1, 2}, {21, 2, 0}, {23, 1, 1}};
    for (const Step& s : wins) {
        ability->clear();
        Arch().SendCommand(DDChangeUserCapacityAfterWinCommand(1));
        EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), s.capability);
        ASSERT_EQ(ability->size(), 1u);
        EXPECT_EQ((*ability)[0].abilityChangeValueType, s.cause);
        EXPECT_EQ(Level().GameDDWinStreakCount.Value(), s.streak);
    }
    // One change event for each win, whether or not it completed a streak.
    EXPECT_EQ(changed->size(), 4u);
    EXPECT_EQ((*changed)[0].levelNum, 1);
}

TEST_F(DynamicDiffTest, FailStreakChangesOnlyExactlyAtItsLength) {
    // The fail streak length is 2 and its change -10.
    SetPlan({{1, 10001, 0, 2, 1, 2, 9, 0, 2, -10}});
    Start();
    Diff().UserCapabilityInNormal.Value(50);
    Level().GameDDWinStreakCount.Value(4);
    // The second fail takes 50 to 40. The count is not reset there but runs on to 3 and 4, which
    // no longer equal 2, so later fails in the same streak change nothing.
    const std::vector<int> afterEachGiveUp = {50, 40, 40, 40};
    for (std::size_t i = 0; i < afterEachGiveUp.size(); ++i) {
        SCOPED_TRACE(i + 1);
        Arch().SendCommand(DDChangeUserCapacityAfterFailCommand(1));
        EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), afterEachGiveUp[i]);
        EXPECT_EQ(Level().GameDDFailStreakCount.Value(), static_cast<int>(i) + 1);
        // The win streak was set to 4 beforehand, so 0 here shows that a fail ends it.
        EXPECT_EQ(Level().GameDDWinStreakCount.Value(), 0);
    }
    // A win puts the fail count back to 0, from where a new streak can reach the length 2 again.
    Arch().SendCommand(DDChangeUserCapacityAfterWinCommand(1));
    EXPECT_EQ(Level().GameDDFailStreakCount.Value(), 0);
}

// Both stored kinds, 0 and 1, are tried. The streak lengths are 1 and the changes are not 0, so a
// single win or fail treated as dynamic would show in the values.
TEST_F(DynamicDiffTest, WinOnALevelPlayedAsStoredOnlyRecordsTheLastValue) {
    for (int isFixLevel : {0, 1}) {
        SCOPED_TRACE(isFixLevel);
        Engine::SetPrefs(nullptr);
        SetPlan({{1, 10001, 0, isFixLevel, 2, 5, 1, 5, 1, -5}});
        Start();
        Diff().UserCapabilityInHard.Value(150);
        // Set apart from the current 150, so that the copy into the last value can be seen.
        Diff().LastUserCapabilityInHard.Value(120);
        Level().GameDDWinStreakCount.Value(1);
        Level().GameDDFailStreakCount.Value(2);
        Arch().SendCommand(DDChangeUserCapacityAfterWinCommand(1));
        Arch().SendCommand(DDChangeUserCapacityAfterFailCommand(1));
        EXPECT_EQ(Diff().UserCapabilityInHard.Value(), 150);
        EXPECT_EQ(Diff().LastUserCapabilityInHard.Value(), 150);
        EXPECT_EQ(Level().GameDDWinStreakCount.Value(), 1);
        EXPECT_EQ(Level().GameDDFailStreakCount.Value(), 2);
    }
}

// --- Plan queries on missing rows ------------------------------------------------

TEST_F(DynamicDiffTest, PlanQueriesAnswerTheFallbackForMissingRows) {
    // Rows 1, 2 and 5: three rows, so min(level, count) can name the missing row 3.
    std::vector<PlanRowFields> gapped = {{1, 10001, 1, 2, 2}, {2, 10002, 0, 1, 3}, {5, 10005, 0, 2, 3}};
    // The level id, the difficulty, the count, contains and dynamic are what the plan queries
    // should answer for levelNum; ddType is the capability type, 0 for none.
    struct Case {
        const char* name;
        std::vector<PlanRowFields> plan;
        int group;
        int levelNum;
        int levelId, difficulty, count;
        bool contains, dynamic;
        int ddType;
    };
    // Only the type query falls back to another row, row min(level, count). Level 9 in a plan of
    // two rows reads row 2 and gets type 3, while its id and difficulty are 0. In the gapped plan
    // min(9, 3) names row 3, which is missing, so the type is 0, although row 5 exists.
    const std::vector<Case> cases = {
        {"row 1", gapped, 1, 1, 10001, 1, 3, true, true, 2},
        {"row 2", gapped, 1, 2, 10002, 0, 3, true, false, 3},
        {"past the plan reads the last row", {{1, 10001, 0, 2, 2}, {2, 10002, 0, 2, 3}}, 1, 9, 0, 0, 2, false, false, 3},
        {"missing row of a gapped plan", gapped, 1, 4, 0, 0, 3, false, false, 0},
        {"min(level, count) lands on the gap", gapped, 1, 9, 0, 0, 3, false, false, 0},
        {"empty plan", {}, 1, 1, 0, 0, 0, false, false, 0},
        {"group without a plan", gapped, 13, 1, 0, 0, 0, false, false, 0},
        {"group not assigned yet", gapped, 0, 1, 0, 0, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plan and the group must be in place before Start, so that the models begin with
        // them.
        SetPlan(c.plan);
        group = c.group;
        Start();
        EXPECT_EQ(Arch().SendQuery(GetCurPlanTbLevelDifficultyLevelId(c.levelNum)), c.levelId);
        EXPECT_EQ(Arch().SendQuery(GetCurPlanTbLevelDifficultyLevelDifficulty(c.levelNum)), c.difficulty);
        EXPECT_EQ(Arch().SendQuery(GetCurPlanTbLevelDifficultyContentCount()), c.count);
        EXPECT_EQ(Arch().SendQuery(IsCurPlanTbLevelDifficultyContainKeys(c.levelNum)), c.contains);
        EXPECT_EQ(Arch().SendQuery(IsCurrentLevelNeedDynamicDiffQuery(c.levelNum)), c.dynamic);
        EXPECT_EQ(Arch().SendQuery(GetDynamicDiffTypeQuery(c.levelNum)), c.ddType);
        // A level without a type reads capability 0 and its win moves nothing.
        const int capability = Arch().SendQuery(GetUserDDCapabilityInLevelQuery(c.levelNum));
        // 110 and 280 are the lower bounds that a fresh start gives types 2 and 3. The store is
        // not reset between the cases, so these numbers also depend on no earlier win having moved
        // a capability.
        EXPECT_EQ(capability, c.ddType == 2 ? 110 : c.ddType == 3 ? 280 : 0);
        Arch().SendCommand(DDChangeUserCapacityAfterWinCommand(c.levelNum));
        EXPECT_EQ(Arch().SendQuery(GetUserDDCapabilityInLevelQuery(c.levelNum)), capability);
    }
}

// --- Heart loss ------------------------------------------------------------------

class HeartLossTest : public DynamicDiffTest {
protected:
    // The heart rules live in one shared instance, so the loaded ones are put aside here and
    // restored in TearDown; otherwise later tests in the same process would run on these made-up
    // rules.
    void SetUp() override {
        DynamicDiffTest::SetUp();
        mSaved = DynamicDiffFunc::instance().DDHeartConfigList;
        DDHeartConfig file;
        // The fields are the number of wins today that switches the rule off, the heart counts
        // that trigger it, how often each may fire in a run, and the changes for types 1, 2 and 3.
        file.data[1] = DDHeartData{5, {3, 1}, 1, -10, 0, -15};
        file.data[2] = DDHeartData{5, {2}, 0, -10, -10, -10};
        file.data[3] = DDHeartData{5, {2}, 1, -7, -7, -7};
        DynamicDiffFunc::instance().DDHeartConfigList.assign(12, DDHeartConfig{});
        // Slot 0 belongs to group 1. The other eleven groups stay empty.
        DynamicDiffFunc::instance().DDHeartConfigList[0] = file;
    }
    void TearDown() override {
        DynamicDiffFunc::instance().DDHeartConfigList = mSaved;
        DynamicDiffTest::TearDown();
    }
    std::vector<DDHeartConfig> mSaved;
};

// Covers one firing, the limit for the same heart count, another heart count, and a restart.
TEST_F(HeartLossTest, RuleFiresOncePerHeartCountPerRun) {
    Start();
    Diff().UserCapabilityInNormal.Value(50);
    Diff().UserCapabilityInSuperHard.Value(320);
    auto ability = Record<AbilityChangeValueTypeTAEvent>();
    // Three hearts is a trigger count. Normal goes from 50 to 40. Super hard gets -15 by digits:
    // 320 has units 0, which can't drop, so only the tens fall and it ends at 310, not 305.
    Arch().SendCommand(DDMinusHeartChangeUserCapabilityCommand(3));
    EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), 40);
    EXPECT_EQ(Diff().UserCapabilityInHard.Value(), 110);
    EXPECT_EQ(Diff().UserCapabilityInSuperHard.Value(), 310);
    // A type whose change is 0 still gets its last-value and a record of 0.
    EXPECT_EQ(Diff().LastUserCapabilityInHard.Value(), 110);
    ASSERT_EQ(ability->size(), 3u);
    EXPECT_EQ((*ability)[1].difficultyType, 2);
    EXPECT_EQ((*ability)[1].abilityChangeValue, 0);
    EXPECT_EQ((*ability)[0].abilityChangeValueType, 4);
    // Firings are counted by heart count, which is why 3 being used up does not stop 1.
    EXPECT_EQ(Diff().DDHeartMinusRecord.at(3), 1);

    ability->clear();
    Arch().SendCommand(DDMinusHeartChangeUserCapabilityCommand(3));  // used up for this run
    EXPECT_TRUE(ability->empty());
    EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), 40);
    Arch().SendCommand(DDMinusHeartChangeUserCapabilityCommand(1));  // another heart count fires
    EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), 30);

    // The capability is stored and survives the restart at 30, while the firing record does not,
    // so the same heart count takes it on to 20.
    Start();  // a restart forgets the firings
    Arch().SendCommand(DDMinusHeartChangeUserCapabilityCommand(3));
    EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), 20);
}

TEST_F(HeartLossTest, TodaysRuleAnswersTable) {
    struct Case {
        const char* name;
        int day, todayWins, heartCount, type;
        int expected;
    };
    // Day 0 is read as day 1, and a day past the file as its last one, so day 9 uses day 3 and its
    // -7. The rule holds while today's wins are below 5: 4 still gives -10 and 5 gives 0. On day 2
    // the heart count matches, but the rule allows 0 firings.
    const std::vector<Case> cases = {
        {"first day, trigger count", 1, 0, 3, 1, -10},
        {"day 0 reads day 1", 0, 0, 1, 3, -15},
        {"not a trigger count", 1, 0, 4, 1, 0},
        {"enough wins today", 1, 5, 3, 1, 0},
        {"one win short", 1, 4, 3, 1, -10},
        {"type outside 1..3", 1, 0, 3, 4, 0},
        {"trigger count 0 never fires", 2, 0, 2, 1, 0},
        {"days past the file use its last day", 9, 0, 2, 2, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dayCount = c.day;
        Start();
        // Set after Start, directly on the running model, so that each case has its own count of
        // wins.
        Level().TodayGameVictoryCount.Value(c.todayWins);
        EXPECT_EQ(Arch().SendQuery(GetTodayDDHeartMinusCapabilityQuery(c.type, c.heartCount)), c.expected);
    }
}

TEST_F(HeartLossTest, SpendingAHeartRunsTheRule) {
    Start();
    Diff().UserCapabilityInNormal.Value(50);
    // One heart of four is spent, and the rule looks at the three that remain, a trigger count on
    // day 1. Counting the hearts before the loss would give 4 and no change.
    Data().SavePropCount(PropID::HeartId, 4);
    Arch().SendCommand(DecreasePropCountCommand(PropID::HeartId, 1, PropConsumeType::HeartLack));
    EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), 40);
    EXPECT_EQ(Diff().DDHeartMinusRecord.count(3), 1u);
}

// --- Returning player and snapshot -----------------------------------------------

TEST_F(DynamicDiffTest, ReturningPlayerMovesAllThreeTypesExceptOnTheFirstLaunch) {
    struct Case {
        int launches;
        int normal, hard, superHard;
        std::size_t records;
    };
    // On the first launch nothing moves and nothing is reported. From the second, each type loses
    // 10 and sends its own record, so 30 becomes 20 and three records are expected.
    const std::vector<Case> cases = {{1, 30, 150, 300, 0}, {2, 20, 140, 290, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launches);
        Engine::SetPrefs(nullptr);
        launchGameNum = c.launches;
        Start();
        // These are written after Start, which has already applied the bounds, and before
        // recording begins, so the records come from the command alone.
        Diff().UserCapabilityInNormal.Value(30);
        Diff().UserCapabilityInHard.Value(150);
        Diff().UserCapabilityInSuperHard.Value(300);
        auto ability = Record<AbilityChangeValueTypeTAEvent>();
        Arch().SendCommand(DDChangeReturnUserCapabilityCommand());
        EXPECT_EQ(Diff().UserCapabilityInNormal.Value(), c.normal);
        EXPECT_EQ(Diff().UserCapabilityInHard.Value(), c.hard);
        EXPECT_EQ(Diff().UserCapabilityInSuperHard.Value(), c.superHard);
        ASSERT_EQ(ability->size(), c.records);
        for (const auto& record : *ability) EXPECT_EQ(record.abilityChangeValueType, 5);
    }
}

TEST_F(DynamicDiffTest, SnapshotKeepsTheValuesOfTheLevelStart) {
    // The queries take a level number, not a type, so the plan has one level for each type: level
    // 2 leads to the hard values.
    SetPlan({{1, 10001, 0, 2, 1}, {2, 10002, 0, 2, 2}, {3, 10003, 0, 2, 3}});
    Start();
    Diff().UserCapabilityInNormal.Value(12);
    Diff().UserCapabilityInHard.Value(130);
    Diff().UserCapabilityInSuperHard.Value(300);
    Diff().LastUserCapabilityInNormal.Value(7);
    Diff().LastUserCapabilityInHard.Value(125);
    Diff().LastUserCapabilityInSuperHard.Value(290);
    // Copies the current and the last value of all three types. It has to run before the change
    // below, which must not show in the copies.
    Arch().SendCommand(DDUpdateEnterGameUserCapabilityCommand());
    Diff().UserCapabilityInNormal.Value(40);  // moved during the level
    const std::vector<std::pair<int, int>> enterGame = {{1, 12}, {2, 130}, {3, 300}};
    const std::vector<std::pair<int, int>> enterGameLast = {{1, 7}, {2, 125}, {3, 290}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Arch().SendQuery(GetUserEnterGameDDCapabilityInLevelQuery(enterGame[i].first)), enterGame[i].second);
        EXPECT_EQ(Arch().SendQuery(GetUserEnterGameDDLastCapabilityInLevelQuery(enterGameLast[i].first)),
                  enterGameLast[i].second);
    }
    // The live query sees the 40, while the snapshot of the same level still answers 12.
    EXPECT_EQ(Arch().SendQuery(GetUserDDCapabilityInLevelQuery(1)), 40);
    EXPECT_EQ(Arch().SendQuery(GetUserDDLastCapabilityInLevelQuery(2)), 125);
}

// --- File lookups ----------------------------------------------------------------

TEST(DynamicDiffFuncTest, CapabilityPicksPreAndPostLists) {
    struct Case {
        int capability, pre, post;
    };
    // The capability is first held within 0 to 349. The units digit then picks the pre list and
    // the rest, divided by 10, the post list: 45 gives 5 and 4, 110 gives 0 and 11, and 400 counts
    // as 349 and gives 9 and 34.
    const std::vector<Case> cases = {{349, 9, 34}, {0, 0, 0}, {400, 9, 34}, {-5, 0, 0}, {45, 5, 4}, {110, 0, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capability);
        EXPECT_EQ(DynamicDiffFunc::DiffIndexOfCapability(c.capability), std::make_pair(c.pre, c.post));
    }
    DynamicDiffFunc func;
    func.PreDifficulty.data[5].diffData = {1, 2};
    func.PostDifficulty.data[4].diffData = {3};
    auto lists = func.GetCurrentDynamicDiffList(5, 4);
    EXPECT_EQ(lists.first, (std::vector<int>{1, 2}));
    EXPECT_EQ(lists.second, (std::vector<int>{3}));
    // Neither index has an entry here, and each half of the pair comes back empty rather than as
    // an empty list.
    lists = func.GetCurrentDynamicDiffList(6, 34);
    EXPECT_FALSE(lists.first.has_value());
    EXPECT_FALSE(lists.second.has_value());
}

TEST(DynamicDiffFuncTest, BoxColourListsRepeatPastTheFile) {
    DynamicDiffFunc func;
    func.BoxColorConfigList.assign(12, BoxColorConfig{});
    // Each list holds its own key, so the answer shows which entry was read. Slot 2 is group 3.
    for (int key = 1; key <= 20; ++key) func.BoxColorConfigList[2].data[key].colorList = {key};
    struct Case {
        int group, levelNum;
        std::optional<int> key;
    };
    // Past the twenty entries the levels start again at 1: 21 reads entry 1, and 45 reads (45 - 1)
    // % 20 + 1 = 5. Level 0 is read as level 1.
    const std::vector<Case> cases = {
        {3, 1, 1}, {3, 2, 2}, {3, 20, 20}, {3, 21, 1}, {3, 45, 5}, {3, 0, 1},
        {1, 1, std::nullopt},   // a group whose file has no entries
        {13, 1, std::nullopt},  // no such group
        {0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.levelNum));
        auto list = func.GetBoxColorList(c.group, c.levelNum);
        ASSERT_EQ(list.has_value(), c.key.has_value());
        if (list) EXPECT_EQ(*list, std::vector<int>{*c.key});
    }
}

TEST(DynamicDiffFuncTest, HeartRulesByDayStopAtTheLastDay) {
    DynamicDiffFunc func;
    func.DDHeartConfigList.assign(12, DDHeartConfig{});
    // The win count serves as a mark here: it holds the day, so the answer shows which day's rule
    // was found.
    for (int day = 1; day <= 7; ++day) func.DDHeartConfigList[0].data[day].todayPassLevelCount = day;
    struct Case {
        int group, day;
        std::optional<int> ruleDay;
    };
    // Unlike the box colours, the days do not repeat: day 9 stays on day 7. A group with an empty
    // file and a group that doesn't exist both give no rule.
    const std::vector<Case> cases = {{1, 0, 1}, {1, 1, 1}, {1, 3, 3}, {1, 7, 7}, {1, 9, 7},
                                     {2, 1, std::nullopt}, {13, 1, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.day));
        auto rule = func.GetDDHeartDataByDay(c.group, c.day);
        ASSERT_EQ(rule.has_value(), c.ruleDay.has_value());
        if (rule) EXPECT_EQ(rule->todayPassLevelCount, *c.ruleDay);
    }
}

TEST(DynamicDiffFuncTest, OnlyAGroupFileNameReloadsThatGroup) {
    struct Case {
        const char* name;
        int reloadedSlot;  // -1: nothing changes
    };
    // The number must be 1 to 12, written without a leading zero, and goes to the slot one below
    // it, so "BoxColor12" fills slot 11. "BoxColor03" is turned down although it would read as 3.
    const std::vector<Case> cases = {
        {"BoxColor3", 2}, {"BoxColor12", 11}, {"BoxColor13", -1}, {"BoxColor", -1},
        {"BoxColor0", -1}, {"BoxColor03", -1}, {"BoxColorX", -1}, {"DDHeart3", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicDiffFunc func;
        func.BoxColorConfigList.assign(12, BoxColorConfig{});
        func.UpdateBoxColorConfig(c.name);
        // The slots start empty, so a filled one is one that was reloaded. All twelve are looked
        // at, to catch a load into the wrong slot.
        for (int slot = 0; slot < 12; ++slot)
            EXPECT_EQ(func.BoxColorConfigList[slot].data.empty(), slot != c.reloadedSlot) << "slot " << slot;
    }
    DynamicDiffFunc heart;
    // With just two slots, "DDHeart3" is a valid name for a group the list doesn't hold. It must
    // be ignored and must not make the list grow.
    heart.DDHeartConfigList.assign(2, DDHeartConfig{});
    heart.UpdateDDHeartConfig("DDHeart3");  // the list holds no group 3: nothing
    heart.UpdateDDHeartConfig("DDHeart2");
    EXPECT_TRUE(heart.DDHeartConfigList[0].data.empty());
    EXPECT_FALSE(heart.DDHeartConfigList[1].data.empty());
    EXPECT_EQ(heart.DDHeartConfigList.size(), 2u);
}

TEST_F(DynamicDiffTest, DownloadCommandsReloadTheNamedGroupOnly) {
    Start();
    DynamicDiffFunc& func = DynamicDiffFunc::instance();
    // The commands work on the shared instance, so both lists are kept and put back at the end.
    // The checks in between are EXPECTs, which don't leave the test on a failure, so the restoring
    // lines are reached.
    const std::vector<BoxColorConfig> savedColours = func.BoxColorConfigList;
    const std::vector<DDHeartConfig> savedHearts = func.DDHeartConfigList;
    // Emptied first, so that a reload can be seen: group 3 is slot 2 and group 5 is slot 4. Slot 3
    // is emptied to show that a box colour name sent through the heart command leaves the colours
    // alone.
    func.BoxColorConfigList[2].data.clear();
    func.BoxColorConfigList[3].data.clear();
    func.DDHeartConfigList[4].data.clear();
    Arch().SendCommand(UpdateBoxColorConfigCommand("BoxColor3", "{}"));
    Arch().SendCommand(UpdateDDHeartConfigCommand("DDHeart5", "{}"));
    Arch().SendCommand(UpdateDDHeartConfigCommand("BoxColor4", "{}"));  // not a heart-loss file
    EXPECT_FALSE(func.BoxColorConfigList[2].data.empty());
    EXPECT_TRUE(func.BoxColorConfigList[3].data.empty());
    EXPECT_FALSE(func.DDHeartConfigList[4].data.empty());
    func.BoxColorConfigList = savedColours;
    func.DDHeartConfigList = savedHearts;
}

// Every built-in file loads and answers for every group.
TEST(DynamicDiffFuncTest, BuiltInFilesCoverEveryGroupAndIndex) {
    // Reads the shared instance as it stands, so it relies on the tests that change the rules
    // having put them back.
    DynamicDiffFunc& func = DynamicDiffFunc::instance();
    ASSERT_EQ(func.BoxColorConfigList.size(), 12u);
    ASSERT_EQ(func.DDHeartConfigList.size(), 12u);
    // These ranges are the ones DiffIndexOfCapability can give, 0 to 9 and 0 to 34, so every
    // capability from 0 to 349 finds both of its lists.
    for (int pre = 0; pre <= 9; ++pre) EXPECT_TRUE(func.GetCurrentDynamicDiffList(pre, 0).first.has_value()) << pre;
    for (int post = 0; post <= 34; ++post)
        EXPECT_TRUE(func.GetCurrentDynamicDiffList(0, post).second.has_value()) << post;
    for (int group = 1; group <= 12; ++group) {
        EXPECT_TRUE(func.GetBoxColorList(group, 1).has_value()) << group;
        EXPECT_TRUE(func.GetDDHeartDataByDay(group, 1).has_value()) << group;
    }
}

}  // namespace
}  // namespace Tavol::Common
