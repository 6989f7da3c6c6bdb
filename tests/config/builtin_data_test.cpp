// Every design file that ships built in goes through the game's own loaders
// here, so data that would fail at start-up (or break a reader's assumptions)
// cannot land.
#include "config/shop_config.h"
#include "config/table_mgr.h"
#include "config/tables.h"
#include "config/win_streak_config.h"
#include "resources/load_asset_bundle.h"
#include "resources/resources_load.h"

#include "config_test_support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds the design tables from the built-in JSON text and checks the rules their readers rely on:
// known rewards, loadable icons, unlock order, gapless level plans, and rising streak and pass
// steps. The fixture selects the built-in folder before each test, and the helper then gives
// cfg::Tables a callback that reads and parses one file by name. Tests that need tables build
// their own set, so none depends on another's. The object configs are read separately as raw JSON
// through the folder path the fixture keeps.
cfg::Tables BuildBuiltinTables() {
    return cfg::Tables([](const std::string& file) {
        return Tavol::Common::ParseTableText(Tavol::Common::ReadBuiltinTableText(file));
    });
}

class BuiltinData : public ::testing::Test {
protected:
    // The returned path is kept for the tests that list the folder or open files themselves
    // instead of going through the table reader.
    void SetUp() override { mRoot = ConfigTest::UseBuiltinFolder(); }
    fs::path mRoot;
};

TEST_F(BuiltinData, EveryTableFileBuildsAndNoOtherFileLiesBesideThem) {
    std::set<std::string> expected;
    for (std::string_view name : cfg::Tables::FileNames()) {
        SCOPED_TRACE(std::string(name));
        // The extension is added because the folder walk below collects full file names.
        expected.insert(std::string(name) + ".json");
        std::string text = Tavol::Common::ReadBuiltinTableText(std::string(name));
        EXPECT_TRUE(Tavol::Common::ParseTableText(text).is_array());
    }
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(mRoot / "luban_export")) present.insert(entry.path().filename());
    // Comparing whole sets fails on a missing table file and on a stray one alike.
    EXPECT_EQ(present, expected);

    // The tables are thrown away; only building them matters. Catching TableError puts its message
    // into the failure.
    try {
        BuildBuiltinTables();
    } catch (const cfg::TableError& e) {
        FAIL() << e.what();
    }
}

TEST_F(BuiltinData, ItemsAndDailyTablesHoldTheKeysTheGameReads) {
    cfg::Tables tables = BuildBuiltinTables();
    for (int id = 1001; id <= 1007; ++id) EXPECT_NE(tables.TbProp()->GetOrDefault(id), nullptr) << id;
    for (int id : {1003, 1004, 1005}) EXPECT_TRUE(tables.TbProp()->Get(id).Price.has_value()) << id;
    EXPECT_EQ(tables.TbDayReward()->DataList().size(), 7u);
    for (int day = 1; day <= 7; ++day) EXPECT_FALSE(tables.TbDayReward()->Get(day).Reward.empty()) << day;
    // Single slots may have a rate of 0; only the sum has to count. It is scaled by 1000 and cut
    // to a whole number, so rates adding up to 0.0005 give 0 and fail, while 0.5 gives 500.
    float weight = 0;
    for (int slot = 1; slot <= 8; ++slot) {
        const auto& row = tables.TbSpin()->Get(slot);
        EXPECT_FALSE(row.Reward.empty()) << slot;
        weight += row.Rate;
    }
    EXPECT_GT(static_cast<int>(weight * 1000), 0);
    // Every rewarded item is a known one.
    auto known = [&](const cfg::RewardMap& reward) {
        // An id without a prop row, or a count of 0 or less, rejects the reward. An empty reward
        // passes, which is why the daily and spin rows are checked for emptiness separately above.
        for (const auto& [id, count] : reward)
            if (!tables.TbProp()->GetOrDefault(id) || count <= 0) return false;
        return true;
    };
    for (const auto& row : tables.TbDayReward()->DataList()) EXPECT_TRUE(known(row->Reward)) << row->ToString();
    for (const auto& row : tables.TbSpin()->DataList()) EXPECT_TRUE(known(row->Reward)) << row->ToString();
    for (const auto& row : tables.TbShopPurchasePackage()->DataList()) EXPECT_TRUE(known(row->Reward)) << row->ToString();
    for (const auto& row : tables.TbWinStreakPackage()->DataList()) EXPECT_TRUE(known(row->Reward)) << row->ToString();
    for (const auto& row : tables.TbNutsPassReward()->DataList()) {
        EXPECT_TRUE(known(row->BasicReward)) << row->ToString();
        EXPECT_TRUE(known(row->PremiumReward)) << row->ToString();
    }
}

