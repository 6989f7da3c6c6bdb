#pragma once
// A headless model of the board rules, for authoring levels: screws covered by
// planks of higher layers, planks that swing on one screw and fall with none,
// one active box at a time, the free-hole row, the special kinds and the fail
// judgement. A player taps an uncovered screw that may leave, preferring one
// that fits the active box.
//
// Where the real board is uncertain (a swinging plank may or may not still lie
// over a screw) the model can assume either answer, or draw one at random, so
// that a level is kept only when every such answer lets the player win.
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/board/level_data.h"

namespace LevelGen {

enum class CoverMode { Conservative, Optimistic, Random };
enum class Policy { First, Last, TopFirst, BottomFirst, Random };

struct SimOptions {
    CoverMode cover = CoverMode::Conservative;
    Policy policy = Policy::Random;
    std::uint32_t seed = 1;
    // Without boxes every screw that leaves goes to a bottomless sink: the
    // designer's clearing of the board, used to find a collect order.
    bool noBoxes = false;
    // Bombs never explode (to measure how many moves they need).
    bool ignoreBombs = false;
};

struct SimResult {
    bool won = false;
    std::string failReason;
    std::vector<int> leaveOrder;     // screw indices (board order) in the order they left
    int moves = 0;
    int maxFreeHolesUsed = 0;
    std::vector<int> uncoveredTicks;  // per screw: uncovered moves seen while on the board
};

// Screws in board order: under-board screws first, then plank by plank.
SimResult Simulate(const Tavol::Common::GameChildLevelData& level, const SimOptions& options);

}  // namespace LevelGen
