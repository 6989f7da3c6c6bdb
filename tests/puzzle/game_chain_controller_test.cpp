// Chains and ropes on a running board: built from the level, tied to their
// screws, broken by collection and landing, dropped onto the wall and removed,
// cleared by the revive clean-ups and the level clear, and replayed alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/platform/log.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/physics/physics_joint_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "framework/architecture.h"
#include "framework/timer_manager.h"
#include "puzzle/board/chain_on_nail.h"
#include "puzzle/board/game_chain_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/board/level_data.h"
#include "puzzle/board/rope_line.h"
#include "tests/support/harness.h"
#include "tests/support/puzzle_board_support.h"

namespace {

using namespace Tavol::Common;
using Engine::GameObject;
using Tavol::Testing::Harness;

using Tavol::Testing::BareArchitecture;

// Every screw gets colour 0, matching the single box that Level makes. A tie is described from one
// side: the Chained or Connected screw lists its partners in bound, while the partners stay plain
// screws of kind None.
GameNailData Screw(std::string id, float x, float y, NailExternalType kind = NailExternalType::None,
                   std::vector<std::string> bound = {}, int layer = 0) {
    GameNailData n;
    n.nailId = std::move(id);
    n.colorIndex = 0;
    n.localPos = BoardVector(x, y, 1, 1);
    n.layerIndex = layer;
    n.nailExternalType = kind;
    n.bindNailId = std::move(bound);
    return n;
}

// Screws standing under no plank, one box of colour 0 with a hole for each
// and five free holes.
GameChildLevelData Level(std::vector<GameNailData> screws) {
    GameChildLevelData level;
    level.freeHoleCount = 5;
    // One hole more than there are screws, so collecting all of them still leaves a hole empty.
    // The size has to be read here, before the vector is moved from on the next line.
    level.gameNailBoxData.push_back({0, std::vector<NailType>(screws.size() + 1, NailType::Cross)});
    level.allUnderNailData = std::move(screws);
    return level;
}

// Collects the error lines logged during its lifetime; lower levels are ignored. The sink captures
// this, so the object must stay where it was built and takes the sink out again in its destructor.
struct CapturedLog {
    CapturedLog() {
        mToken = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~CapturedLog() { Engine::RemoveLogSink(mToken); }
    std::vector<std::string> errors;

private:
    int mToken = 0;
};

// A board on a canvas, its origin at the canvas centre (360, 640).
struct Table {
    Table() {
        h.SetScreenSize(720, 1280);  // the board's screen fit depends on it
        Engine::Canvas* canvas = h.MakeCanvas();
        root = Tavol::Testing::MakePuzzleRoot(*canvas);
        play = root->AddComponent<GamePlayController>();
        GamePlayController::Hooks hooks;
        // The hook records paths instead of playing them, which lets SoundCount tell how often a
        // chain broke. It captures this, so a Table is not to be copied or moved.
        hooks.playSound = [this](std::string_view path) { sounds.emplace_back(path); };
        play->SetHooks(hooks);
        play->Init(arch);
    }

    void Start(const GameChildLevelData& level) {
        // The tests mostly pass a temporary. The copy lives as long as the table, so what
        // StartLevel receives is still there while the board runs, whatever happens to the
        // argument. A second Start overwrites it with the new level.
        mLevel = level;
        play->StartLevel(mLevel);
        // Every test therefore begins on a board that has already run two frames, not at the
        // instant of building.
        h.StepFrames(2);
    }

    GameChainController& Chains() const { return play->Chains(); }
    GameNail& Nail(const std::string& id) const {
        GameNail* nail = play->Logical().GetNailByNailId(id);
        EXPECT_NE(nail, nullptr) << id;
        return *nail;
    }
    // Taps the screw (its view's click handler) when it is still on the
    // board and takes a tap, then runs the frame.
    void Tap(const std::string& id) {
        // A screw that is already flying, collected or not clickable is left alone without a
        // failure, so tests may tap a screw that its partner has already taken along. The frame
        // runs either way, which keeps the frame count of a replay the same.
        GameNail& nail = Nail(id);
        if (nail.CurView() && !nail.IsNailMoving && !nail.BeenCollected() && nail.ClickEnabled()) nail.OnClickNail();
        h.StepFrames(1);
    }
    int SoundCount(std::string_view path) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string(path)));
    }

    // Declared first and so destroyed last, after the architecture and the level copy. The root
    // and play pointers below own nothing.
    Harness h;
    BareArchitecture arch;
    GameObject* root = nullptr;
    GamePlayController* play = nullptr;
    std::vector<std::string> sounds;

