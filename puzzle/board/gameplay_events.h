#pragma once
// The records the running puzzle sends to itself and to its panels over the
// architecture's type event bus. Each is created by its sender and delivered
// synchronously to every handler registered for its type, in registration
// order; handlers only read it. Pointers inside a record (a screw, a box, a
// free hole) are borrowed from the level that is running and are never owned.
//
// A record without fields is a bare notification: send it with
// SendEvent<T>().
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

class GameNail;
class GameNailBox;
class GameFreeHole;

// This screw wants to leave the board now.
struct GameClickNailEvent {
    GameNail* gameNail = nullptr;
};

// A tap counted as a move.
struct GameOperationNailSuccessEvent {};

// The screw is given a place: hole holeIndex of box (gameFreeHole is null),
// or the free hole gameFreeHole (box is null and holeIndex is -1).
struct GameCollectNailEvent {
    GameNail* gameNail = nullptr;
    GameNailBox* box = nullptr;
    int holeIndex = -1;
    GameFreeHole* gameFreeHole = nullptr;
};

// Every hole of this box holds a screw that has arrived.
struct GameFullFillNailBoxEvent {
    GameNailBox* gameNailBox = nullptr;
};

// In edit mode this screw was tapped and removed.
struct GameEditModeDestroyNailEvent {
    GameNailInLevelLocationData gameNailInLevelLocationData;
};

// The running level switches between edit mode and play.
struct GameChangeGameModeEvent {
    GameMode gameMode = GameMode::Normal;
};

// Build and start this level.
struct StartGameEvent {
    const GameChildLevelData* levelData = nullptr;
    GameMode gameMode = GameMode::Normal;
};

// Tear the running level down.
struct GameClearEvent {};

// A level was won.
struct ScrewNutGameVictoryEvent {};

// Open Count more free holes.
struct UseAddHolePropEvent {
    int Count = 1;
};

// Arm the hammer: the next plank tap breaks that plank.
struct UseHammerPropEvent {};
// Disarm the hammer.
struct ExitUseHammerPropEvent {};
// Make one more box active.
struct UseToolBoxPropEvent {};
// The hammer broke a plank.
struct GameClickDestroyBoardEvent {};

// This Key screw was taken; open a Lock screw.
struct GameUnlockNailEvent {
    GameNail* gameNail = nullptr;
};

// Judge failure again once the revive panel has closed.
struct CheckGameFailEvent {};

// Revives, one per fail reason that can be revived.
struct ReviveNoFreeNailFailEvent {};     // open more free holes
struct ReviveConnectedNailFailEvent {};  // remove all ropes
struct ReviveFrozenNailFailEvent {};     // melt all frozen screws
struct ReviveChainedNailFailEvent {};    // remove all chains
struct ReviveShiftNailFailEvent {};      // switch all shift screws off
struct ReviveTimeoutFailEvent {};        // give the clock more time
struct ReviveNailBoomFailEvent {};       // defuse all bombs

// No plank is left on the board.
struct GameNoneBoardEvent {};
// The number of free holes reached its maximum.
struct GameFreeHoleArriveLimitEvent {};
// A second box became active.
struct GameHasTwoActiveBoxEvent {};

// Full boxes left and one box is active again; LastBoxCount boxes remain,
// the active one included.
struct GameHasOneActiveBoxEvent {
    int LastBoxCount = 0;
};

// The player touched a screw in level 1.
struct FirstLevelRefreshTipEvent {};

}  // namespace Tavol::Common
