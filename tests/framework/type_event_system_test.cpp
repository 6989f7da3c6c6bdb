/*
 * Checks how typed events reach their handlers and how long a registration lasts. TypeEventSystem
 * picks the event by the static type of the record, while EasyEvent passes plain arguments. Both
 * call their handlers synchronously in the order of registration. Registering returns an
 * UnRegisterHandle that owns the registration, so the tests either hold it, move it into a list or
 * call KeepForever. Handlers record into local logs or counters, which shows who was called and in
 * what order.
 */
#include "framework/type_event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/bindable_property.h"

namespace Tavol::Framework {
namespace {

struct PingEvent {
    int value = 0;
};
// Adds no members, so only its type can make delivery differ from PingEvent.
struct DerivedPingEvent : PingEvent {};
struct OtherEvent {};

// Counts how many records of its type were ever constructed.
struct CountedEvent {
    // Shared by the whole process, so a test has to zero it before counting.
    static inline int sConstructed = 0;
    CountedEvent() { ++sConstructed; }
};

// A component-like receiver whose On... operations record into a shared log.
struct Listener {
    std::string name;
    // Not owned; the log must outlive any delivery to this listener.
    std::vector<std::string>* log;
    void OnPing(const PingEvent& e) { log->push_back(name + ":" + std::to_string(e.value)); }
    // Has the same signature as OnPing, so with one receiver the two handlers differ only in the
    // member function.
    void OnPingAgain(const PingEvent& e) { log->push_back(name + "+again:" + std::to_string(e.value)); }
};

TEST(TypeEventSystemTest, DeliversToHandlersInRegistrationOrder) {
    TypeEventSystem bus;
    std::vector<std::string> log;
    Listener a{"A", &log}, b{"B", &log}, c{"C", &log};
    // Without KeepForever the returned handle would die at the end of the statement and take the
    // registration with it.
    bus.Register<PingEvent>(&a, &Listener::OnPing).KeepForever();
    bus.Register<PingEvent>(&b, &Listener::OnPing).KeepForever();
    bus.Register<PingEvent>(&c, &Listener::OnPing).KeepForever();

    bus.Send(PingEvent{7});

    EXPECT_EQ(log, (std::vector<std::string>{"A:7", "B:7", "C:7"}));
}

TEST(TypeEventSystemTest, IdentityIsReceiverPlusOperation) {
    struct Case {
        const char* name;
        int registrations;          // of a.OnPing
        bool unregisterOtherOperation;
        bool unregisterOtherReceiver;
        int unregistrationsOfSame;  // fresh handlers of a.OnPing
        int expectedCalls;
    };
    // Registrations are counted, not merged: two equal ones give two calls, and one unregister
    // takes away one of them. With one registration and three unregister calls, the last two find
    // nothing and do nothing.
    const Case cases[] = {
        {"registered twice is called twice", 2, false, false, 0, 2},
        {"one unregister of a fresh equal handler leaves one", 2, false, false, 1, 1},
        {"fresh equal handler removes the registration", 1, false, false, 1, 0},
        {"another operation of the same receiver is not equal", 1, true, false, 0, 1},
        {"the same operation of another receiver is not equal", 1, false, true, 0, 1},
        {"unregistering more often than registered is harmless", 1, false, false, 3, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TypeEventSystem bus;
        std::vector<std::string> log;
        Listener a{"A", &log}, other{"X", &log};
        for (int i = 0; i < test.registrations; ++i) bus.Register<PingEvent>(&a, &Listener::OnPing).KeepForever();
        // Near misses: each of these shares either the receiver or the operation with the
        // registered handler, but not both, so the registration must stay.
        if (test.unregisterOtherOperation) bus.UnRegister<PingEvent>(&a, &Listener::OnPingAgain);
        if (test.unregisterOtherReceiver) bus.UnRegister<PingEvent>(&other, &Listener::OnPing);
        for (int i = 0; i < test.unregistrationsOfSame; ++i) bus.UnRegister<PingEvent>(&a, &Listener::OnPing);

        bus.Send(PingEvent{1});

        EXPECT_EQ(static_cast<int>(log.size()), test.expectedCalls);
    }
}

TEST(TypeEventSystemTest, UnregisterRemovesTheLastEqualRegistration) {
    TypeEventSystem bus;
    std::vector<std::string> log;
    Listener a{"A", &log}, b{"B", &log};
    bus.Register<PingEvent>(&a, &Listener::OnPing).KeepForever();
    bus.Register<PingEvent>(&b, &Listener::OnPing).KeepForever();
    // The registered order is now A, B, A. Removing the last A leaves A, B; removing the first
    // would leave B, A, which the log would show as B:1 before A:1.
    UnRegisterHandle secondA = bus.Register<PingEvent>(&a, &Listener::OnPing);

    bus.UnRegister<PingEvent>(&a, &Listener::OnPing);
    bus.Send(PingEvent{1});
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1"}));

    // The handle of the (already removed) second registration removes the
    // remaining equal one, exactly as UnRegister with that handler would.
    log.clear();
    secondA.UnRegister();
    bus.Send(PingEvent{2});
    EXPECT_EQ(log, (std::vector<std::string>{"B:2"}));
}

TEST(TypeEventSystemTest, HandleUnregistersLikeUnRegisterWithTheSameHandler) {
    TypeEventSystem bus;
    std::vector<std::string> log;
    Listener a{"A", &log}, b{"B", &log};
    UnRegisterHandle handleA = bus.Register<PingEvent>(&a, &Listener::OnPing);
    // No copy of this handler is kept, so the returned handle is what the test uses to remove it.
    UnRegisterHandle handleLambda = bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("lambda"); });
    bus.Register<PingEvent>(&b, &Listener::OnPing).KeepForever();

