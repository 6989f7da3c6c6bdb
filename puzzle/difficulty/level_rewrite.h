#pragma once
// The difficulty rewrite of one level: the boxes take their colours from the
// player group's colour list, and each box hole takes a screw from the part of
// the level's collect chain that no hole has taken yet, at the position the
// order list gives (1 = the earliest screw still free). The screw then takes
// the box's colour and the hole the screw's head shape. The first third of the
// boxes follows the "pre" list, the rest the "post" list.
//
// This is the pure part of the level-start rewrite: it changes the record it
// is given in place and touches no model. Nothing in it is random.
#include <string>
#include <vector>

#include "puzzle/board/level_data.h"

namespace Tavol::Common {

// Rewrites `level` in place. Leaves it untouched (and answers false) when the
// collect chain and the screws differ in number, or when the colour list or
// either order list is empty. `takenOrder`, when given, is emptied and filled
// with the location ids in the order the holes took them. A chain id that
// names no screw is dropped from the chain with a log line and the hole takes
// the next screw at its position instead.
bool ChangeLevelData(GameChildLevelData& level, const std::vector<int>& colours,
                     const std::vector<int>& preList, const std::vector<int>& postList,
                     std::vector<std::string>* takenOrder = nullptr);

}  // namespace Tavol::Common
