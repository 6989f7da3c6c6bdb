/*
 * Drives the ad SDK for the facade and translates its events back into the facade's callbacks.
 * Init starts the SDK once; on success the Listener is attached and the first rewarded and
 * interstitial ads are requested. Events then pass from the Listener to the Handle methods, which
 * map the format to an ad type and call the matching callback if it is set. Two per-frame
 * countdowns in BaseAdSdk repeat failed loads and re-show the banner. A retry needs an entry from
 * InitLoopLoadAdData and then a call to OnAdLoadFailed; HandleLoadFailed itself only notifies and
 * stores the error.
 */
#include "services/base_ad_sdk.h"

#include "services/server_def.h"
#include "framework/log_utils.h"
#include "services/platform.h"
#include "services/sdk/sdk_layers.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

// ---- BaseAdSdk ----------------------------------------------------------------

void BaseAdSdk::LoadAd(ENUM_AD_TYPE type) {
    // A banner has no separate load step, so loading one shows it. AppOpen and Native requests do
    // nothing.
    switch (type) {
        case ENUM_AD_TYPE::Reward: RewardedAdLoad(); break;
        case ENUM_AD_TYPE::Interstitial: InterstitialAdLoad(); break;
        case ENUM_AD_TYPE::Banner: BannerAdShow(); break;
        default: break;
    }
}

// nullopt means no id was set for the type, which differs from an id set to an empty string.
std::optional<std::string> BaseAdSdk::GetAdTypeAdUis(ENUM_AD_TYPE type) const {
    auto it = adTypeToAdUid.find(type);
    if (it == adTypeToAdUid.end()) return std::nullopt;
    return it->second;
}

void BaseAdSdk::AddLoopReloadAdData(ENUM_AD_TYPE type, std::function<void()> adLoadAction, int maxWaitReloadAdTime) {
    // The first registration stays, so calling this again cannot reset a running wait or swap the
    // load action.
    if (adTypeToLoopReloadDataMap.contains(type)) return;
    LoopLoadAdData data;
    data.adType = type;
    data.adLoadAction = std::move(adLoadAction);
    data.maxWaitReloadAdTime = maxWaitReloadAdTime;
    adTypeToLoopReloadDataMap.emplace(type, std::move(data));
}

void BaseAdSdk::OnAdLoadFailed(ENUM_AD_TYPE type) {
    auto it = adTypeToLoopReloadDataMap.find(type);
    // Only the flag is set. The elapsed time is left alone, so a second failure during the wait
    // does not lengthen it.
    if (it != adTypeToLoopReloadDataMap.end()) it->second.loadFailed = true;
}

bool BaseAdSdk::IsReloadArmed(ENUM_AD_TYPE type) const {
    auto it = adTypeToLoopReloadDataMap.find(type);
    return it != adTypeToLoopReloadDataMap.end() && it->second.loadFailed;
}

// Returns the code of the last failure, or an empty string if none was stored. A later successful
// load does not clear it.
std::string BaseAdSdk::GetAdLoadErrorCode(ENUM_AD_TYPE type) const {
    auto it = adTypeToLoadErrorCodeMap.find(type);
    return it == adTypeToLoadErrorCodeMap.end() ? std::string() : it->second;
}

std::string BaseAdSdk::GetAdLoadErrorMessage(ENUM_AD_TYPE type) const {
    auto it = adTypeToLoadErrorMessageMap.find(type);
    return it == adTypeToLoadErrorMessageMap.end() ? std::string() : it->second;
}

