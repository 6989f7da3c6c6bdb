/*
 * Checks when persisted properties write to the preference store and what they read back when
 * constructed. Each write test builds a property on a key, assigns values and then compares the
 * recorded writes. The older and the bindable properties differ in one rule: an older one stores
 * its first assignment even if the value is equal, a bindable one stores changes. The first
 * fixture puts a recording store in place of the engine's, the second resets the engine's store
 * and collects error lines, because long values travel as text that can fail to parse.
 */
#include "framework/stored_property.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "tests/framework/recording_prefs.h"

namespace Tavol::Framework {
namespace {

using Testing::RecordingPrefs;

class StoredPropertyTest : public ::testing::Test {
protected:
    // The tests that loop over cases call Install() again and reassign this pointer before
    // building a property, so that the writes and stored values of one case can't count in the
    // next.
    void SetUp() override { prefs = &RecordingPrefs::Install(); }
    void TearDown() override { Engine::SetPrefs(nullptr); }

    // std::get<int32_t> accepts only values recorded as 32-bit integers. A float or string write
    // under the key ends the test with an exception instead of being converted.
    std::vector<int> IntWrites(const std::string& key) const {
        std::vector<int> result;
        for (const auto& w : prefs->WritesTo(key)) result.push_back(std::get<int32_t>(w.value));
        return result;
    }

