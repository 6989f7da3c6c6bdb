/*
 * Runs the chaining helpers for scene objects, components, transforms, images and vectors against
 * a live engine. Each test builds its own Harness first, creates objects in code or from a parsed
 * prefab, and then reads the outcome back through the engine's own getters, so a helper is judged
 * by its effect as well as by what it returns. Several helpers are tried both on an object and on
 * one of its components. Destruction is deferred, so those tests step frames or seconds between
 * the call and the check.
 */
#include "framework/scene_object_extension.h"
#include "framework/transform_extension.h"
#include "framework/ui_graphic_extension.h"
#include "framework/vector_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"

namespace {

namespace F = Tavol::Framework;
using Engine::GameObject;
using Engine::Handle;
using Tavol::Testing::Harness;

// Has no behaviour of its own, so whatever a component overload changes comes from the helper
// under test.
class Marker : public Engine::Component {};

// Compares each axis with a tolerance of 1e-4, because values that pass through a parent's
// transform or a rotation pick up rounding errors.
void ExpectVec(const glm::vec3& got, const glm::vec3& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

TEST(SceneObjectExtension, ShowHideLayersAndComponentsChain) {
    Harness h;
    GameObject* object = GameObject::Create("Hint");
    Marker* marker = object->AddComponent<Marker>();

    // Comparing addresses shows that the helper hands back the very component it was given and not
    // a copy, which is what makes chaining work.
    EXPECT_EQ(&F::Hide(*marker), marker);  // the component form acts on its object
    EXPECT_FALSE(object->ActiveSelf());
    // Name returns the object it renamed, so Show acts on that same object and undoes the Hide
    // above.
    F::Show(F::Name(*object, "Hand"));
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->Name(), "Hand");

    F::Layer(*object, "Board_2");
    EXPECT_EQ(object->Layer(), 8);
    // The capture has to exist before the call with the unknown name, or its message would be
    // missed.
    Tavol::Testing::LogCapture log;
    F::Layer(*marker, "No Such Layer");
    EXPECT_EQ(object->Layer(), 8) << "an unknown name changes nothing";
    EXPECT_TRUE(log.Contains("no layer is named"));
    F::Layer(*object, 5);
    // A layer is a bit position in the mask. With the object on layer 5, 1u << 5 (32) contains it
    // and the complement, which has every bit but that one, does not.
    const std::pair<uint32_t, bool> masks[] = {{1u << 5, true}, {~(1u << 5), false}, {0xFFFFFFFFu, true}, {0u, false}};
    for (const auto& [mask, inside] : masks) EXPECT_EQ(F::IsInLayerMask(*marker, mask), inside) << mask;

    // The object already carries a Marker, so that one comes back and no second is added.
    EXPECT_EQ(F::GetOrAddComponent<Marker>(*object), marker);
    GameObject* other = GameObject::Create("Lock");
    Marker* added = F::GetOrAddComponent<Marker>(*other);
    ASSERT_NE(added, nullptr);
    // Starting from a component searches the object it sits on, so the Marker added above is found
    // again and the count below stays at two.
    EXPECT_EQ(F::GetOrAddComponent<Marker>(*other->GetComponent<Marker>()), added);
    EXPECT_EQ(other->ComponentCount(), 2u);  // its Transform and one Marker

    EXPECT_FALSE(F::Disable(*added).Enabled());
    EXPECT_TRUE(F::Enable(*added).Enabled());
}

// The copies of the object family: of a template-built object or of one of
// its components, placed, parented, or beside the original.
TEST(SceneObjectExtension, InstantiateCopiesTheObjectOrTheMatchingComponent) {
    Harness h;
    // Two components of the same type make the type alone ambiguous: a copy that matched by type
    // would return the first Image where the second was asked for.
    auto prefab = Engine::Prefab::Parse(R"({"name": "Badge", "components": [{"type": "Image"}, {"type": "Image"}]})",
                                        "badge.prefab");
    GameObject* badge = Engine::Instantiate(*prefab);
    GameObject* copy = F::Instantiate(*badge);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, badge);
    auto* second = badge->GetComponents<Engine::Image>()[1];
    Engine::Image* secondCopy = F::Instantiate(*second);
    ASSERT_NE(secondCopy, nullptr);
    EXPECT_EQ(secondCopy, secondCopy->GetGameObject().GetComponents<Engine::Image>()[1]) << "the same place";
    EXPECT_NE(&secondCopy->GetGameObject(), badge);

    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    // The parent sits at x = 10 to tell world from local placement. A world position of (1, 2, 3)
    // is kept as given; read as local it would end up at (11, 2, 3). The quaternion takes w first,
    // so (1, 0, 0, 0) is no rotation.
    GameObject* placed = F::Instantiate(*badge, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), &parent->GetTransform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Parent(), parent);
    ExpectVec(placed->GetTransform().Position(), {1, 2, 3});
    GameObject* root = F::Instantiate(*badge, glm::vec3(4, 5, 6), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(root->Parent(), nullptr);
    ExpectVec(root->GetTransform().Position(), {4, 5, 6});
    // Without a given position the copy keeps the original's local one, now measured from the new
    // parent.
    GameObject* under = F::InstantiateWithParent(*badge, *parent);
    EXPECT_EQ(under->Parent(), parent);
    ExpectVec(under->GetTransform().LocalPosition(), badge->GetTransform().LocalPosition());

    Tavol::Testing::LogCapture log;
    // This object came from GameObject::Create and not from a prefab, so there is no template to
    // copy and the result is null.
    EXPECT_EQ(F::Instantiate(*parent), nullptr) << "made in code";
}

