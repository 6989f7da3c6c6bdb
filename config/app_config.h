#pragma once
// The application's build constants, and the two records the server's config
// reply carries (the ad strategy and the feature switches) with the defaults
// the game uses until the first reply.
#include <cstdint>
#include <string_view>

#include "framework/json_utils.h"

#ifndef TAVOL_BUNDLE_KEY
#error "TAVOL_BUNDLE_KEY (the asset-bundle key) is a build setting; configure the project with CMake"
#endif

namespace Tavol::Common {

// The ad strategy.
struct AdsConfig {
    float cooldown = 60.0f;               // seconds between interstitials
    uint32_t freeDealsAfterLaunch = 0;    // not read by the game
    float bringToFrontThreshold = 30.0f;  // seconds away after which a return shows an interstitial
    uint32_t freeDealsForNewUser = 5;     // not read by the game

    bool operator==(const AdsConfig&) const = default;
};
TAVOL_JSON_RECORD(AdsConfig, cooldown, freeDealsAfterLaunch, bringToFrontThreshold, freeDealsForNewUser)

// The feature switches.
struct CommonConfig {
    // 2 on; 1 and above 2 off; 0 lets the device plan decide.
    int32_t isHaveFreePackActivity = 0;
    int32_t isNeedSpecialShowBeforeTenLevel = 0;  // not read by the game

    bool operator==(const CommonConfig&) const = default;
};
TAVOL_JSON_RECORD(CommonConfig, isHaveFreePackActivity, isNeedSpecialShowBeforeTenLevel)

class AppConfig {
public:
    static constexpr std::string_view ClientVersion = "1.0.1";
    static constexpr std::string_view Channel = "Google";
    static constexpr int GameID = 23;
    static constexpr int GameType = 8;
    static constexpr std::string_view AppId = "com.tavol.quillamar.free.game";
    static constexpr int LeastTopHeight = 20;  // pixels off the top safe-area inset
    static constexpr int SafeHeight = 80;      // top inset assumed for a notch that reports none
    static constexpr std::string_view PlatFromName = "Android";
    static constexpr bool isDebug = false;
    // The asset-bundle key is a build setting (the CMake cache entry
    // TAVOL_BUNDLE_KEY), never a literal in the sources.
    static constexpr std::string_view AssetBundleEncryptKey = TAVOL_BUNDLE_KEY;

    static inline const Tavol::Common::AdsConfig AdsConfigDefault{60.0f, 0, 30.0f, 5};
    static inline const Tavol::Common::CommonConfig CommonConfig{0, 0};

    static std::string_view GetSystemName() { return "Android"; }
};

}  // namespace Tavol::Common
