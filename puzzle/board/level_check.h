#pragma once
// Checks of level data that the game itself would only trip over while
// playing: a box hole without its screw, a collect chain that misses a screw,
// a rope tied at one end only, a lock without a key, a screw beside its plank.
// Run on every level set the game loads (logged; a downloaded set with an
// unplayable level is refused), by the tests over the built-in levels and by
// the level editor's data checker. Nothing is changed; every finding is one
// readable line.
#include <optional>
#include <string>
#include <vector>

#include "puzzle/board/level_data.h"

namespace Tavol::Common {

// One finding of the check. An unplayable one means the level cannot be
// played as written: it cannot be won (no box, a box without holes, box holes
// that no screw can fill, a lock without its key) or part of it is not built
// where the level puts it (a plank of unknown shape with its screws, a screw
// that no plank holds).
struct LevelProblem {
    std::string text;
    bool unplayable = false;
};

// Problems of one level; empty when the level is well formed. Covers: layers
// 0 to 9 and a plank's screws in the plank's layer and on the plank; known
// plank shapes; unique screw ids; the collect chain naming every screw once and
// matching the box holes in number, colour and shape, hole by hole; colours and
// shapes of screws and box holes matching in count; every bound id naming a
// screw, ropes tied both ways and chained or roped screws having partners; at
// least as many keys as locks; bomb rounds of at least 1; at least one free hole.
std::vector<LevelProblem> FindLevelProblems(const GameChildLevelData& level);
// The texts of the above.
std::vector<std::string> CheckLevel(const GameChildLevelData& level);

// The check run when a level set is loaded: every problem of every level as a
// warning line naming the level ("level file, level 10004: plank 2 has
// boardId ..."). Answers how many levels have a problem.
int LogLevelProblems(const GameLevelConfig& config);

// Why the level set cannot be used as it stands: how many of its levels are
// unplayable and the first such problem ("2 levels cannot be played; level
// 10001: the level has no box"); nothing when every level can be played.
std::optional<std::string> UnplayableLevelsReason(const GameLevelConfig& config);

// Problems of the level set as a whole: ids run from 10001 without a gap (an
// id outside the run is reported too), and every level id the plans name
// exists. `planLevelIds` may be empty when no plan is at hand.
std::vector<std::string> CheckLevelIds(const GameLevelConfig& config, const std::vector<int>& planLevelIds);

}  // namespace Tavol::Common
