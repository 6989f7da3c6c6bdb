/*
 * Ties event registrations to a game object's life, so that destroying the object ends them. Each
 * test registers counting or logging handlers on a local bus, hands the registrations to
 * UnRegisterWhenSceneObjectDestroyed, destroys the object and sends the event to see who still
 * answers. The trigger component that holds the handles is added to the object on the first call
 * and shared by later ones. Engine::Destroy takes effect when a frame is stepped, so a StepFrames
 * call has to stand between the destruction and the final Send.
 */
#include "framework/unregister_on_destroy_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/type_event_system.h"
#include "tests/support/harness.h"

namespace Tavol::Framework {
namespace {

using Engine::GameObject;

struct TickEvent {};

TEST(UnRegisterOnDestroyTriggerTest, DestroyingTheObjectUnregistersOnlyItsOwnHandles) {
    Testing::Harness h;
    TypeEventSystem bus;
    std::vector<std::string> log;
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    UnRegisterWhenSceneObjectDestroyed(bus.Register<TickEvent>([&](const TickEvent&) { log.push_back("first a"); }), *first);
    UnRegisterWhenSceneObjectDestroyed(bus.Register<TickEvent>([&](const TickEvent&) { log.push_back("first b"); }), *first);
    UnRegisterWhenSceneObjectDestroyed(bus.Register<TickEvent>([&](const TickEvent&) { log.push_back("second"); }), *second);
    EXPECT_EQ(first->GetComponents<UnRegisterOnDestroyTrigger>().size(), 1u);  // one trigger per object
    h.StepFrames(1);

    Engine::Destroy(first);
    bus.Send(TickEvent{});  // destruction waits for the end of the frame
    EXPECT_EQ(log, (std::vector<std::string>{"first a", "first b", "second"}));

    log.clear();
    h.StepFrames(1);
    bus.Send(TickEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST(UnRegisterOnDestroyTriggerTest, ObjectDestroyedBeforeItWasEverActiveStillUnregisters) {
    Testing::Harness h;
    TypeEventSystem bus;
    int calls = 0;
    GameObject* hidden = GameObject::Create("Hidden");
    // Switched off before a frame has run, so the release at destruction must not depend on the
    // component having been active.
    hidden->SetActive(false);
    UnRegisterWhenSceneObjectDestroyed(bus.Register<TickEvent>([&](const TickEvent&) { ++calls; }), *hidden);

    Engine::Destroy(hidden);
    h.StepFrames(1);
    bus.Send(TickEvent{});

    EXPECT_EQ(calls, 0);
}

TEST(UnRegisterOnDestroyTriggerTest, DuplicateAndRemovedHandles) {
    Testing::Harness h;
    TypeEventSystem bus;
    int kept = 0, tied = 0;
    GameObject* object = GameObject::Create("Object");
    UnRegisterHandle handle = bus.Register<TickEvent>([&](const TickEvent&) { ++kept; });
    // Taken before the move below, since the handle gives up its registration there; the raw
    // pointer serves purely for identity checks.
    IUnRegister* registration = handle.Get();
    IUnRegister* same = UnRegisterWhenSceneObjectDestroyed(std::move(handle), *object);
    UnRegisterWhenSceneObjectDestroyed(bus.Register<TickEvent>([&](const TickEvent&) { ++tied; }), *object);
    UnRegisterWhenSceneObjectDestroyed(UnRegisterHandle{}, *object);  // nothing to keep
    auto* trigger = object->GetComponent<UnRegisterOnDestroyTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(same, registration);
    // Two of the three calls count, kept and tied; the empty handle adds no entry.
    EXPECT_EQ(trigger->Count(), 2u);

    UnRegisterHandle takenBack = trigger->RemoveUnRegister(same);
    EXPECT_EQ(takenBack.Get(), registration);
    EXPECT_FALSE(trigger->RemoveUnRegister(same));  // no longer held
    Engine::Destroy(object);
    h.StepFrames(1);
    bus.Send(TickEvent{});

    // The bus sends once in this test, after the destruction, so 1 means that the handler outlived
    // the object.
    EXPECT_EQ(kept, 1);  // taken back off the trigger: still registered
    EXPECT_EQ(tied, 0);
}

}  // namespace
}  // namespace Tavol::Framework
