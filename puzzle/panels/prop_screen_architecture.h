#pragma once
// The architecture the playing screen, its prop widgets and the in-level tip
// panels work on. Those are scene components built from templates, so they
// cannot be handed it; start-up installs the game's architecture once
// (RegisterPlayingScreenTypes in puzzle/panels/game_playing_panel.h does) and tests
// install their own. A component finding none logs it and stays inert.
#include "framework/architecture.h"

namespace Tavol::Common {

void SetPlayingScreenArchitecture(Tavol::Framework::IArchitecture* architecture);
Tavol::Framework::IArchitecture* PlayingScreenArchitecture();

// Mix-in that answers GetArchitecture for the components above.
class PlayingScreenPart : public virtual Tavol::Framework::IBelongToArchitecture {
public:
    Tavol::Framework::IArchitecture* GetArchitecture() const override { return PlayingScreenArchitecture(); }
};

}  // namespace Tavol::Common
