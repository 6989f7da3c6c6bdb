/*
 * Maps a difficulty type number to its configured bounds, its stored capability values and its
 * level-start snapshot, and pulls the current capabilities into those bounds. The switches share
 * the numbering 1 to 3, so a new type has to be added to each of them and to the clamping loop.
 */
#include "puzzle/difficulty/dynamic_diff_model.h"

#include <algorithm>

#include "config/global_config_func.h"

namespace Tavol::Common {

CapabilityBounds DynamicDiffModel::BoundsOfType(int ddType) {
    const GlobalConfigFunc& config = GlobalConfigFunc::instance();
    switch (ddType) {
        case 1: return {config.GetCapabilityNormalInit(), config.GetCapabilityNormalMax()};
        case 2: return {config.GetCapabilityHardInit(), config.GetCapabilityHardMax()};
        case 3: return {config.GetCapabilitySuperHardInit(), config.GetCapabilitySuperHardMax()};
        default: return {0, 0};
    }
}

void DynamicDiffModel::UpdateUserCapability() {
    for (int type = 1; type <= 3; ++type) {
        const CapabilityBounds bounds = BoundsOfType(type);
        // Dereferenced without a null test because the loop runs over exactly the types the switch
        // knows.
        Tavol::Framework::StoredIntProperty& value = *CapabilityOfType(type);
        // Two steps, not std::clamp: a configuration with crossed bounds ends
        // at the upper one instead of being undefined.
        value.Value(std::max(value.Value(), bounds.lower));
        // With the default bounds of type 2 (110 to 279), a stored 0 has become 110 in the step
        // above, and a stored 300 becomes 279 here.
        value.Value(std::min(value.Value(), bounds.upper));
    }
}

// The pointer refers to a member of this model, so it is valid only as long as the model is, and
// writing through it changes the stored value.
Tavol::Framework::StoredIntProperty* DynamicDiffModel::CapabilityOfType(int ddType) {
    switch (ddType) {
        case 1: return &UserCapabilityInNormal;
        case 2: return &UserCapabilityInHard;
        case 3: return &UserCapabilityInSuperHard;
        default: return nullptr;
    }
}

Tavol::Framework::StoredIntProperty* DynamicDiffModel::LastCapabilityOfType(int ddType) {
    switch (ddType) {
        case 1: return &LastUserCapabilityInNormal;
        case 2: return &LastUserCapabilityInHard;
        case 3: return &LastUserCapabilityInSuperHard;
        default: return nullptr;
    }
}

int DynamicDiffModel::EnterGameCapabilityOfType(int ddType) const {
    switch (ddType) {
        case 1: return EnterGameUserCapabilityInNormal;
        case 2: return EnterGameUserCapabilityInHard;
        case 3: return EnterGameUserCapabilityInSuperHard;
        default: return 0;
    }
}

int DynamicDiffModel::EnterGameLastCapabilityOfType(int ddType) const {
    switch (ddType) {
        case 1: return EnterGameLastUserCapabilityInNormal;
        case 2: return EnterGameLastUserCapabilityInHard;
        case 3: return EnterGameLastUserCapabilityInSuperHard;
        default: return 0;
    }
}

}  // namespace Tavol::Common
