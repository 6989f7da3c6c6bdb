/*
 * Builds table records straight from small JSON rows and checks which values they keep and which
 * kind of TableError a bad row raises. Valid base rows are altered one member at a time by With
 * and Without, and small reader functions build the record and reduce one field to an int64_t, so
 * a single case list can cover integers, floats, text, optional prices and reward maps. The
 * remaining tests cover the order and lookup of reward entries, enumeration values without a name,
 * the debug text and the type ids.
 */
#include "config/records.h"
#include "config/table_error.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using cfg::TableError;

json UnlockRow() {
    return json::parse(R"({"key": 4, "unlock_type": 3, "unlock_level": 5, "unlock_pos": 1, "order": 2})");
}
json PropRow() {
    return json::parse(
        R"({"id": 1003, "name": "Extra Hole", "price": 90, "default_count": 1,
            "asset_name": "common/texture/prop/prop_hole.png", "bundle_name": "common.ab"})");
}
// `reward` is pasted in as raw JSON, which lets a case pass the wrong shape. It must still parse,
// because a syntax error would throw the JSON library's own exception here and not a TableError.
json DayRow(const char* reward) { return json::parse(std::string(R"({"key": 1, "reward": )") + reward + "}"); }

// One change to a row and what the record makes of it: a value read back, or
// the kind of error that fails the row.
struct TypingCase {
    const char* name;
    std::function<json()> row;
    std::function<int64_t(const json&)> read;  // builds the record and reads one field
    std::optional<int64_t> expected;             // nullopt: the row fails
    // Looked at only when `expected` is empty. A wrong type, a missing member and an out-of-range
    // number all count as Serialization; a repeated item id is the case that sets Argument.
    TableError::Kind failure = TableError::Kind::Serialization;
};

int64_t UnlockLevel(const json& row) { return cfg::TbUnlock(row).UnlockLevel; }
int64_t UnlockOrder(const json& row) { return cfg::TbUnlock(row).Order; }
int64_t PropPrice(const json& row) {
    auto price = cfg::Prop(row).Price;
    return price ? *price : -1;  // -1: no price
}
// Reads the length, so an empty name gives 0 and stays distinct from a row that fails.
int64_t PropName(const json& row) { return static_cast<int64_t>(cfg::Prop(row).Name.size()); }
int64_t RewardSize(const json& row) { return static_cast<int64_t>(cfg::DayReward(row).Reward.size()); }
// Needs at least one entry, since front() is taken without a check. `second` is the count of the
// pair, `first` the item id.
int64_t RewardFirstCount(const json& row) { return cfg::DayReward(row).Reward.front().second; }
// Scales to thousandths and rounds to the nearest by adding a half before the cast: 0.25 becomes
// 250.5 and then 250. This rounding is right for rates of zero or more.
int64_t SpinRateMilli(const json& row) { return static_cast<int64_t>(cfg::Spin(row).Rate * 1000.0f + 0.5f); }

// The row is taken by value, so the caller's copy stays as it was. Indexing replaces an existing
// member or adds a new one, which the extra member case relies on.
json With(json row, const char* key, json value) {
    row[key] = std::move(value);
    return row;
}
json Without(json row, const char* key) {
    row.erase(key);
    return row;
}

