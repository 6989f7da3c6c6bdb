#pragma once
// The eight kinds of design-table row. A record is built from one JSON object
// of a table file, checks every member's type as it reads it (a failing member
// throws TableError and fails the whole table), and never changes afterwards;
// tables hand rows out as shared pointers to const.
//
// Number members: an integer field takes any JSON number and drops the
// fraction toward zero (2.9 -> 2, -2.9 -> -2); a number that does not fit a
// 32-bit integer (or a float, for float fields) fails the row rather than
// wrapping. Text members must be strings, reward members arrays of
// [item id, count] pairs (extra elements ignored, a repeated item id fails).
#include "config/ordered_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace cfg {

class Tables;

// Item id to count, in the order of the file.
using RewardMap = OrderedMap<int32_t, int32_t>;

// The features that unlock by level. The value is also the position of the
// feature's row in every unlock table.
enum class UnlockType : int32_t {
    DAY_REWARD = 0,
    SPIN = 1,
    RATE_US = 2,
    HOLE = 3,
    HAMMER = 4,
    TOOLBOX = 5,
    FEATURE_SYMBOL = 6,
    FEATURE_FROZEN = 7,
    FEATURE_CONNECT = 8,
    FEATURE_SHIFT = 9,
    FEATURE_CHAIN = 10,
    BANNER = 11,
    INTERSTITIAL_AD = 12,
    REMOVE_AD_POP = 13,
    FEATURE_LOCK = 14,
    FEATURE_BOOM = 15,
    FEATURE_LIMIT_TIME = 16,
    NEWBIE_PACK = 17,
    NUTS_TREASURE = 18,
    WIN_STREAK = 19,
    NUTS_PASS = 20,
};
inline constexpr int32_t kUnlockTypeCount = 21;

// Where a feature's first-unlock pop-up may show.
enum class UnlockPos : int32_t { IN_HALL = 0, IN_GAMING = 1, IN_GAME_AND_HALL = 2, CLOSE = 3 };

// A column of the shop table; the store's own product kind is a different type.
enum class ProductType : int32_t { CONSUMABLE = 0, NON_CONSUMABLE = 1, SUBSCRIPTION = 2 };

// Member name of an enumeration value, or its number when it names none.
std::string EnumText(UnlockType value);
std::string EnumText(UnlockPos value);
std::string EnumText(ProductType value);

// 31 * h + c over the class name, wrapping in 32 bits: the fixed type id of a kind.
constexpr int32_t TypeIdOf(std::string_view name) {
    uint32_t h = 0;
    for (char c : name) h = h * 31u + static_cast<unsigned char>(c);
    return static_cast<int32_t>(h);
}

class TableRecord {
public:
    virtual ~TableRecord() = default;
    virtual int32_t GetTypeId() const = 0;
    // Debug text: "{ label:value,label:value,...,}" with lower-camel labels.
    virtual std::string ToString() const = 0;
};

// One item (coins, hearts, the three props, unlimited-heart time, wrench tokens).
class Prop final : public TableRecord {
public:
    static constexpr int32_t ID = TypeIdOf("Prop");
    explicit Prop(const nlohmann::json& row);
    static Prop DeserializeProp(const nlohmann::json& row) { return Prop(row); }
    int32_t GetTypeId() const override { return ID; }
    std::string ToString() const override;
    void ResolveRef(const Tables&) const {}

    int32_t Id;
    std::string Name;
    std::optional<int32_t> Price;  // coins for one bought inside a level; none when absent or null
    int32_t DefaultCount;          // count before the item was ever stored
    std::string AssetName;
    std::string BundleName;
};

// One day of the 7-day reward.
class DayReward final : public TableRecord {
public:
    static constexpr int32_t ID = TypeIdOf("DayReward");
    explicit DayReward(const nlohmann::json& row);
    static DayReward DeserializeDayReward(const nlohmann::json& row) { return DayReward(row); }
    int32_t GetTypeId() const override { return ID; }
    std::string ToString() const override;
    void ResolveRef(const Tables&) const {}

    int32_t Key;  // day of the cycle, 1 to 7
    RewardMap Reward;
};

// One slot of the spin wheel.
class Spin final : public TableRecord {
public:
    static constexpr int32_t ID = TypeIdOf("Spin");
    explicit Spin(const nlohmann::json& row);
    static Spin DeserializeSpin(const nlohmann::json& row) { return Spin(row); }
    int32_t GetTypeId() const override { return ID; }
    std::string ToString() const override;
    void ResolveRef(const Tables&) const {}

