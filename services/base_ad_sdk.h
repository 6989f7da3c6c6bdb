#pragma once
// The ad adapter: the facade (AdSdk) never talks to the ad-mediation SDK
// itself but to one BaseAdSdk, which loads and shows the three formats,
// answers whether an ad is ready, retries failed loads and reports every SDK
// event back through the facade's AdCallbackData. MaxAdSdk is the one
// adapter, over the SDK layer (Sdk::SdkLayers::Ads(): the desktop stand-in,
// the recording double or a phone's SDK). That layer already delivers its
// events on the frame loop, so the adapter calls the facade directly.
//
// Owned by the facade for the whole run. Frame-loop only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/ad_sdk_def.h"
#include "services/sdk/ad_sdk.h"

namespace Tavol::Common {

// The ad units and the SDK key of this build.
struct AdUnitSettings {
    static constexpr std::string_view RewardUnitId = "4f1d2a7c9e0b3d58";
    static constexpr std::string_view InterstitialUnitId = "a93c0e5b7d2f4186";
    static constexpr std::string_view BannerUnitId = "0c6e8b2d4f9a1735";
};

class BaseAdSdk {
public:
    virtual ~BaseAdSdk() = default;

    // --- The adapter's operations (base behaviour: nothing / false)
    virtual AD_SDK_TYPE GetSDKType() const = 0;
    virtual void Init(const std::map<ENUM_AD_TYPE, std::string>& adTypeToUnitId) = 0;
    // Reward -> RewardedAdLoad, Interstitial -> InterstitialAdLoad, Banner -> BannerAdShow.
    virtual void LoadAd(ENUM_AD_TYPE type);
    virtual void ShowAd(ENUM_AD_TYPE type) {}
    virtual void InitLoopLoadAdData() {}
    virtual void RewardedAdLoad() {}
    virtual void InterstitialAdLoad() {}
    virtual void BannerAdShow() {}
    virtual void RewardedAdShow() {}
    virtual void InterstitialAdShow() {}
    virtual void AppOpenAdShow() {}
    virtual bool IsAdLoaded(ENUM_AD_TYPE type) const { return false; }
    virtual bool IsAdLoadFailed(ENUM_AD_TYPE type) const { return false; }
    virtual bool IsAdIsNull(ENUM_AD_TYPE type) const { return false; }
    virtual bool IsAdLoading(ENUM_AD_TYPE type) const { return false; }
    virtual void SetBannerViewActive(bool show) {}
    virtual void BannerAdDestroy() {}
    virtual void CheckLoadAdsByLevel() {}

    // --- Callbacks and unit ids
    void SetCallbackData(AdCallbackData data) { adCallbackData = std::move(data); }
    const AdCallbackData& GetAdCallbackData() const { return adCallbackData; }
    void SetAdTypeToAdUid(std::map<ENUM_AD_TYPE, std::string> map) { adTypeToAdUid = std::move(map); }
    void SetAdUidByAdType(ENUM_AD_TYPE type, std::string uid) { adTypeToAdUid[type] = std::move(uid); }
    std::optional<std::string> GetAdTypeAdUis(ENUM_AD_TYPE type) const;

    // --- Reload after a failed load
    // Registers the reload entry of a type; a second registration is ignored.
    void AddLoopReloadAdData(ENUM_AD_TYPE type, std::function<void()> adLoadAction, int maxWaitReloadAdTime = 5);
    // Arms the type's reload (nothing for a type without an entry).
    void OnAdLoadFailed(ENUM_AD_TYPE type);
    bool IsReloadArmed(ENUM_AD_TYPE type) const;

    std::string GetAdLoadErrorCode(ENUM_AD_TYPE type) const;
    std::string GetAdLoadErrorMessage(ENUM_AD_TYPE type) const;
    void SetAdLoadErrorCode(ENUM_AD_TYPE type, std::string code) { adTypeToLoadErrorCodeMap[type] = std::move(code); }
    void SetAdLoadErrorMessage(ENUM_AD_TYPE type, std::string message) {
        adTypeToLoadErrorMessageMap[type] = std::move(message);
    }

    // The two countdowns, run every frame in this order with the frame's duration.
    void OnUpdateLoopCheckReloadAd(float deltaSeconds);
    void OnUpdateLoopCheckBannerAd(float deltaSeconds);

    bool IsInit = false;
    int32_t UpdateBannerTime = 0;  // 0 switches the banner re-show off
    float BannerShowTime = 0.0f;
    bool ShowBanner = false;

protected:
    std::map<ENUM_AD_TYPE, LoopLoadAdData> adTypeToLoopReloadDataMap;
    std::map<ENUM_AD_TYPE, std::string> adTypeToLoadErrorCodeMap;
    std::map<ENUM_AD_TYPE, std::string> adTypeToLoadErrorMessageMap;
    std::map<ENUM_AD_TYPE, std::string> adTypeToAdUid;
    AdCallbackData adCallbackData;
};

class MaxAdSdk final : public BaseAdSdk {
public:
    // The built-in unit ids and no completion action.
    MaxAdSdk();
    MaxAdSdk(std::string rewardUnitId, std::string interstitialUnitId, std::string bannerUnitId,
             std::function<void()> initCompleteAction);
    ~MaxAdSdk() override;

    AD_SDK_TYPE GetSDKType() const override { return AD_SDK_TYPE::AppLovinMax; }
    // Starts the SDK; the map is not used (the units are the adapter's own).
    void Init(const std::map<ENUM_AD_TYPE, std::string>& adTypeToUnitId) override;
    void InitLoopLoadAdData() override;
    void RewardedAdLoad() override;
    void InterstitialAdLoad() override;
    void BannerAdShow() override;
    void RewardedAdShow() override;
    void InterstitialAdShow() override;
    bool IsAdLoaded(ENUM_AD_TYPE type) const override;
    void SetBannerViewActive(bool show) override;
    void BannerAdDestroy() override;
    void CheckLoadAdsByLevel() override;

    bool IsBannerCreated() const { return isCreateBanner; }

private:
    class Listener;
    friend class Listener;

    void MaxAdInit();
    void InitializeAds();
    ENUM_AD_TYPE TypeOf(Sdk::AdFormat format) const;
    void HandleLoaded(Sdk::AdFormat format, const std::string& unitId);
    void HandleLoadFailed(Sdk::AdFormat format, const Sdk::AdErrorInfo& error);
    void HandleDisplayed(Sdk::AdFormat format);
    void HandleDisplayFailed(Sdk::AdFormat format, const Sdk::AdErrorInfo& error);
    void HandleHidden(Sdk::AdFormat format);
    void HandleClicked(Sdk::AdFormat format);
    void HandleRevenue(Sdk::AdFormat format, const std::string& unitId, const Sdk::AdImpressionInfo& impression);
    void HandleReward(Sdk::AdFormat format);
    void HandleExpanded(Sdk::AdFormat format);
    void HandleCollapsed(Sdk::AdFormat format);

    std::string adUnitId;
    std::string adUnitIdIns;
    std::string bannerAdUnitId;
    bool isCreateBanner = false;
    std::function<void()> initCompleteAction;
    bool mInitStarted = false;
    std::shared_ptr<Listener> mListener;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);  // the SDK's completion checks it
};

}  // namespace Tavol::Common
