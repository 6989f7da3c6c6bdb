/*
 * Registers the component types of the garage's panels in one pass that runs once per process.
 */
#include "garage/garage_panel_types.h"

#include <mutex>

#include "garage/story_panel.h"
#include "garage/truck_choice_panel.h"
#include "garage/truck_hall_navigation_panel.h"
#include "garage/truck_preview_panel.h"
#include "garage/truck_refit_panel.h"
#include "garage/truck_vehicles_panel.h"
#include "garage/widget_new_vehicle_button.h"
#include "garage/wrench_token_not_enough_panel.h"

namespace Tavol::Common {

void RegisterGaragePanelTypes() {
    static std::once_flag once;
    // Should one registration throw, the flag stays unset and the next call starts again from the
    // first type. None of them may call this function, since entering the same flag again
    // deadlocks.
    std::call_once(once, [] {
        TruckRefitPanel::RegisterTypes();
        TruckMultiSelectOnePanel::RegisterTypes();
        StoryPanel::RegisterTypes();
        WrenchTokenNotEnoughPanel::RegisterTypes();
        TruckHallNavigationPanel::RegisterTypes();
        TruckVehiclesPanel::RegisterTypes();
        TruckPreviewPanel::RegisterTypes();
        TruckNewVehicleLetsDoItPanel::RegisterTypes();
        WidgetNewVehicleButton::RegisterTypes();
    });
}

}  // namespace Tavol::Common