void BaseAdSdk::OnUpdateLoopCheckReloadAd(float deltaSeconds) {
    // The load actions are collected first: a load may answer at once and
    // arm the entry again, which must wait for the next frame.
    std::vector<std::function<void()>> due;
    for (auto& [type, data] : adTypeToLoopReloadDataMap) {
        if (!data.loadFailed) continue;
        data.curWaitReloadAdTime += deltaSeconds;
        // Time adds up only while the entry is armed. With a wait of 5 and frames of 0.5 seconds,
        // the tenth frame reaches 5.0 and the load is due.
        if (data.curWaitReloadAdTime >= static_cast<float>(data.maxWaitReloadAdTime)) {
            // Disarmed and zeroed before the action runs, so a failure reported from inside that
            // action starts a full new wait instead of being wiped.
            data.loadFailed = false;
            data.curWaitReloadAdTime = 0.0f;
            due.push_back(data.adLoadAction);
        }
    }
    for (auto& action : due) {
        // An entry may hold an empty action, and calling an empty std::function throws.
        if (action) action();
    }
}

void BaseAdSdk::OnUpdateLoopCheckBannerAd(float deltaSeconds) {
    // While ShowBanner is false the elapsed time is kept, not cleared, so the countdown resumes
    // where it stopped.
    if (UpdateBannerTime <= 0 || !ShowBanner) return;
    BannerShowTime += deltaSeconds;
    if (BannerShowTime >= static_cast<float>(UpdateBannerTime)) {
        BannerAdShow();
        // Restarts from zero and drops the overshoot: with an interval of 30, reaching 30.4 does
        // not carry 0.4 over.
        BannerShowTime = 0.0f;
    }
}

// ---- MaxAdSdk -------------------------------------------------------------------

// The SDK holds its listener weakly; this one lives as long as the adapter.
class MaxAdSdk::Listener final : public Sdk::IAdSdkListener {
public:
    explicit Listener(MaxAdSdk& owner) : mOwner(owner) {}
    void OnAdLoaded(Sdk::AdFormat f, const std::string& unitId) override { mOwner.HandleLoaded(f, unitId); }
    // The unit id is dropped here because the adapter has one unit per format, so the format alone
    // identifies the ad.
    void OnAdLoadFailed(Sdk::AdFormat f, const std::string&, const Sdk::AdErrorInfo& e) override {
        mOwner.HandleLoadFailed(f, e);
    }
    void OnAdDisplayed(Sdk::AdFormat f, const std::string&) override { mOwner.HandleDisplayed(f); }
    void OnAdDisplayFailed(Sdk::AdFormat f, const std::string&, const Sdk::AdErrorInfo& e) override {
        mOwner.HandleDisplayFailed(f, e);
    }
    void OnAdHidden(Sdk::AdFormat f, const std::string&) override { mOwner.HandleHidden(f); }
    void OnAdClicked(Sdk::AdFormat f, const std::string&) override { mOwner.HandleClicked(f); }
    void OnAdRevenuePaid(Sdk::AdFormat f, const std::string& unitId, const Sdk::AdImpressionInfo& i) override {
        mOwner.HandleRevenue(f, unitId, i);
    }
    void OnAdReceivedReward(Sdk::AdFormat f, const std::string&) override { mOwner.HandleReward(f); }
    void OnAdExpanded(Sdk::AdFormat f, const std::string&) override { mOwner.HandleExpanded(f); }
    void OnAdCollapsed(Sdk::AdFormat f, const std::string&) override { mOwner.HandleCollapsed(f); }

private:
    // Relies on mListener being the owner: a strong pointer kept elsewhere could outlive the
    // adapter and leave this reference dangling.
    MaxAdSdk& mOwner;
};

MaxAdSdk::MaxAdSdk()
    : MaxAdSdk(std::string(AdUnitSettings::RewardUnitId), std::string(AdUnitSettings::InterstitialUnitId),
               std::string(AdUnitSettings::BannerUnitId), {}) {}

MaxAdSdk::MaxAdSdk(std::string rewardUnitId, std::string interstitialUnitId, std::string bannerUnitId,
                   std::function<void()> initCompleteAction)
    : adUnitId(std::move(rewardUnitId)),
      adUnitIdIns(std::move(interstitialUnitId)),
      bannerAdUnitId(std::move(bannerUnitId)),
      initCompleteAction(std::move(initCompleteAction)) {}

