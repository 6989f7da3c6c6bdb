// Where a tapped screw goes: box holes by colour and head shape, the first
// empty hole, the free-hole fallback, a full row, bookings in one frame, the
// edit-mode removal and the free-hole statistics.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/puzzle/box_routing_fixture.h"

namespace PuzzleTest {
namespace {

struct ScrewLook {
    int color;
    NailType shape;
};

struct RouteCase {
    const char* name;
    std::vector<GameNailBoxData> boxes;
    bool toolbox;                   // two boxes active
    int freeHoles;
    std::vector<ScrewLook> earlier;  // tapped (and left flying) before the screw under test
    ScrewLook screw;
    bool canLeave;
    std::string expectedPlace;  // "" when nothing takes it
    std::vector<bool> expectedVibrations;  // of the screw under test
    // GoogleTest finds this by argument-dependent lookup and prints the case name in a failure
    // message; without it, it would dump the raw bytes of the struct.
    friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
};

class RouteTable : public BoxRoutingFixture, public ::testing::WithParamInterface<RouteCase> {};

// Every row runs the same path: build the row and boxes, tap the earlier screws, then tap the
// screw under test and compare its place, its vibrations and whether it is still on the board. The
// earlier screws only take up holes, and their own places are not checked.
TEST_P(RouteTable, TapGoesToItsPlace) {
    const RouteCase& c = GetParam();
    Build(c.freeHoles, c.boxes);
    if (c.toolbox) {
        // The second box has to be active before the first tap, because the earlier screws are
        // routed too. FinishMoves comes next so that the taps meet boxes that are no longer on the
        // move.
        boxes.AddOneActiveBox();
        board.FinishMoves();
    }
    int n = 0;
    for (const ScrewLook& look : c.earlier) Tap(Nail("e" + std::to_string(n++), look.color, look.shape));
    // The earlier taps vibrate as well; dropping their entries leaves only those of the screw
    // under test, so {} really means that this tap gave none.
    board.vibrations.clear();

    FakeNail& screw = Nail("s", c.screw.color, c.screw.shape);
    screw.canLeave = c.canLeave;
    Tap(screw);

    EXPECT_EQ(PlaceOf(screw), c.expectedPlace);
    EXPECT_EQ(board.vibrations, c.expectedVibrations);
    // A screw leaves the board exactly when it got a place, so a refused tap must leave it where
    // it was.
    EXPECT_EQ(screw.onBoard, c.expectedPlace.empty());
    // The hammer is disarmed by every tap, also one that goes nowhere.
    EXPECT_GE(board.disarms, 1);
}

// Only the first box is active unless a case sets toolbox, so colour 4 finds no box hole. In the
// first box hole 0 is Tri and holes 1 and 2 are Cross, which is why a Cross of colour 2 lands in
// box0:1 and the next one in box0:2.
const std::vector<GameNailBoxData> kBlueCrossTri = {Box(2, {Tri, Cross, Cross}), Box(4, {Cross})};

// In SecondActiveBoxTakesWhatTheFirstCannot the earlier Cross books box0:0, leaving the first box
// only a Tri hole, so the next Cross gets box1:1. In FullRowRefusesWithStrongBuzz two Hex screws
// book free0 and free1, so the third has no place and vibrates with true. A screw that may not
// leave gives no vibration at all, which tells it apart from a refusal.
INSTANTIATE_TEST_SUITE_P(
    Routing, RouteTable,
    ::testing::Values(
        RouteCase{"MatchGoesToLowestMatchingHole", kBlueCrossTri, false, 5, {}, {2, Cross}, true, "box0:1", {false}},
        RouteCase{"ShapeDecidesTheHole", kBlueCrossTri, false, 5, {}, {2, Tri}, true, "box0:0", {false}},
        RouteCase{"BookedHoleIsSkipped", kBlueCrossTri, false, 5, {{2, Cross}}, {2, Cross}, true, "box0:2", {false}},
        RouteCase{"WrongColourGoesToFreeHole", kBlueCrossTri, false, 5, {}, {3, Cross}, true, "free0", {false}},
        RouteCase{"WrongShapeGoesToFreeHole", kBlueCrossTri, false, 5, {}, {2, Hex}, true, "free0", {false}},
        RouteCase{"WaitingBoxTakesNothing", kBlueCrossTri, false, 5, {}, {4, Cross}, true, "free0", {false}},
        RouteCase{"FirstEmptyFreeHole", kBlueCrossTri, false, 3, {{5, Quad}, {6, Quad}}, {7, Quad}, true, "free2",
                  {false}},
        RouteCase{"SecondActiveBoxTakesWhatTheFirstCannot", {Box(1, {Cross, Tri}), Box(1, {Tri, Cross})}, true, 5,
                  {{1, Cross}}, {1, Cross}, true, "box1:1", {false}},
        RouteCase{"FirstActiveBoxWins", {Box(1, {Cross}), Box(1, {Cross})}, true, 5, {}, {1, Cross}, true, "box0:0",
                  {false}},
        RouteCase{"FullRowRefusesWithStrongBuzz", kBlueCrossTri, false, 2, {{8, Hex}, {8, Hex}}, {3, Hex}, true, "",
                  {true}},
        RouteCase{"NoFreeHoleAtAll", kBlueCrossTri, false, 0, {}, {3, Hex}, true, "", {true}},
        RouteCase{"ScrewThatMayNotLeaveIsIgnoredSilently", kBlueCrossTri, false, 5, {}, {2, Cross}, false, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxRoutingFixture, ScrewsTappedInOneFrameNeverShareAHole) {
    Build(2, {Box(0, {Cross, Cross})});
    std::vector<FakeNail*> tapped;
    // The pointers are kept while further screws are made, so Nail must return references that
    // stay valid after later calls.
    for (int i = 0; i < 5; ++i) tapped.push_back(&Nail("n" + std::to_string(i), 0, Cross));
    for (FakeNail* nail : tapped) Tap(*nail);  // none has landed yet

    std::vector<std::string> places;
    for (FakeNail* nail : tapped) places.push_back(PlaceOf(*nail));
    // Five equal screws meet two box holes and two free holes: the first two take the box, the
    // next two the row, and the fifth gets nothing. Had a booking counted only on landing, all
    // five would have been sent to box0:0.
    EXPECT_EQ(places, (std::vector<std::string>{"box0:0", "box0:1", "free0", "free1", ""}));
    // Booked, not arrived: the box is not full yet.
    EXPECT_EQ(boxes.AllGameBox()[0]->CurFillCount(), 0);
    EXPECT_FALSE(boxes.CurActiveBoxIsFull());
    // Both holes are booked by now, yet both still count as empty, since this count goes by landed
    // screws.
    EXPECT_EQ(boxes.CurActiveBoxLastEmptyHoleCount(), 2);
}

TEST_F(BoxRoutingFixture, TapSendsItsRecordsInOrder) {
    Build(5, {Box(0, {Cross}), Box(1, {Cross})});
    FakeNail& a = Nail("a", 0, Cross);
    FakeNail& b = Nail("b", 3, Cross);
    Tap(a);
    Tap(b);
    // The booking goes out before the screw is taken off the board. Only b, whose colour 3 matches
    // no box, ends with a "max" record, because that one follows a free-hole booking and carries
    // the number of parked screws.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "click a", "exit hammer", "collect a box0:0", "board:remove a", "board:after a",
                       "click b", "exit hammer", "collect b free0", "board:remove b", "board:after b", "max 1"}));
}

TEST_F(BoxRoutingFixture, FreeHoleBookingCarriesNoBoxAndIndexMinusOne) {
    Build(1, {Box(0, {Cross})});
    std::vector<GameCollectNailEvent> seen;
    Reg<GameCollectNailEvent>([&](const GameCollectNailEvent& e) { seen.push_back(e); });
    // Neither colour 5 nor shape Hex fits the box, so the only way out is the single free hole.
    Tap(Nail("x", 5, Hex));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].box, nullptr);
    EXPECT_EQ(seen[0].holeIndex, -1);
    EXPECT_EQ(seen[0].gameFreeHole, routing.AllGameFreeHole()[0].get());
}

