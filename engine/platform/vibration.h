#pragma once
// The device's vibrator. A desktop has none, so every pulse asked for is only
// recorded (tests and the developer tools read the record). Frame-loop only.
#include <vector>

namespace Engine {

enum class VibrationStrength { Light, Strong, Default };

struct VibrationPulse {
    VibrationStrength strength = VibrationStrength::Default;
    int milliseconds = 0;  // 0 for the device's default vibration
};

class Vibration {
public:
    static void Vibrate(VibrationStrength strength, int milliseconds);
    // Every pulse since the start (or the last Clear), oldest first.
    static const std::vector<VibrationPulse>& Pulses();
    static void Clear();
};

}  // namespace Engine