private:
    GameChildLevelData mLevel;
};

glm::vec2 XY(const GameObject* o) { return glm::vec2(o->GetTransform().Position()); }

// The largest gap between the two sides of any pin of the string.
float WorstPinGap(const std::vector<Engine::Handle<GameObject>>& links, GameObject* endAnchor) {
    // Each hinge has an anchor on its own body and one on the body it is connected to; their
    // distance in world space is how far the pin has been pulled apart. Objects that are gone or
    // have no active hinge add nothing, so a string without active hinges also gives 0. The end
    // anchor is passed separately because it is not in the link list.
    float worst = 0;
    auto check = [&worst](GameObject* o) {
        if (!o) return;
        if (auto* hinge = o->GetComponent<Engine::HingeJoint2D>(); hinge && hinge->IsActiveJoint())
            worst = std::max(worst, glm::distance(hinge->WorldAnchor(), hinge->ConnectedWorldAnchor()));
    };
    for (const auto& link : links) check(link.Get());
    check(endAnchor);
    return worst;
}

// ---- Building

TEST(GameChainController, LinkCountFollowsTheGapBetweenTheScrews) {
    struct Case {
        float gap;
        int chainLinks;  // floor(gap / 16) + 1, at least 3
        int ropeLinks;   // floor(gap / 12) + 1, at least 3
    };
    // Gap 100 gives floor(6.25) + 1 = 7 chain links and floor(8.33) + 1 = 9 rope links. Gap 4
    // would give 1 of each and is raised to 3. Gap 240 divides evenly by both lengths and still
    // gets the extra link: 15 + 1 and 20 + 1.
    const Case cases[] = {{40, 3, 4}, {4, 3, 3}, {100, 7, 9}, {240, 16, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        Table t;
        // The chain runs along x and the rope along y with the same gap, so the count has to come
        // from the distance and not from one axis.
        t.Start(Level({Screw("c", -200, 0, NailExternalType::Chained, {"a"}), Screw("a", -200 + c.gap, 0),
                       Screw("r", 100, -200, NailExternalType::Connected, {"b"}), Screw("b", 100, -200 - c.gap)}));
        ASSERT_EQ(t.Chains().ChainCount(), 1u);
        ASSERT_EQ(t.Chains().CordCount(), 1u);
        // A chain is looked up by the screw at its bound end, since one Chained screw may hold
        // several. A rope is looked up by its Connected screw or, as checked below, by its bound
        // one.
        GameChain* chain = t.Chains().ChainByNailId("a");
        GameCord* cord = t.Chains().CordByParentNailId("r");
        ASSERT_NE(chain, nullptr);
        ASSERT_NE(cord, nullptr);
        EXPECT_EQ(chain->CircleCount(), c.chainLinks);
        EXPECT_EQ(static_cast<int>(chain->AllCircle().size()), c.chainLinks);
        EXPECT_EQ(cord->CircleCount(), c.ropeLinks);
        EXPECT_EQ(t.Chains().CordByNailId("b"), cord) << "the rope is found from either screw";
        // Under the rope-and-chain container of the tied screw's layer, on its physics layer.
        GameObject* container = t.play->Logical().GetGameCordLayerByOrder(0);
        EXPECT_EQ(chain->CurView()->Parent(), container);
        EXPECT_EQ(chain->CurView()->Find("ctn_chain_0")->Layer(), container->Layer());
        EXPECT_EQ(cord->CurView()->Find("ctn_cord_1")->Layer(), container->Layer());
    }
}

TEST(GameChainController, ChainIsLaidStraightBetweenItsScrewsAndHeldThere) {
    Table t;
    t.Start(Level({Screw("c", -150, 100, NailExternalType::Chained, {"a"}), Screw("a", 90, -60)}));
    GameChain* chain = t.Chains().ChainByNailId("a");
    ASSERT_NE(chain, nullptr);
    // World positions of the screw views, read before the two seconds run, so the later line check
    // is against where the chain was first laid.
    const glm::vec2 s = XY(t.Nail("c").CurView());
    const glm::vec2 e = XY(t.Nail("a").CurView());
    EXPECT_NEAR(glm::distance(XY(chain->Ctn_chain_start()), s), 0.0f, 0.5f);
    EXPECT_NEAR(glm::distance(XY(chain->Ctn_chain_end()), e), 0.0f, 0.5f);
    t.h.StepSeconds(2);
    // Every link still on the segment from screw to screw, the pins together.
    const glm::vec2 dir = glm::normalize(e - s);
    for (const auto& link : chain->AllCircle()) {
        // The offset from the start screw crossed with the unit direction is the link's distance
        // from the line in pixels, so the tolerance is 3 px to either side. It says nothing about
        // how far along the line the link sits.
        const glm::vec2 p = XY(link.Get()) - s;
        EXPECT_NEAR(p.x * dir.y - p.y * dir.x, 0.0f, 3.0f) << link->Name() << " off the line";
    }
    EXPECT_LT(WorstPinGap(chain->AllCircle(), chain->Ctn_chain_end()), 1.0f);
    EXPECT_FALSE(chain->IsBroken());
}

TEST(GameChainController, BadTieDataIsLoggedAndTheFirstTieKept) {
    struct Case {
        const char* name;
        std::vector<GameNailData> screws;
        size_t chains;
        size_t cords;
    };
    // Each case has one good tie beside the bad one, and the good one must survive. In the first,
    // the unknown id is skipped and the next id in the same list is still tied. In the others, a
    // second tie would claim a screw that already has one, or an id that two screws share, so the
    // count stays at 1.
    const Case cases[] = {
        {"bound id on no screw",
         {Screw("c", 0, 0, NailExternalType::Chained, {"ghost", "a"}), Screw("a", 100, 0)}, 1, 0},
        {"a screw ending two chains",
         {Screw("c1", 0, 0, NailExternalType::Chained, {"a"}), Screw("c2", 0, 100, NailExternalType::Chained, {"a"}),
          Screw("a", 100, 0)},
         1, 0},
        {"a Connected screw with two ropes",
         {Screw("r", 0, 0, NailExternalType::Connected, {"a", "b"}), Screw("a", 100, 0), Screw("b", -100, 0)}, 0, 1},
        {"a screw ending two ropes",
         {Screw("r1", 0, 0, NailExternalType::Connected, {"a"}), Screw("r2", 0, 100, NailExternalType::Connected, {"a"}),
          Screw("a", 100, 0)},
         0, 1},
        {"a repeated screw id",
         {Screw("r", 0, 0, NailExternalType::Connected, {"a"}), Screw("a", 100, 0), Screw("a", -100, 0)}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        // Made after the table and before Start, so that it catches what building the level logs
        // and not what setting up the board might.
        CapturedLog log;
        t.Start(Level(c.screws));
        EXPECT_EQ(t.Chains().ChainCount(), c.chains);
        EXPECT_EQ(t.Chains().CordCount(), c.cords);
        // Ropes are kept in two maps, one for each end. A refused rope must be missing from both,
        // otherwise the counts would differ.
        EXPECT_EQ(t.Chains().ParentCordCount(), c.cords);
        EXPECT_FALSE(log.errors.empty()) << "the bad tie is reported";
        // Every string made is in the board's containers, none left untracked.
        size_t views = 0;
        for (int layer = 0; layer < GameLogicalController::kLayerCount; ++layer)
            views += t.play->Logical().GetGameCordLayerByOrder(layer)->ChildCount();
        // A string that was created and then refused would show up here as an extra child, even
        // though neither map knows it.
        EXPECT_EQ(views, c.chains + c.cords);
        t.h.StepSeconds(1);  // and the board runs on
    }
}

// ---- Chains

TEST(GameChainController, CollectingABoundScrewBreaksOnlyItsChainAndTheLinksFallAndAreRemoved) {
    Table t;
    // One Chained screw with two bound ids makes two separate chains, which are told apart by the
    // ids a and b.
    t.Start(Level({Screw("c", 0, 0, NailExternalType::Chained, {"a", "b"}), Screw("a", -150, 60),
                   Screw("b", 150, 60)}));
    ASSERT_EQ(t.Chains().ChainCount(), 2u);
    GameChain* toA = t.Chains().ChainByNailId("a");
    GameChain* toB = t.Chains().ChainByNailId("b");
    // The handle turns null when the view is destroyed, so it can still be asked after the chain
    // is gone. The plain toA pointer must not be read past that point.
    Engine::Handle<GameObject> viewA = toA->CurView();

    t.Tap("a");
    t.h.StepFrames(1);
    EXPECT_TRUE(toA->IsBroken()) << "broken as soon as its bound screw is booked";
    EXPECT_FALSE(toB->IsBroken());
    EXPECT_EQ(t.SoundCount(GameChainController::kChainBreakSound), 1);
    // A broken chain comes apart link by link: every hinge is switched off and let go of its
    // neighbour. The links stay in the list, so they can be followed while they fall. A rope
    // behaves differently and keeps its hinges.
    for (const auto& link : toA->AllCircle()) {
        auto* hinge = link->GetComponent<Engine::HingeJoint2D>();
        EXPECT_FALSE(hinge->Enabled());
        EXPECT_EQ(hinge->ConnectedBody(), nullptr);
    }
    // With a dynamic body the start anchor falls too, instead of staying behind at the screw.
    EXPECT_EQ(toA->Ctn_chain_start()->GetComponent<Engine::Rigidbody2D>()->BodyType(),
              Engine::RigidbodyType2D::Dynamic);

    const float startY = XY(toA->AllCircle()[1].Get()).y;
    t.h.StepFrames(20);
    ASSERT_TRUE(viewA.Get());
    EXPECT_LT(XY(toA->AllCircle()[1].Get()).y, startY - 20) << "the links fall";

    // The wall 1000 px below the board takes the whole chain.
    t.h.StepSeconds(3);
    EXPECT_EQ(t.Chains().ChainCount(), 1u);
    EXPECT_EQ(t.Chains().ChainByNailId("a"), nullptr);
    EXPECT_FALSE(viewA.Get()) << "the chain's view went with it";
    // The surviving chain must be the same object as before, not one rebuilt when the other was
    // removed.
    ASSERT_EQ(t.Chains().ChainByNailId("b"), toB);
    EXPECT_FALSE(toB->IsBroken());

    // The other bound screw breaks the other chain.
    t.Tap("b");
    t.h.StepSeconds(3);
    EXPECT_EQ(t.SoundCount(GameChainController::kChainBreakSound), 2);
    EXPECT_EQ(t.Chains().ChainCount(), 0u);
}

// ---- Ropes

TEST(GameChainController, RopeFollowsItsFlyingScrewAndBreaksOnceBothHaveLanded) {
    Table t;
    t.Start(Level({Screw("r", -120, -100, NailExternalType::Connected, {"b"}), Screw("b", 120, -100),
                   Screw("x", 0, -300)}));
    GameCord* cord = t.Chains().CordByParentNailId("r");
    ASSERT_NE(cord, nullptr);
    GameNail& r = t.Nail("r");
    GameNail& b = t.Nail("b");
    t.h.StepSeconds(1);  // the draped rope settles
    EXPECT_LT(WorstPinGap(cord->AllCircle(), cord->Ctn_cord_end()), 2.0f);
    auto* line = cord->CurView()->Find("line_renderer")->GetComponent<RopeLine>();
    ASSERT_NE(line, nullptr);
    // The screws are 240 apart, which by the link rule gives 21 links, so the line has 22 points
    // while the rope is whole. The last point is the end screw itself, not the last link.
    EXPECT_EQ(line->PositionCount(), cord->CircleCount() + 1) << "links, then the end screw";
    EXPECT_NEAR(glm::distance(glm::vec2(line->Positions().back()), XY(b.CurView())), 0.0f, 0.01f);

    t.Tap("b");
    bool sawFlight = false;
    int checkedSteps = 0;
    for (int frame = 0; frame < 90; ++frame) {
        // Frames and physics steps do not match one to one. Comparing the count before and after
        // the frame tells whether the anchors had a chance to move in it.
        const uint64_t steps = Engine::PhysicsWorld2D::Current().StepCount();
        t.h.StepFrames(1);
        if (cord->IsBroken()) {
            EXPECT_TRUE(r.IsCordCanBreaked && b.IsCordCanBreaked) << "broken only once both have landed";
            break;
        }
        // In flight means moving with the landed flag still down. Without seeing this at least
        // once, the anchor checks below might have run on a screw at rest.
        if (b.IsNailMoving && !b.IsCordCanBreaked) sawFlight = true;
        // A frame with a physics step: the anchors stand on the screws as
        // they stood at that step, so on the flying screw itself.
        if (Engine::PhysicsWorld2D::Current().StepCount() == steps) continue;
        ++checkedSteps;
        EXPECT_NEAR(glm::distance(cord->Ctn_cord_end()->GetComponent<Engine::Rigidbody2D>()->Position(),
                                  XY(cord->EndObj())),
                    0.0f, 0.05f)
            << "frame " << frame;
        EXPECT_NEAR(glm::distance(cord->Ctn_cord_start()->GetComponent<Engine::Rigidbody2D>()->Position(),
                                  XY(cord->StartObj())),
                    0.0f, 0.05f)
            << "frame " << frame;
        // A wide limit on purpose: the links lag behind a fast screw, and the check is that they
        // are dragged along at all, not that the pins stay tight.
        EXPECT_LT(WorstPinGap(cord->AllCircle(), cord->Ctn_cord_end()), 200.0f) << "the rope comes along";
    }
    EXPECT_TRUE(sawFlight);
    EXPECT_GT(checkedSteps, 10);

    // The Connected screw follows its partner (or is tapped); the rope breaks
    // at the first refresh after the second landing, and falls whole.
    t.Tap("r");
    for (int frame = 0; frame < 120 && !cord->IsBroken(); ++frame) {
        t.h.StepFrames(1);
        // Checked after each frame that leaves the rope whole: the state with both screws landed
        // and r collected may not outlast a frame.
        if (!cord->IsBroken()) EXPECT_FALSE(r.IsCordCanBreaked && b.IsCordCanBreaked && r.BeenCollected());
    }
    ASSERT_TRUE(cord->IsBroken());
    EXPECT_EQ(cord->Ctn_cord_end()->GetComponent<Engine::Rigidbody2D>()->BodyType(), Engine::RigidbodyType2D::Dynamic);
    // Taken while the rope still exists. The cord pointer is used up to the line check and not
    // after the wall has had time to remove the rope.
    Engine::Handle<GameObject> view = cord->CurView();
    t.h.StepFrames(30);
    EXPECT_LT(WorstPinGap(cord->AllCircle(), cord->Ctn_cord_end()), GameCord::kSingleCircleLength)
        << "it falls whole, still hinged";
    // The end point on the screw is dropped after the break, so the count goes from 22 to 21.
    // Otherwise the line would stretch from the falling rope up to the screw.
    EXPECT_EQ(line->PositionCount(), cord->CircleCount()) << "a fallen rope is drawn through its links only";

    t.h.StepSeconds(3);
    EXPECT_EQ(t.Chains().CordCount(), 0u) << "the wall removed it";
    EXPECT_EQ(t.Chains().ParentCordCount(), 0u) << "from both maps";
    EXPECT_FALSE(view.Get());
}

TEST(GameChainController, RopeStaysWholeWhileOnlyOneScrewHasLanded) {
    Table t;
    t.Start(Level({Screw("r", -120, -100, NailExternalType::Connected, {"b"}), Screw("b", 120, -100)}));
    GameCord* cord = t.Chains().CordByParentNailId("r");
    ASSERT_NE(cord, nullptr);
    GameNail& b = t.Nail("b");
    GameNail& r = t.Nail("r");
    // Only one landing: the other flag stays down.
    b.IsCordCanBreaked = true;
    // Several frames, to give the refresh more than one chance to break the rope wrongly on a
    // single flag.
    t.h.StepFrames(5);
    EXPECT_FALSE(cord->IsBroken());
    r.IsCordCanBreaked = true;
    t.h.StepFrames(1);
    EXPECT_TRUE(cord->IsBroken()) << "the first refresh after the second landing";
}

TEST(GameChainController, RopeWhoseScrewViewIsDestroyedDestroysItself) {
    Table t;
    t.Start(Level({Screw("r", -120, -100, NailExternalType::Connected, {"b"}), Screw("b", 120, -100)}));
    GameCord* cord = t.Chains().CordByParentNailId("r");
    ASSERT_NE(cord, nullptr);
    Engine::Handle<GameObject> view = cord->CurView();
    // The timer manager is shared by the whole board, so the test compares against the count
    // before the view goes. One fewer means the rope's own timer left and no other did.
    const size_t timers = Tavol::Framework::TimerManager::Instance()->TimerCount();
    t.play->DestroyNailView(t.Nail("b"));
    t.h.StepFrames(2);
    EXPECT_TRUE(cord->IsDestroyed());
    EXPECT_FALSE(view.Get());
    EXPECT_EQ(Tavol::Framework::TimerManager::Instance()->TimerCount(), timers - 1) << "its refresh timer went too";
}

TEST(GameChainController, RopeEndShakesWithARefusedScrewHead) {
    Table t;
    t.Start(Level({Screw("r", -120, -100, NailExternalType::Connected, {"b"}), Screw("b", 120, -100)}));
    GameCord* cord = t.Chains().CordByParentNailId("r");
    ASSERT_NE(cord, nullptr);
    GameNail& b = t.Nail("b");
    // The head is a child of the screw's view. A shake moves the head and leaves the view in
    // place, so the distance between them shows that it is shaking.
    GameObject* head = b.CurView()->Find("ctn_view");
    ASSERT_NE(head, nullptr);
    auto* endBody = cord->Ctn_cord_end()->GetComponent<Engine::Rigidbody2D>();
    b.NailShake();
    float moved = 0;
    for (int frame = 0; frame < 20; ++frame) {
        const uint64_t steps = Engine::PhysicsWorld2D::Current().StepCount();
        t.h.StepFrames(1);
        moved = std::max(moved, glm::distance(XY(head), XY(b.CurView())));
        // The anchor body catches up at a physics step, so frames without one are skipped; there
        // the head may already have moved on.
        if (Engine::PhysicsWorld2D::Current().StepCount() != steps)
            EXPECT_NEAR(glm::distance(endBody->Position(), XY(head)), 0.0f, 0.05f) << "frame " << frame;
    }
    // Keeps the test from passing on a head that never moved. A shake beyond 0.5 px is ten times
    // the 0.05 px allowed above, so a rope tied to the resting view could be told from one that
    // follows the head.
    EXPECT_GT(moved, 0.5f) << "the head shook off the view";

    // Set by hand to the head and back, the rope keeps to the same point.
    t.Chains().FollowNailHead(b, true);
    EXPECT_EQ(cord->EndObj(), head);
    t.Chains().FollowNailHead(b, false);
    EXPECT_EQ(cord->EndObj(), b.CurView());
    t.Chains().FollowNailHead(t.Nail("r"), true);
    EXPECT_EQ(cord->StartObj(), t.Nail("r").CurView()->Find("ctn_view"));
}

// ---- Clean-ups

TEST(GameChainController, ReviveCleanUpsAndTheLevelClearRemoveTheirStrings) {
    struct Case {
        const char* name;
        std::function<void(GameChainController&)> clean;
        size_t chainsLeft;
        size_t cordsLeft;
    };
    const Case cases[] = {
        {"ClearAllChain", [](GameChainController& c) { c.ClearAllChain(); }, 0, 2},
        {"ClearAllCord", [](GameChainController& c) { c.ClearAllCord(); }, 2, 0},
        {"ClearAll", [](GameChainController& c) { c.ClearAll(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        // Screw c makes two chains; r1 and r2 make one rope each. Starting with two of both kinds
        // shows that a clean-up takes all of its kind and leaves the other kind whole.
        t.Start(Level({Screw("c", 0, 0, NailExternalType::Chained, {"a", "b"}), Screw("a", -150, 60),
                       Screw("b", 150, 60), Screw("r1", -150, -200, NailExternalType::Connected, {"d1"}),
                       Screw("d1", -50, -200), Screw("r2", 50, -200, NailExternalType::Connected, {"d2"}),
                       Screw("d2", 150, -200)}));
        ASSERT_EQ(t.Chains().ChainCount(), 2u);
        ASSERT_EQ(t.Chains().CordCount(), 2u);
        auto* timers = Tavol::Framework::TimerManager::Instance();
        const size_t timersBefore = timers->TimerCount();
        c.clean(t.Chains());
        t.h.StepFrames(2);
        EXPECT_EQ(t.Chains().ChainCount(), c.chainsLeft);
        EXPECT_EQ(t.Chains().CordCount(), c.cordsLeft);
        EXPECT_EQ(t.Chains().ParentCordCount(), c.cordsLeft);
        // Each rope has one refresh timer and chains have none. ClearAllChain leaves 2 ropes, so
        // the count drops by 0; ClearAllCord and ClearAll leave none, so it drops by 2.
        EXPECT_EQ(timers->TimerCount(), timersBefore - (2 - c.cordsLeft)) << "rope timers removed with their ropes";
        size_t views = t.play->Logical().GetGameCordLayerByOrder(0)->ChildCount();
        EXPECT_EQ(views, c.chainsLeft + c.cordsLeft) << "the views are gone";
        // Collecting a screw of a removed chain finds nothing to break.
        t.Tap("a");
        t.h.StepSeconds(1);
        // The break sound is heard once after ClearAllCord, where the chain to a is still there,
        // and not at all after the two clean-ups that removed it.
        EXPECT_EQ(t.SoundCount(GameChainController::kChainBreakSound), c.chainsLeft ? 1 : 0);
    }
}

TEST(GameChainController, ClearingTheBoardAloneLeavesRopesThatNeverReadTheOldScrews) {
    // The level's screws go (the board was cleared without the chain
    // controller): every rope finds its screws gone and draws nothing new.
    Table t;
    t.Start(Level({Screw("r", -120, -100, NailExternalType::Connected, {"b"}), Screw("b", 120, -100)}));
    ASSERT_EQ(t.Chains().CordCount(), 1u);
    // Removes the screws while the chain controller still holds the rope, the reverse of the usual
    // dependency. The frames that follow let the rope's refresh run in that state.
    t.play->Logical().ClearAll();
    t.h.StepFrames(5);
    EXPECT_EQ(t.Chains().GetNail("r"), nullptr);
    // Clearing must also work on ropes whose screws are already gone, and the frame after it must
    // run without them.
    t.Chains().ClearAll();
    t.h.StepFrames(1);
}

TEST(GameChainController, ANewLevelReplacesTheOldStrings) {
    Table t;
    t.Start(Level({Screw("c", 0, 0, NailExternalType::Chained, {"a"}), Screw("a", -150, 60),
                   Screw("r", -150, -200, NailExternalType::Connected, {"d"}), Screw("d", -50, -200)}));
    ASSERT_EQ(t.Chains().ChainCount(), 1u);
    // The ids r and d are used again at other positions, so anything left from the first level
    // would clash with the new rope. One view in the container means the old chain and the old
    // rope both went.
    t.Start(Level({Screw("r", 100, 0, NailExternalType::Connected, {"d"}), Screw("d", 200, 0)}));
    EXPECT_EQ(t.Chains().ChainCount(), 0u);
    EXPECT_EQ(t.Chains().CordCount(), 1u);
    EXPECT_EQ(t.play->Logical().GetGameCordLayerByOrder(0)->ChildCount(), 1u);
    // Built again on the same board: still one rope, none left behind.
    CapturedLog log;
    // Building twice has to drop the existing strings first. If the old rope were still in the
    // maps, the new one would count as a second tie on the same screws and be logged as an error,
    // which the empty log rules out.
    t.Chains().CreateAllChain();
    t.h.StepFrames(1);
    EXPECT_EQ(t.Chains().CordCount(), 1u);
    EXPECT_EQ(t.play->Logical().GetGameCordLayerByOrder(0)->ChildCount(), 1u);
    EXPECT_TRUE(log.errors.empty());
    t.h.StepSeconds(1);
}

// ---- Loose links of a Chained screw's mark

TEST(ChainOnNail, ALooseLinkGoesOnlyAtADefaultLayerCollider) {
    struct Case {
        const char* name;
        int floorLayer;
        float gravityScale;
        bool destroyed;
    };
    const Case cases[] = {
        {"the wall's layer, falling slowly", Engine::PhysicsLayers::kDefault, 1, true},
        // Some 200 px a step by the wall: it would pass between two steps unseen.
        {"the wall's layer, falling as fast as a dropped link", Engine::PhysicsLayers::kDefault,
         ChainOnNail::kLinkGravityScale, true},
        {"another layer it meets", Engine::PhysicsLayers::NameToLayer("Water"), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        GameObject* floor = GameObject::Create("floor");
        floor->SetLayer(c.floorLayer);
        // Centred at -300 and 100 high, the floor spans -250 to -350. The link starts at the
        // origin and falls onto it.
        floor->GetTransform().SetPosition({0, -300, 0});
        floor->AddComponent<Engine::BoxCollider2D>()->SetSize({2000, 100});
        GameObject* link = GameObject::Create("link");
        link->SetLayer(Engine::kBoardLayerFirst);
        auto* body = link->AddComponent<Engine::Rigidbody2D>();
        body->SetMass(ChainOnNail::kLinkMass);
        body->SetGravityScale(c.gravityScale);
        auto* box = link->AddComponent<Engine::BoxCollider2D>();
        box->SetSize({14, 9});
        // As a trigger the link is not held up by the floor, so on the other layer it passes
        // through and keeps falling.
        box->SetIsTrigger(true);
        link->AddComponent<ChainOnNail>();
        // The handle shows whether the link destroyed itself. The body pointer belongs to the same
        // object and is read below just when the link is expected to survive.
        Engine::Handle<GameObject> handle = link;
        h.StepSeconds(1.5);
        EXPECT_EQ(!handle.Get(), c.destroyed);
        // The floor ends at -350, so a link below -400 has crossed it completely and was not
        // merely still on its way.
        if (!c.destroyed) EXPECT_LT(body->Position().y, -400.0f) << "it fell past the floor";
    }
}

// ---- Determinism

std::size_t StringsHash(const GameChainController& chains) {
    // The counts go in first, so two boards with no links left still differ if one of them holds
    // more strings.
    std::size_t seed = chains.ChainCount() * 31 + chains.CordCount();
    // The mix depends on order: the same links visited in another order give another hash. The
    // controller must therefore list its chains and ropes in the same order on every run.
    auto mix = [&seed](long long v) { seed ^= std::hash<long long>{}(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    auto links = [&mix](const std::vector<Engine::Handle<GameObject>>& list) {
        for (const auto& link : list)
            if (GameObject* o = link.Get()) {
                const glm::vec3 p = o->GetTransform().Position();
                // Positions are compared to a thousandth of a pixel: 12.3456 becomes 12346. Links
                // already destroyed are skipped and add nothing.
                mix(std::llround(p.x * 1000));
                mix(std::llround(p.y * 1000));
            }
    };
    for (GameChain* chain : chains.AllChain()) links(chain->AllCircle());
    for (GameCord* cord : chains.AllCord()) links(cord->AllCircle());
    return seed;
}

TEST(GameChainController, SameLevelAndTapsGiveTheSameStringsTwice) {
    const GameChildLevelData level =
        Level({Screw("c", 0, 0, NailExternalType::Chained, {"a", "b"}), Screw("a", -150, 60), Screw("b", 150, 60),
               Screw("r", -150, -200, NailExternalType::Connected, {"d"}), Screw("d", -50, -200),
               Screw("x", 150, -250)});
    // Each call builds its own table, so the second run starts from a fresh board and shares just
    // the constant level with the first.
    auto play = [&level] {
        Table t;
        t.Start(level);
        std::vector<std::size_t> hashes;
        // Each tap runs 1 frame and then 4 times 7, so 29 frames and 4 hashes. Six taps and the
        // final state give 25 hashes. The order breaks strings while others are still falling, and
        // a tap on a screw already taken along still costs its frame.
        for (const char* id : {"a", "d", "b", "x", "r", "c"}) {
            t.Tap(id);
            for (int i = 0; i < 4; ++i) {
                t.h.StepFrames(7);
                hashes.push_back(StringsHash(t.Chains()));
            }
        }
        t.h.StepSeconds(3);
        hashes.push_back(StringsHash(t.Chains()));
        return hashes;
    };
    const std::vector<std::size_t> first = play();
    const std::vector<std::size_t> second = play();
    // Comparing the whole lists shows where two runs part: a first difference at index 4 to 7, for
    // example, lies after the second tap, on d.
    EXPECT_EQ(first, second);
}

}  // namespace
