/*
 * Sends each pulse through one gate that reads the stored switch at call time, so a change applies
 * from the next pulse.
 */
#include "framework/vibrate_kit.h"

#include <memory>

#include "engine/platform/vibration.h"

namespace Tavol::Framework::Kits {
namespace {

// The one slot that IsVibrateOn fills and Reset empties; it stays null until the switch is first
// needed.
std::unique_ptr<StoredBooleanProperty>& Switch() {
    static std::unique_ptr<StoredBooleanProperty> isVibrateOn;
    return isVibrateOn;
}

void Pulse(Engine::VibrationStrength strength, int milliseconds) {
    if (!VibrateKit::IsVibrateOn().Value()) return;
    Engine::Vibration::Vibrate(strength, milliseconds);
}

}  // namespace

StoredBooleanProperty& VibrateKit::IsVibrateOn() {
    std::unique_ptr<StoredBooleanProperty>& isVibrateOn = Switch();
    if (!isVibrateOn) isVibrateOn = std::make_unique<StoredBooleanProperty>("VibrateKit.IsVibrateOn", true);
    return *isVibrateOn;
}

void VibrateKit::WeekBoom() { Pulse(Engine::VibrationStrength::Light, kWeekBoomMilliseconds); }

void VibrateKit::StrongBoom() { Pulse(Engine::VibrationStrength::Strong, kStrongBoomMilliseconds); }

void VibrateKit::DefaultVibrate() { Pulse(Engine::VibrationStrength::Default, 0); }

// Destroys the property, so a reference kept from an earlier IsVibrateOn call dangles afterwards.
void VibrateKit::Reset() { Switch().reset(); }

}  // namespace Tavol::Framework::Kits
