#pragma once
// Makes the live events' panels, items and hall widgets known to templates
// (idempotent).
namespace Tavol::Common {

void RegisterLiveOpsPanelTypes();

}  // namespace Tavol::Common
