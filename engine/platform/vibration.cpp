#include "engine/platform/vibration.h"

#include <cstddef>

namespace Engine {
namespace {

std::vector<VibrationPulse>& Recorded() {
    static std::vector<VibrationPulse> pulses;
    return pulses;
}

}  // namespace

void Vibration::Vibrate(VibrationStrength strength, int milliseconds) {
    // Bounded: a long session must not grow the record without end.
    constexpr size_t kKept = 1024;
    std::vector<VibrationPulse>& pulses = Recorded();
    if (pulses.size() >= kKept) pulses.erase(pulses.begin(), pulses.begin() + kKept / 2);
    pulses.push_back(VibrationPulse{strength, milliseconds < 0 ? 0 : milliseconds});
}

const std::vector<VibrationPulse>& Vibration::Pulses() { return Recorded(); }

void Vibration::Clear() { Recorded().clear(); }

}  // namespace Engine
