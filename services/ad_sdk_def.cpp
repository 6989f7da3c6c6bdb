/*
 * Turns the ad enums into their member names as text. The functions are stateless switches
 * returning views of string literals, so a result stays valid for the whole run and needs no copy.
 * A value that matches no case, such as one cast from a stray integer, ends at the "Unknown"
 * return.
 */
#include "services/ad_sdk_def.h"

namespace Tavol::Common {

std::string_view AdTypeName(ENUM_AD_TYPE type) {
    switch (type) {
        case ENUM_AD_TYPE::Reward: return "Reward";
        case ENUM_AD_TYPE::Interstitial: return "Interstitial";
        case ENUM_AD_TYPE::AppOpen: return "AppOpen";
        case ENUM_AD_TYPE::Banner: return "Banner";
        case ENUM_AD_TYPE::Native: return "Native";
    }
    // Kept after the switch instead of in a default label, so a compiler that checks enum switches
    // can still warn about a member without a case.
    return "Unknown";
}

// The values have gaps: 0 and 6 are not members, so a cast from either gives "Unknown".
std::string_view AdReportTypeName(ENUM_AD_REPORT_TYPE type) {
    switch (type) {
        case ENUM_AD_REPORT_TYPE::AD_LOAD_START: return "AD_LOAD_START";
        case ENUM_AD_REPORT_TYPE::AD_LOCATION_SHOW: return "AD_LOCATION_SHOW";
        case ENUM_AD_REPORT_TYPE::AD_SHOULD_PLAY: return "AD_SHOULD_PLAY";
        case ENUM_AD_REPORT_TYPE::AD_PLAY_SUCCESS: return "AD_PLAY_SUCCESS";
        case ENUM_AD_REPORT_TYPE::AD_PLAY_FAILED: return "AD_PLAY_FAILED";
        case ENUM_AD_REPORT_TYPE::AD_PLAY_EARN: return "AD_PLAY_EARN";
        case ENUM_AD_REPORT_TYPE::AD_GET_TD: return "AD_GET_TD";
    }
    return "Unknown";
}

std::string_view AdPlayFailedCodeName(ENUM_AD_PLAY_FAILED_CODE code) {
    switch (code) {
        case ENUM_AD_PLAY_FAILED_CODE::AD_IS_COOLING_DOWN: return "AD_IS_COOLING_DOWN";
        case ENUM_AD_PLAY_FAILED_CODE::NO_AD: return "NO_AD";
        case ENUM_AD_PLAY_FAILED_CODE::AD_SHOW_FAILED: return "AD_SHOW_FAILED";
    }
    return "Unknown";
}

// "Unknown" is both a member's name and the fallback: AD_SDK_TYPE 0 and a stray 9 read the same.
std::string_view AdSdkTypeName(AD_SDK_TYPE type) {
    switch (type) {
        case AD_SDK_TYPE::Unknown: return "Unknown";
        case AD_SDK_TYPE::GoogleAdmob: return "GoogleAdmob";
        case AD_SDK_TYPE::BigoSdk: return "BigoSdk";
        case AD_SDK_TYPE::AppLovinMax: return "AppLovinMax";
    }
    return "Unknown";
}

// AdsName is numbered differently from ENUM_AD_TYPE, so map between them by member, never by cast:
// Interstitial is 2 there, and 2 here is Banner.
std::string_view AdsNameText(AdsName name) {
    switch (name) {
        case AdsName::Reward: return "Reward";
        case AdsName::Interstitial: return "Interstitial";
        case AdsName::Banner: return "Banner";
    }
    return "Unknown";
}

// A new placement needs its own case: 2313 gives "InterBack", while 2314 has none and gives
// "Unknown".
std::string_view AdLocationName(ENUM_AD_LOCATION location) {
    switch (location) {
        case ENUM_AD_LOCATION::DefaultLoadAd: return "DefaultLoadAd";
        case ENUM_AD_LOCATION::DefaultShowBanner: return "DefaultShowBanner";
        case ENUM_AD_LOCATION::InterGameVictory: return "InterGameVictory";
        case ENUM_AD_LOCATION::InterGameFailReplay: return "InterGameFailReplay";
        case ENUM_AD_LOCATION::InterGameFailGoHome: return "InterGameFailGoHome";
        case ENUM_AD_LOCATION::InterBack: return "InterBack";
        case ENUM_AD_LOCATION::RewardUseHole: return "RewardUseHole";
        case ENUM_AD_LOCATION::RewardUseHammer: return "RewardUseHammer";
        case ENUM_AD_LOCATION::RewardUseToolbox: return "RewardUseToolbox";
        case ENUM_AD_LOCATION::RewardGameVictoryMulti: return "RewardGameVictoryMulti";
        case ENUM_AD_LOCATION::RewardHeartLackGetHeart: return "RewardHeartLackGetHeart";
        case ENUM_AD_LOCATION::RewardDayRewardMulti: return "RewardDayRewardMulti";
        case ENUM_AD_LOCATION::RewardFreeCoin: return "RewardFreeCoin";
        case ENUM_AD_LOCATION::RewardFreeHeart: return "RewardFreeHeart";
        case ENUM_AD_LOCATION::RewardSpin: return "RewardSpin";
        case ENUM_AD_LOCATION::RewardFreePack: return "RewardFreePack";
    }
    return "Unknown";
}

}  // namespace Tavol::Common
