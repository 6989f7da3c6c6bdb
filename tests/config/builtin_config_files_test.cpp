// Every built-in global-config and device-plan file, and the version map, go
// through the game's own loaders here, so data that would stop the start-up
// (or that the getters would silently ignore) cannot land.
#include "config/board_puzzle_common_config.h"
#include "config/build_config.h"
#include "config/config_utillity.h"
#include "config/global_config_func.h"
#include "config/tables.h"

#include "config_files_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using Tavol::Common::ConfigUtillity;
using Tavol::Common::GlobalConfig;
using Tavol::Common::GlobalConfigFunc;

// Loads the global-config groups, the four device-plan sets and the version map through
// ConfigUtillity, reading the shipped built-in folder rather than one made for the tests. The key
// lists are spelled out by hand here, so a setting added to a file has to be added to its list
// too. The version map is checked from both sides: its own entries must be valid, and the files on
// disk and the table names in code must appear in it.
class BuiltinConfigFiles : public ConfigTest::ConfigFolders {
protected:
    bool UsesOwnBuiltinFolder() const override { return false; }
};

TEST_F(BuiltinConfigFiles, EveryGroupFileLoadsAndUsesOnlyKeysTheGameReads) {
    // One-way check: a key in a file but not in this set fails as unknown, while a key listed here
    // and absent from a file goes unnoticed by this test.
    const std::set<std::string> known = {
        "no_limit_heart_duration_cd", "begin_to_return_hall", "heart_cd", "heart_limit_max", "refill_coin_consume",
        "refill_add_hole", "add_heart_coin_consume", "add_heart_count_by_coin", "add_heart_count_by_video",
        "free_coin_limit", "free_coin_cd", "free_coin_count", "free_heart_limit", "free_heart_cd", "spin_limit",
        "revive_coin_consume_frozen_nail_fail", "revive_coin_consume_connected_nail_fail",
        "revive_coin_consume_shift_nail_fail", "revive_coin_consume_chained_nail_fail",
        "revive_coin_consume_no_free_nail_fail", "revive_coin_consume_timeout_fail",
        "revive_coin_consume_nail_boom_fail", "free_hole_count_max_limit", "level_victory_coin_reward_count",
        "level_victory_wrench_token_reward_count", "auto_download_open_level", "protect_heart_level",
        "capability_normal_init", "capability_normal_max", "capability_hard_init", "capability_hard_max",
        "capability_superhard_init", "capability_superhard_max", "return_user_minus_capability", "board_transparency"};
    for (std::string_view name : GlobalConfigFunc::FileNames()) {
        SCOPED_TRACE(std::string(name));
        GlobalConfig config;
        // A load that throws ends the whole test, since nothing after it could be checked; the
        // value checks below use EXPECT, so one run reports them for several files.
        ASSERT_NO_THROW(config = ConfigUtillity::LoadConfig<GlobalConfig>(std::string(name)));
        EXPECT_FALSE(config.data.empty());
        for (const auto& [key, entry] : config.data) EXPECT_TRUE(known.count(key)) << "unknown key " << key;
        // A missing key is judged by the fallback, so a lone bound is still compared with
        // something: a file with capability_normal_init 210 and no capability_normal_max fails, as
        // 210 is above 199.
        auto value = [&](const char* key, int fallback) {
            auto found = config.data.find(key);
            return found == config.data.end() ? fallback : found->second.value;
        };
        EXPECT_GT(value("heart_cd", 900), 0);
        EXPECT_GT(value("heart_limit_max", 5), 0);
        // Only the order inside one difficulty is checked, and equal values pass. The ranges of
        // two difficulties may overlap: with the fallbacks, normal ends at 199 while hard begins
        // at 110.
        EXPECT_LE(value("capability_normal_init", 0), value("capability_normal_max", 199));
        EXPECT_LE(value("capability_hard_init", 110), value("capability_hard_max", 279));
        EXPECT_LE(value("capability_superhard_init", 280), value("capability_superhard_max", 349));
        const int alpha = value("board_transparency", 127);
        EXPECT_TRUE(alpha >= 0 && alpha <= 255) << alpha;
    }
    // The loop loads each file directly; this goes through the shared GlobalConfigFunc instance
    // once, and only asks that it does not throw.
    ASSERT_NO_THROW(GlobalConfigFunc::instance().RefreshConfigData());
}

