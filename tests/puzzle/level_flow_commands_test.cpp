// The level start and the win: the steps each command takes, recorded in
// order, the level id the plan resolves, a start without level data, and the
// level number around the end of the levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/web_events.h"
#include "engine/platform/kv_store.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "resources/resource_paths.h"
#include "tests/puzzle/puzzle_models_fixture.h"

namespace Tavol::Common {
namespace {

using PuzzleTest::IdRun;
using PuzzleTest::LevelSetWithIds;
using PuzzleTest::PlanRowFields;
using PuzzleTest::SimplePlan;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UILevel;

// Turns the panel paths these tests expect into short words. Another path comes back whole, so an
// unexpected panel shows up by its full path in the failed comparison.
std::string PanelName(const std::string& path) {
    if (path == TemplateRes::GAMING_PANEL) return "gaming";
    if (path == TemplateRes::GAME_VICTORY_PANEL) return "victory";
    return path;
}

// Replaces the screen hooks with recorders and listens to the flow's events. Hooks and handlers
// append to the same list, so a test compares the order of screen calls and events against each
// other, not just within each group.
class LevelFlowTest : public PuzzleTest::PuzzleModelsTest {
protected:
    void SetUp() override {
        PuzzleModelsTest::SetUp();
        // The copy is taken before the hooks are overwritten in place, so TearDown can put back
        // exactly what was there.
        mSavedScreens = LevelFlowScreens::Current();
        LevelFlowScreens& screens = LevelFlowScreens::Current();
        // Level and action are written as their integer values, the same way kGamingOpen and
        // kVictoryOpen are built, so a wrong layer or animation breaks the comparison too.
        screens.openPanel = [this](const std::string& path, UILevel level, PanelOpenAction action) {
            steps.push_back("open " + PanelName(path) + " " + std::to_string(static_cast<int>(level)) + " " +
                            std::to_string(static_cast<int>(action)));
        };
        screens.closePanel = [this](const std::string& path) { steps.push_back("close " + PanelName(path)); };
        screens.changeBlockClickCount = [this](int delta) { steps.push_back("block " + std::to_string(delta)); };
    }
    void TearDown() override {
        // The recording hooks capture this fixture, so they must be out of the shared screens
        // before it is destroyed; a later call would otherwise write into a dead object.
        LevelFlowScreens::Current() = mSavedScreens;
        mHandles.clear();
        PuzzleModelsTest::TearDown();
    }

    // Starts the architecture with the level set and records the flow's events as steps.
    void StartWith(const std::vector<int>& ids) {
        mHandles.clear();  // they belong to the bus of the previous run
        Start();
        Level().SetBoardPuzzleGameLevelConfig(LevelSetWithIds(ids));
        auto& a = Arch();
        // The number comes from the event, not from the model, so the text keeps what the listener
        // was told. A win on level 12 leaves "dd 12" although the model has moved to 13.
        Add(a.RegisterEvent<DDUserCapabilityChangeEvent>(
            [this](const DDUserCapabilityChangeEvent& e) { steps.push_back("dd " + std::to_string(e.levelNum)); }));
        // The handler reads the model while the command is still running, so the text freezes a
        // state in the middle of it that could not be seen once the command returns.
        Add(a.RegisterEvent<WebLevelEnterReportEvent>([this](const WebLevelEnterReportEvent&) {
            // Counters are reset before the report, the gap statistics after it.
            steps.push_back("report enter step=" + std::to_string(Level().GetEffectiveStep()) +
                            " gapMin=" + std::to_string(Level().LastTwoFreeHoleGapTimeMin));
        }));
        Add(a.RegisterEvent<ExitUseHammerPropEvent>([this](const ExitUseHammerPropEvent&) {
            steps.push_back("exit hammer gapMin=" + std::to_string(Level().LastTwoFreeHoleGapTimeMin));
        }));
        // In the sets from LevelSetWithIds the time limit equals the level id, so "start 10003"
        // tells which record was built. A null record is written as "start null" instead of being
        // dereferenced.
        Add(a.RegisterEvent<StartGameEvent>([this](const StartGameEvent& e) {
            steps.push_back("start " + (e.levelData ? std::to_string(e.levelData->limitTime) : std::string("null")));
        }));
        // Number, id and exit type are read from the model at the moment of the report, which
        // shows that the finished level is reported before the number moves on.
        Add(a.RegisterEvent<WebLevelEndReportEvent>([this](const WebLevelEndReportEvent&) {
            steps.push_back("report end " + std::to_string(Level().GetLevelNum()) + " " + Level().GetNowLevelId() +
                            " exit=" + std::to_string(static_cast<int>(Level().GetExitGameType())));
        }));
        // For this event and those below only the place in the order matters, so their text
        // carries no values.
        Add(a.RegisterEvent<AddNutsPassScrewNutCountEvent>(
            [this](const AddNutsPassScrewNutCountEvent&) { steps.push_back("nuts pass"); }));
        Add(a.RegisterEvent<DailyPushLevelCountEvent>(
            [this](const DailyPushLevelCountEvent&) { steps.push_back("daily push"); }));
        Add(a.RegisterEvent<WinStreakLevelWinEvent>(
            [this](const WinStreakLevelWinEvent&) { steps.push_back("win streak"); }));
        Add(a.RegisterEvent<GameClearEvent>([this](const GameClearEvent&) { steps.push_back("clear"); }));
        Add(a.RegisterEvent<ScrewNutGameVictoryEvent>(
            [this](const ScrewNutGameVictoryEvent&) { steps.push_back("victory event"); }));
    }
    // Handles are move-only in use here and stay in mHandles until the next StartWith or TearDown
    // clears them.
    void Add(Tavol::Framework::UnRegisterHandle h) { mHandles.push_back(std::move(h)); }