    handleA.UnRegister();
    handleLambda.UnRegister();
    handleLambda.UnRegister();  // a second call does nothing
    bus.Send(PingEvent{2});

    EXPECT_EQ(log, (std::vector<std::string>{"B:2"}));
}

TEST(TypeEventSystemTest, LambdaHandlersHaveTheirOwnIdentity) {
    TypeEventSystem bus;
    int calls = 0;
    auto count = [&](const PingEvent&) { ++calls; };
    // A lambda has no receiver and member function to compare, so identity arises when a Handler
    // is built and is shared by its copies. Two handlers are registered here and the first send
    // counts 2. Removing the kept one leaves one, and the next send brings the total to 3.
    TypeEventSystem::Handler<PingEvent> kept(count);
    bus.Register<PingEvent>(kept).KeepForever();
    bus.Register<PingEvent>(count).KeepForever();  // made separately: a different handler

    bus.UnRegister<PingEvent>(TypeEventSystem::Handler<PingEvent>(count));  // yet another: removes nothing
    bus.Send(PingEvent{});
    EXPECT_EQ(calls, 2);

    bus.UnRegister<PingEvent>(kept);  // a copy of the registered one: removes it
    bus.Send(PingEvent{});
    EXPECT_EQ(calls, 3);
}

TEST(TypeEventSystemTest, UnregisterDuringDeliveryTakesEffectNextDelivery) {
    struct Case {
        const char* name;
        bool selfInsteadOfNext;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    // The first send reaches A, B and C in both cases, even when A has just unregistered B. The
    // change shows from the second send on.
    const Case cases[] = {
        {"handler unregisters the next one", false, {"A", "B", "C"}, {"A", "C"}},
        {"handler unregisters itself", true, {"A", "B", "C"}, {"B", "C"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TypeEventSystem bus;
        std::vector<std::string> log;
        // Declared ahead of the registrations because A's closure refers to both, and handleB is
        // assigned only after A is registered. This works because the closure first runs at the
        // Send.
        UnRegisterHandle handleA, handleB;
        bool done = false;
        handleA = bus.Register<PingEvent>([&](const PingEvent&) {
            log.push_back("A");
            if (!done) (test.selfInsteadOfNext ? handleA : handleB).UnRegister();
            done = true;
        });
        handleB = bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("B"); });
        bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("C"); }).KeepForever();

        bus.Send(PingEvent{});
        EXPECT_EQ(log, test.first);
        log.clear();
        bus.Send(PingEvent{});
        EXPECT_EQ(log, test.second);
    }
}

TEST(TypeEventSystemTest, HandlerRegisteredDuringDeliveryFirstRunsOnTheNextSend) {
    TypeEventSystem bus;
    std::vector<std::string> log;
    // Limits the nested registration to one; without it each send would add another "late"
    // handler.
    bool added = false;
    bus.Register<PingEvent>([&](const PingEvent&) {
        log.push_back("A");
        if (!added) {
            added = true;
            // Registering while the same event is being delivered is allowed. The delivery in
            // progress keeps to the handlers it started with, so "late" is missing from the first
            // log and comes last in the second.
            bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("late"); }).KeepForever();
        }
    }).KeepForever();
    bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("B"); }).KeepForever();

    bus.Send(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    log.clear();
    bus.Send(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "late"}));
}

TEST(TypeEventSystemTest, HandlerUnregisteringItselfStaysAliveToTheEndOfItsCall) {
    // The closure owns state; unregistering drops the bus's copy while it runs.
    TypeEventSystem bus;
    auto owned = std::make_shared<std::string>("still here");
    std::string seen;
    UnRegisterHandle handle;
    // Captures owned by value, so the closure has its own reference to the string.
    handle = bus.Register<PingEvent>([&, owned](const PingEvent&) {
        // The order matters: the closure unregisters itself first and reads its own captured state
        // afterwards, which works only if the running handler is kept alive until it returns.
        handle.UnRegister();
        seen = *owned;
    });
    // Drops the test's own reference, so from here the string lives only as long as a copy of the
    // closure does.
    owned.reset();
    bus.Send(PingEvent{});
    EXPECT_EQ(seen, "still here");
}

