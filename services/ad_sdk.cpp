/*
 * Carries an ad request from the gates through the adapter, then books whatever the adapter calls
 * back. Init must run first, since without an adapter no ad counts as loaded and requests end as
 * failed plays. ShowAd stores the placement and request per ad type, and the later callbacks read
 * them back, so a new request of the same type changes what those callbacks report. A close starts
 * the cool-down and normally loads the next ad, while revenue goes to the server, attribution,
 * analytics and the stored sums. AdSdkManager counts successful plays and attaches the counts to
 * each server report.
 */
#include "framework/architecture_locator.h"
#include "services/ad_sdk.h"

#include <charconv>
#include <cmath>

#include "engine/platform/clock.h"
#include "engine/platform/json_parse.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/time.h"
#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "framework/stored_property.h"
#include "framework/time_utility.h"
#include "services/fire_base_sdk.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/revenue_commands.h"
#include "services/ta_events.h"
#include "services/revenue_model.h"
#include "services/sdk/sdk_layers.h"
#include "services/thinking_analytics_sdk.h"
#include "services/web_command.h"
#include "services/web_manager.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

// Rounds down to whole seconds on both sides of 1970, where plain division would cut toward zero.
// For example, 1999 ms gives 1, -1 ms gives -1 and -1001 ms gives -2.
int64_t UtcUnixSeconds() {
    const int64_t ms = Engine::GetClock().UtcMillis();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Used only to measure how long a show lasted. Cool-downs use UtcUnixSeconds instead, so values
// from the two clocks must not be subtracted from each other.
int64_t DeviceClockSeconds() { return Tavol::Framework::TimeUtility{}.GetCurTimeNum(); }

// Changes ASCII letters only and ignores the locale, so an event name built from it is the same on
// every device. Other bytes pass through unchanged.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The revenue as the device writes it; the device format of this game is the
// invariant one, so the text reads back the same everywhere.
std::string RevenueText(double revenue) { return RevenueModel::AmountText(revenue); }

}  // namespace

// ---- AdSdk -----------------------------------------------------------------------------

template <typename E>
void AdSdk::Send(const E& e) const {
    // The architecture is looked up on every send, so events raised before it exists or after it
    // is gone are dropped instead of failing.
    if (Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get()) architecture->SendEvent(e);
}

void AdSdk::Init(std::function<void()> completeCallBack) {
    // On a repeated call the new completeCallBack is dropped without running; only the first
    // caller hears about the end of the start.
    if (curAdSdk) return;
    curAdSdk = std::make_unique<MaxAdSdk>(std::string(AdUnitSettings::RewardUnitId),
                                          std::string(AdUnitSettings::InterstitialUnitId),
                                          std::string(AdUnitSettings::BannerUnitId), std::move(completeCallBack));
    // The adapter and the facade live together for the run; the handlers go
    // through Instance() so a callback after a teardown reaches nothing stale.
    AdCallbackData data;
    // Each handler only forwards to the method of the same name. They capture nothing, so they
    // hold no pointer to this object.
    data.OnAdShow = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnAdShow(t, m); };
    data.OnAdClick = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnAdClick(t, m); };
    data.OnAdLoadStart = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnAdLoadStart(t, m); };
    data.OnAdLoaded = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnAdLoaded(t, m); };
    data.OnAdClosed = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnAdClosed(t, m); };
    data.OnAdHidden = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnAdHidden(t, m); };
    data.OnAdLoading = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnAdLoading(t, m); };
    data.OnAdOpening = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnAdOpening(t, m); };
    data.OnAdOpened = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnAdOpened(t, m); };
    data.OnUserGetAdReward = [](ENUM_AD_TYPE t, const std::string& m) { AdSdk::Instance()->OnUserGetAdReward(t, m); };
    data.OnAdLoadFailed = [](ENUM_AD_TYPE t, const std::string& c, const std::string& m) {
        AdSdk::Instance()->OnAdLoadFailed(t, c, m);
    };
    data.OnAdShowFailed = [](ENUM_AD_TYPE t, const std::string& c, const std::string& m) {
        AdSdk::Instance()->OnAdShowFailed(t, c, m);
    };
    data.OnAdRevenue = [](ENUM_AD_TYPE t, const std::string& network, double revenue, const std::string& currency,
                          const std::string& precision, const std::string& unitId, const std::string& typeName,
                          const std::string& unitIdentifier, const std::string& format) {
        AdSdk::Instance()->OnAdRevenue(t, network, revenue, currency, precision, unitId, typeName, unitIdentifier,
                                       format);
    };
    data.OnSdkInitComplete = [] { AdSdk::Instance()->OnSdkInitComplete(); };
    // The loop data and the handlers are in place before Init starts the adapter, so a callback
    // that arrives early in the start already finds its handler.
    curAdSdk->InitLoopLoadAdData();
    curAdSdk->SetCallbackData(std::move(data));
    // Only an AdMob adapter takes its unit ids from here; the one adapter has its own.
    std::map<ENUM_AD_TYPE, std::string> unitIds{
        {ENUM_AD_TYPE::Reward, ""}, {ENUM_AD_TYPE::Interstitial, ""}, {ENUM_AD_TYPE::Banner, ""}};
    curAdSdk->Init(unitIds);
}

