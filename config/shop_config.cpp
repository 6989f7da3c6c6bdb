#include "config/shop_config.h"

#include "config/table_mgr.h"

#include <charconv>
#include <cmath>

namespace Tavol::Common {
namespace {

constexpr int kCoinId = 1001;
constexpr int kFirstOfferPackage = 12;
constexpr int kLastOfferPackage = 18;

void InsertUnique(ShopCfgMap& map, const cfg::ShopPurchasePackage& row, std::shared_ptr<const ShopCfg> cfg) {
    if (!map.Insert(row.ProductId, std::move(cfg)))
        throw cfg::TableError(cfg::TableError::Kind::Argument,
                              "shop catalogue: product id \"" + row.ProductId + "\" is used by two packages");
}

}  // namespace

std::vector<AwardPropInfo> ToAwardPropList(const cfg::RewardMap& reward) {
    std::vector<AwardPropInfo> list;
    list.reserve(reward.size());
    for (const auto& [id, count] : reward) list.push_back({id, count});
    return list;
}

float ShopConfig::ParsePrice(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0.0f;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0.0f;
    return value;
}

ShopCfgMap ShopConfig::InitShopConfigs(const cfg::Table<cfg::ShopPurchasePackage>& table) {
    ShopCfgMap map;
    InsertUnique(map, table.Get(1), std::make_shared<NonConsumableShopCfg>());
    {
        const auto& row = table.Get(2);
        auto cfg = std::make_shared<NonConsumableShopCfg>();
        cfg->awardProps = ToAwardPropList(row.Reward);
        InsertUnique(map, row, std::move(cfg));
    }
    for (int key = 3; key <= 5; ++key) {
        const auto& row = table.Get(key);
        InsertUnique(map, row, std::make_shared<PackageShopCfg>(ToAwardPropList(row.Reward)));
    }
    for (int key = 6; key <= 11; ++key) {
        const auto& row = table.Get(key);
        const int32_t* coins = row.Reward.Find(kCoinId);
        if (!coins)
            throw cfg::TableError(cfg::TableError::Kind::KeyNotFound,
                                  "shop catalogue: coin pack " + std::to_string(key) + " pays no coins (item 1001)");
        InsertUnique(map, row, std::make_shared<CoinShopCfg>(*coins));
    }
    // The offer packages (newbie, treasure, pass) are sold again in every
    // phase, so the store takes them as consumables whatever the row says;
    // each is delivered by its own package rule. A table without them still
    // builds: those offers just cannot be bought.
    for (int key = kFirstOfferPackage; key <= kLastOfferPackage; ++key) {
        const cfg::ShopPurchasePackage* row = table.GetOrDefault(key);
        if (!row) continue;
        InsertUnique(map, *row, std::make_shared<PackageShopCfg>(ToAwardPropList(row->Reward)));
    }
    return map;
}

ShopPriceMap ShopConfig::InitShopPriceConfigs(const cfg::Table<cfg::ShopPurchasePackage>& table) {
    ShopPriceMap map;
    auto insert = [&map](const cfg::ShopPurchasePackage& row) {
        if (!map.Insert(row.ProductId, ParsePrice(row.ProductPrice)))
            throw cfg::TableError(cfg::TableError::Kind::Argument,
                                  "shop prices: product id \"" + row.ProductId + "\" is used by two packages");
    };
    for (int key = 1; key <= 11; ++key) insert(table.Get(key));
    for (int key = kFirstOfferPackage; key <= kLastOfferPackage; ++key) {
        if (const cfg::ShopPurchasePackage* row = table.GetOrDefault(key)) insert(*row);
    }
    return map;
}

const ShopCfgMap& ShopConfig::GetShopConfig() {
    static std::optional<ShopCfgMap> published;
    if (!published) published = InitShopConfigs(*TableMgr::Tables().TbShopPurchasePackage());
    return *published;
}

const ShopPriceMap& ShopConfig::GetShopPriceCfg() {
    static std::optional<ShopPriceMap> published;
    if (!published) published = InitShopPriceConfigs(*TableMgr::Tables().TbShopPurchasePackage());
    return *published;
}

}  // namespace Tavol::Common