TEST_F(BoxRoutingFixture, AvailableHoleQueries) {
    Build(1, {Box(0, {Cross})});
    FakeNail& parked = Nail("p", 5, Hex);
    FakeNail& other = Nail("o", 6, Hex);
    FakeNail& match = Nail("m", 0, Cross);
    // The answer is true here because of the empty free hole; once the parked screw has booked it,
    // the same question about the same screw turns false.
    EXPECT_TRUE(routing.HaveAvailableHoleForNail(*AsNail(other)));
    Tap(parked);
    EXPECT_TRUE(routing.IsAllFreeHoleFullFill());
    EXPECT_EQ(routing.GainFirstCanInsertFreeHole(), nullptr);
    // The parked screw still has its own hole; another only a box hole.
    EXPECT_TRUE(routing.HaveAvailableHoleForNail(*AsNail(parked)));
    EXPECT_FALSE(routing.HaveAvailableHoleForNail(*AsNail(other)));
    EXPECT_TRUE(routing.HaveAvailableHoleForNail(*AsNail(match)));
    // The test books nothing.
    EXPECT_TRUE(match.onBoard);
    // Asking twice about the same screw still yields hole 0, compared by address, so neither query
    // has booked it.
    EXPECT_EQ(boxes.GainFirstCanInsertBoxHole(*AsNail(match)), &boxes.AllGameBox()[0]->AllBoxNailHole()[0]);
}

// In edit mode a screw that may not leave stops after the click and the hammer records, while the
// other one is marked, removed and destroyed with no collect record in between. Location {2, 4} is
// written as 4_2, second number first.
TEST_F(BoxRoutingFixture, EditModeRemovesTheScrewWithoutAHole) {
    Build(5, {Box(0, {Cross})});
    board.mode = GameMode::EditMode;
    FakeNail& frozen = Nail("f", 0, Cross);
    frozen.canLeave = false;
    FakeNail& plain = Nail("p", 0, Cross);
    plain.location = {2, 4};
    Tap(frozen);
    Tap(plain);
    EXPECT_EQ(log, (std::vector<std::string>{"click f", "exit hammer", "click p", "exit hammer", "edit destroy 4_2",
                                             "board:mark p", "board:remove p", "board:after p", "board:destroy p"}));
    EXPECT_EQ(PlaceOf(plain), "");
    EXPECT_TRUE(frozen.onBoard);
}

