#pragma once
// The hall's counters that coins and hearts fly to (see PropCountWidget):
// CoinWidget follows the coins (1001), HeartWidget the hearts (1002).
#include "garage/prop_count_widget.h"

namespace Tavol::Common {

class CoinWidget : public PropCountWidget {
public:
    static constexpr int kPropId = 1001;
    int PropId() const override { return kPropId; }
};

class HeartWidget : public PropCountWidget {
public:
    static constexpr int kPropId = 1002;
    int PropId() const override { return kPropId; }
};

// Makes the hall's components known to templates ("CoinWidget",
// "HeartWidget", and the garage's panels and counters they sit with);
// idempotent. Must run before the garage's main panel first opens.
void RegisterHallTypes();

}  // namespace Tavol::Common