bool AdSdk::IsSdkInit() const { return curAdSdk && curAdSdk->IsInit; }

// Falls back to a default placement until ShowAd has stored one. Ads load before anyone asks to
// show them, so a first load is reported under DefaultLoadAd, or under DefaultShowBanner for the
// banner.
ENUM_AD_LOCATION AdSdk::CurAdLocation(ENUM_AD_TYPE type) const {
    auto it = adTypeToCurAdLocationMap.find(type);
    if (it != adTypeToCurAdLocationMap.end()) return it->second;
    return type == ENUM_AD_TYPE::Banner ? ENUM_AD_LOCATION::DefaultShowBanner : ENUM_AD_LOCATION::DefaultLoadAd;
}

std::string AdSdk::ChannelName() const {
    return std::string(AdSdkTypeName(curAdSdk ? curAdSdk->GetSDKType() : AD_SDK_TYPE::Unknown));
}

// The result tells whether the adapter was asked to show, not whether the player saw the ad. A
// display that fails later arrives through OnAdShowFailed.
bool AdSdk::ShowAd(ShowAdData data) {
    const ENUM_AD_TYPE type = data.ad_TYPE;
    // These three gates refuse silently: nothing is reported, and the placement and request of the
    // previous show stay as they were. Callbacks still due for that show therefore keep their own
    // placement.
    if (!data.extraShowCondition) return false;
    if (!IsAdEndOfCooling(type)) return false;
    if (type == ENUM_AD_TYPE::Banner && blockBannerCount > 0) return false;

    const ENUM_AD_LOCATION location = data.ad_LOCATION;
    // Reported before the load check, so the server sees wanted plays as well as those that fail
    // for lack of an ad.
    AdSdkManager::Instance()->OnReportAdEvent(ENUM_AD_REPORT_TYPE::AD_SHOULD_PLAY, type, location);
    // Must be stored before the adapter is called, because the callbacks find their placement
    // through CurAdLocation.
    adTypeToCurAdLocationMap[type] = location;
    // The request is moved away here, which is why type and location were copied out first. It
    // replaces an older request of the same type along with its actions.
    adTypeToShowDataMap.insert_or_assign(type, std::move(data));

    // A missing adapter also ends here, hence the null checks on the error texts. Past this block
    // curAdSdk is known to be set, so the switch uses it unchecked.
    if (!IsAdLoaded(type)) {
        const std::string code = curAdSdk ? curAdSdk->GetAdLoadErrorCode(type) : std::string();
        const std::string message = curAdSdk ? curAdSdk->GetAdLoadErrorMessage(type) : std::string();
        AdSdkManager::Instance()->OnReportAdEvent(ENUM_AD_REPORT_TYPE::AD_PLAY_FAILED, type, location,
                                                  AdPlayFailedCodeName(ENUM_AD_PLAY_FAILED_CODE::NO_AD), code, message);
        return false;
    }
    switch (type) {
        case ENUM_AD_TYPE::Banner:
            // The banner is announced directly from here, before the adapter call. The block count
            // is then tested again, because a listener to the show event may have opened a panel
            // and raised it.
            OnAdShow(type, {});
            if (blockBannerCount <= 0) curAdSdk->BannerAdShow();
            break;
        // The leave notice goes out before the SDK takes the screen, so the
        // app's pause that follows already knows; a failed display clears it.
        case ENUM_AD_TYPE::Interstitial:
            Send(LeaveAppEvent{LEAVE_APP_TYPE::insertAd});
            curAdSdk->InterstitialAdShow();
            break;
        case ENUM_AD_TYPE::Reward:
            Send(LeaveAppEvent{LEAVE_APP_TYPE::rewardAd});
            curAdSdk->RewardedAdShow();
            break;
        default: break;
    }
    // Start of the duration that OnAdClosed computes. The cool-down does not start here but at the
    // close.
    mAdTypeToShowTimeStampMap[type] = DeviceClockSeconds();
    return true;
}

