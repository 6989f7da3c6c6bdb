/*
 * Answers questions about the device through the host bridge and the engine, starts the SDKs, and
 * sends reports on to their receivers. Most device calls ask the bridge afresh and replace a
 * missing answer with a fixed fallback. Start-up runs in two stages: InitAllSdk starts the
 * analytics wrappers, and InitAds starts the ad layer, whose completion starts attribution and
 * then runs the caller's callback. OnReportEvent is the centre of reporting: it turns the enums
 * into text, sends an event over the architecture and, if asked, passes the key and value to
 * FireBaseSDK. The paths that use a scene-bound analytics wrapper for reporting first test that an
 * app is running.
 */
#include "framework/architecture_locator.h"
#include "services/platform.h"

#include <cctype>
#include <stdexcept>

#include "config/app_config.h"
#include "config/device_plan.h"
#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/platform/device_info.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "framework/log_utils.h"
#include "framework/system_string_extension.h"
#include "services/ad_sdk.h"
#include "services/af_report_commands.h"
#include "services/fire_base_sdk.h"
#include "services/revenue_model.h"
#include "services/sdk/sdk_layers.h"
#include "services/thinking_analytics_sdk.h"
#include "services/server_def.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

// These texts are the event names that receivers see, so changing one changes the reported data.
// The switch has no default, which lets a compiler warn when a new enumerator has no case; the
// empty return below is reached only by a value outside the enum.
std::string_view ReportEventName(ReportEvent event) {
    switch (event) {
        case ReportEvent::OpenPanel: return "OpenPanel";
        case ReportEvent::ClosePanel: return "ClosePanel";
        case ReportEvent::CommonBtnClick: return "CommonBtnClick";
        case ReportEvent::AppOpen: return "AppOpen";
        case ReportEvent::ShowStartBtn: return "ShowStartBtn";
        case ReportEvent::IAPFailed: return "IAPFailed";
        case ReportEvent::RewardAdInterval: return "RewardAdInterval";
        case ReportEvent::IAPPurchase: return "IAPPurchase";
        case ReportEvent::FirebaseNotify: return "FirebaseNotify";
        case ReportEvent::PersonalAdsRevenue: return "PersonalAdsRevenue";
    }
    return {};
}

std::string_view ReportKeyName(ReportKey key) {
    switch (key) {
        case ReportKey::unkown: return "";
        case ReportKey::type: return "type";
        case ReportKey::value: return "value";
        case ReportKey::timestamp: return "timestamp";
        case ReportKey::name: return "name";
        case ReportKey::state: return "state";
        case ReportKey::timeCount: return "timeCount";
        case ReportKey::json: return "json";
    }
    return {};
}

std::string LanguageCodeOfLocale(std::string_view locale) {
    // With no separator the search gives npos, and substr then takes the whole text. "zh-Hans-CN"
    // is cut at the first "-" to "zh", and "C.UTF-8" becomes "c", which the test below turns into
    // an empty result.
    const size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold for non-ASCII bytes.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code == "c" || code == "posix") return {};
    return code;
}

// The second answer is returned even if it is empty too, so callers can still get "". Nothing is
// cached: each call goes to the bridge again.
std::string Platform::DeviceId() {
    std::string id = Sdk::SdkLayers::Bridge().DeviceUniqueIdentifier();
    if (id.empty()) id = Sdk::SdkLayers::Bridge().DeviceUniqueIdentifier();
    return id;
}

int Platform::GetDevicePlan() { return DevicePlanMath::GetDevicePlan(DeviceId()); }
int Platform::GetDevicePlan2() { return DevicePlanMath::GetDevicePlan2(DeviceId()); }

int Platform::GetUserGroupIndex(std::string_view deviceId) {
    if (deviceId.empty()) return DevicePlanMath::GetUserGroupIndex(DeviceId());
    return DevicePlanMath::GetUserGroupIndex(deviceId);
}

int Platform::Asc(std::string_view character) {
    if (!character.empty()) {
        const unsigned char lead = static_cast<unsigned char>(character[0]);
        // The lead byte gives the length of the UTF-8 sequence: 0x41 gives 1, 0xC3 gives 2. A
        // stray continuation byte such as 0xA9 gives 0, which can't equal the size of a non-empty
        // text and so ends in the exception.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool whole = length == character.size();
        for (size_t i = 1; whole && i < length; ++i)
            whole = (static_cast<unsigned char>(character[i]) & 0xC0) == 0x80;
        // "A" returns 65. "é" is C3 A9, a whole two-byte sequence, and returns 63, the code of
        // "?". "ab" has a lead length of 1 but a size of 2, so it throws.
        if (whole) return lead < 0x80 ? lead : 63;
    }
    throw std::invalid_argument("Character is not valid.");
}

