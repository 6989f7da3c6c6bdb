#pragma once
// The box queue, the puzzle's goal. A level brings a queue of coloured boxes
// (GameNailBox), each with a row of holes (GameBoxHole) taking screws of the
// box's colour, one head shape per hole. The first box is active, the first
// two after the toolbox. When every active box is full they close and leave
// to the right, the queue slides in from the left, screws parked in free
// holes move on into the new box, and the level is won once the last box has
// left and nothing moves any more.
//
// GameBoxController owns the boxes (those in the queue and those still
// leaving, whose views go 2 s after their sequence ends). A box hole is
// booked when a screw is assigned to it; a box counts as full only from the
// screws that have arrived (CurFillCount), raised by the screw's flight.
//
// Everything visible goes through BoxStage; the screws are read through
// PuzzleBoardHost (puzzle_board_host.h). Events go over the architecture's bus.
// The controller's owner forwards GameFullFillNailBoxEvent to it and calls
// Update once a frame, which resumes the two waits of the queue.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/game_object.h"
#include "framework/architecture.h"
#include "puzzle/board/level_data.h"
#include "puzzle/board/puzzle_board_host.h"

namespace Tavol::Common {

struct GameFullFillNailBoxEvent;
class GameBoxController;
class GameNailRouting;

class GameBoxHole {
public:
    GameBoxHole(int colorIndex, NailType nailType, const PuzzleBoardHost* host)
        : mNailType(nailType), mCurColorIndex(colorIndex), mHost(host) {}

    NailType GetNailType() const { return mNailType; }
    int ColorIndex() const { return mCurColorIndex; }
    GameNail* CurGameNail() const { return mCurGameNail; }
    bool IsFill() const { return mCurGameNail != nullptr; }
    void SetCurGameNail(GameNail* nail) { mCurGameNail = nail; }

    // Takes the screw when colour and head shape match and nothing is booked
    // here, or when the screw booked here is this very screw.
    bool CanBeFilledBuyNail(const GameNail& nail) const;

private:
    NailType mNailType;
    int mCurColorIndex;
    const PuzzleBoardHost* mHost;
    GameNail* mCurGameNail = nullptr;
};

class GameNailBox {
public:
    GameNailBox(const GameNailBoxData& data, GameBoxController& controller);
    GameNailBox(const GameNailBox&) = delete;
    GameNailBox& operator=(const GameNailBox&) = delete;

    const GameNailBoxData& BoxData() const { return mGameNailBoxData; }
    const std::vector<GameBoxHole>& AllBoxNailHole() const { return mAllGameBoxHoles; }
    std::vector<GameBoxHole>& AllBoxNailHole() { return mAllGameBoxHoles; }
    int HoleCount() const { return static_cast<int>(mAllGameBoxHoles.size()); }
    // The view, or nullptr headless or once destroyed.
    Engine::GameObject* CurView() const { return mCurView.Get(); }
    void SetCurView(Engine::GameObject* view) { mCurView = view; }

    // Screws arrived in this box's holes.
    int CurFillCount() const { return mCurFillCount; }
    bool IsFullFill() const { return mCurFillCount == HoleCount(); }
    bool IsEmpty() const { return mCurFillCount == 0; }

    // Books the screw into hole holeIndex and starts its flight there. An
    // index outside the box is logged and ignored.
    void CollectNail(GameNail& nail, int holeIndex);
    // Called by a screw's flight when it lands in one of this box's holes:
    // counts it and, when that fills the box, sends GameFullFillNailBoxEvent.
    void OnNailArrived();
    void TrySwitchToNextBox();

private:
    GameNailBoxData mGameNailBoxData;
    GameBoxController& mController;
    Engine::Handle<Engine::GameObject> mCurView;
    std::vector<GameBoxHole> mAllGameBoxHoles;
    int mCurFillCount = 0;
};

class GameBoxController {
public:
    // Where a full box slides to, beyond the right edge, and where the queue
    // waits, beyond the left edge; the gap between two active boxes.
    static constexpr float kLeaveBeyondEdge = 210;
    static constexpr float kActivePairGap = 30;
    // Kept free at each side of the screen by the active boxes, and between
    // the waiting box and the first active one, in the row's units.
    static constexpr float kRowMargin = 12;
    static constexpr float kWaitingGap = 24;
    // A waiting box is drawn at this size, so it does not pass for an active one.
    static constexpr float kWaitingBoxScale = 0.8f;
    static constexpr int kLeftBoxViewMillis = 2000;
    static constexpr const char* kCloseBoxSound = "common/sound/close_box.mp3";

