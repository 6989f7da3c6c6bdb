// Level lookup: the playable total against the plan and the level set (500
// and 600 rows, a gap in the ids), numbers past the end, missing ids, empty
// and gapped plans, time limits, boss levels and the victory switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/board_puzzle_common_config.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "tests/framework/log_capture.h"
#include "tests/puzzle/puzzle_models_fixture.h"

namespace Tavol::Common {
namespace {

using PuzzleTest::IdRun;
using PuzzleTest::LevelSetWithIds;
using PuzzleTest::PlanRowFields;
using PuzzleTest::SimplePlan;
using LevelQueriesTest = PuzzleTest::PuzzleModelsTest;

// Matched as a substring of the captured log. In the table below it is expected exactly where the
// total comes out smaller than the number of plan rows: 500 against 600 warns, while 600 levels
// against 500 rows does not.
constexpr const char* kCountWarning = "levelDifficultMapCount != maxExistLevelID";

TEST_F(LevelQueriesTest, TotalIsTheUnbrokenRunOfIdsLimitedToThePlan) {
    std::vector<int> withGap = IdRun(10001, 10500);
    // The id must be present, because erasing the end iterator is undefined. Without 10250 the
    // unbroken run is 10001 to 10249, which gives the total of 249; the 250 ids after the gap add
    // nothing.
    withGap.erase(std::find(withGap.begin(), withGap.end(), 10250));
    struct Case {
        const char* name;
        std::vector<int> ids;
        int planRows;
        int total;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"500 levels, 500 rows", IdRun(10001, 10500), 500, 500, false},
        {"500 levels, 600 rows", IdRun(10001, 10500), 600, 500, true},
        {"600 levels, 500 rows", IdRun(10001, 10600), 500, 500, false},
        {"a gap at 10250", withGap, 500, 249, true},
        {"no 10001", IdRun(10002, 10500), 500, 0, true},
        {"empty plan", IdRun(10001, 10010), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its plan before Start and installs its level set after it. The names are
        // traced because all cases share the same two checks.
        SetPlan(SimplePlan(c.planRows));
        Start();
        Level().SetBoardPuzzleGameLevelConfig(LevelSetWithIds(c.ids));
        // Built after the level set is in place, so the warning that is checked comes from the
        // query and not from loading.
        Testing::LogCapture log;
        EXPECT_EQ(Arch().SendQuery(GetTotalLevelCountQuery()), c.total);
        EXPECT_EQ(log.Contains(kCountWarning), c.warned);
    }
}

// The plan has 20 rows but no level set is installed, so the plan alone yields no playable level.
// The level data query then answers null and logs why, rather than falling back to some id.
TEST_F(LevelQueriesTest, TotalIsZeroBeforeTheLevelSetLoads) {
    SetPlan(SimplePlan(20));
    Start();
    EXPECT_EQ(Arch().SendQuery(GetTotalLevelCountQuery()), 0);
    Testing::LogCapture log;
    EXPECT_EQ(Arch().SendQuery(GetCurLevelDataQuery(1)), nullptr);
    EXPECT_TRUE(log.Contains("GetCurLevelDataQuery allCfg = null"));
}

TEST_F(LevelQueriesTest, NumbersAroundTheEndOfTheLevels) {
    // Plan ids run backwards so the answer shows which row was read.
    std::vector<PlanRowFields> plan;
    // Row n names id 10501 - n, so level 1 reads 10500 and level 250 reads 10251. With ids in
    // rising order, a fallback id built from the number would look the same as the id read from
    // the row.
    for (int n = 1; n <= 500; ++n) plan.push_back({n, 10501 - n});
    SetPlan(plan);
    Start();
    Level().SetBoardPuzzleGameLevelConfig(LevelSetWithIds(IdRun(10001, 10500)));
    struct Case {
        int levelNum;
        int current, lastComplete;
        bool finished;
    };
    // The current number is held at the total of 500, while the last completed one is the stored
    // number minus one. At 500 that gives 500 and 499 and the game is unfinished; at 501 both are
    // 500 and it is finished.
    const std::vector<Case> cases = {{1, 1, 0, false}, {2, 2, 1, false}, {500, 500, 499, false}, {501, 500, 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNum);
        Level().SetLevelNum(c.levelNum);
        EXPECT_EQ(Arch().SendQuery(GetCurLevelNumberQuery()), c.current);
        EXPECT_EQ(Arch().SendQuery(GetCurLastCompleteLevelNumberQuery()), c.lastComplete);
        EXPECT_EQ(Arch().SendQuery(IsFinishLastLevel()), c.finished);
    }
    struct IdCase {
        int levelNum;
        const char* id;
    };
    // Numbers past the end, 501 and 900, answer with 10001, the id in row 500. Zero gives the same
    // id and not 10500, the id of level 1.
    const std::vector<IdCase> ids = {{1, "10500"}, {250, "10251"}, {500, "10001"}, {501, "10001"}, {900, "10001"},
                                     {0, "10001"}};
    for (const IdCase& c : ids) {
        SCOPED_TRACE(c.levelNum);
        EXPECT_EQ(Arch().SendQuery(GetCurLevelIDStringQuery(c.levelNum)), c.id);
        const GameChildLevelData* level = Arch().SendQuery(GetCurLevelDataQuery(c.levelNum));
        // The assertion ends the test on a null level, so the dereference below is not reached.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(std::to_string(level->limitTime), c.id);  // the fixture marks each level with its id
    }
}

TEST_F(LevelQueriesTest, MissingLevelIdFallsBackToTheNumbersOwnId) {
    std::vector<PlanRowFields> plan = SimplePlan(10);
    // The vector counts from zero, so index 2 is the row of level 3.
    plan[2].levelId = 99999;  // level 3 names a level the set lacks
    SetPlan(plan);
    Start();
    Level().SetBoardPuzzleGameLevelConfig(LevelSetWithIds(IdRun(10001, 10010)));
    Testing::LogCapture log;
    const GameChildLevelData* level = Arch().SendQuery(GetCurLevelDataQuery(3));
    ASSERT_NE(level, nullptr);
    // Id 99999 is not in the set, so the answer is built from the number instead: 10000 + 3 =
    // 10003. The log line checked next shows that the first lookup did fail.
    EXPECT_EQ(level->limitTime, 10003);
    EXPECT_TRUE(log.Contains("StartGameCommand allCfg.data.TryGetValue = null"));

    // With no playable run (10001 missing) the fallback id is missing too: nothing.
    Level().SetBoardPuzzleGameLevelConfig(LevelSetWithIds({10002, 10003}));
    EXPECT_EQ(Arch().SendQuery(GetCurLevelDataQuery(3)), nullptr);
}

// An empty plan, or one without a row for the total, still names a level to play.
TEST_F(LevelQueriesTest, PlansWithoutTheRowOfTheTotalAnswerAFallbackId) {
    // The set used below holds ten levels, so the four rows make the total 4. That is a number
    // this plan has no row for, since its last row is level 5.
    std::vector<PlanRowFields> gapped = {{1, 10001}, {2, 10002}, {3, 10003}, {5, 10005}};  // 4 rows, no row 4
    struct Case {
        const char* name;
        std::vector<PlanRowFields> plan;
        int levelNum;
        const char* id;
        bool warned;
    };
    // Level 9 is limited to 4, finds no row 4 and gets 10000 + 4 = 10004; level 4 gets there
    // directly. The empty plan has a total of 0 and still answers 10001, the first level, not
    // 10003.
    const std::vector<Case> cases = {
        {"gapped plan, own row", gapped, 2, "10002", false},
        {"gapped plan, row of the total missing", gapped, 9, "10004", true},
        {"gapped plan, own row missing", gapped, 4, "10004", true},
        {"empty plan", {}, 3, "10001", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPlan(c.plan);
        Start();
        Level().SetBoardPuzzleGameLevelConfig(LevelSetWithIds(IdRun(10001, 10010)));
        Testing::LogCapture log;
        EXPECT_EQ(Arch().SendQuery(GetCurLevelIDStringQuery(c.levelNum)), c.id);
        // Checked before the level data query runs, so that query cannot supply the warning.
        EXPECT_EQ(log.Contains("GetCurLevelIDStringQuery"), c.warned);
        const GameChildLevelData* level = Arch().SendQuery(GetCurLevelDataQuery(c.levelNum));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(std::to_string(level->limitTime), c.id);
    }
}

TEST_F(LevelQueriesTest, TimeLimitAndBossAnswersAreForTheNumberGiven) {
    std::vector<PlanRowFields> plan = SimplePlan(3);
    // Index 1 is level 2, the same level that gets the time limit below, so one row of the table
    // covers both positive answers.
    plan[1].difficulty = 1;
    SetPlan(plan);
    Start();
    // Filled by hand because the fixture's own level sets store the id in limitTime, which would
    // not do for testing real limits.
    GameLevelConfig set;
    GameChildLevelData plain;
    plain.limitTime = 45;  // ignored without the flag
    GameChildLevelData timed;
    timed.haveTimeLimit = true;
    timed.limitTime = 90;
    set.Set("10001", plain);
    set.Set("10002", timed);
    set.Set("10003", plain);
    Level().SetBoardPuzzleGameLevelConfig(set);
    // The current level stays 1 while levels 1 to 4 are asked about, so an answer taken from the
    // current level instead of the argument would fail for level 2. Level 4 lies past the three
    // rows and has neither a limit nor the difficult mark.
    Level().SetLevelNum(1);
    struct Case {
        int levelNum;
        bool limited;
        int seconds;
        bool difficult;
    };
    const std::vector<Case> cases = {{1, false, 0, false}, {2, true, 90, true}, {3, false, 0, false},
                                     {4, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNum);
        EXPECT_EQ(Arch().SendQuery(IsLimitTimeLevelQuery(c.levelNum)), c.limited);
        EXPECT_EQ(Arch().SendQuery(GetLimitTimeLevelSeconds(c.levelNum)), c.seconds);
        EXPECT_EQ(Arch().SendQuery(IsDifficultLevelQuery(c.levelNum)), c.difficult);
    }
}

// Neither a plan nor a level set is given. Both queries must cope with the missing level and
// answer as for an untimed one: false and 0 seconds.
TEST_F(LevelQueriesTest, TimeLimitWithoutLevelDataIsNoLimit) {
    Start();
    Testing::LogCapture log;
    EXPECT_FALSE(Arch().SendQuery(IsLimitTimeLevelQuery(1)));
    EXPECT_EQ(Arch().SendQuery(GetLimitTimeLevelSeconds(1)), 0);
    EXPECT_TRUE(log.Contains("no level data"));
}

TEST_F(LevelQueriesTest, ReturnToHallAfterVictoryFromLevelSix) {
    struct Case {
        int levelNum;
        std::optional<int> returnHall;  // nullopt: the settings are not loaded
        bool expected;
    };
    // Two conditions have to hold: the level is at least 6 and the setting is not 0. Level 5 with
    // setting 1 fails the first, level 6 with setting 0 the second, and level 40 with setting 2
    // shows that values above 1 count as on. Settings that are not loaded count as off.
    const std::vector<Case> cases = {
        {5, 1, false}, {5, 0, false}, {6, 0, false}, {6, 1, true}, {40, 2, true}, {5, std::nullopt, false},
        {6, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNum);
        if (c.returnHall) {
            auto settings = std::make_shared<BoardPuzzleCommonConfigB>();
            settings->returnHallAfterVictory = *c.returnHall;
            // Replaced before Start in every round, with null for the unloaded case, so no setting
            // carries over from the previous case.
            boardSettings = settings;
        } else {
            boardSettings = nullptr;
        }
        Start();
        Level().SetLevelNum(c.levelNum);
        EXPECT_EQ(Arch().SendQuery(IsNeedToReturnHallAfterVictoryABTestQuery()), c.expected);
    }
}

TEST_F(LevelQueriesTest, WrenchTokensCountThoseStillFlyingIn) {
    Start();
    Data().SavePropCount(PropID::WrenchToken, 30);
    // The two counts are stored separately and the query adds them: 30 + 12 = 42.
    Data().SavePropCatchCount(PropID::WrenchToken, 12);
    EXPECT_EQ(Arch().SendQuery(GetWrenchTokenCountQuery()), 42);
    // True without having been set in this test, so the flag starts on and the query follows it
    // once it is switched off.
    EXPECT_TRUE(Arch().SendQuery(GetIsHelpPlayerReturnHallQuery()));
    Data().IsHelpPlayerReturnHall.Value(false);
    EXPECT_FALSE(Arch().SendQuery(GetIsHelpPlayerReturnHallQuery()));
}

}  // namespace
}  // namespace Tavol::Common