// An ASSERT that fails in here returns from this function only, so the caller still goes on to the
// next plan set.
template <typename T>
void ExpectSetLoads(int expectedFreeCoinDefault) {
    SCOPED_TRACE(std::string(T::kFileName));
    // Read from a fresh object before any file is loaded, so this pins the default in the type
    // itself; the freeCoinCD in the file may differ.
    EXPECT_EQ(T{}.freeCoinCD, expectedFreeCoinDefault);
    T set;
    ASSERT_NO_THROW(set = ConfigUtillity::LoadConfig<T>(std::string(T::kFileName)));
    EXPECT_GT(set.spinLimitCount, 0);
    EXPECT_GE(set.spinCD, 0);
    EXPECT_TRUE(set.returnHallAfterVictory == 0 || set.returnHallAfterVictory == 1);
    // No member the file does not know: every key of the file is a member.
    nlohmann::json file = nlohmann::json::parse(ConfigUtillity::ReadBuiltinText("config/" + std::string(T::kFileName)));
    // The file is parsed again as raw JSON because the loaded object cannot show a key it has no
    // member for.
    const std::set<std::string> members = {"version", "freeCoinCD", "freeCoinLimitCount", "spinCD", "spinLimitCount",
                                           "returnHallAfterVictory", "isHaveFreePackActivity",
                                           "isNeedSpecialShowBeforeTenLevel"};
    for (const auto& [key, value] : file.items()) EXPECT_TRUE(members.count(key)) << "unknown key " << key;
}

TEST_F(BuiltinConfigFiles, EveryDevicePlanSetLoads) {
    ExpectSetLoads<Tavol::Common::BoardPuzzleCommonConfigA>(300);
    ExpectSetLoads<Tavol::Common::BoardPuzzleCommonConfigB>(360);
    ExpectSetLoads<Tavol::Common::BoardPuzzleCommonConfigC>(360);
    ExpectSetLoads<Tavol::Common::BoardPuzzleCommonConfigD>(360);
}

TEST_F(BuiltinConfigFiles, TheVersionMapListsEveryBuiltInFileWithAValidVersion) {
    Tavol::Common::VersionConfig map;
    ASSERT_NO_THROW(map = ConfigUtillity::LoadVersionConfig());
    EXPECT_GT(map.timestamp, 0);
    ASSERT_NE(map.common.Find("manifest"), nullptr);
    for (const auto& [name, version] : map.brameloConfigs) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ConfigUtillity::IsValidConfigFileName(name));
        // Opened before the comparison and closed at the end of each pass, so a logged error is
        // charged to the name being checked.
        ConfigTest::LogCapture log;
        EXPECT_EQ(Tavol::Common::BuildConfig::CheckIsNewVersion(version, version + ".0"), 2) << "parses";
        EXPECT_TRUE(log.Errors().empty());
    }
    // Now the other direction: a file added to either folder must also get an entry in the map.
    const fs::path root = Engine::Files::BuiltinPath();
    for (const char* folder : {"config", "luban_export"}) {
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const std::string stem = entry.path().stem().string();
            // This file is the version map itself, which does not list itself.
            if (stem == "configVersion") continue;
            EXPECT_TRUE(map.brameloConfigs.Contains(stem)) << folder << "/" << stem << " is not in the version map";
        }
    }
    // Catches a table that the code names but that has no file in the folder, which the walk above
    // would not meet.
    for (std::string_view table : cfg::Tables::FileNames())
        EXPECT_TRUE(map.brameloConfigs.Contains(table)) << table;
}

}  // namespace