// Releasing mAlive and mListener is what cuts the adapter off from a late start-up completion and
// from further SDK events.
MaxAdSdk::~MaxAdSdk() = default;

// The banner gets no entry, so OnAdLoadFailed(Banner) arms nothing. Capturing this is fine because
// the entries are members of the same adapter.
void MaxAdSdk::InitLoopLoadAdData() {
    AddLoopReloadAdData(ENUM_AD_TYPE::Reward, [this] { RewardedAdLoad(); }, 5);
    AddLoopReloadAdData(ENUM_AD_TYPE::Interstitial, [this] { InterstitialAdLoad(); }, 5);
}

void MaxAdSdk::Init(const std::map<ENUM_AD_TYPE, std::string>&) { MaxAdInit(); }

void MaxAdSdk::MaxAdInit() {
    // IsInit turns true only on completion, so mInitStarted blocks a second call made in between.
    // It also stays set after a failure, so a later Init does not try again.
    if (IsInit || mInitStarted) return;
    mInitStarted = true;
    Sdk::IAdSdk& sdk = Sdk::SdkLayers::Ads();
    sdk.SetSdkKey(SdkSettings::AdSdkKey);
    sdk.SetVerboseLogging(Tavol::Net::AppConstDef::isDebug);
    sdk.SetUserId(Platform::Instance()->DeviceId());
    LogUtils::Log("MaxAdSdk: initialising the ad SDK");
    std::weak_ptr<int> alive = mAlive;
    sdk.Initialize([this, alive](bool success) {
        // The completion may arrive after the adapter is destroyed. The weak pointer is a capture
        // of its own, so it can be tested before this is touched; keep the check first.
        if (alive.expired()) return;
        // The start-up goes on whatever the outcome; ads only follow a success.
        if (initCompleteAction) initCompleteAction();
        if (!success) {
            LogUtils::LogWarning("MaxAdSdk: the ad SDK failed to initialise; no ads this run");
            return;
        }
        // Set before the first loads, since a load may answer at once and a callback asking
        // IsAdLoaded would otherwise get false.
        IsInit = true;
        InitializeAds();
    });
}

// The listener is attached before anything is requested, so the results of the first loads are not
// missed.
void MaxAdSdk::InitializeAds() {
    mListener = std::make_shared<Listener>(*this);
    Sdk::SdkLayers::Ads().SetListener(mListener);
    CheckLoadAdsByLevel();
}

void MaxAdSdk::CheckLoadAdsByLevel() {
    RewardedAdLoad();
    InterstitialAdLoad();
}

void MaxAdSdk::RewardedAdLoad() {
    Sdk::IAdSdk& sdk = Sdk::SdkLayers::Ads();
    // A rewarded ad that is already waiting is not requested again, so a call may lead to no load
    // callback.
    if (!sdk.IsAdReady(Sdk::AdFormat::Rewarded, adUnitId)) sdk.LoadAd(Sdk::AdFormat::Rewarded, adUnitId);
}

void MaxAdSdk::InterstitialAdLoad() {
    Sdk::IAdSdk& sdk = Sdk::SdkLayers::Ads();
    if (!sdk.IsAdReady(Sdk::AdFormat::Interstitial, adUnitIdIns)) sdk.LoadAd(Sdk::AdFormat::Interstitial, adUnitIdIns);
}

void MaxAdSdk::BannerAdShow() {
    Sdk::IAdSdk& sdk = Sdk::SdkLayers::Ads();
    // The banner is created once and the flag is never cleared; later calls only restart the
    // refresh and show it again.
    if (!isCreateBanner) {
        sdk.CreateBanner(bannerAdUnitId);
        isCreateBanner = true;
    }
    sdk.StartBannerAutoRefresh(bannerAdUnitId);
    sdk.ShowBanner(bannerAdUnitId);
}