// Alpha and fill of UI graphics chain and keep the rest.
TEST(UIGraphicExtension, AlphaKeepsTheColourAndFillIsClamped) {
    Harness h;
    GameObject* object = GameObject::Create("Bar");
    auto* image = object->AddComponent<Engine::Image>();
    // Three different colour channels, so a channel that is overwritten or swapped while the alpha
    // changes shows up below.
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    EXPECT_EQ(&F::ColorAlpha(*image, 0.25f), image);
    EXPECT_EQ(image->GetColor(), (Engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    // Values inside 0 to 1 are stored as given; 1.5 ends at 1 and -1 at 0.
    EXPECT_FLOAT_EQ(F::FillAmount(*image, 0.3f).fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(F::FillAmount(*image, 1.5f).fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(F::FillAmount(*image, -1.0f).fillAmount, 0.0f);
}

TEST(SceneObjectExtension, DestructionNowLaterOrOnlyWhileAlive) {
    Harness h;
    GameObject* now = GameObject::Create("Now");
    // The handle is taken while the object lives. After destruction the raw pointer must not be
    // followed, but the handle can still be asked.
    Handle<GameObject> nowHandle(now);
    F::DestroySelf(*now);
    F::DestroySelfGracefully(now);  // already marked: nothing more
    h.StepFrames(1);
    EXPECT_FALSE(nowHandle.IsAlive());
    F::DestroySelfGracefully(nowHandle);  // gone: nothing happens

    GameObject* later = GameObject::Create("Later");
    Handle<GameObject> laterHandle(later);
    F::Hide(*later);  // an inactive object is destroyed on time as well
    F::DestroySelfAfterDelay(*later, 0.5);
    // 0.4 s is short of the 0.5 s delay; the further 0.2 s brings the total to 0.6 s and past it.
    h.StepSeconds(0.4);
    EXPECT_TRUE(laterHandle.IsAlive());
    h.StepSeconds(0.2);
    EXPECT_FALSE(laterHandle.IsAlive());

    GameObject* owner = GameObject::Create("Owner");
    Marker* marker = owner->AddComponent<Marker>();
    Handle<GameObject> ownerHandle(owner);
    F::DestroySceneObjectAfterDelay(*marker, 0.25);
    F::DestroySelf(*owner);  // gone before the delay ends: the timer finds nothing
    // Runs beyond the 0.25 s delay, so the timer does come due with its object already destroyed.
    h.StepSeconds(0.5);
    EXPECT_FALSE(ownerHandle.IsAlive());

    GameObject* holder = GameObject::Create("Holder");
    Marker* component = holder->AddComponent<Marker>();
    Handle<Marker> componentHandle(component);
    F::DestroySelf(*component);  // just the component
    h.StepFrames(1);
    EXPECT_FALSE(componentHandle.IsAlive());
    EXPECT_NE(h.Find("Holder"), nullptr);
    // The holder outlived its first Marker, so it can take another. The DestroySceneObject form
    // below removes the whole object, where DestroySelf on a component removed only that
    // component.
    Marker* second = holder->AddComponent<Marker>();
    F::DestroySceneObjectGracefully(second);
    // The type must be spelled out, as nullptr gives the compiler nothing to deduce it from.
    F::DestroySceneObjectGracefully<Marker>(nullptr);
    h.StepFrames(1);
    EXPECT_EQ(h.Find("Holder"), nullptr);
}

TEST(TransformExtension, PositionsRotationsAndScalesChain) {
    Harness h;
    GameObject* parent = GameObject::Create("Row");
    GameObject* icon = GameObject::Create("Icon");
    F::Position(*parent, 10.0f, 0.0f, 0.0f);
    F::Position(*icon, 1.0f, 2.0f, 3.0f);

    // The icon stays at world x = 1 under a parent at x = 10, so its local x becomes 1 - 10 = -9.
    F::Parent(*icon, parent);  // keeps its world placement
    EXPECT_EQ(icon->Parent(), parent);
    ExpectVec(F::Position(*icon), {1, 2, 3});
    ExpectVec(F::LocalPosition(*icon), {-9, 2, 3});

    F::Position(*icon, 5.0f, 6.0f);  // keeps z
    ExpectVec(F::Position(*icon), {5, 6, 3});
    // The function receives the current world x, 5, and its result, 10, is written back.
    F::PositionX(*icon, [](float x) { return x * 2.0f; });
    // The parent is at y = 0 and unscaled, so local y = 1 is world y = 1 as well, which the 2D
    // position below relies on.
    F::LocalPositionY(*icon, 1.0f);
    EXPECT_FLOAT_EQ(F::PositionX(*icon), 10.0f);
    EXPECT_FLOAT_EQ(F::LocalPositionY(*icon), 1.0f);
    EXPECT_EQ(F::Position2D(*icon), glm::vec2(10.0f, 1.0f));

    // The inner call returns the icon, so the scale lands on the same object; a single number sets
    // all three axes.
    F::LocalScale(F::LocalEulerAngles(*icon, {10.0f, 20.0f, 30.0f}), 2.0f);
    ExpectVec(F::LocalScale(*icon), {2, 2, 2});
    F::LocalScale(*icon, 3.0f, 4.0f);  // keeps z
    ExpectVec(F::LocalScale(*icon), {3, 4, 2});
    F::LocalScaleZ(*icon, 5.0f);
    EXPECT_FLOAT_EQ(F::LocalScaleZ(*icon), 5.0f);
    F::LocalEulerAnglesZ(*icon, 90.0f);
    ExpectVec(F::LocalEulerAngles(*icon), {10, 20, 90});

    // World scale multiplies down the hierarchy: the icon's local (3, 4, 5) under a parent scaled
    // by 2 gives (6, 8, 10).
    F::LocalScale(*parent, 2.0f);
    ExpectVec(F::Scale(*icon), {6, 8, 10});

    F::LocalIdentity(*icon);
    ExpectVec(F::Position(*icon), {10, 0, 0});  // at its parent
    ExpectVec(F::LocalScale(*icon), {1, 1, 1});
    // Works in world space, unlike LocalIdentity: the icon leaves its parent's place at x = 10 for
    // the world origin.
    F::Identity(*icon);
    ExpectVec(F::Position(*icon), {0, 0, 0});

    // Detaching keeps the world position.
    F::AsRootTransform(*icon);
    EXPECT_EQ(icon->Parent(), nullptr);
    ExpectVec(F::Position(*icon), {0, 0, 0});
}

TEST(TransformExtension, SiblingsAndSyncedPositions) {
    Harness h;
    GameObject* root = GameObject::Create("Root");
    GameObject* a = root->CreateChild("a");
    GameObject* b = root->CreateChild("b");
    GameObject* c = root->CreateChild("c");
    // The order goes from a, b, c to c, a, b, then to c, b, a after AsLastSibling; moving a to
    // index 0 later gives a, c, b.
    F::AsFirstSibling(*c);
    F::AsLastSibling(*a);
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(root->Child(1), b);
    EXPECT_EQ(root->Child(2), a);
    F::SiblingIndex(*a, 0);
    EXPECT_EQ(root->Child(0), a);

    F::Position(*a, 1.0f, 2.0f, 3.0f);
    F::Position(*b, 7.0f, 8.0f, 9.0f);
    // In the From forms the first argument receives the position; in the To forms it supplies it.
    // The 2D forms leave the receiver's z alone, so b keeps its 9 further down.
    F::SyncPosition2DFrom(*c, *a);
    ExpectVec(F::Position(*c), {1, 2, 0});  // keeps its own z
    F::SyncPositionTo(*b, *c);
    ExpectVec(F::Position(*c), {7, 8, 9});
    F::SyncPosition2DTo(*a, *b);
    ExpectVec(F::Position(*b), {1, 2, 9});
    F::SyncPositionFrom(*b, *a);
    ExpectVec(F::Position(*b), {1, 2, 3});
}

TEST(TransformExtension, DestroyChildrenSeesEveryChild) {
    Harness h;
    GameObject* list = GameObject::Create("List");
    for (int i = 0; i < 5; ++i) list->CreateChild("item" + std::to_string(i));
    // Removes two children that are not neighbours. Of item0 to item4, item0, item2 and item4
    // remain, which puts item2 at index 1.
    F::DestroyChildrenWithCondition(*list, [](const Engine::Transform& t) {
        return t.GetGameObject().Name() == "item1" || t.GetGameObject().Name() == "item3";
    });
    h.StepFrames(1);
    ASSERT_EQ(list->ChildCount(), 3u);
    EXPECT_EQ(list->Child(1)->Name(), "item2");
    F::DestroyChildren(*list);
    EXPECT_EQ(list->ChildCount(), 3u) << "destruction waits for the end of the frame";
    h.StepFrames(1);
    EXPECT_EQ(list->ChildCount(), 0u);
}

TEST(VectorExtension, DirectionsAndDistancesBetweenObjects) {
    Harness h;
    GameObject* from = GameObject::Create("From");
    GameObject* to = GameObject::Create("To");
    Marker* toMarker = to->AddComponent<Marker>();
    // A zero-length difference cannot be normalised by dividing, so the answer is a zero vector
    // and not NaN.
    EXPECT_EQ(F::NormalizedDirection2DTo(*from, *to), glm::vec2(0.0f, 0.0f)) << "same place: no direction";
    EXPECT_EQ(F::NormalizedDirectionTo(*from, *toMarker), glm::vec3(0.0f));
    F::Position(*to, 0.000001f, 0.0f, 0.0f);
    EXPECT_EQ(F::NormalizedDirection2DTo(*from, *to), glm::vec2(0.0f, 0.0f)) << "within 1e-5 counts as none";

    F::Position(*from, 1.0f, 1.0f, 5.0f);
    F::Position(*to, 4.0f, 5.0f, -7.0f);
    // The difference is (3, 4, -12). In 2D its length is 5, giving (0.6, 0.8); in 3D it is 13.
    // DirectionFrom points the other way, hence (-3, -4, 12).
    const glm::vec2 dir = F::NormalizedDirection2DTo(*from, *toMarker);
    EXPECT_NEAR(dir.x, 0.6f, 1e-6f);
    EXPECT_NEAR(dir.y, 0.8f, 1e-6f);
    ExpectVec(F::DirectionFrom(*from, *to), {-3, -4, 12});
    EXPECT_FLOAT_EQ(F::Distance(*from, *to), 13.0f);
    EXPECT_FLOAT_EQ(F::Distance2D(*from, *to), 5.0f);
    EXPECT_EQ(F::Direction2DTo(*from, *to), glm::vec2(3.0f, 4.0f));

    const glm::vec3 v{1, 2, 3};
    EXPECT_EQ(F::ToVector2(v), glm::vec2(1, 2));
    EXPECT_EQ(F::ToVector3(glm::vec2(1, 2), 9.0f), glm::vec3(1, 2, 9));
    // Each call returns a changed copy, as v is const: X gives (7, 2, 3), then Z gives (7, 2, 0).
    EXPECT_EQ(F::Z(F::X(v, 7.0f), 0.0f), glm::vec3(7, 2, 0));
    EXPECT_EQ(F::Y(glm::vec2(1, 2), 5.0f), glm::vec2(1, 5));
}

}  // namespace
