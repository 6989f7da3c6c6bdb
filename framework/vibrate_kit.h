#pragma once
// Short haptic pulses behind a stored switch of their own
// ("VibrateKit.IsVibrateOn", default on). Each pulse does nothing while the
// switch is off; otherwise it goes to the device's vibrator, which on a
// desktop only records it (engine/platform/vibration.h). Frame-loop only.
#include "framework/stored_property.h"

namespace Tavol::Framework::Kits {

class VibrateKit {
public:
    static constexpr int kWeekBoomMilliseconds = 50;
    static constexpr int kStrongBoomMilliseconds = 100;

    // Made, and read from the store, on first use.
    static StoredBooleanProperty& IsVibrateOn();

    static void WeekBoom();        // a light pulse of 50 ms
    static void StrongBoom();      // a strong pulse of 100 ms
    static void DefaultVibrate();  // the device's default vibration

    // The switch is read again from the store on next use.
    static void Reset();
};

}  // namespace Tavol::Framework::Kits
