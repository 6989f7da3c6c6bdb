// Fail judgement over fixture boards (each rule, the priority between them,
// the no-revive row length, the last-moment rescue), the wait for the revive
// panel, and the clean-up of each revive followed by a fresh judgement.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/flow/game_fail_judge.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_model.h"
#include "tests/puzzle/puzzle_models_fixture.h"

namespace Tavol::Common {
namespace {

using Kind = NailExternalType;

// The nail keeps its whole state in one FailNailState, so what a revive writes through the setters
// is exactly what the next judgement reads. That is what lets these tests judge, revive and judge
// again on the same nail.
class FakeNail final : public IReviveNail {
public:
    explicit FakeNail(FailNailState s) : state(std::move(s)) {}
    // Within this class the name Kind means this method and no longer the alias above, so the
    // return type has to be spelled out.
    NailExternalType Kind() const override { return state.kind; }
    void SetFrozenLevel(int level) override { state.frozenLevel = level; }
    void SetAbnormalStateEnable(bool enable) override { state.abnormalStateEnable = enable; }
    void ClearBindNails() override { state.bindNails.clear(); }
    // Names are stored in call order, so a test comparing the whole vector also catches a mark
    // hidden twice. The string_view is copied because its text need not outlive the call.
    void HideExternalMark(std::string_view markName) override { hidden.emplace_back(markName); }

    // Public on purpose: tests read it after a revive and can change it between two judgements.
    FailNailState state;
    std::vector<std::string> hidden;
};

// A board as the judgement and the clean-up see it.
class FakeBoard final : public IFailBoardState, public IReviveBoard {
public:
    // Hands out copies, so a list taken before a revive does not show what the revive changed.
    // Each nail still in the vector counts as uncollected, covered ones included; a test collects
    // one by removing it.
    std::vector<FailNailState> UncollectedNails() const override {
        std::vector<FailNailState> out;
        for (const auto& n : nails) out.push_back(n->state);
        return out;
    }
    bool IsAllFreeHoleFullFill() const override { return holesFull; }
    bool CurActiveBoxIsFull() const override { return boxFull; }
    bool CurActiveBoxIsEmpty() const override { return boxEmpty; }
    bool CheckFreeHoleNailHaveSameColorInCurBox() const override { return parkedMatches; }
    int FreeHoleCount() const override { return freeHoles; }
    bool AnyBoardNailFitsActiveBox() const override { return boardFits; }

    // The pointers belong to the board and stay good only while their nails remain in the vector.
    std::vector<IReviveNail*> UncollectedReviveNails() override {
        std::vector<IReviveNail*> out;
        for (auto& n : nails) out.push_back(n.get());
        return out;
    }
    void ClearAllCord() override { ++cordClears; }
    void ClearAllChain() override { ++chainClears; }
    // The downcast holds because Add is the one place that fills the board, and it creates nothing
    // but FakeNail objects. The id is noted so a test can tell which nail lost its timer.
    void RemoveBoomNailTimer(IReviveNail& nail) override {
        boomTimersRemoved.push_back(static_cast<FakeNail&>(nail).state.nailId);
    }

    // The reference survives later calls to Add: when the vector grows it moves the unique_ptrs,
    // not the nails they own. It ends when that nail is removed from the vector.
    FakeNail& Add(FailNailState s) {
        nails.push_back(std::make_unique<FakeNail>(std::move(s)));
        return *nails.back();
    }

