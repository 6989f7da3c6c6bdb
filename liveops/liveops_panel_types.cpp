/*
 * Passes registration on to the win streak panel's own types.
 */
#include "liveops/liveops_panel_types.h"

#include "liveops/win_streak_panel.h"

namespace Tavol::Common {

void RegisterLiveOpsPanelTypes() { WinStreakPanel::RegisterTypes(); }

}  // namespace Tavol::Common
