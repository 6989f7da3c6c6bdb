/*
 * Checks how records turn into JSON text and back, and how the preferences store keeps plain
 * values and JSON blobs. TAVOL_JSON_RECORD names the members of a struct, and members are written
 * in that order. Reading forgives unknown, absent or differently cased names but not wrong types
 * or numbers out of range. JsonUtils reports such a failure by throwing or returning false, while
 * the storage helpers log an error, copy the raw value to the key with ".corrupt" added and return
 * the default. Engine::SetPrefs(nullptr) gives the storage tests an empty store.
 */
#include "framework/storage_utility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "framework/json_utils.h"

namespace Tavol::Common {

// Written to JSON as the number, so Heart appears as 1002; changing a value would change what
// stored texts mean.
enum class GiftKind { Coin = 1001, Heart = 1002 };

struct GiftRecord {
    GiftKind kind = GiftKind::Coin;
    int count = 0;
    // Defaulted equality compares every member, so the tests can check whole records at once.
    friend bool operator==(const GiftRecord&, const GiftRecord&) = default;
};
TAVOL_JSON_RECORD(GiftRecord, kind, count)

struct HeartState {
    int count = 5;
    int64_t nextTime = 0;
    float ratio = 0.1f;
    bool unlimited = false;
    std::string note = "none";
    std::map<int, float> bonus;
    std::vector<GiftRecord> gifts;
    friend bool operator==(const HeartState&, const HeartState&) = default;
};
// The order here is the order of the written text, which the exact comparison below depends on.
TAVOL_JSON_RECORD(HeartState, count, nextTime, ratio, unlimited, note, bonus, gifts)

struct WeightTable {
    std::map<std::string, float> weights;
    // std::vector<bool> hands out proxies and not bool references, so it covers a different path
    // from the float list.
    std::vector<bool> seen;
    std::vector<float> steps;
    friend bool operator==(const WeightTable&, const WeightTable&) = default;
};
TAVOL_JSON_RECORD(WeightTable, weights, seen, steps)

// The same record as an older build wrote it: no ratio, note or gifts yet.
struct OldHeartState {
    int count = 5;
    int64_t nextTime = 0;
};
// Shares its names with HeartState, so its text can be read as the larger record.
TAVOL_JSON_RECORD(OldHeartState, count, nextTime)

namespace {

using Framework::JsonError;
using Framework::JsonUtils;

TEST(JsonUtilsTest, RecordTextIsCompactOrderedAndExact) {
    HeartState state;
    state.count = 3;
    // Too large for 32 bits, so a narrowed value would show in the text.
    state.nextTime = 5'000'000'000'123LL;
    // Inserted out of order. The map sorts its integer keys, so 3 comes before 12; sorted as text,
    // "12" would come first.
    state.bonus = {{12, 1.5f}, {3, 0.2f}};
    state.gifts = {{GiftKind::Heart, 2}};

    // Floats are written in the short form that reads back to the same value: 0.1f gives 0.1 and
    // not the digits of its double expansion.
    EXPECT_EQ(JsonUtils::ToJson(state),
              R"({"count":3,"nextTime":5000000000123,"ratio":0.1,"unlimited":false,"note":"none",)"
              R"("bonus":{"3":0.2,"12":1.5},"gifts":[{"kind":1002,"count":2}]})");
    EXPECT_EQ(JsonUtils::FormJson<HeartState>(JsonUtils::ToJson(state)), state);

    const WeightTable table{{{"b", 0.3f}, {"a", 1.0f}}, {true, false}, {0.7f, 2.0f}};
    // A whole float keeps its decimal part, 1.0 and not 1.
    EXPECT_EQ(JsonUtils::ToJson(table), R"({"weights":{"a":1.0,"b":0.3},"seen":[true,false],"steps":[0.7,2.0]})");
    EXPECT_EQ(JsonUtils::FormJson<WeightTable>(JsonUtils::ToJson(table)), table);
}

TEST(JsonUtilsTest, ReadingMatchesNamesLenientlyAndKeepsDefaultsForAbsentMembers) {
    const HeartState read =
        JsonUtils::FormJson<HeartState>(R"({"COUNT":2,"unknown":[1,2],"note":null,"gifts":[{"Kind":1001}]})");
    // "COUNT" fills count, as names match without regard to case, and the unknown member is
    // skipped.
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.nextTime, 0);
    EXPECT_EQ(read.ratio, 0.1f);
    // null is not the same as absent: it empties the string, while a missing note would keep
    // "none".
    EXPECT_EQ(read.note, "");
    ASSERT_EQ(read.gifts.size(), 1u);
    // "Kind":1001 becomes Coin, and the absent count keeps its default of 0.
    EXPECT_EQ(read.gifts[0], (GiftRecord{GiftKind::Coin, 0}));