TEST(TableRecordTyping, EachMemberIsCheckedAsItIsRead) {
    // Fractions are cut before the range check: 2147483647.9 becomes 2147483647 and fits, while
    // 2147483648 fails. Null is accepted for the optional price, where it means the same as
    // absent, but fails in a required number or text. The count 4294967296 is 2^32, which would
    // wrap to 0 if it were narrowed unchecked, and 1e39 lies above the largest float, about
    // 3.4e38.
    const std::vector<TypingCase> cases = {
        {"integer as written", [] { return UnlockRow(); }, UnlockLevel, 5},
        {"2.9 drops its fraction", [] { return With(UnlockRow(), "unlock_level", 2.9); }, UnlockLevel, 2},
        {"-2.9 drops toward zero", [] { return With(UnlockRow(), "unlock_level", -2.9); }, UnlockLevel, -2},
        {"quoted number fails", [] { return With(UnlockRow(), "unlock_level", "5"); }, UnlockLevel, std::nullopt},
        {"null number fails", [] { return With(UnlockRow(), "unlock_level", nullptr); }, UnlockLevel, std::nullopt},
        {"boolean number fails", [] { return With(UnlockRow(), "unlock_level", true); }, UnlockLevel, std::nullopt},
        {"missing member fails", [] { return Without(UnlockRow(), "order"); }, UnlockOrder, std::nullopt},
        {"extra member is ignored", [] { return With(UnlockRow(), "comment", "later"); }, UnlockOrder, 2},
        {"largest 32-bit value", [] { return With(UnlockRow(), "unlock_level", 2147483647); }, UnlockLevel,
         2147483647},
        {"smallest 32-bit value", [] { return With(UnlockRow(), "unlock_level", -2147483648LL); }, UnlockLevel,
         -2147483648LL},
        {"fraction just under the top", [] { return With(UnlockRow(), "unlock_level", 2147483647.9); },
         UnlockLevel, 2147483647},
        {"one past the top fails", [] { return With(UnlockRow(), "unlock_level", 2147483648LL); }, UnlockLevel,
         std::nullopt},
        {"one below the bottom fails", [] { return With(UnlockRow(), "unlock_level", -2147483649LL); },
         UnlockLevel, std::nullopt},
        {"huge unsigned fails", [] { return With(UnlockRow(), "unlock_level", 18446744073709551615ULL); },
         UnlockLevel, std::nullopt},
        {"1e10 as a float fails", [] { return With(UnlockRow(), "unlock_level", 1e10); }, UnlockLevel,
         std::nullopt},
        {"price present", [] { return PropRow(); }, PropPrice, 90},
        {"price absent gives none", [] { return Without(PropRow(), "price"); }, PropPrice, -1},
        {"price null gives none", [] { return With(PropRow(), "price", nullptr); }, PropPrice, -1},
        {"price as a string fails", [] { return With(PropRow(), "price", "90"); }, PropPrice, std::nullopt},
        {"price out of range fails", [] { return With(PropRow(), "price", 3e9); }, PropPrice, std::nullopt},
        {"empty text is valid", [] { return With(PropRow(), "name", ""); }, PropName, 0},
        {"number as text fails", [] { return With(PropRow(), "name", 7); }, PropName, std::nullopt},
        {"null text fails", [] { return With(PropRow(), "name", nullptr); }, PropName, std::nullopt},
        {"empty reward", [] { return DayRow("[]"); }, RewardSize, 0},
        {"three-element pair keeps two", [] { return DayRow("[[1001, 50, 9]]"); }, RewardFirstCount, 50},
        {"fractional count truncates", [] { return DayRow("[[1001, 50.7]]"); }, RewardFirstCount, 50},
        {"repeated item id fails", [] { return DayRow("[[1001, 50], [1001, 5]]"); }, RewardSize, std::nullopt,
         TableError::Kind::Argument},
        {"one-element pair fails", [] { return DayRow("[[1001]]"); }, RewardSize, std::nullopt},
        {"pair that is an object fails", [] { return DayRow(R"([{"1001": 5}])"); }, RewardSize, std::nullopt},
        {"quoted count fails", [] { return DayRow(R"([[1001, "5"]])"); }, RewardSize, std::nullopt},
        {"reward as an object fails", [] { return DayRow(R"({"1001": 5})"); }, RewardSize, std::nullopt},
        {"count out of range fails", [] { return DayRow("[[1001, 4294967296]]"); }, RewardSize, std::nullopt},
        {"float field", [] { return json::parse(R"({"id": 1, "reward": [[1001, 20]], "rate": 0.25})"); },
         SpinRateMilli, 250},
        {"float field beyond float range fails",
         [] { return json::parse(R"({"id": 1, "reward": [[1001, 20]], "rate": 1e39})"); }, SpinRateMilli,
         std::nullopt},
        {"quoted float fails", [] { return json::parse(R"({"id": 1, "reward": [[1001, 20]], "rate": "0.5"})"); },
         SpinRateMilli, std::nullopt},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built ahead of the try, so the catch below judges the record's constructor and not the
        // making of the test row.
        json row = c.row();
        if (c.expected) {
            EXPECT_EQ(c.read(row), *c.expected);
        } else {
            try {
                c.read(row);
                // Reached when the constructor accepts the row. An exception of another type
                // passes the catch by and fails the test through the framework.
                ADD_FAILURE() << "the row loaded";
            } catch (const TableError& e) {
                EXPECT_EQ(e.GetKind(), c.failure) << e.what();
            }
        }
    }
}

