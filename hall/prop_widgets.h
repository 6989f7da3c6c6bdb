#pragma once
// The hall's counters that coins and hearts fly to (see PropCountWidget):
// CoinWidget follows the coins (1001), HeartWidget the hearts (1002).
#include "garage/prop_count_widget.h"

namespace Tavol::Common {

class CoinWidget : public PropCountWidget {
public:
    static constexpr int kPropId = 1001;
    int PropId() const override { return kPropId; }
    // Click sound, then the shop as Normal.
    void OnClickShop();
};

class HeartWidget : public PropCountWidget {
public:
    static constexpr int kPropId = 1002;
    int PropId() const override { return kPropId; }
};

// Makes the hall's components known to templates ("CoinWidget",
// "HeartWidget", and the garage's panels and counters they sit with, the
// settings, rate-us, shop and offer panels and widgets); idempotent. Must run
// before the garage's main panel first opens.
void RegisterHallTypes();

// The settings, rate-us, shop and offer panels and widgets
// (hall/settings_shop_types.cpp); RegisterHallTypes runs it.
void RegisterSettingsShopTypes();

}  // namespace Tavol::Common
