#pragma once
// Events the developer tools send to the game.

namespace Tavol::Common {

// The debug panel's switch of the in-game log console.
struct RuntimeConsoleShowEvent {
    bool IsShow = false;
};

}  // namespace Tavol::Common
