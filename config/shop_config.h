#pragma once
// The store catalogue: from the shop-package table, the products the store
// registers (by product id, with their kind and goods) and their prices. Built
// on first use from the table root and kept for the whole run; a later reload
// of the table does not reach it. A catalogue is published only once it is
// complete, so a failed build (a missing package row) leaves nothing half made
// and the next call tries again.
#include "config/ordered_map.h"
#include "config/records.h"
#include "config/table.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavol::Common {

// One granted item.
struct AwardPropInfo {
    int Id = 0;   // item id
    int Num = 0;  // count
    bool operator==(const AwardPropInfo&) const = default;
};

// A reward map of a table row as a list, in the map's order.
std::vector<AwardPropInfo> ToAwardPropList(const cfg::RewardMap& reward);

// The store's product kinds (the store layer maps them onto its own).
enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// One store product.
class ShopCfg {
public:
    virtual ~ShopCfg() = default;
    StoreProductType ShopType = StoreProductType::Consumable;
    std::optional<std::vector<AwardPropInfo>> awardProps;  // absent for a product without goods
};

class NonConsumableShopCfg final : public ShopCfg {
public:
    NonConsumableShopCfg() { ShopType = StoreProductType::NonConsumable; }
};

class PackageShopCfg final : public ShopCfg {
public:
    explicit PackageShopCfg(std::vector<AwardPropInfo> props) { awardProps = std::move(props); }
};

class CoinShopCfg final : public ShopCfg {
public:
    explicit CoinShopCfg(int coin) { awardProps = std::vector<AwardPropInfo>{{1001, coin}}; }
};

using ShopCfgMap = cfg::OrderedMap<std::string, std::shared_ptr<const ShopCfg>>;
using ShopPriceMap = cfg::OrderedMap<std::string, float>;

class ShopConfig {
public:
    // Product id to product, for packages 1 to 11 and those of the offer
    // packages 12 to 18 the table holds (all consumables, the pass included:
    // it is bought again every season). Throws cfg::TableError when one of
    // packages 1 to 11 is missing or a product id repeats.
    static const ShopCfgMap& GetShopConfig();
    // Product id to price, for the same packages.
    static const ShopPriceMap& GetShopPriceCfg();

    // The builds behind the two getters, from a given table.
    static ShopCfgMap InitShopConfigs(const cfg::Table<cfg::ShopPurchasePackage>& table);
    static ShopPriceMap InitShopPriceConfigs(const cfg::Table<cfg::ShopPurchasePackage>& table);

    // A price text as a number, "." as the decimal point whatever the
    // device's locale; 0 when the text is not a finite number.
    static float ParsePrice(std::string_view text);
};

}  // namespace Tavol::Common