    GameBoxController(Tavol::Framework::IArchitecture& architecture, PuzzleBoardHost& host, BoxStage& stage);
    ~GameBoxController();
    GameBoxController(const GameBoxController&) = delete;
    GameBoxController& operator=(const GameBoxController&) = delete;

    // The free-hole row whose parked screws move on into new boxes.
    void SetFreeHoles(GameNailRouting* routing) { mRouting = routing; }

    // --- Queue
    // Creates the boxes in play order; one is active and the row stands in
    // place at once. Starts a new level's counters.
    void CreateAllGameBox(const std::vector<GameNailBoxData>& records);
    // Removes full boxes when every active one is full, and lays the row out.
    // The positions are the queue's (box 0 in the centre, the next box on the
    // left edge, a toolbox pair side by side); when the active boxes would not
    // fit on screen the row is drawn smaller, and the waiting box keeps clear
    // of the first active one.
    void RefreshAllBoxPos(bool useTween, bool isCreateTime);
    // The scale the row is drawn at for its active boxes: 1 when they fit the
    // visible width with kRowMargin at each side.
    float RowFitScale() const;
    // The toolbox: one more active box, never more than there are boxes left.
    void AddOneActiveBox();
    // Every view goes at once, also of leaving boxes; pending moves are dropped.
    void ClearAllBox();

    // --- Events and frames
    void OnGameFullFillNailBoxEvent(const GameFullFillNailBoxEvent& e);
    // Moves screws parked in free holes into matching holes of the active
    // boxes, hole by hole, waiting for each parked screw to land first.
    void CheckFreeHoleNail();
    // Resumes the free-hole check and the wait for the victory.
    void Update();

    // --- Routing
    // Tap steps after the hammer and edit-mode checks: a screw that may leave
    // goes to a box hole, else to a free hole, with a light or strong buzz.
    // True when it was booked.
    bool OnGameClickNailEvent(GameNail& nail);
    // The first matching hole over the active boxes (first box first, lowest
    // hole first); none counts while boxes move. Unless justTest, books the
    // screw there (GameNailRouting::Collect, which sends GameCollectNailEvent).
    bool TryCollectNail(GameNail& nail, bool justTest);
    bool HaveAvailableHoleForNail(GameNail& nail) { return TryCollectNail(nail, true); }
    // As the search above but also while boxes move; nullptr when none.
    GameBoxHole* GainFirstCanInsertBoxHole(const GameNail& nail);

    // --- Queries
    bool BoxMoving() const { return mBoxMoving; }
    const std::vector<std::unique_ptr<GameNailBox>>& AllGameBox() const { return mAllGameBox; }
    int CurActiveBoxCount() const { return mCurActiveBoxCount; }
    int CurFullFillBoxCount() const { return mCurFullFillBoxCount; }
    bool CurActiveBoxIsFull() const;
    bool CurActiveBoxIsEmpty() const;
    int CurActiveBoxLastEmptyHoleCount() const;
    bool CheckFreeHoleNailHaveSameColorInCurBox() const;
    std::size_t LeavingBoxCount() const { return mLeavingBoxes.size(); }

    PuzzleBoardHost& Host() const { return mHost; }
    BoxStage& Stage() const { return mStage; }
    Tavol::Framework::IArchitecture& Architecture() const { return mArchitecture; }

private:
    // Active boxes actually in the list.
    std::size_t ActiveInList() const;
    void OnBoxLeft(GameNailBox* box);
    void RunFreeHoleCheck();
    void TrySendVictory();

    Tavol::Framework::IArchitecture& mArchitecture;
    PuzzleBoardHost& mHost;
    BoxStage& mStage;
    GameNailRouting* mRouting = nullptr;

    bool mBoxMoving = false;
    std::vector<std::unique_ptr<GameNailBox>> mAllGameBox;
    int mCurActiveBoxCount = 1;
    int mCurFullFillBoxCount = 0;
    // Closing and sliding out; freed when their view goes.
    std::vector<std::unique_ptr<GameNailBox>> mLeavingBoxes;

    // Raised by every clear and new queue, so end actions of an old queue's
    // moves and timers find nothing to do.
    unsigned mGeneration = 0;
    bool mFreeHoleCheckRunning = false;
    std::size_t mFreeHoleCheckIndex = 0;
    bool mVictoryPending = false;
    bool mVictorySent = false;
};

}  // namespace Tavol::Common
