/*
 * Decides where a tapped screw goes and keeps the row of free holes. Direct taps and click events
 * meet in Route, which asks the box controller for a place or, in edit mode, removes the screw.
 * Direct bookings and collect events meet in Book, which empties the old hole, takes the screw off
 * the board and fills the new place. The box controller holds a pointer to this object from
 * construction to destruction, so it must outlive it.
 */
#include "puzzle/board/game_nail_routing.h"

#include <algorithm>

#include "framework/log_utils.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/gameplay_events.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

// --- GameFreeHole

void GameFreeHole::FillNail(GameNail& nail) {
    // Set before the gap check, which counts filled holes and must include this one. The hole is
    // therefore taken while its screw is still in the air.
    mCurGameNail = &nail;
    mRouting.Host().StartNailFlight(nail, nullptr, -1, this);
    mRouting.AddressFreeHoleGapTime();
}

void GameFreeHole::DropNail() { mCurGameNail = nullptr; }

// --- GameNailRouting

GameNailRouting::GameNailRouting(Tavol::Framework::IArchitecture& architecture, PuzzleBoardHost& host,
                                 GameBoxController& boxes, FreeHoleStatistics& statistics)
    : mArchitecture(architecture), mHost(host), mBoxes(boxes), mStatistics(statistics) {
    mBoxes.SetFreeHoles(this);
}

GameNailRouting::~GameNailRouting() { mBoxes.SetFreeHoles(nullptr); }

bool GameNailRouting::RouteNail(GameNail& nail) {
    // The event is a notice only, since Route follows directly. Subscribing OnGameClickNailEvent
    // to the same bus would route this tap twice.
    mArchitecture.SendEvent(GameClickNailEvent{&nail});
    return Route(nail);
}

void GameNailRouting::OnGameClickNailEvent(const GameClickNailEvent& e) {
    if (e.gameNail == nullptr) {
        LogUtils::LogError("GameNailRouting: a tap without a screw");
        return;
    }
    Route(*e.gameNail);
}

bool GameNailRouting::Route(GameNail& nail) {
    mHost.DisarmHammer();
    mArchitecture.SendEvent<ExitUseHammerPropEvent>();
    // False here means nothing was booked, even when the screw was removed.
    if (mHost.CurGameMode() == GameMode::EditMode) {
        EditModeRemove(nail);
        return false;
    }
    return mBoxes.OnGameClickNailEvent(nail);
}

void GameNailRouting::Collect(const GameCollectNailEvent& e) {
    // Sent before Book changes anything: at this point the screw still holds its old place and the
    // new one is not yet filled.
    mArchitecture.SendEvent(e);
    Book(e);
}

void GameNailRouting::OnGameCollectNailEvent(const GameCollectNailEvent& e) { Book(e); }

void GameNailRouting::Book(const GameCollectNailEvent& e) {
    // One place is enough; if both are given, the box wins and the free hole is ignored.
    if (e.gameNail == nullptr || (e.box == nullptr && e.gameFreeHole == nullptr)) {
        LogUtils::LogError("GameNailRouting: a booking without a screw or a place");
        return;
    }
    GameNail& nail = *e.gameNail;
    // Moving on from a free hole into a box frees that hole first.
    for (const auto& hole : mAllFreeHole) {
        if (hole->CurGameNail() != &nail) continue;
        hole->DropNail();
        // Dropping out of a full row notes a fresh moment: with 5 holes, 5 taken falls to 4, and
        // the next gap is measured from now.
        AddressFreeHoleGapTime();
        break;
    }
    mHost.RemoveNailFromBoard(nail);
    if (e.box != nullptr)
        e.box->CollectNail(nail, e.holeIndex);
    else
        e.gameFreeHole->FillNail(nail);
    mHost.AfterNailCollected(nail);
}

GameFreeHole* GameNailRouting::AddOneFreeHole(bool isInit) {
    auto hole = std::make_unique<GameFreeHole>(mHost.CreateFreeHoleView(), *this);
    if (!isInit) AddressFreeHoleGapTime();
    mAllFreeHole.push_back(std::move(hole));
    // Reaching the limit counts as well as passing it, so with a limit of 9 the ninth hole sends
    // the event and so does each one after it.
    if (static_cast<int>(mAllFreeHole.size()) >= mFreeHoleCountMaxLimit)
        mArchitecture.SendEvent<GameFreeHoleArriveLimitEvent>();
    return mAllFreeHole.back().get();
}

bool GameNailRouting::TryCollectNailToFreeHole(GameNail& nail) {
    GameFreeHole* hole = GainFirstCanInsertFreeHole();
    if (hole == nullptr) return false;
    Collect(GameCollectNailEvent{&nail, nullptr, -1, hole});
    // Counted after the booking, so it includes this screw: with 3 taken before, 4 is passed on.
    // It is the current count, not a running maximum.
    mStatistics.SetMaxOccupiedHoleCount(OccupiedFreeHoleCount());
    return true;
}

bool GameNailRouting::HaveAvailableHoleForNail(GameNail& nail) {
    for (const auto& hole : mAllFreeHole)
        if (!hole->IsFill() || hole->CurGameNail() == &nail) return true;
    return mBoxes.TryCollectNail(nail, true);
}

GameFreeHole* GameNailRouting::GainFirstCanInsertFreeHole() const {
    for (const auto& hole : mAllFreeHole)
        if (!hole->IsFill()) return hole.get();
    return nullptr;
}

bool GameNailRouting::IsAllFreeHoleFullFill() const {
    return std::all_of(mAllFreeHole.begin(), mAllFreeHole.end(), [](const auto& hole) { return hole->IsFill(); });
}

int GameNailRouting::OccupiedFreeHoleCount() const {
    return static_cast<int>(
        std::count_if(mAllFreeHole.begin(), mAllFreeHole.end(), [](const auto& hole) { return hole->IsFill(); }));
}

void GameNailRouting::Clear() {
    // The host needs each hole to destroy its view, so this comes before the row is emptied.
    for (const auto& hole : mAllFreeHole) mHost.DestroyFreeHoleView(*hole);
    mAllFreeHole.clear();
    // A moment noted in the old row must not start a gap in the next one.
    mGapMomentNoted = false;
}

// With 5 holes, 4 taken notes the moment, 5 taken measures from it, and 3 or fewer does nothing.
void GameNailRouting::AddressFreeHoleGapTime() {
    const int holes = static_cast<int>(mAllFreeHole.size());
    const int taken = OccupiedFreeHoleCount();
    if (taken == holes - 1) {
        mStatistics.SetGapTimeData();
        mGapMomentNoted = true;
    } else if (taken == holes) {
        // A row that was never one short of full (one hole, or none yet) has
        // no moment to measure from; a gap from the empty stamp would be the
        // whole clock.
        if (mGapMomentNoted) mStatistics.UpdateGapTimeData();
    }
}

// Takes the screw away without a hole or a flight. Its location is read while it is still on the
// board, and the view goes last because the steps before it still work on the screw.
void GameNailRouting::EditModeRemove(GameNail& nail) {
    if (!mHost.NailCanLeave(nail)) return;
    mArchitecture.SendEvent(GameEditModeDestroyNailEvent{mHost.NailLocation(nail)});
    mHost.MarkNailCollected(nail);
    mHost.RemoveNailFromBoard(nail);
    mHost.AfterNailCollected(nail);
    mHost.DestroyNailView(nail);
}

}  // namespace Tavol::Common
