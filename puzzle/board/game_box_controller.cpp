/*
 * Carries a screw from booking to landing and a box from active to gone. TryCollectNail picks a
 * hole and passes the booking to the routing; GameNailBox::CollectNail marks the hole and starts
 * the flight, and OnNailArrived counts the landing. The landing that fills a box sends an event;
 * when the active boxes have all reported, RefreshAllBoxPos moves them to mLeavingBoxes and lays
 * out the rest. mBoxMoving holds back bookings, the free-hole check and the victory until
 * OnBoxLeft clears it. mGeneration lets callbacks of a cleared queue end without touching freed
 * boxes.
 */
#include "puzzle/board/game_box_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/log_utils.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/board/game_nail_routing.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

// --- GameBoxHole

bool GameBoxHole::CanBeFilledBuyNail(const GameNail& nail) const {
    // Tested first, so a screw already booked here still matches its own hole instead of being
    // refused as an occupant.
    if (mCurGameNail == &nail) return true;
    if (mCurGameNail != nullptr) return false;
    const GameNailData& data = mHost->NailData(nail);
    return data.colorIndex == mCurColorIndex && data.nailType == mNailType;
}

// --- GameNailBox

GameNailBox::GameNailBox(const GameNailBoxData& data, GameBoxController& controller)
    : mGameNailBoxData(data), mController(controller) {
    // GainFirstCanInsertBoxHole returns pointers into this vector, so adding holes after
    // construction could leave such a pointer dangling.
    mAllGameBoxHoles.reserve(data.allNailHole.size());
    for (NailType shape : data.allNailHole) mAllGameBoxHoles.emplace_back(data.colorIndex, shape, &controller.Host());
}

void GameNailBox::CollectNail(GameNail& nail, int holeIndex) {
    if (holeIndex < 0 || holeIndex >= HoleCount()) {
        LogUtils::LogError("GameNailBox: no hole " + std::to_string(holeIndex) + " in a box of " +
                           std::to_string(HoleCount()));
        return;
    }
    // Booked before the flight starts, so the hole refuses other screws meanwhile; mCurFillCount
    // waits for OnNailArrived.
    mAllGameBoxHoles[static_cast<std::size_t>(holeIndex)].SetCurGameNail(&nail);
    mController.Host().StartNailFlight(nail, this, holeIndex, nullptr);
}

// Must run once per landed screw, because fullness is tested by equality. With 3 holes the third
// call sends the event; one more would make the count 4 and IsFullFill false again.
void GameNailBox::OnNailArrived() {
    ++mCurFillCount;
    TrySwitchToNextBox();
}

void GameNailBox::TrySwitchToNextBox() {
    if (mCurFillCount != HoleCount()) return;
    mController.Stage().PlaySound(GameBoxController::kCloseBoxSound);
    mController.Architecture().SendEvent(GameFullFillNailBoxEvent{this});
}

// --- GameBoxController

GameBoxController::GameBoxController(Tavol::Framework::IArchitecture& architecture, PuzzleBoardHost& host,
                                     BoxStage& stage)
    : mArchitecture(architecture), mHost(host), mStage(stage) {}

GameBoxController::~GameBoxController() = default;

// The active count stays 1 when the queue runs empty, so it is capped by the list: count 1 with 0
// boxes gives 0. A negative count becomes 0 before the cast, which would otherwise wrap to a huge
// index bound.
std::size_t GameBoxController::ActiveInList() const {
    return std::min(static_cast<std::size_t>(std::max(mCurActiveBoxCount, 0)), mAllGameBox.size());
}

void GameBoxController::CreateAllGameBox(const std::vector<GameNailBoxData>& records) {
    // Makes callbacks of the former queue stale. Boxes are appended without emptying mAllGameBox,
    // so ClearAllBox has to run before the next level's records come in.
    ++mGeneration;
    for (const GameNailBoxData& record : records) {
        auto box = std::make_unique<GameNailBox>(record, *this);
        box->SetCurView(mStage.CreateBoxView(*box));
        mAllGameBox.push_back(std::move(box));
    }
    // Reset before the layout, which reads the active count and may start the free-hole check
    // through box 0's end action; resetting later would stop that check.
    mCurActiveBoxCount = 1;
    mCurFullFillBoxCount = 0;
    mBoxMoving = false;
    mFreeHoleCheckRunning = false;
    mVictoryPending = false;
    mVictorySent = false;
    RefreshAllBoxPos(false, true);
}