// Every prop icon the table names is a picture in the bundle it names, as
// the built content holds it.
TEST_F(BuiltinData, EveryPropIconTheTableNamesLoadsAsASprite) {
    cfg::Tables tables = BuildBuiltinTables();
    namespace Fw = Tavol::Framework;
    // The key is handed over ahead of Init and the first GetAsset, so it is in place before an
    // icon is requested.
    Fw::AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(TAVOL_BUNDLE_KEY);
    Fw::ResourcesLoad::Instance().Init("Android");
    // Without this, an empty table would skip the loop and pass with no icon checked.
    ASSERT_FALSE(tables.TbProp()->DataList().empty());
    for (const auto& prop : tables.TbProp()->DataList()) {
        SCOPED_TRACE(prop->AssetName);
        ASSERT_FALSE(prop->AssetName.empty());
        auto sprite = Fw::ResourcesLoad::Instance().GetAsset<Fw::SpriteAsset>(prop->AssetName, prop->BundleName);
        ASSERT_NE(sprite, nullptr);
        EXPECT_GT(sprite->Sprite().Width(), 0.0f);
        // Given back under the same asset and bundle names it was fetched with, one release for
        // each fetch.
        Fw::ResourcesLoad::Instance().ReleaseAsset(prop->AssetName, prop->BundleName, sprite);
    }
    Fw::ResourcesLoad::Instance().Init("Android");
}

TEST_F(BuiltinData, UnlockTablesFollowThePositionRule) {
    cfg::Tables tables = BuildBuiltinTables();
    // The victory panel's progress bar takes these in this order and expects rising levels.
    const int elements[] = {6, 7, 8, 9, 10, 14, 15, 16};
    for (int group = 1; group <= 12; ++group) {
        SCOPED_TRACE(group);
        auto table = tables.UnlockTableOfGroup(group);
        ASSERT_NE(table, nullptr);
        const auto& list = table->DataList();
        // Has to stop the test on a mismatch, because the list is indexed directly below, up to
        // row 16.
        ASSERT_EQ(list.size(), static_cast<size_t>(cfg::kUnlockTypeCount));
        for (int i = 0; i < cfg::kUnlockTypeCount; ++i) {
            // Row i must hold unlock type i, so a type's number can serve as its index in the
            // list; the loop below and the rate-us lookup in the next test both use that.
            EXPECT_EQ(static_cast<int>(list[i]->UnlockType), i);
            EXPECT_GE(list[i]->UnlockLevel, 1);
            EXPECT_GE(static_cast<int>(list[i]->UnlockPos), 0);
            EXPECT_LE(static_cast<int>(list[i]->UnlockPos), 3);
        }
        // Neighbours in the elements list are compared, not neighbouring rows, so row 10 is
        // followed by row 14. Levels must strictly rise: two elements unlocking at the same level
        // fail.
        for (size_t i = 1; i < std::size(elements); ++i)
            EXPECT_LT(list[elements[i - 1]]->UnlockLevel, list[elements[i]]->UnlockLevel) << elements[i];
    }
}

