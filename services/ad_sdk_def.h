#pragma once
// The vocabulary of the ad layer: ad types, placements, report kinds, the
// request a caller hands to AdSdk::ShowAd, the callbacks the adapter raises,
// the reload state of one ad type, and the type events the facade sends.
// Placements travel as plain integers (the ENUM_AD_LOCATION values).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/json_utils.h"
#include "services/leave_app_event.h"

namespace Tavol::Common {

enum class ENUM_AD_TYPE : int32_t { Reward = 1, Interstitial = 2, AppOpen = 3, Banner = 4, Native = 5 };

enum class ENUM_AD_REPORT_TYPE : int32_t {
    AD_LOAD_START = -1,
    AD_LOCATION_SHOW = 1,
    AD_SHOULD_PLAY = 2,
    AD_PLAY_SUCCESS = 3,
    AD_PLAY_FAILED = 4,
    AD_PLAY_EARN = 5,
    AD_GET_TD = 7,
};

enum class ENUM_AD_PLAY_FAILED_CODE : int32_t { AD_IS_COOLING_DOWN = 1, NO_AD = 2, AD_SHOW_FAILED = 3 };

enum class AD_SDK_TYPE : int32_t { Unknown = 0, GoogleAdmob = 1, BigoSdk = 2, AppLovinMax = 3 };

enum class ENUM_CHANNEL : int32_t { Google = 0, Other = 1 };

// The ad type names that travel with revenue.
enum class AdsName : int32_t { Reward = 0, Interstitial = 1, Banner = 2 };

enum class ENUM_AD_LOCATION : int32_t {
    DefaultLoadAd = 2300,
    DefaultShowBanner = 2301,
    InterGameVictory = 2310,
    InterGameFailReplay = 2311,
    InterGameFailGoHome = 2312,
    InterBack = 2313,
    RewardUseHole = 2350,
    RewardUseHammer = 2351,
    RewardUseToolbox = 2352,
    RewardGameVictoryMulti = 2353,
    RewardHeartLackGetHeart = 2354,
    RewardDayRewardMulti = 2355,
    RewardFreeCoin = 2356,
    RewardFreeHeart = 2357,
    RewardSpin = 2358,
    RewardFreePack = 2359,
};

// Member names; "Unknown" for a value outside the enum.
std::string_view AdTypeName(ENUM_AD_TYPE type);
std::string_view AdReportTypeName(ENUM_AD_REPORT_TYPE type);
std::string_view AdPlayFailedCodeName(ENUM_AD_PLAY_FAILED_CODE code);
std::string_view AdSdkTypeName(AD_SDK_TYPE type);
std::string_view AdsNameText(AdsName name);
std::string_view AdLocationName(ENUM_AD_LOCATION location);

// One show request.
struct ShowAdData {
    ShowAdData(ENUM_AD_TYPE type, ENUM_AD_LOCATION location, std::function<void()> interstitialAdCloseCall = {},
               std::function<void()> rewardAdGetRewardCall = {}, bool extraShowCondition = true)
        : interstitialAdCloseCall(std::move(interstitialAdCloseCall)),
          rewardAdGetRewardCall(std::move(rewardAdGetRewardCall)),
          ad_TYPE(type),
          ad_LOCATION(location),
          extraShowCondition(extraShowCondition) {}

    std::function<void()> interstitialAdCloseCall;
    std::function<void()> rewardAdGetRewardCall;
    ENUM_AD_TYPE ad_TYPE;
    ENUM_AD_LOCATION ad_LOCATION;
    bool extraShowCondition;  // false refuses the request
};

// What the facade hands the adapter; the adapter calls these on the frame loop.
struct AdCallbackData {
    using Plain = std::function<void(ENUM_AD_TYPE type, const std::string& message)>;
    using Failure = std::function<void(ENUM_AD_TYPE type, const std::string& code, const std::string& message)>;
    using Revenue = std::function<void(ENUM_AD_TYPE type, const std::string& networkName, double revenue,
                                       const std::string& currency, const std::string& precision,
                                       const std::string& unitId, const std::string& adTypeName,
                                       const std::string& adUnitIdentifier, const std::string& adFormat)>;

    Plain OnAdShow;
    Plain OnAdClick;
    Plain OnAdLoadStart;
    Plain OnAdLoaded;
    Plain OnAdClosed;
    Plain OnAdHidden;
    Plain OnAdLoading;
    Plain OnAdOpening;
    Plain OnAdOpened;
    Plain OnUserGetAdReward;
    Failure OnAdLoadFailed;
    Failure OnAdShowFailed;
    Revenue OnAdRevenue;
    std::function<void()> OnSdkInitComplete;
};

// The reload state of one ad type after a failed load.
struct LoopLoadAdData {
    bool loadFailed = false;
    ENUM_AD_TYPE adType = ENUM_AD_TYPE::Reward;
    std::function<void()> adLoadAction;
    float curWaitReloadAdTime = 0.0f;
    int32_t maxWaitReloadAdTime = 5;
};

// extra1 of the AD_GET_TD report.
struct AdGetExtraParam {
    int32_t getResult = 0;
    std::string failReason;
};
TAVOL_JSON_RECORD(AdGetExtraParam, getResult, failReason)

// --- Type events (nobody in the ad layer handles them)
struct AdShowEvent {
    ENUM_AD_TYPE adType;
};
struct AdLoadedEvent {
    ENUM_AD_TYPE adType;
};
struct AdShowFailedEvent {
    ENUM_AD_TYPE adType;
};
struct AdClosedEvent {
    ENUM_AD_TYPE adType;
};
struct AdRevenueEvent {
    ENUM_AD_LOCATION adLocation;
    ENUM_AD_TYPE adType;
    double revenue = 0.0;
};
struct AdSdkInitEvent {};

}  // namespace Tavol::Common
