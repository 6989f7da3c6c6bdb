#pragma once
// The two seams between the puzzle's decisions (the box queue, the tap
// routing and the free-hole row) and the things they do not own.
//
// PuzzleBoardHost is the board: the puzzle controller that owns the screws,
// knows whether one may leave and keeps the list of screws still on the
// board. It also starts a screw's flight into the place it was given, which
// is animation and ends later: the flight calls GameNailBox::OnNailArrived
// when it lands in a box hole.
//
// BoxStage is the visible side of the box row: the row's width, the boxes'
// moves and the close-and-leave sequence, sounds and one-shot timers. A move
// that is tweened calls its end action later; one that jumps calls it at once.
//
// Both are implemented by the game's puzzle controller; tests implement them
// with plain fakes, so all the decisions run without physics or rendering.
#include <functional>
#include <string_view>

#include "puzzle/board/level_data.h"

namespace Engine {
class GameObject;
}

namespace Tavol::Common {

class GameNail;
class GameNailBox;
class GameFreeHole;

class PuzzleBoardHost {
public:
    virtual ~PuzzleBoardHost() = default;

    // --- Reading a screw
    virtual const GameNailData& NailData(const GameNail& nail) const = 0;
    virtual GameNailInLevelLocationData NailLocation(const GameNail& nail) const = 0;
    // May the screw leave now, covering taken into account.
    virtual bool NailCanLeave(const GameNail& nail) const = 0;
    // Between the start of its flight and its landing.
    virtual bool NailIsMoving(const GameNail& nail) const = 0;
    virtual GameMode CurGameMode() const = 0;

    // --- Board bookkeeping
    // Takes the screw out of the list of screws on the board; nothing when it
    // is no longer there.
    virtual void RemoveNailFromBoard(GameNail& nail) = 0;
    // After a screw got its place (or was removed in edit mode): recount the
    // planks of its layer, give every screw on the board its collect step and
    // tell the chains and ropes.
    virtual void AfterNailCollected(GameNail& nail) = 0;
    // Edit mode only: the screw is marked collected and its view destroyed.
    virtual void MarkNailCollected(GameNail& nail) = 0;
    virtual void DestroyNailView(GameNail& nail) = 0;
    virtual void DisarmHammer() = 0;

    // --- Visible edge
    // Starts the screw's flight into hole holeIndex of box, or into freeHole.
    virtual void StartNailFlight(GameNail& nail, GameNailBox* box, int holeIndex, GameFreeHole* freeHole) = 0;
    virtual void Vibrate(bool strong) = 0;
    // The view of a new free hole under the free-hole row; nullptr headless.
    virtual Engine::GameObject* CreateFreeHoleView() = 0;
    virtual void DestroyFreeHoleView(GameFreeHole& hole) = 0;

    // --- Level end
    // The last box has left and nothing moves any more. Called once a level.
    virtual void OnAllBoxesLeft() = 0;
};

// How long the queue waits after a departure before it slides in: the full
// boxes' close plays first.
inline constexpr float kBoxQueueWaitSeconds = 0.5f;

class BoxStage {
public:
    virtual ~BoxStage() = default;

    // Width of the visible row in the puzzle controller's units, the row
    // drawn at full size. Box widths and positions are in the row's own units.
    virtual float VisibleWidth() const = 0;
    virtual float BoxWidth(const GameNailBox& box) const = 0;
    // The view of a new box under the box container; nullptr headless.
    virtual Engine::GameObject* CreateBoxView(const GameNailBox& box) = 0;
    virtual void DestroyBoxView(GameNailBox& box) = 0;
    // Moves the box to anchored x. Without useTween it jumps and endAction
    // runs at once. With close it plays the close-and-leave sequence (0.7 s);
    // without close it slides in 0.2 s, after a 0.5 s wait unless isCreateTime.
    virtual void MoveToPosX(GameNailBox& box, float x, bool useTween, bool close, bool isCreateTime,
                            std::function<void()> endAction) = 0;
    // The row drawn at rowScale (1, or less so that the active boxes fit on
    // screen), and a box drawn waiting in the queue (smaller, dimmed) or
    // active. With useTween the change goes with the boxes' next slide, after
    // delaySeconds; without, at once.
    virtual void SetRowScale(float /*rowScale*/, bool /*useTween*/, float /*delaySeconds*/) {}
    virtual void SetBoxWaiting(GameNailBox& /*box*/, bool /*waiting*/, bool /*useTween*/, float /*delaySeconds*/) {}
    virtual void PlaySound(std::string_view path) = 0;
    // A one-shot timer on the frame loop.
    virtual void After(int milliseconds, std::function<void()> action) = 0;
};

}  // namespace Tavol::Common
