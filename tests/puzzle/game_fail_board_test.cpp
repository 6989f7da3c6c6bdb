// The fail judgement on a real board, played through taps: the moments when
// full free holes are, and are not, a loss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/board/game_box_controller.h"
#include "puzzle/flow/game_fail_judge.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/game_nail_routing.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/level_data.h"
#include "tests/support/puzzle_board_support.h"
#include "tests/support/puzzle_play_table.h"

namespace {

using namespace Tavol::Common;
using Tavol::Testing::Screw;

constexpr int kRed = 0;
constexpr int kYellow = 2;
constexpr int kBlue = 5;
constexpr int kGreen = 3;

GameNailData Coloured(GameNailData nail, int colour) {
    nail.colorIndex = colour;
    return nail;
}

// The board with the fail and the victory recorded instead of sent.
struct JudgedTable : Tavol::Testing::PuzzlePlayTable {
    JudgedTable()
        : PuzzlePlayTable({[this](GameFailType type) { fails.push_back(type); }, [this] { ++victories; },
                           [] { return false; }}) {}

    // Taps one screw after another, a few frames apart, then lets the board
    // run for `seconds`.
    void TapInTurn(const std::vector<std::string>& ids, double seconds) {
        for (const std::string& id : ids) {
            Tap(id);
            h.StepFrames(3);
        }
        h.StepSeconds(seconds);
    }