    std::vector<std::unique_ptr<FakeNail>> nails;
    // These answers are plain switches, not worked out from the nails, so a test can set any
    // combination. Left alone they describe a board with holes to spare and a box neither full nor
    // empty, which loses nothing through its holes.
    bool holesFull = false;
    bool boxFull = false;
    bool boxEmpty = false;
    bool parkedMatches = false;
    // The length of the row of holes, not the number still empty; whether they are taken is
    // holesFull alone.
    int freeHoles = 5;
    bool boardFits = false;
    int cordClears = 0;
    int chainClears = 0;
    std::vector<std::string> boomTimersRemoved;
};

// Sets only the id and the cover. The remaining fields keep the defaults of FailNailState, and the
// other builders start from this one.
FailNailState Plain(std::string id, bool covered = false) {
    FailNailState s;
    s.nailId = std::move(id);
    s.covered = covered;
    return s;
}
// Ice of 0 still gives a nail of the Frozen kind. The frozen rule looks at the ice as well, so one
// such nail on the board is enough to prevent that fail.
FailNailState Frozen(std::string id, int ice, bool covered = false) {
    FailNailState s = Plain(std::move(id), covered);
    s.kind = Kind::Frozen;
    s.frozenLevel = ice;
    return s;
}
// A shift nail blocks play only while it is closed and in force. Either open = true or inForce =
// false makes it an ordinary tappable nail in the cases below.
FailNailState Shift(std::string id, bool open, bool inForce = true) {
    FailNailState s = Plain(std::move(id));
    s.kind = Kind::Shift;
    s.shiftOpen = open;
    s.abnormalStateEnable = inForce;
    return s;
}
// The direction of bind matters for the connected rule: what counts is a covered nail that lists
// the connected one. So Connected "b" with an empty list is still blocked when covered "y" lists
// "b", while two tappable nails listing each other are not.
FailNailState Bound(Kind kind, std::string id, std::vector<std::string> bind, bool covered = false) {
    FailNailState s = Plain(std::move(id), covered);
    s.kind = kind;
    s.bindNails = std::move(bind);
    return s;
}

// The rows below are filled by position, so the order of the members must not change without them.
// The rescue has its own flag because it can be true beside a fail, as in the row where chained
// nails win over it.
struct JudgeCase {
    const char* name;
    bool holesFull, boxFull, boxEmpty, parkedMatches;
    int freeHoles;
    std::vector<FailNailState> nails;
    GameFailType expected;
    bool rescue;
};

// Rows differ from a neighbour in as little as possible, so each pins one condition. With the box
// half full, seven full holes give NoFreeHoleFail and eight give the BeyondMaxHoleCount type; the
// same five full holes with a full box give None, since that box is about to leave.
TEST(FailJudgement, EachRuleGivesItsFailType) {
    const std::vector<JudgeCase> cases = {
        {"holes free", false, false, false, false, 5, {Plain("a")}, GameFailType::None, false},
        {"five holes full, box half full", true, false, false, false, 5, {Plain("a")}, GameFailType::NoFreeHoleFail, false},
        {"eight holes full", true, false, false, false, 8, {Plain("a")},
         GameFailType::NoFreeHoleFailAndBeyondMaxHoleCount, false},
        {"seven holes full", true, false, false, false, 7, {Plain("a")}, GameFailType::NoFreeHoleFail, false},
        {"holes full, box full and leaving", true, true, false, false, 5, {Plain("a")}, GameFailType::None, false},
        {"new empty box takes a parked screw", true, false, true, true, 5, {Plain("a")}, GameFailType::None, true},
        {"new empty box, nothing parked matches", true, false, true, false, 5, {Plain("a")},
         GameFailType::NoFreeHoleFail, false},
        {"half-full box, parked screw matches", true, false, false, true, 5, {Plain("a")},
         GameFailType::NoFreeHoleFail, false},
        {"no screw left, holes free", false, false, false, false, 5, {}, GameFailType::None, false},
        // Chained
        {"every tappable screw chained", false, false, false, false, 5,
         {Bound(Kind::Chained, "a", {"b"}), Bound(Kind::Chained, "b", {"a"}), Plain("c", true)},
         GameFailType::ChainedNailFail, false},
        {"chained but its chain is gone", false, false, false, false, 5, {Bound(Kind::Chained, "a", {})},
         GameFailType::None, false},
        {"one tappable screw is plain", false, false, false, false, 5,
         {Bound(Kind::Chained, "a", {"b"}), Plain("b")}, GameFailType::None, false},
        // Shift
        {"every tappable screw a closed shift, holes full", true, false, false, false, 5,
         {Shift("a", false), Shift("b", false)}, GameFailType::ShiftNailFail, false},
        {"an open shift screw", false, false, false, false, 5, {Shift("a", false), Shift("b", true)},
         GameFailType::None, false},
        {"a shift screw no longer in force", false, false, false, false, 5, {Shift("a", false, false)},
         GameFailType::None, false},
        // Connected
        {"every tappable connected screw named by a covered one", false, false, false, false, 5,
         {Bound(Kind::Connected, "a", {"x"}), Bound(Kind::Connected, "b", {}), Bound(Kind::None, "x", {"a"}, true),
          Bound(Kind::None, "y", {"b"}, true)},
         GameFailType::ConnectedNailFail, false},
        {"one connected screw named by no covered screw", false, false, false, false, 5,
         {Bound(Kind::Connected, "a", {}), Bound(Kind::Connected, "b", {}), Bound(Kind::None, "x", {"a"}, true)},
         GameFailType::None, false},
        {"named only by a tappable screw", false, false, false, false, 5,
         {Bound(Kind::Connected, "a", {"b"}), Bound(Kind::Connected, "b", {"a"})}, GameFailType::None, false},
        // Frozen
        {"every screw frozen with ice, covered ones too", false, false, false, false, 5,
         {Frozen("a", 2), Frozen("b", 1, true)}, GameFailType::FrozenNailFail, false},
        {"a covered frozen screw has no ice left", false, false, false, false, 5,
         {Frozen("a", 2), Frozen("b", 0, true)}, GameFailType::None, false},
        {"a covered plain screw under frozen ones", false, false, false, false, 5,
         {Frozen("a", 2), Plain("b", true)}, GameFailType::None, false},
        // Priority: later rules replace earlier ones.
        {"frozen over no free hole, eight holes", true, false, false, false, 8, {Frozen("a", 1)},
         GameFailType::FrozenNailFail, false},
        {"shift over no free hole", true, false, false, false, 9, {Shift("a", false)}, GameFailType::ShiftNailFail,
         false},
        {"chained over the rescue", true, false, true, true, 5, {Bound(Kind::Chained, "a", {"b"})},
         GameFailType::ChainedNailFail, true},
    };
    for (const JudgeCase& c : cases) {
        // A new board for each row, so no nail or switch carries over. boardFits stays false here,
        // which keeps the way out tested below from hiding a hole fail.
        FakeBoard board;
        board.holesFull = c.holesFull;
        board.boxFull = c.boxFull;
        board.boxEmpty = c.boxEmpty;
        board.parkedMatches = c.parkedMatches;
        board.freeHoles = c.freeHoles;
        for (const FailNailState& n : c.nails) board.Add(n);
        // JudgeFail needs only the board: no event bus, hooks or level model take part, and both
        // the type and the rescue come back in one value.
        const FailJudgement j = JudgeFail(board);
        EXPECT_EQ(j.type, c.expected) << c.name;
        EXPECT_EQ(j.lastMomentRescue, c.rescue) << c.name;
    }
}

// Full free holes are no loss while a screw on the board can still go into a
// box: the player has a tap left.
TEST(FailJudgement, FullHolesAreNoLossWhileABoardScrewFitsABox) {
    // boardFits is the only new input; the holes are full in each row.
    struct Case {
        const char* name;
        int freeHoles;
        bool boardFits;
        std::vector<FailNailState> nails;
        GameFailType expected;
    };
    // The fitting nail cancels the hole fail for rows of five and eight holes alike, but not a
    // fail by kind: with all nails frozen the result is FrozenNailFail even though boardFits is
    // true.
    const std::vector<Case> cases = {
        {"a board screw fits", 5, true, {Plain("a")}, GameFailType::None},
        {"a board screw fits, eight holes", 8, true, {Plain("a")}, GameFailType::None},
        {"nothing fits", 5, false, {Plain("a")}, GameFailType::NoFreeHoleFail},
        {"frozen everywhere still fails", 5, true, {Frozen("a", 1)}, GameFailType::FrozenNailFail},
    };
    for (const Case& c : cases) {
        FakeBoard board;
        board.holesFull = true;
        board.freeHoles = c.freeHoles;
        board.boardFits = c.boardFits;
        for (const FailNailState& n : c.nails) board.Add(n);
        EXPECT_EQ(JudgeFail(board).type, c.expected) << c.name;
    }
}

class FailJudgeTest : public PuzzleTest::PuzzleModelsTest {
protected:
    // The base fixture is set up first and Start() follows, so a test body can use Arch() and
    // Level() straight away and build its judge on them.
    void SetUp() override {
        PuzzleModelsTest::SetUp();
        Start();
    }
    // The lambdas capture the fixture, so a judge built early in a test still sees revivePanelOpen
    // change later. Each judge is a local of its test body and is gone before the fixture is.
    GameFailJudge::Hooks Hooks() {
        GameFailJudge::Hooks h;
        h.sendFail = [this](GameFailType t) { sent.push_back(t); };
        h.isRevivePanelOpen = [this] { return revivePanelOpen; };
        h.extremeHandlingStartUserSetOnce = [this] { ++analyticsSetOnce; };
        // A fixed 2, which the revive of full holes must pass on as the number of holes to open.
        h.refillAddHole = [] { return 2; };
        return h;
    }