std::string Platform::GetSaveDeviceInfoJson() {
    // Figures the engine could not read come back empty and are replaced one by one below: texts
    // by "", the processor frequency by -1 and the other numbers by 0. The record is therefore
    // complete even on a host that tells little.
    const Engine::DeviceFigures figures = Engine::DeviceInfo::Read();
    Sdk::IAndroidBridge& bridge = Sdk::SdkLayers::Bridge();
    DeviceInfo info;
    info.operatingSystem = bridge.OperatingSystem();
    info.processorType = figures.processorType.value_or("");
    info.processorFrequency = figures.processorFrequencyMHz.value_or(-1);
    info.processorCount = figures.processorCount.value_or(0);
    info.systemMemorySize = figures.systemMemoryMB.value_or(0);
    info.deviceName = bridge.DeviceName();
    info.deviceModel = figures.deviceModel.value_or("");
    info.graphicsMemorySize = figures.graphicsMemoryMB.value_or(0);
    return Tavol::Framework::JsonUtils::ToJson(info);
}

std::string Platform::GetSystemLanguageName() {
    std::string code = LanguageCodeOfLocale(Sdk::SdkLayers::Bridge().GetLocaleLanguage());
    // Covers a missing locale as well as "C" and "POSIX", which LanguageCodeOfLocale also reduces
    // to an empty text.
    return code.empty() ? std::string("en") : code;
}

int Platform::GetDeviceSystemVersion() { return Sdk::SdkLayers::Bridge().GetAndroidVersion(); }

float Platform::GetSafeAreaMaxY() {
    // The safe area's YMax is measured from the bottom, so the rest of the height is the strip at
    // the top. On a 2400-pixel screen with YMax 2300, the inset is 100.
    float inset = static_cast<float>(Engine::Screen::Height()) - Engine::Screen::SafeArea().YMax();
    // Some hosts report a notch but no inset; the fixed SafeHeight then stands in for the measured
    // one.
    if (inset <= 0.0f && Sdk::SdkLayers::Bridge().IsNotchInScreen()) inset = static_cast<float>(AppConfig::SafeHeight);
    // LeastTopHeight is the part of the inset that is not reported. If it were 30, an inset of 100
    // would give 70, and one of 20 would give 0 instead of a negative height.
    if (inset < static_cast<float>(AppConfig::LeastTopHeight)) return 0.0f;
    return inset - static_cast<float>(AppConfig::LeastTopHeight);
}

bool Platform::IsNotchInScreen() { return Sdk::SdkLayers::Bridge().IsNotchInScreen(); }

void Platform::MoveTaskToBack() { Sdk::SdkLayers::Bridge().MoveTaskToBack(); }

void Platform::CallJavaFunc(std::string_view JAVA_CLASS_Name, std::string_view javaFuncName,
                            const std::vector<std::string>& args) {
    if (args.size() > 3) {
        LogUtils::LogWarning("CallJavaFunc: " + std::string(javaFuncName) + " takes at most 3 arguments, not " +
                             std::to_string(args.size()) + "; nothing called");
        return;
    }
    std::string error;
    // The bridge signals failure by returning false and describes it in error. The caller gets no
    // result, so the log is the only trace of a failed call.
    if (!Sdk::SdkLayers::Bridge().CallStatic(std::string(JAVA_CLASS_Name), std::string(javaFuncName), args, error))
        LogUtils::LogError("CallJavaFunc: " + error);
}

bool Platform::IsPlayServicesAvailable() {
    const int status = Sdk::SdkLayers::Bridge().PlayServicesStatus();
    LogUtils::Log("IsPlayServicesAvailable: " + std::to_string(status));
    return status == 0;
}

void Platform::OpenAppStore(std::string_view appId) {
    const std::string url = "market://details?id=" + std::string(appId);
    if (!Sdk::SdkLayers::Bridge().OpenUrl(url)) LogUtils::LogWarning("OpenAppStore: could not open " + url);
}

void Platform::GoReview() {
    if (!IsPlayServicesAvailable()) return;
    // The launch sits inside the request's callback because it may only follow a request that
    // succeeded. GoReview itself can return before either has finished.
    Sdk::SdkLayers::Review().RequestReviewFlow([](bool ok, const std::string& error) {
        if (!ok) {
            LogUtils::Log(Tavol::Framework::FillFormat("requestFlowOperation:{0}", error));
            return;
        }
        Sdk::SdkLayers::Review().LaunchReviewFlow([](bool) {});  // the launch's outcome is not the game's concern
    });
}

glm::vec2 Platform::GetTouchPos() const {
    // The first finger down, else the mouse.
    return Engine::Input::PointerPosition(Engine::Input::TouchCount() > 0 ? 0 : Engine::Input::kMousePointerId);
}

bool Platform::GoogleCmpHasConsentForm() { return Sdk::SdkLayers::Ads().IsConsentFormRegion(); }

std::string Platform::GetAdjustId() { return Sdk::SdkLayers::Attribution().GetAdid(); }

void Platform::GetAdId(std::function<void(const std::string& adId)> onAnswer) {
    Sdk::SdkLayers::Attribution().GetGoogleAdId(std::move(onAnswer));
}