// A type with no configured cool-down, or one that has not closed yet in this run, may show at
// once. The limit is inclusive: with 60 seconds and a close at 1000, a request at 1059 is refused
// and one at 1060 passes.
bool AdSdk::IsAdEndOfCooling(ENUM_AD_TYPE type) const {
    auto cd = adTypeToCdMap.find(type);
    if (cd == adTypeToCdMap.end()) return true;
    auto last = adTypeToLastAdShowTime.find(type);
    if (last == adTypeToLastAdShowTime.end()) return true;
    return UtcUnixSeconds() - last->second >= cd->second;
}

void AdSdk::SetInterstitialCoolCount(float seconds) {
    // A config value outside the int range (or not a number) keeps the current cool-down.
    if (!std::isfinite(seconds) || seconds >= 2147483647.0f || seconds <= -2147483648.0f) {
        LogUtils::LogWarning("AdSdk: interstitial cool-down out of range, kept");
        return;
    }
    SetAdCd(ENUM_AD_TYPE::Interstitial, static_cast<int>(seconds));
}

// Applies at once to a close already recorded, because the comparison is made at each request.
// Zero allows the next ad within the same second.
void AdSdk::SetAdCd(ENUM_AD_TYPE type, int seconds) { adTypeToCdMap[type] = seconds; }

void AdSdk::ChangeBlockBannerAdCount(int delta, bool canShowBanner) {
    // An unmatched close at zero is ignored completely and does not touch the banner view either.
    if (delta < 0 && blockBannerCount < 1) return;
    // Added in 64 bits so that a large delta cannot overflow, then clamped to 0..INT32_MAX. With a
    // count of 1 and a delta of -3 the sum is -2, the stored count is 0 and the banner may show
    // again.
    const int64_t sum = static_cast<int64_t>(blockBannerCount) + delta;
    blockBannerCount = static_cast<int32_t>(sum < 0 ? 0 : (sum > INT32_MAX ? INT32_MAX : sum));
    if (curAdSdk) curAdSdk->SetBannerViewActive(canShowBanner && sum <= 0);
}

