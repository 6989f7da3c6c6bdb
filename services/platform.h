#pragma once
// Platform: the bridge to the device and its host, and the reporting hub.
// It answers the device identity and what follows from it (the two test plans
// and the player group), the host's language, system version and top safe
// inset; starts the analytics SDKs and then the ads and attribution in their
// fixed order; and fans one report out to the game server (as a
// WebPostReportEvent on the game's event bus) and to app analytics.
//
// A plain singleton with no state of its own beyond the once-only ad start.
// It reaches the SDKs through SdkLayers and the game's event bus through the
// architecture the application installs (ArchitectureLocator); the
// profile's device-identity hook (UserModel::SetPlatform) is pointed at
// DeviceId by the application too.
//
// Frame-loop only, apart from what GetAdId's answer says.
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/architecture.h"
#include "framework/json_utils.h"
#include "framework/singleton.h"
#include "services/web_events.h"
#include "framework/architecture_locator.h"

namespace Tavol::Common {

enum class ReportEvent {
    OpenPanel = 0,
    ClosePanel = 1,
    CommonBtnClick = 2,
    AppOpen = 3,
    ShowStartBtn = 4,
    IAPFailed = 5,
    RewardAdInterval = 6,
    IAPPurchase = 7,
    FirebaseNotify = 8,
    PersonalAdsRevenue = 9,
};
enum class ReportKey { unkown = 0, type = 1, value = 2, timestamp = 3, name = 4, state = 5, timeCount = 6, json = 7 };
// The attribution milestones (services/af_report_commands.h).
enum class AFReportEvent : int;

// The member name, which is the text sent.
std::string_view ReportEventName(ReportEvent event);
// The member name; "" for unkown.
std::string_view ReportKeyName(ReportKey key);

// The device as the server sees it (login and feedback send its JSON, the
// members in this order). Texts are "" and the processor frequency -1 until
// filled.
struct DeviceInfo {
    std::string operatingSystem;
    std::string processorType;
    int32_t processorFrequency = -1;  // MHz
    int32_t processorCount = 0;
    int32_t systemMemorySize = 0;  // MB
    std::string deviceName;
    std::string deviceModel;
    int32_t graphicsMemorySize = 0;  // MB
};
TAVOL_JSON_RECORD(DeviceInfo, operatingSystem, processorType, processorFrequency, processorCount, systemMemorySize,
                  deviceName, deviceModel, graphicsMemorySize)

// The revenue record of a completed store purchase.
struct RevenueParam {
    float nValue = 0.0f;  // the localized price paid
    std::string sCurrency;
    std::string sProductId;
    std::string sTransactionId;
};

// One paid ad impression, sent as JSON with the ad-show report.
struct AdsRevenueConfig {
    std::string Network;
    std::string Revenue;
    std::string RevenueCode;
    std::string Precision;
    std::string AdUnitId;
    std::string AdType;
};
TAVOL_JSON_RECORD(AdsRevenueConfig, Network, Revenue, RevenueCode, Precision, AdUnitId, AdType)

// The direct ad-network account: its application id and the three ad units.
struct GoogleAdsConfig {
    static constexpr std::string_view AppId = "ca-app-pub-0000000000000000~0000000000";
    static constexpr std::string_view ANDROID_REWARD_ID = "ca-app-pub-0000000000000000/0000000001";
    static constexpr std::string_view ANDROID_INSERT_ID = "ca-app-pub-0000000000000000/0000000002";
    static constexpr std::string_view ANDROID_BANNER_ID = "ca-app-pub-0000000000000000/0000000003";
};

// The SDK accounts' settings.
struct SdkSettings {
    static constexpr std::string_view AdSdkKey =
        "tornavalDesktopSdkKey0000000000000000000000000000000000000000000000000000000000000000";
    static constexpr std::string_view AttributionAppToken = "tornaval0app";
    static constexpr std::string_view ProductAnalyticsAppId = "00000000000000000000000000000000";
    static constexpr std::string_view ProductAnalyticsServerUrl = "https://collect.tornaval.test";
};

class Platform final : public Tavol::Framework::Singleton<Platform> {
public:
    // The game's own bridge class on the host.
    static constexpr std::string_view JAVA_CLASS_NAME_PLATFORM_FUNCTION =
        "com.tavol.quillamar.free.game.PlatformFunction";