// Returning from here does not mean app analytics is ready: its dependency check answers later,
// and FireBaseSDK drops events until then. InitAdjust reads the distinct id from product
// analytics, so this stage belongs before InitAds.
void Platform::InitAllSdk() {
    ThinkingAnalyticsSdk::Instance()->Init();
    FireBaseSDK::Instance()->InitBaseFireSdk();
}

void Platform::InitAds(std::function<void()> onComplete) {
    if (mAdsStarted) return;
    // Set before Init, so a call made while the ad layer is still starting is ignored too. The
    // flag is not cleared again.
    mAdsStarted = true;
    AdSdk::Instance()->Init([this, onComplete = std::move(onComplete)] {
        // Attribution is started before the callback runs, so code in onComplete can rely on
        // InitAdjust having been called. The callback may be empty, and calling an empty
        // std::function would throw.
        InitAdjust();
        if (onComplete) onComplete();
    });
}

void Platform::InitAdjust() {
    Sdk::AttributionConfig config;
    config.appToken = SdkSettings::AttributionAppToken;
    config.production = true;
    config.allowSuppressLogLevel = true;
    config.logLevel = Sdk::AttributionLogLevel::Error;
    Sdk::IAttributionSdk& attribution = Sdk::SdkLayers::Attribution();
    // Read once, so that "customid" and "ta_account_id" carry the same text even if the bridge
    // were to answer differently on a second call.
    const std::string deviceId = DeviceId();
    // The session parameters are added before Start so that the first session already carries
    // them.
    attribution.AddSessionCallbackParameter("customid", deviceId);
    attribution.AddSessionCallbackParameter("ta_distinct_id", Sdk::SdkLayers::ProductAnalytics().GetDistinctId());
    attribution.AddSessionCallbackParameter("ta_account_id", deviceId);
    attribution.Start(config);
}

// The event on the architecture carries the key, the value and all three extras, while app
// analytics gets only the key and value. Without an architecture the first half is skipped and the
// second still runs. The string views are copied into the report, so they need to stay valid only
// during the call.
void Platform::OnReportEvent(ReportEvent eventType, ReportKey key, std::string_view value, std::string_view extra1,
                             std::string_view extra2, std::string_view extra3, bool isSendToSdk) {
    const std::string eventText(ReportEventName(eventType));
    const std::string keyText(ReportKeyName(key));
    LogUtils::Log("OnReportEvent: " + eventText + " " + keyText + " " + std::string(value));
    WebPostReportEvent report{eventText,           keyText,           std::string(value), std::string(extra1),
                              std::string(extra2), std::string(extra3), "0"};
    if (Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get()) {
        architecture->SendEvent(report);
    }
    if (!isSendToSdk) return;
    // The analytics wrapper lives on the running app's scene.
    if (!Engine::App::TryCurrent()) {
        LogUtils::LogWarning("OnReportEvent: no running app; not sent to app analytics");
        return;
    }
    FireBaseSDK::Instance()->FireBaseReport(eventText, keyText, value);
}

std::string Platform::GetAdjustCode(std::string_view eventName) {
    const std::string_view token = AdjustEventMap::GetCodeByEevnt(eventName);
    if (token.empty()) LogUtils::LogError("GetAdjustCode: no attribution token for \"" + std::string(eventName) + "\"");
    return std::string(token);
}

// The product id travels as the value, with currency, amount and transaction id as the extras, so
// app analytics sees only the product id. The amount comes from two places: the report uses
// revenueParam.nValue, and the attribution event uses price with currencyCode. The caller must
// keep the two pairs consistent.
void Platform::ReportPurchase(float price, std::string_view currencyCode, const RevenueParam& revenueParam) {
    OnReportEvent(ReportEvent::IAPPurchase, ReportKey::value, revenueParam.sProductId, revenueParam.sCurrency,
                  Tavol::Framework::ToText(revenueParam.nValue), revenueParam.sTransactionId, true);
    Sdk::SdkLayers::Attribution().TrackRevenueEvent(GetAdjustCode("IAP"), RevenueModel::AmountOf(price), currencyCode);
}

void Platform::OnReportThinkingAnalytics(std::string_view eventName, const Tavol::Framework::Json& properties) {
    if (Engine::App::TryCurrent()) {
        ThinkingAnalyticsSdk::Instance()->Track(eventName, properties);
    } else {
        LogUtils::LogWarning("OnReportThinkingAnalytics: no running app; " + std::string(eventName) + " not sent");
    }
}

// A line has two gates to pass: a running app here, and then a started SDK inside
// FirebaseCrashLog, which drops the line with its own log entry.
void Platform::ReportFireBaseCrashLog(std::string_view log) {
    if (!Engine::App::TryCurrent()) {
        LogUtils::LogWarning("ReportFireBaseCrashLog: no running app; line not sent");
        return;
    }
    FireBaseSDK::Instance()->FirebaseCrashLog(log);
}

}  // namespace Tavol::Common