// Brings the banner in line with the current rules without changing the block count. When the
// banner should be hidden and no banner object exists, there is nothing to do.
void AdSdk::RefreshBanner(bool canShowBanner) {
    const bool mayShow = canShowBanner && blockBannerCount == 0;
    const bool isNull = IsAdIsNull(ENUM_AD_TYPE::Banner);
    LogUtils::Log(std::string("AdSdk RefreshBanner: banner object missing ") + (isNull ? "true" : "false") +
                  ", may show " + (mayShow ? "true" : "false"));
    if (!curAdSdk) return;
    if (mayShow) {
        if (isNull) {
            // A missing banner goes through ShowAd, so the placement is stored and the attempt
            // reported. An existing one is only made visible, with no new report.
            ShowAd(ShowAdData(ENUM_AD_TYPE::Banner, ENUM_AD_LOCATION::DefaultShowBanner, {}, {}, true));
        } else {
            curAdSdk->SetBannerViewActive(true);
        }
    } else if (!isNull) {
        // Hidden but not destroyed, so a later refresh can bring the same banner back.
        curAdSdk->SetBannerViewActive(false);
    }
}

void AdSdk::BannerAdDestroy() {
    if (curAdSdk) curAdSdk->BannerAdDestroy();
}

// All four answer false while there is no adapter, IsAdIsNull included. A false from IsAdIsNull
// therefore does not prove that an ad object exists.
bool AdSdk::IsAdLoaded(ENUM_AD_TYPE type) const { return curAdSdk && curAdSdk->IsAdLoaded(type); }
bool AdSdk::IsAdLoading(ENUM_AD_TYPE type) const { return curAdSdk && curAdSdk->IsAdLoading(type); }
bool AdSdk::IsAdLoadFailed(ENUM_AD_TYPE type) const { return curAdSdk && curAdSdk->IsAdLoadFailed(type); }
bool AdSdk::IsAdIsNull(ENUM_AD_TYPE type) const { return curAdSdk && curAdSdk->IsAdIsNull(type); }

void AdSdk::Update() {
    if (!curAdSdk) return;
    const float delta = Engine::Time::DeltaTime();
    curAdSdk->OnUpdateLoopCheckReloadAd(delta);
    curAdSdk->OnUpdateLoopCheckBannerAd(delta);
}

// ---- callbacks ---------------------------------------------------------------------------

void AdSdk::OnAdShow(ENUM_AD_TYPE type, const std::string&) {
    Send(AdShowEvent{type});
    // AD_PLAY_SUCCESS also raises the stored play counts, so each call to this handler counts one
    // play for the type and one for its placement.
    AdSdkManager::Instance()->OnReportAdEvent(ENUM_AD_REPORT_TYPE::AD_PLAY_SUCCESS, type, CurAdLocation(type));
}

void AdSdk::OnAdOpened(ENUM_AD_TYPE type, const std::string&) {
    if (type != ENUM_AD_TYPE::Banner) return;
    // A panel may have opened while the banner was expanding. The banner is hidden again and this
    // opening is not counted as a play.
    if (blockBannerCount > 0) {
        if (curAdSdk) curAdSdk->SetBannerViewActive(false);
        return;
    }
    AdSdkManager::Instance()->OnReportAdEvent(ENUM_AD_REPORT_TYPE::AD_PLAY_SUCCESS, type, CurAdLocation(type));
}

void AdSdk::OnAdLoadStart(ENUM_AD_TYPE type, const std::string&) {
    LogUtils::Log("AdSdk OnAdLoadStart " + std::string(AdTypeName(type)));
}

void AdSdk::OnAdLoaded(ENUM_AD_TYPE type, const std::string& message) {
    Send(AdLoadedEvent{type});
    const ENUM_AD_LOCATION location = CurAdLocation(type);
    // Banner loads stay out of the analytics record, but the server report below covers them too.
    if (type != ENUM_AD_TYPE::Banner) {
        AdGetTAEvent record;
        record.adScene = static_cast<int>(location);
        record.adType = static_cast<int>(type);
        record.channel = ChannelName();
        record.getResult = 1;
        record.Track();
    }
    AdSdkManager::Instance()->OnReportAdEvent(ENUM_AD_REPORT_TYPE::AD_GET_TD, type, location,
                                              Tavol::Framework::JsonUtils::ToJson(AdGetExtraParam{1, ""}));
    // The message serves as the response id here; an empty one would log an event without a value.
    if (!message.empty()) {
        FireBaseSDK::Instance()->FirebaseAdsLog(LowerCase(AdTypeName(type)) + "_ad_response_id", message);
    }
}

