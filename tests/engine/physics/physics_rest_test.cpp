// A settled world leaves Box2D alone until something changes. Each change
// below is made to a world at rest and checked against the same world with
// one more body far away that never sleeps, so Box2D steps there every time:
// both must give the same poses and the same events, step by step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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
using Engine::Collider2D;
using Engine::Collision2D;
using Engine::GameObject;
using Engine::HingeJoint2D;
using Engine::PhysicsWorld2D;
using Engine::Rigidbody2D;
using Engine::RigidbodyType2D;
using Tavol::Testing::Harness;

constexpr int kGroundLayer = 26;  // collides with everything by default
constexpr int kStackLayer = 27;

// Writes each event as one line of text into a list shared by the whole scene, so two runs can be
// compared with a single vector comparison that covers order as well as content.
class EventLog : public Engine::Component, public Engine::PhysicsEvents2D {
public:
    // Points at Scene::events and is not owned. Add writes through it unchecked, so it has to be
    // set before the first step can deliver anything; Scene::Box does so right after adding the
    // component.
    std::vector<std::string>* out = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", c.other); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c.other); }
    void OnTriggerEnter2D(Collider2D* other) override { Add("trigger enter", other); }
    void OnTriggerExit2D(Collider2D* other) override { Add("trigger exit", other); }

private:
    void Add(const char* what, Collider2D* other) {
        // A line reads like "12 high enter low". The leading step count makes an event that comes
        // one step early or late show up as a difference.
        out->push_back(std::to_string(PhysicsWorld2D::Current().StepCount()) + " " + GetGameObject().Name() + " " +
                       what + " " + (other ? other->GetGameObject().Name() : "(gone)"));
    }
};

// A box on the ground with a smaller box on it, a static body in the air, a
// body switched off in the air, a kinematic box and a static collider aside.
struct Scene {
    GameObject* ground = nullptr;
    GameObject* aside = nullptr;
    Rigidbody2D* low = nullptr;
    Rigidbody2D* high = nullptr;
    Rigidbody2D* shelf = nullptr;
    Rigidbody2D* off = nullptr;
    Rigidbody2D* pusher = nullptr;
    // Filled by Body in creation order, which fixes the order of the recorded floats. The ground
    // and the box aside have no Rigidbody2D and are not in it.
    std::vector<Rigidbody2D*> bodies;
    std::vector<std::string> events;

    // The collider is added without a body, which leaves a static obstacle; Body adds the
    // Rigidbody2D on top of this.
    GameObject* Box(const std::string& name, glm::vec2 at, glm::vec2 size, int layer) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition({at, 0.0f});
        o->SetLayer(layer);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        o->AddComponent<EventLog>()->out = &events;
        return o;
    }
    Rigidbody2D* Body(const std::string& name, glm::vec2 at, glm::vec2 size, RigidbodyType2D type) {
        auto* body = Box(name, at, size, kStackLayer)->AddComponent<Rigidbody2D>();
        body->SetBodyType(type);
        bodies.push_back(body);
        return body;
    }

    // The stack starts already touching: the ground's top is at -200 + 20 = -180, the low box
    // spans -180 to -80 and the high one starts at -80. There is next to no fall, so it can go to
    // sleep well within kSettleSteps.
    explicit Scene(bool farBodyThatNeverSleeps) {
        ground = Box("ground", {0, -200}, {2000, 40}, kGroundLayer);
        aside = Box("aside", {-700, 300}, {80, 80}, kGroundLayer);
        low = Body("low", {0, -130}, {100, 100}, RigidbodyType2D::Dynamic);
        high = Body("high", {10, -50}, {60, 60}, RigidbodyType2D::Dynamic);
        shelf = Body("shelf", {400, 200}, {80, 40}, RigidbodyType2D::Static);
        off = Body("off", {-300, 200}, {50, 50}, RigidbodyType2D::Dynamic);
        off->SetSimulated(false);
        pusher = Body("pusher", {-500, 0}, {60, 60}, RigidbodyType2D::Kinematic);
        // The far body turns without end, so it never sleeps. It has no collider and is left out
        // of `bodies`, so its presence can show neither in the events nor in the recorded poses.
        if (farBodyThatNeverSleeps) {
            GameObject* far = GameObject::Create("far");
            far->GetTransform().SetPosition({1.0e5f, 0.0f, 0.0f});
            auto* spinner = far->AddComponent<Rigidbody2D>();
            spinner->SetBodyType(RigidbodyType2D::Kinematic);
            spinner->SetAngularVelocity(90.0f);
        }
    }

    // Appends x, y and rotation per body, so the five bodies of the constructor give 15 floats a
    // call.
    void Record(std::vector<float>& poses) const {
        for (const Rigidbody2D* b : bodies) {
            poses.push_back(b->Position().x);
            poses.push_back(b->Position().y);
            poses.push_back(b->Rotation());
        }
    }
};

