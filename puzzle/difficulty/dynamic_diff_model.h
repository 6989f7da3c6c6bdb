#pragma once
// DynamicDiffModel: the player's difficulty capability for each difficulty
// type (1 normal, 2 hard, 3 super-hard), the value each had before its last
// change, and the snapshot taken when the current level started (the level
// reports read it). The capabilities and last-values are stored under
// "DynamicDiffModel.<field>"; the heart-loss record and the snapshot live for
// the run only.
//
// At start-up every current capability is brought into its type's bounds
// from the global configuration (defaults 0..199, 110..279, 280..349); the
// last-values and the snapshot are not bounded. The capability commands
// (dynamic_diff_commands.h) read and write the fields directly. Frame loop only.
#include <map>

#include "framework/architecture.h"
#include "framework/stored_property.h"

namespace Tavol::Common {

// Sent after a change of the capability may have happened, for the debug read-out.
struct DDUserCapabilityChangeEvent {
    int levelNum = 0;
};

// Inclusive bounds of a difficulty type's capability.
struct CapabilityBounds {
    int lower = 0;
    int upper = 0;
};

class DynamicDiffModel : public Tavol::Framework::AbstractModel {
public:
    // Bounds of type 1, 2 or 3 from the global configuration; {0, 0} for any other type.
    static CapabilityBounds BoundsOfType(int ddType);

    // Clamps each current capability into its bounds: raise to the lower
    // bound, then lower to the upper one (each step writes the stored value).
    void UpdateUserCapability();

    // The stored properties of a type (1..3); nullptr for any other type.
    Tavol::Framework::StoredIntProperty* CapabilityOfType(int ddType);
    Tavol::Framework::StoredIntProperty* LastCapabilityOfType(int ddType);
    // The snapshot values of a type; 0 for any other type.
    int EnterGameCapabilityOfType(int ddType) const;
    int EnterGameLastCapabilityOfType(int ddType) const;

    Tavol::Framework::StoredIntProperty UserCapabilityInNormal{"DynamicDiffModel.UserCapabilityInNormal", 0};
    Tavol::Framework::StoredIntProperty UserCapabilityInHard{"DynamicDiffModel.UserCapabilityInHard", 0};
    Tavol::Framework::StoredIntProperty UserCapabilityInSuperHard{"DynamicDiffModel.UserCapabilityInSuperHard", 0};
    Tavol::Framework::StoredIntProperty LastUserCapabilityInNormal{"DynamicDiffModel.LastUserCapabilityInNormal", 0};
    Tavol::Framework::StoredIntProperty LastUserCapabilityInHard{"DynamicDiffModel.LastUserCapabilityInHard", 0};
    Tavol::Framework::StoredIntProperty LastUserCapabilityInSuperHard{"DynamicDiffModel.LastUserCapabilityInSuperHard",
                                                                      0};
    // Heart count -> firings of the heart-loss rule in this run.
    std::map<int, int> DDHeartMinusRecord;
    int EnterGameUserCapabilityInNormal = 0;
    int EnterGameUserCapabilityInHard = 0;
    int EnterGameUserCapabilityInSuperHard = 0;
    int EnterGameLastUserCapabilityInNormal = 0;
    int EnterGameLastUserCapabilityInHard = 0;
    int EnterGameLastUserCapabilityInSuperHard = 0;

protected:
    void OnInit() override { UpdateUserCapability(); }
};

}  // namespace Tavol::Common
