#pragma once
// NailRuleState: what the rules of one screw decide on. Whether the screw may
// leave and what its per-move step does read only this (and the cover test);
// the view follows it (GameNail::RefreshShow draws it), so hiding or showing a
// part of the view decides nothing.
#include <string>
#include <vector>

namespace Tavol::Common {

struct NailRuleState {
    int frozenLevel = 3;           // ice layers left; a Frozen screw may leave below 1
    bool shiftOpenState = false;   // a Shift screw's cap is open
    int boomRound = 3;             // moves left before a bomb goes off
    std::vector<std::string> bindNails;  // ids of the screws tied to this one (rope or chain)
    bool forcedCollect = false;    // taken along by a tapped partner: never covered
    bool locked = true;            // a Lock screw stays shut until its key arrives
    bool abnormalStateEnable = true;  // the special kind is in force (a revive switches it off)

    // The kind's own say on leaving, for the kinds that need only this state.
    bool FrozenLets() const { return frozenLevel < 1; }
    bool ShiftLets() const { return shiftOpenState || !abnormalStateEnable; }
    bool ChainLets() const { return bindNails.empty(); }
    // A bomb counts down only while its kind is in force.
    bool BombCounts() const { return abnormalStateEnable; }
};

}  // namespace Tavol::Common