TEST(TypeEventSystemTest, ExactStaticTypeOnly) {
    TypeEventSystem bus;
    int baseCalls = 0, otherCalls = 0;
    bus.Register<PingEvent>([&](const PingEvent&) { ++baseCalls; }).KeepForever();
    bus.Register<OtherEvent>([&](const OtherEvent&) { ++otherCalls; }).KeepForever();

    bus.Send(DerivedPingEvent{});  // sent as the derived type: nobody listens to it
    bus.Send(OtherEvent{});
    EXPECT_EQ(baseCalls, 0);
    EXPECT_EQ(otherCalls, 1);

    const DerivedPingEvent derived;
    // The explicit template argument selects the PingEvent handlers and binds the derived object
    // as its base.
    bus.Send<PingEvent>(derived);  // sent as the base type
    EXPECT_EQ(baseCalls, 1);
}

TEST(TypeEventSystemTest, SendWithoutHandlersDoesNotConstructTheRecord) {
    TypeEventSystem bus;
    CountedEvent::sConstructed = 0;
    // This form takes no record and leaves it to the bus to default-construct one. With no event
    // for the type yet, it constructs nothing.
    bus.Send<CountedEvent>();
    bus.UnRegister<CountedEvent>([](const CountedEvent&) {});  // no event for the type: nothing
    EXPECT_EQ(CountedEvent::sConstructed, 0);

    int calls = 0;
    UnRegisterHandle handle = bus.Register<CountedEvent>([&](const CountedEvent&) { ++calls; });
    bus.Send<CountedEvent>();
    EXPECT_EQ(CountedEvent::sConstructed, 1);
    EXPECT_EQ(calls, 1);

    // The event stays after its last handler goes; sending still builds the record.
    handle.UnRegister();
    bus.Send<CountedEvent>();
    EXPECT_EQ(calls, 1);
}

TEST(TypeEventSystemTest, ThrowingHandlerEndsDeliveryAndReachesTheSender) {
    TypeEventSystem bus;
    std::vector<std::string> log;
    bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("A"); }).KeepForever();
    // The throw stops the delivery loop, so A has already run and C is not reached. The exception
    // goes through Send to the caller.
    bus.Register<PingEvent>([&](const PingEvent&) { throw std::runtime_error("boom"); }).KeepForever();
    bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("C"); }).KeepForever();

    EXPECT_THROW(bus.Send(PingEvent{}), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

// A handle kept past its event must not reach whatever event comes next,
// even one built in the same place with the same receiver registered.
TEST(TypeEventSystemTest, HandleOutlivingItsEventIsHarmless) {
    struct Counter {
        int calls = 0;
        void On(int) { ++calls; }
    } counter;
    // Declared outside the inner block so that it outlives the event it came from.
    UnRegisterHandle stale;
    {
        EasyEvent<int> event;
        stale = event.Register(&counter, &Counter::On);
    }
    EasyEvent<int> next;
    UnRegisterHandle live = next.Register(&counter, &Counter::On);
    // The handler now registered in next equals the one this handle was made for. A removal that
    // matched by equality alone, without noticing that the old event is gone, would take out the
    // live registration.
    stale.UnRegister();
    EXPECT_FALSE(stale);
    EXPECT_EQ(next.HandlerCount(), 1u);
    next.Trigger(1);
    EXPECT_EQ(counter.calls, 1);
}

TEST(EasyEventTest, ArgumentsReachEveryHandler) {
    EasyEvent<int, std::string, float> event;
    std::vector<std::string> log;
    // The comparison 2.5 > 1 converts to 1, so the pieces 3, x and 1 join to "3x1". The second
    // handler doubles the same 3 to 6.
    event.Register([&](int a, std::string b, float c) { log.push_back(std::to_string(a) + b + std::to_string(c > 1)); }).KeepForever();
    event.Register([&](int a, std::string, float) { log.push_back(std::to_string(a * 2)); }).KeepForever();
    event.Trigger(3, "x", 2.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"3x1", "6"}));

    EasyEvent<> bare;
    int calls = 0;
    bare.Register([&] { ++calls; }).KeepForever();
    bare.Trigger();
    EXPECT_EQ(calls, 1);
}

