// The ends of a lost level: the fail, the revive and its price, the replay and
// its heart, and the return to the hall behind the door. Screens are recorded
// in order; the models and the plan are the real ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "puzzle/flow/game_data_model.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "services/web_events.h"
#include "tests/puzzle/puzzle_models_fixture.h"
#include "tests/support/harness.h"

namespace Tavol::Common {
namespace {

using PuzzleTest::IdRun;
using PuzzleTest::LevelSetWithIds;
using PuzzleTest::SimplePlan;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIDataPtr;
using Tavol::Framework::UILevel;

// Short words for the panel paths expected in the steps below; a path not listed is written out in
// full.
std::string PanelName(const std::string& path) {
    if (path == TemplateRes::GAMING_PANEL) return "gaming";
    if (path == TemplateRes::GAME_REVIVE_PANEL) return "revive";
    if (path == TemplateRes::GAME_FAIL_PANEL) return "fail";
    if (path == TemplateRes::ADD_HEART_PANEL) return "add heart";
    if (path == TemplateRes::COMMON_TIP) return "tip";
    if (path == TemplateRes::TRUCK_HALL_NAVIGATION_PANEL) return "navigation";
    return path;
}

// Adds the part of a panel's data that a test cares about. The cast tells the data types apart and
// gives null for missing data too, so a panel opened without data adds nothing to its step.
std::string DataText(const UIDataPtr& data) {
    if (auto* revive = dynamic_cast<const GameRevivePanelInitData*>(data.get()))
        return " type=" + std::to_string(static_cast<int>(revive->FailType));
    if (auto* fail = dynamic_cast<const GameFailPanelData*>(data.get()))
        return " entry=" + std::to_string(static_cast<int>(fail->EntryType));
    if (auto* heart = dynamic_cast<const AddHeartPanelData*>(data.get()))
        return " enter=" + std::to_string(heart->EnterType) + "/" + std::to_string(static_cast<int>(heart->EnterGameType));
    return "";
}

// Stands in for the screens around a lost level. The hooks write to steps, remember which panels
// are open and hold back the door's callback, so a test can look at the state before and after the
// door is down.
class LevelEndCommandsTest : public PuzzleTest::PuzzleModelsTest {
protected:
    void SetUp() override {
        // The ad layer a restart asks for an interstitial needs a running app.
        mHarness = std::make_unique<Tavol::Testing::Harness>();
        PuzzleModelsTest::SetUp();
        SetPlan(SimplePlan(60));
        // Both sets of hooks are replaced, because a replay runs through the end commands and then
        // through the level start, which uses the flow screens.
        mSavedEnd = LevelEndScreens::Current();
        mSavedFlow = LevelFlowScreens::Current();
        LevelEndScreens& end = LevelEndScreens::Current();
        // The path goes into the open list as well as the steps, so that isPanelOpen can answer
        // truthfully for panels opened earlier in the test.
        end.openPanel = [this](const std::string& path, UILevel level, PanelOpenAction, UIDataPtr data) {
            open.push_back(path);
            steps.push_back("open " + PanelName(path) + " " + std::to_string(static_cast<int>(level)) + DataText(data));
        };
        // The fail and revive commands behave differently while one of their panels is open, so
        // this answer must follow what was opened and closed rather than be a fixed value.
        end.isPanelOpen = [this](const std::string& path) {
            return std::find(open.begin(), open.end(), path) != open.end();
        };
        end.closePanel = [this](const std::string& path) {
            std::erase(open, path);
            steps.push_back("close " + PanelName(path));
        };
        end.clearPanelStack = [this] { steps.push_back("clear stack"); };
        // The callback is kept instead of called. What a command does at once can then be told
        // from what it leaves until the door is down, which a test triggers by calling doorDown.
        end.closeRollerDoor = [this](std::function<void()> whenDown) {
            steps.push_back("door down");
            doorDown = std::move(whenDown);
        };
        // The callback is dropped, so nothing that would follow the opened door runs in these
        // tests.
        end.openRollerDoor = [this](std::function<void()>) { steps.push_back("door up"); };
        // Loading finishes at once here, as does the garage below, so a single call of doorDown
        // runs the whole chain through to the door opening.
        end.switchScene = [this](const std::string& scene, std::function<void()> loaded) {
            steps.push_back("switch " + scene);
            loaded();
        };
        end.initGarage = [this](std::function<void()> done) {
            steps.push_back("garage init");
            done();
        };
        LevelFlowScreens& flow = LevelFlowScreens::Current();
        // Unlike the end hook this one writes no level number and does not add to the open list,
        // hence the plain "open gaming" in the restart's steps.
        flow.openPanel = [this](const std::string& path, UILevel, PanelOpenAction) {
            steps.push_back("open " + PanelName(path));
        };
        flow.closePanel = [this](const std::string& path) { steps.push_back("close " + PanelName(path)); };
        flow.changeBlockClickCount = [](int) {};
    }
    void TearDown() override {
        // The hooks capture this fixture, so the saved ones go back before it is destroyed.
        LevelEndScreens::Current() = mSavedEnd;
        LevelFlowScreens::Current() = mSavedFlow;
        mHandles.clear();
        PuzzleModelsTest::TearDown();
        // Made first in SetUp and released last, so the app is still running while the base
        // fixture is torn down.
        mHarness.reset();
    }

