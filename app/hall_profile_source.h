#pragma once
// The hall's view of the player profile (hall/hall_profile.h) over the
// UserModel of the installed architecture (ArchitectureLocator); every answer
// is looked up when asked. No architecture or model answers as a fresh
// profile.
#include "hall/hall_profile.h"

namespace Tavol::Common {

HallProfile GameHallProfile();

}  // namespace Tavol::Common
