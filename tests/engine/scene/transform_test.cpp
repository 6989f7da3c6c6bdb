/*
 * Checks how transforms and rects turn the values set on them into the values read back. The plain
 * tests cover Euler conversion, parent chains and anchored rects, chiefly against results worked
 * out by hand. The KeptTransforms fixture instead builds one mixed tree and runs a list of changes
 * over it, each starting from the tree the one before left. Around each change the tree is read in
 * full, changed, stepped one frame and then judged twice: by version numbers against what was
 * remembered, and by matrices and rects against a copy built from the same local values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "tests/support/harness.h"

namespace {

using Engine::GameObject;
using Engine::Rect;
using Engine::RectTransform;
using Engine::Transform;
using Tavol::Testing::Harness;

// Compares component by component as plain numbers, so an angle of 359.999 is far from an expected
// 0. The angle checks rely on that: a result has to be folded the expected way, not just be the
// same turn. EXPECT carries on after a miss, so one run shows which components are off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

// Angles are in degrees. The two differ where the same rotation can be told by more than one set
// of angles.
struct EulerCase {
    glm::vec3 set;
    glm::vec3 readBack;
};

// X reads back within 90 degrees of level, so it lands in 0..90 or 270..360, and a half turn about
// X is told through Y and Z instead. At X 90 or 270 the Y and Z turns share one axis, so their
// combined turn goes to Y and Z reads 0. In the -0.00001 row, adding 360 in float rounds to 360
// itself, which must still come out as 0.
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
        ExpectNear(back, c.readBack, 1e-2f, what);
    }
}

// The angles are passed as X, Y, Z but act in the order Z, X, Y, which as a product is Y * X * Z
// with the rightmost turn first.
TEST(TransformEuler, UsesZThenXThenYOrder) {
    // Turning (0,0,1) by X 90 then Y 90 gives (0,-1,0); the other order gives (1,0,0).
    const glm::vec3 v = Transform::EulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1);
    ExpectNear(v, {0, -1, 0}, 1e-5f, "x then y");
    // Z first: (1,0,0) by Z 90 is (0,1,0), then X 90 takes it to (0,0,1).
    const glm::vec3 w = Transform::EulerToQuat({90, 0, 90}) * glm::vec3(1, 0, 0);
    // With X first the vector would stay on its axis and the Z turn would then leave it at
    // (0,1,0).
    ExpectNear(w, {0, 0, 1}, 1e-5f, "z then x");
}

TEST(TransformEuler, AnyRotationRoundTripsToTheSameRotation) {
    // The fixed seed repeats the same run with a given standard library, so the index in a failure
    // message can be looked up again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 500; ++i) {
        // Elements in braces are evaluated from left to right, so the three draws go to X, Y and Z
        // in that order. As separate function arguments their order would be open.
        const glm::quat q = Transform::EulerToQuat({angle(rng), angle(rng), angle(rng)});
        const glm::vec3 e = Transform::QuatToEuler(q);
        for (int k = 0; k < 3; ++k) {
            // The range is half open: a full turn has to come back as 0, not 360.
            ASSERT_GE(e[k], 0.0f);
            ASSERT_LT(e[k], 360.0f);
        }
        const glm::quat back = Transform::EulerToQuat(e);
        // q and -q are the same rotation, hence the absolute value. The dot product is the cosine
        // of half the angle between the two, so this limit lets them differ by about 1.6 degrees.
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

    // Scale acts first, then rotation, then the move: (1,0,0) becomes (2,0,0), Y 90 turns that to
    // (0,0,-2), and adding (10,0,0) gives (10,0,-2).
    ExpectNear(ct.Position(), {10, 0, -2}, 1e-5f, "child world position");
    ExpectNear(ct.EulerAngles(), {0, 90, 0}, 1e-3f, "child world rotation");
    ExpectNear(ct.LossyScale(), {2, 2, 2}, 1e-6f, "child world scale");

    ct.SetPosition({10, 4, 0});
    // The same steps undone: (10,4,0) less the parent's position is (0,4,0), the turn about Y
    // leaves it alone, and halving gives (0,2,0).
    ExpectNear(ct.LocalPosition(), {0, 2, 0}, 1e-5f, "world set goes through the parent");
    ct.SetEulerAngles({0, 180, 0});
    ExpectNear(ct.LocalEulerAngles(), {0, 90, 0}, 1e-3f, "world rotation set");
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

    // Keeping the world place means new local values: seen from a parent at (5,0,0) turned by Z
    // 90, the point (1,1,0) is (1,4,0), and the local turn is -90.
    a->SetParent(parent, true);
    ExpectNear(a->GetTransform().Position(), {1, 1, 0}, 1e-5f, "keepWorld");
    ExpectNear(a->GetTransform().EulerAngles(), {0, 0, 0}, 1e-3f, "keepWorld rotation");
    // Here the local values stay and the world place gives way, so b ends up at (4,1,0) in the
    // world.
    b->SetParent(parent, false);
    ExpectNear(b->GetTransform().LocalPosition(), {1, 1, 0}, 1e-6f, "keep local");
}

// --- RectTransform

struct RectCase {
    const char* name;
    // Anchors are fractions of the parent's rect and the pivot is a fraction of the rect itself.
    // sizeDelta is added to the span between the anchors, so it is the whole size where they meet
    // and a margin where they stretch. anchoredPosition leads from the anchors' reference point to
    // the pivot.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;  // in the parent's space
};

// The odd pivot row, traced: the reference point lies 0.25 and 0.75 of the way between the
// anchors, at (-180, 320). Adding (5, 5) puts the pivot at (-175, 325). The rect is 720x1280, so
// its lower corner is 180 and 960 back from there, at (-355, -635).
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
    // One rect serves the whole table. Each round sets the five inputs again, so nothing is
    // carried over from the row before; a sixth input would have to be set in the loop too. The
    // object needs no parent, since RectInParent is handed the parent's rect.
    auto* rect = GameObject::Create("r")->AddComponent<RectTransform>();
    for (const RectCase& c : cases) {
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        const Rect r = rect->RectInParent(parent);
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f) << c.name;
        EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3f) << c.name;
    }
}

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

    // Stretched over the canvas less 100 each way, the panel is 620x1180, and its centred pivot
    // puts the lower corner at minus half of that.
    EXPECT_EQ(panelRect->GetRect(), (Rect{{-310, -590}, {620, 1180}}));
    // The button hugs the panel's bottom-right corner: its pivot sits at (310, -590).
    ExpectNear(buttonRect->LocalPosition(), {310, -590, 0}, 1e-4f, "anchored local position");
    ExpectNear(button->GetTransform().Position(), {310, -590, 0}, 1e-4f, "world position");

    // Widening the canvas moves the button with the corner.
    canvasRect->SetSizeDelta({1000, 1280});
    // Nothing was set on the panel or the button in between: the panel is now 1000 - 100 = 900
    // wide, so its right edge lies at 450.
    ExpectNear(buttonRect->LocalPosition(), {450, -590, 0}, 1e-4f, "after the canvas grew");

    // Setting the local position moves anchoredPosition instead.
    buttonRect->SetLocalPosition({440, -580, 3});
    // The anchored corner is at (450, -590) by now, so the offsets are 440 - 450 = -10 and -580 +
    // 590 = 10. z has no part in anchoredPosition and stays as set.
    EXPECT_NEAR(buttonRect->AnchoredPosition().x, -10, 1e-4f);
    EXPECT_NEAR(buttonRect->AnchoredPosition().y, 10, 1e-4f);
    EXPECT_NEAR(buttonRect->LocalPosition().z, 3, 1e-6f);
}

// Adding a RectTransform replaces the object's Transform, so a reference taken from GetTransform
// before the call must be fetched again after it.
TEST(RectTransformRect, TurningATransformIntoARectKeepsItsPlace) {
    Harness h;
    GameObject* o = GameObject::Create("o");
    o->GetTransform().SetLocalPosition({12, -7, 2});
    o->GetTransform().SetLocalScale({2, 3, 1});
    // The handle does not keep the old transform alive, which lets the test see it end.
    Engine::Handle<Transform> old(&o->GetTransform());
    auto* rect = o->AddComponent<RectTransform>();
    EXPECT_EQ(&o->GetTransform(), rect);
    EXPECT_EQ(o->GetRectTransform(), rect);
    EXPECT_FALSE(old) << "the plain Transform is gone";
    EXPECT_EQ(o->AddComponent<RectTransform>(), rect) << "a second call gives the same one";
    ExpectNear(rect->LocalPosition(), {12, -7, 2}, 1e-6f, "position kept");
    ExpectNear(rect->LocalScale(), {2, 3, 1}, 1e-6f, "scale kept");
}

// --- Kept matrices and rectangles

// A tree under a root canvas with every kind of link a change travels along:
// rects in rects (stretched, odd pivots), a plain Transform between rects, a
// rect under that plain one, a second branch to move things into, and a
// plain 3D object. Every read fills the kept values, so a change that fails
// to mark what depends on it leaves a stale matrix or rectangle behind.
class KeptTransforms : public ::testing::Test {
protected:
    // Builds canvas > panel > row > icon > plain > underPlain, with other as a second branch of
    // the canvas, and world > prop > leaf as a tree of its own. The changes in the test count on
    // these links.
    void SetUp() override {
        canvas = &h.MakeCanvas()->GetGameObject();
        panel = Rect(canvas, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {0, 0});
        // As wide as the panel and 120 high. The pivot on its top edge hangs it 20 below the
        // panel's top, shifted 10 to the right.
        row = Rect(panel, "row", {0, 1}, {1, 1}, {0.25f, 1}, {0, 120}, {10, -20});
        icon = Rect(row, "icon", {1, 0}, {1, 0}, {1, 0}, {64, 48}, {-5, 5});
        plain = icon->CreateChild("plain");
        plain->GetTransform().SetLocalPosition({3, 4, 1});
        plain->GetTransform().SetLocalEulerAngles({0, 0, 30});
        underPlain = Rect(plain, "underPlain", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {20, 20}, {7, 0});
        other = Rect(canvas, "other", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 200}, {0, 100});
        other->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        world = GameObject::Create("world");
        world->GetTransform().SetLocalPosition({1, 2, 3});
        prop = world->CreateChild("prop");
        prop->GetTransform().SetLocalEulerAngles({10, 20, 0});
        leaf = prop->CreateChild("leaf");
        leaf->GetTransform().SetLocalPosition({0, 1, 0});
    }

    // Inside the fixture and its tests this name hides Engine::Rect. The object is returned and
    // not its component, so callers can go on to add children.
    static GameObject* Rect(GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 size, glm::vec2 position) {
        GameObject* o = parent->CreateChild(name);
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchorMin(anchorMin);
        r->SetAnchorMax(anchorMax);
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return o;
    }

    // The same tree built again from its local values: new objects, so
    // their matrices and rectangles are computed from scratch.
    static GameObject* Copy(const GameObject& source, GameObject* parent) {
        // A null parent makes the copy a root. Only the links and the transform values are copied,
        // not other components: a copied canvas root has no Canvas and just holds the size and
        // scale its source's rect has at this moment.
        GameObject* copy = parent ? parent->CreateChild(source.Name()) : GameObject::Create(source.Name());
        const Transform& t = source.GetTransform();
        if (const RectTransform* r = source.GetRectTransform()) {
            auto* c = copy->AddComponent<RectTransform>();
            c->SetAnchorMin(r->AnchorMin());
            c->SetAnchorMax(r->AnchorMax());
            c->SetPivot(r->Pivot());
            c->SetSizeDelta(r->SizeDelta());
            // This must come before SetAnchoredPosition. Setting a local position rewrites the
            // anchored position too, so in the other order the zeros for x and y would wipe out
            // the copied place.
            c->SetLocalPosition({0, 0, t.LocalPosition().z});  // only z; the anchored position follows
            c->SetAnchoredPosition(r->AnchoredPosition());
        } else {
            copy->GetTransform().SetLocalPosition(t.LocalPosition());
        }
        // The transform is fetched again here because AddComponent has replaced the one the object
        // was created with.
        copy->GetTransform().SetLocalRotation(t.LocalRotation());
        copy->GetTransform().SetLocalScale(t.LocalScale());
        // Children are copied in index order, which ExpectSame needs as it pairs the two trees by
        // index.
        for (size_t i = 0; i < source.ChildCount(); ++i) Copy(*source.Child(i), copy);
        return copy;
    }

    static void ReadAll(const GameObject& o) {
        (void)o.GetTransform().LocalToWorldMatrix();
        (void)o.GetTransform().WorldToLocalMatrix();
        // Run before a change so that nothing in the tree is still waiting to be computed. A value
        // that was already out of date would be worked out on its next read anyway, and a missing
        // mark would go unnoticed.
        if (const RectTransform* r = o.GetRectTransform()) (void)r->GetRect();
        for (size_t i = 0; i < o.ChildCount(); ++i) ReadAll(*o.Child(i));
    }

    // A copied rotation is normalised once more, so the copy may differ in
    // the last bits; a stale matrix is off by a whole change.
    static void ExpectNearMatrix(const glm::mat4& kept, const glm::mat4& fresh, const std::string& what) {
        // The tolerance is 1e-4 for entries up to 1 and grows with larger ones, so a world
        // position of 500 may be off by 0.05. A failed ASSERT leaves only this function; the
        // caller goes on with its next comparison.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                ASSERT_NEAR(kept[c][r], fresh[c][r], 1e-4f * std::max(1.0f, std::abs(fresh[c][r])))
                    << what << " [" << c << "][" << r << "]";
    }

    // Walks both trees side by side. The change's name and the object's name go into each message,
    // since the same few lines here report for the whole tree.
    static void ExpectSame(const GameObject& kept, const GameObject& fresh, const std::string& change) {
        const std::string what = change + ": " + kept.Name();
        const Transform& k = kept.GetTransform();
        const Transform& f = fresh.GetTransform();
        ExpectNearMatrix(k.LocalMatrix(), f.LocalMatrix(), what + " (local matrix)");
        ExpectNearMatrix(k.LocalToWorldMatrix(), f.LocalToWorldMatrix(), what + " (world matrix)");
        ExpectNearMatrix(k.WorldToLocalMatrix(), f.WorldToLocalMatrix(), what + " (inverse)");
        if (const RectTransform* r = kept.GetRectTransform()) {
            ASSERT_NE(fresh.GetRectTransform(), nullptr) << what;
            // Compared without a tolerance: the anchors, pivot and sizes are copied as they stand,
            // without the extra normalising a rotation gets.
            EXPECT_EQ(r->GetRect(), fresh.GetRectTransform()->GetRect()) << what << " (rect)";
        }
        // Has to stop here on a mismatch, or the loop would ask the copy for a child it may not
        // have.
        ASSERT_EQ(kept.ChildCount(), fresh.ChildCount()) << what;
        for (size_t i = 0; i < kept.ChildCount(); ++i) ExpectSame(*kept.Child(i), *fresh.Child(i), change);
    }

    // Compares the roots against copies built now, then throws the copies away.
    void ExpectCurrent(const std::string& change) {
        for (GameObject* root : Roots()) {
            GameObject* fresh = Copy(*root, nullptr);
            ExpectSame(*root, *fresh, change);
            // Destroy leaves the copy in place until a frame is stepped, which is done once for
            // the whole set below.
            Engine::Destroy(fresh);
        }
        h.StepFrames(1);  // frees the copies; canvases refresh as in a game frame
    }

    // What a reader that skips on versions keeps of one object: its
    // transform, both versions, and its children's world matrices.
    struct Seen {
        // Kept because turning a plain object into a rect gives it a new transform, whose versions
        // say nothing about the old one's.
        Engine::ObjectId transform;
        uint64_t world = 0;
        uint64_t children = 0;
        // In child order, so a reordering shows up as well as a move.
        std::vector<std::pair<Engine::ObjectId, glm::mat4>> places;
    };
    using SeenTree = std::vector<std::pair<Engine::ObjectId, Seen>>;

    static void Remember(const GameObject& o, SeenTree& seen) {
        Seen s;
        for (size_t i = 0; i < o.ChildCount(); ++i)
            s.places.emplace_back(o.Child(i)->Id(), o.Child(i)->GetTransform().LocalToWorldMatrix());
        // The places first: reading them brings the versions up to date.
        (void)o.GetTransform().LocalToWorldMatrix();
        s.transform = o.GetTransform().Id();
        s.world = o.GetTransform().WorldVersion();
        s.children = o.GetTransform().ChildrenVersion();
        // Ids are stored and not pointers, as a change may destroy the object before the entry is
        // looked at again.
        seen.emplace_back(o.Id(), std::move(s));
        for (size_t i = 0; i < o.ChildCount(); ++i) Remember(*o.Child(i), seen);
    }

    // Where an object's transform and both versions stayed, its children are
    // the same ones in the same order, each in the same world place.
    static void ExpectVersionsTell(const SeenTree& before, const std::string& change) {
        for (const auto& [id, s] : before) {
            const auto* o = static_cast<const GameObject*>(Engine::ResolveObject(id));
            // A version that moved promises nothing, so such an object is skipped. This catches a
            // change that failed to raise a version; one raised without need passes.
            if (!o || o->GetTransform().Id() != s.transform || o->GetTransform().WorldVersion() != s.world ||
                o->GetTransform().ChildrenVersion() != s.children)
                continue;
            const std::string what = change + ": under " + o->Name() + " with both versions kept";
            ASSERT_EQ(o->ChildCount(), s.places.size()) << what;
            for (size_t i = 0; i < s.places.size(); ++i) {
                ASSERT_EQ(o->Child(i)->Id(), s.places[i].first) << what;
                // An exact match is asked for: with both versions kept, a reader would go on using
                // the old matrix, so it has to be the very same one.
                EXPECT_EQ(o->Child(i)->GetTransform().LocalToWorldMatrix(), s.places[i].second)
                    << what << " (" << o->Child(i)->Name() << ")";
            }
        }
    }

    // The tree's roots: the canvas, the 3D object, and whatever was moved out to the scene's root.
    std::vector<GameObject*> Roots() const {
        std::vector<GameObject*> roots{canvas, world};
        // True from the change that moves plain to the scene's root until the one that puts it
        // back under icon. Without this its subtree would go unchecked in between.
        if (!plain->Parent()) roots.push_back(plain);
        return roots;
    }

    // For objects that hold a RectTransform only; on a plain one the pointer is null.
    RectTransform& R(GameObject* o) { return *o->GetRectTransform(); }

    Harness h;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* row = nullptr;
    GameObject* icon = nullptr;
    GameObject* plain = nullptr;
    GameObject* underPlain = nullptr;
    GameObject* other = nullptr;
    GameObject* world = nullptr;
    GameObject* prop = nullptr;
    // Dangles once the change that destroys it has run, so a change added after that one must not
    // use it.
    GameObject* leaf = nullptr;
};

TEST_F(KeptTransforms, EveryChangeReachesWhatDependsOnIt) {
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The order is part of the test. Row moves under other before icon leaves it for panel, and
    // plain has to go out to the root before it can come back under icon. A change put in between
    // works on the tree as it stands there.
    const std::vector<Change> changes = {
        {"rect local position", [&] { R(panel).SetLocalPosition({5, -6, 2}); }},
        {"anchored position", [&] { R(row).SetAnchoredPosition({-12, -30}); }},
        {"rect rotation", [&] { row->GetTransform().SetLocalEulerAngles({0, 0, 15}); }},
        {"rect scale", [&] { panel->GetTransform().SetLocalScale({1.5f, 0.75f, 1}); }},
        {"anchor min", [&] { R(row).SetAnchorMin({0.1f, 0.8f}); }},
        {"anchor max", [&] { R(panel).SetAnchorMax({0.9f, 1}); }},
        {"pivot", [&] { R(panel).SetPivot({0, 0.3f}); }},
        {"size", [&] { R(row).SetSizeDelta({-50, 90}); }},
        {"plain position under a rect", [&] { plain->GetTransform().SetLocalPosition({-8, 2, 0}); }},
        {"plain rotation", [&] { plain->GetTransform().SetLocalEulerAngles({0, 0, -45}); }},
        {"plain scale", [&] { plain->GetTransform().SetLocalScale({2, 2, 2}); }},
        {"world position of a rect", [&] { icon->GetTransform().SetPosition({100, 200, 0}); }},
        {"world rotation", [&] { plain->GetTransform().SetEulerAngles({0, 0, 90}); }},
        {"3D root moves", [&] { world->GetTransform().SetLocalPosition({4, 0, -1}); }},
        {"3D middle turns", [&] { prop->GetTransform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }},
        {"new parent, world kept", [&] { row->SetParent(other, true); }},
        {"new parent, local kept", [&] { icon->SetParent(panel, false); }},
        {"to the scene's root", [&] { plain->SetParent(nullptr, true); }},
        {"a 3D object into the canvas", [&] { prop->SetParent(other, false); }},
        {"back under a rect", [&] { plain->SetParent(icon, false); }},
        {"a plain object becomes a rect", [&] { plain->AddComponent<RectTransform>()->SetSizeDelta({30, 30}); }},
        {"sibling order", [&] { icon->SetAsFirstSibling(); }},
        {"a child made, nothing else set", [&] { prop->CreateChild("bare"); }},
        {"a child destroyed", [&] { Engine::Destroy(leaf); }},
        {"a child made under a changed parent", [&] {
             // No read stands between the two calls, so the new rect joins a parent whose kept
             // values are already out of date.
             R(other).SetSizeDelta({500, 260});
             Rect(other, "late", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0});
         }},
        {"canvas scale (a wider screen)", [&] { h.SetScreenSize(1080, 1920); }},
        {"canvas scale (a taller screen)", [&] { h.SetScreenSize(720, 1600); }},
        {"the safe area's top inset taken off a stretched rect", [&] {
             // The safe area is 80 pixels shorter than the 720x1600 screen set by the change
             // before. The inset is read through the canvas because the rect's setters take canvas
             // units, not pixels.
             Engine::Screen::SetSafeArea({0, 0, 720, 1520});
             auto* canvasComponent = canvas->GetComponent<Engine::Canvas>();
             const float top = canvasComponent->SafeAreaInsets().top;
             R(panel).SetAnchorMin({0, 0});
             R(panel).SetAnchorMax({1, 1});
             R(panel).SetSizeDelta({0, -top});
             R(panel).SetAnchoredPosition({0, -top / 2});
         }},
    };
    // Shows that the copy and the tree agree before anything changes, so a later mismatch points
    // at the change.
    ExpectCurrent("as built");
    for (const Change& c : changes) {
        SeenTree seen;
        // Roots are asked for again in each round, since a change can add one or take one away.
        for (GameObject* root : Roots()) {
            ReadAll(*root);
            Remember(*root, seen);
        }
        c.apply();
        h.StepFrames(1);  // the canvas takes a new screen size in its frame
        // Comes before ExpectCurrent, which steps another frame of its own and so would no longer
        // show the state right after the change.
        ExpectVersionsTell(seen, c.name);
        ExpectCurrent(c.name);
    }
}

}  // namespace
