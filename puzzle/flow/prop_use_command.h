#pragma once
// UsePropCommand: spends one extra hole (1003) or toolbox (1005) inside a
// level and sends the gameplay event that does the work (one more free hole,
// one more active box). With none left it opens the add-prop panel instead
// and takes nothing. The hammer never comes here: its widget arms it, and the
// playing screen spends one only when a plank is smashed.
//
// Sent through the architecture; runs at once on the frame loop.
#include "framework/architecture.h"

namespace Tavol::Common {

// The prop a widget serves.
enum class PropType : int { Hole = 0, Hammer = 1, Toolbox = 2 };

class UsePropCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit UsePropCommand(int propId) : mPropId(propId) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    int mPropId;
};

}  // namespace Tavol::Common
