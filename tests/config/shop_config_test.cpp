/*
 * Builds the shop, price and win streak catalogues from rows made in memory and checks the kind
 * and goods of each entry, the reading of prices and the gaps or repeats that stop a build.
 * ShopTable and StreakRows supply the rows, and a test passes an edit or a number list to bend
 * them. The last test instead reads the built-in tables through TableMgr and uses the catalogues
 * cached for the process, so the order of its steps matters.
 */
#include "config/shop_config.h"
#include "config/table_mgr.h"
#include "config/win_streak_config.h"

#include "config_test_support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <iterator>
#include <string>
#include <vector>

namespace {

using cfg::TableError;
using nlohmann::json;
using Tavol::Common::AwardPropInfo;
using Tavol::Common::ShopConfig;
using Tavol::Common::StoreProductType;
using Tavol::Common::WinStreakConfig;

json ShopRow(int key, const std::string& id, const std::string& price, json reward) {
    return {{"key", key}, {"product_id", id}, {"product_type", 0}, {"product_price", price}, {"reward", reward}};
}

// Packages 1 to 11 with distinct ids, then the newbie offer 12 and the pass 18
// (a non-consumable row); `edit` changes the array before it is built.
cfg::TbShopPurchasePackage ShopTable(const std::function<void(json&)>& edit = {}) {
    // Keys 1 to 12 sit at index key - 1 and key 18 at index 12. The edits address rows by index
    // and depend on this order.
    json rows = json::array();
    rows.push_back(ShopRow(1, "no_ads_1", "2.99", json::array()));
    rows.push_back(ShopRow(2, "no_ads_2", "6.99", json::parse("[[1001, 500], [1003, 2]]")));
    for (int k = 3; k <= 5; ++k)
        rows.push_back(ShopRow(k, "bundle_" + std::to_string(k), "9.99", json::parse("[[1001, 800], [1004, 1]]")));
    // The coin count is a hundred times the key, so each pack can be told apart: coins_9 carries
    // 900 of item 1001.
    for (int k = 6; k <= 11; ++k)
        rows.push_back(ShopRow(k, "coins_" + std::to_string(k), "0.99", json::array({json::array({1001, k * 100})})));
    rows.push_back(ShopRow(12, "newbie", "1.99", json::parse("[[1001, 300]]")));
    json pass = ShopRow(18, "pass", "10.99", json::array());
    pass["product_type"] = 1;
    rows.push_back(pass);
    // Edits run on the raw JSON, before the rows are checked. One that broke a row's own typing
    // would throw from this function and not from the catalogue build.
    if (edit) edit(rows);
    return cfg::TbShopPurchasePackage(rows);
}

// The kind comes from the package key and not from the row's product_type: the two no_ads rows
// carry type 0 yet become non-consumable, while the pass carries type 1 and becomes consumable.
TEST(ShopConfig, KindAndGoodsFollowThePackageKey) {
    auto map = ShopConfig::InitShopConfigs(ShopTable());
    ASSERT_EQ(map.size(), 13u);
    // The offer packages are consumables with their row's goods, the pass too
    // (bought again each season); their rules live in the delivery.
    EXPECT_EQ((**map.Find("newbie")).ShopType, StoreProductType::Consumable);
    EXPECT_EQ((**map.Find("newbie")).awardProps, (std::vector<AwardPropInfo>{{1001, 300}}));
    EXPECT_EQ((**map.Find("pass")).ShopType, StoreProductType::Consumable);
    // The pass and no_ads_1 both have an empty reward in their rows, but the pass gets an empty
    // list where no_ads_1 gets no list at all. Code that reads awardProps has to tell the two
    // apart.
    EXPECT_EQ((**map.Find("pass")).awardProps, std::vector<AwardPropInfo>{});
    EXPECT_EQ(std::prev(map.end())->first, "pass");

    const auto& noAds = **map.Find("no_ads_1");
    EXPECT_EQ(noAds.ShopType, StoreProductType::NonConsumable);
    EXPECT_FALSE(noAds.awardProps.has_value());  // absent, not empty

    const auto& noAdsGoods = **map.Find("no_ads_2");
    EXPECT_EQ(noAdsGoods.ShopType, StoreProductType::NonConsumable);
    EXPECT_EQ(noAdsGoods.awardProps, (std::vector<AwardPropInfo>{{1001, 500}, {1003, 2}}));

    const auto& bundle = **map.Find("bundle_4");
    EXPECT_EQ(bundle.ShopType, StoreProductType::Consumable);
    EXPECT_EQ(bundle.awardProps, (std::vector<AwardPropInfo>{{1001, 800}, {1004, 1}}));

    EXPECT_EQ((**map.Find("coins_9")).awardProps, (std::vector<AwardPropInfo>{{1001, 900}}));
    // The catalogue keeps the table's order.
    EXPECT_EQ(map.begin()->first, "no_ads_1");
}

TEST(ShopConfig, CoinPackDeliversOnlyItsCoins) {
    auto map = ShopConfig::InitShopConfigs(ShopTable([](json& rows) {
        // Index 5 is package 6. Its coins come second, so the pack must find item 1001 by id
        // instead of taking the first pair, and item 1003 is dropped.
        rows[5]["reward"] = json::parse("[[1003, 1], [1001, 500]]");
    }));
    const auto& pack = **map.Find("coins_6");
    EXPECT_EQ(pack.ShopType, StoreProductType::Consumable);
    EXPECT_EQ(pack.awardProps, (std::vector<AwardPropInfo>{{1001, 500}}));
}

TEST(ShopConfig, IncompleteTablesFailTheBuild) {
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        TableError::Kind kind;
    };
    // Indexes are one below the package key: begin() + 6 is package 7, rows[8] is package 9,
    // rows[10] is package 11 and rows[11] is the newbie offer. A gap gives KeyNotFound and a
    // repeated product id gives Argument.
    const Case cases[] = {
        {"package 7 missing", [](json& rows) { rows.erase(rows.begin() + 6); }, TableError::Kind::KeyNotFound},
        {"package 1 missing", [](json& rows) { rows.erase(rows.begin()); }, TableError::Kind::KeyNotFound},
        {"coin pack without coins", [](json& rows) { rows[8]["reward"] = json::parse("[[1003, 4]]"); },
         TableError::Kind::KeyNotFound},
        {"product id used twice", [](json& rows) { rows[10]["product_id"] = "coins_6"; },
         TableError::Kind::Argument},
        {"offer package reusing a shop id", [](json& rows) { rows[11]["product_id"] = "bundle_3"; },
         TableError::Kind::Argument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside the try, because these edits leave a table that loads. Only the catalogue build
        // is expected to fail.
        auto table = ShopTable(c.edit);
        try {
            ShopConfig::InitShopConfigs(table);
            ADD_FAILURE() << "the catalogue built";
        } catch (const TableError& e) {
            EXPECT_EQ(e.GetKind(), c.kind) << e.what();
        }
    }
}

TEST(ShopConfig, PricesReadWithAFullStopWhateverTheLocale) {
    struct Case {
        const char* text;
        float price;
    };
    // The whole text has to be a finite number, apart from spaces around it and a leading plus.
    // "1,99" gives 0 and not 1, so a partly readable price is not taken for a real one.
    const Case cases[] = {
        {"4.99", 4.99f}, {"0.99", 0.99f}, {"100", 100.0f}, {" 1.5 ", 1.5f}, {"+2.5", 2.5f}, {"1e1", 10.0f},
        {"1,99", 0.0f},  {"abc", 0.0f},   {"", 0.0f},      {"4.99$", 0.0f}, {"inf", 0.0f},  {"nan", 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ShopConfig::ParsePrice(c.text), c.price) << "\"" << c.text << "\"";

    // Index 3 is bundle_4. A price that cannot be read does not stop the build: the product stays
    // in the map, which keeps its 13 entries, with a price of 0.
    auto prices = ShopConfig::InitShopPriceConfigs(ShopTable([](json& rows) { rows[3]["product_price"] = "USD"; }));
    EXPECT_EQ(prices.size(), 13u);
    EXPECT_FLOAT_EQ(*prices.Find("no_ads_1"), 2.99f);
    EXPECT_FLOAT_EQ(*prices.Find("pass"), 10.99f);
    EXPECT_FLOAT_EQ(*prices.Find("bundle_4"), 0.0f);
}

// Keys run from 1. Integer division gives styles 1, 1, 1, 2, 2, 2, 3, 3, 3 for nine boxes, and the
// reward is ten coins per streak step, so 40 gives 400.
json StreakRows(const std::vector<int>& numbers) {
    json rows = json::array();
    for (size_t i = 0; i < numbers.size(); ++i)
        rows.push_back({{"key", static_cast<int>(i) + 1}, {"streak_number", numbers[i]},
                        {"treasure_box_style", 1 + static_cast<int>(i) / 3},
                        {"reward", json::array({json::array({1001, numbers[i] * 10})})}});
    return rows;
}

TEST(WinStreakConfig, BoxesAreKeyedByTheirStreakNumber) {
    auto map = WinStreakConfig::InitWinStreakConfigs(
        cfg::TbWinStreakPackage(StreakRows({3, 6, 10, 14, 18, 23, 28, 34, 40})));
    ASSERT_EQ(map.size(), 9u);
    // Row key 1 exists, but its box is filed under its streak number, 3.
    EXPECT_EQ(map.Find(1), nullptr);
    const auto* top = map.Find(40);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->StreakNumber, 40);
    EXPECT_EQ(top->TreasureBoxStyle, 3);
    EXPECT_EQ(top->AwardProps, (std::vector<AwardPropInfo>{{1001, 400}}));
}

TEST(WinStreakConfig, MissingOrRepeatedBoxesFailTheBuild) {
    try {
        // Eight numbers give row keys 1 to 8, so the lookup of box 9 finds nothing.
        WinStreakConfig::InitWinStreakConfigs(cfg::TbWinStreakPackage(StreakRows({3, 6, 10, 14, 18, 23, 28, 34})));
        ADD_FAILURE() << "built without box 9";
    } catch (const TableError& e) {
        EXPECT_EQ(e.GetKind(), TableError::Kind::KeyNotFound);
    }
    try {
        WinStreakConfig::InitWinStreakConfigs(
            cfg::TbWinStreakPackage(StreakRows({3, 6, 10, 14, 18, 23, 28, 34, 34})));
        ADD_FAILURE() << "built with two boxes at 34";
    } catch (const TableError& e) {
        EXPECT_EQ(e.GetKind(), TableError::Kind::Argument);
    }
}

// The one test in this program that touches the catalogues kept for the run.
TEST(ShopConfig, CatalogueIsPublishedOnlyOnceComplete) {
    ConfigTest::UseBuiltinFolder();
    Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableTextSource{
        nullptr, [](const std::string& file) {
            if (file != "tbshoppurchasepackage") return Tavol::Common::ReadBuiltinTableText(file);
            json rows = json::parse(Tavol::Common::ReadBuiltinTableText(file));
            rows.erase(rows.begin() + 8);  // package 9
            return rows.dump();
        }});
    // This has to be the first request for the shop catalogue in the process, since a finished one
    // would be returned without a build and nothing would throw.
    EXPECT_THROW(ShopConfig::GetShopConfig(), TableError);

    // The table without package 9 loaded without error, so the build below depends on this call
    // making TableMgr read its tables again.
    Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
    const auto& map = ShopConfig::GetShopConfig();
    EXPECT_EQ(map.size(), 18u);
    // The same address twice means the map is kept and callers may hold a reference to it.
    EXPECT_EQ(&map, &ShopConfig::GetShopConfig());
    EXPECT_EQ(ShopConfig::GetShopPriceCfg().size(), 18u);
    EXPECT_EQ(WinStreakConfig::GetWinStreakConfig().size(), 9u);
}

}  // namespace
