#pragma once
// Where a tapped screw goes, and the row of free holes.
//
// A tap that passed the screw's own tests comes in through RouteNail (the
// board's owner passes it on), which sends GameClickNailEvent for whoever
// listens, disarms the hammer once (ExitUseHammerPropEvent) and asks the box
// queue once: the screw is booked into the first matching empty hole of the
// active boxes, otherwise into the first empty free hole (GameFreeHole). A
// booking (Collect) sends GameCollectNailEvent, takes the screw off the board
// and starts its flight, all at once. Bookings are synchronous, so two screws
// tapped in one frame never get the same hole. A screw parked in a free hole
// moves on into a box later (GameBoxController::CheckFreeHoleNail), which
// frees the hole. The two events are notices: the routing does not wait for
// them to come back over the bus, and OnGameClickNailEvent /
// OnGameCollectNailEvent do the same work for an event someone else sent.
//
// GameNailRouting owns the free holes, left to right, for one level at a time,
// and feeds two level statistics: the most free holes taken at once and the
// time between the last two free holes filling up (FreeHoleStatistics).
// The puzzle controller owns it next to the box controller and reads the
// screws for it through PuzzleBoardHost.
#include <memory>
#include <vector>

#include "engine/scene/game_object.h"
#include "framework/architecture.h"
#include "puzzle/board/puzzle_board_host.h"

namespace Tavol::Common {

struct GameClickNailEvent;
struct GameCollectNailEvent;
class GameBoxController;
class GameNailRouting;

class GameFreeHole {
public:
    GameFreeHole(Engine::GameObject* view, GameNailRouting& routing) : mCurView(view), mRouting(routing) {}
    GameFreeHole(const GameFreeHole&) = delete;
    GameFreeHole& operator=(const GameFreeHole&) = delete;

    Engine::GameObject* CurView() const { return mCurView.Get(); }
    // The screw booked here, from its booking on (before it arrives).
    GameNail* CurGameNail() const { return mCurGameNail; }
    bool IsFill() const { return mCurGameNail != nullptr; }

    // Books the screw, starts its flight here and notes the gap time.
    void FillNail(GameNail& nail);
    // The screw moved on into a box: the hole is empty again.
    void DropNail();

private:
    Engine::Handle<Engine::GameObject> mCurView;
    GameNailRouting& mRouting;
    GameNail* mCurGameNail = nullptr;
};

// Receives the free-hole statistics of the level being played.
class FreeHoleStatistics {
public:
    virtual ~FreeHoleStatistics() = default;
    // The number of free holes taken right after a screw was parked.
    virtual void SetMaxOccupiedHoleCount(int occupied) = 0;
    // Exactly one free hole is left empty: note the moment.
    virtual void SetGapTimeData() = 0;
    // Every free hole is taken: the time since the noted moment is one gap.
    virtual void UpdateGapTimeData() = 0;
};

class GameNailRouting {
public:
    static constexpr int kDefaultFreeHoleCountMaxLimit = 9;

    GameNailRouting(Tavol::Framework::IArchitecture& architecture, PuzzleBoardHost& host, GameBoxController& boxes,
                    FreeHoleStatistics& statistics);
    ~GameNailRouting();
    GameNailRouting(const GameNailRouting&) = delete;
    GameNailRouting& operator=(const GameNailRouting&) = delete;

    // The free-hole count at which the extra-hole prop is switched off.
    void SetFreeHoleCountMaxLimit(int limit) { mFreeHoleCountMaxLimit = limit; }

    // --- A tap
    // Sends GameClickNailEvent and routes the screw; true when it was booked.
    bool RouteNail(GameNail& nail);
    // Sends GameCollectNailEvent and books the screw into its place.
    void Collect(const GameCollectNailEvent& e);
    // The same work for the events when someone else sends them: a tap to
    // route, a booking to make.
    void OnGameClickNailEvent(const GameClickNailEvent& e);
    void OnGameCollectNailEvent(const GameCollectNailEvent& e);

    // --- Free holes
    // Appends a hole to the right end of the row. A hole added during play
    // (not isInit) counts for the gap time.
    GameFreeHole* AddOneFreeHole(bool isInit);
    // Books the screw into the first empty free hole; false when all are taken.
    bool TryCollectNailToFreeHole(GameNail& nail);
    // A free hole is empty or already holds this screw, or a box hole matches.
    bool HaveAvailableHoleForNail(GameNail& nail);
    GameFreeHole* GainFirstCanInsertFreeHole() const;
    // Every free hole holds a booked screw (also when there is none).
    bool IsAllFreeHoleFullFill() const;
    int OccupiedFreeHoleCount() const;
    const std::vector<std::unique_ptr<GameFreeHole>>& AllGameFreeHole() const { return mAllFreeHole; }
    // Destroys every free hole with its view; the row starts afresh.
    void Clear();

    PuzzleBoardHost& Host() const { return mHost; }

    // Called after every change of the row's occupation.
    void AddressFreeHoleGapTime();

private:
    bool Route(GameNail& nail);
    void Book(const GameCollectNailEvent& e);
    void EditModeRemove(GameNail& nail);

    Tavol::Framework::IArchitecture& mArchitecture;
    PuzzleBoardHost& mHost;
    GameBoxController& mBoxes;
    FreeHoleStatistics& mStatistics;
    int mFreeHoleCountMaxLimit = kDefaultFreeHoleCountMaxLimit;
    std::vector<std::unique_ptr<GameFreeHole>> mAllFreeHole;
    // A moment with one hole left was noted in this level; a gap is measured
    // only from such a moment.
    bool mGapMomentNoted = false;
};

}  // namespace Tavol::Common
