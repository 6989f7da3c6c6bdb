#pragma once
// The hall's feature panels as one set: their template types, and the
// pop-up scheduler's opens for the features they present (the 7-day reward,
// the spin wheel, rate-us, the prop and new-feature unlocks, the free pack,
// the remove-ads, newbie-pack and weekly-treasure offers with their gates).
// Other features' opens already installed are kept.
#include "framework/architecture.h"

namespace Tavol::Common {

void RegisterHallPanelTypes();
void InstallHallPanelPopUps();

}  // namespace Tavol::Common
