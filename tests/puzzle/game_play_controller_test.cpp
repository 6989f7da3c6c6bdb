// A level played through the real pointer path on the board host that
// start-up makes, from GameStartCommand to its end: the fail judge on the
// resting board and the fail command it sends (revive or fail panel), the
// revive that opens holes and judges again, and the win that clears the board
// and opens the victory panel. The levels are small fixtures in
// tests/puzzle/data/board_end_levels.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/global_config_func.h"
#include "engine/ui/canvas.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "engine/scene/transform.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/game_nail_move.h"
#include "puzzle/board/game_nail_routing.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_layer.h"
#include "resources/resource_paths.h"
#include "tests/puzzle/puzzle_models_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/puzzle_board_support.h"

namespace Tavol::Common {
namespace {

using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UILevel;

GameLevelConfig FixtureLevels() {
    auto text = Engine::Files::ReadFile(std::filesystem::path(TAVOL_SOURCE_DIR) / "tests" / "puzzle" / "data" /
                                        "board_end_levels.json");
    EXPECT_TRUE(text.has_value());
    auto config = text ? ParseLevelConfig(*text) : std::nullopt;
    EXPECT_TRUE(config.has_value());
    return config ? *config : GameLevelConfig{};
}

class BoardLevelEndTest : public PuzzleTest::PuzzleModelsTest {
protected:
    static constexpr int kSettleFrames = 90;  // every flight and box move is over

    void SetUp() override {
        PuzzleModelsTest::SetUp();
        harness = std::make_unique<Tavol::Testing::Harness>();
        mSavedFlow = LevelFlowScreens::Current();
        mSavedEnd = LevelEndScreens::Current();
        LevelFlowScreens& flow = LevelFlowScreens::Current();
        flow.openPanel = [this](const std::string& name, UILevel, PanelOpenAction) { Opened(name); };
        flow.closePanel = [this](const std::string& name) { panels.push_back("close " + Short(name)); };
        flow.changeBlockClickCount = [this](int delta) { blockCount += delta; };
        LevelEndScreens& end = LevelEndScreens::Current();
        end.openPanel = [this](const std::string& name, UILevel, PanelOpenAction, Tavol::Framework::UIDataPtr) {
            Opened(name);
        };
        end.isPanelOpen = [](const std::string&) { return false; };

        SetPlan(PuzzleTest::SimplePlan(4));
        Start();
        Level().SetBoardPuzzleGameLevelConfig(FixtureLevels());
        Engine::Canvas* canvas = harness->MakeCanvas("GameLayer");
        play = CreatePuzzleBoard(canvas->GetGameObject(), Arch());
        ASSERT_NE(play, nullptr);
        mHost = &play->GetGameObject();
        victories = Record<ScrewNutGameVictoryEvent>();
    }
    void TearDown() override {
        harness.reset();  // the board host goes with the world, before the architecture
        LevelFlowScreens::Current() = mSavedFlow;
        LevelEndScreens::Current() = mSavedEnd;
        PuzzleModelsTest::TearDown();
    }

    static std::string Short(const std::string& name) {
        if (name == TemplateRes::GAMING_PANEL) return "gaming";
        if (name == TemplateRes::GAME_VICTORY_PANEL) return "victory";
        if (name == TemplateRes::GAME_REVIVE_PANEL) return "revive";
        if (name == TemplateRes::GAME_FAIL_PANEL) return "fail";
        return name;
    }
    void Opened(const std::string& name) { panels.push_back("open " + Short(name)); }

    void StartLevelNumber(int levelNum) {
        Level().SetLevelNum(levelNum);
        Arch().SendCommand(GameStartCommand(static_cast<int>(EnterGameType::HallPlay), 0));
        harness->StepFrames(2);
    }

    // The screw's place on the 720 x 1280 design screen.
    glm::vec2 ScreenPos(const GameNail& nail) const {
        return Tavol::Testing::ScreenPosUnderRoot(*mHost, nail.CurView()->GetTransform().Position());
    }
    void TapAll(const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            GameNail* nail = play->Logical().GetNailByNailId(id);
            ASSERT_NE(nail, nullptr) << id;
            ASSERT_NE(nail->CurView(), nullptr) << id;
            harness->Tap(ScreenPos(*nail));
            harness->StepFrames(6);
        }
        harness->StepFrames(kSettleFrames);
    }

