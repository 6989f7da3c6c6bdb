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

}  // namespace