struct Trace {
    std::vector<float> poses;  // every body's pose after every step from the change on
    std::vector<std::string> events;
    uint64_t restingBeforeChange = 0;  // steps left to rest while settling
    bool firstStepAfterChangeRan = false;
    bool moved = false;                // some body left the pose it rested in
};

// At the usual 50 steps a second this is three seconds, enough for the touching stack to fall
// asleep.
constexpr int kSettleSteps = 150;
constexpr int kStepsAfterChange = 100;

// Runs one scene from its start: settle, note the resting pose, apply the change between two
// steps, then record each step that follows. It owns its Harness, so consecutive calls share no
// world.
Trace Play(bool farBody, const std::function<void(Scene&)>& change) {
    Harness h;
    PhysicsWorld2D& world = PhysicsWorld2D::Current();
    Scene scene(farBody);
    for (int i = 0; i < kSettleSteps; ++i) world.Step();
    Trace run;
    run.restingBeforeChange = world.RestingStepCount();
    std::vector<float> rest;
    scene.Record(rest);
    // Comes after the resting pose is recorded and before any further step, so the next step is
    // the first that can notice the change.
    change(scene);
    for (int i = 0; i < kStepsAfterChange; ++i) {
        const uint64_t resting = world.RestingStepCount();
        world.Step();
        // RestingStepCount grows only on steps that leave Box2D alone. If it stands still across
        // the first step after the change, Box2D ran in that step.
        if (i == 0) run.firstStepAfterChangeRan = world.RestingStepCount() == resting;
        scene.Record(run.poses);
    }
    std::vector<float> last(run.poses.end() - static_cast<long>(rest.size()), run.poses.end());
    run.moved = last != rest;
    run.events = scene.events;
    return run;
}