    // Given to the judge twice, once as the state to read and once as the board to clean up, so a
    // revive shows in the next judgement.
    FakeBoard board;
    std::vector<GameFailType> sent;
    bool revivePanelOpen = false;
    int analyticsSetOnce = 0;
};

// The return value and the hook are checked together: None must come back without a send, and each
// fail must be sent once per call.
TEST_F(FailJudgeTest, FailIsSentAndARestingBoardSendsNothing) {
    GameFailJudge judge(Arch(), board, board, Hooks());
    board.Add(Plain("a"));
    EXPECT_EQ(judge.JudgeGameIsOrNotFail(), GameFailType::None);
    EXPECT_TRUE(sent.empty());

    board.holesFull = true;
    EXPECT_EQ(judge.JudgeGameIsOrNotFail(), GameFailType::NoFreeHoleFail);
    // The same board fails again: the judgement keeps no state.
    EXPECT_EQ(judge.JudgeGameIsOrNotFail(), GameFailType::NoFreeHoleFail);
    EXPECT_EQ(sent, (std::vector<GameFailType>{GameFailType::NoFreeHoleFail, GameFailType::NoFreeHoleFail}));
}

// The board is lost by its holes from the start, so the silence can only come from IsGameVictory.
// Clearing the flag and resting again sends the fail, which shows the first call did not use it
// up.
TEST_F(FailJudgeTest, AWonLevelIsNotJudgedWhenTheBoardComesToRest) {
    GameFailJudge judge(Arch(), board, board, Hooks());
    board.Add(Plain("a"));
    board.holesFull = true;
    Level().IsGameVictory = true;
    judge.OnBoardAtRest();
    EXPECT_TRUE(sent.empty());
    Level().IsGameVictory = false;
    judge.OnBoardAtRest();
    EXPECT_EQ(sent, std::vector<GameFailType>{GameFailType::NoFreeHoleFail});
}

// Full holes would be a loss, but the new empty box takes a parked nail. The two counters start at
// different values, 4 and 0, so 5 and 1 show that both were raised by one and neither was written
// over the other.
TEST_F(FailJudgeTest, LastMomentRescueCountsAndDoesNotFail) {
    GameFailJudge judge(Arch(), board, board, Hooks());
    Level().SetExtremeHandlingTimesSum(4);
    Level().SetCurLevelExtremeHandlingTimesSum(0);
    board.Add(Plain("a"));
    board.holesFull = board.boxEmpty = board.parkedMatches = true;

    EXPECT_EQ(judge.JudgeGameIsOrNotFail(), GameFailType::None);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Level().GetExtremeHandlingTimesSum(), 5);
    EXPECT_EQ(Level().GetCurLevelExtremeHandlingTimesSum(), 1);
    EXPECT_EQ(analyticsSetOnce, 1);
}

// A check asked for while the panel is open is put off, not dropped, and Update() is what notices
// that the panel has closed.
TEST_F(FailJudgeTest, CheckEventWaitsForTheRevivePanelToClose) {
    GameFailJudge judge(Arch(), board, board, Hooks());
    board.Add(Plain("a"));
    board.holesFull = true;

    revivePanelOpen = true;
    Arch().SendEvent(CheckGameFailEvent{});
    // Two updates, because the wait has to outlast any number of frames with the panel open.
    judge.Update();
    judge.Update();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(judge.IsWaitingForRevivePanel());

    revivePanelOpen = false;
    judge.Update();
    EXPECT_EQ(sent, std::vector<GameFailType>{GameFailType::NoFreeHoleFail});
    judge.Update();  // judged once only
    EXPECT_EQ(sent.size(), 1u);

    // With the panel closed it judges at once.
    Arch().SendEvent(CheckGameFailEvent{});
    // No Update() is needed in between: the judgement runs inside SendEvent when the panel is
    // closed.
    EXPECT_EQ(sent.size(), 2u);
}

// Nail b is covered and must melt as well, because the frozen rule counts covered nails; ice left
// on it would matter to the next judgement.
TEST_F(FailJudgeTest, FrozenReviveMeltsTheIceAndTheBoardNoLongerFails) {
    GameFailJudge judge(Arch(), board, board, Hooks());
    FakeNail& a = board.Add(Frozen("a", 2));
    FakeNail& b = board.Add(Frozen("b", 1, true));
    FakeNail& plain = board.Add(Plain("c", true));
    plain.state.kind = Kind::None;
    ASSERT_EQ(judge.JudgeGameIsOrNotFail(), GameFailType::None);  // c is not frozen
    // This destroys nail c, so the reference plain must not be used from here on. a and b are
    // separate heap objects and stay valid.
    board.nails.pop_back();
    ASSERT_EQ(judge.JudgeGameIsOrNotFail(), GameFailType::FrozenNailFail);

    Arch().SendEvent(ReviveFrozenNailFailEvent{});
    // A fresh judgement of the melted board. None sends nothing, so sent must still hold just the
    // fail from before the revive.
    Arch().SendEvent(CheckGameFailEvent{});
    for (FakeNail* n : {&a, &b}) {
        EXPECT_EQ(n->state.frozenLevel, 0);
        EXPECT_FALSE(n->state.abnormalStateEnable);
        EXPECT_EQ(n->hidden, std::vector<std::string>{"ctn_externalFrozen"});
    }
    EXPECT_EQ(sent, std::vector<GameFailType>{GameFailType::FrozenNailFail});
}

// One nail of each special kind shares the board, so a revive that reaches too far shows up on a
// neighbour. The revives run one after another on the same board, and the checks build on what
// earlier ones left.
TEST_F(FailJudgeTest, EachReviveClearsOnlyItsOwnKind) {
    GameFailJudge judge(Arch(), board, board, Hooks());
    FakeNail& frozen = board.Add(Frozen("f", 2));
    FakeNail& connected = board.Add(Bound(Kind::Connected, "c", {"x"}));
    FakeNail& shift = board.Add(Shift("s", false));
    FakeNail& chained = board.Add(Bound(Kind::Chained, "h", {"f"}));
    FailNailState boomState = Plain("b");
    boomState.kind = Kind::Boom;
    FakeNail& boom = board.Add(boomState);

    Arch().SendEvent(ReviveConnectedNailFailEvent{});
    EXPECT_TRUE(connected.state.bindNails.empty());
    EXPECT_EQ(connected.hidden, std::vector<std::string>{"ctn_externalConnected"});
    EXPECT_EQ(board.cordClears, 1);
    // Connected and Chained nails keep their partners in the same field, so clearing by field
    // instead of by kind would empty this list too.
    EXPECT_EQ(chained.state.bindNails, std::vector<std::string>{"f"});
    EXPECT_EQ(frozen.state.frozenLevel, 2);

    Arch().SendEvent(ReviveShiftNailFailEvent{});
    // The shift nail is freed by taking its state out of force, which is enough for the judgement
    // to ignore that it is closed.
    EXPECT_FALSE(shift.state.abnormalStateEnable);
    EXPECT_EQ(shift.hidden, std::vector<std::string>{"ctn_externalShift"});
    EXPECT_TRUE(frozen.state.abnormalStateEnable);

    Arch().SendEvent(ReviveChainedNailFailEvent{});
    EXPECT_TRUE(chained.state.bindNails.empty());
    EXPECT_EQ(chained.hidden, std::vector<std::string>{"ctn_externalChained"});
    EXPECT_EQ(board.chainClears, 1);

    Arch().SendEvent(ReviveNailBoomFailEvent{});
    EXPECT_FALSE(boom.state.abnormalStateEnable);
    EXPECT_EQ(boom.hidden, std::vector<std::string>{"ctn_externalBoom"});
    // The timer is removed for the one boom nail, by id, whereas cords and chains are cleared for
    // the whole board at once.
    EXPECT_EQ(board.boomTimersRemoved, std::vector<std::string>{"b"});
    // Checked last, after four revives of other kinds, none of which may hide the mark of the
    // frozen nail.
    EXPECT_TRUE(frozen.hidden.empty());
}

TEST_F(FailJudgeTest, NoFreeHoleReviveOpensTheConfiguredHoles) {
    // Recording starts before the revive event, since the answer is sent while that event is being
    // handled.
    auto added = Record<UseAddHolePropEvent>();
    GameFailJudge judge(Arch(), board, board, Hooks());
    Arch().SendEvent(ReviveNoFreeNailFailEvent{});
    ASSERT_EQ(added->size(), 1u);
    // The 2 comes from the refillAddHole hook, not from the event that asked for the revive.
    EXPECT_EQ(added->front().Count, 2);
}

// The inner scope ends the judge before any event is sent. Had it stayed on the bus, the events
// would call into a destroyed object.
TEST_F(FailJudgeTest, AJudgeGoneFromTheBusHearsNothing) {
    {
        GameFailJudge judge(Arch(), board, board, Hooks());
    }
    // This board would both melt and fail if anyone listened, so ice still at 1 and an empty sent
    // cover the clean-up and the judgement.
    board.Add(Frozen("a", 1));
    Arch().SendEvent(ReviveFrozenNailFailEvent{});
    Arch().SendEvent(CheckGameFailEvent{});
    EXPECT_EQ(board.nails[0]->state.frozenLevel, 1);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace Tavol::Common
