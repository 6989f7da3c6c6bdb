#pragma once
// GameBoardOwner: what the board (GameLogicalController with its screws and
// planks) asks of the level around it: the boxes and free holes beside it, a
// place for a tapped screw, sounds, the touch block and the fail. The play
// controller implements it. Every answer has a default that does nothing (a
// query answers no), so a board without an owner stands on its own and a test
// overrides only what it watches.
#include <functional>
#include <string_view>

#include "puzzle/board/fail_board_state.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

class GameNail;

// The three sound gates of the special screws (each true while its sound may play).
enum class SpecialNailSound { IceBreak, ShiftOpen, ShiftClose };

// What the board tells its owner, which sends it on.
enum class BoardNotice {
    NailTapped,         // a screw was tapped (level 1 refreshes its tip: FirstLevelRefreshTipEvent)
    NoneBoard,          // the last plank is gone: GameNoneBoardEvent
    ClickDestroyBoard,  // the armed hammer broke a plank: GameClickDestroyBoardEvent
    ExitUseHammer,      // a tap hit no screw or plank: ExitUseHammerPropEvent
};

// The empty places a rope group may take.
struct HoleRoom {
    int activeBoxEmptyHoles = 0;  // holes of the active boxes without an arrived screw
    int emptyFreeHoles = 0;       // free holes without a booked screw
};

class GameBoardOwner {
public:
    virtual ~GameBoardOwner() = default;

    // --- The parts beside the board, at their places in the build and the clear
    virtual void BuildBesideBoard(const GameChildLevelData& /*level*/) {}
    virtual void ClearBesideBoard() {}

    // --- A tap
    // A screw that may go (tapped, or pulled along by its rope): give it a box
    // hole or a free hole and start its flight there. True when it got one.
    virtual bool RouteNail(GameNail& /*nail*/) { return false; }
    // The tap became a move: every screw takes its step, the screw is drawn
    // above everything for its flight, a Key screw's key goes to its lock.
    virtual void OnNailMoved(GameNail& /*nail*/) {}
    // A rope group that cannot go: the refusal; `done` runs when it has played
    // out (not when the screw's view goes first, which only a level's clear
    // does). By default it ends at once.
    virtual void RefuseMove(GameNail& /*nail*/, std::function<void()> done) { done(); }
    // A matching empty hole of an active box now, and the room left.
    virtual bool BoxHasHoleFor(const GameNail& /*nail*/) const { return false; }
    virtual HoleRoom Room() const { return {}; }

    // --- Feedback and the level
    virtual void PlaySound(std::string_view /*path*/) {}
    // UIRoot's click-block counter.
    virtual void ChangeBlockClickCount(int /*delta*/) {}
    // A bomb went off: GameFailCommand.
    virtual void SendFail(GameFailType /*type*/) {}
    virtual void OnBoardNotice(BoardNotice /*notice*/) {}
    // The gate kept by the game's data model; nullptr: the board keeps its own.
    virtual bool* SoundCoolDown(SpecialNailSound /*which*/) { return nullptr; }
};

}  // namespace Tavol::Common
