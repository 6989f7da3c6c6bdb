#pragma once
// Checks of the vehicle tables that the garage would only trip over while a
// player buys steps: a step acting on a part the vehicle does not have, a
// choice naming an unknown colour or theme, a story or role that is not in
// the dialogue tables, refit groups that do not chain, a gloss option without
// its metal values, a camera area of the wrong size. Run by the tests over
// the built-in tables and by content tools; nothing is changed, every finding
// is one readable line naming the vehicle and the row.
#include <functional>
#include <string>
#include <vector>

#include "garage/data/story_func.h"
#include "garage/data/truck_config.h"

namespace Tavol::Common {

// Problems of every vehicle of the region table; empty when the tables are sound.
std::vector<std::string> CheckTruckTables(const TruckTables& tables, const StoryFunc& stories);

// The text keys the vehicle shows: its step names, the names of the roles
// and the lines of its stories (arrival and steps), in table order.
std::vector<std::string> TruckTextKeys(const TruckTables& tables, const StoryFunc& stories, int truckId);

}  // namespace Tavol::Common