    // Starts a fresh architecture at the given level of 60. It clears neither steps nor open, so a
    // test that loops over cases does that itself where an earlier case would show.
    void StartAt(int levelNum) {
        mHandles.clear();
        Start();
        Level().SetBoardPuzzleGameLevelConfig(LevelSetWithIds(IdRun(10001, 10060)));
        Level().SetLevelNum(levelNum);
        Level().ResetLevelData();  // the store outlives a restart of the architecture
        auto& a = Arch();
        Step<WebLevelReviveReportEvent>("report revive");
        // Only this report records the exit type, read from the model when the event arrives, so
        // its text shows the type was set before the report went out.
        Step<WebLevelEndReportEvent>("report end", true);
        Step<WinStreakInterruptEvent>("streak broken");
        Step<GameClearEvent>("clear");
        Step<StartGameEvent>("start");
        Step<CheckGameFailEvent>("judge again");
        Step<ReviveNoFreeNailFailEvent>("revive holes");
        Step<ReviveFrozenNailFailEvent>("revive frozen");
        Step<ReviveConnectedNailFailEvent>("revive ropes");
        Step<ReviveShiftNailFailEvent>("revive shift");
        Step<ReviveChainedNailFailEvent>("revive chains");
        Step<ReviveTimeoutFailEvent>("revive time");
        Step<ReviveNailBoomFailEvent>("revive bombs");
        // Records the prop, the signed change and the reason, so a charge of 150 coins reads "prop
        // 1001 -150 reason 4".
        mHandles.push_back(a.RegisterEvent<WebPropChangeEvent>([this](const WebPropChangeEvent& e) {
            steps.push_back("prop " + std::to_string(e.propid) + " " + std::to_string(e.chgnum) + " reason " +
                            std::to_string(e.debtid));
        }));
    }
    // Registers a handler that logs a fixed name for the event type E, with the current exit type
    // behind it if asked for.
    template <typename E>
    void Step(std::string name, bool withExit = false) {
        // Name and flag are captured by value, because the handler lives on after this call has
        // returned.
        mHandles.push_back(Arch().RegisterEvent<E>([this, name, withExit](const E&) {
            steps.push_back(withExit ? name + " exit=" + std::to_string(static_cast<int>(Level().GetExitGameType()))
                                     : name);
        }));
    }
    void SetCounts(int coins, int hearts) {
        Data().SavePropCount(PropID::CoinId, coins);
        Data().SavePropCount(PropID::HeartId, hearts);
    }

