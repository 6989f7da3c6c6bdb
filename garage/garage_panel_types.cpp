#include "garage/garage_panel_types.h"

#include <mutex>

#include "garage/story_panel.h"
#include "garage/truck_choice_panel.h"
#include "garage/truck_refit_panel.h"
#include "garage/wrench_token_not_enough_panel.h"

namespace Tavol::Common {

void RegisterGaragePanelTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        TruckRefitPanel::RegisterTypes();
        TruckMultiSelectOnePanel::RegisterTypes();
        StoryPanel::RegisterTypes();
        WrenchTokenNotEnoughPanel::RegisterTypes();
    });
}

}  // namespace Tavol::Common
