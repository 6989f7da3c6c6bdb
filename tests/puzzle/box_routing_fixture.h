/*
 * Stands in for the board, the box stage and the puzzle controller, so that box and routing tests
 * run without a scene. A tap goes through the routing, which answers with a collect event for the
 * log and a flight noted on the screw; landing that screw tells its box and updates the queue.
 * Moves and timers asked of the stage are held until a test ends them, which lets the test choose
 * what finishes first. Build must come before the first tap, and a screw must be tapped before it
 * lands.
 */
#pragma once
// A headless board for the box queue and the tap routing: fake screws, a box
// stage whose tweened moves and timers wait until the test finishes them, and
// a log of the events and board calls in the order they happened.
//
// Screws are plain records (FakeNail); the code under test only passes
// GameNail pointers around and asks the board about them, so each record's
// address stands in for a screw and is never read as a GameNail.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/architecture.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_nail_routing.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/board/puzzle_board_host.h"
#include "tests/support/puzzle_board_support.h"

namespace PuzzleTest {

using namespace Tavol::Common;

using Tavol::Testing::BareArchitecture;

// A screw's state as the board reports it. StartNailFlight sets moving and the destination, and
// Land clears moving again; the destination stays, so it also tells where the screw rests.
struct FakeNail {
    GameNailData data;
    GameNailInLevelLocationData location;
    bool canLeave = true;
    bool moving = false;
    bool collected = false;
    bool onBoard = true;
    // Where its flight goes.
    GameNailBox* box = nullptr;
    int holeIndex = -1;
    GameFreeHole* freeHole = nullptr;
};

// The two casts must be used as a pair: AsFake casts back without a check, so a GameNail handed to
// the board must have come from AsNail.
inline GameNail* AsNail(FakeNail& fake) { return reinterpret_cast<GameNail*>(&fake); }
inline FakeNail& AsFake(const GameNail& nail) {
    return *reinterpret_cast<FakeNail*>(const_cast<GameNail*>(&nail));
}

// The arguments of one MoveToPosX call, without its end action. The box pointer may outlive its
// box, and LastMove just compares it.
struct BoxMove {
    GameNailBox* box;
    float x;
    bool useTween;
    bool close;
    bool isCreateTime;
};

// Plays both host and stage in one object, so screw events and box moves land in one log in their
// true order.
class FakeBoard : public PuzzleBoardHost, public BoxStage {
public:
    explicit FakeBoard(std::vector<std::string>& log) : mLog(log) {}

    // --- PuzzleBoardHost
    const GameNailData& NailData(const GameNail& nail) const override { return AsFake(nail).data; }
    GameNailInLevelLocationData NailLocation(const GameNail& nail) const override { return AsFake(nail).location; }
    bool NailCanLeave(const GameNail& nail) const override { return AsFake(nail).canLeave; }
    bool NailIsMoving(const GameNail& nail) const override { return AsFake(nail).moving; }
    GameMode CurGameMode() const override { return mode; }
    void RemoveNailFromBoard(GameNail& nail) override {
        AsFake(nail).onBoard = false;
        mLog.push_back("board:remove " + Id(nail));
    }
    void AfterNailCollected(GameNail& nail) override { mLog.push_back("board:after " + Id(nail)); }
    void MarkNailCollected(GameNail& nail) override {
        AsFake(nail).collected = true;
        mLog.push_back("board:mark " + Id(nail));
    }
    void DestroyNailView(GameNail& nail) override { mLog.push_back("board:destroy " + Id(nail)); }
    void DisarmHammer() override { ++disarms; }
    // Overwrites the whole destination, so a parked screw sent on to a box shows its new place.
    // The flight has no end of its own: moving stays true until the test calls Land.
    void StartNailFlight(GameNail& nail, GameNailBox* box, int holeIndex, GameFreeHole* freeHole) override {
        FakeNail& fake = AsFake(nail);
        fake.moving = true;
        fake.box = box;
        fake.holeIndex = holeIndex;
        fake.freeHole = freeHole;
    }
    void Vibrate(bool strong) override { vibrations.push_back(strong); }
    // Without a factory the free holes have no view. A test that animates holes must set
    // freeHoleViewFactory before adding them.
    Engine::GameObject* CreateFreeHoleView() override { return freeHoleViewFactory ? freeHoleViewFactory() : nullptr; }
    void DestroyFreeHoleView(GameFreeHole&) override { ++destroyedFreeHoleViews; }
    void OnAllBoxesLeft() override {
        ++victories;
        mLog.push_back("victory");
    }