void AdSdk::OnAdLoadFailed(ENUM_AD_TYPE type, const std::string& code, const std::string& message) {
    if (curAdSdk) curAdSdk->OnAdLoadFailed(type);
    LogUtils::Log("AdSdk OnAdLoadFailed " + std::string(AdTypeName(type)) + " code " + code + " message " + message);
    // A failed load carries result 0 and the SDK's code as the reason.
    AdSdkManager::Instance()->OnReportAdEvent(ENUM_AD_REPORT_TYPE::AD_GET_TD, type, CurAdLocation(type),
                                              Tavol::Framework::JsonUtils::ToJson(AdGetExtraParam{0, code}));
}

void AdSdk::OnUserGetAdReward(ENUM_AD_TYPE type, const std::string&) {
    auto it = adTypeToShowDataMap.find(type);
    // A repeated reward callback ends here, because the first one removed the entry.
    if (it == adTypeToShowDataMap.end()) return;
    // Copied: the reward action may send a new request that replaces the entry.
    // Forgotten before it runs: a repeated reward callback of the same show
    // grants nothing, and the action may already send a new request.
    std::function<void()> reward = std::move(it->second.rewardAdGetRewardCall);
    // Only the request is forgotten. The placement lives in its own map, so the close that follows
    // is still reported under the right one.
    adTypeToShowDataMap.erase(it);
    if (reward) reward();
}

void AdSdk::OnAdClick(ENUM_AD_TYPE type, const std::string&) {
    ThinkingAnalyticsSdk::Instance()->AdClickUserSet();
    AdClickTAEvent record;
    record.adScene = static_cast<int>(CurAdLocation(type));
    record.adType = static_cast<int>(type);
    record.channel = ChannelName();
    record.Track();
}

void AdSdk::OnAdClosed(ENUM_AD_TYPE type, const std::string&) {
    if (type == ENUM_AD_TYPE::Interstitial) {
        auto it = adTypeToShowDataMap.find(type);
        if (it != adTypeToShowDataMap.end()) {
            // Copied because the close action may request another interstitial, which would
            // replace the stored entry and destroy the function while it runs.
            std::function<void()> close = it->second.interstitialAdCloseCall;
            if (close) close();
        }
    }
    // The cool-down is stamped before the event goes out, so a listener that asks for another ad
    // of this type is already held back by it.
    adTypeToLastAdShowTime[type] = UtcUnixSeconds();
    Send(AdClosedEvent{type});
    auto start = mAdTypeToShowTimeStampMap.find(type);
    // -1 marks a close with no recorded show start, which keeps it apart from a real duration of 0
    // seconds.
    const int64_t duration = start == mAdTypeToShowTimeStampMap.end() ? -1 : DeviceClockSeconds() - start->second;
    if (type != ENUM_AD_TYPE::Banner) {
        AdClosedTAEvent record;
        record.adScene = static_cast<int>(CurAdLocation(type));
        record.adType = static_cast<int>(type);
        record.duration = static_cast<int32_t>(duration);
        record.Track();
    }
    if (!curAdSdk) return;
    // A collapsed banner comes back only while nothing blocks it and ads are on.
    if (type == ENUM_AD_TYPE::Banner && (blockBannerCount > 0 || !PlayerState::Get().AdState())) {
        curAdSdk->SetBannerViewActive(false);
        return;
    }
    // The next ad is requested as soon as this one closes, so that it has time to load before the
    // next request.
    curAdSdk->LoadAd(type);
}

