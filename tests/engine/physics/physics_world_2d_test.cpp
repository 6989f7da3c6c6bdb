/*
 * Exercises the 2D physics layer through its public components: objects are placed, colliders,
 * bodies and hinges are added, the world is stepped, and poses, events or query results are
 * checked. Each Harness brings a fresh world, reached through PhysicsWorld2D::Current(), so it has
 * to exist before any object is made. Steps advances that world directly, while the Harness calls
 * run whole frames, including the flush that frees destroyed objects. Positions and sizes are in
 * pixels, velocities in world units per second and angles in degrees.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/physics/physics_joint_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "tests/support/harness.h"

namespace {

using Engine::BoxCollider2D;
using Engine::CircleCollider2D;
using Engine::Collider2D;
using Engine::Collision2D;
using Engine::GameObject;
using Engine::HingeJoint2D;
using Engine::PhysicsLayers;
using Engine::PhysicsWorld2D;
using Engine::PolygonCollider2D;
using Engine::Rigidbody2D;
using Engine::RigidbodyType2D;
using Engine::RingCollider2D;
using Tavol::Testing::Harness;

constexpr int kDefault = 0;
// Board and nail layers are two runs of ten, 6 to 15 and 16 to 25, so Board(7) is 13 and Nail(9)
// is 25. `i` is not checked and should stay within 0 to 9.
constexpr int Board(int i) { return Engine::kBoardLayerFirst + i; }
constexpr int Nail(int i) { return Engine::kNailLayerFirst + i; }

// `pos` is a world position even under a parent: the object is parented first and SetPosition then
// works out the local offset.
GameObject* Place(const std::string& name, glm::vec3 pos, int layer = kDefault, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetPosition(pos);
    o->SetLayer(layer);
    return o;
}

// `size` is the full width and height, so a box 260 wide reaches 130 px to either side of its
// object.
BoxCollider2D* AddBox(GameObject* o, glm::vec2 size) {
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return box;
}

// Callers may add the collider before or after the body, or put it on a child; the tests below use
// all of these.
Rigidbody2D* AddBody(GameObject* o, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    auto* body = o->AddComponent<Rigidbody2D>();
    body->SetBodyType(type);
    return body;
}

// Steps the world without running a frame. Objects given to Destroy are therefore not freed here;
// a test that needs them gone calls h.StepFrames.
void Steps(int n) {
    for (int i = 0; i < n; ++i) PhysicsWorld2D::Current().Step();
}

// --- Stepping and gravity

TEST(PhysicsWorld2D, FreeFallMatchesTheFixedStepIntegration) {
    Harness h;
    GameObject* ball = Place("ball", {0, 0, 0});
    ball->AddComponent<CircleCollider2D>()->SetRadius(20);
    Rigidbody2D* body = AddBody(ball);
    Steps(50);
    // Box2D integrates velocity first: after n steps y = -g dt^2 n (n + 1) / 2.
    const double dt = 1.0 / 50.0, n = 50.0;
    // With dt = 0.02 and n = 50 this is 9.81 * 0.51 = 5.003 units down. The textbook g t^2 / 2
    // gives 4.905, a gap far wider than the half pixel allowed, so the formula has to follow the
    // integrator.
    const double expected = -9.81 * dt * dt * n * (n + 1.0) / 2.0 * Engine::kPixelsPerUnit;
    EXPECT_NEAR(body->Position().y, expected, 0.5);
    EXPECT_NEAR(ball->GetTransform().Position().y, expected, 0.5) << "the transform follows the body";
    // Positions are in pixels but velocity is not scaled: 50 steps of 0.02 s at 9.81 add up to
    // 9.81.
    EXPECT_NEAR(body->LinearVelocity().y, -9.81, 1e-3) << "velocity in world units per second";
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, 0.0f);
}

TEST(PhysicsWorld2D, FrameTimeIsCutIntoWholeFixedStepsWithACapPerFrame) {
    struct Case {
        double frameSeconds;
        int frames;
        uint64_t steps;
    };
    // Time left over from a frame carries into the next one. Sixty additions of 1/60 can land just
    // under a second, which must still give 50 steps. A frame of 1/3 s holds 16 whole steps, of
    // which 8 run.
    const Case cases[] = {
        {1.0 / 60.0, 60, 50},  // a second of 60 Hz frames: 50 steps, none lost to rounding
        {1.0 / 50.0, 10, 10},
        {1.0 / 120.0, 5, 2},   // 5/120 s holds two whole steps
        {1.0 / 3.0, 1, 8},     // a long hitch runs at most 8 steps, the rest is dropped
    };
    for (const Case& c : cases) {
        // A new Harness per case starts the step count and the leftover time at zero.
        Harness h;
        PhysicsWorld2D& world = PhysicsWorld2D::Current();
        for (int i = 0; i < c.frames; ++i) h.StepFrame(c.frameSeconds);
        EXPECT_EQ(world.StepCount(), c.steps) << "frames of " << c.frameSeconds << " s";
    }
}

TEST(PhysicsWorld2D, FixedStepHooksRunBeforeEachStepUntilUnsubscribed) {
    Harness h;
    PhysicsWorld2D& world = PhysicsWorld2D::Current();
    GameObject* o = Place("plank", {0, 0, 0});
    AddBox(o, {100, 20});
    Rigidbody2D* body = AddBody(o);
    body->SetGravityScale(0.0f);
    int calls = 0;
    // The subscription object keeps the hook alive, so it must be held for as long as the calls
    // are wanted.
    Engine::Subscription hook = world.AddFixedStepHook([&] {
        ++calls;
        // Adds one unit per second in each step. Had a push come after its step, or been lost, the
        // sum after 25 steps would not be 25.
        body->SetLinearVelocity(body->LinearVelocity() + glm::vec2(1.0f, 0.0f));  // a per-step push
    });
    h.StepSeconds(0.5);
    EXPECT_EQ(calls, 25);
    EXPECT_NEAR(body->LinearVelocity().x, 25.0f, 1e-3f) << "each push took effect in its step";
    // Ends the subscription; the next half second steps as before but leaves the counter at 25.
    hook.Reset();
    h.StepSeconds(0.5);
    EXPECT_EQ(calls, 25);
}

// The first Harness is closed by its scope before the second starts, so only one app exists at a
// time.
TEST(PhysicsWorld2D, EachAppGetsAFreshWorld) {
    uint64_t before;
    {
        Harness h;
        // No Rigidbody2D is added, yet the world counts one body: a lone collider gets a body to
        // carry it.
        Place("a", {0, 0, 0})->AddComponent<CircleCollider2D>();
        Steps(3);
        // Read inside the scope because the world goes with its Harness.
        before = PhysicsWorld2D::Current().StepCount();
        EXPECT_EQ(PhysicsWorld2D::Current().BodyCount(), 1u);
    }
    Harness h;
    EXPECT_EQ(before, 3u);
    EXPECT_EQ(PhysicsWorld2D::Current().StepCount(), 0u);
    EXPECT_EQ(PhysicsWorld2D::Current().BodyCount(), 0u);
}

// --- Hinges and the plank on its screws

struct Plank {
    GameObject* object;
    Rigidbody2D* body;
};

// The plank is 260 by 64 and centred on `pos`, so hinge anchors at -100 and 100 lie 30 px inside
// its ends. On a board layer it passes through other planks by default.
Plank MakePlank(glm::vec2 pos, int layer = Board(0)) {
    GameObject* o = Place("plank", {pos, 0}, layer);
    AddBox(o, {260, 64});
    Rigidbody2D* body = AddBody(o);
    body->SetAngularDamping(2.0f);  // so the swing dies down within the test
    return {o, body};
}

TEST(PhysicsWorld2D, PlankOnOneHingeSwingsAndSettlesBelowIt) {
    Harness h;
    Plank p = MakePlank({0, 0});
    auto* hinge = p.object->AddComponent<HingeJoint2D>();
    // With no connected body set, the other end of the hinge is the world itself, at the place
    // where the anchor stands when the pin is made.
    hinge->SetAnchor({-100, 0});  // a world pin, 100 px left of the centre
    // Fifteen seconds, so that the damped swing has time to come to rest.
    Steps(50 * 15);
    const glm::vec2 pin(-100, 0);
    const glm::vec2 c = p.body->Position();
    EXPECT_NEAR(glm::distance(c, pin), 100.0f, 1.0f) << "held at the pin";
    EXPECT_NEAR(c.x, pin.x, 2.0f) << "hangs straight below";
    EXPECT_LT(c.y, -95.0f);
    EXPECT_NEAR(std::fabs(p.body->AngularVelocity()), 0.0f, 1.0f) << "settled";
    // The plank starts with its centre to the right of the pin and ends with it underneath, a
    // quarter turn clockwise. Euler angles read in the range 0 to 360, so -90 appears as 270.
    const float turn = p.object->GetTransform().EulerAngles().z;
    EXPECT_NEAR(turn, 270.0f, 1.5f) << "the transform turned with the body";
    EXPECT_NEAR(hinge->ConnectedAnchor().x, -100.0f, 1e-3f) << "the world pin was taken where the anchor stood";
}

TEST(PhysicsWorld2D, PlankOnTwoHingesStaysAndFallsWhenBothAreGone) {
    Harness h;
    Plank p = MakePlank({0, 0});
    auto* left = p.object->AddComponent<HingeJoint2D>();
    left->SetAnchor({-100, 0});
    auto* right = p.object->AddComponent<HingeJoint2D>();
    right->SetAnchor({100, 0});
    Steps(100);
    EXPECT_NEAR(p.body->Position().y, 0.0f, 1.0f);
    EXPECT_NEAR(p.body->Rotation(), 0.0f, 0.5f);
    EXPECT_EQ(PhysicsWorld2D::Current().JointCount(), 2u);

    // Destroy only marks the component; its joint goes at the flush, which is why a frame is run
    // before counting.
    Engine::Destroy(right);
    h.StepFrames(1);  // the flush removes the joint
    EXPECT_EQ(PhysicsWorld2D::Current().JointCount(), 1u);
    Steps(100);
    EXPECT_LT(p.body->Position().y, -50.0f) << "swings down on the left hinge";
    // The distance to the left pin must still be 100 px: the plank swung about it and did not slip
    // off.
    EXPECT_NEAR(glm::distance(p.body->Position(), glm::vec2(-100, 0)), 100.0f, 1.0f);

    // Switching off needs no flush. The joint lets go for the plain steps that follow.
    left->SetEnabled(false);
    const float y = p.body->Position().y;
    Steps(50);
    EXPECT_LT(p.body->Position().y, y - 300.0f) << "falls free without a hinge";
}

TEST(PhysicsWorld2D, HingeJoinsTwoBodiesAtTheAnchorAndHonoursLimits) {
    Harness h;
    GameObject* top = Place("top", {0, 0, 0});
    AddBox(top, {20, 20});
    AddBody(top, RigidbodyType2D::Static);
    GameObject* link = Place("link", {0, -16, 0});
    AddBox(link, {10, 16});
    Rigidbody2D* linkBody = AddBody(link);
    auto* hinge = link->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(top->GetComponent<Rigidbody2D>());
    // The anchor is in the link's space: -16 + 8 puts the pin at y = -8. The top body stands at
    // the origin, so ConnectedAnchor must read -8 as well.
    hinge->SetAnchor({0, 8});
    hinge->SetLimits(true, -10, 10);
    // A hard spin, two turns a second, that would carry the link far past 10 degrees if the limit
    // did not stop it.
    linkBody->SetAngularVelocity(720);
    Steps(100);
    EXPECT_TRUE(hinge->IsActiveJoint());
    EXPECT_LE(std::fabs(hinge->JointAngle()), 11.0f) << "the limit holds";
    EXPECT_NEAR(hinge->ConnectedAnchor().y, -8.0f, 1e-3f) << "in the connected body's space";
    // The link's centre is 8 px from the pin, so at the 10 degree limit it moves about 8 * sin(10)
    // = 1.4 px, within the 2 px allowed.
    EXPECT_NEAR(glm::distance(linkBody->Position(), glm::vec2(0, -16)), 0.0f, 2.0f);
}

// The board as the game builds it: a plank on its own layer hangs on the ring
// of one hole around a static screw, and passes through the other screws.
TEST(PhysicsWorld2D, PlankHangsOnTheRingOfItsLastScrewAndPassesOtherScrews) {
    Harness h;
    auto screw = [](const char* name, glm::vec2 at, int layer) {
        GameObject* s = Place(name, {at, -1}, layer);
        s->AddComponent<CircleCollider2D>()->SetRadius(12);
        return s;
    };
    // Shares the layer of the plank's rings, which is what lets a ring catch it; by default the
    // plank's own box collides with no screw.
    screw("holding", {-100, 0}, Nail(0));
    screw("other plank's", {100, -150}, Nail(0));  // straight in the way of the swing
    screw("under the board", {0, -60}, Board(0));
    // Stands in the plank's way but on the next nail layer, so neither the box nor the ring may
    // touch it.
    screw("higher layer", {-100, -110}, Nail(1));

    Plank p = MakePlank({0, 0});
    // The hole has no body of its own, so its ring joins the plank's body and carries the plank's
    // weight.
    GameObject* hole = Place("hole", {-100, 0, 0}, Nail(0), p.object);
    // The ring's inner radius of 16 around a screw of radius 12 leaves 4 px of play, so the checks
    // below allow 8 px where the hinge test allowed 1.
    hole->AddComponent<RingCollider2D>()->SetRing(16, 26);
    GameObject* otherHole = Place("hole 2", {100, 0, 0}, Nail(0), p.object);
    otherHole->AddComponent<RingCollider2D>()->SetRing(16, 26);
    otherHole->GetComponent<RingCollider2D>()->SetEnabled(false);  // its screw has left

    Steps(50 * 15);
    const glm::vec2 c = p.body->Position();
    EXPECT_LT(c.y, -80.0f) << "swung down";
    EXPECT_NEAR(c.x, -100.0f, 8.0f) << "hangs below the holding screw";
    EXPECT_NEAR(glm::distance(c, glm::vec2(-100, 0)), 100.0f, 8.0f) << "held by the ring";

    // Nothing else holds the plank: the other ring is already off, and the box collides with
    // neither the screws nor the shape on its own board layer.
    hole->GetComponent<RingCollider2D>()->SetEnabled(false);  // the last screw leaves
    Steps(100);
    EXPECT_LT(p.body->Position().y, -800.0f) << "falls past everything";
}

// --- Layers and the collision matrix

TEST(PhysicsWorld2D, DefaultMatrixSeparatesPlanksAndKeepsEachLayersScrewsTogether) {
    Harness h;
    PhysicsWorld2D& w = PhysicsWorld2D::Current();
    struct Case {
        int a, b;
        bool collide;
    };
    // The default rules: board layers collide with no board or nail layer, not even their own; a
    // nail layer collides with itself but with no other nail layer; the layers outside the two
    // runs collide with everything.
    const Case cases[] = {
        {kDefault, kDefault, true},   {kDefault, Board(3), true}, {kDefault, Nail(9), true},
        {Board(0), Board(0), false},  {Board(0), Board(9), false}, {Board(2), Nail(2), false},
        {Board(2), Nail(5), false},   {Nail(4), Nail(4), true},    {Nail(4), Nail(5), false},
        {5, Nail(0), true},           {26, Board(0), true},        {31, 31, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.GetLayerCollision(c.a, c.b), c.collide) << c.a << " with " << c.b;
        EXPECT_EQ(w.GetLayerCollision(c.b, c.a), c.collide) << "symmetric: " << c.b << " with " << c.a;
    }
    // Valid layers are 0 to 31; a number outside answers false instead of indexing the matrix.
    EXPECT_FALSE(w.GetLayerCollision(-1, 0));
    EXPECT_FALSE(w.GetLayerCollision(0, 32));
}

TEST(PhysicsWorld2D, BoxesDropOntoAFloorOnlyWhereTheMatrixSaysSo) {
    struct Case {
        int box, floor;
        bool rests;
    };
    // The floor's top is at -100 + 20 = -80 and the box is 30 px from centre to edge, so a box
    // that rests does so at y = -50.
    const Case cases[] = {
        {Board(1), kDefault, true},  // the wall catches planks
        {Board(1), Board(1), false}, {Board(1), Board(4), false}, {Nail(1), Nail(1), true},
        {Nail(1), Nail(2), false},   {Board(1), Nail(1), false},
    };
    for (const Case& c : cases) {
        Harness h;
        GameObject* floor = Place("floor", {0, -100, 0}, c.floor);
        AddBox(floor, {600, 40});
        GameObject* box = Place("box", {0, 0, 0}, c.box);
        AddBox(box, {60, 60});
        Rigidbody2D* body = AddBody(box);
        // Two seconds of fall: a box that passes through is far below -300 by then, so the two
        // outcomes cannot be confused.
        Steps(100);
        if (c.rests)
            EXPECT_NEAR(body->Position().y, -50.0f, 2.0f) << c.box << " on " << c.floor;
        else
            EXPECT_LT(body->Position().y, -300.0f) << c.box << " through " << c.floor;
    }
}

TEST(PhysicsWorld2D, MatrixAndLayerChangesApplyToExistingShapes) {
    Harness h;
    PhysicsWorld2D& w = PhysicsWorld2D::Current();
    GameObject* floor = Place("floor", {0, -100, 0}, Board(0));
    AddBox(floor, {600, 40});
    GameObject* box = Place("box", {0, 0, 0}, Board(0));
    BoxCollider2D* shape = AddBox(box, {60, 60});
    Rigidbody2D* body = AddBody(box);
    // Set after both shapes exist. The new rule has to reach shapes already in the world, not just
    // those made later.
    w.SetLayerCollision(Board(0), Board(0), true);
    EXPECT_TRUE(w.GetLayerCollision(Board(0), Board(0)));
    Steps(60);
    EXPECT_NEAR(body->Position().y, -50.0f, 2.0f) << "collides once the matrix allows it";
    // Only the pair Board(0) with Board(0) was switched on, so moving the box to Board(1) drops it
    // through the floor it rests on.
    box->SetLayer(Board(1));  // planks of two layers pass each other
    Steps(60);
    EXPECT_LT(body->Position().y, -150.0f);
    // Queries follow the new layer too.
    const glm::vec2 at = body->Position();
    EXPECT_EQ(w.OverlapPoint(at, PhysicsLayers::Bit(Board(1))), shape);
    EXPECT_EQ(w.OverlapPoint(at, PhysicsLayers::Bit(Board(0))), nullptr);
    // The many-points query is asked as well, because it finds its shapes by another route than
    // OverlapPoint and must see the new layer too.
    EXPECT_TRUE(w.AnyOverlapPoints(std::span(&at, 1), PhysicsLayers::Bit(Board(1)), [](const Collider2D&) { return true; }));
    EXPECT_FALSE(w.AnyOverlapPoints(std::span(&at, 1), PhysicsLayers::Bit(Board(0)), [](const Collider2D&) { return true; }));
    // Returns to the default matrix, which undoes the pair switched on above.
    w.ResetLayerCollisions();
    EXPECT_FALSE(w.GetLayerCollision(Board(0), Board(0)));
}

TEST(PhysicsLayers, NamesAndMasks) {
    EXPECT_EQ(PhysicsLayers::Name(0), "Default");
    EXPECT_EQ(PhysicsLayers::Name(Board(0)), "Board_0");
    EXPECT_EQ(PhysicsLayers::Name(Board(9)), "Board_9");
    EXPECT_EQ(PhysicsLayers::Name(Nail(3)), "Nail_3");
    // A number past the last layer gives an empty name instead of an error.
    EXPECT_EQ(PhysicsLayers::Name(40), "");
    EXPECT_EQ(PhysicsLayers::NameToLayer("Board_7"), 13);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Nail_9"), 25);
    EXPECT_EQ(PhysicsLayers::NameToLayer("nope"), -1);
    EXPECT_EQ(PhysicsLayers::NameToLayer(""), -1) << "unnamed layers are not found by the empty name";
    // Names that match no layer add no bit: "Default" is bit 0, "Board_1" is bit 7, and "missing"
    // is dropped.
    EXPECT_EQ(PhysicsLayers::Mask({"Default", "Board_1", "missing"}), (1u << 0) | (1u << 7));
}

// --- Queries

struct Stack {
    Collider2D* lowPlank;   // layer 0 plank, z 0
    Collider2D* screw;      // a layer 0 plank's screw, z -1
    Collider2D* highPlank;  // layer 2 plank, z -4
};

// Makes three shapes that all cover the origin at different depths; the smaller z is nearer the
// viewer. The low plank spans x from -130 to 130 and the high one from -80 to 180, so each also
// has a stretch where it lies alone.
Stack MakeStack() {
    Stack s;
    s.lowPlank = AddBox(Place("low plank", {0, 0, 0}, Board(0)), {260, 64});
    GameObject* screw = Place("screw", {0, 0, -1}, Nail(0));
    auto* circle = screw->AddComponent<CircleCollider2D>();
    circle->SetRadius(26);
    s.screw = circle;
    s.highPlank = AddBox(Place("high plank", {50, 0, -4}, Board(2)), {260, 64});
    return s;
}

TEST(PhysicsWorld2D, PointQueryReturnsTheColliderNearestTheViewerWithinTheMask) {
    Harness h;
    Stack s = MakeStack();
    PhysicsWorld2D& w = PhysicsWorld2D::Current();
    struct Case {
        glm::vec2 point;
        uint32_t mask;
        Collider2D* expected;
    };
    // The same point is asked with shrinking masks, which takes the top shape away one at a time
    // and uncovers the next. At x = -120 and x = 170 only one plank is there at all.
    const Case cases[] = {
        {{0, 0}, Engine::kAllLayers, s.highPlank},
        {{0, 0}, ~PhysicsLayers::Bit(Board(2)), s.screw},
        {{0, 0}, PhysicsLayers::Bit(Board(0)), s.lowPlank},
        {{-120, 0}, Engine::kAllLayers, s.lowPlank},  // only the low plank reaches there
        {{170, 0}, Engine::kAllLayers, s.highPlank},
        {{0, 200}, Engine::kAllLayers, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.OverlapPoint(c.point, c.mask), c.expected) << c.point.x << ", " << c.point.y;
    const std::vector<Collider2D*> all = w.OverlapPointAll({0, 0});
    // The size is asserted first because the lines below index the result. The order runs from the
    // nearest shape to the farthest.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], s.highPlank);
    EXPECT_EQ(all[1], s.screw);
    EXPECT_EQ(all[2], s.lowPlank);
}

TEST(PhysicsWorld2D, PointQueryBreaksDepthTiesByTheBoardStackThenTheOlderCollider) {
    // Without depth, a screw of a lower board layer must still come under a
    // plank of a higher one, although its physics layer number is larger.
    const std::vector<int> bottomToTop = {kDefault, Board(0), Nail(0), Board(1), Nail(1), Board(3), Nail(3), Board(9)};
    for (size_t lo = 0; lo < bottomToTop.size(); ++lo)
        for (size_t hi = lo + 1; hi < bottomToTop.size(); ++hi) {
            // Each pair gets its own world, so shapes of earlier pairs cannot answer the query.
            Harness h;
            PhysicsWorld2D& w = PhysicsWorld2D::Current();
            // The lower shape is made first. Age alone would favour it, so the other one winning
            // shows that the board stack is compared before age.
            Collider2D* low = AddBox(Place("low", {0, 0, 0}, bottomToTop[lo]), {100, 100});
            Collider2D* high = AddBox(Place("high", {0, 0, 0}, bottomToTop[hi]), {100, 100});
            EXPECT_EQ(w.OverlapPoint({0, 0}), high) << bottomToTop[hi] << " over " << bottomToTop[lo];
            EXPECT_EQ(w.OverlapPointAll({0, 0}).back(), low);
        }
    Harness h;
    PhysicsWorld2D& w = PhysicsWorld2D::Current();
    // Same depth and same layer leave just the age to decide, and the older collider comes first.
    Collider2D* first = AddBox(Place("first", {0, 0, 0}, Board(1)), {100, 100});
    Collider2D* second = AddBox(Place("second", {0, 0, 0}, Board(1)), {100, 100});
    const std::vector<Collider2D*> all = w.OverlapPointAll({0, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], second);
}

TEST(PhysicsWorld2D, RaycastReportsAShapeThatContainsItsStart) {
    Harness h;
    Stack s = MakeStack();
    PhysicsWorld2D& w = PhysicsWorld2D::Current();
    // The ray starts inside all three shapes, which counts as a hit at distance 0 on the one
    // nearest the viewer.
    const Engine::RaycastHit2D inside = w.Raycast({0, 0}, {0, -1});
    EXPECT_EQ(inside.collider, s.highPlank) << "the start lies in three shapes; the nearest is hit";
    EXPECT_FLOAT_EQ(inside.distance, 0.0f);

    // The direction has length 2 on purpose. The distance still comes back in pixels, from -500 to
    // the plank's edge at -130, which is 370, so the vector's length does not scale it.
    const Engine::RaycastHit2D outside = w.Raycast({-500, 0}, {2, 0}, PhysicsWorld2D::kUnlimited,
                                                   PhysicsLayers::Bit(Board(0)));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside.collider, s.lowPlank);
    EXPECT_NEAR(outside.distance, 370.0f, 0.5f);
    EXPECT_NEAR(outside.point.x, -130.0f, 0.5f);
    EXPECT_NEAR(outside.normal.x, -1.0f, 1e-4f);
    // This ray ends at -200, short of the first edge at -130.
    EXPECT_FALSE(w.Raycast({-500, 0}, {1, 0}, 300.0f)) << "too short";
    EXPECT_FALSE(w.Raycast({-500, 0}, {-1, 0})) << "pointing away";
}

TEST(PhysicsWorld2D, QueriesSkipDisabledShapesAndOptionallyTriggers) {
    Harness h;
    PhysicsWorld2D& w = PhysicsWorld2D::Current();
    Stack s = MakeStack();
    s.screw->SetIsTrigger(true);
    // Takes the top shape away first, so that the screw, now a trigger, is the nearest left and
    // the trigger setting decides the answer.
    s.highPlank->SetEnabled(false);
    EXPECT_EQ(w.OverlapPoint({0, 0}), s.screw) << "triggers are seen by default";
    w.SetQueriesHitTriggers(false);
    EXPECT_EQ(w.OverlapPoint({0, 0}), s.lowPlank);
    w.SetQueriesHitTriggers(true);
    s.highPlank->SetEnabled(true);
    EXPECT_EQ(w.OverlapPoint({0, 0}), s.highPlank) << "switched on again";
    // Switching off the whole object hides its collider just as switching off the component does.
    s.highPlank->GetGameObject().SetActive(false);
    EXPECT_EQ(w.OverlapPoint({0, 0}), s.screw);
}

TEST(PhysicsWorld2D, OverlapCircleAndBoxFindWhatTheyTouch) {
    Harness h;
    PhysicsWorld2D& w = PhysicsWorld2D::Current();
    Collider2D* left = AddBox(Place("left", {-200, 0, 0}), {100, 100});
    Collider2D* right = AddBox(Place("right", {200, 0, 0}), {100, 100});
    Collider2D* ball = Place("ball", {0, 200, 0})->AddComponent<CircleCollider2D>();
    static_cast<CircleCollider2D*>(ball)->SetRadius(30);
    using V = std::vector<Collider2D*>;
    // The left box ends at x = -150. From -100 a radius of 60 reaches -160 and touches it; a
    // radius of 40 stops at -140.
    EXPECT_EQ(w.OverlapCircleAll({-100, 0}, 60), V{left});
    EXPECT_EQ(w.OverlapCircleAll({-100, 0}, 40), V{}) << "the corner region is 50 px away";
    // The inner edges are at -150 and 150. A width of 310 reaches 155 px each way and touches
    // both, 290 reaches 145 and touches neither. The comparison also checks the order of the
    // result.
    EXPECT_EQ(w.OverlapBoxAll({0, 0}, {310, 20}, 0), (V{left, right}));
    EXPECT_EQ(w.OverlapBoxAll({0, 0}, {290, 20}, 0), V{}) << "just short on both sides";
    // The ball's lowest point is y = 170. Turned by 90 degrees the box covers y from 90 to 110;
    // upright, in the next check, it covers 0 to 200.
    EXPECT_EQ(w.OverlapBoxAll({0, 100}, {20, 200}, 90), V{}) << "turned flat it misses the ball";
    EXPECT_EQ(w.OverlapBoxAll({0, 100}, {20, 200}, 0), V{ball});
    EXPECT_EQ(w.OverlapBoxAll({0, 0}, {900, 20}, 0, PhysicsLayers::Bit(Board(0))), V{}) << "masked out";
}

TEST(PhysicsWorld2D, ChildCollidersTakeTheirPlaceAndScaleUnderTheBody) {
    Harness h;
    GameObject* root = Place("root", {0, 0, 0});
    // Doubles everything below, so a world offset of 40 px is 20 px in the plank's space and a 20
    // px box becomes 40 px wide.
    root->GetTransform().SetLocalScale({2, 2, 1});
    GameObject* plank = Place("plank", {100, 0, 0}, kDefault, root);
    AddBody(plank, RigidbodyType2D::Kinematic);
    GameObject* child = Place("ctn_collider", {140, 0, 0}, kDefault, plank);  // 20 local px right of the plank
    auto* box = AddBox(child, {20, 20});
    // The child has no body, so the collider attaches to the one on its parent.
    EXPECT_EQ(box->AttachedRigidbody(), plank->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(box->OverlapPoint({140 + 19, 0})) << "20 px wide at scale 2 reaches 20 px out";
    EXPECT_FALSE(box->OverlapPoint({140 + 21, 0}));
    // Width is now 20 * 2 * 3 = 120 px, 60 to either side, so a point 59 px out lies inside.
    child->GetTransform().SetLocalScale({3, 1, 1});
    // Transform changes are taken into the world by a step, so it has to come before the query.
    Steps(1);
    EXPECT_TRUE(box->OverlapPoint({140 + 59, 0})) << "a scale change is picked up";
    plank->GetTransform().SetPosition({300, 0, 0});
    Steps(1);
    EXPECT_TRUE(box->OverlapPoint({340, 0})) << "moving the transform moves the body";
    EXPECT_NEAR(plank->GetComponent<Rigidbody2D>()->Position().x, 300.0f, 1e-3f);
}

TEST(PhysicsWorld2D, BodiesOnUiRectanglesMoveTheirAnchoredPosition) {
    Harness h;
    GameObject* board = GameObject::Create("board");
    auto* boardRect = board->AddComponent<Engine::RectTransform>();
    boardRect->SetSizeDelta({720, 1280});
    boardRect->SetLocalPosition({0, 100, 0});
    GameObject* plank = board->CreateChild("plank");
    auto* rect = plank->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({260, 64});
    rect->SetAnchoredPosition({50, 0});
    AddBox(plank, {260, 64});
    Rigidbody2D* body = AddBody(plank);
    // The body lives in world space: the plank's anchored (50, 0) plus the board's offset of 100
    // gives (50, 100).
    EXPECT_NEAR(body->Position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(body->Position().y, 100.0f, 1e-3f) << "world position, through the parent";
    Steps(25);
    const float fallen = body->Position().y - 100.0f;
    EXPECT_LT(fallen, -50.0f);
    // The body's world y is brought back into the board's space, where the offset of 100 drops out
    // and just the fall remains.
    EXPECT_NEAR(rect->AnchoredPosition().y, fallen, 1e-2f) << "written back in the parent's space";
    EXPECT_NEAR(rect->AnchoredPosition().x, 50.0f, 1e-3f);
}

// --- Events

struct Recorded {
    std::string what;
    std::string other;
    // The world's step count when the handler ran, which gives the order of two events.
    uint64_t step;
    // The height of the receiving object at delivery, used to tell whether transforms were already
    // up to date.
    float selfY;
};

class EventLog : public Engine::Component, public Engine::PhysicsEvents2D {
public:
    std::vector<Recorded> events;
    // Optional reaction of a test. It runs after the event is stored, so the record is complete
    // even if the reaction destroys the object.
    std::function<void(const std::string&)> then;

    void OnCollisionEnter2D(const Collision2D& c) override { Add("collision enter", c.other); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("collision exit", c.other); }
    void OnTriggerEnter2D(Collider2D* other) override { Add("trigger enter", other); }
    void OnTriggerExit2D(Collider2D* other) override { Add("trigger exit", other); }

private:
    void Add(const std::string& what, Collider2D* other) {
        // `other` can be null, in which case a fixed name is stored instead of following the
        // pointer.
        events.push_back({what, other ? other->GetGameObject().Name() : "(gone)",
                          PhysicsWorld2D::Current().StepCount(), GetTransform().Position().y});
        // Calling an empty std::function throws, so logs without a reaction skip it.
        if (then) then(what);
    }
};

TEST(PhysicsWorld2D, TriggerEnterAndExitArriveOnceAfterTheStep) {
    Harness h;
    // A concave zone: Box2D sees several convex pieces, the game sees one trigger.
    GameObject* zone = Place("zone", {0, -200, 0});
    auto* shape = zone->AddComponent<PolygonCollider2D>();
    // A U shape, open at the top between x = -20 and 20. The ball falls at x = 60, through the
    // right arm and then the base, so it can cross from one convex piece into another on its way.
    shape->SetPath({{-100, -50}, {100, -50}, {100, 50}, {20, 50}, {20, 0}, {-20, 0}, {-20, 50}, {-100, 50}});
    shape->SetIsTrigger(true);
    // If the outline were a single piece, the test could not show that touches on several pieces
    // are merged.
    ASSERT_GT(shape->Pieces().size(), 1u);
    auto* zoneLog = zone->AddComponent<EventLog>();

    GameObject* ball = Place("ball", {60, 0, 0});
    ball->AddComponent<CircleCollider2D>()->SetRadius(10);
    AddBody(ball);
    auto* ballLog = ball->AddComponent<EventLog>();
    Steps(100);

    // Just one enter and one exit, though the ball passes through a shape made of several pieces.
    ASSERT_EQ(zoneLog->events.size(), 2u);
    EXPECT_EQ(zoneLog->events[0].what, "trigger enter");
    EXPECT_EQ(zoneLog->events[0].other, "ball");
    EXPECT_EQ(zoneLog->events[1].what, "trigger exit");
    ASSERT_EQ(ballLog->events.size(), 2u);
    EXPECT_EQ(ballLog->events[0].other, "zone");
    EXPECT_LT(ballLog->events[0].step, ballLog->events[1].step);
    // Delivered after the step ends: the ball's transform already shows where
    // the step took it, inside the zone's top edge.
    EXPECT_LT(ballLog->events[0].selfY, -140.0f);
}

TEST(PhysicsWorld2D, CollisionEventsReachTheBodyObjectAndTheChildColliderObject) {
    Harness h;
    GameObject* floor = Place("floor", {0, -100, 0});
    AddBox(floor, {600, 40});
    auto* floorLog = floor->AddComponent<EventLog>();
    GameObject* crate = Place("crate", {0, 0, 0});
    // The crate has the body and no shape; the shape sits on the child. This tells apart who
    // receives an event and who is named in it.
    AddBody(crate);
    auto* crateLog = crate->AddComponent<EventLog>();
    GameObject* part = Place("part", {0, 0, 0}, kDefault, crate);
    AddBox(part, {40, 40});
    auto* partLog = part->AddComponent<EventLog>();
    Steps(60);
    ASSERT_EQ(floorLog->events.size(), 1u);
    EXPECT_EQ(floorLog->events[0].what, "collision enter");
    // The floor is told of the object holding the collider, not of the crate that holds the body.
    EXPECT_EQ(floorLog->events[0].other, "part");
    // Both the body's object and the collider's own object are told, once each.
    ASSERT_EQ(crateLog->events.size(), 1u);
    ASSERT_EQ(partLog->events.size(), 1u);
    EXPECT_EQ(partLog->events[0].other, "floor");

    part->GetComponent<BoxCollider2D>()->SetEnabled(false);  // Box2D ends the touch
    // The exit is delivered by the next step, not from within SetEnabled.
    Steps(1);
    ASSERT_EQ(floorLog->events.size(), 2u);
    EXPECT_EQ(floorLog->events[1].what, "collision exit");
}

TEST(PhysicsWorld2D, HandlersMayDestroyAndSwitchOffObjectsDuringDelivery) {
    Harness h;
    GameObject* wall = Place("wall", {0, -100, 0});
    AddBox(wall, {600, 40});
    auto* wallLog = wall->AddComponent<EventLog>();
    std::vector<GameObject*> planks;
    for (int i = 0; i < 3; ++i) {
        // The three planks start at the same height above one wall, so their touches can fall into
        // the same step and be delivered in one round.
        GameObject* p = Place("plank " + std::to_string(i), {-200.0f + 200.0f * i, 0, 0}, Board(0));
        AddBox(p, {100, 40});
        AddBody(p);
        p->AddComponent<EventLog>()->then = [p](const std::string& what) {
            // Gone at once (body removed now) and marked for the flush.
            if (what == "collision enter") {
                // Removes the body while events are still being delivered, the case this test is
                // about. Destroy alone would leave it until the flush.
                p->SetActive(false);
                Engine::Destroy(p);
            }
        };
        planks.push_back(p);
    }
    wallLog->then = [&](const std::string& what) {
        // The wall is told of further planks after it was marked, since it lives until the flush.
        // The check keeps the debris to a single object.
        if (what != "collision enter" || wall->IsDestroyed()) return;
        Engine::Destroy(wall);
        // New things made during delivery join the world safely.
        GameObject* debris = Place("debris", {0, 500, 0});
        debris->AddComponent<CircleCollider2D>()->SetRadius(5);
        AddBody(debris);
    };
    Steps(60);
    EXPECT_GE(wallLog->events.size(), 1u);
    int enters = 0, exits = 0;
    for (const Recorded& r : wallLog->events) (r.what == "collision enter" ? enters : exits) += 1;
    EXPECT_EQ(enters, 3) << "one touch per plank";
    // The wall hears the end of each touch although it is itself marked as destroyed.
    EXPECT_EQ(exits, 3) << "switching a plank off ends its touch";
    // A plank has the enter alone: it was switched off by then and is not told of its own exit.
    for (GameObject* p : planks) EXPECT_EQ(p->GetComponent<EventLog>()->events.size(), 1u);
    h.StepFrames(1);  // the flush frees the planks and the wall
    EXPECT_EQ(h.Find("wall"), nullptr);
    Steps(10);
    EXPECT_EQ(PhysicsWorld2D::Current().BodyCount(), 1u) << "only the debris is left";
    // No contact may be left over from bodies that were removed during delivery.
    EXPECT_EQ(PhysicsWorld2D::Current().ContactCount(), 0u);
}

// --- Body types, mass and motion

TEST(PhysicsWorld2D, TypeSwitchDynamicKinematicDynamicKeepsMassAndMotionRules) {
    Harness h;
    GameObject* o = Place("box", {0, 0, 0});
    AddBox(o, {50, 50});
    Rigidbody2D* body = AddBody(o);
    body->SetMass(3.0f);
    Steps(10);
    EXPECT_LT(body->LinearVelocity().y, -1.0f);

    body->SetBodyType(RigidbodyType2D::Kinematic);
    // Read after the switch: a body turned kinematic keeps the speed it had and coasts on, no
    // longer pulled by gravity.
    const glm::vec2 v = body->LinearVelocity();
    Steps(10);
    EXPECT_NEAR(body->LinearVelocity().y, v.y, 1e-4f) << "no gravity on a kinematic body";
    // Stops the coasting, so that the next ten steps must leave the height exactly as it was.
    body->SetLinearVelocity({0, 0});
    const float y = body->Position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(body->Position().y, y);

    body->SetBodyType(RigidbodyType2D::Dynamic);
    // Clears any motion first, so the velocity read after the impulse is the impulse's alone.
    body->SetLinearVelocity({0, 0});
    body->SetGravityScale(0.0f);
    body->AddForce({3, 0}, Engine::ForceMode2D::Impulse);
    // An impulse acts at once, without a step: 3 / 3 kg = 1 unit per second. Had the mass been
    // lost in the switches, the result would differ.
    EXPECT_NEAR(body->LinearVelocity().x, 1.0f, 1e-4f) << "still 3 kg after the switches";
    body->SetGravityScale(1.0f);
    Steps(10);
    EXPECT_LT(body->Position().y, y - 10.0f) << "falls again";

    body->SetBodyType(RigidbodyType2D::Static);
    // A static body reports no velocity, whatever it had before.
    EXPECT_EQ(body->LinearVelocity(), glm::vec2(0.0f));
}

TEST(PhysicsWorld2D, ValuesSetBeforeTheBodyExistsAreApplied) {
    Harness h;
    GameObject* o = Place("link", {0, 0, 0});
    AddBox(o, {10, 10});
    Rigidbody2D* body = AddBody(o);
    body->SetMass(0.07f);
    body->SetGravityScale(0.0f);
    body->AddForce({0.07f * 50.0f, 0});  // one step of force: dv = F / m * dt = 1 unit/s
    body->SetAngularVelocity(90);
    // Read back before any step, so the value has to be kept until the body is there to take it.
    EXPECT_FLOAT_EQ(body->AngularVelocity(), 90.0f) << "degrees per second at the API";
    Steps(1);
    EXPECT_NEAR(body->LinearVelocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(body->AngularVelocity(), 90.0f, 1.0f);
    Steps(1);
    // Were the force still acting, the second step would bring the velocity to 2.
    EXPECT_NEAR(body->LinearVelocity().x, 1.0f, 1e-3f) << "a force lasts one step";
}

TEST(PhysicsWorld2D, KinematicMovePositionArrivesInOneStepAndPushesDynamicBodies) {
    Harness h;
    GameObject* pusher = Place("pusher", {0, 0, 0});
    AddBox(pusher, {40, 40});
    Rigidbody2D* k = AddBody(pusher, RigidbodyType2D::Kinematic);
    GameObject* ball = Place("ball", {60, 0, 0});
    ball->AddComponent<CircleCollider2D>()->SetRadius(15);
    Rigidbody2D* b = AddBody(ball);
    b->SetGravityScale(0.0f);
    Steps(1);
    // The pusher's right edge goes from 20 to 50 while the ball's left edge is at 45, so the move
    // must shove the ball aside.
    k->MovePosition({30, 0});
    // Position answers with the target at once, before the step that carries the body there.
    EXPECT_EQ(k->Position(), glm::vec2(30, 0));
    k->MoveRotation(45);
    Steps(1);
    EXPECT_NEAR(k->Position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(k->Rotation(), 45.0f, 1e-3f);
    EXPECT_EQ(k->LinearVelocity(), glm::vec2(0.0f)) << "the drive lasts one step";
    EXPECT_NEAR(pusher->GetTransform().Position().x, 30.0f, 1e-3f);
    // The pusher moves with real velocity during the step. A plain teleport would not have passed
    // any on.
    EXPECT_GT(b->LinearVelocity().x, 0.1f) << "the ball was pushed";
}

// The many-points test keeps its own picture of where the fixtures are; it
// must give the answer the single-point query gives from Box2D's tree after
// every kind of change: steps that move bodies, a jump of a transform, a
// layer change, a body switched off, a collider switched off, an object
// destroyed, an object added, triggers left out.
TEST(PhysicsWorld2D, ManyPointTestAgreesWithThePointQueryThroughMovesAndChanges) {
    Harness h;
    PhysicsWorld2D& w = PhysicsWorld2D::Current();
    // A fixed seed repeats the same shapes and points in every run, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const int layers[] = {Board(0), Board(1), Board(2), Board(3), Nail(0), Nail(1)};
    std::vector<GameObject*> objects;
    // The number alone settles layer, kind of shape, body and trigger, through remainders by 6, 3,
    // 4 and 11. Later lines rely on it: shape 8 and shape 12 have bodies, while shape 3 has none.
    auto addShape = [&](int i) {
        GameObject* o = Place("shape" + std::to_string(i), {uniform(-900, 900), uniform(-500, 500), 0},
                              layers[i % std::size(layers)]);
        o->GetTransform().SetEulerAngles({0, 0, uniform(0, 360)});
        switch (i % 3) {
            case 0: AddBox(o, {uniform(20, 300), uniform(20, 80)}); break;
            case 1: o->AddComponent<CircleCollider2D>()->SetRadius(uniform(10, 60)); break;
            default:
                o->AddComponent<PolygonCollider2D>()->SetPath({{-40, -30}, {50, -20}, {30, 40}, {-20, 50}});
                break;
        }
        if (i % 4 == 0) AddBody(o);  // falls, so its place changes every step
        if (i % 11 == 5) o->GetComponent<Collider2D>()->SetIsTrigger(true);
        objects.push_back(o);
    };
    for (int i = 0; i < 60; ++i) addShape(i);

    // Refuses the shapes whose number ends in 0, 3, 6 or 9, so a taken shape
    // under a refused one must still be found.
    using Accept = std::function<bool(const Collider2D&)>;
    // Works on the character code of the last digit: '0' is 48, a multiple of 3, so the code's
    // remainder equals the digit's.
    const Accept someRefused = [](const Collider2D& c) { return c.GetGameObject().Name().back() % 3 != 0; };
    const Accept any = [](const Collider2D&) { return true; };
    int found = 0, missed = 0;
    // Compares both queries on 150 random clusters of one to six points that lie within 25 px of a
    // centre. It can be called after each change, as it alters nothing in the world.
    auto agree = [&](const std::string& after) {
        for (int cluster = 0; cluster < 150; ++cluster) {
            const glm::vec2 centre{uniform(-1000, 1000), uniform(-600, 600)};
            std::vector<glm::vec2> points(1 + cluster % 6);
            for (glm::vec2& p : points) p = centre + glm::vec2(uniform(-25, 25), uniform(-25, 25));
            // Takes turns between all layers, a single layer and random bits, which include layers
            // that hold no shape.
            const uint32_t mask = cluster % 3 == 0 ? Engine::kAllLayers
                                  : cluster % 3 == 1 ? PhysicsLayers::Bit(layers[cluster % std::size(layers)])
                                                     : static_cast<uint32_t>(random());
            for (const Accept* accept : {&someRefused, &any}) {
                const Accept& test = *accept;
                bool expected = false;
                for (const glm::vec2& p : points)
                    for (Collider2D* c : w.OverlapPointAll(p, mask)) expected = expected || test(*c);
                ASSERT_EQ(w.AnyOverlapPoints(points, mask, test), expected)
                    << "after " << after << ", cluster " << cluster << " at " << centre.x << "," << centre.y;
                ++(expected ? found : missed);
            }
        }
    };

    agree("the first query");
    for (int i = 0; i < 3; ++i) {
        Steps(7);
        agree("steps");
    }
    objects[1]->GetTransform().SetPosition({-300, 200, 0});
    objects[8]->GetTransform().SetPosition({400, -100, 0});  // one with a body
    Steps(1);  // a query reads transforms as the last step left them
    agree("a jump");
    objects[2]->SetLayer(Board(3));
    Steps(1);
    agree("a layer change");
    objects[12]->GetComponent<Rigidbody2D>()->SetSimulated(false);
    // No step in between: switching off has to show in the very next query. The same goes for the
    // collider below.
    agree("a body switched off");
    objects[3]->GetComponent<Collider2D>()->SetEnabled(false);
    agree("a collider switched off");
    Engine::Destroy(objects[4]);
    Engine::Destroy(objects[16]);
    // The flush frees the two objects, so the query's own picture must not keep pointing at them.
    h.StepFrames(1);
    agree("objects destroyed");
    // Numbers 60 and 64 are multiples of 4, so both new shapes have bodies. They are queried
    // before any step has run.
    addShape(60);
    addShape(64);
    agree("objects added");
    w.SetQueriesHitTriggers(false);
    agree("triggers left out");
    // Guards the test itself: if nearly every cluster gave the same answer, agreement would mean
    // little.
    EXPECT_GT(found, 100);
    EXPECT_GT(missed, 100);
}

TEST(PhysicsWorld2D, SimulatedOffFreezesTheBodyAndHidesItFromQueries) {
    Harness h;
    GameObject* o = Place("box", {0, 0, 0});
    AddBox(o, {50, 50});
    Rigidbody2D* body = AddBody(o);
    body->SetSimulated(false);
    Steps(20);
    // Exactly zero, as no gravity may build up while the body is off.
    EXPECT_FLOAT_EQ(body->Position().y, 0.0f);
    EXPECT_EQ(PhysicsWorld2D::Current().OverlapPoint({0, 0}), nullptr);
    body->SetSimulated(true);
    Steps(20);
    EXPECT_LT(body->Position().y, -10.0f);
}

// --- Convex pieces

float Area(const std::vector<glm::vec2>& p) {
    float a = 0;
    // The shoelace sum: positive for corners given counter-clockwise, negative for clockwise. The
    // 10 by 10 square sums to 200, and half of that is its area of 100.
    for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a * 0.5f;
}

TEST(SplitIntoConvex, PiecesAreConvexSmallCounterClockwiseAndCoverTheOutline) {
    std::vector<glm::vec2> circle12;
    // Twelve corners, 30 degrees apart on a circle of radius 50. The outline is convex but has
    // more than the 8 corners allowed in a piece, so it must be cut in two at least.
    for (int i = 0; i < 12; ++i) circle12.push_back({std::cos(i * 0.5235988f) * 50, std::sin(i * 0.5235988f) * 50});
    const std::vector<glm::vec2> ell = {{0, 0}, {100, 0}, {100, 30}, {30, 30}, {30, 100}, {0, 100}};
    // The same corners in reverse. The pieces must come out counter-clockwise whichever way the
    // outline runs.
    std::vector<glm::vec2> ellClockwise(ell.rbegin(), ell.rend());
    const std::vector<glm::vec2> comb = {{0, 0}, {90, 0}, {90, 60}, {70, 60}, {70, 20}, {55, 20}, {55, 60},
                                         {35, 60}, {35, 20}, {20, 20}, {20, 60}, {0, 60}};
    struct Case {
        const char* name;
        std::vector<glm::vec2> outline;
        size_t minPieces;
    };
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1},
        {"square with repeated and straight-line corners", {{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, 1},
        {"twelve corners", circle12, 2},
        {"L shape", ell, 2},
        {"L shape, clockwise", ellClockwise, 2},
        {"comb", comb, 3},
    };
    for (const Case& c : cases) {
        const auto pieces = Engine::SplitIntoConvex(c.outline);
        ASSERT_GE(pieces.size(), c.minPieces) << c.name;
        float total = 0;
        for (const auto& piece : pieces) {
            ASSERT_GE(piece.size(), 3u) << c.name;
            EXPECT_LE(piece.size(), 8u) << c.name;
            for (size_t i = 0; i < piece.size(); ++i) {
                const glm::vec2 a = piece[i], b = piece[(i + 1) % piece.size()], d = piece[(i + 2) % piece.size()];
                // The cross product of two edges in a row, which is not negative when the outline
                // turns left or runs straight on. The small slack absorbs rounding at straight
                // corners.
                EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), -1e-3f) << c.name << ": convex";
            }
            // The area is signed, so a piece wound clockwise would lower the sum and fail the
            // comparison below.
            total += Area(piece);
        }
        EXPECT_NEAR(total, std::fabs(Area(c.outline)), 1e-2f) << c.name << ": the pieces cover it exactly";
    }
}

TEST(SplitIntoConvex, RefusesOutlinesWithoutAreaOrCrossingThemselves) {
    // Too few corners, no width, or crossing edges. The two halves of the bow tie wind in opposite
    // ways, so its signed area is zero too.
    const std::vector<std::vector<glm::vec2>> bad = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {5, 0}, {10, 0}},                   // a line
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}},        // a bow tie
    };
    for (const auto& outline : bad) EXPECT_TRUE(Engine::SplitIntoConvex(outline).empty()) << outline.size();
}

TEST(PhysicsWorld2D, BadShapeSettingsAreRefusedAndLeaveAWorkingShape) {
    Harness h;
    GameObject* o = Place("thing", {0, 0, 0});
    auto* box = AddBox(o, {40, 40});
    // Zero and negative sizes are ignored, and the box keeps the 40 by 40 it had.
    box->SetSize({0, 10});
    box->SetSize({-5, 10});
    EXPECT_EQ(box->Size(), glm::vec2(40, 40));
    auto* poly = Place("poly", {200, 0, 0})->AddComponent<PolygonCollider2D>();
    // A crossing outline leaves the collider with no pieces at all, and the world must still step
    // with it in place.
    poly->SetPath({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_TRUE(poly->Pieces().empty());
    auto* ring = Place("ring", {400, 0, 0})->AddComponent<RingCollider2D>();
    ring->SetRing(30, 20);
    EXPECT_FLOAT_EQ(ring->InnerRadius(), 30.0f);
    // A tiny shape would become a 2 m box inside Box2D; it is left out instead.
    auto* tiny = AddBox(Place("tiny", {-300, 0, 0}), {0.01f, 0.01f});
    Steps(1);
    // Checked after a step, so the box is known to work in the world and not just to report its
    // old size.
    EXPECT_TRUE(box->OverlapPoint({19, 0}));
    EXPECT_FALSE(tiny->OverlapPoint({-300 + 50, 0}));
    EXPECT_EQ(PhysicsWorld2D::Current().OverlapPoint({-300 + 50, 0}), nullptr);
}

// --- Determinism

uint64_t RunScene() {
    // Builds a crowded scene from fixed numbers, runs it and folds the final poses into one hash.
    // The Harness is local, so a second call starts from a new world.
    Harness h;
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 12; ++i) {
        // The planks are spread over three heights and three board layers, so they overlap in
        // places without touching.
        GameObject* p = Place("plank", {-300.0f + 55.0f * i, 100.0f * (i % 3), 0}, Board(i % 3));
        AddBox(p, {180, 64});
        Rigidbody2D* b = AddBody(p);
        // Every fourth plank, numbers 3, 7 and 11, gets no hinge and falls to the wall.
        if (i % 4 != 3) p->AddComponent<HingeJoint2D>()->SetAnchor({-60, 0});
        b->SetAngularVelocity(8.0f * ((i % 2) ? 1 : -1));
        bodies.push_back(b);
        // The links are on the default layer, so they collide with the planks, the wall and one
        // another, which gives the solver many contacts to put in order.
        GameObject* link = Place("link", {-300.0f + 55.0f * i, -50, 0});
        AddBox(link, {10, 16});
        Rigidbody2D* lb = AddBody(link);
        lb->SetMass(0.07f);
        lb->AddForce({static_cast<float>(i % 7) - 3.0f, 2.0f});
        bodies.push_back(lb);
    }
    AddBox(Place("wall", {0, -600, 0}), {2000, 50});
    // Runs through the frame loop rather than Steps, so cutting frame time into steps is part of
    // what has to repeat.
    h.StepSeconds(3.0);
    uint64_t hash = 1469598103934665603ull;
    for (Rigidbody2D* b : bodies) {
        for (float f : {b->Position().x, b->Position().y, b->Rotation()}) {
            // Works on the bits of each float, so a difference in the last place changes the hash.
            // Multiplying after each value makes the order count as well.
            hash ^= std::bit_cast<uint32_t>(f);
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

TEST(PhysicsWorld2D, SameSceneAndInputsGiveTheSameStates) {
    const uint64_t first = RunScene();
    // The two runs are compared with each other and not with a stored number, so the test asks for
    // repeatability within one build only.
    EXPECT_EQ(RunScene(), first);
}

}  // namespace
