/*
 * Checks transforms and rects against numbers worked out by hand, apart from a run of random
 * rotations that are converted there and back. The Euler tests call the static conversions and
 * need no scene. The hierarchy and rect tests start a Harness first, then create and link objects
 * and read local or world values from them. Several set a value again after a read, so they also
 * show that results follow later changes.
 */
#include <gtest/gtest.h>

#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "tests/support/harness.h"

namespace {

using Engine::GameObject;
using Engine::Rect;
using Engine::RectTransform;
using Engine::Transform;
using Tavol::Testing::Harness;

// A failure is reported at the lines in this helper, so the text in what is needed to tell which
// call it came from.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

// Both are X, Y, Z in degrees; readBack is the one form QuatToEuler settles on for that rotation.
struct EulerCase {
    glm::vec3 set;
    glm::vec3 readBack;
};

// Y and Z use the whole circle but X does not: (10, 200, 300) comes back as it was set, while X
// 180 comes back as 0 with half turns about Y and Z. With X straight up, Y and Z turn about the
// same axis, so Z 45 is told as Y 45.
TEST(TransformEuler, ReadsBackFoldedInto0To360) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 0, 370}, {0, 0, 10}},
        {{30, 45, 60}, {30, 45, 60}},
        {{10, 200, 300}, {10, 200, 300}},
        {{0, 0, -0.00001f}, {0, 0, 0}},
        {{180, 0, 0}, {0, 180, 180}},   // the same rotation, told the canonical way
        {{90, 0, 0}, {90, 0, 0}},       // straight down: Y carries the turn
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 0, 45}, {270, 45, 0}},   // straight up: Z folds into Y
    };
    for (const EulerCase& c : cases) {
        const glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(c.set));
        const std::string what = "set " + std::to_string(c.set.x) + "," + std::to_string(c.set.y) + "," +
                                 std::to_string(c.set.z);
        // A hundredth of a degree leaves room for float rounding on the way through the
        // quaternion.
        ExpectNear(back, c.readBack, 1e-2f, what);
    }
}

// Quarter turns of an axis end on an axis, so a wrong order gives a plainly different vector, not
// one that rounding could explain.
TEST(TransformEuler, UsesZThenXThenYOrder) {
    // Turning (0,0,1) by X 90 then Y 90 gives (0,-1,0); the other order gives (1,0,0).
    const glm::vec3 v = Transform::EulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1);
    ExpectNear(v, {0, -1, 0}, 1e-5f, "x then y");
    // Z first: (1,0,0) by Z 90 is (0,1,0), then X 90 takes it to (0,0,1).
    const glm::vec3 w = Transform::EulerToQuat({90, 0, 90}) * glm::vec3(1, 0, 0);
    ExpectNear(w, {0, 0, 1}, 1e-5f, "z then x");
}

TEST(TransformEuler, AnyRotationRoundTripsToTheSameRotation) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 500; ++i) {
        // Draws reach two full turns either way, so angles below 0 and above 360 go in while only
        // folded ones may come out.
        const glm::quat q = Transform::EulerToQuat({angle(rng), angle(rng), angle(rng)});
        const glm::vec3 e = Transform::QuatToEuler(q);
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(e[k], 0.0f);
            ASSERT_LT(e[k], 360.0f);
        }
        const glm::quat back = Transform::EulerToQuat(e);
        // The angles themselves may differ from those drawn, so rotations are compared. The sign
        // is dropped because a quaternion and its negative turn things alike.
        ASSERT_GT(std::abs(glm::dot(q, back)), 1.0f - 1e-4f) << "rotation " << i;
    }
}

TEST(TransformHierarchy, WorldValuesFollowTheParentChain) {
    Harness h;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = parent->CreateChild("child");
    Transform& pt = parent->GetTransform();
    Transform& ct = child->GetTransform();
    pt.SetLocalPosition({10, 0, 0});
    pt.SetLocalEulerAngles({0, 90, 0});
    pt.SetLocalScale({2, 2, 2});
    ct.SetLocalPosition({1, 0, 0});

    // The parent's scale doubles the child's offset before its turn swings it from +X to -Z, hence
    // 2 and not 1 in z.
    ExpectNear(ct.Position(), {10, 0, -2}, 1e-5f, "child world position");
    ExpectNear(ct.EulerAngles(), {0, 90, 0}, 1e-3f, "child world rotation");
    // The child's own scale is left as created, so what shows here is the parent's 2.
    ExpectNear(ct.LossyScale(), {2, 2, 2}, 1e-6f, "child world scale");

    ct.SetPosition({10, 4, 0});
    // A world position is turned into a local one on being set: 4 above the parent is 2 in its
    // doubled units.
    ExpectNear(ct.LocalPosition(), {0, 2, 0}, 1e-5f, "world set goes through the parent");
    ct.SetEulerAngles({0, 180, 0});
    ExpectNear(ct.LocalEulerAngles(), {0, 90, 0}, 1e-3f, "world rotation set");
    // Passes through the parent's turn and scale as well as the child's own, so the inverse has to
    // undo the whole chain.
    ExpectNear(ct.InverseTransformPoint(ct.TransformPoint({1, 2, 3})), {1, 2, 3}, 1e-4f, "point round trip");
}