// Leaves the play counts and the cool-down alone, so a failed display does not delay the next
// attempt.
void AdSdk::OnAdShowFailed(ENUM_AD_TYPE type, const std::string&, const std::string& message) {
    // The app does not leave after all: its next pause is an ordinary one.
    if (type == ENUM_AD_TYPE::Reward || type == ENUM_AD_TYPE::Interstitial) Send(LeaveAppEvent{LEAVE_APP_TYPE::normal});
    AdSdkManager::Instance()->OnReportAdEvent(ENUM_AD_REPORT_TYPE::AD_PLAY_FAILED, type, CurAdLocation(type),
                                              AdPlayFailedCodeName(ENUM_AD_PLAY_FAILED_CODE::AD_SHOW_FAILED));
    Send(AdShowFailedEvent{type});
    if (curAdSdk) curAdSdk->LoadAd(type);
    // Full-screen ads get one show record per outcome: result 0 with the reason here, result 1
    // from OnAdRevenue.
    if (type != ENUM_AD_TYPE::Banner) {
        AdShowTAEvent record;
        record.adScene = static_cast<int>(CurAdLocation(type));
        record.adType = static_cast<int>(type);
        record.showResult = 0;
        record.failReason = message;
        record.channel = ChannelName();
        record.Track();
    }
}

void AdSdk::OnAdRevenue(ENUM_AD_TYPE type, const std::string& networkName, double revenue,
                        const std::string& currency, const std::string& precision, const std::string& unitId,
                        const std::string& adTypeName, const std::string& adUnitIdentifier,
                        const std::string& adFormat) {
    // A figure that is no number would poison every stored sum.
    if (!std::isfinite(revenue)) {
        LogUtils::LogWarning("AdSdk: ad revenue is not a number; dropped");
        return;
    }
    const ENUM_AD_LOCATION location = CurAdLocation(type);
    // The server receives the amount as text, while attribution and analytics below receive the
    // number itself.
    const AdsRevenueConfig impression{networkName, RevenueText(revenue), currency, precision, unitId, adTypeName};
    AdSdkManager::Instance()->OnReportAdEvent(ENUM_AD_REPORT_TYPE::AD_PLAY_EARN, type, location,
                                              Tavol::Framework::JsonUtils::ToJson(impression));

    Sdk::AttributionAdRevenue record;
    record.source = kAttributionAdRevenueSource;
    record.revenue = revenue;
    record.currency = currency;
    record.network = networkName;
    record.adUnit = unitId;
    record.placement = adTypeName;
    Sdk::SdkLayers::Attribution().TrackAdRevenue(record);

    FireBaseSDK::Instance()->FireBaseReport(
        "ad_impression", {Sdk::AnalyticsParameter{"ad_platform", std::string(kAdPlatformName)},
                          Sdk::AnalyticsParameter{"ad_source", networkName},
                          Sdk::AnalyticsParameter{"ad_unit_name", adUnitIdentifier},
                          Sdk::AnalyticsParameter{"ad_format", adFormat}, Sdk::AnalyticsParameter{"value", revenue},
                          Sdk::AnalyticsParameter{"currency", std::string("USD")}});

    // Booked before AdRevenueEvent is sent, so listeners that read the revenue model find this
    // amount already included.
    RecordRevenue(revenue, type);
    Send(AdRevenueEvent{location, type, revenue});
    LogUtils::Log("fire base report revenue :" + RevenueText(revenue));
    FireBaseSDK::Instance()->FireBaseReport(ReportEventName(ReportEvent::PersonalAdsRevenue), "value", revenue);

    if (type != ENUM_AD_TYPE::Banner) {
        RevenueModel* model = nullptr;
        if (Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get()) {
            model = architecture->GetModel<RevenueModel>();
        }
        AdShowTAEvent record;
        record.adScene = static_cast<int>(location);
        record.adType = static_cast<int>(type);
        record.showResult = 1;
        record.revenueNum = revenue;
        // Read before the clear command below, which would otherwise leave nothing to report. If
        // banners earned 0.01 and 0.02 since the last full-screen ad and this one earns 0.50, the
        // record carries 0.50 and 0.03. Without a model it carries 0.
        record.bannerRevenueNum = model ? RevenueModel::AmountValue(model->ReportBannerAdRevenue.Value()) : 0.0;
        record.channel = ChannelName();
        record.Track();
        // The banner revenue gathered since the last full-screen impression has travelled.
        if (Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get())
            architecture->SendCommand(ClearReportBannerRevenueCommand());
    }
}