// Plays each change twice, with and without the far body, and demands bit-equal poses: skipping
// steps must not alter a single result, so no tolerance is given.
TEST(PhysicsRest, EveryChangeToAWorldAtRestGivesWhatSteppingGives) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        bool moves;  // what Box2D does with the change: a sleeping body stays asleep unless woken
    };
    // Where `moves` is false the change must still make the next step run, yet the sleeping bodies
    // keep their pose: new gravity, a new step length or a static shape pushed into them does not
    // wake them.
    const Case cases[] = {
        {"a static collider teleported into the sleeping box",
         [](Scene& s) { s.aside->GetTransform().SetPosition({0, -130, 0}); }, false},
        {"a collider added to the sleeping box",
         [](Scene& s) {
             // The keel becomes part of the low box's body. It spans -210 to -170 in world y, so
             // it reaches 30 px into the ground, and the sleeping box still has to stay where it
             // is.
             GameObject* keel = GameObject::Create("keel", &s.low->GetGameObject());
             keel->SetLayer(kStackLayer);
             keel->GetTransform().SetLocalPosition({0, -60, 0});
             keel->AddComponent<BoxCollider2D>()->SetSize({20, 40});
         },
         false},
        {"a body dropped onto the sleeping stack",
         [](Scene& s) { s.Body("dropped", {0, 100}, {40, 40}, RigidbodyType2D::Dynamic); }, true},
        {"the box under the other switched off", [](Scene& s) { s.low->SetSimulated(false); }, true},
        {"a body switched on in the air", [](Scene& s) { s.off->SetSimulated(true); }, true},
        {"the stack's collision with the ground switched off",
         [](Scene&) { PhysicsWorld2D::Current().SetLayerCollision(kStackLayer, kGroundLayer, false); }, true},
        {"a velocity set", [](Scene& s) { s.high->SetLinearVelocity({1.0f, 0.0f}); }, true},
        {"a force added", [](Scene& s) { s.high->AddForce({0.0f, 200.0f}); }, true},
        {"an impulse at a point",
         [](Scene& s) { s.high->AddForceAtPosition({0.5f, 0.0f}, {10, -30}, Engine::ForceMode2D::Impulse); }, true},
        {"a static body made dynamic", [](Scene& s) { s.shelf->SetBodyType(RigidbodyType2D::Dynamic); }, true},
        {"the ground's collider removed while touching",
         [](Scene& s) { s.ground->GetComponent<BoxCollider2D>()->SetEnabled(false); }, true},
        {"a hinge added between the boxes at a corner",
         [](Scene& s) {
             // The anchor is in the high box's own space: its upper right corner, at about (40,
             // -20) in the world. That lies outside the low box, which is joined to the point all
             // the same.
             auto* hinge = s.high->GetGameObject().AddComponent<HingeJoint2D>();
             hinge->SetConnectedBody(s.low);
             hinge->SetAnchor({30, 30});
         },
         true},
        {"gravity turned over", [](Scene&) { PhysicsWorld2D::Current().SetGravity({0.0f, 9.81f}); }, false},
        {"the top box moved by hand",
         [](Scene& s) { s.high->GetTransform().SetPosition({10, 100, 0}); }, true},
        {"the lower box's shape changed",
         [](Scene& s) { s.low->GetGameObject().GetComponent<BoxCollider2D>()->SetSize({100, 140}); }, true},
        {"a sleeping kinematic body driven by MovePosition",
         [](Scene& s) { s.pusher->MovePosition({-450, 0}); }, true},
        {"the step length changed", [](Scene&) { PhysicsWorld2D::Current().SetFixedDeltaTime(1.0f / 60.0f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Trace resting = Play(false, c.change);
        const Trace stepping = Play(true, c.change);
        // Without resting steps before the change the two runs would be doing the same thing and
        // their agreement would prove nothing, so the case stops here.
        ASSERT_GT(resting.restingBeforeChange, 0u) << "the world came to rest before the change";
        EXPECT_EQ(stepping.restingBeforeChange, 0u) << "the far body keeps Box2D stepping";
        EXPECT_TRUE(resting.firstStepAfterChangeRan) << "the change is seen by the next step";
        EXPECT_EQ(resting.moved, c.moves);
        // Has to hold before the loop below indexes both vectors with one counter.
        ASSERT_EQ(resting.poses.size(), stepping.poses.size());
        for (size_t i = 0; i < resting.poses.size(); ++i)
            if (resting.poses[i] != stepping.poses[i]) {
                // The divisor is the number of floats per step. With five bodies it is 15, so
                // index 37 gives 37 / 15 + 1 = step 3.
                ADD_FAILURE() << "poses part at step " << i / (resting.poses.size() / kStepsAfterChange) + 1
                              << " after the change";
                // Once the runs part, later steps tend to differ too, so only the first difference
                // is reported.
                break;
            }
        EXPECT_EQ(resting.events, stepping.events);
    }
}

TEST(PhysicsRest, ASettledBoardRestsThroughTheFrameLoopAndWakesForAHeldPlank) {
    // A plank on a hinge swings, settles and falls asleep; the frame loop's
    // steps then leave Box2D alone, and a push on the plank starts it again.
    Harness h;
    PhysicsWorld2D& world = PhysicsWorld2D::Current();
    GameObject* plank = GameObject::Create("plank");
    plank->GetTransform().SetPosition({60, 0, 0});
    plank->AddComponent<BoxCollider2D>()->SetSize({180, 40});
    auto* body = plank->AddComponent<Rigidbody2D>();
    // Damping lets the swing die out; the plank has to come to a halt within the 20 seconds below
    // for Box2D to put it to sleep.
    body->SetAngularDamping(5.0f);
    // No connected body is set, so the hinge pins the plank to the world, at 60 - 60 = 0 on the x
    // axis. It comes to hang with its centre 60 px under that point.
    plank->AddComponent<HingeJoint2D>()->SetAnchor({-60, 0});
    h.StepSeconds(20.0);
    ASSERT_FALSE(body->IsAwake()) << "the plank settled";
    // Counters are read after settling, so the differences below cover the next second alone: 50
    // steps, all of them resting.
    const uint64_t steps = world.StepCount(), resting = world.RestingStepCount();
    const glm::vec2 hanging = body->Position();
    h.StepSeconds(1.0);
    EXPECT_EQ(world.StepCount() - steps, 50u) << "the step count and hooks go on at rest";
    EXPECT_EQ(world.RestingStepCount() - resting, 50u);
    // Compared exactly: a resting step must leave the pose untouched, not merely close.
    EXPECT_EQ(body->Position(), hanging);

    body->AddForce({300.0f, 0.0f}, Engine::ForceMode2D::Impulse);
    // About ten steps. The resting count has to stay at the 50 reached before the push, so none of
    // these may be skipped.
    h.StepSeconds(0.2);
    EXPECT_EQ(world.RestingStepCount() - resting, 50u) << "the push runs Box2D again";
    EXPECT_NE(body->Position(), hanging);
    EXPECT_NE(plank->GetTransform().Position().x, hanging.x) << "and the plank's transform follows";
}

}  // namespace
