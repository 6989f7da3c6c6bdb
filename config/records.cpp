#include "config/records.h"

#include "config/table_error.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace cfg {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(TableError::Kind kind, std::string message) { throw TableError(kind, std::move(message)); }

const Json& Member(const Json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end()) Fail(TableError::Kind::Serialization, std::string("member \"") + key + "\" is missing");
    return *it;
}

// Any JSON number, fraction dropped toward zero; out of the 32-bit range fails.
int32_t NumberToInt(const Json& node, std::string_view what) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    bool inRange = false;
    int32_t value = 0;
    if (node.is_number_unsigned()) {
        auto v = node.get<uint64_t>();
        inRange = v <= static_cast<uint64_t>(kMax);
        value = static_cast<int32_t>(v);
    } else if (node.is_number_integer()) {
        auto v = node.get<int64_t>();
        inRange = v >= kMin && v <= kMax;
        value = static_cast<int32_t>(v);
    } else if (node.is_number_float()) {
        double v = std::trunc(node.get<double>());
        inRange = v >= static_cast<double>(kMin) && v <= static_cast<double>(kMax);
        if (inRange) value = static_cast<int32_t>(v);
    } else {
        Fail(TableError::Kind::Serialization, std::string(what) + " is not a number");
    }
    if (!inRange)
        Fail(TableError::Kind::Serialization, std::string(what) + " " + node.dump() + " does not fit a 32-bit integer");
    return value;
}

std::string MemberText(const char* key) { return std::string("member \"") + key + "\""; }

int32_t ReadInt(const Json& row, const char* key) { return NumberToInt(Member(row, key), MemberText(key)); }

float ReadFloat(const Json& row, const char* key) {
    const Json& node = Member(row, key);
    if (!node.is_number()) Fail(TableError::Kind::Serialization, MemberText(key) + " is not a number");
    double v = node.get<double>();
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(TableError::Kind::Serialization, MemberText(key) + " " + node.dump() + " does not fit a float");
    return static_cast<float>(v);
}

std::string ReadString(const Json& row, const char* key) {
    const Json& node = Member(row, key);
    if (!node.is_string()) Fail(TableError::Kind::Serialization, MemberText(key) + " is not a string");
    return node.get<std::string>();
}

std::optional<int32_t> ReadOptionalInt(const Json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || it->is_null()) return std::nullopt;
    return NumberToInt(*it, MemberText(key));
}

template <typename E>
E ReadEnum(const Json& row, const char* key) {
    return static_cast<E>(ReadInt(row, key));
}

RewardMap ReadRewardMap(const Json& row, const char* key) {
    const Json& node = Member(row, key);
    if (!node.is_array()) Fail(TableError::Kind::Serialization, MemberText(key) + " is not an array");
    RewardMap map;
    map.Reserve(node.size());
    for (const Json& pair : node) {
        if (!pair.is_array() || pair.size() < 2)
            Fail(TableError::Kind::Serialization, MemberText(key) + " holds " + pair.dump() + ", not an [id, count] pair");
        int32_t id = NumberToInt(pair[0], MemberText(key) + " item id");
        int32_t count = NumberToInt(pair[1], MemberText(key) + " count");
        if (!map.Insert(id, count))
            Fail(TableError::Kind::Argument, MemberText(key) + " lists item " + std::to_string(id) + " twice");
    }
    return map;
}

// Debug text, "{ a:1,b:2,}".
class DebugText {
public:
    DebugText() : mText("{ ") {}
    DebugText& Field(std::string_view label, std::string_view value) {
        mText.append(label).append(":").append(value).append(",");
        return *this;
    }
    DebugText& Field(std::string_view label, int32_t value) { return Field(label, std::to_string(value)); }
    DebugText& Field(std::string_view label, float value) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return Field(label, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
    }
    DebugText& Field(std::string_view label, const RewardMap& map) {
        std::string text = "{";
        bool first = true;
        for (const auto& [id, count] : map) {
            if (!first) text += ",";
            first = false;
            text += std::to_string(id) + ":" + std::to_string(count);
        }
        text += "}";
        return Field(label, text);
    }
    std::string Done() { return mText + "}"; }

private:
    std::string mText;
};

}  // namespace

std::string EnumText(UnlockType value) {
    static constexpr const char* kNames[kUnlockTypeCount] = {
        "DAY_REWARD",      "SPIN",          "RATE_US",         "HOLE",          "HAMMER",
        "TOOLBOX",         "FEATURE_SYMBOL", "FEATURE_FROZEN", "FEATURE_CONNECT", "FEATURE_SHIFT",
        "FEATURE_CHAIN",   "BANNER",        "INTERSTITIAL_AD", "REMOVE_AD_POP", "FEATURE_LOCK",
        "FEATURE_BOOM",    "FEATURE_LIMIT_TIME", "NEWBIE_PACK", "NUTS_TREASURE", "WIN_STREAK",
        "NUTS_PASS"};
    auto i = static_cast<int32_t>(value);
    return i >= 0 && i < kUnlockTypeCount ? kNames[i] : std::to_string(i);
}

std::string EnumText(UnlockPos value) {
    static constexpr const char* kNames[] = {"IN_HALL", "IN_GAMING", "IN_GAME_AND_HALL", "CLOSE"};
    auto i = static_cast<int32_t>(value);
    return i >= 0 && i < 4 ? kNames[i] : std::to_string(i);
}