    // --- BoxStage
    float VisibleWidth() const override { return width; }
    // One hole gives 128, as GameBoxStageView::BoxWidthFor does, but three give 328 where that
    // gives 315.56, so expected places can't be copied between the two sets of tests.
    float BoxWidth(const GameNailBox& box) const override { return 100.0f * box.HoleCount() + 28; }
    Engine::GameObject* CreateBoxView(const GameNailBox&) override { return nullptr; }
    void DestroyBoxView(GameNailBox& box) override { destroyedBoxes.push_back(&box); }
    // A move without a tween ends inside the call, after it has been recorded. A tweened one is
    // queued even when its end action is empty, so PendingMoves counts it as well.
    void MoveToPosX(GameNailBox& box, float x, bool useTween, bool close, bool isCreateTime,
                    std::function<void()> endAction) override {
        moves.push_back({&box, x, useTween, close, isCreateTime});
        if (!useTween) {
            if (endAction) endAction();
            return;
        }
        mPendingMoves.push_back(std::move(endAction));
    }
    void SetRowScale(float scale, bool, float) override { rowScale = scale; }
    // The parameter hides the member of the same name, hence the this->.
    void SetBoxWaiting(GameNailBox& box, bool waiting, bool, float) override { this->waiting[&box] = waiting; }
    void PlaySound(std::string_view path) override { mLog.push_back("sound " + std::string(path)); }
    // No time passes here: the delay is only noted in timerMillis, and RunTimers later runs the
    // action whatever the delay was.
    void After(int milliseconds, std::function<void()> action) override {
        timerMillis.push_back(milliseconds);
        mPendingTimers.push_back(std::move(action));
    }

    // --- Test controls
    // Ends every tweened move started so far, in the order they started.
    void FinishMoves() {
        // The list is taken out first because an end action may start new moves. Those go into the
        // emptied member and wait for the next call, while adding to a list being walked could
        // invalidate the loop.
        auto pending = std::move(mPendingMoves);
        mPendingMoves.clear();
        for (auto& end : pending)
            if (end) end();
    }
    // As above, last started first: the row's slide may end before the close.
    void FinishMovesLastFirst() {
        auto pending = std::move(mPendingMoves);
        mPendingMoves.clear();
        for (auto it = pending.rbegin(); it != pending.rend(); ++it)
            if (*it) (*it)();
    }
    // Timers set by a running action wait for the next call. Unlike the moves, actions are called
    // without a test for empty, so After must be given a callable one.
    void RunTimers() {
        auto pending = std::move(mPendingTimers);
        mPendingTimers.clear();
        for (auto& action : pending) action();
    }
    std::size_t PendingMoves() const { return mPendingMoves.size(); }
    // The last recorded move of the box.
    const BoxMove* LastMove(const GameNailBox* box) const {
        // Searches from the newest move back and gives null for a box that has not moved. The
        // pointer leads into moves, so it is good only until another move is recorded or the list
        // is cleared.
        for (auto it = moves.rbegin(); it != moves.rend(); ++it)
            if (it->box == box) return &*it;
        return nullptr;
    }

    static std::string Id(const GameNail& nail) { return AsFake(nail).data.nailId; }