    RecordingPrefs* prefs = nullptr;
};

// Assign goes through Value(v), which may store the value; Quiet goes through
// SetValueWithoutEvent(v), which changes the value in memory and must not store it.
enum class Op { Assign, Quiet };

TEST_F(StoredPropertyTest, WriteRulesOfTheTwoFamilies) {
    struct Case {
        const char* name;
        bool bindable;
        std::optional<int> stored;  // what an earlier run left under the key
        std::vector<std::pair<Op, int>> ops;
        int readAtConstruction;
        // The full sequence of stored values in order, so a write too many fails as surely as a
        // missing one.
        std::vector<int> writes;
    };
    // The same assignments separate the families. With default 7, the older property given 7, 8,
    // 8, 7 stores 7 (first assignment), 8 (change), nothing, then 7 (change). The bindable one
    // given 8, 8, 7 stores 8 and 7, and given 7 alone stores nothing. After a quiet 9, assigning 9
    // is no change for either, so 10 is the first value stored.
    const Case cases[] = {
        {"older: absent key reads the default and stays absent", false, std::nullopt, {}, 7, {}},
        {"older: assigning 7 writes 7, assigning 7 again writes nothing", false, std::nullopt,
         {{Op::Assign, 7}, {Op::Assign, 7}}, 7, {7}},
        {"older: later writes only on change", false, std::nullopt,
         {{Op::Assign, 7}, {Op::Assign, 8}, {Op::Assign, 8}, {Op::Assign, 7}}, 7, {7, 8, 7}},
        {"older: first assignment of the loaded value writes it", false, 3, {{Op::Assign, 3}}, 3, {3}},
        {"older: a quiet assignment never writes and counts as the first", false, std::nullopt,
         {{Op::Quiet, 9}, {Op::Assign, 9}, {Op::Assign, 10}}, 7, {10}},
        {"bindable: assigning the default writes nothing", true, std::nullopt, {{Op::Assign, 7}}, 7, {}},
        {"bindable: only changes write", true, std::nullopt,
         {{Op::Assign, 8}, {Op::Assign, 8}, {Op::Assign, 7}}, 7, {8, 7}},
        {"bindable: the loaded value is not written back", true, 3, {{Op::Assign, 3}}, 3, {}},
        {"bindable: a quiet assignment never writes", true, std::nullopt,
         {{Op::Quiet, 9}, {Op::Assign, 9}, {Op::Assign, 10}}, 7, {10}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        prefs = &RecordingPrefs::Install();
        const std::string key = "TestModel.count";
        // Seeding has to come before the property is built, since the stored value is read in the
        // constructor. A seed doesn't count as a write: the bindable case with 3 stored expects an
        // empty list.
        if (test.stored) prefs->Seed(key, *test.stored);

        if (test.bindable) {
            StoredBindableIntProperty count(key, 7);
            EXPECT_EQ(count.Value(), test.readAtConstruction);
            for (auto [op, v] : test.ops) op == Op::Assign ? count.Value(v) : count.SetValueWithoutEvent(v);
        } else {
            StoredIntProperty count(key, 7);
            EXPECT_EQ(count.Value(), test.readAtConstruction);
            for (auto [op, v] : test.ops) op == Op::Assign ? count.Value(v) : count.SetValueWithoutEvent(v);
        }

        EXPECT_EQ(IntWrites(key), test.writes);
        // The key exists if it was seeded or written. For the absent-key case this shows that
        // building a property and reading its default leaves the store untouched.
        EXPECT_EQ(prefs->HasKey(key), test.stored.has_value() || !test.writes.empty());
    }
}

TEST_F(StoredPropertyTest, WriteLandsBeforeListenersAreTold) {
    const std::string key = "TestModel.level";
    StoredBindableIntProperty bindable(key, 7);
    StoredIntProperty older("TestModel.older", 0);
    // The listeners record what the store holds at the moment they are called, not their argument.
    // Were they told before the write, the bindable entry would be the fallback -1, because its
    // default 7 was never stored.
    std::vector<int> storedWhenTold;
    bindable.Register([&](const int&) { storedWhenTold.push_back(prefs->GetInt(key, -1)); }).KeepForever();
    older.OnValueChanged.AddListener([&](const int&) { storedWhenTold.push_back(prefs->GetInt("TestModel.older", -1)); });

    bindable.Value(7);  // equal: nobody told
    bindable.Value(8);
    older.Value(4);

    EXPECT_EQ(storedWhenTold, (std::vector<int>{8, 4}));
}

TEST_F(StoredPropertyTest, BooleansAreTrueOnlyForStoredOne) {
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // Stored 2 and -1 read as false even with a default of true: any stored number other than 1 is
    // false, and the default counts only when the key is absent.
    const Case cases[] = {
        {1, false, true}, {0, true, false}, {2, true, false}, {-1, true, false},
        {std::nullopt, true, true}, {std::nullopt, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored ? std::to_string(*test.stored) : std::string("absent"));
        prefs = &RecordingPrefs::Install();
        if (test.stored) prefs->Seed("TestModel.flag", *test.stored);
        StoredBooleanProperty older("TestModel.flag", test.defaultValue);
        StoredBindableBooleanProperty bindable("TestModel.flag", test.defaultValue);
        EXPECT_EQ(older.Value(), test.expected);
        EXPECT_EQ(bindable.Value(), test.expected);
    }

    prefs = &RecordingPrefs::Install();
    StoredBooleanProperty flag("TestModel.flag", false);
    flag.Value(true);
    flag.Value(false);
    // Booleans are stored as the integers 1 and 0. Both assignments write: the first because it is
    // the first, the second because the value changes.
    EXPECT_EQ(IntWrites("TestModel.flag"), (std::vector<int>{1, 0}));
}

TEST_F(StoredPropertyTest, FloatAndStringPropertiesRoundTripTheirValues) {
    // 0.25 and 0.5 are exact in binary, so the float comparisons below need no tolerance.
    prefs->Seed("TestModel.ratio", 0.25f);
    StoredFloatProperty ratio("TestModel.ratio", 1.0f);
    StoredBindableStringProperty name("TestModel.name", "nobody");
    StoredStringProperty title("TestModel.title", "");
    EXPECT_EQ(ratio.Value(), 0.25f);
    EXPECT_EQ(name.Value(), "nobody");

    ratio.Value(0.5f);
    name.Value("nobody");  // equal: nothing
    name.Value("Ann");
    title.Value("");  // first assignment writes even the empty default

    EXPECT_EQ(prefs->GetFloat("TestModel.ratio", 0), 0.5f);
    EXPECT_EQ(prefs->WritesTo("TestModel.name").size(), 1u);
    EXPECT_EQ(prefs->GetString("TestModel.name", ""), "Ann");
    EXPECT_TRUE(prefs->HasKey("TestModel.title"));

    // A second property on the same key must load the 0.5 written above, not its own default 1.0.
    StoredBindableFloatProperty reread("TestModel.ratio", 1.0f);
    EXPECT_EQ(reread.Value(), 0.5f);
}

TEST_F(StoredPropertyTest, MovedPropertyKeepsWritingItsKey) {
    StoredIntProperty original("TestModel.moved", 0);
    // The key has to travel with the move. The single recorded write also shows that moving stores
    // nothing by itself.
    StoredIntProperty moved(std::move(original));
    moved.Value(3);
    EXPECT_EQ(IntWrites("TestModel.moved"), (std::vector<int>{3}));
}

// Longs go through the real store: the text must survive its round trip.
class StoredLongPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SetPrefs(nullptr);
        // The sink captures this, so TearDown must remove it before the fixture is destroyed. The
        // line arrives as a string_view and is copied into a std::string, because the viewed text
        // need not outlive the call.
        mSink = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view line) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Engine::RemoveLogSink(mSink);
        Engine::SetPrefs(nullptr);
    }
    std::vector<std::string> errors;

private:
    int mSink = 0;
};