// Stops the refresh and hides the banner but keeps it created, so BannerAdShow can bring it back.
// Before the first creation it does nothing.
void MaxAdSdk::BannerAdDestroy() {
    if (!isCreateBanner) return;
    Sdk::IAdSdk& sdk = Sdk::SdkLayers::Ads();
    sdk.StopBannerAutoRefresh(bannerAdUnitId);
    sdk.HideBanner(bannerAdUnitId);
}

void MaxAdSdk::SetBannerViewActive(bool show) {
    // ShowBanner is not changed here. While it is true and UpdateBannerTime is positive, the
    // countdown calls BannerAdShow and brings a hidden banner back, so a caller who hides it must
    // clear that flag too.
    if (show) {
        BannerAdShow();
    } else {
        BannerAdDestroy();
    }
}

void MaxAdSdk::RewardedAdShow() {
    Sdk::IAdSdk& sdk = Sdk::SdkLayers::Ads();
    // Returns silently when no ad is ready and raises no failure callback, so callers that need an
    // answer should ask IsAdLoaded first.
    if (!sdk.IsAdReady(Sdk::AdFormat::Rewarded, adUnitId)) return;
    // The show is reported when the SDK says the ad is up (HandleDisplayed).
    sdk.ShowAd(Sdk::AdFormat::Rewarded, adUnitId);
}

void MaxAdSdk::InterstitialAdShow() {
    Sdk::IAdSdk& sdk = Sdk::SdkLayers::Ads();
    if (!sdk.IsAdReady(Sdk::AdFormat::Interstitial, adUnitIdIns)) return;
    sdk.ShowAd(Sdk::AdFormat::Interstitial, adUnitIdIns);
}

// Full-screen ads need a completed start-up as well as a ready unit. A banner always counts as
// loaded, even before it is created, and AppOpen and Native never do.
bool MaxAdSdk::IsAdLoaded(ENUM_AD_TYPE type) const {
    const Sdk::IAdSdk& sdk = Sdk::SdkLayers::Ads();
    switch (type) {
        case ENUM_AD_TYPE::Reward: return IsInit && sdk.IsAdReady(Sdk::AdFormat::Rewarded, adUnitId);
        case ENUM_AD_TYPE::Interstitial: return IsInit && sdk.IsAdReady(Sdk::AdFormat::Interstitial, adUnitIdIns);
        case ENUM_AD_TYPE::Banner: return true;
        default: return false;
    }
}

ENUM_AD_TYPE MaxAdSdk::TypeOf(Sdk::AdFormat format) const {
    switch (format) {
        case Sdk::AdFormat::Rewarded: return ENUM_AD_TYPE::Reward;
        case Sdk::AdFormat::Interstitial: return ENUM_AD_TYPE::Interstitial;
        case Sdk::AdFormat::Banner: return ENUM_AD_TYPE::Banner;
    }
    return ENUM_AD_TYPE::Reward;
}

void MaxAdSdk::HandleLoaded(Sdk::AdFormat format, const std::string& unitId) {
    if (adCallbackData.OnAdLoaded) adCallbackData.OnAdLoaded(TypeOf(format), unitId);
}

void MaxAdSdk::HandleLoadFailed(Sdk::AdFormat format, const Sdk::AdErrorInfo& error) {
    const ENUM_AD_TYPE type = TypeOf(format);
    if (format == Sdk::AdFormat::Rewarded) LogUtils::Log("MaxAdSdk: rewarded ad failed to load: " + error.message);
    // The callback runs before the new error is stored, so a handler should use its arguments:
    // GetAdLoadErrorCode still returns the earlier failure at that point.
    if (adCallbackData.OnAdLoadFailed) adCallbackData.OnAdLoadFailed(type, error.codeName, error.message);
    SetAdLoadErrorCode(type, error.codeName);
    SetAdLoadErrorMessage(type, error.message);
}