void GameBoxController::RefreshAllBoxPos(bool useTween, bool isCreateTime) {
    const float visible = mStage.VisibleWidth();
    const std::size_t active = ActiveInList();

    std::vector<GameNailBox*> full;
    for (std::size_t i = 0; i < active; ++i)
        if (mAllGameBox[i]->IsFullFill()) full.push_back(mAllGameBox[i].get());

    // One full box of a pair stays until its partner is full too. The test for active > 0 keeps an
    // empty queue, where 0 == 0, from counting as a departure.
    const bool departure = active > 0 && full.size() == active;
    if (departure) {
        mBoxMoving = true;
        // Out of the queue first: the close sequence ends later and the queue
        // below is laid out without them.
        std::vector<std::unique_ptr<GameNailBox>> leaving(std::make_move_iterator(mAllGameBox.begin()),
                                                          std::make_move_iterator(mAllGameBox.begin() +
                                                                                  static_cast<std::ptrdiff_t>(active)));
        // Drops the emptied pointers. The raw pointers in full stay valid, since the boxes
        // themselves are now owned by mLeavingBoxes.
        mAllGameBox.erase(mAllGameBox.begin(), mAllGameBox.begin() + static_cast<std::ptrdiff_t>(active));
        for (auto& box : leaving) mLeavingBoxes.push_back(std::move(box));
        mCurActiveBoxCount = 1;
        mCurFullFillBoxCount = 0;
    }

    // Positions are in the row's own units: the row drawn smaller shows more of them.
    const float rowScale = RowFitScale();
    // A visible width of 1000 at scale 0.8 gives 1250 units, so the edges lie at -625 and 625.
    const float width = visible / rowScale;
    // AddOneActiveBox passes isCreateTime as true, so its tween starts without this wait.
    const float queueDelay = useTween && !isCreateTime ? kBoxQueueWaitSeconds : 0.0f;
    mStage.SetRowScale(rowScale, useTween, queueDelay);

    if (departure) {
        const unsigned generation = mGeneration;
        for (GameNailBox* box : full) {
            mStage.MoveToPosX(*box, width / 2 + kLeaveBeyondEdge, useTween, true, false, [this, box, generation] {
                if (generation == mGeneration) OnBoxLeft(box);
            });
        }
        mArchitecture.SendEvent(GameHasOneActiveBoxEvent{static_cast<int>(mAllGameBox.size())});
    }

    const float left = -width / 2;
    const bool pair = mCurActiveBoxCount > 1 && mAllGameBox.size() >= 2;
    const unsigned generation = mGeneration;
    // Taken before moving: a move that jumps runs its end action at once.
    std::vector<GameNailBox*> row;
    for (auto& box : mAllGameBox) row.push_back(box.get());
    const std::size_t activeNow = ActiveInList();
    for (std::size_t i = 0; i < row.size(); ++i) {
        float x = left - kLeaveBeyondEdge;
        // Two active boxes of width 200 stand at 130 and -130, their inner edges 30 from the
        // centre.
        if (i == 0) x = pair ? mStage.BoxWidth(*row[0]) / 2 + kActivePairGap : 0;
        if (i == 1) {
            if (pair) {
                x = -mStage.BoxWidth(*row[1]) / 2 - kActivePairGap;
            } else {
                // The next box shows on the left edge, but never over the
                // active box's first hole.
                const float clear = mStage.BoxWidth(*row[0]) / 2 + kWaitingGap +
                                    kWaitingBoxScale * mStage.BoxWidth(*row[1]) / 2;
                // With both boxes 200 wide, clear is 100 + 24 + 80 = 204. A row 1000 wide keeps
                // the left edge at -500; one 360 wide has its edge at -180, so the box moves out
                // to -204.
                x = std::min(left, -clear);
            }
        }
        mStage.SetBoxWaiting(*row[i], i >= activeNow, useTween, queueDelay);
        std::function<void()> end;
        // Parked screws are offered once the new first box stands in place. If mBoxMoving is still
        // set then, the check stays pending and OnBoxLeft or Update resumes it.
        if (i == 0) end = [this, generation] {
            if (generation == mGeneration) CheckFreeHoleNail();
        };
        mStage.MoveToPosX(*row[i], x, useTween, false, isCreateTime, std::move(end));
    }
}

