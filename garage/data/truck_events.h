#pragma once
// The garage's type events: plain records sent on the game's event bus and
// delivered at once, in registration order, to every handler of their type.
// Fields come in constructor order (aggregate initialisation), 32-bit ints
// unless said otherwise. Who sends and who handles each:
//
//   TruckEnterEvent              garage set-up, vehicle shown -> tutorial
//   TruckStepCompleteEvent       CompleteCurTruckStepCommand after the save -> vehicle view, main panel
//   TruckChoicePreviewEvent      choice panel (pick, slider) -> vehicle view
//   TruckRefitAniEffectEndEvent  vehicle view, step played -> main panel
//   TruckDeliverAniEndEvent      garage manager, delivery clip done -> main panel
//   TruckConvertOldToNewEvent    StartConvertTruckOldToNewCommand -> main panel
//   TruckNewVehicleDisplayEvent  new-vehicle button, bundle present -> main panel
//   TruckNewVehicleDoItEvent     TruckNewVehicleDoItCommand -> main panel
//   TruckPreviewEvent            vehicles list's View button -> main panel
//   TruckClickEnterLevelEvent    not-enough-tokens panel's play -> main panel
//   TruckBeginToRefitEvent       refit row, token flight landed -> refit panel
//   TruckMulSelectClickedEvent   choice option buttons, choice panel -> both
//   OpenForceMultipleSelectionOnePanelEvent  choice panel, options made -> tutorial
//   TruckHallNavigationEvent     navigation tabs, preview panel -> navigation bar
//   TruckAbDownloadingEvent      bundle downloader, progress -> tip panel, new-vehicle button, start-up
//   TruckAbDownloadEndEvent      bundle downloader, saved -> the downloader first, then the same three
//   TruckAbDownLoadErrorEvent    bundle downloader, failed -> the same three
//   TruckLoadEvent               nothing sends it; the garage root listens
#include <string>
#include <vector>

#include "garage/data/truck_config.h"
#include "puzzle/flow/level_model.h"

namespace Tavol::Common {

class TruckRefitPanelContentItem;  // a row of the refit panel

struct TruckEnterEvent {};

struct TruckStepCompleteEvent {
    int truckId = 0;
    int stepIndex = 0;
    int selectIndex = 0;
    int customValue = 0;
};

struct TruckChoicePreviewEvent {
    int stepIndex = 0;
    int selectIndex = 0;
    float CameraMoveDuration = 0.0f;  // seconds of the camera move to the step's pose
    int customValue = 0;
};

struct TruckRefitAniEffectEndEvent {
    int truckId = 0;
    int stepIndex = 0;
    int selectIndex = 0;
};

struct TruckDeliverAniEndEvent {
    int truckId = 0;
    int stepId = 0;
};

struct TruckConvertOldToNewEvent {};
struct TruckNewVehicleDisplayEvent {};
struct TruckNewVehicleDoItEvent {};

struct TruckPreviewEvent {
    int truckId = 0;
};

struct TruckClickEnterLevelEvent {
    ::Tavol::Common::EnterGameType enterGameType{};
};

struct TruckBeginToRefitEvent {
    TruckRefitPanelContentItem* contentItem = nullptr;  // the row that was paid
};

struct TruckMulSelectClickedEvent {
    int SelectIndex = 0;
    int Type = 0;  // the step's TruckStepType
    bool IsDefaultSelect = false;
};

class TruckMainPanelMulChoiceContentItem;  // an option of the choice panel

// The choice panel's options exist (for the tutorial's pointer).
struct OpenForceMultipleSelectionOnePanelEvent {
    std::vector<TruckMainPanelMulChoiceContentItem*> allItem;
};

struct TruckHallNavigationEvent {
    ::Tavol::Common::NavigationType navigationType = ::Tavol::Common::NavigationType::None;
};

struct TruckAbDownloadingEvent {
    int TruckId = 0;
    float Progress = 0.0f;  // 0 to 1
};

struct TruckAbDownloadEndEvent {
    int TruckId = 0;
    std::string Url;  // the address downloaded from
    ::Tavol::Common::TruckDownloadType TruckDownloadType = ::Tavol::Common::TruckDownloadType::Auto;
};

struct TruckAbDownLoadErrorEvent {
    int TruckId = 0;
};

struct TruckLoadEvent {};

}  // namespace Tavol::Common