TEST_F(BoxRoutingFixture, FreeHoleLimitIsAnnouncedWhenReached) {
    // This call and the seven in the loop make eight holes, none of them announced; the two calls
    // with false below bring the row to ten, each with its own announcement.
    routing.AddOneFreeHole(true);
    for (int i = 0; i < 7; ++i) routing.AddOneFreeHole(true);
    EXPECT_TRUE(LogOf("hole limit").empty());
    routing.AddOneFreeHole(false);  // the ninth
    EXPECT_EQ(LogOf("hole limit").size(), 1u);
    routing.AddOneFreeHole(false);  // never refused
    EXPECT_EQ(LogOf("hole limit").size(), 2u);
    EXPECT_EQ(routing.AllGameFreeHole().size(), 10u);
}

TEST_F(BoxRoutingFixture, ClearDestroysEveryFreeHole) {
    Build(3, {Box(0, {Cross})});
    routing.Clear();
    EXPECT_TRUE(routing.AllGameFreeHole().empty());
    EXPECT_EQ(board.destroyedFreeHoleViews, 3);
}

// --- Free-hole statistics

struct GapCase {
    const char* name;
    int startHoles;
    // 'p' parks a screw in a free hole, 'c' moves the oldest parked screw on
    // into the box, '+' opens one more hole during play.
    std::string steps;
    std::vector<std::string> expected;
    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }
};

class GapTable : public BoxRoutingFixture, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapTable, StatisticsFollowTheRow) {
    const GapCase& c = GetParam();
    for (int i = 0; i < c.startHoles; ++i) routing.AddOneFreeHole(true);
    // A big box that takes nothing until a screw is sent on explicitly.
    boxes.CreateAllGameBox({Box(0, std::vector<NailType>(10, Cross))});
    std::deque<FakeNail*> parked;
    int n = 0;
    for (char step : c.steps) {
        if (step == 'p') {
            // The colour matches the box but Hex does not fit its Cross holes, so the tap has to
            // fall through to the free row.
            FakeNail& nail = Nail("n" + std::to_string(n++), 0, Hex);
            Tap(nail);
            parked.push_back(&nail);
        } else if (step == 'c') {
            FakeNail* nail = parked.front();
            parked.pop_front();
            // Collect is called directly, because a tap would never send a Hex screw into this
            // box. The hole index is 0 each time, which is enough as no case uses 'c' more than
            // once.
            routing.Collect(GameCollectNailEvent{AsNail(*nail), boxes.AllGameBox()[0].get(), 0, nullptr});
        } else if (step == '+') {
            routing.AddOneFreeHole(false);
        }
    }
    std::vector<std::string> stats;
    // Only the statistics records are compared; clicks, bookings and board records in the same log
    // are left out.
    for (const auto& line : log)
        if (line.rfind("gap:", 0) == 0 || line.rfind("max ", 0) == 0) stats.push_back(line);
    EXPECT_EQ(stats, c.expected);
}

// The cases show a gap being set when one hole is left and updated when the row fills. In "pppcp"
// with three holes, the second screw sets it, the third updates it, 'c' empties one hole and sets
// it again, and the last screw updates it. A one-hole row starts with one hole left but no screw
// arriving, so its first gap is set only by 'c'.
INSTANTIATE_TEST_SUITE_P(
    FreeHoles, GapTable,
    ::testing::Values(
        GapCase{"FiveHolesFillUp", 5, "ppppp",
                {"max 1", "max 2", "max 3", "gap:set", "max 4", "gap:update", "max 5"}},
        GapCase{"LeavingAFullRowNotesTheMoment", 3, "pppcp",
                {"max 1", "gap:set", "max 2", "gap:update", "max 3", "gap:set", "gap:update", "max 3"}},
        GapCase{"OneHoleRowHasNoGapUntilItWasEmptiedOnce", 1, "pcp", {"max 1", "gap:set", "gap:update", "max 1"}},
        GapCase{"HoleOpenedOnEmptyRowHasNoGap", 0, "+", {}},
        GapCase{"HoleOpenedOnFullRowMeasuresAGap", 2, "pp+",
                {"gap:set", "max 1", "gap:update", "max 2", "gap:update"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameplayEvents, AddHoleDefaultsToOneHole) {
    EXPECT_EQ(UseAddHolePropEvent{}.Count, 1);
    // Index -1 with no box is also what a free-hole booking carries, so a default event can't be
    // mistaken for one that names box hole 0.
    const GameCollectNailEvent empty{};
    EXPECT_EQ(empty.holeIndex, -1);
    EXPECT_EQ(empty.box, nullptr);
}

}  // namespace
}  // namespace PuzzleTest