TEST_F(StoredLongPropertyTest, ValuesBeyond32BitsRoundTripAsDecimalText) {
    // The default -1 is not in the list, so reading -1 back would mean the text was not loaded.
    // INT64_MIN is the hard one to parse: its magnitude, 9223372036854775808, doesn't fit a
    // positive int64_t.
    const int64_t values[] = {5'000'000'000'123LL, -5'000'000'000'123LL, INT64_MAX, INT64_MIN, 0};
    for (int64_t value : values) {
        SCOPED_TRACE(value);
        // Resets the store for each value; the HasKey check below relies on the previous value's
        // text being gone.
        Engine::SetPrefs(nullptr);
        StoredLongProperty time("TestModel.time", -1);
        EXPECT_EQ(time.Value(), -1);
        EXPECT_FALSE(Engine::Prefs().HasKey("TestModel.time"));

        time.Value(value);
        EXPECT_EQ(Engine::Prefs().GetString("TestModel.time", ""), std::to_string(value));
        StoredLongProperty reread("TestModel.time", -1);
        StoredBindableLongProperty rereadBindable("TestModel.time", -1);
        EXPECT_EQ(reread.Value(), value);
        EXPECT_EQ(rereadBindable.Value(), value);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoredLongPropertyTest, TextThatIsNotANumberIsKeptAsideAndTheDefaultUsed) {
    struct Case {
        const char* stored;
        std::optional<int64_t> parsed;  // nullopt: unreadable
    };
    // Surrounding spaces and one leading sign are accepted, but the whole text must be a number:
    // "12x" is rejected, not read as 12, and "1.5" is not cut to 1.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {" 42 ", 42},
        {"+42", 42},
        {"abc", std::nullopt},
        {"12x", std::nullopt},
        {"", std::nullopt},
        {"1.5", std::nullopt},
        {"+-3", std::nullopt},
        {"99999999999999999999", std::nullopt},  // beyond 64 bits
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string("stored \"") + test.stored + "\"");
        Engine::SetPrefs(nullptr);
        // Exactly one error is expected for each unreadable text, so lines from earlier cases must
        // be dropped first.
        errors.clear();
        Engine::Prefs().SetString("TestModel.time", test.stored);

        // Parsing happens here, in the constructor. On failure it logs one error, copies the text
        // to the key with ".corrupt" appended and falls back to -1.
        StoredLongProperty time("TestModel.time", -1);

        if (test.parsed) {
            EXPECT_EQ(time.Value(), *test.parsed);
            EXPECT_TRUE(errors.empty());
            EXPECT_FALSE(Engine::Prefs().HasKey("TestModel.time.corrupt"));
        } else {
            EXPECT_EQ(time.Value(), -1);
            EXPECT_EQ(errors.size(), 1u);
            EXPECT_EQ(Engine::Prefs().GetString("TestModel.time.corrupt", "<none>"), test.stored);
            // The original stays until the model writes a new value.
            EXPECT_EQ(Engine::Prefs().GetString("TestModel.time", "<none>"), test.stored);
            time.Value(123);
            EXPECT_EQ(Engine::Prefs().GetString("TestModel.time", "<none>"), "123");
        }
    }
}

}  // namespace
}  // namespace Tavol::Framework
