#include "framework/architecture_locator.h"
#include "services/platform.h"

#include <cctype>

#include "config/app_config.h"
#include "config/device_plan.h"
#include "engine/app.h"
#include "engine/clock.h"
#include "engine/screen.h"
#include "framework/log_utils.h"
#include "services/ad_sdk.h"
#include "services/fire_base_sdk.h"
#include "services/sdk/sdk_layers.h"
#include "services/thinking_analytics_sdk.h"
#include "services/server_def.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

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
    const size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code == "c" || code == "posix") return {};
    return code;
}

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

std::string Platform::GetSystemLanguageName() {
    std::string code = LanguageCodeOfLocale(Sdk::SdkLayers::Bridge().GetLocaleLanguage());
    return code.empty() ? std::string("en") : code;
}

int Platform::GetDeviceSystemVersion() { return Sdk::SdkLayers::Bridge().GetAndroidVersion(); }

float Platform::GetSafeAreaMaxY() {
    float inset = static_cast<float>(Engine::Screen::Height()) - Engine::Screen::SafeArea().YMax();
    if (inset <= 0.0f && Sdk::SdkLayers::Bridge().IsNotchInScreen()) inset = static_cast<float>(AppConfig::SafeHeight);
    if (inset < static_cast<float>(AppConfig::LeastTopHeight)) return 0.0f;
    return inset - static_cast<float>(AppConfig::LeastTopHeight);
}

void Platform::MoveTaskToBack() { Sdk::SdkLayers::Bridge().MoveTaskToBack(); }

std::string Platform::GetAdjustId() { return Sdk::SdkLayers::Attribution().GetAdid(); }

void Platform::GetAdId(std::function<void(const std::string& adId)> onAnswer) {
    Sdk::SdkLayers::Attribution().GetGoogleAdId(std::move(onAnswer));
}

void Platform::InitAllSdk() {
    ThinkingAnalyticsSdk::Instance()->Init();
    FireBaseSDK::Instance()->InitBaseFireSdk();
}

void Platform::InitAds(std::function<void()> onComplete) {
    if (mAdsStarted) return;
    mAdsStarted = true;
    AdSdk::Instance()->Init([this, onComplete = std::move(onComplete)] {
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
    const std::string deviceId = DeviceId();
    attribution.AddSessionCallbackParameter("customid", deviceId);
    attribution.AddSessionCallbackParameter("ta_distinct_id", Sdk::SdkLayers::ProductAnalytics().GetDistinctId());
    attribution.AddSessionCallbackParameter("ta_account_id", deviceId);
    attribution.Start(config);
}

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

}  // namespace Tavol::Common
