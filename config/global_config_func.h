#pragma once
// The game's tuning numbers (heart timers and caps, free claims, revive and
// heart prices, level rewards, difficulty bounds, plank transparency) by
// player group. There is one global-config file per group, twelve in all;
// every getter looks its key up in the file of the player's group and falls
// back to a fixed default: for a group outside 1 to 12 (0 before one is
// assigned), an unloaded file or a key the file lacks. The group is asked on
// every call, so a changed group counts from the next call on.
//
// The group comes from the user profile, which lives above this layer: start-
// up wiring (the profile's initialisation) installs SetPlayerGroupSource;
// until then every getter gives its default.
//
// The instance is created on first use and loads all twelve files first (a
// broken built-in file lets ConfigFileError through and nothing is
// published). Frame loop only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/json_utils.h"

namespace Tavol::Common {

struct GlobalConfigData {
    int32_t value = 0;
};
TAVOL_JSON_RECORD(GlobalConfigData, value)

// One group file: parameter key to its value record; no data means no keys.
struct GlobalConfig {
    std::string version;
    std::map<std::string, GlobalConfigData> data;
};
TAVOL_JSON_RECORD(GlobalConfig, version, data)

class GlobalConfigFunc {
public:
    static constexpr std::string_view GLOBAL_CONFIG_A = "GlobalConfigA";
    static constexpr std::string_view GLOBAL_CONFIG_B = "GlobalConfigB";
    static constexpr std::string_view GLOBAL_CONFIG_C = "GlobalConfigC";
    static constexpr std::string_view GLOBAL_CONFIG_D = "GlobalConfigD";
    static constexpr std::string_view GLOBAL_CONFIG_5 = "GlobalConfig5";
    static constexpr std::string_view GLOBAL_CONFIG_6 = "GlobalConfig6";
    static constexpr std::string_view GLOBAL_CONFIG_7 = "GlobalConfig7";
    static constexpr std::string_view GLOBAL_CONFIG_8 = "GlobalConfig8";
    static constexpr std::string_view GLOBAL_CONFIG_9 = "GlobalConfig9";
    static constexpr std::string_view GLOBAL_CONFIG_10 = "GlobalConfig10";
    static constexpr std::string_view GLOBAL_CONFIG_11 = "GlobalConfig11";
    static constexpr std::string_view GLOBAL_CONFIG_12 = "GlobalConfig12";
    // The file of group g (1 to 12) is FileNames()[g - 1].
    static const std::array<std::string_view, 12>& FileNames();
    // The file of a group; nothing for a group outside 1 to 12.
    static std::optional<std::string_view> FileOfGroup(int group);

    // The single instance; the first call loads the twelve files.
    static GlobalConfigFunc& instance();
    // Where the player group comes from (an empty function means group 0).
    static void SetPlayerGroupSource(std::function<int()> source);

    // Loads the twelve files, A, B, C, D, 5 ... 12, each by the version rule.
    void RefreshConfigData();
    // Reloads one file after its download; a name that is not exactly one of
    // the twelve does nothing.
    void UpdateConfigData(std::string_view fileName);

    int GetGlobalParam(std::string_view key, int defaultValue) const;