    // An old text gains the members added since with their defaults.
    const HeartState upgraded = JsonUtils::FormJson<HeartState>(JsonUtils::ToJson(OldHeartState{4, 99}));
    // The two members the old text holds are taken over; the rest keep the defaults of HeartState.
    EXPECT_EQ(upgraded.count, 4);
    EXPECT_EQ(upgraded.nextTime, 99);
    EXPECT_EQ(upgraded.note, "none");
}

TEST(JsonUtilsTest, MalformedOrMistypedTextFails) {
    const char* texts[] = {
        "",                       // empty
        "{\"count\":",            // cut short
        "{\"count\":\"three\"}",  // a string where a number belongs
        "{\"unlimited\":1}",      // a number where a bool belongs
        "{\"bonus\":{\"x\":1}}",  // a map key that is not an integer
        "[1,2]",                  // an array where a record belongs
        "{\"gifts\":{}}",         // an object where a list belongs
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The same text goes through both forms: one throws, the other returns false and resets
        // its output.
        EXPECT_THROW(JsonUtils::FormJson<HeartState>(text), JsonError);
        HeartState out;
        // A value no default has, so output left untouched by the failed read would be noticed.
        out.count = 77;
        EXPECT_FALSE(JsonUtils::FormJson(text, out));
        EXPECT_EQ(out, HeartState{});  // the empty value, not what was there
    }
}

TEST(JsonUtilsTest, AFailureSaysWhyAndNamesTheMember) {
    struct Case {
        // A std::string because the deeply nested text is put together at run time.
        std::string text;
        const char* says;
    };
    // 4294967296 is 2^32 and would wrap to 0 in 32 bits; 1e39 is above the largest float, about
    // 3.4e38. An error inside a list names the outer member first, then the inner one. The last
    // text has 11 characters, so its error is placed at column 12, just past the end.
    const std::vector<Case> cases = {
        {"{\"count\":4294967296}", "member \"count\": the number 4294967296 is out of range"},
        {"{\"count\":-3000000000.5}", "member \"count\": the number"},
        {"{\"ratio\":1e39}", "member \"ratio\": the number"},
        {"{\"gifts\":[{\"kind\":1001,\"count\":9e18}]}", "member \"gifts\": member \"count\": the number"},
        {"{\"note\":5}", "member \"note\""},
        {"{\"count\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper than 128"},
        {"{\"count\":3,", "line 1, column 12"},
    };
    for (const Case& c : cases) {
        // Shortened, or the nested case would print 200,000 brackets.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            JsonUtils::FormJson<HeartState>(c.text);
            // Reached only when the read did not throw, which is the failure here.
            ADD_FAILURE() << "read without an error";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // In range, at the edges, still reads.
    EXPECT_EQ(JsonUtils::FormJson<HeartState>("{\"count\":-2147483648}").count, INT32_MIN);
    // The largest 64-bit value has no exact double, so it comes back right only if the digits are
    // read as an integer.
    EXPECT_EQ(JsonUtils::FormJson<HeartState>("{\"nextTime\":9223372036854775807}").nextTime, INT64_MAX);
}

TEST(JsonUtilsTest, IsProbablyJson) {
    struct Case {
        const char* text;
        bool expected;
    };
    // Whitespace around the text is ignored, and the outer brackets must be a matching pair: "{ ]"
    // fails, and so does a lone "{".
    const Case cases[] = {
        {"  [1, 2]  ", true}, {"{\"a\":1}", true}, {"\n{}\t", true}, {"{ ]", false},
        {"", false},          {"   ", false},      {"{", false},       {"plain", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(JsonUtils::IsProbablyJson(test.text), test.expected);
    }
}

// Gives each test an empty store and gathers the error lines logged while it runs, so a test can
// count failures that the storage helpers do not throw.
class StorageUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SetPrefs(nullptr);
        mSink = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view line) {
            // The line arrives as a view, so it is copied into a string that can be read after the
            // call.
            if (level == Engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        Engine::RemoveLogSink(mSink);
        Engine::SetPrefs(nullptr);
    }
    StorageUtility storage;
    std::vector<std::string> errors;

private:
    int mSink = 0;
};

TEST_F(StorageUtilityTest, PlainValuesAndBooleans) {
    EXPECT_EQ(storage.LoadInt("M.a", 4), 4);
    EXPECT_FALSE(Engine::Prefs().HasKey("M.a"));  // a default is not written back
    storage.SaveInt("M.a", 9);
    storage.SaveFloat("M.f", 2.5f);
    storage.SaveString("M.s", "text");
    EXPECT_EQ(storage.LoadInt("M.a", 4), 9);
    EXPECT_EQ(storage.LoadFloat("M.f", 0), 2.5f);
    EXPECT_EQ(storage.LoadString("M.s", "x"), "text");

    storage.SaveBool("M.b", true);
    // Booleans are stored as integers, and only 1 reads as true: the 2 written below gives false
    // even though the default is true.
    EXPECT_EQ(Engine::Prefs().GetInt("M.b", -1), 1);
    EXPECT_TRUE(storage.LoadBool("M.b", false));
    Engine::Prefs().SetInt("M.b", 2);
    EXPECT_FALSE(storage.LoadBool("M.b", true));
    EXPECT_TRUE(storage.LoadBool("M.absent", true));
}

TEST_F(StorageUtilityTest, JsonBlobRoundTripsThroughTheStore) {
    HeartState state;
    // Count and gifts differ from their defaults, so getting the fallback back would not pass for
    // a round trip.
    state.count = 1;
    state.gifts = {{GiftKind::Heart, 3}};
    storage.SaveJson("HeartModel.state", state);
    EXPECT_EQ(storage.LoadJson("HeartModel.state", HeartState{}), state);
}

// A stored blob naming a member twice still reads (the later value wins),
// and the stored key and member are named; nothing is put aside.
TEST_F(StorageUtilityTest, ABlobNamingAMemberTwiceReadsTheLaterValueAndIsLogged) {
    // Both levels repeat "count": the outer goes from 3 to 2, the one inside gifts from 1 to 4.
    Engine::Prefs().SetString("HeartModel.state", R"({"count":3,"gifts":[{"kind":1002,"count":1,"count":4}],"count":2})");
    std::vector<std::string> warnings;
    // A second sink, because the one in the fixture keeps errors only and these lines are
    // warnings.
    const int sink = Engine::AddLogSink([&](Engine::LogLevel level, std::string_view line) {
        if (level == Engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    const HeartState state = storage.LoadJson("HeartModel.state", HeartState{});
    // Removed before the checks, since it refers to a local vector that ends with this test.
    Engine::RemoveLogSink(sink);
    EXPECT_EQ(state.count, 2);
    ASSERT_EQ(state.gifts.size(), 1u);
    EXPECT_EQ(state.gifts[0].count, 4);
    // The warnings follow the text: the repeat inside gifts comes before the second outer "count".
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            R"(the stored value HeartModel.state: the key "count" is given twice in the object at /gifts/0; the later value is used)",
                            R"(the stored value HeartModel.state: the key "count" is given twice in the object at the top level; the later value is used)"}));
    EXPECT_FALSE(Engine::Prefs().HasKey("HeartModel.state.corrupt"));
}

TEST_F(StorageUtilityTest, UnreadableBlobIsKeptAsideAndTheDefaultReturned) {
    struct Case {
        const char* name;
        // std::nullopt means the key is never written, which is a different case from a stored
        // empty string. Neither counts as corrupt.
        std::optional<std::string> stored;
        bool corrupt;
    };
    const Case cases[] = {
        {"absent key", std::nullopt, false},
        {"empty text", std::string(), false},
        {"malformed text", std::string("{\"count\":3,"), true},
        {"mistyped member", std::string("{\"count\":\"3\"}"), true},
        {"nested 100000 deep", "{\"gifts\":" + std::string(100000, '[') + std::string(100000, ']') + "}", true},
    };
    HeartState fallback;
    // Differs from the record's own default of 5, so the check can tell the caller's fallback from
    // a freshly made HeartState.
    fallback.count = 42;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts every case with an empty store; a ".corrupt" entry left by an earlier case would
        // otherwise spoil the next check.
        Engine::SetPrefs(nullptr);
        errors.clear();
        if (test.stored) Engine::Prefs().SetString("HeartModel.state", *test.stored);

        EXPECT_EQ(storage.LoadJson("HeartModel.state", fallback), fallback);

        EXPECT_EQ(errors.size(), test.corrupt ? 1u : 0u);
        EXPECT_EQ(Engine::Prefs().HasKey("HeartModel.state.corrupt"), test.corrupt);
        if (test.corrupt) {
            // The unreadable text is now under both keys: loading copies it aside and leaves the
            // original in place.
            EXPECT_EQ(Engine::Prefs().GetString("HeartModel.state.corrupt", ""), *test.stored);
            EXPECT_EQ(Engine::Prefs().GetString("HeartModel.state", ""), *test.stored);
        }
    }
}

// A key written by another kind of value (an older build, a hand-edited
// store) reads as the default, is logged like unreadable text, and the value
// is kept aside as text before the first write replaces it.
TEST_F(StorageUtilityTest, AValueOfAnotherKindIsLoggedAndKeptAside) {
    using Framework::StoredBindableIntProperty;
    using Framework::StoredBooleanProperty;
    using Framework::StoredFloatProperty;
    using Framework::StoredIntProperty;
    using Framework::StoredLongProperty;
    using Framework::StoredStringProperty;
    struct Case {
        const char* name;
        // Kept as functions because both steps must wait until the loop has cleared the store.
        std::function<void()> store;  // what the key holds
        std::function<std::string()> read;  // the value read, as text
        std::string expected;
        std::string kept;  // "" when nothing is kept aside
    };
    // The outer call runs while the table is built and only remembers the value; the returned
    // lambda does the writing later.
    auto setString = [](const char* v) { return [v] { Engine::Prefs().SetString("M.k", v); }; };
    auto setInt = [](int v) { return [v] { Engine::Prefs().SetInt("M.k", v); }; };
    auto setFloat = [](float v) { return [v] { Engine::Prefs().SetFloat("M.k", v); }; };
    // Each row reads with one type what another type stored, and no conversion is tried: LoadJson
    // over the integer 8 gives count 5, the default. Where the default could pass for a converted
    // value, as with true over the string "1", the logged error and the kept text show that the
    // default was used. The last row is the control, with matching types and nothing logged.
    const Case cases[] = {
        {"int property over a string", setString("abc"),
         [] { return std::to_string(StoredIntProperty("M.k", 7).Value()); }, "7", "abc"},
        {"bindable int over a float", setFloat(1.5f),
         [] { return std::to_string(StoredBindableIntProperty("M.k", 7).Value()); }, "7", "1.5"},
        {"string property over an int", setInt(3), [] { return StoredStringProperty("M.k", "d").Value(); }, "d", "3"},
        {"bool property over a string", setString("1"),
         [] { return std::string(StoredBooleanProperty("M.k", true).Value() ? "true" : "false"); }, "true", "1"},
        {"float property over an int", setInt(2),
         [] { return std::to_string(StoredFloatProperty("M.k", 0.5f).Value()); }, std::to_string(0.5f), "2"},
        {"long property over an int", setInt(5),
         [] { return std::to_string(StoredLongProperty("M.k", -1).Value()); }, "-1", "5"},
        {"LoadInt over a string", setString("x"), [this] { return std::to_string(storage.LoadInt("M.k", 4)); }, "4",
         "x"},
        {"LoadString over an int", setInt(8), [this] { return storage.LoadString("M.k", "s"); }, "s", "8"},
        {"LoadJson over an int", setInt(8),
         [this] { return std::to_string(storage.LoadJson("M.k", HeartState{}).count); }, "5", "8"},
        {"a value of the right kind", setInt(9), [this] { return std::to_string(storage.LoadInt("M.k", 4)); }, "9",
         ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Engine::SetPrefs(nullptr);
        errors.clear();
        test.store();
        EXPECT_EQ(test.read(), test.expected);
        // One error for each value put aside and none for the control row, so a read that logs
        // twice fails as well.
        EXPECT_EQ(errors.size(), test.kept.empty() ? 0u : 1u);
        EXPECT_EQ(Engine::Prefs().GetString("M.k.corrupt", ""), test.kept);
        // The message must name the key, so a log line can be traced back to the stored entry.
        if (!errors.empty()) EXPECT_NE(errors[0].find("\"M.k\" is unreadable"), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace Tavol::Common
