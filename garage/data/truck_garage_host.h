#pragma once
// TruckGarageHost: what the garage's commands and queries ask of the garage
// on screen (the manager with its camera rig, and the main panel). The
// progress side sits below the view and the panels and names neither: the
// garage manager installs its host when it is made and takes it out when it
// goes, as the board's owner answers the board. With no host installed (no
// garage set up yet, or the game shutting down) a command does its model
// work alone and the camera pose reads as the zero pose.
//
// Frame loop only.
#include <functional>
#include <memory>

#include "garage/data/truck_config.h"

namespace Tavol::Common {

class TruckGarageHost {
public:
    virtual ~TruckGarageHost() = default;

    // TruckModel's current vehicle has changed: the garage takes it as its own.
    virtual void RefreshCurTruck() = 0;
    // Moves the camera to the vehicle's default view over `seconds` (ease-in
    // sine, clicks blocked meanwhile) and runs onEnd when it is there.
    virtual void SetDefaultView(float seconds, std::function<void()> onEnd) = 0;
    // The garage camera's present pose; the zero pose while it has none.
    virtual TruckCameraData CurCameraPose() const = 0;
    virtual bool IsMainPanelOpen() const = 0;
    // Opens the refit panel through the main panel; false, and nothing
    // opened, while the main panel is not open.
    virtual bool OpenRefitPanel(TruckRefitPanelOpenType openType) = 0;

    // The host installed, or null.
    static TruckGarageHost* Current();
    static void Install(std::shared_ptr<TruckGarageHost> host);
    // Takes `host` out when it is the one installed; another stays.
    static void Remove(const TruckGarageHost* host);
};

}  // namespace Tavol::Common