    int GetNoLimitHeartDurationCd() const { return GetGlobalParam("no_limit_heart_duration_cd", 300); }
    int GetBeginToReturnHall() const { return GetGlobalParam("begin_to_return_hall", 10); }
    int GetHeartCd() const { return GetGlobalParam("heart_cd", 900); }
    int GetHeartLimitMax() const { return GetGlobalParam("heart_limit_max", 5); }
    int GetRefillCoinConsume() const { return GetGlobalParam("refill_coin_consume", 150); }
    int GetRefillAddHole() const { return GetGlobalParam("refill_add_hole", 2); }
    int GetAddHeartCoinConsume() const { return GetGlobalParam("add_heart_coin_consume", 250); }
    int GetAddHeartCountByCoin() const { return GetGlobalParam("add_heart_count_by_coin", 5); }
    int GetAddHeartCountByVideo() const { return GetGlobalParam("add_heart_count_by_video", 1); }
    int GetFreeCoinLimit() const { return GetGlobalParam("free_coin_limit", 5); }
    int GetFreeCoinCd() const { return GetGlobalParam("free_coin_cd", 300); }
    int GetFreeCoinCount() const { return GetGlobalParam("free_coin_count", 25); }
    int GetFreeHeartLimit() const { return GetGlobalParam("free_heart_limit", 5); }
    int GetFreeHeartCd() const { return GetGlobalParam("free_heart_cd", 300); }
    int GetSpinLimit() const { return GetGlobalParam("spin_limit", 3); }
    int GetReviveCoinConsumeFrozenNailFail() const { return GetGlobalParam("revive_coin_consume_frozen_nail_fail", 100); }
    int GetReviveCoinConsumeConnectedNailFail() const {
        return GetGlobalParam("revive_coin_consume_connected_nail_fail", 100);
    }
    int GetReviveCoinConsumeShiftNailFail() const { return GetGlobalParam("revive_coin_consume_shift_nail_fail", 100); }
    int GetReviveCoinConsumeChainedNailFail() const {
        return GetGlobalParam("revive_coin_consume_chained_nail_fail", 100);
    }
    int GetReviveCoinConsumeNoFreeNailFail() const {
        return GetGlobalParam("revive_coin_consume_no_free_nail_fail", 150);
    }
    int GetReviveCoinConsumeTimeoutFail() const { return GetGlobalParam("revive_coin_consume_timeout_fail", 100); }
    int GetReviveCoinConsumeNailBoomFail() const { return GetGlobalParam("revive_coin_consume_nail_boom_fail", 100); }
    int GetFreeHoleCountMaxLimit() const { return GetGlobalParam("free_hole_count_max_limit", 9); }
    int GetLevelVictoryCoinRewardCount() const { return GetGlobalParam("level_victory_coin_reward_count", 10); }
    int GetLevelVictoryWrenchTokenRewardCount() const {
        return GetGlobalParam("level_victory_wrench_token_reward_count", 10);
    }
    int GetAutoDownloadOpenLevel() const { return GetGlobalParam("auto_download_open_level", 5); }
    int GetProtectHeartLevel() const { return GetGlobalParam("protect_heart_level", 50); }
    int GetCapabilityNormalInit() const { return GetGlobalParam("capability_normal_init", 0); }
    int GetCapabilityNormalMax() const { return GetGlobalParam("capability_normal_max", 199); }
    int GetCapabilityHardInit() const { return GetGlobalParam("capability_hard_init", 110); }
    int GetCapabilityHardMax() const { return GetGlobalParam("capability_hard_max", 279); }
    int GetCapabilitySuperHardInit() const { return GetGlobalParam("capability_superhard_init", 280); }
    int GetCapabilitySuperHardMax() const { return GetGlobalParam("capability_superhard_max", 349); }
    int GetReturnUserMinusCapability() const { return GetGlobalParam("return_user_minus_capability", -10); }
    // Plank image alpha, 0 to 1.
    float GetBoardTransparency() const { return static_cast<float>(GetGlobalParam("board_transparency", 127)) / 255.0f; }

    // The loaded file of a group (nullptr when none), for tests and tools.
    const GlobalConfig* ConfigOfGroup(int group) const;

private:
    GlobalConfigFunc() = default;
    std::optional<GlobalConfig>* FieldOfFile(std::string_view fileName);

    std::optional<GlobalConfig> mGlobalConfigA;
    std::optional<GlobalConfig> mGlobalConfigB;
    std::optional<GlobalConfig> mGlobalConfigC;
    std::optional<GlobalConfig> mGlobalConfigD;
    std::optional<GlobalConfig> mGlobalConfig5;
    std::optional<GlobalConfig> mGlobalConfig6;
    std::optional<GlobalConfig> mGlobalConfig7;
    std::optional<GlobalConfig> mGlobalConfig8;
    std::optional<GlobalConfig> mGlobalConfig9;
    std::optional<GlobalConfig> mGlobalConfig10;
    std::optional<GlobalConfig> mGlobalConfig11;
    std::optional<GlobalConfig> mGlobalConfig12;
};

}  // namespace Tavol::Common