    std::vector<GameFailType> fails;
    int victories = 0;
};

// The last free hole fills as the player takes the last screw of a large
// plate: the plate falls, and while it passes in front of the red screw
// below, that screw looks covered. It fits the red box all along.
TEST(FullFreeHoles, APlankFallingPastAFittingScrewIsNoLoss) {
    GameChildLevelData level;
    level.freeHoleCount = 2;
    level.allUnderNailData = {Coloured(Screw("red", 0, -60), kRed)};
    GameBoardData plate;  // 190 x 380 upright, its lower edge 44 px above the red screw's head
    plate.boardId = "10";
    plate.belongLayer = 1;
    plate.pos = BoardVector(0, 200, 0, 1);
    plate.rotation = 90;
    plate.allNailData = {Coloured(Screw("b1", -150, 0, 1), kBlue), Coloured(Screw("b2", 150, 0, 1), kBlue)};
    level.allGameBoard = {plate};
    level.gameNailBoxData.push_back({kRed, {NailType::Cross}});
    JudgedTable table;
    table.Start(level);
    ASSERT_FALSE(table.Nail("red")->IsNailCovered());

    table.Tap("b1");
    table.h.StepFrames(3);
    table.Tap("b2");
    // When the move timer runs out the plate is still on its way down, in front of the red screw.
    table.h.StepSeconds(GamePlayController::kJudgeDelayFactor * 0.6 + 0.05);
    ASSERT_TRUE(table.play->Routing().IsAllFreeHoleFullFill());
    ASSERT_TRUE(table.Nail("red")->IsNailCovered());
    table.h.StepSeconds(3);
    EXPECT_TRUE(table.fails.empty());
    EXPECT_FALSE(table.Nail("red")->IsNailCovered());

    // The move was there all along: the red screw fills the box and wins.
    table.Tap("red");
    table.h.StepSeconds(3);
    EXPECT_EQ(table.victories, 1);
    EXPECT_TRUE(table.fails.empty());
}

// Full free holes and a screw that fits a box, but whose tap would be
// refused: no move is left, so the level is lost (it must not hang).
// And a Lock screw whose key is on its way is a move about to open.
TEST(FullFreeHoles, OnlyAScrewThatWouldReallyMoveKeepsTheLevelGoing) {
    struct Case {
        const char* name;
        std::vector<GameNailData> screws;
        std::vector<std::string> taps;
        std::vector<GameFailType> fails;
    } cases[] = {
        {"a red screw on a rope to a green one that has nowhere to go",
         {Coloured(Screw("red", -150, -200, 0, NailExternalType::Connected, {"green"}), kRed),
          Coloured(Screw("green", 150, -200, 0, NailExternalType::None, {"red"}), kGreen),
          Coloured(Screw("blue", 0, -350), kBlue)},
         {"blue"},
         {GameFailType::NoFreeHoleFail}},
        {"a red Lock screw while the key of the last tap flies to it",
         {Coloured(Screw("lock", -150, -200, 0, NailExternalType::Lock), kRed),
          Coloured(Screw("key", 150, -200, 0, NailExternalType::Key), kBlue)},
         {"key"},
         {}},
        {"a red Lock screw with no key coming",
         {Coloured(Screw("lock", -150, -200, 0, NailExternalType::Lock), kRed),
          Coloured(Screw("blue", 150, -200), kBlue)},
         {"blue"},
         {GameFailType::NoFreeHoleFail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameChildLevelData level;
        level.freeHoleCount = 1;
        level.allUnderNailData = c.screws;
        level.gameNailBoxData.push_back({kRed, {NailType::Cross, NailType::Cross}});
        JudgedTable table;
        table.Start(level);
        table.TapInTurn(c.taps, 2);
        ASSERT_TRUE(table.play->Routing().IsAllFreeHoleFullFill());
        EXPECT_EQ(table.fails, c.fails);
    }
}

// Full free holes, the red box waiting and the red screw out of reach under
// a plank held fast: lost within two seconds of the last move, also while
// another plank still swings over the red screw (it swings for far longer
// than that, and what it covers at one moment decides nothing). Each row: the
// screws the free holes take, where the red screw is, what still moves, and
// the fails sent.
TEST(FullFreeHoles, NoMoveLeftIsALossWithinTwoSecondsWhateverStillSwings) {
    struct Case {
        const char* name;
        int parked;  // blue and yellow screws tapped into the six free holes
        bool redUnderPlank;
        bool swingingBar;
        std::vector<GameFailType> fails;
    } cases[] = {
        {"six holes full, the red screw covered, nothing moves", 6, true, false, {GameFailType::NoFreeHoleFail}},
        {"six holes full, the red screw covered, a plank swinging over it (level 6 as seen)", 6, true, true,
         {GameFailType::NoFreeHoleFail}},
        {"six holes full, the red screw free", 6, false, true, {}},
        {"a free hole still empty", 5, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameChildLevelData level;
        level.freeHoleCount = 6;
        level.allUnderNailData = {Coloured(Screw("red", c.redUnderPlank ? 60 : -300, 150), kRed)};
        std::vector<std::string> taps;
        for (int i = 0; i < c.parked; ++i) {
            taps.push_back("p" + std::to_string(i));
            level.allUnderNailData.push_back(
                Coloured(Screw(taps.back(), -250.0f + 100.0f * static_cast<float>(i), -300), i % 2 ? kYellow : kBlue));
        }
        GameBoardData square;  // 220 x 220 on top, held fast by two blue screws
        square.boardId = "7";
        square.belongLayer = 2;
        square.pos = BoardVector(60, 150, 0, 1);
        square.allNailData = {Coloured(Screw("s1", -70, -70, 2), kBlue), Coloured(Screw("s2", 70, -70, 2), kBlue)};
        level.allGameBoard = {square};
        if (c.swingingBar) {
            // A 340 x 64 bar below it, hung by its left end 50 px above the
            // red screw's place: it swings down and on.
            GameBoardData bar;
            bar.boardId = "3";
            bar.belongLayer = 1;
            bar.pos = BoardVector(190, 200, 0, 1);
            bar.allNailData = {Coloured(Screw("hang", -130, 0, 1), kBlue)};
            level.allGameBoard.push_back(bar);
        }
        level.gameNailBoxData.push_back({kRed, {NailType::Triangle, NailType::Cross, NailType::Cross, NailType::Cross}});
        JudgedTable table;
        table.Start(level);
        ASSERT_EQ(table.Nail("red")->IsNailCovered(), c.redUnderPlank);

        table.TapInTurn(taps, 2.0);
        EXPECT_EQ(table.play->Routing().IsAllFreeHoleFullFill(), c.parked == 6);
        EXPECT_EQ(table.play->PlanksMovingOverScrews().swinging, c.swingingBar && c.redUnderPlank)
            << "the bar still swings over the red screw";
        EXPECT_EQ(table.fails, c.fails);
    }
}

}  // namespace
