#pragma once
// The desktop stand-ins for the analytics, attribution, review and host
// layers. Analytics and attribution write every call a real SDK would send to
// the local event log (sdk_event_log.h). Answers a real SDK gives later (the
// dependency check, the advertising id, the review flow) come on the next
// frame. Ids a device would keep (the device id, the analytics distinct id,
// the attribution id) are generated once and kept in the key-value store.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/sdk/android_bridge.h"
#include "services/sdk/app_analytics_sdk.h"
#include "services/sdk/attribution_sdk.h"
#include "services/sdk/product_analytics_sdk.h"
#include "services/sdk/review_sdk.h"

namespace Tavol::Sdk {

// A random id of `hexDigits` lower-case hexadecimal digits, stored under key
// on first use and answered from there afterwards.
std::string StoredGeneratedId(std::string_view key, size_t hexDigits);

// The desktop's device identity: 32 hex digits made once, kept in the store
// and in a file of its own ("device_id" in the persistent folder), so a store
// that is lost or starts afresh (a corrupt database is moved aside) gets the
// same identity back and the player stays the same player.
std::string DesktopDeviceId();

class DesktopProductAnalyticsSdk final : public IProductAnalyticsSdk {
public:
    static constexpr std::string_view kDistinctIdKey = "DesktopSdk.AnalyticsDistinctId";

    void Init(const ProductAnalyticsConfig& config) override;
    void Login(std::string_view accountId) override;
    void Logout() override;
    void Track(std::string_view eventName, const Properties& properties) override;
    void TrackFirst(std::string_view eventName, const Properties& properties, std::string_view firstCheckId) override;
    void TrackUpdatable(std::string_view eventName, std::string_view eventId, const Properties& properties) override;
    void TrackOverwritable(std::string_view eventName, std::string_view eventId, const Properties& properties) override;
    void TimeEvent(std::string_view eventName) override;
    void EnableAutoTrack() override;
    void SetSuperProperties(const Properties& properties) override;
    void UnsetSuperProperty(std::string_view name) override;
    void ClearSuperProperties() override { mSuper = Properties::object(); }
    Properties GetSuperProperties() const override { return mSuper; }
    void SetDynamicSuperProperties(std::function<Properties()> provider) override { mDynamic = std::move(provider); }
    void UserSet(const Properties& properties) override { User("user_set", properties); }
    void UserSetOnce(const Properties& properties) override { User("user_setOnce", properties); }
    void UserAdd(const Properties& properties) override { User("user_add", properties); }
    void UserUnset(const std::vector<std::string>& names) override;
    void UserDelete() override;
    void UserAppend(std::string_view name, const Properties& list) override;
    void UserUniqAppend(std::string_view name, const Properties& list) override;
    void Flush() override {}
    std::string GetDeviceId() const override;
    std::string GetDistinctId() const override;
    std::string GetLocalRegion() const override;

private:
    void Event(std::string_view op, std::string_view eventName, const Properties& properties, Properties extra);
    void User(std::string_view op, const Properties& properties);

    Properties mSuper = Properties::object();
    std::function<Properties()> mDynamic;
    std::map<std::string, double, std::less<>> mTimedEvents;  // event -> monotonic start
    std::string mAccountId;
};

class DesktopAppAnalyticsSdk final : public IAppAnalyticsSdk {
public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    void LogEvent(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) override;
    void SetAnalyticsCollectionEnabled(bool on) override { mCollecting = on; }
    void CrashLog(std::string_view message) override;
    void SetCrashCustomKey(std::string_view key, std::string_view value) override;
    void SetCrashUserId(std::string_view userId) override;
    void SetTokenRegistrationOnInitEnabled(bool) override {}
    // A desktop gets no push messages: the callbacks are kept and never called.
    void SetPushCallbacks(std::function<void(const std::string&)> onToken,
                          std::function<void(const PushMessage&)> onMessage) override;
    void SetRemoteConfigDefaults(const std::map<std::string, std::string>& defaults) override { mDefaults = {defaults.begin(), defaults.end()}; }
    void FetchAndActivateRemoteConfig() override {}
    std::optional<std::string> GetRemoteConfigString(std::string_view key, std::string& error) const override;

private:
    bool mCollecting = true;
    std::map<std::string, std::string, std::less<>> mDefaults;
    std::function<void(const std::string&)> mOnToken;
    std::function<void(const PushMessage&)> mOnMessage;
};

class DesktopAttributionSdk final : public IAttributionSdk {
public:
    static constexpr std::string_view kAdidKey = "DesktopSdk.AttributionAdid";
    // What a device without an advertising id answers.
    static constexpr std::string_view kZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

    void AddSessionCallbackParameter(std::string_view key, std::string_view value) override;
    void Start(const AttributionConfig& config) override;
    void TrackEvent(std::string_view token) override;
    void TrackRevenueEvent(std::string_view token, double amount, std::string_view currency) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
    std::string GetAdid() const override;
    void GetGoogleAdId(std::function<void(const std::string& adId)> onAnswer) override;

private:
    Tavol::Framework::Json mSessionParameters = Tavol::Framework::Json::object();
    bool mStarted = false;
};

class DesktopReviewSdk final : public IReviewSdk {
public:
    void RequestReviewFlow(std::function<void(bool ok, const std::string& error)> onDone) override;
    void LaunchReviewFlow(std::function<void(bool ok)> onDone) override;

private:
    bool mHaveFlow = false;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);  // delayed steps check it
};

// Locale from LC_ALL, LC_MESSAGES or LANG; no notch; version 0 (not Android).
class DesktopAndroidBridge final : public IAndroidBridge {
public:
    static constexpr std::string_view kDeviceIdKey = "DesktopSdk.DeviceId";
    static constexpr std::string_view kDeviceIdFile = "device_id";

    std::string DeviceUniqueIdentifier() override { return DesktopDeviceId(); }
    bool IsNotchInScreen() override { return false; }
    // A desktop window stays where it is; the request is only logged.
    void MoveTaskToBack() override;
    int GetAndroidVersion() override { return 0; }
    std::string GetLocaleLanguage() override;
    int PlayServicesStatus() override { return 0; }
    // A store page "market://details?id=X" opens as the store's web page;
    // other addresses go to the desktop opener (http, https and mailto only).
    bool OpenUrl(const std::string& url) override;
    // The game's own bridge class answers MoveTaskToBack, IsNotchInScreen and
    // GetAndroidVersion as above; any other class or method is not found.
    bool CallStatic(const std::string& className, const std::string& method, const std::vector<std::string>& args,
                    std::string& error) override;
    // "Linux 6.1.0-13-amd64" from uname; the machine's host name.
    std::string OperatingSystem() override;
    std::string DeviceName() override;

    // The web page of a store address; nullopt when it is no store address
    // or the id is not a package name (letters, digits, '_' and '.').
    static std::optional<std::string> StoreWebPage(std::string_view marketUrl);
};

}  // namespace Tavol::Sdk