// Every amount enters the lifetime total; the type then decides which further sums grow. Without
// an architecture or a model nothing is stored, but the reports in OnAdRevenue have already gone
// out.
void AdSdk::RecordRevenue(double revenue, ENUM_AD_TYPE type) {
    Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get();
    RevenueModel* model = architecture ? architecture->GetModel<RevenueModel>() : nullptr;
    if (!model) {
        LogUtils::LogWarning("AdSdk: no revenue model; ad revenue not recorded");
        return;
    }
    RevenueModel::AddToAmount(model->LifeTimeRevenue, revenue);
    architecture->SendCommand(TryReportRevenueToAfCommand(revenue));
    switch (type) {
        case ENUM_AD_TYPE::Reward: RevenueModel::AddToAmount(model->LifeTimeRewardRevenue, revenue); break;
        case ENUM_AD_TYPE::Interstitial:
            RevenueModel::AddToAmount(model->LifeTimeInterstitialRevenue, revenue);
            architecture->SendCommand(AddFirstInterstitialRevenueCommand(revenue));
            break;
        // Banner amounts are gathered until the next full-screen impression, whose record carries
        // them in OnAdRevenue.
        case ENUM_AD_TYPE::Banner: {
            AddReportBannerRevenueCommand banner;
            banner.addNum = revenue;
            architecture->SendCommand(std::move(banner));
            break;
        }
        default: break;
    }
}

void AdSdk::OnSdkInitComplete() { Send(AdSdkInitEvent{}); }

// ---- AdSdkManager -------------------------------------------------------------------------

void AdSdkManager::OnSingletonInit() {
    // The counts must be loaded before the first report, because every count saves its whole map
    // and would overwrite the stored one.
    adTypePlaySuccessCountMap = Load(kAdTypeCountKey);
    adLocationPlaySuccessCountMap = Load(kAdLocationCountKey);
}

std::map<int32_t, int32_t> AdSdkManager::Load(std::string_view key) {
    std::map<int32_t, int32_t> counts;
    const std::string text = Engine::Prefs().GetString(key, {});
    // No stored text is the normal first run and gives empty counts; it is not treated as corrupt.
    if (text.empty()) return counts;
    std::string why = "not a JSON object";
    const std::optional<nlohmann::json> json =
        Engine::ParseJson<nlohmann::json>(text, &why, "the stored value " + std::string(key));
    // The preset reason covers text that parses but is no object, such as a bare number. The
    // unusable text is kept aside before counting restarts from empty, since the next save
    // overwrites the key.
    if (!json || !json->is_object()) {
        Tavol::Framework::KeepCorruptStoredText(key, text, why);
        return counts;
    }
    for (const auto& [name, value] : json->items()) {
        int32_t id = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        // The whole name must be a number that fits 32 bits: "12" passes, while "12a" and an empty
        // name do not. A bad entry is skipped alone, so the other counts survive; the next save
        // drops it.
        if (error != std::errc() || end != name.data() + name.size() || !value.is_number_integer()) {
            LogUtils::LogWarning("AdSdkManager: skipped a bad count entry under " + std::string(key));
            continue;
        }
        counts[id] = value.get<int32_t>();
    }
    return counts;
}

