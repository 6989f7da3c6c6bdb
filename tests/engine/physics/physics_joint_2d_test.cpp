// Strings of hinged links between two anchor bodies: how the hinges follow a
// moved kinematic anchor, let go, and fall once an anchor turns dynamic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/physics/physics_joint_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "tests/support/harness.h"

namespace {

using Engine::GameObject;
using Engine::HingeJoint2D;
using Engine::PhysicsWorld2D;
using Engine::Rigidbody2D;
using Engine::RigidbodyType2D;
using Tavol::Testing::Harness;

void Steps(int n) {
    for (int i = 0; i < n; ++i) PhysicsWorld2D::Current().Step();
}

// start anchor, `links` links 16 px apart to the right, end anchor; each
// hinge pinned half-way to the one before.
struct String {
    GameObject* start = nullptr;
    GameObject* end = nullptr;
    std::vector<GameObject*> links;
    std::vector<HingeJoint2D*> hinges;  // one per link, then the end anchor's

    float WorstPinGap() const {
        float worst = 0;
        for (HingeJoint2D* h : hinges) worst = std::max(worst, glm::distance(h->WorldAnchor(), h->ConnectedWorldAnchor()));
        return worst;
    }
};

String MakeString(int links, bool triggers = true) {
    String s;
    auto anchor = [](const char* name, float x) {
        GameObject* a = GameObject::Create(name);
        a->GetTransform().SetPosition({x, 0, 0});
        a->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        return a;
    };
    s.start = anchor("start", 0);
    GameObject* previous = s.start;
    for (int i = 0; i < links; ++i) {
        GameObject* link = GameObject::Create("link_" + std::to_string(i));
        link->GetTransform().SetPosition({16.0f * (i + 1), 0, 0});
        link->AddComponent<Rigidbody2D>()->SetMass(0.07f);
        auto* box = link->AddComponent<Engine::BoxCollider2D>();
        box->SetSize({12, 8});
        box->SetIsTrigger(triggers);
        auto* hinge = link->AddComponent<HingeJoint2D>();
        hinge->SetConnectedBody(previous->GetComponent<Rigidbody2D>());
        hinge->SetAnchor({-8, 0});
        s.links.push_back(link);
        s.hinges.push_back(hinge);
        previous = link;
    }
    s.end = anchor("end", 16.0f * (links + 1));
    auto* hinge = s.end->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(previous->GetComponent<Rigidbody2D>());
    hinge->SetAnchor({-8, 0});
    s.hinges.push_back(hinge);
    return s;
}

TEST(HingeString, WorldAnchorsMeetWhereThePinWasMade) {
    Harness h;
    String s = MakeString(4);
    // Before the first step there is no joint: the points come from the transforms.
    EXPECT_FALSE(s.hinges[0]->IsActiveJoint());
    EXPECT_NEAR(glm::distance(s.hinges[0]->WorldAnchor(), glm::vec2(8, 0)), 0.0f, 1e-3f);
    Steps(1);
    ASSERT_TRUE(s.hinges[0]->IsActiveJoint());
    EXPECT_EQ(PhysicsWorld2D::Current().JointCount(), 5u);
    EXPECT_LT(s.WorstPinGap(), 0.5f) << "every pin holds where it was made";
    EXPECT_NEAR(glm::distance(s.hinges[2]->WorldAnchor(), glm::vec2(40, 0)), 0.0f, 1.0f);
}

// The anchors are moved like screws in flight: a MovePosition each step.
// Within the string's reach the links follow, every pin holds once the move
// is over, and each anchor stands exactly where it was sent.
TEST(HingeString, KinematicAnchorsMovedEachStepDragTheLinks) {
    struct Case {
        const char* name;
        glm::vec2 startTarget;  // the string reaches 112 px
        glm::vec2 endTarget;
        int steps;
        float pinTolerance;  // a string left nearly taut keeps a little strain
    };
    const Case cases[] = {
        {"end closer, slowly", {0, 0}, {40, -20}, 50, 1.0f},
        {"end swung round, in a flight's time", {0, 0}, {-60, -80}, 9, 4.0f},
        {"whole string carried across the board", {-300, 400}, {-188, 400}, 9, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        String s = MakeString(6);
        Steps(1);
        auto* startBody = s.start->GetComponent<Rigidbody2D>();
        auto* endBody = s.end->GetComponent<Rigidbody2D>();
        const glm::vec2 startFrom = startBody->Position();
        const glm::vec2 endFrom = endBody->Position();
        for (int i = 1; i <= c.steps; ++i) {
            const float u = static_cast<float>(i) / c.steps;
            startBody->MovePosition(glm::mix(startFrom, c.startTarget, u));
            endBody->MovePosition(glm::mix(endFrom, c.endTarget, u));
            Steps(1);
        }
        EXPECT_NEAR(glm::distance(endBody->Position(), c.endTarget), 0.0f, 0.01f) << "the anchor went exactly there";
        EXPECT_NEAR(glm::distance(glm::vec2(s.end->GetTransform().Position()), c.endTarget), 0.0f, 0.01f)
            << "and its transform with it";
        EXPECT_NEAR(glm::distance(startBody->Position(), c.startTarget), 0.0f, 0.01f);
        Steps(100);  // kinematic bodies stay put once no longer moved
        EXPECT_LT(s.WorstPinGap(), c.pinTolerance) << "every hinge holds its links together";
        for (GameObject* link : s.links) {
            const glm::vec2 p = link->GetComponent<Rigidbody2D>()->Position();
            EXPECT_LT(glm::distance(p, c.startTarget), 113.0f) << link->Name() << " came along";
        }
    }
}

TEST(HingeString, ReleasedHingeLetsTheLinkFallFree) {
    Harness h;
    String s = MakeString(3);
    Steps(10);
    // Off first, then without a body: never tied to the world on the way.
    s.hinges[1]->SetEnabled(false);
    s.hinges[1]->SetConnectedBody(nullptr);
    s.hinges[2]->SetEnabled(false);
    s.hinges[2]->SetConnectedBody(nullptr);
    s.hinges[3]->SetEnabled(false);
    Steps(50);
    EXPECT_EQ(PhysicsWorld2D::Current().JointCount(), 1u) << "only link 0 still hangs on the start";
    const float y1 = s.links[1]->GetComponent<Rigidbody2D>()->Position().y;
    EXPECT_LT(y1, -300.0f) << "a released link falls about g t^2 / 2 in one second";
    EXPECT_LT(s.links[2]->GetComponent<Rigidbody2D>()->Position().y, -300.0f);
    EXPECT_GT(s.links[0]->GetComponent<Rigidbody2D>()->Position().y, -20.0f) << "link 0 swings on its pin";
}

TEST(HingeString, AnchorsTurnedDynamicLetTheWholeStringFall) {
    Harness h;
    String s = MakeString(5);
    Steps(10);
    s.start->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    s.end->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(50);
    for (GameObject* link : s.links) EXPECT_LT(link->GetComponent<Rigidbody2D>()->Position().y, -300.0f);
    EXPECT_LT(s.WorstPinGap(), 1.0f) << "it falls whole, still hinged";
    EXPECT_EQ(PhysicsWorld2D::Current().JointCount(), 6u);
}

TEST(HingeString, DestroyingTheStringRemovesItsJointsAndBodies) {
    Harness h;
    String s = MakeString(4);
    Steps(1);
    const size_t bodies = PhysicsWorld2D::Current().BodyCount();
    for (GameObject* link : s.links) Engine::Destroy(link);
    h.StepFrames(1);
    EXPECT_EQ(PhysicsWorld2D::Current().JointCount(), 0u) << "a joint goes with either of its bodies";
    EXPECT_EQ(PhysicsWorld2D::Current().BodyCount(), bodies - 4);
    EXPECT_FALSE(s.hinges.back()->IsActiveJoint());
    Steps(5);  // the end anchor's hinge waits for a body that never comes back, without harm
    EXPECT_EQ(PhysicsWorld2D::Current().JointCount(), 0u);
}

}  // namespace