    GameMode mode = GameMode::Normal;
    float width = 720;
    std::function<Engine::GameObject*()> freeHoleViewFactory;
    int disarms = 0;
    int victories = 0;
    int destroyedFreeHoleViews = 0;
    std::vector<bool> vibrations;
    std::vector<BoxMove> moves;
    std::vector<GameNailBox*> destroyedBoxes;
    std::vector<int> timerMillis;
    float rowScale = 1;
    std::map<const GameNailBox*, bool> waiting;  // the last look asked for each box

private:
    std::vector<std::string>& mLog;
    std::vector<std::function<void()>> mPendingMoves;
    std::vector<std::function<void()>> mPendingTimers;
};

// Writes the statistics calls into the shared log, so their order against events and board calls
// can be checked.
class RecordingStatistics : public FreeHoleStatistics {
public:
    explicit RecordingStatistics(std::vector<std::string>& log) : mLog(log) {}
    void SetMaxOccupiedHoleCount(int occupied) override { mLog.push_back("max " + std::to_string(occupied)); }
    void SetGapTimeData() override { mLog.push_back("gap:set"); }
    void UpdateGapTimeData() override { mLog.push_back("gap:update"); }

private:
    std::vector<std::string>& mLog;
};

inline GameNailBoxData Box(int color, std::vector<NailType> holes) { return {color, std::move(holes)}; }
constexpr NailType Cross = NailType::Cross;
constexpr NailType Tri = NailType::Triangle;
constexpr NailType Quad = NailType::Quadrangle;
constexpr NailType Hex = NailType::Hexagonal;

// The puzzle controller's part: it owns the box controller and the routing,
// hands taps to the routing as the game's controller does, and logs the
// events they send.
class BoxRoutingFixture : public ::testing::Test {
protected:
    BoxRoutingFixture() {
        Reg<GameClickNailEvent>([this](const GameClickNailEvent& e) {
            log.push_back("click " + FakeBoard::Id(*e.gameNail));
        });
        Reg<GameCollectNailEvent>([this](const GameCollectNailEvent& e) {
            log.push_back(DescribeCollect(e));
        });
        // Logs before passing the event on, so whatever the controller does in answer stands after
        // the "full box" entry.
        Reg<GameFullFillNailBoxEvent>([this](const GameFullFillNailBoxEvent& e) {
            log.push_back("full box" + std::to_string(BoxIndexAtStart(e.gameNailBox)));
            boxes.OnGameFullFillNailBoxEvent(e);
        });
        Reg<GameHasOneActiveBoxEvent>(
            [this](const GameHasOneActiveBoxEvent& e) { log.push_back("one active " + std::to_string(e.LastBoxCount)); });
        Reg<GameHasTwoActiveBoxEvent>([this](const GameHasTwoActiveBoxEvent&) { log.push_back("two active"); });
        Reg<GameFreeHoleArriveLimitEvent>([this](const GameFreeHoleArriveLimitEvent&) { log.push_back("hole limit"); });
        Reg<ExitUseHammerPropEvent>([this](const ExitUseHammerPropEvent&) { log.push_back("exit hammer"); });
        Reg<GameEditModeDestroyNailEvent>([this](const GameEditModeDestroyNailEvent& e) {
            log.push_back("edit destroy " + e.gameNailInLevelLocationData.GetString());
        });
    }

    // Free holes first, then the boxes, as a level is built.
    void Build(int freeHoles, std::vector<GameNailBoxData> records) {
        // Calling this again adds freeHoles more holes to those already there, but replaces
        // startBoxes. The queue shrinks as boxes leave, while startBoxes keeps its first order, so
        // box numbers in the log stay the same throughout a level.
        for (int i = 0; i < freeHoles; ++i) routing.AddOneFreeHole(true);
        boxes.CreateAllGameBox(records);
        startBoxes.clear();
        for (const auto& box : boxes.AllGameBox()) startBoxes.push_back(box.get());
    }