// Every feature whose unlock shows a panel is scheduled in every group (a
// CLOSE row or Order 0 is never shown); only the ad switches and the win
// streak, which show nothing of their own, may stay closed. Rate-us is asked
// in the hall, where its close leads on to the refit panel.
TEST_F(BuiltinData, EveryUnlockThatShowsAPanelIsScheduledInEveryGroup) {
    cfg::Tables tables = BuildBuiltinTables();
    const std::set<cfg::UnlockType> showsNothing = {cfg::UnlockType::BANNER, cfg::UnlockType::INTERSTITIAL_AD,
                                                    cfg::UnlockType::WIN_STREAK};
    for (int group = 1; group <= 12; ++group) {
        SCOPED_TRACE(group);
        auto table = tables.UnlockTableOfGroup(group);
        ASSERT_NE(table, nullptr);
        for (const auto& row : table->DataList()) {
            if (showsNothing.count(row->UnlockType)) continue;
            SCOPED_TRACE(cfg::EnumText(row->UnlockType));
            EXPECT_NE(row->Order, 0);
            EXPECT_NE(row->UnlockPos, cfg::UnlockPos::CLOSE);
        }
        // Uses the enum value as the row index, which holds only while the position rule tested
        // above does; at() throws if the list is too short.
        const auto& rate = table->DataList().at(static_cast<size_t>(cfg::UnlockType::RATE_US));
        EXPECT_TRUE(rate->UnlockPos == cfg::UnlockPos::IN_HALL || rate->UnlockPos == cfg::UnlockPos::IN_GAME_AND_HALL);
    }
}

TEST_F(BuiltinData, DifficultyPlansCoverEveryLevelNumberOfEveryGroup) {
    cfg::Tables tables = BuildBuiltinTables();
    for (int group = 1; group <= 12; ++group) {
        SCOPED_TRACE(group);
        auto plan = tables.LevelDifficultyTableOfGroup(group);
        ASSERT_NE(plan, nullptr);
        ASSERT_FALSE(plan->DataList().empty());
        // Level numbers 1..N without gaps, each id a level of the shipped level run.
        std::set<int32_t> ids;
        int expectedNum = 1;
        for (const auto& [num, row] : plan->DataMap()) {
            // Counts along with the map's order, so numbers 1, 2, 4 fail at 4, where 3 was due.
            // After a gap the count stays behind, and the later rows fail as well.
            EXPECT_EQ(num, expectedNum++);
            EXPECT_GE(row->LevelId, 10001);
            // The upper end follows the number of rows: a plan of 200 rows may use ids 10001 to
            // 10200.
            EXPECT_LE(row->LevelId, 10000 + static_cast<int32_t>(plan->DataList().size()));
            ids.insert(row->LevelId);
            EXPECT_GE(row->DdType, 1);
            EXPECT_LE(row->DdType, 3);
            EXPECT_GT(row->FailStreakCount, 0);
            // The change after a fail streak is stored as a negative number or 0; a positive one
            // would raise the difficulty value.
            EXPECT_LE(row->MinusDdAfterFailStreak, 0);
        }
        // Together with the id range, this means each id from 10001 up to the row count is played
        // exactly once.
        EXPECT_EQ(ids.size(), plan->DataList().size()) << "a level id is played twice";
    }
}

