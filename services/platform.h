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
#include <functional>
#include <string>
#include <string_view>

#include "framework/architecture.h"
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

// The SDK accounts' settings.
struct SdkSettings {
    static constexpr std::string_view AdSdkKey =
        "tornavalDesktopSdkKey0000000000000000000000000000000000000000000000000000000000000000";
    static constexpr std::string_view AttributionAppToken = "tornaval0app";
    static constexpr std::string_view ProductAnalyticsAppId = "00000000000000000000000000000000";
    static constexpr std::string_view ProductAnalyticsServerUrl = "https://collect.tornaval-game.com";
};

class Platform final : public Tavol::Framework::Singleton<Platform> {
public:
    // --- Identity and plans
    // The host's device identifier; an empty first answer is asked once more.
    std::string DeviceId();
    int GetDevicePlan();
    int GetDevicePlan2();
    // 1 to 12 from the MD5 of the id; an empty id means DeviceId().
    int GetUserGroupIndex(std::string_view deviceId = {});

    // --- Device and host
    // Lower-case ISO 639 language code without region ("en", "pt"); "en" when
    // the host gives none.
    std::string GetSystemLanguageName();
    int GetDeviceSystemVersion();
    // The height in pixels to keep clear at the top of the screen.
    float GetSafeAreaMaxY();
    void MoveTaskToBack();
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
    // One attribution milestone: to the game server, app analytics and the
    // attribution SDK (defined with the milestones, services/af_report_commands.cpp).
    void OnAFReportEvent(AFReportEvent eventType);

private:
    friend class Tavol::Framework::SingletonCreator;
    Platform() = default;

    bool mAdsStarted = false;
};

// The lower-case language part of a host locale text ("pt_BR.UTF-8" -> "pt");
// "" for none, "C" or "POSIX".
std::string LanguageCodeOfLocale(std::string_view locale);

}  // namespace Tavol::Common