float GameBoxController::RowFitScale() const {
    if (mAllGameBox.empty()) return 1.0f;
    const float room = mStage.VisibleWidth() / 2 - kRowMargin;
    const bool pair = mCurActiveBoxCount > 1 && mAllGameBox.size() >= 2;
    // A pair stands off the centre by the gap, each box wholly on its side.
    const float need = pair ? std::max(mStage.BoxWidth(*mAllGameBox[0]), mStage.BoxWidth(*mAllGameBox[1])) +
                                  kActivePairGap
                            : mStage.BoxWidth(*mAllGameBox[0]) / 2;
    // No usable room, or boxes that fit, give 1, so the caller's division by the scale is sound.
    // For a pair 200 wide on a visible width of 400, room is 188 and need 230, giving about 0.82.
    if (!(room > 0) || !(need > room)) return 1.0f;
    return room / need;
}

void GameBoxController::OnBoxLeft(GameNailBox* box) {
    // Cleared before the Update call below, since both waits give up while it is set. The view
    // goes later and holds nothing back.
    mBoxMoving = false;
    const unsigned generation = mGeneration;
    mStage.After(kLeftBoxViewMillis, [this, box, generation] {
        if (generation != mGeneration) return;
        // Looks the box up by address without dereferencing it; the object is used only if it is
        // still in the list.
        auto it = std::find_if(mLeavingBoxes.begin(), mLeavingBoxes.end(),
                               [box](const auto& leaving) { return leaving.get() == box; });
        if (it == mLeavingBoxes.end()) return;
        mStage.DestroyBoxView(**it);
        mLeavingBoxes.erase(it);
    });
    // Waits of the queue that were held by the move resume now.
    Update();
}

void GameBoxController::AddOneActiveBox() {
    if (static_cast<std::size_t>(mCurActiveBoxCount) >= mAllGameBox.size()) {
        // A second active box with one box left would wait for a partner that
        // never comes and the level could not end.
        LogUtils::PlatformLogWarning("GameBoxController: no box left to activate (" + std::to_string(mAllGameBox.size()) +
                                     " in the queue)");
    } else {
        ++mCurActiveBoxCount;
    }
    mArchitecture.SendEvent<GameHasTwoActiveBoxEvent>();
    RefreshAllBoxPos(true, true);
}

void GameBoxController::ClearAllBox() {
    // Raised first, so pending end actions and timers see a stale generation. mVictorySent keeps
    // its value here and is reset by CreateAllGameBox.
    ++mGeneration;
    for (auto it = mLeavingBoxes.rbegin(); it != mLeavingBoxes.rend(); ++it) mStage.DestroyBoxView(**it);
    for (auto it = mAllGameBox.rbegin(); it != mAllGameBox.rend(); ++it) mStage.DestroyBoxView(**it);
    mLeavingBoxes.clear();
    mAllGameBox.clear();
    mBoxMoving = false;
    mFreeHoleCheckRunning = false;
    mVictoryPending = false;
}

void GameBoxController::OnGameFullFillNailBoxEvent(const GameFullFillNailBoxEvent& /*e*/) {
    ++mCurFullFillBoxCount;
    // With two active boxes the first event makes 1 of 2 and changes nothing; the second starts
    // the departure, which sets the count back to 0.
    if (mCurFullFillBoxCount == mCurActiveBoxCount) RefreshAllBoxPos(true, false);
    if (mAllGameBox.empty()) {
        mVictoryPending = true;
        TrySendVictory();
    }
}

void GameBoxController::TrySendVictory() {
    if (!mVictoryPending || mBoxMoving || mVictorySent) return;
    // Both flags change before the host is called, so an Update from inside that call cannot
    // report the victory twice.
    mVictoryPending = false;
    mVictorySent = true;
    mHost.OnAllBoxesLeft();
}

void GameBoxController::CheckFreeHoleNail() {
    mFreeHoleCheckRunning = true;
    mFreeHoleCheckIndex = 0;
    RunFreeHoleCheck();
}

