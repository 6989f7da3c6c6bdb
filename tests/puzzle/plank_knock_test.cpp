// A plank that starts to hang on its last screw drops onto it with a knock,
// heard at most once a second however many planks knock; a plank that falls
// away onto the wall below the screen is not heard. Level 1 played through
// real taps on the board host, its physics stepped frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board/game_board.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/game_play_controller.h"
#include "tests/support/puzzle_board_support.h"
#include "tests/support/puzzle_play_table.h"

namespace {

using namespace Tavol::Common;

struct KnockTable : Tavol::Testing::PuzzlePlayTable {
    KnockTable() : PuzzlePlayTable(Hooks()) {}
    GamePlayController::Hooks Hooks() {
        GamePlayController::Hooks hooks;
        hooks.sendFail = [](GameFailType) {};
        hooks.sendVictory = [] {};
        hooks.isRevivePanelOpen = [] { return false; };
        hooks.playSound = [this](std::string_view path) { sounds.emplace_back(path); };
        return hooks;
    }
    int Knocks() const {
        return static_cast<int>(
            std::count(sounds.begin(), sounds.end(), std::string(GameLogicalController::kBoardCollisionSound)));
    }
    int PlankCount(int index) const {
        for (const GameBoard* plank : play->Logical().AllGameBoard())
            if (plank->BoardIndex() == index) return plank->CurNailCount();
        return -1;  // gone
    }
    std::vector<std::string> sounds;
};

TEST(PlankKnock, APlankDroppingOntoItsLastScrewKnocksOnceASecond) {
    const std::optional<GameLevelConfig> config = Tavol::Testing::BuiltinLevelConfig();
    ASSERT_TRUE(config.has_value());
    const GameChildLevelData* level = config->Find("10001");
    ASSERT_NE(level, nullptr);
    KnockTable table;
    table.Start(*level);
    ASSERT_EQ(table.Knocks(), 0) << "planks held by two screws stand still";

    // The top plank (2) loses one of its two screws and drops onto the other.
    table.Tap("1");
    table.Tap("6");
    table.h.StepSeconds(0.2);
    ASSERT_EQ(table.PlankCount(2), 1);
    EXPECT_EQ(table.Knocks(), 1);
    // Within the second the bottom plank (0) drops onto the last of its
    // three screws: no second knock.
    table.Tap("2");
    table.h.StepSeconds(0.5);
    ASSERT_EQ(table.PlankCount(0), 1);
    EXPECT_EQ(table.Knocks(), 1);

    // Once the board has settled, the top plank loses its last screw and
    // falls onto the wall, which takes it away without a sound.
    table.h.StepSeconds(4.0);
    const int settled = table.Knocks();
    table.Tap("7");
    table.h.StepSeconds(2.0);
    ASSERT_EQ(table.PlankCount(2), -1) << "the wall took the fallen plank";
    EXPECT_EQ(table.Knocks(), settled);

    // The plank it uncovered (1) drops onto its last screw: heard again.
    table.Tap("4");
    table.h.StepSeconds(0.5);
    ASSERT_EQ(table.PlankCount(1), 1);
    EXPECT_EQ(table.Knocks(), settled + 1);
}

}  // namespace