    std::unique_ptr<Tavol::Testing::Harness> harness;
    GamePlayController* play = nullptr;
    std::vector<std::string> panels;
    int blockCount = 0;
    std::shared_ptr<std::vector<ScrewNutGameVictoryEvent>> victories;

private:
    LevelFlowScreens mSavedFlow;
    LevelEndScreens mSavedEnd;
    Engine::GameObject* mHost = nullptr;
};

TEST_F(BoardLevelEndTest, EachReachableFailEndsWithItsTypeAndPanel) {
    struct Case {
        const char* name;
        int levelNum;
        std::vector<std::string> taps;
        GameFailType expected;
        ExitGameType exit;
        std::vector<std::string> panels;
    };
    const std::vector<Case> cases = {
        {"two red screws fill both holes under a blue box", 1, {"r0", "r1"}, GameFailType::NoFreeHoleFail,
         ExitGameType::FailHole, {"open gaming", "open revive"}},
        {"eight holes full: no revive", 2, {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"},
         GameFailType::NoFreeHoleFailAndBeyondMaxHoleCount, ExitGameType::FailHole, {"open gaming", "open fail"}},
        {"the only hole is full but red screws still fit the red box", 3, {"g"}, GameFailType::None,
         ExitGameType::Unknown, {"open gaming"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panels.clear();
        Level().SetExitGameType(ExitGameType::Unknown);
        StartLevelNumber(c.levelNum);
        ASSERT_FALSE(play->Logical().AllGameNail().empty());
        TapAll(c.taps);
        EXPECT_EQ(play->LastFailType(), c.expected);
        EXPECT_EQ(Level().GetExitGameType(), c.exit);
        EXPECT_EQ(panels, c.panels);
        EXPECT_FALSE(play->IsVictory());
    }
}

TEST_F(BoardLevelEndTest, NoFreeHoleReviveOpensHolesAndTheBoardPlaysOn) {
    StartLevelNumber(1);
    TapAll({"r0", "r1"});
    ASSERT_EQ(play->LastFailType(), GameFailType::NoFreeHoleFail);
    ASSERT_EQ(Level().GetHoleFailThisLevelCount(), 1);

    // What the revive command sends once paid for.
    Arch().SendEvent(ReviveNoFreeNailFailEvent{});
    Arch().SendEvent(CheckGameFailEvent{});
    harness->StepSeconds(3.0);  // two holes open one after another
    EXPECT_EQ(play->Routing().AllGameFreeHole().size(), 4u);
    EXPECT_EQ(blockCount, 0) << "the touch block is lowered again after the holes opened";
    EXPECT_EQ(Level().GetHoleFailThisLevelCount(), 1) << "the judgement after the revive found no loss";

    TapAll({"r2"});  // into one of the new holes: still not lost
    EXPECT_EQ(play->Routing().OccupiedFreeHoleCount(), 3);
    EXPECT_EQ(Level().GetHoleFailThisLevelCount(), 1);
}

TEST_F(BoardLevelEndTest, ClearingTheLevelWhileHolesOpenStopsTheRunAndLiftsTheBlock) {
    StartLevelNumber(1);
    Arch().SendEvent(UseAddHolePropEvent{2});
    Arch().SendEvent(UseAddHolePropEvent{1});  // a second prop while the first still runs
    harness->StepFrames(2);
    EXPECT_EQ(blockCount, 2);
    EXPECT_EQ(play->Routing().AllGameFreeHole().size(), 4u);
    Arch().SendEvent(GameClearEvent{});
    EXPECT_EQ(blockCount, 0);
    harness->StepSeconds(4.0);
    EXPECT_TRUE(play->Routing().AllGameFreeHole().empty()) << "no hole is added to the cleared level";
    EXPECT_EQ(blockCount, 0);
}

TEST_F(BoardLevelEndTest, LastBoxLeavingWinsClearsTheBoardAndOpensTheVictoryPanel) {
    StartLevelNumber(3);
    TapAll({"g", "r0", "r1"});  // the green screw waits in the free hole
    EXPECT_TRUE(play->IsVictory());
    EXPECT_EQ(play->LastFailType(), GameFailType::None);
    EXPECT_EQ(victories->size(), 1u);
    EXPECT_EQ(Level().GetExitGameType(), ExitGameType::Win);
    EXPECT_EQ(Level().GetLevelNum(), 4);
    EXPECT_TRUE(play->Logical().AllLevelNail().empty()) << "the win clears the board";
    EXPECT_TRUE(play->Boxes().AllGameBox().empty());
    EXPECT_EQ(panels, (std::vector<std::string>{"open gaming", "close gaming", "open victory"}));
    EXPECT_EQ(blockCount, 0) << "the block raised on the last tap is lowered by the win";
}

// Level 4: a red screw parks in a free hole under the blue box, the blue
// triangle fills it, and the parked screw moves on into the red box; then a
// roped pair goes in together.
TEST_F(BoardLevelEndTest, EachTapThatMovesAScrewIsOneStepAndNothingElseIs) {
    StartLevelNumber(4);
    EXPECT_EQ(Level().GetEffectiveStep(), 0);
    EXPECT_FALSE(Level().IsUserHasOperation.Value());
    TapAll({"r"});
    EXPECT_EQ(Level().GetEffectiveStep(), 1);
    EXPECT_TRUE(Level().IsUserHasOperation.Value()) << "the level's clock may start now";
    TapAll({"b"});
    GameNail* parked = play->Logical().GetNailByNailId("r");
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(play->Routing().OccupiedFreeHoleCount(), 0) << "the red screw has moved on into its box";
    EXPECT_EQ(Level().GetEffectiveStep(), 2) << "moving on from a free hole is no step";
    TapAll({"a"});  // its rope partner q goes along
    EXPECT_EQ(Level().GetEffectiveStep(), 3) << "the partner pulled along is no step";
    EXPECT_TRUE(play->IsVictory());

    // A refused tap (a covered or held screw shakes) moves nothing and counts nothing.
    StartLevelNumber(2);
    TapAll({"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"});
    ASSERT_EQ(Level().GetEffectiveStep(), 8);
    harness->Tap(ScreenPos(*play->Logical().GetNailByNailId("r8")));
    harness->StepFrames(kSettleFrames);
    EXPECT_EQ(Level().GetEffectiveStep(), 8);
}

TEST_F(BoardLevelEndTest, ALandedScrewHidesEveryShapeMarkOfItsBoxHole) {
    StartLevelNumber(4);
    GameNailBox* blue = play->Boxes().AllGameBox().at(0).get();
    Engine::GameObject* hole = blue->CurView()->Find("ctn_view/ctn_nailBox/box_hole_0");
    ASSERT_NE(hole, nullptr);
    ASSERT_TRUE(hole->Find("img_Triangle")->ActiveSelf());  // the hole waits for a triangle
    harness->Tap(ScreenPos(*play->Logical().GetNailByNailId("b")));
    harness->StepSeconds(GameNailMove::kMoveSeconds + 0.05);
    ASSERT_EQ(play->Logical().GetNailByNailId("b")->CurView()->Parent(), hole);
    for (const char* mark : {"img_Cross", "img_Triangle", "img_Quadrangle", "img_Hexagonal"})
        EXPECT_FALSE(hole->Find(mark)->ActiveSelf()) << mark;
}

// Level 2: eight free holes under a blue box, nine red screws.
TEST_F(BoardLevelEndTest, FreeHoleStatisticsReachTheLevelModelForTheEndReport) {
    StartLevelNumber(2);
    EXPECT_EQ(Level().MaxOccupiedHoleCount, 0);
    EXPECT_EQ(Level().LastTwoFreeHoleGapTimeMin, 60000);
    TapAll({"r0", "r1", "r2", "r3", "r4", "r5", "r6"});  // one hole left: the moment is noted
    EXPECT_EQ(Level().MaxOccupiedHoleCount, 7);
    const int64_t oneLeft = Level().LastTwoFreeHoleGapTimeStamp;
    EXPECT_GT(oneLeft, 0);
    EXPECT_EQ(Level().LastTwoFreeHoleGapTimeMax, 0) << "no gap measured yet";
    harness->StepSeconds(2.0);
    const int64_t beforeTap = harness->Clock().UtcMillis();
    TapAll({"r7"});  // the row is full
    EXPECT_EQ(Level().MaxOccupiedHoleCount, 8);
    const int gap = Level().LastTwoFreeHoleGapTimeMin;
    EXPECT_GE(gap, beforeTap - oneLeft);
    EXPECT_LT(gap, beforeTap - oneLeft + 100) << "measured at the booking, in the frame of the tap";
    EXPECT_EQ(Level().LastTwoFreeHoleGapTimeMax, gap);
}

TEST_F(BoardLevelEndTest, TheFreeHoleLimitOfTheGlobalConfigIsReadAtLevelStart) {
    // Group 1 plays a downloaded config whose limit is 8, not the default 9.
    namespace fs = std::filesystem;
    const fs::path persistent = Engine::Files::PersistentDataPath();
    struct Restore {
        fs::path folder;
        ~Restore() {
            fs::remove_all(folder);
            GlobalConfigFunc::instance().UpdateConfigData("GlobalConfigA");
            GlobalConfigFunc::SetPlayerGroupSource(nullptr);
        }
    } restore{persistent / "config"};
    fs::create_directories(persistent / "config" / "brameloConfigs");
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(persistent / "config" / "brameloConfigs" / "GlobalConfigA.json",
                                               R"({"version":"9.0.0","data":{"free_hole_count_max_limit":{"value":8}}})"));
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(
        persistent / "config" / "configVersion.json",
        R"({"version":"1","timestamp":100,"brameloConfigs":{"GlobalConfigA":"9.0.0"},"common":{}})"));
    GlobalConfigFunc::SetPlayerGroupSource([] { return 1; });
    GlobalConfigFunc::instance().UpdateConfigData("GlobalConfigA");
    ASSERT_EQ(GlobalConfigFunc::instance().GetFreeHoleCountMaxLimit(), 8);

    auto limits = Record<GameFreeHoleArriveLimitEvent>();
    StartLevelNumber(2);  // eight holes at the start
    EXPECT_EQ(limits->size(), 1u);

    fs::remove_all(restore.folder);
    GlobalConfigFunc::instance().UpdateConfigData("GlobalConfigA");
    ASSERT_EQ(GlobalConfigFunc::instance().GetFreeHoleCountMaxLimit(), 9);
    limits->clear();
    StartLevelNumber(2);
    EXPECT_TRUE(limits->empty()) << "eight holes are below the default limit";
    Arch().SendEvent(UseAddHolePropEvent{1});
    harness->StepSeconds(1.5);
    EXPECT_EQ(limits->size(), 1u) << "the ninth reaches it";
}

// The touch catcher under the board takes the taps that hit no screw.
TEST_F(BoardLevelEndTest, ATapBesideTheScrewsDisarmsTheHammerArmedOrNot) {
    auto exits = Record<ExitUseHammerPropEvent>();
    const glm::vec2 empty{360, 200};  // below the screws, above the wall
    harness->Tap(empty);
    harness->StepFrames(2);
    EXPECT_TRUE(exits->empty()) << "no level built: nothing catches the tap";

    StartLevelNumber(1);
    exits->clear();
    Arch().SendEvent(UseHammerPropEvent{});
    ASSERT_TRUE(play->Logical().IsHammerArmed());
    harness->Tap(empty);
    harness->StepFrames(2);
    EXPECT_FALSE(play->Logical().IsHammerArmed());
    EXPECT_EQ(exits->size(), 1u);
    harness->Tap(empty);
    harness->StepFrames(2);
    EXPECT_EQ(exits->size(), 2u) << "sent all the same when the hammer was not armed";

    // A replay builds afresh: still one event per tap, not one per build.
    StartLevelNumber(1);
    exits->clear();
    harness->Tap(empty);
    harness->StepFrames(2);
    EXPECT_EQ(exits->size(), 1u);

    Arch().SendEvent(GameClearEvent{});
    harness->StepFrames(1);
    exits->clear();
    harness->Tap(empty);
    harness->StepFrames(2);
    EXPECT_TRUE(exits->empty()) << "the catcher goes with the level";
}

TEST_F(BoardLevelEndTest, ASecondBoardHostIsNotMadeOnTheSameLayer) {
    Engine::GameObject* layer = play->GetGameObject().Parent();
    EXPECT_EQ(CreatePuzzleBoard(*layer, Arch()), play);
    StartLevelNumber(1);
    EXPECT_EQ(play->Logical().AllGameNail().size(), 3u) << "one board built, not two";
}

TEST_F(BoardLevelEndTest, TheLayerKeepsTheWholeDesignWidthOnATallScreen) {
    Engine::Canvas* canvas = play->GetGameObject().GetComponentInParent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    struct Case {
        int width, height;
        glm::vec2 expected;
    };
    for (const Case& c : {Case{1080, 2400, {720, 1600}}, Case{720, 1280, {720, 1280}}, Case{1536, 2048, {960, 1280}}}) {
        harness->SetScreenSize(c.width, c.height);
        harness->StepFrames(1);
        EXPECT_NEAR(canvas->CanvasSize().x, c.expected.x, 0.5f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas->CanvasSize().y, c.expected.y, 0.5f) << c.width << "x" << c.height;
    }
}

TEST(ScreenFit, TallScreensRaiseTheBoxesAndANotchPullsThemBack) {
    struct Case {
        const char* name;
        float scale;
        int width, height;
        float inset;
        float expected;
    };
    const std::vector<Case> cases = {
        {"design screen", 1, 720, 1280, 0, 0},
        {"1080 x 2400, no inset", 1, 1080, 2400, 0, 40},
        {"16:9 with a top inset", 1, 1080, 1920, 80, -10},
        {"wider than 16:9", 1, 1536, 2048, 0, 0},
        {"tall screen at half scale", 0.5f, 1080, 2400, 0, 80},
        {"minimised window", 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GamePlayController::ScreenFitOffset(c.scale, c.width, c.height, c.inset), c.expected, 1e-3f)
            << c.name;
}

// The rows for each screen shape at the scale GameSafeScale gives it: the
// queue's places where they leave room, otherwise the box row comes down
// under the top bar (and its notch) and the free holes under the boxes.
TEST(ScreenFit, TheBoxRowStaysUnderTheTopBarAndTheFreeHolesUnderTheBoxes) {
    struct Case {
        const char* name;
        int width, height;
        float inset;  // canvas units the top bar moves down
        float boxY, freeHoleY, boardY;
    };
    const float b = 720.0f / 1280;
    const std::vector<Case> cases = {
        // 9:16 at 0.85: 753 - 140 / 0.85 - 75 = 513.3 leaves the queue's 500;
        // the free holes come 14 + 30 under the boxes' lower edge.
        {"9:16", 1080, 1920, 0, 500, 381, 0},
        {"3:4", 960, 1280, 0, 500, 381, 0},
        // 9:20 at 1: 800 - 140 - 75 = 585 leaves 540; 4/5 of the way (424)
        // would come within 11 of the boxes, so 540 - 75 - 14 - 30.
        {"9:20", 1080, 2400, 0, 540, 421, -40},
        // A notch of 110: the offset drops to 26.25, the bar to 800 - 250.
        {"9:20 with a notch", 1080, 2400, 110, 475, 356, -26.25f},
        {"design screen at full scale", 720, 1280, 0, 425, 306, 0},
    };
    for (const Case& c : cases) {
        const float a = static_cast<float>(c.width) / static_cast<float>(c.height);
        const float scale = c.width == 720 ? 1.0f : GameSafeScale::ScaleFor(a, b);
        const auto rows = GamePlayController::PlaceRows(scale, c.width, c.height, c.inset);
        EXPECT_NEAR(rows.boxY, c.boxY, 0.01f) << c.name;
        EXPECT_NEAR(rows.freeHoleY, c.freeHoleY, 0.01f) << c.name;
        EXPECT_NEAR(rows.boardY, c.boardY, 0.01f) << c.name;
    }
}

TEST(ScreenFit, FreeHolesCloseUpOnlyWhenTheRowWouldLeaveTheScreen) {
    EXPECT_FLOAT_EQ(GamePlayController::FreeHoleSpacing(1, 720), 90);
    EXPECT_FLOAT_EQ(GamePlayController::FreeHoleSpacing(7, 720), 90);
    // 9 holes in 720: (720 - 24 - 60) / 8.
    EXPECT_FLOAT_EQ(GamePlayController::FreeHoleSpacing(9, 720), 79.5f);
    EXPECT_FLOAT_EQ(GamePlayController::FreeHoleSpacing(9, 847), 90);
}

}  // namespace
}  // namespace Tavol::Common