    // Filled by the hooks of both screen sets and by the event handlers, in the order they are
    // called.
    std::vector<std::string> steps;
    // Panels opened through the end screens and not closed since; the answer of isPanelOpen comes
    // from here.
    std::vector<std::string> open;
    // The work waiting for the closed door, empty until a command has closed it.
    std::function<void()> doorDown;

private:
    std::unique_ptr<Tavol::Testing::Harness> mHarness;
    LevelEndScreens mSavedEnd;
    LevelFlowScreens mSavedFlow;
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
};

// --- The fail

TEST_F(LevelEndCommandsTest, AFailCountsItsKindSetsTheExitTypeAndOpensItsPanel) {
    // A fail raises exactly one of the two counts: running out of holes the first, the other kinds
    // listed here the second.
    struct Case {
        GameFailType type;
        int holeFails, ruleFails;
        ExitGameType exit;
        std::vector<std::string> steps;
    };
    // Running out of free holes normally offers a revive and reports it. Beyond the maximum hole
    // count the fail panel opens directly and no revive is reported, though the fail still counts
    // as a hole fail.
    const Case cases[] = {
        {GameFailType::NoFreeHoleFail, 1, 0, ExitGameType::FailHole, {"report revive", "open revive 5 type=1"}},
        {GameFailType::NoFreeHoleFailAndBeyondMaxHoleCount, 1, 0, ExitGameType::FailHole, {"open fail 100 entry=2"}},
        {GameFailType::FrozenNailFail, 0, 1, ExitGameType::FailMethod, {"report revive", "open revive 5 type=2"}},
        {GameFailType::TimeOutFail, 0, 1, ExitGameType::FailMethod, {"report revive", "open revive 5 type=8"}},
        {GameFailType::NailBoomFail, 0, 1, ExitGameType::FailMethod, {"report revive", "open revive 5 type=9"}},
    };
    for (const Case& c : cases) {
        StartAt(5);
        steps.clear();
        // A revive or fail panel left open by the previous case would make the next fail be
        // ignored, so the list has to be emptied.
        open.clear();
        Arch().SendCommand(GameFailCommand(c.type));
        EXPECT_EQ(Level().GetHoleFailThisLevelCount(), c.holeFails) << static_cast<int>(c.type);
        EXPECT_EQ(Level().GetGamePlayFailThisLevelCount(), c.ruleFails) << static_cast<int>(c.type);
        EXPECT_EQ(Level().GetExitGameType(), c.exit) << static_cast<int>(c.type);
        EXPECT_EQ(steps, c.steps) << static_cast<int>(c.type);
    }
}

// A bomb going off as the clock runs out is one loss, not two.
TEST_F(LevelEndCommandsTest, ASecondFailWhileTheReviveOrFailPanelIsOpenIsNeitherCountedNorReported) {
    // The first fail opens the revive panel in one case and the fail panel in the other; either
    // must hold back the fails that follow.
    for (GameFailType first : {GameFailType::TimeOutFail, GameFailType::NoFreeHoleFailAndBeyondMaxHoleCount}) {
        StartAt(5);
        open.clear();
        Arch().SendCommand(GameFailCommand(first));
        // Counts and exit type are noted after the first fail, so the comparison below is about
        // the later ones alone.
        const int holes = Level().GetHoleFailThisLevelCount();
        const int rules = Level().GetGamePlayFailThisLevelCount();
        const ExitGameType exit = Level().GetExitGameType();
        steps.clear();
        // One fail of each group is sent, since the bomb would raise the rule count and the full
        // row the hole count.
        Arch().SendCommand(GameFailCommand(GameFailType::NailBoomFail));
        Arch().SendCommand(GameFailCommand(GameFailType::NoFreeHoleFail));
        // The streamed text is evaluated only when the check fails, so front() is not called on
        // the empty list.
        EXPECT_TRUE(steps.empty()) << steps.front();
        EXPECT_EQ(Level().GetHoleFailThisLevelCount(), holes);
        EXPECT_EQ(Level().GetGamePlayFailThisLevelCount(), rules);
        EXPECT_EQ(Level().GetExitGameType(), exit);
    }
}

TEST_F(LevelEndCommandsTest, OpenRevivePanelOpensOnlyOnePanel) {
    StartAt(5);
    Arch().SendCommand(OpenRevivePanelCommand(1));
    // Asks with another type, so the single step also shows that the first request wins and is not
    // replaced.
    Arch().SendCommand(OpenRevivePanelCommand(2));
    EXPECT_EQ(steps, (std::vector<std::string>{"open revive 5 type=1"}));
}

// --- The revive

TEST_F(LevelEndCommandsTest, AReviveChargesThePriceOfItsTypeWithItsReasonThenClearsTheCauseAndJudgesAgain) {
    struct Case {
        GameFailType type;
        int coins;
        int left;
        std::vector<std::string> steps;
    };
    // A full row costs 150 with reason 4, the other types 100 with reason 5. Having exactly the
    // price is enough, 100 - 100 = 0, while 149 for a price of 150 is one short and stays
    // untouched.
    const Case cases[] = {
        {GameFailType::NoFreeHoleFail, 200, 50, {"prop 1001 -150 reason 4", "revive holes", "judge again"}},
        {GameFailType::FrozenNailFail, 200, 100, {"prop 1001 -100 reason 5", "revive frozen", "judge again"}},
        {GameFailType::ConnectedNailFail, 100, 0, {"prop 1001 -100 reason 5", "revive ropes", "judge again"}},
        {GameFailType::ShiftNailFail, 150, 50, {"prop 1001 -100 reason 5", "revive shift", "judge again"}},
        {GameFailType::ChainedNailFail, 150, 50, {"prop 1001 -100 reason 5", "revive chains", "judge again"}},
        {GameFailType::TimeOutFail, 150, 50, {"prop 1001 -100 reason 5", "revive time", "judge again"}},
        {GameFailType::NailBoomFail, 150, 50, {"prop 1001 -100 reason 5", "revive bombs", "judge again"}},
        // Not enough coins: nothing is taken and nothing is sent.
        {GameFailType::NoFreeHoleFail, 149, 149, {}},
        {GameFailType::FrozenNailFail, 99, 99, {}},
    };
    for (const Case& c : cases) {
        StartAt(5);
        SetCounts(c.coins, 5);
        // Emptied after the counts are set, so only the revive's own steps are compared.
        steps.clear();
        Arch().SendCommand(GameReviveCommand(static_cast<int>(c.type)));
        EXPECT_EQ(Data().GetPropCount(PropID::CoinId), c.left) << static_cast<int>(c.type) << " " << c.coins;
        // The charge comes first, then the event that clears the cause, then the new judgement.
        // Judging before the cause is cleared would look at the same lost board again.
        EXPECT_EQ(steps, c.steps) << static_cast<int>(c.type) << " " << c.coins;
    }
}

TEST_F(LevelEndCommandsTest, TheRevivePriceTableMatchesTheDefaults) {
    StartAt(5);
    // The index is the fail type as a number. Type 1 costs 150, and types 0, 6 and 7 have a price
    // of 0.
    const int expected[] = {0, 150, 100, 100, 100, 100, 0, 0, 100, 100};
    for (int type = 0; type <= 9; ++type) EXPECT_EQ(GetReviveCoinPrice(Arch(), type), expected[type]) << type;
}

// --- The replay

TEST_F(LevelEndCommandsTest, AReplayTakesAHeartWhenDueAndRestartsOrAsksForHearts) {
    struct Case {
        const char* name;
        EnterGameType entry;
        int level, hearts;
        bool unlimited;
        int heartsLeft;
        bool restarted, addHeartPanel, refused;
    };
    // A replay from the running game is free at level 30 but takes a heart at 51, and a replay
    // after a fail takes one at 30 as well. Unlimited hearts take none. Going from 1 to 0 opens
    // the add heart panel instead of restarting, and starting from 0 without unlimited hearts is
    // refused.
    const Case cases[] = {
        {"replay at the protected level 30", EnterGameType::GameReplay, 30, 3, false, 3, true, false, false},
        {"replay at level 51", EnterGameType::GameReplay, 51, 3, false, 2, true, false, false},
        {"fail replay at level 30", EnterGameType::FailReplay, 30, 3, false, 2, true, false, false},
        {"fail replay with unlimited hearts", EnterGameType::FailReplay, 30, 3, true, 3, true, false, false},
        {"fail replay with the last heart", EnterGameType::FailReplay, 30, 1, false, 0, false, true, false},
        {"no heart, unlimited hearts", EnterGameType::FailReplay, 30, 0, true, 0, true, false, false},
        {"no heart at all", EnterGameType::FailReplay, 30, 0, false, 0, false, false, true},
    };
    for (const Case& c : cases) {
        StartAt(c.level);
        SetCounts(0, c.hearts);
        Data().IsNoLimitHeartState = c.unlimited;
        // Known values from a lost play, so the refused case can show that neither of them was
        // touched.
        Level().SetExitGameType(ExitGameType::FailHole);
        Level().SetHoleFailThisLevelCount(1);
        const int plays = Level().GetTotalPlayCount();
        steps.clear();
        // Kept in a variable because the command itself is asked afterwards whether it was
        // refused.
        GameReplayCommand replay(c.entry);
        Arch().SendCommand(replay);
        EXPECT_EQ(Data().GetPropCount(PropID::HeartId), c.heartsLeft) << c.name;
        EXPECT_EQ(replay.WasRefused(), c.refused) << c.name;
        const bool started = std::find(steps.begin(), steps.end(), "start") != steps.end();
        EXPECT_EQ(started, c.restarted) << c.name;
        // A play is added only when the level really starts again; asking for hearts or being
        // refused adds none.
        EXPECT_EQ(Level().GetTotalPlayCount(), plays + (c.restarted ? 1 : 0)) << c.name;
        // The panel's layer and data are part of the text, so a panel opened with other data
        // counts as not asked.
        const bool asked = std::find(steps.begin(), steps.end(), "open add heart 4 enter=1/5") != steps.end();
        EXPECT_EQ(asked, c.addHeartPanel) << c.name;
        if (c.refused) {
            // Nothing changed: the streak, the exit type and the statistics stay.
            EXPECT_TRUE(steps.empty()) << c.name;
            EXPECT_EQ(Level().GetExitGameType(), ExitGameType::FailHole) << c.name;
            EXPECT_EQ(Level().GetHoleFailThisLevelCount(), 1) << c.name;
        } else {
            // The streak breaks first in the cases that are not refused, also in the one that ends
            // at the add heart panel without a restart.
            EXPECT_EQ(steps.front(), "streak broken") << c.name;
        }
    }
}

TEST_F(LevelEndCommandsTest, ARestartReportsTheAbandonedPlayThenClearsThenStartsTheSameLevel) {
    StartAt(12);
    SetCounts(0, 3);
    Arch().SendCommand(GameReplayCommand(EnterGameType::GameReplay));
    // The old play is reported and cleared before the gaming panel opens and the level starts; in
    // the other order the clear would hit the new board.
    const std::vector<std::string> expected = {"streak broken", "report end exit=2", "clear", "open gaming", "start"};
    std::vector<std::string> flow;
    // A possible heart charge is left out, because this test is about the order of the restart and
    // the charge has its own test above.
    for (const std::string& s : steps)
        if (s != "prop 1002 -1 reason 0") flow.push_back(s);
    EXPECT_EQ(flow, expected);
    // A replay stays on the same level number, unlike a win, which moves on.
    EXPECT_EQ(Level().GetLevelNum(), 12);
    EXPECT_EQ(Level().GetEnterGameType(), EnterGameType::GameReplay);
}

// --- The return to the hall

TEST_F(LevelEndCommandsTest, TheReturnToTheHallChangesTheSceneBehindTheDoorInOrder) {
    StartAt(12);
    // The argument asks for the end report; the next test sends false as well and expects none.
    Arch().SendCommand(GameReturnHallCommand(true));
    // The report goes at once, before the door is down.
    EXPECT_EQ(steps, (std::vector<std::string>{"door down", "report end exit=5"}));
    // Calling an empty function would throw, so the test stops here if the door hook was given
    // nothing to run.
    ASSERT_TRUE(doorDown);
    steps.clear();
    doorDown();
    // The panels are cleared and the navigation opened before the scene changes, and the door goes
    // up only after the garage is set up, so the player does not see the change.
    EXPECT_EQ(steps, (std::vector<std::string>{"clear stack", "clear", "close gaming", "open navigation 2",
                                               "switch Truck", "garage init", "door up"}));
}

TEST_F(LevelEndCommandsTest, TheReturnAsksForTheRefitPanelUpToLevelNineAndTipsAfterTheLastLevel) {
    struct Case {
        int level;
        bool report;
        bool refitPanel, tip;
    };
    // Level 9 is the last to ask for the refit panel and 10 the first that does not. The plan has
    // 60 rows, so 61 is the number a player holds after winning the last level, and it brings the
    // tip.
    for (const Case& c : {Case{9, false, true, false}, Case{10, true, false, false}, Case{61, false, false, true}}) {
        StartAt(c.level);
        steps.clear();
        Arch().SendCommand(GameReturnHallCommand(c.report));
        // Flag and report are checked before doorDown is called, so both must be settled while the
        // door is still closing.
        EXPECT_EQ(Data().IsNeedDefaultPanelPop, c.refitPanel) << c.level;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "report end exit=5"), c.report ? 1 : 0) << c.level;
        doorDown();
        // Counted once the door's work has run, so the tip may be opened on either side of it but
        // must not come twice.
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "open tip 11"), c.tip ? 1 : 0) << c.level;
    }
}

}  // namespace
}  // namespace Tavol::Common