    // The shared log of hooks and handlers. StartWith does not empty it, so a test that loops over
    // cases clears it itself before looking at one case alone.
    std::vector<std::string> steps;

private:
    LevelFlowScreens mSavedScreens;
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
};

// Built from the enum values rather than written out, so the expected text follows the enums if
// their numbers change.
const std::string kGamingOpen = "open gaming " + std::to_string(static_cast<int>(UILevel::Menu)) + " " +
                                std::to_string(static_cast<int>(PanelOpenAction::Fade));
const std::string kVictoryOpen = "open victory " + std::to_string(static_cast<int>(UILevel::Panel)) + " " +
                                 std::to_string(static_cast<int>(PanelOpenAction::Scale));

TEST_F(LevelFlowTest, StartTakesItsStepsInOrder) {
    StartWith(IdRun(10001, 10010));
    // The values set here differ from what a start leaves behind: the step count must go from 7 to
    // 0, the victory flag from true to false and the shortest gap from 1234 to 60000.
    Level().SetLevelNum(3);
    Level().SetEffectiveStep(7);
    Level().IsGameVictory = true;
    Level().LastTwoFreeHoleGapTimeMin = 1234;

    Arch().SendCommand(GameStartCommand(static_cast<int>(EnterGameType::VictoryPlay), static_cast<int>(GameMode::Normal)));

    // The report already sees step 0 but still the old gap of 1234. The gap is back at 60000 when
    // the hammer is left, after the panel has opened, and the board is built last. Moving a reset
    // across either event changes the recorded text.
    EXPECT_EQ(steps, (std::vector<std::string>{"dd 3", "report enter step=0 gapMin=1234", kGamingOpen,
                                               "exit hammer gapMin=60000", "start 10003"}));
    EXPECT_EQ(Level().GetEnterGameType(), EnterGameType::VictoryPlay);
    EXPECT_EQ(Level().GetGameMode(), GameMode::Normal);
    // Entries are counted per level number, so the one start shows up under 3.
    EXPECT_EQ(Level().GetLevelEnterCount(3), 1);
    EXPECT_EQ(Level().GetNowLevelId(), "10003");
    EXPECT_FALSE(Level().IsGameVictory);
}

TEST_F(LevelFlowTest, LevelIdIsResolvedThroughThePlan) {
    // The plan plays the ids backwards so the level built shows which row was read.
    std::vector<PlanRowFields> plan;
    // Row n gets 10006 - n, so row 1 holds 10005 and row 5 holds 10001. An id worked out from the
    // number alone would give 10004 for level 4, while the plan gives 10002.
    for (int n = 1; n <= 5; ++n) plan.push_back({n, 10006 - n});
    SetPlan(plan);
    StartWith(IdRun(10001, 10005));
    struct Case {
        int levelNum;
        const char* id;
        const char* built;
    };
    for (const Case& c : {Case{1, "10005", "start 10005"}, Case{4, "10002", "start 10002"},
                          Case{6, "10001", "start 10001"}}) {  // past the end: the last row
        // Drops the steps of the previous case, so the last entry belongs to this start.
        steps.clear();
        Level().SetLevelNum(c.levelNum);
        Arch().SendCommand(GameStartCommand(static_cast<int>(EnterGameType::HallPlay), 0));
        EXPECT_EQ(Level().GetNowLevelId(), c.id) << c.levelNum;
        // This has to be the fatal form, because back() on an empty vector is undefined.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), c.built) << c.levelNum;
    }
}

TEST_F(LevelFlowTest, StartWithoutLevelDataOnlyCountsAndResolves) {
    // No playable run from 10001: the number resolves to "10001", which the
    // level set lacks, and so does its fallback.
    StartWith({10005});
    // Level number and step count are set to values that a finished start would visibly change,
    // here the step count of 4.
    Level().SetLevelNum(2);
    Level().SetEffectiveStep(4);
    // Two attempts, to show that each one counts as an entry even though nothing gets built.
    for (int i = 0; i < 2; ++i)
        Arch().SendCommand(GameStartCommand(static_cast<int>(EnterGameType::HallPlay), 0));

    // Only the capability change goes out. The enter report, the gaming panel and the start event
    // do not follow, so the player gets no empty board.
    EXPECT_EQ(steps, (std::vector<std::string>{"dd 2", "dd 2"}));
    EXPECT_EQ(Level().GetLevelEnterCount(2), 2);
    // The resolved id is stored although the level set has no record for it.
    EXPECT_EQ(Level().GetNowLevelId(), "10001");
    EXPECT_EQ(Level().GetEffectiveStep(), 4);  // no reset
}

TEST_F(LevelFlowTest, StartRewritesADynamicLevelBeforeItIsBuilt) {
    // One box of two holes and two screws whose shapes differ from the holes.
    GameChildLevelData level;
    // The two screws have different types and neither is a cross, so both a missing rewrite and a
    // swapped order would show in the box's holes.
    GameNailData first;
    first.nailType = NailType::Hexagonal;
    GameNailData second;
    second.nailType = NailType::Triangle;
    level.allUnderNailData = {first, second};
    level.nailCollectChain = {"-1_0", "-1_1"};
    level.gameNailBoxData = {GameNailBoxData{0, {NailType::Cross, NailType::Cross}}};

    // With 0 the record must stay as it is, with 2 its box must be rewritten; the expected value
    // below splits the two at greater than 1.
    for (int isFixLevel : {0, 2}) {
        SCOPED_TRACE(isFixLevel);
        SetPlan({{1, 10001, 0, isFixLevel, 1}});
        // Starts with an empty level set, which the hand-made one replaces below before the
        // command is sent.
        StartWith({});
        GameLevelConfig set;
        // The key is the id as text, and it matches the plan's row for level 1.
        set.Set("10001", level);
        Level().SetBoardPuzzleGameLevelConfig(set);
        Level().SetLevelNum(1);
        const GameChildLevelData* built = nullptr;
        // A fatal assertion inside the lambda leaves only the lambda, so the pointer is checked
        // again after the command before it is dereferenced.
        auto handle = Arch().RegisterEvent<StartGameEvent>([&](const StartGameEvent& e) {
            // The board is built from the rewritten record.
            ASSERT_NE(e.levelData, nullptr);
            built = e.levelData;
        });
        Arch().SendCommand(GameStartCommand(static_cast<int>(EnterGameType::HallPlay), 0));
        // The handler holds a reference to the local pointer of this pass, so it is unregistered
        // before that pointer goes out of scope.
        handle.UnRegister();
        ASSERT_NE(built, nullptr);
        // A rewritten box takes the screw types in the order of allUnderNailData, hexagonal and
        // then triangle; otherwise both crosses remain.
        const std::vector<NailType> expected = isFixLevel > 1
                                                   ? std::vector<NailType>{NailType::Hexagonal, NailType::Triangle}
                                                   : std::vector<NailType>{NailType::Cross, NailType::Cross};
        EXPECT_EQ(built->gameNailBoxData[0].allNailHole, expected);
        // The rewrite touches the holes only; the collect chain must come through unchanged in
        // both cases.
        EXPECT_EQ(built->nailCollectChain, level.nailCollectChain);
    }
}

TEST_F(LevelFlowTest, VictoryTakesItsStepsInOrderAndMovesOn) {
    std::vector<PlanRowFields> plan = SimplePlan(20);
    // Index 12 is row 13, whose id would otherwise follow the run. The next id can then be right
    // only if it was read from the plan.
    plan[12].levelId = 10020;  // row 13 plays another id
    SetPlan(plan);
    StartWith(IdRun(10001, 10020));
    Level().SetLevelNum(12);
    Level().SetNowLevelId("10012");
    // Four counters with four different start values, so a counter raised in place of another
    // cannot pass: 11 to 12, 30 to 31, 2 to 3 and 6 to 7.
    Level().SetTotalLevelPassCount(11);
    Level().SetTotalPlayCount(30);
    Level().TodayGameVictoryCount.Value(2);
    Level().WeekGameVictoryCount.Value(6);

    Arch().SendCommand(GameVictoryCommand());

    // The report and the capability change still name level 12, so they come before the move to
    // 13. The exit type is already set when the report reads it. The gaming panel closes before
    // the clear, and the victory panel opens last.
    EXPECT_EQ(steps, (std::vector<std::string>{"report end 12 10012 exit=1", "dd 12", "nuts pass", "daily push", "win streak",
                                               "close gaming", "clear", "victory event", "block -1", kVictoryOpen}));
    EXPECT_EQ(Level().GetLevelNum(), 13);
    EXPECT_EQ(Level().GetNowLevelId(), "10020");
    EXPECT_EQ(Level().GetTotalLevelPassCount(), 12);
    EXPECT_EQ(Level().GetTotalPlayCount(), 31);
    EXPECT_EQ(Level().TodayGameVictoryCount.Value(), 3);
    EXPECT_EQ(Level().WeekGameVictoryCount.Value(), 7);
    EXPECT_EQ(Level().GetExitGameType(), ExitGameType::Win);
    EXPECT_TRUE(Level().IsGameVictory);
    EXPECT_TRUE(Level().IsHallNeedShowOpenAnim);
}

TEST_F(LevelFlowTest, WinsAroundTheLastLevel) {
    struct Case {
        int levelNum;
        int nextLevelNum;
        int passGrowth;
        bool dailyPush;
    };
    // Winning level 10, the last one, still counts as a pass and moves the number to 11, one past
    // the end. Winning again at 11 leaves the number and the pass count alone and sends no daily
    // push.
    for (const Case& c : {Case{10, 11, 1, true}, Case{11, 11, 0, false}}) {
        steps.clear();
        StartWith(IdRun(10001, 10010));  // plan and level set of 10
        Level().SetLevelNum(c.levelNum);
        // A text that is no level id. It must survive both cases, since neither win leads to a
        // level with a plan row of its own.
        Level().SetNowLevelId("keep");
        Level().SetTotalLevelPassCount(5);
        Level().SetTotalPlayCount(5);
        Level().TodayGameVictoryCount.Value(0);

        Arch().SendCommand(GameVictoryCommand());

        EXPECT_EQ(Level().GetLevelNum(), c.nextLevelNum) << c.levelNum;
        EXPECT_EQ(Level().GetNowLevelId(), "keep") << c.levelNum;
        EXPECT_EQ(Level().GetTotalLevelPassCount(), 5 + c.passGrowth) << c.levelNum;
        // Plays and today's wins grow in both cases, also for the win past the end that adds no
        // pass.
        EXPECT_EQ(Level().GetTotalPlayCount(), 6) << c.levelNum;
        EXPECT_EQ(Level().TodayGameVictoryCount.Value(), 1) << c.levelNum;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "daily push"), c.dailyPush ? 1 : 0) << c.levelNum;
        // The capability change is told the last level's number, never one past it.
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "dd 10"), 1) << c.levelNum;
        EXPECT_EQ(steps.back(), kVictoryOpen) << c.levelNum;
    }
}