    // Each screw is allocated on its own, so the reference stays valid as nails grows; its address
    // is its identity. The location takes the number of screws made before it, so the third one
    // gets 2 and no two share a place.
    FakeNail& Nail(const std::string& id, int color, NailType shape) {
        auto fake = std::make_unique<FakeNail>();
        fake->data.nailId = id;
        fake->data.colorIndex = color;
        fake->data.nailType = shape;
        fake->location = {static_cast<int>(nails.size()), -1};
        nails.push_back(std::move(fake));
        return *nails.back();
    }

    void Tap(FakeNail& nail) { routing.RouteNail(*AsNail(nail)); }

    // The flight of the screw ends in its hole.
    void Land(FakeNail& nail) {
        // The assertion leaves this helper but not the calling test, which goes on after the
        // failure.
        ASSERT_TRUE(nail.moving) << nail.data.nailId << " is not flying";
        // The screw must count as landed before the box and the queue are told, since they can ask
        // the board whether it is still moving.
        nail.moving = false;
        nail.collected = true;
        if (nail.box != nullptr) nail.box->OnNailArrived();
        // Also needed after a landing in a free hole: a check of parked screws that stopped at
        // this one can now go on.
        boxes.Update();
    }
    void TapAndLand(FakeNail& nail) {
        Tap(nail);
        Land(nail);
    }

    // "box<b>:<h>" (b counted in the queue as it stood at the start) or "free<i>"; "" when none.
    std::string PlaceOf(const FakeNail& nail) const {
        // The box is looked at first; a screw without a flight has neither and gives "".
        if (nail.box != nullptr) return "box" + std::to_string(BoxIndexAtStart(nail.box)) + ":" + std::to_string(nail.holeIndex);
        if (nail.freeHole != nullptr) return "free" + std::to_string(FreeIndex(nail.freeHole));
        return "";
    }
    // Compares addresses only, so it still answers for a box that has left; -1 means not in the
    // row that Build last recorded.
    int BoxIndexAtStart(const GameNailBox* box) const {
        for (std::size_t i = 0; i < startBoxes.size(); ++i)
            if (startBoxes[i] == box) return static_cast<int>(i);
        return -1;
    }
    int FreeIndex(const GameFreeHole* hole) const {
        const auto& all = routing.AllGameFreeHole();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].get() == hole) return static_cast<int>(i);
        return -1;
    }
    std::string DescribeCollect(const GameCollectNailEvent& e) const {
        // A null box in the event means the screw goes to a free hole; otherwise the text reads
        // like "box1:0".
        std::string place = e.box != nullptr ? "box" + std::to_string(BoxIndexAtStart(e.box)) + ":" +
                                                   std::to_string(e.holeIndex)
                                             : "free" + std::to_string(FreeIndex(e.gameFreeHole));
        return "collect " + FakeBoard::Id(*e.gameNail) + " " + place;
    }
    // Only the entries starting with prefix, in order.
    std::vector<std::string> LogOf(const std::string& prefix) const {
        // Searching backwards from position 0 can match nothing but the start of a line, so "full"
        // finds "full box0" and not a line with that word further in.
        std::vector<std::string> out;
        for (const auto& line : log)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    template <typename T, typename F>
    void Reg(F f) {
        arch.RegisterEvent<T>(Tavol::Framework::TypeEventSystem::Handler<T>(std::function<void(const T&)>(f))).KeepForever();
    }

    // Members are built in this order and destroyed in reverse: board and stats keep a reference
    // to log, boxes takes arch and board, and routing takes boxes. Moving one above what it uses
    // would hand out an unbuilt object.
    std::vector<std::string> log;
    BareArchitecture arch;
    FakeBoard board{log};
    RecordingStatistics stats{log};
    // The board goes in twice, once as host and once as stage.
    GameBoxController boxes{arch, board, board};
    GameNailRouting routing{arch, board, boxes, stats};
    std::vector<std::unique_ptr<FakeNail>> nails;
    // Not owned: the controller holds the boxes, so these may be dereferenced only while their box
    // exists.
    std::vector<GameNailBox*> startBoxes;
};

}  // namespace PuzzleTest
