#pragma once
// What the puzzle's models, commands and queries need to know about the
// player that the player profile (a layer above this one) owns: the player
// group, the day count, the launch count and the device plan's puzzle
// settings. The application installs one for the game's architecture at
// start-up, with functions reading the profile; a test installs one with
// fixed answers for its own architecture. It is not one of the
// architecture's registered utilities.
//
// Every function may be empty; an empty one answers as a fresh profile would
// (group 0, day 1, launch 1, no puzzle settings). Frame loop only.
#include <functional>
#include <memory>

#include "config/board_puzzle_common_config.h"
#include "framework/architecture.h"

namespace Tavol::Common {

class PuzzlePlayerProfile {
public:
    std::function<int()> userGroupIndex;  // 1 to 12, 0 before one is assigned
    std::function<int()> dayCount;        // 1 on the first day played, +1 each new day played
    std::function<int()> launchGameNum;   // starts of the app, this one included
    std::function<std::shared_ptr<const BoardPuzzleCommonConfig>()> boardPuzzleCommonConfig;

    int UserGroupIndex() const { return userGroupIndex ? userGroupIndex() : 0; }
    int DayCount() const { return dayCount ? dayCount() : 1; }
    int LaunchGameNum() const { return launchGameNum ? launchGameNum() : 1; }
    std::shared_ptr<const BoardPuzzleCommonConfig> CurPlanBoardPuzzleCommonConfig() const {
        return boardPuzzleCommonConfig ? boardPuzzleCommonConfig() : nullptr;
    }

    // The profile of `architecture` from now on (replacing any before). The
    // owner of the architecture takes it out again before the architecture
    // goes (UninstallFor), since the functions usually read through it.
    static void Install(const Tavol::Framework::IArchitecture* architecture,
                        std::shared_ptr<const PuzzlePlayerProfile> profile);
    static void UninstallFor(const Tavol::Framework::IArchitecture* architecture);
};

// The profile installed for `architecture`, or a fresh-profile stand-in when
// none is (logged the first time, so a missing installation shows).
const PuzzlePlayerProfile& PlayerProfileOf(const Tavol::Framework::IArchitecture* architecture);

}  // namespace Tavol::Common