TEST_F(LevelFlowTest, RescuedLevelsCountTheirWin) {
    StartWith(IdRun(10001, 10010));
    for (int rescues : {0, 2}) {
        // Set again in each pass, because both wins happen in the same run and the first must not
        // carry over into the second.
        Level().SetExtremeHandlingLevelWinSum(3);
        Level().SetCurLevelExtremeHandlingTimesSum(rescues);
        Arch().SendCommand(GameVictoryCommand());
        // The sum counts rescued levels, not rescues: two rescues in the level raise it from 3 to
        // 4, and none leave it at 3.
        EXPECT_EQ(Level().GetExtremeHandlingLevelWinSum(), rescues > 0 ? 4 : 3) << rescues;
    }
}

// The gap between the last two free holes filling up, on the wall clock in
// milliseconds: each moment with one hole left is noted, each full row
// measures from it, and the level keeps its shortest and longest gap.
TEST_F(LevelFlowTest, GapsBetweenTheLastTwoFreeHolesKeepTheirShortestAndLongest) {
    StartWith(IdRun(10001, 10010));
    // The reset puts the shortest gap at 60000 and the longest at 0, so the first measured gap
    // replaces both.
    Arch().SendCommand(ResetGapTimeDataCommand());
    struct Gap {
        int64_t oneLeftAt;  // wall clock, milliseconds
        int64_t fullAt;
        int min;
        int max;
    };
    const int64_t ten = 1'770'000'000'000;  // some morning
    // The rows build on each other with no reset in between. 4500 sets both ends, 2000 lowers only
    // the shortest, 75000 is held to 60000 and raises only the longest, and a gap of 0 lowers the
    // shortest again.
    const Gap gaps[] = {
        {ten, ten + 4500, 4500, 4500},
        {ten + 10'000, ten + 12'000, 2000, 4500},
        {ten + 20'000, ten + 95'000, 2000, 60000},  // 75 s: the longest stops at a minute
        {ten + 100'000, ten + 100'000, 0, 60000},    // both in one instant
    };
    for (const Gap& g : gaps) {
        mClock.SetUtcMillis(g.oneLeftAt);
        Arch().SendCommand(SetGapTimeDataCommand());
        // The noted moment is kept in full milliseconds, a value that does not fit into 32 bits.
        EXPECT_EQ(Level().LastTwoFreeHoleGapTimeStamp, g.oneLeftAt);
        mClock.SetUtcMillis(g.fullAt);
        Arch().SendCommand(UpdateGapTimeDataCommand());
        EXPECT_EQ(Level().LastTwoFreeHoleGapTimeMin, g.min) << g.fullAt - g.oneLeftAt;
        EXPECT_EQ(Level().LastTwoFreeHoleGapTimeMax, g.max) << g.fullAt - g.oneLeftAt;
    }
    // A wall clock set back before the noted moment gives no negative shortest gap.
    mClock.SetUtcMillis(ten + 200'000);
    Arch().SendCommand(SetGapTimeDataCommand());
    // The clock now stands 50 s before the noted moment. The shortest gap is already 0, so a raw
    // difference of -50000 would replace it and be seen.
    mClock.SetUtcMillis(ten + 150'000);
    Arch().SendCommand(UpdateGapTimeDataCommand());
    EXPECT_EQ(Level().LastTwoFreeHoleGapTimeMin, 0);
    EXPECT_EQ(Level().LastTwoFreeHoleGapTimeMax, 60000);

    Arch().SendCommand(ResetGapTimeDataCommand());
    EXPECT_EQ(Level().LastTwoFreeHoleGapTimeStamp, 0);
    EXPECT_EQ(Level().LastTwoFreeHoleGapTimeMin, 60000);
    EXPECT_EQ(Level().LastTwoFreeHoleGapTimeMax, 0);
}

TEST_F(LevelFlowTest, MostOccupiedFreeHolesOnlyGrow) {
    StartWith(IdRun(10001, 10010));
    // Each pair is the count sent and the count expected afterwards. The 3 sent after a 5 leaves
    // 5, and the 6 raises it again.
    for (const auto& [sent, kept] : std::vector<std::pair<int, int>>{{2, 2}, {5, 5}, {3, 5}, {5, 5}, {6, 6}}) {
        Arch().SendCommand(SetMaxOccupiedHoleCountCommand(sent));
        EXPECT_EQ(Level().MaxOccupiedHoleCount, kept) << sent;
    }
    // Only the reset of the level data lowers the value, so one level's maximum does not leak into
    // the next.
    Arch().SendCommand(ResetLevelDataCommand());
    EXPECT_EQ(Level().MaxOccupiedHoleCount, 0);
}

TEST_F(LevelFlowTest, HelpReturnHallSwitchIsStored) {
    StartWith(IdRun(10001, 10010));
    EXPECT_TRUE(Data().IsHelpPlayerReturnHall.Value());  // on until the garage says otherwise
    // Begins with false because the switch is on by default; each pass then flips it, so a command
    // that did nothing would fail.
    for (bool on : {false, true, false}) {
        Arch().SendCommand(SetIsHelpPlayerReturnHallCommand(on));
        // The same value is read three ways: from the model, from the stored preference as 1 or 0,
        // and through the query.
        EXPECT_EQ(Data().IsHelpPlayerReturnHall.Value(), on);
        EXPECT_EQ(Engine::Prefs().GetInt("GameDataModel.IsHelpPlayerReturnHall"), on ? 1 : 0);
        EXPECT_EQ(Arch().SendQuery(GetIsHelpPlayerReturnHallQuery()), on);
    }
}

}  // namespace
}  // namespace Tavol::Common
