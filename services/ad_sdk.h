#pragma once
// AdSdk is the one door through which the game shows ads: rewarded ads,
// interstitials and the banner. It owns the single ad adapter (MaxAdSdk),
// decides whether a request may show (the caller's extra condition, a per-type
// cool-down, the banner block counter), remembers for each ad type the
// placement and the request of its latest show, and turns every adapter
// callback into type events, product- and app-analytics records, attribution
// and revenue bookkeeping and a report to the game server. AdSdkManager posts
// that report and keeps the stored counts of successful plays per ad type and
// per placement.
//
// Both are scene singletons kept for the whole run; they reach the game's
// models and event bus through the architecture Platform was given (none:
// events and model updates are skipped). Frame-loop only: the adapter's SDK
// layer delivers its callbacks on the frame loop.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/scene_singleton.h"
#include "services/ad_sdk_def.h"
#include "services/base_ad_sdk.h"

namespace Tavol::Common {

class AdSdk final : public Tavol::Framework::SceneSingleton<AdSdk> {
public:
    // --- Start-up
    // Creates the adapter once and starts it; completeCallBack runs when the
    // SDK's start ends, successful or not. A second call does nothing.
    void Init(std::function<void()> completeCallBack);
    bool IsSdkInit() const;

    // --- Requests
    // True when the ad was handed to the adapter to show.
    bool ShowAd(ShowAdData data);
    bool IsAdEndOfCooling(ENUM_AD_TYPE type) const;
    // The interstitial cool-down, the seconds cut toward zero.
    void SetInterstitialCoolCount(float seconds);
    void SetAdCd(ENUM_AD_TYPE type, int seconds);

    // --- The banner
    // +1 when a full-screen panel opens, -1 when it closes; the banner shows
    // only when the count is back at 0 and canShowBanner holds.
    void ChangeBlockBannerAdCount(int delta, bool canShowBanner);
    void RefreshBanner(bool canShowBanner);
    void BannerAdDestroy();
    int GetCurBannerBlockCount() const { return blockBannerCount; }

    // --- The adapter
    bool IsAdLoaded(ENUM_AD_TYPE type) const;
    bool IsAdLoading(ENUM_AD_TYPE type) const;
    bool IsAdLoadFailed(ENUM_AD_TYPE type) const;
    bool IsAdIsNull(ENUM_AD_TYPE type) const;
    BaseAdSdk* CurAdSdk() const { return curAdSdk.get(); }
    // The placement callbacks of the type are reported under.
    ENUM_AD_LOCATION CurAdLocation(ENUM_AD_TYPE type) const;

    // --- Adapter callbacks
    void OnAdShow(ENUM_AD_TYPE type, const std::string& message);
    void OnAdClick(ENUM_AD_TYPE type, const std::string& message);
    void OnAdLoadStart(ENUM_AD_TYPE type, const std::string& message);
    void OnAdLoaded(ENUM_AD_TYPE type, const std::string& message);
    void OnAdClosed(ENUM_AD_TYPE type, const std::string& message);
    void OnAdHidden(ENUM_AD_TYPE type, const std::string& message) {}
    void OnAdLoading(ENUM_AD_TYPE type, const std::string& message) {}
    void OnAdOpening(ENUM_AD_TYPE type, const std::string& message) {}
    void OnAdOpened(ENUM_AD_TYPE type, const std::string& message);
    void OnUserGetAdReward(ENUM_AD_TYPE type, const std::string& message);
    void OnAdLoadFailed(ENUM_AD_TYPE type, const std::string& code, const std::string& message);
    void OnAdShowFailed(ENUM_AD_TYPE type, const std::string& code, const std::string& message);
    void OnAdRevenue(ENUM_AD_TYPE type, const std::string& networkName, double revenue, const std::string& currency,
                     const std::string& precision, const std::string& unitId, const std::string& adTypeName,
                     const std::string& adUnitIdentifier, const std::string& adFormat);
    void OnSdkInitComplete();

    // The attribution SDK's source name for this mediation SDK, and the
    // platform name app analytics expects for it.
    static constexpr std::string_view kAttributionAdRevenueSource = "applovin_max_sdk";
    static constexpr std::string_view kAdPlatformName = "AppLovin";

protected:
    // Every frame: the adapter's reload countdown, then its banner countdown.
    void Update() override;

private:
    std::string ChannelName() const;
    void RecordRevenue(double revenue, ENUM_AD_TYPE type);
    template <typename E>
    void Send(const E& e) const;

    std::map<ENUM_AD_TYPE, int32_t> adTypeToCdMap{{ENUM_AD_TYPE::Interstitial, 60}};
    std::map<ENUM_AD_TYPE, ShowAdData> adTypeToShowDataMap;
    std::map<ENUM_AD_TYPE, int64_t> adTypeToLastAdShowTime;  // UTC Unix seconds of the last close
    std::map<ENUM_AD_TYPE, ENUM_AD_LOCATION> adTypeToCurAdLocationMap;
    std::map<ENUM_AD_TYPE, int64_t> mAdTypeToShowTimeStampMap;  // device-clock seconds of the show start
    std::unique_ptr<BaseAdSdk> curAdSdk;
    int32_t blockBannerCount = 0;
};

class AdSdkManager final : public Tavol::Framework::SceneSingleton<AdSdkManager> {
public:
    static constexpr std::string_view kAdTypeCountKey = "_adTypePlaySuccessCountMap";
    static constexpr std::string_view kAdLocationCountKey = "_adLocationPlaySuccessCountMap";

    void OnSingletonInit() override;

    // Posts the "/adshow/report"; an AD_PLAY_SUCCESS first counts the play.
    void OnReportAdEvent(ENUM_AD_REPORT_TYPE reportType, ENUM_AD_TYPE adType, ENUM_AD_LOCATION adLocation,
                         std::string_view extra1 = {}, std::string_view extra2 = {}, std::string_view extra3 = {});

    void AddAdTypePlaySuccessCount(ENUM_AD_TYPE adType);
    void AddAdLocationPlaySuccessCount(ENUM_AD_LOCATION adLocation);
    int GetAdTypePlaySuccessCount(ENUM_AD_TYPE adType) const;
    int GetAdLocationPlaySuccessCount(ENUM_AD_LOCATION adLocation) const;

private:
    static std::map<int32_t, int32_t> Load(std::string_view key);
    static void Save(std::string_view key, const std::map<int32_t, int32_t>& counts);

    std::map<int32_t, int32_t> adTypePlaySuccessCountMap;
    std::map<int32_t, int32_t> adLocationPlaySuccessCountMap;
};

}  // namespace Tavol::Common
