#pragma once

namespace Tavol::Common {

// Makes every panel and widget of the garage's refit, choice, story,
// navigation and vehicle screens known to templates (idempotent).
void RegisterGaragePanelTypes();

}  // namespace Tavol::Common
