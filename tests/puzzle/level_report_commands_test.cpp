// The level reports: each command's server record and analytics record carry
// the level model's facts under the right names, unlimited hearts and the
// dynamic-difficulty row change what they say, a revive reaches analytics
// only, and the level milestones fire on every entry of their levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_report_commands.h"
#include "services/player_state_source.h"
#include "tests/support/recording_sdks.h"
#include "services/web_events.h"
#include "tests/puzzle/puzzle_models_fixture.h"
#include "tests/support/harness.h"

namespace Tavol::Common {
namespace {

// Puts recording SDKs and an in-memory player state under the model fixture, so a test can compare
// what a command sent to the server with what it sent to analytics.
class LevelReportTest : public PuzzleTest::PuzzleModelsTest {
protected:
    void SetUp() override {
        // The base fixture comes up first and goes down last; TearDown undoes these steps in
        // reverse order.
        PuzzleModelsTest::SetUp();
        sdks = Tavol::Sdk::RecordingSdks::Install();
        PlayerState::Install(player);
    }
    void TearDown() override {
        // Both installs reach beyond this object, so they are undone here. Otherwise the next test
        // in the process would still find this test's player and recorders.
        PlayerState::Install(nullptr);
        Tavol::Sdk::SdkLayers::UseDesktop();
        PuzzleModelsTest::TearDown();
    }
    // Level 3 part way through: every fact a different number.
    void PlayLevelThree() {
        // Start comes before the model is filled. A test that needs its own plan must therefore
        // call SetPlan before this method, and anything that overrides a fact must come after it.
        Start();
        LevelModel& level = Level();
        level.SetBoardPuzzleGameLevelConfig(PuzzleTest::LevelSetWithIds({10001, 10002, 10003, 10004, 10005}));
        level.SetLevelNum(3);
        level.SetGameMode(GameMode::Challenge);
        level.SetTotalLevelPassCount(2);
        level.SetNowLevelId("10003");
        level.SetEnterGameType(static_cast<EnterGameType>(2));
        level.SetExitGameType(ExitGameType::FailHole);
        level.SetLevelEnterCount(3, 4);
        level.SetEffectiveStep(17);
        // These two counts feed three fields of the end report: 2 becomes reviveTimes, 1 becomes
        // holeReviveTimes, and their sum of 3 becomes deadend.
        level.SetGamePlayFailThisLevelCount(2);
        level.SetHoleFailThisLevelCount(1);
        level.SetLevelStartTime(1'900'000'000);
        level.SetLevelEndTime(1'900'000'090);
        // Set on its own, and equal to end minus start (90 seconds), so the three time fields of
        // the report agree with each other.
        level.SetLevelDuration(90);
        // The first argument is the prop id. In the end report 1005 comes out as propBoxTimes,
        // 1004 as propHammerTimes and 1003 as propHoleTimes, so the values 5, 6 and 7 expose a
        // swapped pair.
        level.SetPropUseThisLevelCount(1005, 5);
        level.SetPropUseThisLevelCount(1004, 6);
        level.SetPropUseThisLevelCount(1003, 7);
        level.SetCurLevelExtremeHandlingTimesSum(8);
        level.MaxOccupiedHoleCount = 9;
        level.LastTwoFreeHoleGapTimeMin = 1200;
        level.LastTwoFreeHoleGapTimeMax = 5400;
    }
    // The analytics records tracked so far: event name and properties.
    std::vector<std::pair<std::string, nlohmann::json>> Tracked() const {
        std::vector<std::pair<std::string, nlohmann::json>> out;
        // Logged calls have the form "ProductAnalytics.Track name json". Once the prefix is cut,
        // the first space ends the name and the rest is parsed as JSON, so spaces inside the JSON
        // do no harm but an event name must not contain one.
        for (const std::string& call : sdks->log->CallsOf("ProductAnalytics.Track ")) {
            const std::string rest = call.substr(std::string("ProductAnalytics.Track ").size());
            const size_t space = rest.find(' ');
            out.emplace_back(rest.substr(0, space), nlohmann::json::parse(rest.substr(space + 1)));
        }
        return out;
    }

    // Declared first, so it is destroyed after the other members of this class.
    Tavol::Testing::Harness h;  // the analytics wrapper lives in a scene
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
    // Created with the fixture object and not in SetUp, so it already exists when SetUp installs
    // it.
    std::shared_ptr<MemoryPlayerStateSource> player = std::make_shared<MemoryPlayerStateSource>();
};

TEST_F(LevelReportTest, EnterReviveAndEndCarryTheLevelsFactsToServerAndAnalytics) {
    PlayLevelThree();
    // The recorders must be in place before the commands are sent, since they collect events as
    // these are raised.
    auto enters = Record<WebLevelEnterReportEvent>();
    auto revives = Record<WebLevelReviveReportEvent>();
    auto ends = Record<WebLevelEndReportEvent>();
    Arch().SendCommand(ReportLevelEnterCommand());
    Arch().SendCommand(ReportLevelReviveCommand());
    Arch().SendCommand(ReportLevelEndCommand());

    ASSERT_EQ(enters->size(), 1u);
    const WebLevelEnterReportEvent& enter = enters->front();
    EXPECT_EQ(enter.level_total, 2);
    // The mode was set to Challenge, which is reported as the number 1.
    EXPECT_EQ(enter.level_type, 1);
    EXPECT_EQ(enter.level, 3);
    EXPECT_EQ(enter.customPassId, "10003");
    EXPECT_EQ(enter.enterType, 2);
    // Hearts are limited here, which is reported as 1; the parameterized test below covers the
    // value 2.
    EXPECT_EQ(enter.healthState, 1);
    EXPECT_EQ(enter.entryNumber, 4);

    ASSERT_EQ(revives->size(), 1u);
    ASSERT_EQ(ends->size(), 1u);
    const WebLevelEndReportEvent& end = ends->front();
    EXPECT_EQ(end.failmode, static_cast<int>(ExitGameType::FailHole));
    // One model fact, the effective step count of 17, fills both move fields.
    EXPECT_EQ(end.moves, 17);
    EXPECT_EQ(end.validmove, 17);
    EXPECT_EQ(end.deadend, 3) << "hole fails plus fails";
    EXPECT_EQ(end.startat, 1'900'000'000);
    EXPECT_EQ(end.duration, 90);
    EXPECT_EQ(end.endat, 1'900'000'090);
    EXPECT_EQ(end.customsPassId, "10003");
    EXPECT_EQ(end.propBoxTimes, 5);
    EXPECT_EQ(end.propHammerTimes, 6);
    EXPECT_EQ(end.propHoleTimes, 7);
    EXPECT_EQ(end.reviveTimes, 2);
    EXPECT_EQ(end.holeReviveTimes, 1);
    EXPECT_EQ(end.extremeHandlingTimes, 8);
    EXPECT_EQ(end.maxOccupiedHoleCount, 9);
    EXPECT_EQ(end.lastTwoFreeHoleGapTimeMin, 1200);
    EXPECT_EQ(end.lastTwoFreeHoleGapTimeMax, 5400);
    // The revive report carries the same running counts as the end report. Nothing changes in the
    // model between the two commands, so the values can be compared directly.
    EXPECT_EQ(revives->front().deadend, end.deadend);
    EXPECT_EQ(revives->front().propHoleTimes, end.propHoleTimes);

    const auto tracked = Tracked();
    // One record per command, in the order of sending, which is why the indexes below stand for
    // enter, revive and end.
    ASSERT_EQ(tracked.size(), 3u);
    EXPECT_EQ(tracked[0].first, "enteLevel");
    EXPECT_EQ(tracked[1].first, "reviveLevel");
    EXPECT_EQ(tracked[2].first, "exitLevel");
    // The analytics level id is the level number; the level's own id rides as onlyPassId.
    EXPECT_EQ(tracked[0].second["customsPassId"], "3");
    EXPECT_EQ(tracked[0].second["onlyPassId"], "10003");
    EXPECT_EQ(tracked[0].second["entryNumber"], 4);
    const nlohmann::json& exit = tracked[2].second;
    EXPECT_EQ(exit["duration"], 90);
    EXPECT_EQ(exit["effSteps"], 17);
    EXPECT_EQ(exit["quitType"], static_cast<int>(ExitGameType::FailHole));
    EXPECT_EQ(exit["reviveTimes"], 2);
    EXPECT_EQ(exit["holeReviveTimes"], 1);
    EXPECT_EQ(exit["lastTwoFreeHoleGapTimeMax"], 5400);
    // The model holds 9 for this fact and the server's end report carries it, but the analytics
    // record of a revive leaves the key out altogether.
    EXPECT_FALSE(tracked[1].second.contains("maxOccupiedHoleCount"));
}

// The name becomes part of the generated test's name, so it must be unique and may hold only
// letters, digits and underscores.
struct HealthAndDifficultyCase {
    const char* name;
    bool unlimitedHearts;
    int isFixLevel;
    int expectedHealth;
    int expectedDifficultyType;
};

// A class of its own, because GetParam works only in tests that are instantiated with values, and
// the plain TEST_F cases use the base fixture.
class LevelReportCaseTest : public LevelReportTest, public ::testing::WithParamInterface<HealthAndDifficultyCase> {};

TEST_P(LevelReportCaseTest, HealthStateAndDifficultyTypeReachEveryRecord) {
    const HealthAndDifficultyCase& c = GetParam();
    std::vector<PuzzleTest::PlanRowFields> plan = PuzzleTest::SimplePlan(5);
    // Every case gives the row of level 3 a ddType of 3, and isFixLevel decides whether it is
    // reported: 0 yields a difficultyType of 0, while 2 yields 3.
    plan[2].ddType = 3;
    plan[2].isFixLevel = c.isFixLevel;
    SetPlan(plan);
    PlayLevelThree();
    // Set after Start has run inside PlayLevelThree. True turns the reported health state from 1
    // into 2.
    Data().IsNoLimitHeartState = c.unlimitedHearts;
    auto enters = Record<WebLevelEnterReportEvent>();
    auto ends = Record<WebLevelEndReportEvent>();
    Arch().SendCommand(ReportLevelEnterCommand());
    Arch().SendCommand(ReportLevelReviveCommand());
    Arch().SendCommand(ReportLevelEndCommand());
    ASSERT_EQ(enters->size(), 1u);
    ASSERT_EQ(ends->size(), 1u);
    EXPECT_EQ(enters->front().healthState, c.expectedHealth);
    EXPECT_EQ(ends->front().healthState, c.expectedHealth);
    for (const auto& [name, properties] : Tracked()) {
        EXPECT_EQ(properties["HealthState"], c.expectedHealth) << name;
        EXPECT_EQ(properties["difficultyType"], c.expectedDifficultyType) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReportCaseTest,
                         ::testing::Values(HealthAndDifficultyCase{"PlainLevel", false, 0, 1, 0},
                                           HealthAndDifficultyCase{"UnlimitedHearts", true, 0, 2, 0},
                                           HealthAndDifficultyCase{"DynamicDifficultyRow", false, 2, 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelReportTest, EachSendPostsOneReportAndMilestonesFireOnEveryEntry) {
    PlayLevelThree();
    // Overrides the level 3 set by the helper. The player state gets the same number on the next
    // line, so both sources agree on level 5.
    Level().SetLevelNum(5);
    player->levelNum = 5;
    auto enters = Record<WebLevelEnterReportEvent>();
    auto revives = Record<WebLevelReviveReportEvent>();
    auto ends = Record<WebLevelEndReportEvent>();
    Level().SetLevelEnterCount(5, 1);
    Arch().SendCommand(ReportLevelEnterCommand());
    Arch().SendCommand(ReportLevelReviveCommand());
    Arch().SendCommand(ReportLevelEndCommand());
    // The enter count is kept per level and read when the command runs, so the second entry
    // reports 2 while the first record keeps its 1.
    Level().SetLevelEnterCount(5, 2);
    Arch().SendCommand(ReportLevelEnterCommand());
    ASSERT_EQ(enters->size(), 2u);
    EXPECT_EQ((*enters)[0].entryNumber, 1);
    EXPECT_EQ((*enters)[1].entryNumber, 2);
    EXPECT_EQ(revives->size(), 1u);
    EXPECT_EQ(ends->size(), 1u);
    // Four commands were sent and two calls are expected: one per entry, with no once-only guard
    // on the second and nothing added by the revive or the end.
    EXPECT_EQ(sdks->log->CallsOf("Attribution.TrackEvent").size(), 2u)
        << "Level5 on both entries";
}

}  // namespace
}  // namespace Tavol::Common