void MaxAdSdk::HandleDisplayed(Sdk::AdFormat format) {
    // Banners are left out of the show, show-failed and hidden events; their open and close come
    // from expanding and collapsing.
    if (format == Sdk::AdFormat::Banner) return;
    // A full-screen ad counts as shown only once it is on screen: one that
    // fails to display never counts as a play.
    if (format == Sdk::AdFormat::Rewarded && adCallbackData.OnAdOpening) adCallbackData.OnAdOpening(TypeOf(format), {});
    if (adCallbackData.OnAdShow) adCallbackData.OnAdShow(TypeOf(format), {});
}

void MaxAdSdk::HandleDisplayFailed(Sdk::AdFormat format, const Sdk::AdErrorInfo& error) {
    if (format == Sdk::AdFormat::Banner) return;
    if (format == Sdk::AdFormat::Rewarded) LogUtils::Log("MaxAdSdk: rewarded ad failed to show: " + error.message);
    if (adCallbackData.OnAdShowFailed) adCallbackData.OnAdShowFailed(TypeOf(format), error.codeName, error.message);
}

// Reports the close and nothing more: the next ad is not requested here.
void MaxAdSdk::HandleHidden(Sdk::AdFormat format) {
    if (format == Sdk::AdFormat::Banner) return;
    if (adCallbackData.OnAdClosed) adCallbackData.OnAdClosed(TypeOf(format), {});
}

void MaxAdSdk::HandleClicked(Sdk::AdFormat format) {
    if (adCallbackData.OnAdClick) adCallbackData.OnAdClick(TypeOf(format), {});
}

// Only exactly -1 is dropped; a revenue of 0.0 is still reported.
void MaxAdSdk::HandleRevenue(Sdk::AdFormat format, const std::string& unitId, const Sdk::AdImpressionInfo& impression) {
    // -1 is the SDK's mark for an impression without a revenue figure.
    if (impression.revenue == -1.0) return;
    if (!adCallbackData.OnAdRevenue) return;
    const ENUM_AD_TYPE type = TypeOf(format);
    // Reward is the starting value and the next two lines replace it, so a rewarded impression of
    // 0.01 goes out as 0.01, "USD", with the type name "Reward".
    AdsName name = AdsName::Reward;
    if (type == ENUM_AD_TYPE::Interstitial) name = AdsName::Interstitial;
    if (type == ENUM_AD_TYPE::Banner) name = AdsName::Banner;
    // For a banner the adapter's own unit id is reported, whatever id came with the event.
    const std::string reportedUnit = format == Sdk::AdFormat::Banner ? bannerAdUnitId : unitId;
    adCallbackData.OnAdRevenue(type, impression.networkName, impression.revenue, "USD", impression.revenuePrecision,
                               reportedUnit, std::string(AdsNameText(name)), impression.adUnitIdentifier,
                               impression.adFormat);
}

// The reward and the close are separate events and no state links them here, so the receiver must
// not take a close as proof of a reward.
void MaxAdSdk::HandleReward(Sdk::AdFormat format) {
    if (format == Sdk::AdFormat::Rewarded && adCallbackData.OnUserGetAdReward) {
        adCallbackData.OnUserGetAdReward(ENUM_AD_TYPE::Reward, {});
    }
}

void MaxAdSdk::HandleExpanded(Sdk::AdFormat format) {
    if (format == Sdk::AdFormat::Banner && adCallbackData.OnAdOpened) adCallbackData.OnAdOpened(ENUM_AD_TYPE::Banner, {});
}

// Uses the same OnAdClosed callback as a full-screen ad, so the receiver has to check the type to
// tell a collapsed banner from a finished ad.
void MaxAdSdk::HandleCollapsed(Sdk::AdFormat format) {
    if (format == Sdk::AdFormat::Banner && adCallbackData.OnAdClosed) adCallbackData.OnAdClosed(ENUM_AD_TYPE::Banner, {});
}

}  // namespace Tavol::Common
