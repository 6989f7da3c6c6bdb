#include "hall/prop_widgets.h"

#include <functional>
#include <mutex>

#include "engine/prefab.h"
#include "garage/download_truck_no_network_panel.h"
#include "garage/truck_main_panel.h"
#include "hall/hall_panel.h"
#include "hall/nuts_pass_pop_panels.h"
#include "liveops/liveops_panel_types.h"

namespace Tavol::Common {

namespace {

template <class Widget>
void RegisterCounter(const char* name) {
    Engine::RegisterComponentType<Widget>(name, [](Widget& w, Engine::PropertyReader& p) {
        p.ReadReference("CountText", std::function<void(Engine::Text&)>([&w](Engine::Text& t) { w.CountText = &t; }));
    });
}

}  // namespace

void RegisterHallTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        TruckMainPanel::RegisterTypes();
        DownloadTruckNoNetworkPanel::RegisterTypes();
        RegisterLiveOpsPanelTypes();
        RegisterNutsPassPanelTypes();
        HallPanel::RegisterTypes();
        RegisterCounter<CoinWidget>("CoinWidget");
        RegisterCounter<HeartWidget>("HeartWidget");
    });
}

}  // namespace Tavol::Common
