/*
 * Builds small boards from hand-written level data and checks how screws and planks behave: the
 * cover test, taps, swinging and falling, building and clearing, and the order of drawing. A test
 * fills a GameChildLevelData with Nail and Plank, hands it to Board::Build, then acts on the
 * screws and planks through the controller. What the board asks of its surroundings lands in the
 * Board's own records, such as clicked, moved and noneBoardCount, which the tests read back. The
 * Harness must be made before the Board, because the Board creates scene objects in its
 * constructor. Time passes only when a test steps frames or physics, so checks made right after
 * Build see the planks where the level put them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/draw_list.h"
#include "engine/backends/null_renderer.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "engine/platform/vibration.h"
#include "puzzle/board/board_puzzle_const.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/game_board.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/level_data.h"
#include "puzzle/board/nail_cover_colour.h"
#include "tests/support/harness.h"
#include "tests/support/puzzle_board_support.h"

namespace {

using Engine::GameObject;
using Engine::PhysicsWorld2D;
using Engine::RigidbodyType2D;
using Tavol::Common::BoardNotice;
using Tavol::Common::BoardVector;
using Tavol::Common::GameBoard;
using Tavol::Common::GameBoardOwner;
using Tavol::Common::GameBoardData;
using Tavol::Common::GameChildLevelData;
using Tavol::Common::GameLogicalController;
using Tavol::Common::GameMode;
using Tavol::Common::GameNail;
using Tavol::Common::HoleRoom;
using Tavol::Common::GameNailData;
using Tavol::Common::GameWall;
using Tavol::Testing::Harness;

// Only the id, place and layer are set; colour, type and bound screws keep the defaults of
// GameNailData until a test changes them. The id is what NailById later searches for.
GameNailData Nail(std::string id, float x, float y, int layer) {
    GameNailData n;
    n.nailId = std::move(id);
    n.localPos = BoardVector(x, y, 1, 1);
    n.layerIndex = layer;
    return n;
}

// A plank of shape `shape` centred at (x, y) with screws at the given offsets.
GameBoardData Plank(std::string shape, float x, float y, int layer, std::vector<glm::vec2> screws = {},
                    float rotation = 0, glm::vec2 centerOfMass = {0, 0}) {
    GameBoardData b;
    b.boardId = std::move(shape);
    b.belongLayer = layer;
    // The screw offsets are measured from this centre: a plank at (0, 200) with a screw at (60, 0)
    // has its hole at (60, 200).
    b.pos = BoardVector(x, y, 0, 1);
    b.rotation = rotation;
    b.centerOfMess = BoardVector(centerOfMass.x, centerOfMass.y, 1, 1);
    int k = 0;
    // The id joins layer, x and running number, so a plank of layer 2 at x = 0 gives
    // "p2_0.000000_0" first. Since y is not part of it, two planks of one layer at the same x
    // share ids; the tests therefore reach plank screws by their index in AllGameNail, not by id.
    for (glm::vec2 s : screws) b.allNailData.push_back(Nail("p" + std::to_string(layer) + "_" + std::to_string(x) + "_" +
                                                               std::to_string(k++), s.x, s.y, layer));
    return b;
}

// The board host: a root with the controller and the layer container under
// it, and the wall 1000 px below the board's origin.
class Board {
public:
    // Sets up what StartGame needs: the layer root, the wall and the owner are all in place before
    // a level is built. With a canvas object as parent the board is drawn and can be tapped;
    // without one it stands alone in the scene.
    explicit Board(GameObject* parent = nullptr) {
        root = GameObject::Create("Board", parent);
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
        controller = root->AddComponent<GameLogicalController>();
        layers = root->CreateChild("ctn_allGameLayer");
        layers->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
        controller->SetGameLayerRoot(layers);
        GameObject* wallView = Tavol::Common::BoardTemplates::CreateWallView(root, {4000, 100});
        wallView->GetTransform().SetLocalPosition({0, -1000, 0});
        wall = wallView->AddComponent<GameWall>();
        wall->gameLogicalController = controller;
        // The controller keeps a pointer to the owner member, and the owner refers back to this
        // Board, so a Board has to stay at the address where it was constructed.
        controller->SetOwner(&owner);
        // The raw controller pointer cannot tell whether its object still exists. This handle can,
        // which the destructor relies on.
        mController = controller;
    }
    // The board may outlive this (its objects go with the scene): it is left on its own.
    ~Board() {
        // Without this the controller would keep a pointer to an owner that dies with this Board.
        // The handle yields null when the controller went first, and then nothing needs to be
        // done.
        if (GameLogicalController* c = mController.Get()) c->SetOwner(nullptr);
    }

    // Records what the board asks of the level around it.
    struct Owner : GameBoardOwner {
        Board& board;
        explicit Owner(Board& b) : board(b) {}
        // The ask is recorded before the answer is given, so a screw turned down for lack of a
        // hole still appears in clicked. One entry in clicked with an empty moved means exactly
        // that the question was put and no move followed.
        bool RouteNail(GameNail& n) override {
            board.clicked.push_back(&n);
            return board.holeAvailable;
        }
        void OnNailMoved(GameNail& n) override { board.moved.push_back(&n); }
        // The comparison adds 1 for NoneBoard and 0 for other notices, so the count shows both
        // that the notice came and that it was not repeated.
        void OnBoardNotice(BoardNotice notice) override { board.noneBoardCount += notice == BoardNotice::NoneBoard; }
        void PlaySound(std::string_view path) override {
            // An empty std::function throws when called, so the hook is tested first; a test that
            // sets no hook simply hears nothing.
            if (board.playSound) board.playSound(path);
        }
        // Whoever handles the refusal has to call done to finish it. With no hook set it is called
        // at once, so the refusal is over before the tap returns.
        void RefuseMove(GameNail& n, std::function<void()> done) override {
            if (board.refuseMove)
                board.refuseMove(n, std::move(done));
            else
                done();
        }
        // The first figure stays 0, so the room a test offers comes from the second alone; with no
        // hook there is no room at all.
        HoleRoom Room() const override { return {0, board.emptyFreeHoleCount ? board.emptyFreeHoleCount() : 0}; }
    };

    // The level is copied into a member first, so what StartGame receives lives as long as the
    // Board even when the caller passes a temporary, as in Build(ScrewUnderPlank(0)). Calling it
    // again replaces the earlier level, and screw and plank pointers taken before then must not be
    // used.
    void Build(const GameChildLevelData& level) {
        mLevel = level;
        controller->StartGame(mLevel, GameMode::Normal);
    }
    GameNail* NailById(const std::string& id) const { return controller->GetNailByNailId(id); }
    // The index counts the planks still on the board. Once plank 0 of two has fallen, PlankAt(0)
    // gives the one whose BoardIndex is 1. An index past the end throws instead of returning null.
    GameBoard* PlankAt(size_t i) const { return controller->AllGameBoard().at(i); }

    // These objects belong to the scene; the Board only points at them and does not delete them.
    GameObject* root;
    GameObject* layers;
    GameLogicalController* controller;
    GameWall* wall;
    std::vector<GameNail*> clicked;
    std::vector<GameNail*> moved;
    bool holeAvailable = true;
    int noneBoardCount = 0;
    std::function<void(std::string_view)> playSound;
    std::function<void(GameNail&, std::function<void()>)> refuseMove;
    std::function<int()> emptyFreeHoleCount;
    // Initialised before the constructor body runs, so its address is ready for SetOwner there.
    Owner owner{*this};

private:
    GameChildLevelData mLevel;
    Engine::Handle<GameLogicalController> mController;
};

// World places let objects under different parents be compared, such as a plank's hole and the
// screw in it. Depth is dropped because screws stand nearer than planks of their own layer, which
// would add to the distance.
glm::vec2 WorldXY(const GameObject* o) {
    const glm::vec3 p = o->GetTransform().Position();
    return {p.x, p.y};
}

// ---- Cover test ----

struct CoverCase {
    const char* name;
    int screwLayer;
    int plankLayer;
    float plankOffsetX;  // plank centre relative to the screw, along x (shape "1": 180 x 64)
    bool forced;
    bool covered;
};

TEST(GameNailCover, PlankOfAHigherLayerOverARimPointCovers) {
    // The plank's right end lies 90 px right of its centre; the head's rim is
    // 26 px round the screw.
    const CoverCase cases[] = {
        {"plank above, over the head", 0, 1, 0, false, true},
        {"plank above, over one rim point only", 0, 1, -110, false, true},
        {"plank above, clear of the rim", 0, 3, -130, false, false},
        {"plank of the same layer", 2, 2, 0, false, false},
        {"plank of a lower layer", 5, 4, 0, false, false},
        {"top layer screw under nothing", 9, 8, 0, false, false},
        {"forced-collect screw under a plank above", 0, 9, 0, true, false},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Board board;
        GameChildLevelData level;
        level.allUnderNailData.push_back(Nail("s", 0, 0, c.screwLayer));
        // Two screws keep the plank still; they stand far from the screw under test.
        level.allGameBoard.push_back(Plank("1", c.plankOffsetX, 0, c.plankLayer));
        level.allGameBoard[0].rotation = 0;
        // This second plank lies 300 px above the screw and is the one that carries the two
        // screws. The plank under test has none, so the questions below are asked before any frame
        // is stepped and it could start to fall.
        GameBoardData holder = Plank("5", 0, 300, c.plankLayer, {{-200, 0}, {200, 0}});
        level.allGameBoard.push_back(holder);
        board.Build(level);
        GameNail* screw = board.NailById("s");
        ASSERT_NE(screw, nullptr);
        // Set after Build, since it belongs to the live screw and not to the level data. It makes
        // the cover test answer false even with a plank of layer 9 right over a screw of layer 0.
        screw->ForcedCollectState = c.forced;
        EXPECT_EQ(screw->IsNailCovered(), c.covered);
        // The argument says whether the cover counts: with true a covered screw is refused, with
        // false the same screw may be collected.
        EXPECT_EQ(screw->CnaBeCollect(true), !c.covered);
        EXPECT_TRUE(screw->CnaBeCollect(false));
    }
}

// The screws stand 10 px apart, so the higher one overlaps the lower one's rim of 26 px; the
// answer stays false because only planks cover.
TEST(GameNailCover, ScrewsOfHigherLayersNeverCover) {
    Harness h;
    Board board;
    GameChildLevelData level;
    level.allUnderNailData.push_back(Nail("low", 0, 0, 0));
    level.allUnderNailData.push_back(Nail("high", 10, 0, 6));
    board.Build(level);
    EXPECT_FALSE(board.NailById("low")->IsNailCovered());
}

// First shows that the plank does cover the screw, then takes the rim points away. The later false
// can thus come only from the missing points.
TEST(GameNailCover, AScrewWithoutRimPointsIsNeverCovered) {
    Harness h;
    Board board;
    GameChildLevelData level;
    level.allUnderNailData.push_back(Nail("s", 0, 0, 0));
    level.allGameBoard.push_back(Plank("7", 0, 0, 4));
    board.Build(level);
    GameNail* screw = board.NailById("s");
    ASSERT_TRUE(screw->IsNailCovered());
    // The points are moved to the screw's view, not destroyed, because destruction waits for the
    // end of the frame. Each SetParent takes child 0 out of the rim, so the loop shrinks the list
    // until it is empty.
    GameObject* rim = screw->CurView()->Find("ctn_allBoarderPoint");
    while (rim->ChildCount() > 0) rim->Child(0)->SetParent(screw->CurView());
    EXPECT_FALSE(screw->IsNailCovered());
}

// Screw "s" of layer 0 at the origin, and a free plank (shape "1") of layer
// 1 whose centre lies plankOffsetX from it; a second plank, held still by two
// screws, stands far off.
GameChildLevelData ScrewUnderPlank(float plankOffsetX) {
    // An offset of 0 covers the screw fully, -110 covers one rim point and -130 none. The free
    // plank is added first, so callers find it as PlankAt(0).
    GameChildLevelData level;
    level.allUnderNailData.push_back(Nail("s", 0, 0, 0));
    level.allGameBoard.push_back(Plank("1", plankOffsetX, 0, 1));
    level.allGameBoard[0].rotation = 0;
    level.allGameBoard.push_back(Plank("5", 0, 300, 1, {{-200, 0}, {200, 0}}));
    return level;
}

// The rim's places are kept between cover tests; a move of the screw, of
// anything above it or of the rim itself must reach the next answer.
TEST(GameNailCover, TheAnswerFollowsAMoveOfTheScrewOrWhatHoldsIt) {
    // Each case names one object in the chain from layer to rim. Moving any of them shifts the rim
    // in the world, though the rim points' own local places stay the same.
    struct MoveCase {
        const char* name;
        GameObject* (*moved)(GameNail&);
    };
    const MoveCase cases[] = {
        {"the screw's view", [](GameNail& s) { return s.CurView(); }},
        {"the layer holding the screw", [](GameNail& s) { return s.CurView()->Parent(); }},
        {"the rim alone", [](GameNail& s) { return s.CurView()->Find("ctn_allBoarderPoint"); }},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Board board;
        board.Build(ScrewUnderPlank(0));
        GameNail* screw = board.NailById("s");
        ASSERT_NE(screw, nullptr);
        ASSERT_TRUE(screw->IsNailCovered());
        // The transform is fetched after the first cover test on purpose: by then the rim's places
        // have been read once, so a stale copy would show in the answers that follow.
        Engine::Transform& t = c.moved(*screw)->GetTransform();
        const glm::vec3 home = t.LocalPosition();
        // 400 px down puts the rim between about -426 and -374, far below the free plank, which
        // reaches only 32 px under the origin.
        t.SetLocalPosition(home + glm::vec3(0, -400, 0));
        EXPECT_FALSE(screw->IsNailCovered()) << "moved out from under the plank";
        // The second ask has no move before it, so it checks the answer taken from the kept places
        // as well as the freshly read one.
        EXPECT_FALSE(screw->IsNailCovered()) << "asked again, still away";
        t.SetLocalPosition(home);
        EXPECT_TRUE(screw->IsNailCovered()) << "back under the plank";
    }
}

// The kept places are read again only when the rim's versions move: a rim
// point that moves or joins on its own must reach the next answer, and a
// covering plank that goes must too. The plank lies 110 px left of the
// screw (over the leftmost rim point only) or 130 px (clear of the rim).
// A destroyed plank goes at the end of the frame, so that change is asked
// after a frame; the others at once.
TEST(GameNailCover, TheAnswerFollowsTheRimPointsAndTheCoveringPlank) {
    // The change function receives the screw and the view of the free plank and alters one of
    // them. The flags before and after make sure that each case really starts from the opposite
    // answer.
    struct ChangeCase {
        const char* name;
        float plankOffsetX;
        bool coveredBefore;
        void (*change)(GameNail&, GameObject& plank);
        bool coveredAfter;
        bool afterAFrame = false;
    };
    const ChangeCase cases[] = {
        {"the one covering rim point moves in", -110, true,
         [](GameNail& s, GameObject&) {
             // The plank ends at x = -20, so a point moved from the left of the rim to the head's
             // centre at 0 is 20 px clear of it, and no other rim point was over the plank.
             s.CurView()->Find("ctn_allBoarderPoint/point_4")->GetTransform().SetLocalPosition({0, 0, 0});
         },
         false},
        {"a rim point joins over the plank", -130, false,
         [](GameNail& s, GameObject&) {
             // Here the plank ends at -130 + 90 = -40. The new point at -60 lies 20 px inside it,
             // so it alone turns the answer to covered.
             s.CurView()->Find("ctn_allBoarderPoint")->CreateChild("extra")->GetTransform().SetLocalPosition(
                 {-60, 0, 0});
         },
         true},
        {"the covering rim point leaves the rim", -110, true,
         [](GameNail& s, GameObject&) {
             // Only children of the rim object are tested, so leaving that parent is enough to
             // take the point out of the cover test.
             s.CurView()->Find("ctn_allBoarderPoint/point_4")->SetParent(nullptr, true);
         },
         false},
        {"the covering plank is switched off", -110, true, [](GameNail&, GameObject& plank) { plank.SetActive(false); },
         false},
        {"the covering plank is destroyed", -110, true, [](GameNail&, GameObject& plank) { Engine::Destroy(&plank); },
         false, true},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Board board;
        board.Build(ScrewUnderPlank(c.plankOffsetX));
        GameNail* screw = board.NailById("s");
        ASSERT_NE(screw, nullptr);
        ASSERT_EQ(screw->IsNailCovered(), c.coveredBefore);
        // Nothing is stepped between the change and the question except where the case asks for
        // it, so a copy refreshed only once a frame would fail here.
        c.change(*screw, *board.PlankAt(0)->View());
        if (c.afterAFrame) h.StepFrames(1);
        EXPECT_EQ(screw->IsNailCovered(), c.coveredAfter);
        EXPECT_EQ(screw->IsNailCovered(), c.coveredAfter) << "asked again";
    }
}

// ---- The tap ----

class GameNailTap : public ::testing::Test {
protected:
    // The log of vibration pulses is shared by the whole program, so it is emptied first;
    // otherwise pulses of an earlier test would be counted in this one.
    void SetUp() override {
        Engine::Vibration::Clear();
        GameChildLevelData level;
        level.allUnderNailData.push_back(Nail("covered", 0, 0, 0));
        level.allUnderNailData.push_back(Nail("free", 0, -300, 0));
        // The plank has no screws and lies right over "covered"; "free" stands 300 px lower, out
        // of its reach.
        level.allGameBoard.push_back(Plank("7", 0, 0, 3));
        board.Build(level);
        covered = board.NailById("covered");
        free = board.NailById("free");
    }

    // Members are made in this order and destroyed in reverse, so the scene exists before the
    // board is created and is still there when the board lets go of its controller.
    Harness h;
    Board board;
    GameNail* covered = nullptr;
    GameNail* free = nullptr;
};

TEST_F(GameNailTap, CoveredScrewRefusesWithVibrationAndShake) {
    covered->OnClickNail();
    // A cover refusal comes before the routing: no hole is asked for, so both lists stay empty.
    EXPECT_TRUE(board.clicked.empty());
    EXPECT_TRUE(board.moved.empty());
    ASSERT_EQ(Engine::Vibration::Pulses().size(), 1u);
    EXPECT_EQ(Engine::Vibration::Pulses()[0].strength, Engine::VibrationStrength::Strong);
    EXPECT_TRUE(covered->IsShaking());
    // Taps are off while the head shakes, so a second tap in that time cannot start another
    // refusal.
    EXPECT_FALSE(covered->ClickEnabled());
    EXPECT_FALSE(covered->BePlayerClicked);

    // The head moves, far enough to be seen, while it shakes and comes back
    // to rest; then taps count again.
    GameObject* ctnView = covered->CurView()->Find("ctn_view");
    float widest = 0;
    // The largest swing of five frames is kept, because the head may be passing near its rest
    // place in any single one.
    for (int frame = 0; frame < 5; ++frame) {
        h.StepFrames(1);
        widest = std::max(widest, glm::length(ctnView->GetTransform().LocalPosition()));
    }
    EXPECT_GE(widest, 5.0f);
    // With the five frames before it this is long enough for the shake to end, and the head must
    // then be back at its rest place to within 0.001 px.
    h.StepSeconds(0.4);
    EXPECT_FALSE(covered->IsShaking());
    EXPECT_TRUE(covered->ClickEnabled());
    EXPECT_NEAR(glm::length(ctnView->GetTransform().LocalPosition()), 0.0f, 1e-3f);
}

// The order of a successful tap: the owner is asked for a place, says yes, and is then told of the
// move. Both calls carry the same screw and happen inside OnClickNail.
TEST_F(GameNailTap, UncoveredScrewWithAPlaceIsAMove) {
    free->OnClickNail();
    ASSERT_EQ(board.clicked.size(), 1u);
    EXPECT_EQ(board.clicked[0], free);
    ASSERT_EQ(board.moved.size(), 1u);
    EXPECT_EQ(board.moved[0], free);
    EXPECT_FALSE(free->IsShaking());
    EXPECT_TRUE(Engine::Vibration::Pulses().empty());
}

// The shake alone marks a missing place. The strong pulse goes with a screw that is covered or
// locked, so a missing hole must leave the log empty.
TEST_F(GameNailTap, UncoveredScrewWithNoPlaceShakesWithoutVibration) {
    board.holeAvailable = false;
    free->OnClickNail();
    EXPECT_EQ(board.clicked.size(), 1u);  // the routing was asked and found nothing
    EXPECT_TRUE(board.moved.empty());
    EXPECT_TRUE(free->IsShaking());
    EXPECT_TRUE(Engine::Vibration::Pulses().empty());
}

TEST_F(GameNailTap, FrozenScrewIsAskedForButNoMove) {
    // A frozen screw passes the cover test but may not leave while ice is left.
    GameChildLevelData level;
    // Building again replaces the fixture's level, so the covered and free pointers are not used
    // from here on.
    GameNailData frozen = Nail("ice", 0, 0, 0);
    frozen.nailExternalType = Tavol::Common::NailExternalType::Frozen;
    level.allUnderNailData.push_back(frozen);
    board.Build(level);
    GameNail* ice = board.NailById("ice");
    ice->OnClickNail();
    // The owner was asked and had a hole to offer, yet no move was reported: the ice stops the
    // screw after the routing, not before it.
    EXPECT_EQ(board.clicked.size(), 1u);
    EXPECT_TRUE(board.moved.empty());
    EXPECT_TRUE(ice->IsShaking());
    ice->SetFrozenLevel(0);
    // The screw still shakes from the first tap and ignores taps meanwhile, so the shake has to
    // run out before the next one can count.
    h.StepSeconds(0.5);
    ice->OnClickNail();
    EXPECT_EQ(board.moved.size(), 1u);
}

// Sends a real tap through the canvas instead of calling OnClickNail, so it also covers the path
// from a screen position to the right screw.
TEST(GameNailPointer, ATapOnTheHeadReachesTheScrew) {
    Harness h;
    Engine::Canvas* canvas = h.MakeCanvas();
    // The board's origin sits at the canvas centre, (360, 640).
    Board board(&canvas->GetGameObject());
    board.root->GetRectTransform()->SetAnchoredPosition({0, 0});
    GameChildLevelData level;
    level.allUnderNailData.push_back(Nail("a", -200, 0, 0));
    level.allUnderNailData.push_back(Nail("b", 200, 0, 0));
    board.Build(level);
    h.StepFrames(1);
    // Screw "b" lies 200 px right of the board's origin, at (560, 640). Screw "a" is 400 px away,
    // so an answer from it would mean the position was mapped wrongly.
    h.Tap({360 + 200, 640});
    ASSERT_EQ(board.clicked.size(), 1u);
    EXPECT_EQ(board.clicked[0], board.NailById("b"));
}

// ---- Planks: counts, swinging, falling, the wall ----

TEST(GameBoardPhysics, ScrewCountDecidesTheBodyAndTheRings) {
    Harness h;
    Board board;
    GameChildLevelData level;
    level.allGameBoard.push_back(Plank("5", 0, 0, 2, {{-200, 0}, {0, 0}, {200, 0}}));
    board.Build(level);
    GameBoard* plank = board.PlankAt(0);
    // Gives the on or off state of each hole's ring, in the order of the holes, which is also the
    // order of the screws in the level data.
    auto rings = [plank] {
        std::vector<bool> on;
        for (GameObject* hole : plank->AllHole())
            on.push_back(hole->Find("collider_hole")->GetComponent<Engine::RingCollider2D>()->Enabled());
        return on;
    };
    EXPECT_EQ(plank->CurNailCount(), 2);
    EXPECT_EQ(plank->Body()->BodyType(), RigidbodyType2D::Static);
    // The three pointers are taken before anything leaves the board, while indexes 0, 1 and 2
    // still match the order of the level data.
    GameNail* left = board.controller->AllGameNail()[0];
    GameNail* middle = board.controller->AllGameNail()[1];
    GameNail* right = board.controller->AllGameNail()[2];
    EXPECT_EQ(left->GetGameNailData().localPos.x, -200);

    ASSERT_TRUE(board.controller->TakeNailFromBoard(*left));
    EXPECT_EQ(plank->CurNailCount(), 2);  // three screws count as two
    EXPECT_EQ(plank->Body()->BodyType(), RigidbodyType2D::Static);
    ASSERT_TRUE(board.controller->TakeNailFromBoard(*right));
    EXPECT_EQ(plank->CurNailCount(), 1);
    EXPECT_EQ(plank->Body()->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(rings(), (std::vector<bool>{false, true, false}));  // only the middle screw's ring
    // A screw can be taken only once; a second call returns false, so callers can tell that
    // nothing changed.
    EXPECT_FALSE(board.controller->TakeNailFromBoard(*right));    // already gone

    ASSERT_TRUE(board.controller->TakeNailFromBoard(*middle));
    EXPECT_EQ(plank->CurNailCount(), 0);
    EXPECT_EQ(plank->Body()->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(rings(), (std::vector<bool>{false, false, false}));
    // Losing the last screw starts the wait for the fall push, whose end is checked in
    // TheFallPushWaitsForASquareAngle.
    EXPECT_TRUE(plank->HasAddVelocityTimer());
}

TEST(GameBoardPhysics, APlankOnOneScrewSwingsAboutIt) {
    Harness h;
    Board board;
    GameChildLevelData level;
    // A long bar held at its left end and at its right end; the right screw leaves.
    level.allGameBoard.push_back(Plank("5", 0, 0, 0, {{-220, 0}, {220, 0}}));
    board.Build(level);
    GameBoard* plank = board.PlankAt(0);
    GameNail* pivot = board.controller->AllGameNail()[0];
    board.controller->TakeNailFromBoard(*board.controller->AllGameNail()[1]);
    const glm::vec2 screw = WorldXY(pivot->CurView());
    GameObject* hole = plank->AllHole()[0];

    // The plank swings back up after its lowest point, so the smallest height over all 120 frames
    // is kept, not the last one.
    float lowest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        h.StepFrames(1);
        // The hole stays round the screw the whole time: the plank hangs, it does not fall.
        ASSERT_LT(glm::length(WorldXY(hole) - screw), Tavol::Common::BoardTemplates::kHoleRingOuter) << frame;
        lowest = std::min(lowest, WorldXY(plank->View()).y);
    }
    // The free end swung down: the centre went well below the screw.
    EXPECT_LT(lowest, screw.y - 150);
    EXPECT_EQ(board.controller->AllGameBoard().size(), 1u);
    EXPECT_EQ(board.noneBoardCount, 0);
}

// The shadow keeps straight below its plank: at rest (where it is left
// alone), while the plank swings, and when the board host turns at rest.
TEST(GameBoardPhysics, APlanksShadowStaysStraightBelowItAtRestAndInMotion) {
    Harness h;
    Board board;
    GameChildLevelData level;
    level.allGameBoard.push_back(Plank("5", 0, 0, 0, {{-220, 0}, {220, 0}}));
    board.Build(level);
    GameBoard* plank = board.PlankAt(0);
    GameObject* shadow = plank->View()->Find("ctn_view/img_border_shadow");
    ASSERT_NE(shadow, nullptr);
    // Measured in world axes, so a shadow that merely turned along with its plank would give a
    // different offset and fail.
    auto offset = [&] { return WorldXY(shadow) - WorldXY(plank->View()); };
    // The offset at rest, taken after a few frames, is the measure for all later steps; they must
    // match it within 0.05 px on both axes.
    h.StepFrames(3);
    const glm::vec2 below = offset();
    EXPECT_NEAR(below.x, 0.0f, 1e-3f) << "straight below";
    EXPECT_LT(below.y, 0.0f);

    struct Step {
        const char* name;
        std::function<void()> apply;
        int frames;
    };
    // The steps run one after another on the same board, so each begins in the state the one
    // before it left.
    const Step steps[] = {
        {"at rest", [] {}, 5},
        {"the right screw leaves: it swings", [&] { board.controller->TakeNailFromBoard(*board.controller->AllGameNail()[1]); }, 40},
        {"the host turns", [&] { board.root->GetTransform().SetLocalEulerAngles({0, 0, 30}); }, 3},
    };
    for (const Step& step : steps) {
        step.apply();
        for (int frame = 0; frame < step.frames; ++frame) {
            h.StepFrames(1);
            const glm::vec2 now = offset();
            ASSERT_NEAR(now.x, below.x, 0.05f) << step.name << ", frame " << frame;
            ASSERT_NEAR(now.y, below.y, 0.05f) << step.name << ", frame " << frame;
        }
    }
}

// One screw held this plank, so taking it leaves a count of 0 and a free fall. The way down leads
// over the lower plank and its screw, which must not stop it.
TEST(GameBoardPhysics, APlankOnNoScrewFallsPastTheOthersAndTheWallRemovesIt) {
    Harness h;
    Board board;
    GameChildLevelData level;
    // The falling plank, and below it a static one of the same layer whose
    // right screw stands right under the falling plank's hole.
    level.allGameBoard.push_back(Plank("3", 0, 200, 0, {{60, 0}}));
    level.allGameBoard.push_back(Plank("5", 0, -100, 0, {{-60, 0}, {60, 0}}));
    board.Build(level);
    GameBoard* falling = board.PlankAt(0);
    // The plank is destroyed during the loop. The handle reports that, while the raw falling
    // pointer must not be touched afterwards.
    Engine::Handle<GameObject> view = falling->View();
    board.controller->TakeNailFromBoard(*board.controller->AllGameNail()[0]);
    EXPECT_EQ(falling->CurNailCount(), 0);

    for (int frame = 0; frame < 180 && view.IsAlive(); ++frame) h.StepFrames(1);
    EXPECT_FALSE(view.IsAlive());
    ASSERT_EQ(board.controller->AllGameBoard().size(), 1u);
    // BoardIndex is the place in the level data and does not shift when another plank goes, so the
    // remaining plank is still number 1 although it is now first in the list.
    EXPECT_EQ(board.controller->AllGameBoard()[0]->BoardIndex(), 1);
    // One plank is left, so the notice that no plank remains must not have been sent yet.
    EXPECT_EQ(board.noneBoardCount, 0);

    // The last plank reaching the wall tells once.
    GameBoard* last = board.PlankAt(0);
    Engine::Handle<GameObject> lastView = last->View();
    // The loop runs over a copy because TakeNailFromBoard removes screws from the controller's own
    // list, which would upset an iteration over it.
    for (GameNail* n : std::vector<GameNail*>(board.controller->AllGameNail())) board.controller->TakeNailFromBoard(*n);
    for (int frame = 0; frame < 240 && lastView.IsAlive(); ++frame) h.StepFrames(1);
    EXPECT_FALSE(lastView.IsAlive());
    EXPECT_TRUE(board.controller->AllGameBoard().empty());
    // The extra frames give a repeated notice time to arrive; the count must still be 1.
    h.StepFrames(30);
    EXPECT_EQ(board.noneBoardCount, 1);
}

// A mass to the right of the centre gives a negative, clockwise spin, one to the left a positive
// spin. The rotation is applied first: (40, 0) turned by 180 degrees becomes (-40, 0), hence +8.
TEST(GameBoardPhysics, SpinTowardsTheCentreOfMass) {
    struct Case {
        glm::vec2 centerOfMass;
        float rotation;
        float spin;
    } cases[] = {
        {{0, 0}, 0, 0},
        {{40, 0}, 0, -8},
        {{-40, 0}, 0, 8},
        {{40, 0}, 180, 8},  // turned over: the mass lies left of the centre
    };
    for (const Case& c : cases) {
        // The sums are 0, 40, -40 and 220, so the number printed on a failure identifies the case.
        SCOPED_TRACE(c.centerOfMass.x + c.rotation);
        Harness h;
        Board board;
        GameChildLevelData level;
        level.allGameBoard.push_back(Plank("5", 0, 0, 0, {{-200, 0}, {200, 0}}, c.rotation, c.centerOfMass));
        board.Build(level);
        GameBoard* plank = board.PlankAt(0);
        // The speed is already known while both screws hold the plank still; the body takes it on
        // only when it becomes free to turn.
        EXPECT_EQ(plank->FreeRotateSpeed(), c.spin);
        board.controller->TakeNailFromBoard(*board.controller->AllGameNail()[0]);
        // Read before any physics step, so neither gravity nor the remaining screw has altered the
        // speed that was given.
        EXPECT_NEAR(plank->Body()->AngularVelocity(), c.spin, 1e-3f);
    }
}

// The plank loses its only screw at a set angle. At a multiple of 90 degrees the push comes with
// the first physics step; at 37 degrees it stays pending.
TEST(GameBoardPhysics, TheFallPushWaitsForASquareAngle) {
    struct Case {
        float rotation;
        bool pushedAtOnce;
    } cases[] = {{0, true}, {90, true}, {270, true}, {180, true}, {37, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Harness h;
        Board board;
        GameChildLevelData level;
        level.allGameBoard.push_back(Plank("6", 0, 0, 0, {{0, 0}}, c.rotation));
        board.Build(level);
        GameBoard* plank = board.PlankAt(0);
        board.controller->TakeNailFromBoard(*board.controller->AllGameNail()[0]);
        ASSERT_TRUE(plank->HasAddVelocityTimer());
        // Steps the physics directly, so exactly one step passes between the release and the
        // check.
        PhysicsWorld2D::Current().Step();
        EXPECT_EQ(plank->HasAddVelocityTimer(), !c.pushedAtOnce);
        // Freed where it stood, the push is 0: the fall stays straight down.
        if (c.pushedAtOnce) EXPECT_NEAR(plank->Body()->LinearVelocity().x, 0.0f, 1e-4f);
    }
}

// ---- Building and clearing ----

TEST(GameLogicalControllerBuild, LayersNamesAndDepths) {
    // Checks the names, layer numbers, depths and parents that a build gives out. Layer i uses
    // number 6 + i for planks and 16 + i for the screws in them, so a plank of layer 4 is on 10
    // and its screws are on 20.
    Harness h;
    Board board;
    GameChildLevelData level;
    for (int k = 0; k < 3; ++k) level.allUnderNailData.push_back(Nail("u" + std::to_string(k), -200 + 200.0f * k, -300, 1));
    level.allGameBoard.push_back(Plank("9", 0, 100, 4, {{-100, 40}, {100, 40}, {-100, -40}, {100, -40}}));
    board.Build(level);

    // All ten layers are made, although this level uses only layers 1 and 4.
    ASSERT_EQ(board.layers->ChildCount(), 10u);
    for (int i = 0; i < 10; ++i) {
        GameObject* layer = board.controller->GetGameLayerByOrder(i);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->Name(), "ctn_gameLayer_" + std::to_string(i));
        EXPECT_EQ(layer->Layer(), 6 + i);
        // A higher layer lies at a lower z: layer 4 is at -8. Its screws stand one unit further,
        // at -9, which keeps them in front of their planks but behind layer 5 at -10.
        EXPECT_FLOAT_EQ(layer->GetTransform().LocalPosition().z, -2.0f * i);
        EXPECT_EQ(board.controller->GetGameBoardLayerByOrder(i)->Name(), "ctn_boardLayer_" + std::to_string(i));
        EXPECT_EQ(board.controller->GetGameCordLayerByOrder(i)->Name(), "ctn_cordLayer_" + std::to_string(i));
        EXPECT_EQ(board.controller->GetGameNailLayerByOrder(i)->Name(), "ctn_nailLayer_" + std::to_string(i));
    }
    EXPECT_EQ(board.controller->GetGameLayerByOrder(10), nullptr);

    // Loose screws of the level come first, then the screws of the planks. Here 0 to 2 are the
    // loose ones and 3 to 6 belong to the plank.
    const auto& nails = board.controller->AllGameNail();
    ASSERT_EQ(nails.size(), 7u);
    for (size_t k = 0; k < nails.size(); ++k) {
        EXPECT_EQ(nails[k]->CurView()->Name(), "GameNail_" + std::to_string(k));
        const int layer = k < 3 ? 1 : 4;
        // Under-board screws on the plank layer of theirs, a plank's screws on its screw layer.
        EXPECT_EQ(nails[k]->CurView()->Layer(), k < 3 ? 6 + layer : 16 + layer);
        EXPECT_EQ(nails[k]->CurView()->Parent(), board.controller->GetGameNailLayerByOrder(layer));
        EXPECT_FLOAT_EQ(nails[k]->CurView()->GetTransform().Position().z, -2.0f * layer - 1);
    }
    // The location holds the screw's index within its plank and then the plank's index: the fourth
    // screw of plank 0 is (3, 0).
    EXPECT_EQ(nails[3]->Location(), (Tavol::Common::GameNailInLevelLocationData(0, 0)));
    EXPECT_EQ(nails[6]->Location(), (Tavol::Common::GameNailInLevelLocationData(3, 0)));
    // A plank's screw stands where its hole is.
    EXPECT_LT(glm::length(WorldXY(nails[4]->CurView()) - WorldXY(board.PlankAt(0)->AllHole()[1])), 0.01f);

    GameBoard* plank = board.PlankAt(0);
    EXPECT_EQ(plank->View()->Name(), "GameBoard_0");
    EXPECT_EQ(plank->View()->Layer(), 6 + 4);
    EXPECT_EQ(plank->AllHole()[0]->Layer(), 16 + 4);
    EXPECT_EQ(plank->View()->Parent(), board.controller->GetGameBoardLayerByOrder(4));
}

// A screw counts as holding a plank when it is on the same layer and inside a hole's ring. 9 px
// from the hole's centre is inside, 16 px is not, and (140, 140) is about 152 px away.
TEST(GameLogicalControllerBuild, AScrewHoldsAPlankOnlyFromInsideOneOfItsHoleRings) {
    // A bar of layer 2 with screws (and holes) at x = -200 and 200, and a
    // loose screw of the level placed around the right hole.
    struct Case {
        const char* name;
        glm::vec2 at;
        int layer;
        bool held;
    } cases[] = {
        {"on the hole", {200, 0}, 2, true},
        {"inside the ring", {209, 0}, 2, true},
        {"just outside the ring", {200, 16}, 2, false},
        {"near the hole, as a screw of the plank next door", {140, 140}, 2, false},
        {"on the hole, another layer", {200, 0}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Board board;
        GameChildLevelData level;
        level.allGameBoard.push_back(Plank("5", 0, 0, 2, {{-200, 0}, {200, 0}}));
        level.allUnderNailData.push_back(Nail("loose", c.at.x, c.at.y, c.layer));
        board.Build(level);
        GameBoard* plank = board.PlankAt(0);
        GameNail* loose = board.NailById("loose");
        EXPECT_EQ(plank->CheckContainNail(*loose), c.held);
        // The two answers have to agree: the hole found is the right one, index 1, when the screw
        // holds the plank, and null otherwise.
        EXPECT_EQ(plank->GetBoardNailHoleObj(*loose), c.held ? plank->AllHole()[1] : nullptr);
    }
}

TEST(GameBoardPhysics, TheLastScrewOfCloseScrewsHoldsThePlankInItsOwnHole) {
    // Two screws of a small square stand 82 px apart in x and in y; whichever
    // goes first, the other keeps the plank on the ring of its own hole.
    for (int first = 0; first < 2; ++first) {
        SCOPED_TRACE(first);
        Harness h;
        Board board;
        GameChildLevelData level;
        // The mass lies 10 px left of the centre, so the plank also gets a spin when one screw
        // leaves and pulls harder at the remaining hole.
        level.allGameBoard.push_back(Plank("6", 0, 0, 0, {{-41, 41}, {41, -41}}, 0, {-10, 0}));
        board.Build(level);
        GameBoard* plank = board.PlankAt(0);
        GameNail* leaving = board.controller->AllGameNail()[first];
        GameNail* staying = board.controller->AllGameNail()[1 - first];
        // Holes are listed in the order of the plank's screws, so the same index gives a screw and
        // its own hole.
        GameObject* ownHole = plank->AllHole()[1 - first];
        EXPECT_EQ(plank->GetBoardNailHoleObj(*staying), ownHole);
        board.controller->TakeNailFromBoard(*leaving);
        EXPECT_EQ(plank->CurNailCount(), 1);
        EXPECT_TRUE(ownHole->Find("collider_hole")->GetComponent<Engine::RingCollider2D>()->Enabled());
        EXPECT_FALSE(plank->AllHole()[first]->Find("collider_hole")->GetComponent<Engine::RingCollider2D>()->Enabled());
        const glm::vec2 screw = WorldXY(staying->CurView());
        for (int frame = 0; frame < 180; ++frame) {
            h.StepFrames(1);
            // For three seconds' worth of frames at 60 a second the hole may drift no further than
            // the ring's inner radius, a tighter bound than the outer radius used for the swinging
            // bar.
            ASSERT_LE(glm::length(WorldXY(ownHole) - screw), Tavol::Common::BoardTemplates::kHoleRingInner) << frame;
        }
        EXPECT_EQ(board.controller->AllGameBoard().size(), 1u);
    }
}

TEST(GameBoardPhysics, APlankPassingOverAnotherPlanksScrewIsNotCaughtByIt) {
    // The bar falls; on its way down its hole passes the screw of the plank
    // below (same layer), which is recounted as another screw of the layer leaves.
    Harness h;
    Board board;
    GameChildLevelData level;
    level.allGameBoard.push_back(Plank("3", 0, 200, 0, {{60, 0}}));
    level.allGameBoard.push_back(Plank("5", 0, -100, 0, {{-60, 0}, {60, 0}, {200, 0}}));
    board.Build(level);
    GameBoard* falling = board.PlankAt(0);
    // The screws are numbered across both planks: 0 belongs to the bar, 1 to 3 to the plank below.
    // Index 2 is at (60, -100), straight under the bar's hole at (60, 200).
    GameNail* below = board.controller->AllGameNail()[2];  // right under the bar's hole
    board.controller->TakeNailFromBoard(*board.controller->AllGameNail()[0]);
    float closest = 1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        h.StepFrames(1);
        // Fewer than two planks means that the bar has gone and the falling pointer with it, so
        // the loop must end before it is used again.
        if (board.controller->AllGameBoard().size() < 2) break;
        closest = std::min(closest, glm::length(WorldXY(falling->AllHole()[0]) - WorldXY(below->CurView())));
        if (closest < Tavol::Common::BoardTemplates::kHoleRingInner) {
            // The hole is round the screw now: a recount must not hang the bar on it.
            board.controller->TakeNailFromBoard(*board.controller->AllGameNail().back());
            EXPECT_EQ(falling->CurNailCount(), 0);
            EXPECT_FALSE(falling->CheckContainNail(*below));
            return;
        }
    }
    // Reached only when the hole never came near the screw. Failing here keeps the test from
    // passing without having tried the recount.
    FAIL() << "the falling bar's hole never passed the screw below (closest " << closest << " px)";
}

TEST(GameLogicalControllerBuild, AnUnknownPlankShapeIsLeftOutWithItsScrews) {
    Harness h;
    Board board;
    GameChildLevelData level;
    level.allGameBoard.push_back(Plank("999", 0, 0, 0, {{0, 0}}));
    level.allGameBoard.push_back(Plank("2", 0, 300, 0, {{-80, 0}, {80, 0}}));
    board.Build(level);
    ASSERT_EQ(board.controller->AllGameBoard().size(), 1u);
    // The skipped plank keeps its number, so the known one still has index 1, matching the level
    // data.
    EXPECT_EQ(board.PlankAt(0)->BoardIndex(), 1);
    EXPECT_EQ(board.controller->AllGameNail().size(), 2u);
}

// The binding is written on "a" only: it is of the connected kind and names "b", while "b" names
// nobody.
GameChildLevelData LevelWithFollowers() {
    GameChildLevelData level;
    GameNailData a = Nail("a", -200, -300, 0);
    a.nailExternalType = Tavol::Common::NailExternalType::Connected;
    a.bindNailId = {"b"};
    level.allUnderNailData.push_back(a);
    level.allUnderNailData.push_back(Nail("b", 200, -300, 0));
    return level;
}

TEST(GameLogicalControllerBuild, FollowersAreTheBoundScrews) {
    Harness h;
    Board board;
    board.Build(LevelWithFollowers());
    GameNail* a = board.NailById("a");
    ASSERT_EQ(a->WillFollowNailCache.size(), 1u);
    EXPECT_EQ(a->WillFollowNailCache[0], board.NailById("b"));
    // The link runs one way; being named by another screw does not give "b" a follower of its own.
    EXPECT_TRUE(board.NailById("b")->WillFollowNailCache.empty());
}

TEST(GameLogicalControllerBuild, ClearingAndRebuildingLeaveNothingOld) {
    Harness h;
    Board board;
    GameChildLevelData level;
    level.allUnderNailData.push_back(Nail("u", 0, -300, 0));
    level.allGameBoard.push_back(Plank("5", 0, 0, 3, {{-200, 0}, {200, 0}}));
    level.allGameBoard.push_back(Plank("2", 0, 200, 5, {{0, 0}}));
    board.Build(level);
    h.StepFrames(2);
    // Counted after two frames and compared with the count at the end, so a body left behind by
    // any of the three builds would show.
    const size_t bodies = PhysicsWorld2D::Current().BodyCount();
    EXPECT_GT(bodies, 1u);

    board.controller->ClearAll();
    EXPECT_TRUE(board.controller->AllGameNail().empty());
    EXPECT_TRUE(board.controller->AllGameBoard().empty());
    EXPECT_TRUE(board.controller->AllLevelNail().empty());
    EXPECT_EQ(board.controller->GetGameNailLayerByOrder(0), nullptr);
    // The lists are empty at once, but the layer objects leave the scene only as frames pass, so
    // the children are counted after stepping.
    h.StepFrames(2);
    EXPECT_EQ(board.layers->ChildCount(), 0u);
    // Clearing takes away all planks without sending the notice that the last one fell; otherwise
    // a restart would look like a finished board.
    EXPECT_EQ(board.noneBoardCount, 0);

    // Built twice in a row: only the second build remains, and the old
    // planks are out of the physics at once, not only at the end of the frame.
    board.Build(level);
    board.Build(level);
    // The plank of layer 3 is centred on this point. If the first build's plank were still in the
    // physics, the query would find two.
    EXPECT_EQ(PhysicsWorld2D::Current()
                  .OverlapPointAll({0, 0}, Engine::PhysicsLayers::Bit(Tavol::Common::BoardPuzzleConst::GameLayer(3)))
                  .size(),
              1u);
    h.StepFrames(2);
    EXPECT_EQ(board.layers->ChildCount(), 10u);
    // One loose screw, two on the first plank and one on the second make 4; leftovers of the first
    // build would give 8.
    EXPECT_EQ(board.controller->AllGameNail().size(), 4u);
    EXPECT_EQ(board.controller->AllGameBoard().size(), 2u);
    EXPECT_EQ(PhysicsWorld2D::Current().BodyCount(), bodies);
}

// Builds each built-in level on a fresh scene and compares what stands on the board with the
// level's own data, so a plank of unknown shape, which the controller leaves out silently, is
// noticed here.
TEST(GameLogicalControllerBuild, BuiltInLevelsBuildEveryScrewPlankAndLayer) {
    auto config = Tavol::Testing::BuiltinLevelConfig();
    ASSERT_TRUE(config.has_value());
    ASSERT_FALSE(config->Empty());
    for (const auto& [id, level] : config->Levels()) {
        SCOPED_TRACE(id);
        Harness h;
        Board board;
        board.Build(level);
        size_t screws = level.allUnderNailData.size();
        // Ten counters, one per layer; belongLayer is used as the index and has to lie between 0
        // and 9.
        std::vector<int> planksPerLayer(10, 0);
        for (const GameBoardData& plank : level.allGameBoard) {
            screws += plank.allNailData.size();
            ++planksPerLayer[static_cast<size_t>(plank.belongLayer)];
        }
        EXPECT_EQ(board.controller->AllGameNail().size(), screws);
        EXPECT_EQ(board.controller->AllGameBoard().size(), level.allGameBoard.size());
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(board.controller->GetGameBoardLayerByOrder(i)->ChildCount(),
                      static_cast<size_t>(planksPerLayer[static_cast<size_t>(i)]));
        // Every plank of a built-in level hangs on its own screws: none falls at the start.
        for (GameBoard* plank : board.controller->AllGameBoard()) {
            SCOPED_TRACE(plank->BoardIndex());
            // The count stops at 2, so a plank with four screws must give 2 and a plank with one
            // must give 1. A lower figure means that a screw is not inside its hole's ring.
            EXPECT_EQ(plank->CurNailCount(), std::min<int>(2, static_cast<int>(plank->GetGameBoardData().allNailData.size())));
        }
        // Some screw is free to tap at the start.
        bool anyFree = false;
        // A level where all screws start covered could not be begun, because a tap on a covered
        // screw is refused.
        for (GameNail* n : board.controller->AllGameNail()) anyFree = anyFree || !n->IsNailCovered();
        EXPECT_TRUE(anyFree);
    }
}

}  // namespace

namespace {

TEST(GameBoardDrawing, LayersDrawBottomUpAndScrewsOverTheirPlanks) {
    Harness h;
    Engine::Canvas* canvas = h.MakeCanvas();
    Board board(&canvas->GetGameObject());
    board.root->GetRectTransform()->SetAnchoredPosition({0, 0});
    GameChildLevelData level;
    GameNailData under = Nail("under", 0, -40, 0);
    under.colorIndex = 3;
    level.allUnderNailData.push_back(under);
    GameBoardData plank = Plank("5", 0, 0, 2, {{-200, 0}, {200, 0}});
    plank.boardColor = BoardVector(0.2f, 0.4f, 0.6f, 1);
    for (GameNailData& n : plank.allNailData) n.colorIndex = 5;
    level.allGameBoard.push_back(plank);
    board.Build(level);
    h.StepFrames(1);

    // The null renderer lists the shapes in the order they are drawn, so a larger index lies on
    // top. The checks at the end compare these indexes.
    const auto& items = h.GetNullRenderer()->Items();
    const Engine::Color under3 = Tavol::Common::BoardTemplates::NailColor(3);
    const Engine::Color plank5 = Tavol::Common::BoardTemplates::NailColor(5);
    auto same = [](const Engine::Color& a, const Engine::Color& b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
    };
    // Each head also draws its colour, smaller, above every layer (NailCoverColour).
    int underHead = -1, underColour = -1, plankImage = -1, firstPlankHead = -1, plankHeads = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        // Head and colour copy have the same shape kind and colour. Only the width tells them
        // apart: the head is as wide as twice the head radius, the copy is smaller.
        const bool fullHead = std::abs(it.rect.w - 2 * Tavol::Common::kNailHeadRadius) < 0.5f;
        if (it.kind == Engine::ShapeKind::ScrewHead && same(it.color, under3))
            (fullHead ? underHead : underColour) = static_cast<int>(i);
        if (it.kind == Engine::ShapeKind::ScrewHead && same(it.color, plank5) && fullHead) {
            ++plankHeads;
            if (firstPlankHead < 0) firstPlankHead = static_cast<int>(i);
        }
        if (it.kind == Engine::ShapeKind::RoundedRect && same(it.color, {0.2f, 0.4f, 0.6f, 1})) {
            plankImage = static_cast<int>(i);
            // The level gives the plank an alpha of 1, yet it is drawn at about half, so that what
            // lies beneath shines through. The colour match above therefore leaves alpha out.
            EXPECT_NEAR(it.color.a, 127.0f / 255.0f, 1e-3f);
            EXPECT_NEAR(it.rect.w, 500, 0.5f);
            EXPECT_NEAR(it.rect.x + it.rect.w / 2, 360, 0.5f);
        }
    }
    ASSERT_GE(underHead, 0);
    ASSERT_GE(plankImage, 0);
    EXPECT_EQ(plankHeads, 2);  // one head shape shown per screw
    // Together these fix the order: the lower screw's head, the plank, the plank's own screws,
    // while the lower screw's small copy comes after the plank.
    EXPECT_LT(underHead, plankImage);
    EXPECT_LT(plankImage, firstPlankHead);
    EXPECT_GT(underColour, plankImage) << "the covered screw's own colour shows over the plank";
}

TEST(GameBoardDrawing, TheColourCopyDrawsTheHeadsLookUnlessAKindMarkShows) {
    Harness h;
    Engine::Canvas* canvas = h.MakeCanvas();
    Board board(&canvas->GetGameObject());
    GameChildLevelData level;
    GameNailData plain = Nail("plain", -100, 0, 0);
    plain.colorIndex = 3;
    plain.nailType = Tavol::Common::NailType::Triangle;
    GameNailData ice = Nail("ice", 100, 0, 0);
    ice.colorIndex = 6;
    ice.nailExternalType = Tavol::Common::NailExternalType::Frozen;
    level.allUnderNailData = {plain, ice};
    board.Build(level);
    // The copies drawn in a frame, by colour: each is a screw head smaller than the head.
    auto copies = [&](const Engine::Color& colour) {
        int n = 0;
        for (const auto& it : h.GetNullRenderer()->Items()) {
            // kScale is the copy's size relative to the head, so this width matches copies and not
            // full heads.
            const bool small = std::abs(it.rect.w - 2 * Tavol::Common::kNailHeadRadius *
                                                        Tavol::Common::NailCoverColour::kScale) < 0.5f;
            n += it.kind == Engine::ShapeKind::ScrewHead && small && std::abs(it.color.r - colour.r) < 1e-3f &&
                 std::abs(it.color.g - colour.g) < 1e-3f && std::abs(it.color.b - colour.b) < 1e-3f;
        }
        return n;
    };
    const Engine::Color plainColour = Tavol::Common::BoardTemplates::NailColor(3);
    const Engine::Color iceColour = Tavol::Common::BoardTemplates::NailColor(6);
    h.StepFrames(1);
    EXPECT_EQ(copies(plainColour), 1) << "a plain screw's copy shows its head's colour";
    EXPECT_EQ(copies(iceColour), 0) << "the ice mark stays readable: no copy over it";

    // A revive takes the ice off: the copy shows from the next drawn frame on.
    board.NailById("ice")->ExternalStyleShow(false);
    h.StepFrames(1);
    EXPECT_EQ(copies(iceColour), 1);
}

}  // namespace

namespace {

// Two free holes are needed, one for each screw of the pair. The covered case offers five, which
// shows that its refusal comes from the cover and not from the room.
TEST(GameNailTapPartners, AConnectedScrewMovesOnlyWithItsPartner) {
    struct Case {
        const char* name;
        bool partnerCovered;
        int freeHoles;
        bool moves;
    } cases[] = {
        {"partner free, room for both", false, 2, true},
        {"partner covered", true, 5, false},
        {"partner free, room for one only", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Board board;
        std::vector<std::string> sounds;
        int refusals = 0;
        // The path arrives as a view, so it is stored as a string of its own and stays valid after
        // the call.
        board.playSound = [&](std::string_view path) { sounds.emplace_back(path); };
        // A hook that replaces the default has to call done itself; otherwise the refusal would
        // stay unfinished when the checks run.
        board.refuseMove = [&](GameNail&, std::function<void()> done) {
            ++refusals;
            done();
        };
        board.emptyFreeHoleCount = [&] { return c.freeHoles; };
        GameChildLevelData level;
        GameNailData a = Nail("a", -200, -300, 0);
        a.nailExternalType = Tavol::Common::NailExternalType::Connected;
        a.bindNailId = {"b"};
        level.allUnderNailData.push_back(a);
        level.allUnderNailData.push_back(Nail("b", 0, 0, 0));
        if (c.partnerCovered) level.allGameBoard.push_back(Plank("7", 0, 0, 3));
        board.Build(level);
        GameNail* tapped = board.NailById("a");
        GameNail* partner = board.NailById("b");

        tapped->OnClickNail();
        EXPECT_EQ(board.clicked.size(), c.moves ? 1u : 0u);
        // A move marks the partner for forced collection, which exempts it from the cover test.
        // After a refusal the mark must not be left behind.
        EXPECT_EQ(partner->ForcedCollectState, c.moves);
        EXPECT_EQ(refusals, c.moves ? 0 : 1);
        EXPECT_EQ(sounds, c.moves ? std::vector<std::string>{} : std::vector<std::string>{"common/sound/rope_spring.mp3"});
        // The mark of a player's tap is cleared on both paths, whether the pair moved or was
        // refused.
        EXPECT_FALSE(tapped->BePlayerClicked);
    }
}

TEST(GameNailTapPartners, ALockedLockScrewRefusesWithVibration) {
    Harness h;
    Engine::Vibration::Clear();
    Board board;
    GameChildLevelData level;
    GameNailData lock = Nail("lock", 0, -300, 0);
    lock.nailExternalType = Tavol::Common::NailExternalType::Lock;
    level.allUnderNailData.push_back(lock);
    board.Build(level);
    GameNail* nail = board.NailById("lock");
    nail->OnClickNail();
    // A locked screw is refused before the owner is asked for a hole, just like a covered one, and
    // gives the same single pulse.
    EXPECT_TRUE(board.clicked.empty());
    EXPECT_TRUE(nail->IsShaking());
    EXPECT_EQ(Engine::Vibration::Pulses().size(), 1u);
    // Waits for the shake to end, since the screw ignores taps until then and the unlocked tap
    // would be lost.
    h.StepSeconds(0.5);
    nail->IsNailLocked = false;
    nail->OnClickNail();
    EXPECT_EQ(board.moved.size(), 1u);
}

}  // namespace

namespace {

TEST(GameBoardDrawing, TheRealRendererShowsPlankAndScrew) {
    Harness h;
    // On a machine without GL the test counts as skipped, not failed.
    if (!h.UseRealRenderer()) GTEST_SKIP() << "no GL";
    Engine::Canvas* canvas = h.MakeCanvas();
    Board board(&canvas->GetGameObject());
    board.root->GetRectTransform()->SetAnchoredPosition({0, 0});
    GameChildLevelData level;
    GameBoardData plank = Plank("5", 0, 0, 0, {{-200, 0}, {200, 0}});
    plank.boardColor = BoardVector(0.1f, 0.8f, 0.2f, 1);
    for (GameNailData& n : plank.allNailData) n.colorIndex = 5;
    level.allGameBoard.push_back(plank);
    board.Build(level);
    h.StepFrames(1);
    Engine::Bitmap shot = h.GetRenderer()->Screenshot();
    ASSERT_GT(shot.width, 0);
    // Turns a place on the 720 x 1280 design area into a pixel of the shot, whatever size the shot
    // has.
    auto pixel = [&](float x, float y) {
        // Design position (y up) to a bitmap row counted from the top.
        const int px = static_cast<int>(x * shot.width / 720.0f);
        // The design's y grows upwards and bitmap rows grow downwards, hence the flip: y = 660
        // becomes (1280 - 660) / 1280, a little above the middle.
        const int py = static_cast<int>((1280.0f - y) * shot.height / 1280.0f);
        const uint8_t* p = shot.At(px, py);
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // Near the upper left corner, well away from the plank, which covers x from 110 to 610 around
    // y = 640.
    const glm::ivec3 background = pixel(40, 1240);
    // 20 px above the plank's centre and 200 px from either screw, so only the plank is hit.
    const glm::ivec3 onPlank = pixel(360, 640 + 20);
    const glm::ivec3 onScrew = pixel(360 + 200, 640);
    // The plank is drawn half transparent over the background, so its exact colour is not fixed;
    // green leading red by more than 40 is enough.
    EXPECT_GT(onPlank.g, onPlank.r + 40) << "plank is green";
    EXPECT_NE(onPlank, background);
    const Engine::Color blue = Tavol::Common::BoardTemplates::NailColor(5);
    // The wide margin of 40 leaves room for shading on the head, while the low red value below
    // rules out the plank's neighbourhood of lighter colours.
    EXPECT_NEAR(onScrew.b, blue.b * 255, 40);
    EXPECT_LT(onScrew.r, 100);
}

}  // namespace