TEST(TableRecordTyping, RewardEntriesKeepFileOrder) {
    // The ids are out of numeric order on purpose: a map that sorted its keys would give 1001
    // first.
    cfg::Spin spin(json::parse(R"({"id": 2, "reward": [[1006, 900], [1001, 5], [1003, 1]], "rate": 0.1})"));
    std::vector<std::pair<int32_t, int32_t>> entries(spin.Reward.begin(), spin.Reward.end());
    EXPECT_EQ(entries, (std::vector<std::pair<int32_t, int32_t>>{{1006, 900}, {1001, 5}, {1003, 1}}));
}

TEST(TableRecordTyping, LargeRewardMapsStillFindAndRefuseRepeats) {
    // Past a handful of entries the map switches to hashed lookups.
    json pairs = json::array();
    // A two-element list that starts with a number becomes a JSON array, so each step adds a pair
    // such as [1017, 17].
    for (int i = 0; i < 20; ++i) pairs.push_back({1000 + i, i});
    cfg::DayReward day(json{{"key", 1}, {"reward", pairs}});
    ASSERT_EQ(day.Reward.size(), 20u);
    for (int i = 0; i < 20; ++i) ASSERT_NE(day.Reward.Find(1000 + i), nullptr) << i;
    EXPECT_EQ(*day.Reward.Find(1017), 17);
    // One below the lowest id, so a lookup that misses must give null in the larger map too.
    EXPECT_EQ(day.Reward.Find(999), nullptr);

    // 1005 is already there from i = 5. The repeat arrives as the 21st pair, which shows that
    // duplicates are still refused after the switch to hashed lookups.
    pairs.push_back({1005, 1});
    EXPECT_THROW(cfg::DayReward(json{{"key", 1}, {"reward", pairs}}), TableError);
}

// Numbers without a matching enumerator load and keep their value, so code that switches on these
// fields has to cope with values it does not know.
TEST(TableRecordTyping, EnumerationValuesAreNotChecked) {
    cfg::TbUnlock row(json::parse(R"({"key": 1, "unlock_type": 25, "unlock_level": 3, "unlock_pos": 7, "order": 0})"));
    EXPECT_EQ(static_cast<int>(row.UnlockType), 25);
    EXPECT_EQ(static_cast<int>(row.UnlockPos), 7);
}

// Each field ends with a comma, the last one included. An absent price leaves nothing between its
// colon and comma, which differs from a price of 0.
TEST(TableRecordText, DebugTextNamesFieldsInOrder) {
    EXPECT_EQ(cfg::Prop(json::parse(R"({"id": 1001, "name": "Coin", "default_count": 200,
                                        "asset_name": "a.png", "bundle_name": "common.ab"})"))
                  .ToString(),
              "{ id:1001,name:Coin,price:,defaultCount:200,assetName:a.png,bundleName:common.ab,}");
    // Type 3 and position 1 have names and print as HOLE and IN_GAMING; the next check shows that
    // 25 and 7, which have none, print as plain numbers.
    EXPECT_EQ(cfg::TbUnlock(UnlockRow()).ToString(),
              "{ key:4,unlockType:HOLE,unlockLevel:5,unlockPos:IN_GAMING,order:2,}");
    EXPECT_EQ(cfg::TbUnlock(json::parse(R"({"key": 1, "unlock_type": 25, "unlock_level": 3, "unlock_pos": 7,
                                            "order": 0})"))
                  .ToString(),
              "{ key:1,unlockType:25,unlockLevel:3,unlockPos:7,order:0,}");
    EXPECT_EQ(cfg::Spin(json::parse(R"({"id": 3, "reward": [[1001, 50], [1003, 1]], "rate": 0.25})")).ToString(),
              "{ id:3,reward:{1001:50,1003:1},rate:0.25,}");
}

TEST(TableRecordText, TypeIdsAreTheClassNameHashes) {
    EXPECT_EQ(cfg::TypeIdOf("Prop"), 2496387);
    EXPECT_EQ(cfg::TbUnlock(UnlockRow()).GetTypeId(), -313379982);
    // Compared as unsigned because the top bit is set: as a signed 32-bit number this id is
    // negative, like the one above.
    EXPECT_EQ(static_cast<uint32_t>(cfg::NutsPassReward::ID), 0xB6DA0DE6u);
}

}  // namespace
