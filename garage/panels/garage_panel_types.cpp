/*
 * Gathers the type registrations of the garage's panels and widgets behind a single call that can
 * be repeated at no cost.
 */
#include "garage/panels/garage_panel_types.h"

#include <mutex>

#include "garage/panels/story_panel.h"
#include "garage/panels/truck_choice_panel.h"
#include "garage/panels/truck_hall_navigation_panel.h"
#include "garage/panels/truck_preview_panel.h"
#include "garage/panels/truck_refit_panel.h"
#include "garage/panels/truck_vehicles_panel.h"
#include "garage/panels/widget_new_vehicle_button.h"
#include "garage/panels/wrench_token_not_enough_panel.h"

namespace Tavol::Common {

void RegisterGaragePanelTypes() {
    static std::once_flag once;
    // A thread that calls while the list is running waits until it is done, so on return the types
    // are registered. A new panel's RegisterTypes belongs inside this lambda.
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