TEST(TransformHierarchy, SetParentKeepsWorldOrLocalAsAsked) {
    Harness h;
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({5, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->GetTransform().SetLocalPosition({1, 1, 0});
    b->GetTransform().SetLocalPosition({1, 1, 0});

    a->SetParent(parent, true);
    ExpectNear(a->GetTransform().Position(), {1, 1, 0}, 1e-5f, "keepWorld");
    // The parent's 90 and the child's new local -90 cancel. A tiny negative rest has to fold to 0,
    // as a value just under 360 would miss here.
    ExpectNear(a->GetTransform().EulerAngles(), {0, 0, 0}, 1e-3f, "keepWorld rotation");
    b->SetParent(parent, false);
    ExpectNear(b->GetTransform().LocalPosition(), {1, 1, 0}, 1e-6f, "keep local");
}

// --- RectTransform

struct RectCase {
    const char* name;
    // Where an axis has equal anchors, sizeDelta is the size on that axis; where they differ, it
    // is added to the stretch between them.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;  // in the parent's space
};

// The top-left row, traced: both anchors sit at (-360, 640), and (10, -10) moves the pivot to
// (-350, 630). The pivot is the rect's own top-left corner, so its minimum lies 50 lower, at
// (-350, 580).
TEST(RectTransformRect, FollowsAnchorsPivotAndSize) {
    // A 720x1280 parent with its pivot in the middle: its rect runs -360..360, -640..640.
    const Rect parent{{-360, -640}, {720, 1280}};
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {{-50, -50}, {100, 100}}},
        {"centred moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {30, -20}, {{-20, -40}, {100, 40}}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {{-350, -620}, {700, 1240}}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -10}, {{-350, 580}, {100, 50}}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 200}, {0, 0}, {{-360, -640}, {720, 200}}},
        {"right half, pivot right", {0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}, {{0, -640}, {360, 1280}}},
        {"stretch, odd pivot", {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {5, 5}, {{-355, -635}, {720, 1280}}},
    };
    Harness h;
    auto* rect = GameObject::Create("r")->AddComponent<RectTransform>();
    for (const RectCase& c : cases) {
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        // Read only after the five setters have run, as together they decide the result.
        const Rect r = rect->RectInParent(parent);
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f) << c.name;
        EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3f) << c.name;
    }
}

// Sizes pass down two levels: the canvas sets the panel's size, and the panel's corner sets the
// button's place. The button's own anchored position is left alone until the end.
TEST(RectTransformRect, NestedRectsAndPositionsComeFromTheParents) {
    Harness h;
    GameObject* canvas = GameObject::Create("canvas");
    auto* canvasRect = canvas->AddComponent<RectTransform>();
    canvasRect->SetSizeDelta({720, 1280});
    GameObject* panel = canvas->CreateChild("panel");
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->SetAnchorMin({0, 0});
    panelRect->SetAnchorMax({1, 1});
    panelRect->SetSizeDelta({-100, -100});
    GameObject* button = panel->CreateChild("button");
    auto* buttonRect = button->AddComponent<RectTransform>();
    buttonRect->SetAnchorMin({1, 0});
    buttonRect->SetAnchorMax({1, 0});
    buttonRect->SetPivot({1, 0});
    buttonRect->SetSizeDelta({80, 40});

    EXPECT_EQ(panelRect->GetRect(), (Rect{{-310, -590}, {620, 1180}}));
    // The button hugs the panel's bottom-right corner: its pivot sits at (310, -590).
    ExpectNear(buttonRect->LocalPosition(), {310, -590, 0}, 1e-4f, "anchored local position");
    // Equal to the local position because the canvas and the panel both sit at the origin,
    // unturned and unscaled.
    ExpectNear(button->GetTransform().Position(), {310, -590, 0}, 1e-4f, "world position");

    // Widening the canvas moves the button with the corner.
    canvasRect->SetSizeDelta({1000, 1280});
    // Half of the new panel width, (1000 - 100) / 2 = 450; the height did not change, so y stays.
    ExpectNear(buttonRect->LocalPosition(), {450, -590, 0}, 1e-4f, "after the canvas grew");

    // Setting the local position moves anchoredPosition instead.
    buttonRect->SetLocalPosition({440, -580, 3});
    // The button keeps its anchors, so the new place is held as an offset from the corner at (450,
    // -590).
    EXPECT_NEAR(buttonRect->AnchoredPosition().x, -10, 1e-4f);
    EXPECT_NEAR(buttonRect->AnchoredPosition().y, 10, 1e-4f);
    EXPECT_NEAR(buttonRect->LocalPosition().z, 3, 1e-6f);
}

TEST(RectTransformRect, TurningATransformIntoARectKeepsItsPlace) {
    Harness h;
    GameObject* o = GameObject::Create("o");
    o->GetTransform().SetLocalPosition({12, -7, 2});
    o->GetTransform().SetLocalScale({2, 3, 1});
    // Taken before the swap, as afterwards GetTransform gives the new component and the old one
    // can no longer be reached from the object.
    Engine::Handle<Transform> old(&o->GetTransform());
    auto* rect = o->AddComponent<RectTransform>();
    EXPECT_EQ(&o->GetTransform(), rect);
    EXPECT_EQ(o->GetRectTransform(), rect);
    EXPECT_FALSE(old) << "the plain Transform is gone";
    EXPECT_EQ(o->AddComponent<RectTransform>(), rect) << "a second call gives the same one";
    ExpectNear(rect->LocalPosition(), {12, -7, 2}, 1e-6f, "position kept");
    ExpectNear(rect->LocalScale(), {2, 3, 1}, 1e-6f, "scale kept");
}

}  // namespace