    int32_t Id;        // slot 1 to 8
    RewardMap Reward;  // the prize is the first entry
    float Rate;        // chance weight
};

// The unlock of one feature for one player group.
class TbUnlock final : public TableRecord {
public:
    static constexpr int32_t ID = TypeIdOf("TbUnlock");
    explicit TbUnlock(const nlohmann::json& row);
    static TbUnlock DeserializeTbUnlock(const nlohmann::json& row) { return TbUnlock(row); }
    int32_t GetTypeId() const override { return ID; }
    std::string ToString() const override;
    void ResolveRef(const Tables&) const {}

    int32_t Key;
    cfg::UnlockType UnlockType;
    int32_t UnlockLevel;  // level number that unlocks the feature
    cfg::UnlockPos UnlockPos;
    int32_t Order;  // order of the first-unlock pop-ups; 0 never pops up
};

// The plan of one level number for one player group.
class LevelDifficulty final : public TableRecord {
public:
    static constexpr int32_t ID = TypeIdOf("LevelDifficulty");
    explicit LevelDifficulty(const nlohmann::json& row);
    static LevelDifficulty DeserializeLevelDifficulty(const nlohmann::json& row) { return LevelDifficulty(row); }
    int32_t GetTypeId() const override { return ID; }
    std::string ToString() const override;
    void ResolveRef(const Tables&) const {}

    int32_t LevelNum;  // from 1
    int32_t LevelId;   // its decimal text keys the level file
    int32_t Difficulty;  // above 0: a hard level
    int32_t IsFixLevel;  // above 1: takes part in dynamic difficulty
    int32_t DdType;      // 1 normal, 2 hard, 3 super hard
    int32_t AddDdAfterVic;
    int32_t WinStreakCount;
    int32_t AddDdAfterWinStreak;
    int32_t FailStreakCount;
    int32_t MinusDdAfterFailStreak;
};

// One store package.
class ShopPurchasePackage final : public TableRecord {
public:
    static constexpr int32_t ID = TypeIdOf("ShopPurchasePackage");
    explicit ShopPurchasePackage(const nlohmann::json& row);
    static ShopPurchasePackage DeserializeShopPurchasePackage(const nlohmann::json& row) {
        return ShopPurchasePackage(row);
    }
    int32_t GetTypeId() const override { return ID; }
    std::string ToString() const override;
    void ResolveRef(const Tables&) const {}

    int32_t Key;
    std::string ProductId;
    cfg::ProductType ProductType;
    std::string ProductPrice;  // decimal text, "." as the separator
    RewardMap Reward;
};

// One box of the win-streak tower.
class WinStreakPackage final : public TableRecord {
public:
    static constexpr int32_t ID = TypeIdOf("WinStreakPackage");
    explicit WinStreakPackage(const nlohmann::json& row);
    static WinStreakPackage DeserializeWinStreakPackage(const nlohmann::json& row) {
        return WinStreakPackage(row);
    }
    int32_t GetTypeId() const override { return ID; }
    std::string ToString() const override;
    void ResolveRef(const Tables&) const {}

    int32_t Key;  // 1 to 9
    int32_t StreakNumber;
    int32_t TreasureBoxStyle;  // box picture, from 1
    RewardMap Reward;
};

// One level of the season pass.
class NutsPassReward final : public TableRecord {
public:
    static constexpr int32_t ID = TypeIdOf("NutsPassReward");
    explicit NutsPassReward(const nlohmann::json& row);
    static NutsPassReward DeserializeNutsPassReward(const nlohmann::json& row) { return NutsPassReward(row); }
    int32_t GetTypeId() const override { return ID; }
    std::string ToString() const override;
    void ResolveRef(const Tables&) const {}

    int32_t PassLevel;     // from 0
    int32_t PassLevelExp;  // total screws collected at which the level is reached
    RewardMap BasicReward;
    RewardMap PremiumReward;
};

static_assert(Prop::ID == 2496387);
static_assert(DayReward::ID == 1359329739);
static_assert(Spin::ID == 2583650);
static_assert(TbUnlock::ID == -313379982);
static_assert(LevelDifficulty::ID == 2004390463);
static_assert(ShopPurchasePackage::ID == -2006782449);
static_assert(WinStreakPackage::ID == -590184308);
static_assert(NutsPassReward::ID == -1227223578);

}  // namespace cfg
