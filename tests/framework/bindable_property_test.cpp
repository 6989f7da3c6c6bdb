/*
 * Checks two families of observable values. A write to BindableProperty that differs from the held
 * value is stored first and then passed to the listeners; Property also notifies on its first
 * assignment, and runs bound handlers before OnValueChanged listeners. CustomProperty works on a
 * value kept elsewhere, through a getter and a setter. The tests register callbacks that write to
 * local logs or counters, then compare which ones ran, how often and in what order.
 */
#include "framework/bindable_property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <limits>
#include <string>
#include <vector>

#include "framework/property.h"

namespace Tavol::Framework {
namespace {

TEST(BindablePropertyTest, WritingAnEqualValueTellsNobody) {
    BindableProperty<int> coins(5);
    std::vector<std::string> log;
    coins.Register([&](const int& v) { log.push_back("A" + std::to_string(v)); }).KeepForever();
    coins.Register([&](const int& v) { log.push_back("B" + std::to_string(v)); }).KeepForever();

    coins.Value(5);
    EXPECT_TRUE(log.empty());
    coins.Value(6);
    EXPECT_EQ(log, (std::vector<std::string>{"A6", "B6"}));
    EXPECT_EQ(coins.Value(), 6);
}

TEST(BindablePropertyTest, FloatEqualityTreatsNanAsNanAndNegativeZeroAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float held;
        float written;
        bool notifies;
    };
    // The built-in == would report NaN over NaN as a change each time, and a bitwise comparison
    // would report -0 over 0, so neither fits these rows. There is no tolerance either: the next
    // float after 1 counts as a change.
    const Case cases[] = {
        {"NaN over NaN", nan, nan, false},
        {"-0 over 0", 0.0f, -0.0f, false},
        {"0 over -0", -0.0f, 0.0f, false},
        {"number over NaN", nan, 1.0f, true},
        {"NaN over number", 1.0f, nan, true},
        {"nearby numbers differ", 1.0f, std::nextafter(1.0f, 2.0f), true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BindableProperty<float> value(test.held);
        int calls = 0;
        value.Register([&](const float&) { ++calls; }).KeepForever();
        value.Value(test.written);
        EXPECT_EQ(calls, test.notifies ? 1 : 0);
    }
}

TEST(BindablePropertyTest, StringsCompareByCharacters) {
    BindableProperty<std::string> name;
    int calls = 0;
    name.Register([&](const std::string&) { ++calls; }).KeepForever();
    name.Value("");
    EXPECT_EQ(calls, 0);
    name.Value("a");
    EXPECT_EQ(calls, 1);
    name.Value(std::string(1, 'a'));  // equal text built separately
    EXPECT_EQ(calls, 1);
}

TEST(BindablePropertyTest, RegisterWithInitValueCallsAtOnceAndOnEveryChange) {
    BindableProperty<int> level(3);
    std::vector<int> seen;
    // The handler runs with 3 during registration. The second write of 4 is equal, and the 5 comes
    // after the handle has let go, which leaves 3 and 4.
    UnRegisterHandle handle = level.RegisterWithInitValue([&](const int& v) { seen.push_back(v); });
    level.Value(4);
    level.Value(4);
    handle.UnRegister();
    level.Value(5);
    handle.UnRegister();  // harmless
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

// A receiver whose method can be named again later as a pair of object and member, which is what
// removal without a handle relies on. The log is borrowed and must outlive the panel.
struct Panel {
    std::vector<std::string>* log;
    void OnLevelChanged(const int& v) { log->push_back("panel " + std::to_string(v)); }
};

TEST(BindablePropertyTest, UnRegisterByReceiverAndOperationAndDuringNotification) {
    BindableProperty<int> level(0);
    std::vector<std::string> log;
    Panel panel{&log};
    // Declared ahead of the first listener, which captures it by reference, and filled in before
    // the first write.
    UnRegisterHandle second;
    level.Register([&](const int& v) {
        log.push_back("first " + std::to_string(v));
        if (second) second.UnRegister();  // still runs in this notification
    }).KeepForever();
    second = level.Register([&](const int& v) { log.push_back("second " + std::to_string(v)); });
    level.Register(&panel, &Panel::OnLevelChanged).KeepForever();

    level.Value(1);
    level.UnRegister(&panel, &Panel::OnLevelChanged);  // a fresh handler of the same pair
    level.Value(2);

    // The write of 1 reaches second although first has just removed it; the write of 2 finds only
    // first left, as the panel was removed between the two.
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1", "panel 1", "first 2"}));
}

TEST(BindablePropertyTest, SetValueWithoutEventAndThrowingListener) {
    BindableProperty<int> value(1);
    std::vector<int> seen;
    value.Register([&](const int& v) {
        seen.push_back(v);
        throw std::runtime_error("listener failed");
    }).KeepForever();
    value.Register([&](const int& v) { seen.push_back(-v); }).KeepForever();

    value.SetValueWithoutEvent(9);
    EXPECT_EQ(value.Value(), 9);
    EXPECT_TRUE(seen.empty());

    // The exception passes out through Value and ends the round, so the second listener isn't
    // reached; otherwise seen would also hold -2.
    EXPECT_THROW(value.Value(2), std::runtime_error);
    EXPECT_EQ(value.Value(), 2);  // the new value stays stored
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST(BindablePropertyTest, HandleOutlivingItsPropertyIsHarmlessAndMoveKeepsListeners) {
    UnRegisterHandle stale;
    {
        BindableProperty<int> gone(0);
        // The handle stays behind when the property is destroyed at the closing brace, so undoing
        // it must not reach into the dead object.
        stale = gone.Register([](const int&) {});
    }
    stale.UnRegister();

    BindableProperty<int> original(0);
    int calls = 0;
    UnRegisterHandle handle = original.Register([&](const int&) { ++calls; });
    BindableProperty<int> moved(std::move(original));
    moved.Value(1);
    EXPECT_EQ(calls, 1);
    // The handle came from original, yet it has to find the listener in moved, so the link between
    // them must survive the move.
    handle.UnRegister();
    moved.Value(2);
    EXPECT_EQ(calls, 1);
}

// --- The older family ---------------------------------------------------------

TEST(PropertyTest, FirstAssignmentAlwaysCountsLaterOnlyChanges) {
    struct Case {
        const char* name;
        bool withoutEventFirst;
        std::vector<int> writes;
        std::vector<int> expectedCalls;
    };
    // The value starts at 5. Row one notifies for the first 5 although nothing changes, and the
    // second 5 is silent. In the last row the quiet call uses up the first assignment, so writing
    // 5 tells nobody.
    const Case cases[] = {
        {"first write of the initial value notifies", false, {5, 5}, {5}},
        {"changes after the first notify", false, {5, 6, 6, 7}, {5, 6, 7}},
        {"a quiet first assignment counts as the first", true, {5}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Property<int> value(5);
        std::vector<int> calls;
        value.Bind([&](const int& v) { calls.push_back(v); });
        if (test.withoutEventFirst) value.SetValueWithoutEvent(5);
        for (int w : test.writes) value.Value(w);
        EXPECT_EQ(calls, test.expectedCalls);
    }
}

TEST(PropertyTest, BoundHandlersRunBeforeOnValueChangedListeners) {
    Property<int> value;
    std::vector<std::string> log;
    Panel panel{&log};
    value.OnValueChanged.AddListener([&](const int& v) { log.push_back("listener " + std::to_string(v)); });
    value.OnValueChanged.AddListener(&panel, &Panel::OnLevelChanged);
    // Bound last but called first: the order between the two groups doesn't follow the order of
    // registration.
    value.Bind([&](const int& v) { log.push_back("bound " + std::to_string(v)); });

    value.Value(1);
    value.OnValueChanged.RemoveListener(&panel, &Panel::OnLevelChanged);
    value.Value(2);

    EXPECT_EQ(log, (std::vector<std::string>{"bound 1", "listener 1", "panel 1", "bound 2", "listener 2"}));
}

TEST(PropertyTest, DisposeRemovesOneBindingAndUnBindAllSilencesEverything) {
    Property<int> value;
    std::vector<std::string> log;
    CustomDisposable first = value.Bind([&](const int&) { log.push_back("first"); });
    // The returned disposable is dropped here, and the binding stays in force all the same.
    value.Bind([&](const int&) { log.push_back("second"); });
    value.OnValueChanged.AddListener([&](const int&) { log.push_back("listener"); });

    first.Dispose();
    first.Dispose();  // harmless
    value.Value(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "listener"}));

    log.clear();
    // Takes away the listeners as well as the bindings; the value can still be written.
    value.UnBindAll();
    value.Value(2);
    EXPECT_EQ(value.Value(), 2);
    EXPECT_TRUE(log.empty());
}

TEST(PropertyTest, DisposingEveryBindingStillTellsTheListeners) {
    // Only UnBindAll silences the listeners; losing the last binding does not.
    Property<int> value;
    int listened = 0;
    CustomDisposable only = value.Bind([](const int&) {});
    value.OnValueChanged.AddListener([&](const int&) { ++listened; });
    only.Dispose();
    value.Value(3);
    EXPECT_EQ(listened, 1);
}

TEST(PropertyTest, BindWithInitialValueCallsAtOnce) {
    Property<int> value(4);
    std::vector<int> seen;
    value.BindWithInitialValue([&](const int& v) { seen.push_back(v); });
    value.Value(8);
    EXPECT_EQ(seen, (std::vector<int>{4, 8}));
}

TEST(PropertyTest, PointerPropertyAlwaysAcceptsAssigningNothing) {
    int target = 0;
    Property<int*> value;
    int calls = 0;
    value.Bind([&](int* const&) { ++calls; });
    value.Value(&target);
    value.Value(&target);
    value.Value(nullptr);
    value.Value(nullptr);
    // The first &target counts and its repeat doesn't, while both writes of nullptr do: 1 + 0 + 1
    // + 1 = 3.
    EXPECT_EQ(calls, 3);
}

TEST(CustomPropertyTest, ListenersRunBeforeTheSetterAndReadTheOldBackingValue) {
    bool backing = false;
    std::vector<std::string> log;
    CustomProperty<bool> sound([&] { return backing; },
                               [&](const bool& v) {
                                   log.push_back(std::string("setter ") + (v ? "on" : "off"));
                                   backing = v;
                               });
    // Captures sound itself, so it can read back through the getter while the write is still under
    // way.
    sound.Bind([&](const bool& v) {
        log.push_back(std::string("listener got ") + (v ? "on" : "off") + ", reads " + (sound.Value() ? "on" : "off"));
    });

    // The new value reaches the listener as its argument. The backing variable stays false until
    // the setter runs last, so a listener that calls Value() gets the old state.
    sound.Value(true);

    EXPECT_EQ(log, (std::vector<std::string>{"listener got on, reads off", "setter on"}));
    EXPECT_TRUE(backing);
    EXPECT_TRUE(sound.Value());
}

}  // namespace
}  // namespace Tavol::Framework
