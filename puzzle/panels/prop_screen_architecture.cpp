/*
 * Keeps one process-wide architecture pointer behind a setter and a getter. The getter answers
 * null until the setter has run, and nothing here owns the object.
 */
#include "puzzle/panels/prop_screen_architecture.h"

namespace Tavol::Common {

namespace {
Tavol::Framework::IArchitecture*& Installed() {
    static Tavol::Framework::IArchitecture* architecture = nullptr;
    return architecture;
}
}  // namespace

void SetPlayingScreenArchitecture(Tavol::Framework::IArchitecture* architecture) { Installed() = architecture; }
Tavol::Framework::IArchitecture* PlayingScreenArchitecture() { return Installed(); }

}  // namespace Tavol::Common