std::string EnumText(ProductType value) {
    static constexpr const char* kNames[] = {"CONSUMABLE", "NON_CONSUMABLE", "SUBSCRIPTION"};
    auto i = static_cast<int32_t>(value);
    return i >= 0 && i < 3 ? kNames[i] : std::to_string(i);
}

Prop::Prop(const Json& row)
    : Id(ReadInt(row, "id")),
      Name(ReadString(row, "name")),
      Price(ReadOptionalInt(row, "price")),
      DefaultCount(ReadInt(row, "default_count")),
      AssetName(ReadString(row, "asset_name")),
      BundleName(ReadString(row, "bundle_name")) {}

std::string Prop::ToString() const {
    return DebugText()
        .Field("id", Id)
        .Field("name", Name)
        .Field("price", Price ? std::to_string(*Price) : std::string())
        .Field("defaultCount", DefaultCount)
        .Field("assetName", AssetName)
        .Field("bundleName", BundleName)
        .Done();
}

DayReward::DayReward(const Json& row) : Key(ReadInt(row, "key")), Reward(ReadRewardMap(row, "reward")) {}

std::string DayReward::ToString() const { return DebugText().Field("key", Key).Field("reward", Reward).Done(); }

Spin::Spin(const Json& row)
    : Id(ReadInt(row, "id")), Reward(ReadRewardMap(row, "reward")), Rate(ReadFloat(row, "rate")) {}

std::string Spin::ToString() const {
    return DebugText().Field("id", Id).Field("reward", Reward).Field("rate", Rate).Done();
}

TbUnlock::TbUnlock(const Json& row)
    : Key(ReadInt(row, "key")),
      UnlockType(ReadEnum<cfg::UnlockType>(row, "unlock_type")),
      UnlockLevel(ReadInt(row, "unlock_level")),
      UnlockPos(ReadEnum<cfg::UnlockPos>(row, "unlock_pos")),
      Order(ReadInt(row, "order")) {}

std::string TbUnlock::ToString() const {
    return DebugText()
        .Field("key", Key)
        .Field("unlockType", EnumText(UnlockType))
        .Field("unlockLevel", UnlockLevel)
        .Field("unlockPos", EnumText(UnlockPos))
        .Field("order", Order)
        .Done();
}

LevelDifficulty::LevelDifficulty(const Json& row)
    : LevelNum(ReadInt(row, "level_num")),
      LevelId(ReadInt(row, "level_id")),
      Difficulty(ReadInt(row, "difficulty")),
      IsFixLevel(ReadInt(row, "is_fix_level")),
      DdType(ReadInt(row, "dd_type")),
      AddDdAfterVic(ReadInt(row, "add_dd_after_vic")),
      WinStreakCount(ReadInt(row, "win_streak_count")),
      AddDdAfterWinStreak(ReadInt(row, "add_dd_after_win_streak")),
      FailStreakCount(ReadInt(row, "fail_streak_count")),
      MinusDdAfterFailStreak(ReadInt(row, "minus_dd_after_fail_streak")) {}

std::string LevelDifficulty::ToString() const {
    return DebugText()
        .Field("levelNum", LevelNum)
        .Field("levelId", LevelId)
        .Field("difficulty", Difficulty)
        .Field("isFixLevel", IsFixLevel)
        .Field("ddType", DdType)
        .Field("addDdAfterVic", AddDdAfterVic)
        .Field("winStreakCount", WinStreakCount)
        .Field("addDdAfterWinStreak", AddDdAfterWinStreak)
        .Field("failStreakCount", FailStreakCount)
        .Field("minusDdAfterFailStreak", MinusDdAfterFailStreak)
        .Done();
}

ShopPurchasePackage::ShopPurchasePackage(const Json& row)
    : Key(ReadInt(row, "key")),
      ProductId(ReadString(row, "product_id")),
      ProductType(ReadEnum<cfg::ProductType>(row, "product_type")),
      ProductPrice(ReadString(row, "product_price")),
      Reward(ReadRewardMap(row, "reward")) {}

std::string ShopPurchasePackage::ToString() const {
    return DebugText()
        .Field("key", Key)
        .Field("productId", ProductId)
        .Field("productType", EnumText(ProductType))
        .Field("productPrice", ProductPrice)
        .Field("reward", Reward)
        .Done();
}

WinStreakPackage::WinStreakPackage(const Json& row)
    : Key(ReadInt(row, "key")),
      StreakNumber(ReadInt(row, "streak_number")),
      TreasureBoxStyle(ReadInt(row, "treasure_box_style")),
      Reward(ReadRewardMap(row, "reward")) {}

std::string WinStreakPackage::ToString() const {
    return DebugText()
        .Field("key", Key)
        .Field("streakNumber", StreakNumber)
        .Field("treasureBoxStyle", TreasureBoxStyle)
        .Field("reward", Reward)
        .Done();
}

NutsPassReward::NutsPassReward(const Json& row)
    : PassLevel(ReadInt(row, "pass_level")),
      PassLevelExp(ReadInt(row, "pass_level_exp")),
      BasicReward(ReadRewardMap(row, "basic_reward")),
      PremiumReward(ReadRewardMap(row, "premium_reward")) {}

std::string NutsPassReward::ToString() const {
    return DebugText()
        .Field("passLevel", PassLevel)
        .Field("passLevelExp", PassLevelExp)
        .Field("basicReward", BasicReward)
        .Field("premiumReward", PremiumReward)
        .Done();
}

}  // namespace cfg
