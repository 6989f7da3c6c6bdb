#pragma once
// The hall's feature panels as one set: their template types, and the
// pop-up scheduler's opens for the features they present (the 7-day reward,
// the spin wheel, the prop and new-feature unlocks, the free pack). Other
// features' opens already installed are kept.
#include "framework/architecture.h"

namespace Tavol::Common {

void RegisterHallPanelTypes();
void InstallHallPanelPopUps();

}  // namespace Tavol::Common