TEST_F(BuiltinData, StoreStreakAndPassTablesBuildTheirCatalogues) {
    cfg::Tables tables = BuildBuiltinTables();
    for (int key = 1; key <= 18; ++key) EXPECT_NE(tables.TbShopPurchasePackage()->GetOrDefault(key), nullptr) << key;
    auto shop = Tavol::Common::ShopConfig::InitShopConfigs(*tables.TbShopPurchasePackage());
    // Matches the 18 keys checked above, so a row dropped while building the catalogue shows up
    // here.
    EXPECT_EQ(shop.size(), 18u);
    auto prices = Tavol::Common::ShopConfig::InitShopPriceConfigs(*tables.TbShopPurchasePackage());
    for (const auto& [id, price] : prices) EXPECT_GT(price, 0.0f) << id;
    for (int key = 12; key <= 18; ++key)
        EXPECT_GT(Tavol::Common::ShopConfig::ParsePrice(tables.TbShopPurchasePackage()->Get(key).ProductPrice), 0.0f);

    auto streak = Tavol::Common::WinStreakConfig::InitWinStreakConfigs(*tables.TbWinStreakPackage());
    EXPECT_EQ(streak.size(), 9u);
    // Starting from 0 makes the first streak number at least 1, and each later one must be higher
    // than the one before.
    int last = 0;
    for (const auto& [number, box] : streak) {
        EXPECT_GT(number, last);
        EXPECT_LE(number, 40);  // the win streak stops counting at 40
        EXPECT_GE(box.TreasureBoxStyle, 1);
        last = number;
    }

    const auto& pass = tables.TbNutsPassReward()->DataList();
    ASSERT_GE(pass.size(), 2u);
    for (size_t level = 0; level < pass.size(); ++level) {
        // A row's place in the list is its pass level, counted from 0. Level 0 costs nothing and
        // the experience then strictly rises, so 0, 10, 10 fails at level 2.
        EXPECT_EQ(pass[level]->PassLevel, static_cast<int32_t>(level));
        if (level == 0) EXPECT_EQ(pass[level]->PassLevelExp, 0);
        else EXPECT_GT(pass[level]->PassLevelExp, pass[level - 1]->PassLevelExp);
    }
}

// The object config files are read by their own loaders; here they must at
// least be the JSON objects those loaders expect, with the keys they read.
TEST_F(BuiltinData, ObjectConfigFilesAreWellFormed) {
    // EXPECT is used since a lambda that returns a value cannot hold an ASSERT. A missing file
    // becomes empty text, and parsing with exceptions off turns that or broken JSON into a
    // discarded value, which fails the object check instead of throwing.
    auto read = [&](const std::string& name) {
        auto text = Engine::Files::ReadFile(mRoot / "config" / (name + ".json"));
        EXPECT_TRUE(text) << name;
        json root = json::parse(text.value_or(""), nullptr, false);
        EXPECT_TRUE(root.is_object()) << name;
        return root;
    };
    for (const char* group : {"A", "B", "C", "D", "5", "6", "7", "8", "9", "10", "11", "12"}) {
        // Kept as a non-const copy: looking up an absent key with [] then adds a null, which fails
        // the type check below.
        json file = read(std::string("GlobalConfig") + group);
        ASSERT_TRUE(file["data"].is_object()) << group;
        for (const auto& [key, entry] : file["data"].items())
            EXPECT_TRUE(entry["value"].is_number_integer()) << group << " " << key;
        // The known-key list in builtin_config_files_test.cpp has 35 names too. With both tests
        // passing, each group file holds exactly those keys, so adding one means changing the
        // list, this count and all twelve files.
        EXPECT_EQ(file["data"].size(), 35u) << group;
    }
    for (const char* plan : {"A", "B", "C", "D"}) {
        json file = read(std::string("boardPuzzleCommonConfig") + plan);
        for (const char* key : {"freeCoinCD", "freeCoinLimitCount", "spinCD", "spinLimitCount",
                                "returnHallAfterVictory", "isHaveFreePackActivity", "isNeedSpecialShowBeforeTenLevel"})
            EXPECT_TRUE(file[key].is_number_integer()) << plan << " " << key;
    }
    json version = read("configVersion");
    EXPECT_TRUE(version["timestamp"].is_number_integer());
    ASSERT_TRUE(version["brameloConfigs"].is_object());
    for (std::string_view table : cfg::Tables::FileNames())
        EXPECT_TRUE(version["brameloConfigs"].contains(std::string(table))) << table;
    EXPECT_TRUE(version["common"]["manifest"].is_string());
}

}  // namespace