    // --- Identity and plans
    // The host's device identifier; an empty first answer is asked once more.
    std::string DeviceId();
    int GetDevicePlan();
    int GetDevicePlan2();
    // 1 to 12 from the MD5 of the id; an empty id means DeviceId().
    int GetUserGroupIndex(std::string_view deviceId = {});
    // The ASCII code of a one-character text (UTF-8); 63 for a character
    // outside ASCII. Any other length throws std::invalid_argument
    // "Character is not valid.".
    static int Asc(std::string_view character);
    // The JSON of a DeviceInfo filled from the engine and the host.
    std::string GetSaveDeviceInfoJson();

    // --- Device and host
    // Lower-case ISO 639 language code without region ("en", "pt"); "en" when
    // the host gives none.
    std::string GetSystemLanguageName();
    int GetDeviceSystemVersion();
    // The height in pixels to keep clear at the top of the screen.
    float GetSafeAreaMaxY();
    // The host's answer; false when it cannot tell.
    bool IsNotchInScreen();
    void MoveTaskToBack();
    // Calls a static method of a host class with at most three arguments
    // (more: a warning and no call). Errors are logged and swallowed.
    void CallJavaFunc(std::string_view JAVA_CLASS_Name, std::string_view javaFuncName,
                      const std::vector<std::string>& args = {});
    // The host's Play-services check answers 0 (logged).
    bool IsPlayServicesAvailable();
    // Opens "market://details?id=" + appId.
    void OpenAppStore(std::string_view appId);
    // The in-app review flow: request, then launch; nothing without Play
    // services, a failed request is logged.
    void GoReview();
    // Where the first touch is (the pointer when nothing touches), in pixels.
    glm::vec2 GetTouchPos() const;
    // The player is in the region whose ad consent form must be offered.
    bool GoogleCmpHasConsentForm();
    void GoogleCmpPresentForm() {}
    void GoogleCmpUpdate() {}
    int GetGoogleCmpConsentStatus() const { return 0; }
    // The attribution SDK's own device id; "" until it has one.
    std::string GetAdjustId();
    // The advertising id; the answer may come on another thread: hand it to
    // the frame loop before storing it.
    void GetAdId(std::function<void(const std::string& adId)> onAnswer);

    // --- SDK start-up
    // Product analytics, then app analytics.
    void InitAllSdk();
    // The ad layer once per run; when its start ends, successful or not,
    // attribution, then onComplete. A second call does nothing (onComplete
    // is not run).
    void InitAds(std::function<void()> onComplete);
    void InitAdjust();

    // --- Reporting
    void OnReportEvent(ReportEvent eventType, ReportKey key = ReportKey::unkown, std::string_view value = {},
                       std::string_view extra1 = {}, std::string_view extra2 = {}, std::string_view extra3 = {},
                       bool isSendToSdk = true);
    // The same report with the key json and the JSON of data as its value.
    // (Only for a record and an explicit bool, so a key and a text never
    // land here.)
    template <typename T, std::same_as<bool> B>
        requires(!std::is_same_v<T, ReportKey>)
    void OnReportEvent(ReportEvent eventType, const T& data, B isSendToSdk) {
        OnReportEvent(eventType, ReportKey::json, Tavol::Framework::JsonUtils::ToJson(data), "", "", "", isSendToSdk);
    }
    // One attribution milestone: to the game server, app analytics and the
    // attribution SDK (defined with the milestones, services/af_report_commands.cpp).
    void OnAFReportEvent(AFReportEvent eventType);
    // The attribution token of a milestone name; "" (logged) for none.
    static std::string GetAdjustCode(std::string_view eventName);
    // A completed purchase: the IAPPurchase report with its currency, amount
    // and transaction, and the attribution revenue event "IAP".
    void ReportPurchase(float price, std::string_view currencyCode, const RevenueParam& revenueParam);
    // A product-analytics event by name (ThinkingAnalyticsSdk::Track).
    void OnReportThinkingAnalytics(std::string_view eventName, const Tavol::Framework::Json& properties);
    // A line of the crash-reporting log.
    void ReportFireBaseCrashLog(std::string_view log);

private:
    friend class Tavol::Framework::SingletonCreator;
    Platform() = default;

    bool mAdsStarted = false;
};

// The lower-case language part of a host locale text ("pt_BR.UTF-8" -> "pt");
// "" for none, "C" or "POSIX".
std::string LanguageCodeOfLocale(std::string_view locale);

}  // namespace Tavol::Common