// Can stop and resume: a return for a moving row or screw keeps the index and the running flag, so
// the next call retries the same hole.
void GameBoxController::RunFreeHoleCheck() {
    if (!mFreeHoleCheckRunning) return;
    if (mRouting == nullptr) {
        mFreeHoleCheckRunning = false;
        return;
    }
    // While boxes still slide no box hole counts; the check waits for the row
    // to settle rather than leave parked screws behind.
    if (mBoxMoving) return;
    // The list is read afresh at every step: a booking may change it.
    while (mFreeHoleCheckIndex < mRouting->AllGameFreeHole().size()) {
        GameFreeHole& hole = *mRouting->AllGameFreeHole()[mFreeHoleCheckIndex];
        if (GameNail* nail = hole.CurGameNail()) {
            if (mHost.NailIsMoving(*nail)) return;
            // The result is ignored: a screw that no active box takes stays parked and the check
            // goes on to the next hole.
            TryCollectNail(*nail, false);
            if (!mFreeHoleCheckRunning) return;  // a clear ran inside the booking
        }
        ++mFreeHoleCheckIndex;
    }
    mFreeHoleCheckRunning = false;
}

void GameBoxController::Update() {
    RunFreeHoleCheck();
    TrySendVictory();
}

bool GameBoxController::OnGameClickNailEvent(GameNail& nail) {
    // A screw that may not leave is refused without a buzz; the strong one means that no box or
    // free hole took it.
    if (!mHost.NailCanLeave(nail)) return false;
    bool booked = TryCollectNail(nail, false);
    if (!booked && mRouting != nullptr) booked = mRouting->TryCollectNailToFreeHole(nail);
    mHost.Vibrate(!booked);
    return booked;
}

bool GameBoxController::TryCollectNail(GameNail& nail, bool justTest) {
    const std::size_t active = ActiveInList();
    for (std::size_t b = 0; b < active; ++b) {
        GameNailBox* box = mAllGameBox[b].get();
        const auto& holes = box->AllBoxNailHole();
        for (std::size_t h = 0; h < holes.size(); ++h) {
            if (!holes[h].CanBeFilledBuyNail(nail)) continue;
            if (mBoxMoving) continue;
            if (justTest) return true;
            const GameCollectNailEvent booking{&nail, box, static_cast<int>(h), nullptr};
            if (mRouting != nullptr)
                mRouting->Collect(booking);
            else
                mArchitecture.SendEvent(booking);  // no routing to book it: only the notice
            return true;
        }
    }
    return false;
}

GameBoxHole* GameBoxController::GainFirstCanInsertBoxHole(const GameNail& nail) {
    const std::size_t active = ActiveInList();
    for (std::size_t b = 0; b < active; ++b) {
        for (GameBoxHole& hole : mAllGameBox[b]->AllBoxNailHole())
            if (hole.CanBeFilledBuyNail(nail)) return &hole;
    }
    return nullptr;
}

// With no active box the answer is false, not true by default; CurActiveBoxIsEmpty does the same.
bool GameBoxController::CurActiveBoxIsFull() const {
    const std::size_t active = ActiveInList();
    if (active == 0) return false;
    for (std::size_t i = 0; i < active; ++i)
        if (!mAllGameBox[i]->IsFullFill()) return false;
    return true;
}

bool GameBoxController::CurActiveBoxIsEmpty() const {
    const std::size_t active = ActiveInList();
    if (active == 0) return false;
    for (std::size_t i = 0; i < active; ++i)
        if (!mAllGameBox[i]->IsEmpty()) return false;
    return true;
}

// Booked screws still in flight count as empty holes: 3 holes with 1 landed and 1 flying give 2.
int GameBoxController::CurActiveBoxLastEmptyHoleCount() const {
    int count = 0;
    for (std::size_t i = 0; i < ActiveInList(); ++i)
        count += mAllGameBox[i]->HoleCount() - mAllGameBox[i]->CurFillCount();
    return count;
}

// Ignores mBoxMoving, so it can answer true while TryCollectNail still refuses the same screw.
bool GameBoxController::CheckFreeHoleNailHaveSameColorInCurBox() const {
    if (mRouting == nullptr) return false;
    const std::size_t active = ActiveInList();
    for (const auto& freeHole : mRouting->AllGameFreeHole()) {
        const GameNail* nail = freeHole->CurGameNail();
        if (nail == nullptr) continue;
        for (std::size_t b = 0; b < active; ++b)
            for (const GameBoxHole& hole : mAllGameBox[b]->AllBoxNailHole())
                if (hole.CanBeFilledBuyNail(*nail)) return true;
    }
    return false;
}

}  // namespace Tavol::Common