void AdSdkManager::Save(std::string_view key, const std::map<int32_t, int32_t>& counts) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // JSON names are text, so ids are written as decimal strings that Load parses back. A count of
    // 4 for id 1 is stored as {"1":4}.
    for (const auto& [id, count] : counts) json[std::to_string(id)] = count;
    Engine::Prefs().SetString(key, json.dump());
}

void AdSdkManager::AddAdTypePlaySuccessCount(ENUM_AD_TYPE adType) {
    // An id not seen before starts at 0, so its first play gives 1. The map is saved after every
    // play, so a sudden exit loses no earlier counts from memory alone.
    ++adTypePlaySuccessCountMap[static_cast<int32_t>(adType)];
    Save(kAdTypeCountKey, adTypePlaySuccessCountMap);
}

void AdSdkManager::AddAdLocationPlaySuccessCount(ENUM_AD_LOCATION adLocation) {
    ++adLocationPlaySuccessCountMap[static_cast<int32_t>(adLocation)];
    Save(kAdLocationCountKey, adLocationPlaySuccessCountMap);
}

int AdSdkManager::GetAdTypePlaySuccessCount(ENUM_AD_TYPE adType) const {
    // Looked up with find, so asking about a type that never played adds no zero entry to the
    // saved map.
    auto it = adTypePlaySuccessCountMap.find(static_cast<int32_t>(adType));
    return it == adTypePlaySuccessCountMap.end() ? 0 : it->second;
}

int AdSdkManager::GetAdLocationPlaySuccessCount(ENUM_AD_LOCATION adLocation) const {
    auto it = adLocationPlaySuccessCountMap.find(static_cast<int32_t>(adLocation));
    return it == adLocationPlaySuccessCountMap.end() ? 0 : it->second;
}

void AdSdkManager::OnReportAdEvent(ENUM_AD_REPORT_TYPE reportType, ENUM_AD_TYPE adType, ENUM_AD_LOCATION adLocation,
                                   std::string_view extra1, std::string_view extra2, std::string_view extra3) {
    // The reply is ignored: reports are sent without waiting, and no caller learns whether one
    // arrived.
    Tavol::Net::WebCommand command("/adshow/report", [](const std::string&) {});
    // Counted before the numbers are read, so a play includes itself: after four plays of a type,
    // the fifth reports typecount 5. The other report types send the counts unchanged. The play
    // stays counted even if the post fails.
    if (reportType == ENUM_AD_REPORT_TYPE::AD_PLAY_SUCCESS) {
        AddAdTypePlaySuccessCount(adType);
        AddAdLocationPlaySuccessCount(adLocation);
    }
    const int typeCount = GetAdTypePlaySuccessCount(adType);
    const int locationCount = GetAdLocationPlaySuccessCount(adLocation);
    Tavol::Net::WebVariables& fields = command.Variables();
    fields.InputInt("type", static_cast<int32_t>(reportType));
    fields.InputInt("adtype", static_cast<int32_t>(adType));
    fields.InputInt("adlocation", static_cast<int32_t>(adLocation));
    fields.InputInt("typecount", typeCount);
    fields.InputInt("locationcount", locationCount);
    // What the extras hold depends on the report type. A load result or an earning puts JSON in
    // extra1; a failed play puts the failure name there, and a missing ad adds the adapter's error
    // code and message in the other two.
    fields.InputString("extra1", extra1);
    fields.InputString("extra2", extra2);
    fields.InputString("extra3", extra3);
    LogUtils::Log("AdSdkManager report " + std::string(AdReportTypeName(reportType)) + " " +
                  std::string(AdTypeName(adType)) + " " + std::string(AdLocationName(adLocation)) + " typecount " +
                  std::to_string(typeCount) + " locationcount " + std::to_string(locationCount) + " extra1 " +
                  std::string(extra1) + " extra2 " + std::string(extra2) + " extra3 " + std::string(extra3));
    Tavol::Net::WebManager::Instance()->Post(std::move(command));
}

}  // namespace Tavol::Common
