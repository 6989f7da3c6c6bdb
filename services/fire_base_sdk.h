#pragma once
// FireBaseSDK wraps the app-analytics SDK family: analytics events, crash
// reporting, push messaging and remote configuration. The SDK starts after an
// asynchronous dependency check. That answer and the push token and message
// callbacks arrive on the SDK's own thread; each is handed to the frame loop
// (FrameEventExecutor) before the wrapper changes its own state, writes a
// model field or sends an event, so nothing here is touched from two threads.
//
// A scene singleton. Until the check has succeeded every event and key call
// is dropped with a log line, not queued.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/scene_singleton.h"
#include "services/sdk/app_analytics_sdk.h"

namespace Tavol::Common {

class FireBaseSDK final : public Tavol::Framework::SceneSingleton<FireBaseSDK> {
public:
    // Frame loop. Once per run: a second call while started or starting does nothing.
    void InitBaseFireSdk();
    bool IsStarted() const { return mApp; }

    // Any thread: the push callbacks. They only hand their data to the frame loop.
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const Sdk::PushMessage& message);

    // --- Analytics and crash reports (frame loop)
    void FireBaseReport(std::string_view eventType, const std::vector<Sdk::AnalyticsParameter>& parameters);
    void FireBaseReport(std::string_view eventType, std::string_view parsemKey, std::string_view parsemValue);
    void FireBaseReport(std::string_view eventType, std::string_view parsemKey, double parsemValue);
    void FirebaseAdsLog(std::string_view adsName, std::string_view adResponseId);
    void FirebaseCrashLog(std::string_view message);
    void FirebaseSetUserId(std::string_view userId);
    void SetCrashCustomDeviceIdKey();

    // --- Remote configuration
    void SetDefConfig(std::map<std::string, std::string> defaults) { mDefConfig = std::move(defaults); }
    void InitRemoteConfig();
    std::string GetStringValue(std::string_view key);

    // The JSON of the message's data: one string member per pair in order,
    // the first of a repeated key kept.
    static std::string NotifyDataJson(const Sdk::PushMessage& message);

private:
    void OnDependencies(Sdk::DependencyStatus status);
    void TokenOnFrameLoop(const std::string& token);
    void MessageOnFrameLoop(const Sdk::PushMessage& message);

    bool mApp = false;       // the SDK's default app is ready
    bool mStarting = false;  // the dependency check is running
    std::map<std::string, std::string> mDefConfig;
};

}  // namespace Tavol::Common
