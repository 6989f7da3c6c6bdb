#pragma once
// The architecture the playing screen, its prop widgets and the in-level tip
// panels work on. Those are scene components built from templates, so they
// cannot be handed it: they answer from ArchitectureLocator, where start-up
// installs the game's architecture and tests install their own. A component
// finding none logs it and stays inert.
#include "framework/architecture.h"
#include "framework/architecture_locator.h"

namespace Tavol::Common {

// Mix-in that answers GetArchitecture for the components above.
class PlayingScreenPart : public virtual Tavol::Framework::IBelongToArchitecture {
public:
    Tavol::Framework::IArchitecture* GetArchitecture() const override {
        return Tavol::Framework::ArchitectureLocator::Get();
    }
};

}  // namespace Tavol::Common