TEST(EasyEventsTest, AddingATypeTwiceIsAnErrorGetOrAddIsNot) {
    EasyEvents events;
    EXPECT_EQ(events.GetEvent<EasyEvent<int>>(), nullptr);
    // The reference serves as identity: the later lookups must return this very object, also after
    // the rejected second add.
    EasyEvent<int>& added = events.AddEvent<EasyEvent<int>>();
    EXPECT_THROW(events.AddEvent<EasyEvent<int>>(), std::logic_error);
    EXPECT_EQ(&events.GetOrAddEvent<EasyEvent<int>>(), &added);
    EXPECT_EQ(events.GetEvent<EasyEvent<int>>(), &added);
    // Events are told apart by their full type, so EasyEvent<float> is still absent although
    // EasyEvent<int> exists.
    EXPECT_EQ(events.GetEvent<EasyEvent<float>>(), nullptr);
}

struct ListOwner : IUnRegisterList {
    std::vector<UnRegisterHandle> handles;
    // Returns the vector by reference, so adding handles and unregistering them all work on the
    // owner's own storage.
    std::vector<UnRegisterHandle>& UnregisterList() override { return handles; }
};

TEST(UnRegisterListTest, UnRegisterAllRemovesEveryHandleInOrderAndEmptiesTheList) {
    TypeEventSystem bus;
    ListOwner owner;
    std::vector<std::string> log;
    // The handle is moved into the list, which then keeps the registration alive, so KeepForever
    // is not needed.
    AddToUnregisterList(bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("A"); }), owner);
    UnRegisterHandle early = bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("B"); });
    early.UnRegister();
    AddToUnregisterList(std::move(early), owner);  // already unregistered: the second unregister does nothing
    // An empty handle is accepted and takes up a slot, which makes three entries with A and the
    // spent B.
    AddToUnregisterList(UnRegisterHandle{}, owner);
    // Not in the owner's list, so it must survive UnRegisterAll.
    bus.Register<PingEvent>([&](const PingEvent&) { log.push_back("kept"); }).KeepForever();
    ASSERT_EQ(owner.handles.size(), 3u);

    UnRegisterAll(owner);
    bus.Send(PingEvent{});

    EXPECT_TRUE(owner.handles.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

// Every registration of the framework hands back a handle that owns it: the
// handler goes when the handle goes, moves with it, and stays for good only
// when asked to.
TEST(UnRegisterHandleTest, TheHandleOwnsTheRegistration) {
    // Hides the differences between the three kinds of event behind two functions, so one loop can
    // put them all through the same checks.
    struct Source {
        const char* name;
        // Registers a handler that counts into calls; fire delivers once.
        std::function<UnRegisterHandle(int& calls)> registerCounter;
        std::function<void()> fire;
    };
    TypeEventSystem bus;
    EasyEvent<int> event;
    // Firing the property writes a value one higher than the current one, so each fire is a real
    // change: 0 to 1, then 1 to 2.
    BindableProperty<int> property(0);
    const Source sources[] = {
        {"event bus", [&](int& calls) { return bus.Register<PingEvent>([&calls](const PingEvent&) { ++calls; }); },
         [&] { bus.Send(PingEvent{}); }},
        {"easy event", [&](int& calls) { return event.Register([&calls](int) { ++calls; }); },
         [&] { event.Trigger(1); }},
        {"bindable property", [&](int& calls) { return property.Register([&calls](const int&) { ++calls; }); },
         [&] { property.Value(property.Value() + 1); }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        // These counters live for one pass of the loop, yet the KeepForever handler goes on
        // referring to its counter. A source must therefore be fired only within its own pass.
        int dropped = 0, moved = 0, replaced = 0, forever = 0;
        { UnRegisterHandle scoped = source.registerCounter(dropped); }
        UnRegisterHandle target;
        {
            // The registration moves to target, which lives outside this block, so it survives the
            // end of first.
            UnRegisterHandle first = source.registerCounter(moved);
            target = std::move(first);  // the moved-from handle going out of scope removes nothing
        }
        UnRegisterHandle overwritten = source.registerCounter(replaced);
        overwritten = UnRegisterHandle{};  // assigning over a handle unregisters what it held
        // The handle is a temporary here. KeepForever releases it from its duty to unregister
        // before it is destroyed at the end of the statement.
        source.registerCounter(forever).KeepForever();

        source.fire();
        EXPECT_EQ(dropped, 0);
        EXPECT_EQ(moved, 1);
        EXPECT_EQ(replaced, 0);
        EXPECT_EQ(forever, 1);

        // An explicit unregister leaves the handle empty. The second fire then reaches only the
        // permanent handler, so moved stays at 1 while forever goes to 2.
        target.UnRegister();
        EXPECT_FALSE(target);
        source.fire();
        EXPECT_EQ(moved, 1);
        EXPECT_EQ(forever, 2);
    }
}

}  // namespace
}  // namespace Tavol::Framework
