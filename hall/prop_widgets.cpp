#include "hall/prop_widgets.h"

#include <functional>
#include <mutex>

#include "engine/prefab.h"
#include "garage/download_truck_no_network_panel.h"
#include "garage/garage_panel_types.h"
#include "garage/truck_main_panel.h"
#include "hall/shop_panel.h"
#include "ui/panel_binding.h"

namespace Tavol::Common {

namespace {

template <class Widget>
void RegisterCounter(const char* name) {
    Engine::RegisterComponentType<Widget>(name, [](Widget& w, Engine::PropertyReader& p) {
        p.ReadReference("CountText", std::function<void(Engine::Text&)>([&w](Engine::Text& t) { w.CountText = &t; }));
    });
}

}  // namespace

void CoinWidget::OnClickShop() {
    PlayClickSound();
    OpenShopPanel(ShopPanelEnterType::Normal);
}

void RegisterHallTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        TruckMainPanel::RegisterTypes();
        DownloadTruckNoNetworkPanel::RegisterTypes();
        RegisterGaragePanelTypes();
        RegisterCounter<CoinWidget>("CoinWidget");
        RegisterCounter<HeartWidget>("HeartWidget");
        RegisterSettingsShopTypes();
    });
}

}  // namespace Tavol::Common
