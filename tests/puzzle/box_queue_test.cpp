// The box queue: layout, fill, close and leave, the next box coming in, parked
// screws moving on, the toolbox pair, the victory and clearing mid-move.
#include <gtest/gtest.h>

#include "tests/puzzle/box_routing_fixture.h"

namespace PuzzleTest {
namespace {

class BoxQueue : public BoxRoutingFixture {
protected:
    float Left() const { return -board.width / 2; }
    float XOf(int startIndex) const { return board.LastMove(startBoxes[startIndex])->x; }
};

TEST_F(BoxQueue, ThreeBoxesStandInPlaceAtTheStart) {
    Build(5, {Box(0, {Cross}), Box(1, {Cross}), Box(2, {Cross})});
    ASSERT_EQ(board.moves.size(), 3u);
    for (const BoxMove& move : board.moves) {
        EXPECT_FALSE(move.useTween);
        EXPECT_FALSE(move.close);
    }
    EXPECT_EQ(XOf(0), 0);
    EXPECT_EQ(XOf(1), Left());
    EXPECT_EQ(XOf(2), Left() - 210);
    EXPECT_EQ(boxes.CurActiveBoxCount(), 1);
    EXPECT_FALSE(boxes.BoxMoving());
}

TEST_F(BoxQueue, FullBoxClosesLeavesAndTheNextComesIn) {
    Build(5, {Box(0, {Cross, Tri}), Box(1, {Cross}), Box(2, {Cross})});
    FakeNail& a = Nail("a", 0, Cross);
    FakeNail& b = Nail("b", 0, Tri);
    TapAndLand(a);
    Tap(b);
    EXPECT_TRUE(LogOf("full").empty()) << "a booked screw does not fill the box";
    log.clear();
    board.moves.clear();
    Land(b);

    EXPECT_EQ(log, (std::vector<std::string>{"sound common/sound/close_box.mp3", "full box0", "one active 2"}));
    const BoxMove* leave = board.LastMove(startBoxes[0]);
    ASSERT_NE(leave, nullptr);
    EXPECT_TRUE(leave->close);
    EXPECT_TRUE(leave->useTween);
    EXPECT_EQ(leave->x, board.width / 2 + 210);
    EXPECT_EQ(XOf(1), 0);
    EXPECT_EQ(XOf(2), Left());
    EXPECT_FALSE(board.LastMove(startBoxes[1])->isCreateTime) << "the queue waits for the close";
    EXPECT_TRUE(boxes.BoxMoving());
    ASSERT_EQ(boxes.AllGameBox().size(), 2u);
    EXPECT_EQ(boxes.AllGameBox()[0].get(), startBoxes[1]);
    EXPECT_EQ(boxes.LeavingBoxCount(), 1u);

    // A matching screw tapped while the boxes slide is parked ...
    FakeNail& c = Nail("c", 1, Cross);
    Tap(c);
    EXPECT_EQ(PlaceOf(c), "free0");
    Land(c);
    // ... and moves on once the row has settled.
    board.FinishMoves();
    EXPECT_FALSE(boxes.BoxMoving());
    EXPECT_EQ(PlaceOf(c), "box1:0");
    EXPECT_FALSE(routing.AllGameFreeHole()[0]->IsFill());

    // The left box's view goes 2 s later.
    EXPECT_EQ(board.timerMillis, (std::vector<int>{2000}));
    EXPECT_TRUE(board.destroyedBoxes.empty());
    board.RunTimers();
    EXPECT_EQ(board.destroyedBoxes, (std::vector<GameNailBox*>{startBoxes[0]}));
    EXPECT_EQ(boxes.LeavingBoxCount(), 0u);
}

TEST_F(BoxQueue, ParkedScrewMovesOnWhicheverMoveEndsFirst) {
    Build(5, {Box(0, {Cross}), Box(1, {Cross})});
    TapAndLand(Nail("a", 0, Cross));
    FakeNail& parked = Nail("p", 1, Cross);
    TapAndLand(parked);
    EXPECT_EQ(PlaceOf(parked), "free0");
    // The new box arrives while the full one is still finishing its close.
    board.FinishMovesLastFirst();
    EXPECT_FALSE(boxes.BoxMoving());
    EXPECT_EQ(PlaceOf(parked), "box1:0");
}

TEST_F(BoxQueue, ParkedScrewsMoveOnInFreeHoleOrder) {
    Build(5, {Box(0, {Cross}), Box(1, {Cross, Tri, Cross})});
    FakeNail& first = Nail("first", 0, Cross);
    FakeNail& p0 = Nail("p0", 1, Cross);
    FakeNail& p1 = Nail("p1", 9, Cross);  // matches nothing
    FakeNail& p2 = Nail("p2", 1, Tri);
    FakeNail& p3 = Nail("p3", 1, Cross);
    FakeNail& p4 = Nail("p4", 1, Cross);
    for (FakeNail* nail : {&p0, &p1, &p2, &p3, &p4}) Tap(*nail);
    for (FakeNail* nail : {&p0, &p1, &p2, &p3}) Land(*nail);  // p4 still flying to its free hole
    TapAndLand(first);
    log.clear();
    board.FinishMoves();

    EXPECT_EQ(LogOf("collect"), (std::vector<std::string>{"collect p0 box1:0", "collect p2 box1:1", "collect p3 box1:2"}))
        << "each parked screw goes to the lowest matching hole, and the check waits at p4";
    EXPECT_EQ(PlaceOf(p1), "free1");
    EXPECT_EQ(PlaceOf(p4), "free4");
    // p4 lands: the check goes on, finds the box booked full, and leaves it parked.
    Land(p4);
    EXPECT_EQ(LogOf("collect").size(), 3u);
    EXPECT_EQ(PlaceOf(p4), "free4");
    EXPECT_EQ(routing.OccupiedFreeHoleCount(), 2);
}

TEST_F(BoxQueue, CheckWaitsForAScrewStillFlyingToItsFreeHole) {
    Build(5, {Box(0, {Cross}), Box(1, {Cross, Cross})});
    FakeNail& flying = Nail("flying", 1, Cross);
    FakeNail& behind = Nail("behind", 1, Cross);
    Tap(flying);
    Tap(behind);
    Land(behind);
    TapAndLand(Nail("first", 0, Cross));
    log.clear();
    board.FinishMoves();
    EXPECT_TRUE(LogOf("collect").empty()) << "the first free hole's screw has not landed";
    boxes.Update();
    EXPECT_TRUE(LogOf("collect").empty());
    Land(flying);
    EXPECT_EQ(LogOf("collect"), (std::vector<std::string>{"collect flying box1:0", "collect behind box1:1"}));
}

TEST_F(BoxQueue, ToolboxPairStandsSideBySideAndLeavesTogether) {
    Build(5, {Box(0, {Cross}), Box(1, {Tri, Tri}), Box(2, {Hex})});
    boxes.AddOneActiveBox();
    EXPECT_EQ(LogOf("two active").size(), 1u);
    EXPECT_EQ(boxes.CurActiveBoxCount(), 2);
    EXPECT_TRUE(board.LastMove(startBoxes[0])->isCreateTime);
    EXPECT_EQ(XOf(0), board.BoxWidth(*startBoxes[0]) / 2 + 30);
    EXPECT_EQ(XOf(1), -board.BoxWidth(*startBoxes[1]) / 2 - 30);
    EXPECT_EQ(XOf(2), Left() - 210);
    board.FinishMoves();

    TapAndLand(Nail("a", 0, Cross));
    EXPECT_EQ(LogOf("full"), (std::vector<std::string>{"full box0"}));
    EXPECT_EQ(boxes.AllGameBox().size(), 3u) << "a full box waits, open, for its partner";
    EXPECT_FALSE(boxes.BoxMoving());

    TapAndLand(Nail("b", 0, Tri)); // wrong colour: parked
    TapAndLand(Nail("c", 1, Tri));
    board.moves.clear();
    TapAndLand(Nail("d", 1, Tri));
    EXPECT_EQ(LogOf("full"), (std::vector<std::string>{"full box0", "full box1"}));
    EXPECT_EQ(LogOf("one active"), (std::vector<std::string>{"one active 1"}));
    EXPECT_TRUE(board.LastMove(startBoxes[0])->close);
    EXPECT_TRUE(board.LastMove(startBoxes[1])->close);
    EXPECT_EQ(XOf(2), 0) << "the next box comes to the centre alone";
    EXPECT_EQ(boxes.CurActiveBoxCount(), 1);
    EXPECT_EQ(boxes.LeavingBoxCount(), 2u);
}

// The active boxes are drawn whole on screen: a row too wide for the
// visible width is drawn smaller, and the waiting box keeps clear of the
// first active box and is drawn as waiting. Box widths here are 100 n + 28.
TEST_F(BoxQueue, RowFitsTheScreenAndTheWaitingBoxKeepsClearOfTheActiveOne) {
    struct Case {
        const char* name;
        float width;
        int holes0, holes1;
        bool toolbox;
        float rowScale;
        float x1;  // the second box's place in the row's units
    };
    const Case cases[] = {
        // 228 + 30 fits in 360 - 12: full size, the queue's own places.
        {"small pair", 720, 2, 2, true, 1, -114 - 30},
        {"three-hole boxes wait on the left edge", 720, 3, 3, false, 1, -360},
        // 428 / 2 + 24 + 0.8 x 428 / 2 = 409.2 > 360: further left.
        {"a wide waiting box stays clear", 720, 4, 4, false, 1, -409.2f},
        // max(328, 428) + 30 = 458 > 348: the row is drawn at 348 / 458.
        {"a wide pair is drawn smaller", 720, 3, 4, true, 348.0f / 458, -214 - 30},
        {"a wider screen holds the wide pair", 1129, 3, 4, true, 1, -214 - 30},
    };
    for (const Case& c : cases) {
        boxes.ClearAllBox();
        board.moves.clear();
        board.width = c.width;
        std::vector<NailType> h0(static_cast<size_t>(c.holes0), Cross), h1(static_cast<size_t>(c.holes1), Tri);
        Build(0, {Box(0, h0), Box(1, h1), Box(2, {Hex})});
        if (c.toolbox) boxes.AddOneActiveBox();
        EXPECT_NEAR(board.rowScale, c.rowScale, 1e-4f) << c.name;
        EXPECT_NEAR(XOf(1), c.x1, 1e-3f) << c.name;
        EXPECT_EQ(board.waiting[startBoxes[1]], !c.toolbox) << c.name;
        EXPECT_TRUE(board.waiting[startBoxes[2]]) << c.name;
        EXPECT_FALSE(board.waiting[startBoxes[0]]) << c.name;
        // Every active box lies inside the visible width, drawn at the row scale.
        const float half = c.width / 2;
        for (int b = 0; b < boxes.CurActiveBoxCount(); ++b) {
            const float x = XOf(b) * board.rowScale;
            const float w = board.BoxWidth(*startBoxes[static_cast<size_t>(b)]) * board.rowScale;
            EXPECT_GE(x - w / 2, -half) << c.name << " box " << b;
            EXPECT_LE(x + w / 2, half) << c.name << " box " << b;
        }
    }
}

TEST_F(BoxQueue, ToolboxWithOneBoxLeftStillEnds) {
    Build(5, {Box(0, {Cross})});
    boxes.AddOneActiveBox();
    EXPECT_EQ(boxes.CurActiveBoxCount(), 1);
    board.FinishMoves();
    TapAndLand(Nail("a", 0, Cross));
    EXPECT_EQ(LogOf("one active"), (std::vector<std::string>{"one active 0"}));
    board.FinishMoves();
    EXPECT_EQ(board.victories, 1);
}

TEST_F(BoxQueue, VictoryOnlyAfterTheLastBoxHasLeft) {
    Build(5, {Box(0, {Cross}), Box(1, {Hex})});
    TapAndLand(Nail("a", 0, Cross));
    board.FinishMoves();
    TapAndLand(Nail("b", 1, Hex));
    EXPECT_TRUE(boxes.AllGameBox().empty());
    EXPECT_EQ(board.victories, 0) << "the close-and-leave sequence is still running";
    boxes.Update();
    EXPECT_EQ(board.victories, 0);
    board.FinishMoves();
    EXPECT_EQ(board.victories, 1);
    boxes.Update();
    board.RunTimers();
    EXPECT_EQ(board.victories, 1) << "sent once";
    EXPECT_EQ(LogOf("victory").size(), 1u);
    EXPECT_EQ(LogOf("one active"), (std::vector<std::string>{"one active 1", "one active 0"}));
}

TEST_F(BoxQueue, ActiveBoxQueries) {
    Build(5, {Box(0, {Cross, Cross}), Box(1, {Cross})});
    EXPECT_TRUE(boxes.CurActiveBoxIsEmpty());
    EXPECT_FALSE(boxes.CurActiveBoxIsFull());
    EXPECT_EQ(boxes.CurActiveBoxLastEmptyHoleCount(), 2);
    EXPECT_FALSE(boxes.CheckFreeHoleNailHaveSameColorInCurBox());
    FakeNail& parked = Nail("p", 0, Cross);
    // Park a matching screw directly, as the free hole would hold it after a slide.
    routing.Collect(GameCollectNailEvent{AsNail(parked), nullptr, -1, routing.AllGameFreeHole()[2].get()});
    EXPECT_TRUE(boxes.CheckFreeHoleNailHaveSameColorInCurBox());
    TapAndLand(Nail("a", 0, Cross));
    EXPECT_FALSE(boxes.CurActiveBoxIsEmpty());
    EXPECT_EQ(boxes.CurActiveBoxLastEmptyHoleCount(), 1);
}

TEST_F(BoxQueue, ClearingMidMoveDropsTheOldQueuesEndActions) {
    Build(5, {Box(0, {Cross}), Box(1, {Cross})});
    TapAndLand(Nail("a", 0, Cross));
    ASSERT_GT(board.PendingMoves(), 0u);
    boxes.ClearAllBox();
    EXPECT_TRUE(boxes.AllGameBox().empty());
    EXPECT_EQ(boxes.LeavingBoxCount(), 0u);
    EXPECT_EQ(board.destroyedBoxes.size(), 2u);
    // The old moves and timers end after the clear: nothing may touch the freed boxes.
    board.FinishMoves();
    board.RunTimers();
    EXPECT_EQ(board.destroyedBoxes.size(), 2u);
    EXPECT_FALSE(boxes.BoxMoving());
    EXPECT_EQ(board.victories, 0);

    // A new level starts with fresh counters.
    Build(5, {Box(3, {Cross})});
    EXPECT_EQ(boxes.CurActiveBoxCount(), 1);
    EXPECT_EQ(boxes.CurFullFillBoxCount(), 0);
    TapAndLand(Nail("b", 3, Cross));
    board.FinishMoves();
    EXPECT_EQ(board.victories, 1);
}

}  // namespace
}  // namespace PuzzleTest
