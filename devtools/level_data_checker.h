#pragma once
// The level data checker behind the debug panel's "check all levels" button.
// It walks every level the player group's plan names and logs what the game
// itself would never report: a box hole with no screw of its colour and
// shape (or a different number of them), a tie between screws that only one
// side lists, a connected or chained screw tied to nothing; then it checks
// that the level ids run without a gap from 10001. It changes nothing; every
// finding is one log line (the tie findings also go to "game.log").
#include <optional>

#include "config/table.h"
#include "framework/architecture.h"
#include "puzzle/board/level_data.h"

namespace Tavol::DevTools {

// Checks `levels` against the plan `table`. No table: nothing is checked or logged.
void CheckAllLevelIsCorrect(const cfg::LevelDifficultyTable* table,
                            const std::optional<Common::GameLevelConfig>& levels);

// The button: the player group's plan and the loaded level set, through the
// architecture (logged and skipped without one).
void OnClickCheckAllLevelIsCorrect(Tavol::Framework::IArchitecture* architecture);

}  // namespace Tavol::DevTools
