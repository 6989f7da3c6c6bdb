/*
 * Starts the app-analytics SDK and passes events, crash keys, push tokens and push messages
 * between it and the game. InitBaseFireSdk asks for the dependency check, and OnDependencies
 * finishes the start on the frame loop and sets mApp, the flag that the reporting calls and
 * GetStringValue test first. Tokens and messages take the same hop to the frame loop and are then
 * written to the player state, where they wait if nobody is logged in. With a logged-in player
 * they go out at once, the token as an event and the message through Platform::OnReportEvent, and
 * the stored copy is emptied.
 */
#include "framework/architecture_locator.h"
#include "services/fire_base_sdk.h"

#include "config/app_config.h"
#include "framework/frame_event_executor.h"
#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/sdk/sdk_layers.h"
#include "services/fire_base_token_event.h"

namespace Tavol::Common {

using Tavol::Framework::FrameEventExecutor;
using Tavol::Framework::LogUtils;

namespace {
constexpr std::string_view kUninstallTrackingKey = "af-uinstall-tracking";
}

// mStarting covers the time between the request and its answer, when mApp is still false. Without
// it, a second call in that gap would start a second check.
void FireBaseSDK::InitBaseFireSdk() {
    if (mApp || mStarting) return;
    mStarting = true;
    // The answer may come on the SDK's thread; the driver that drains the
    // hand-over queue must exist before it does.
    FrameEventExecutor::Instance();
    Sdk::SdkLayers::AppAnalytics().CheckAndFixDependencies([](Sdk::DependencyStatus status) {
        FrameEventExecutor::ExecuteInUpdate([status] { FireBaseSDK::Instance()->OnDependencies(status); });
    });
}

// Clearing mStarting before the status test means a failed check leaves both flags false, so a
// later InitBaseFireSdk call can try again.
void FireBaseSDK::OnDependencies(Sdk::DependencyStatus status) {
    mStarting = false;
    if (status != Sdk::DependencyStatus::Available) {
        LogUtils::LogError("Could not resolve all Firebase dependencies: status " +
                           std::to_string(static_cast<int>(status)));
        return;
    }
    // Default values must have been given through SetDefConfig by now, because this is the only
    // place in the start sequence that hands them to the SDK.
    InitRemoteConfig();
    // Must be set before SetCrashCustomDeviceIdKey below, which drops its key while mApp is false.
    mApp = true;
    Sdk::IAppAnalyticsSdk& sdk = Sdk::SdkLayers::AppAnalytics();
    sdk.SetTokenRegistrationOnInitEnabled(true);
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.SetPushCallbacks([](const std::string& token) { FireBaseSDK::OnTokenReceived(token); },
                         [](const Sdk::PushMessage& message) { FireBaseSDK::OnMessageReceived(message); });
    SetCrashCustomDeviceIdKey();
}

void FireBaseSDK::OnTokenReceived(const std::string& token) {
    // The token is captured by value because the lambda runs later, when the caller's reference
    // may no longer be valid. OnMessageReceived copies its message for the same reason.
    FrameEventExecutor::ExecuteInUpdate([token] { FireBaseSDK::Instance()->TokenOnFrameLoop(token); });
}

void FireBaseSDK::OnMessageReceived(const Sdk::PushMessage& message) {
    FrameEventExecutor::ExecuteInUpdate([message] { FireBaseSDK::Instance()->MessageOnFrameLoop(message); });
}

// The token is stored before the login check, so one that arrives early is there for the login to
// pick up. The logged-in path empties the field again, which keeps a later login from finding the
// same token.
void FireBaseSDK::TokenOnFrameLoop(const std::string& token) {
    IPlayerStateSource& player = PlayerState::Get();
    player.SetFirebaseMessiagingToken(token);
    if (!player.IsUserLogin()) return;  // the login sends it
    if (Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get()) {
        architecture->SendEvent(WebReportFireBaseTokenEvent{token});
    }
    player.SetFirebaseMessiagingToken("");
}

// An ordered_json keeps the members in insertion order, where the plain json type would sort them
// by key. The pairs a=1, b=2, a=3 give {"a":"1","b":"2"}.
std::string FireBaseSDK::NotifyDataJson(const Sdk::PushMessage& message) {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [key, value] : message.data) {
        if (!data.contains(key)) data[key] = value;
    }
    return data.dump();
}

void FireBaseSDK::MessageOnFrameLoop(const Sdk::PushMessage& message) {
    if (!message.from.empty()) {
        LogUtils::Log("Firebase message: " + std::to_string(message.data.size()) + " data pairs from " + message.from);
    }
    if (message.data.empty()) return;
    // The whole list is searched before anything is stored, so the marker key silences the message
    // wherever it stands among the pairs and whatever its value is.
    for (const auto& [key, value] : message.data) {
        if (key == kUninstallTrackingKey) return;  // the attribution service's silent message
    }
    const std::string json = NotifyDataJson(message);
    IPlayerStateSource& player = PlayerState::Get();
    player.SetFirebaseNotifyData(json);
    if (!player.IsUserLogin()) return;  // the login reply reports it
    // The final true also sends the report to app analytics, so this call comes back into
    // FireBaseReport with the JSON as the parameter's value.
    Platform::Instance()->OnReportEvent(ReportEvent::FirebaseNotify, ReportKey::json, json, "", "", "", true);
    player.SetFirebaseNotifyData("");
}

// The two overloads below wrap their single key and value in a one-element list and end here, so
// the mApp test and the logging stay in one place.
void FireBaseSDK::FireBaseReport(std::string_view eventType, const std::vector<Sdk::AnalyticsParameter>& parameters) {
    if (!mApp) {
        LogUtils::Log("Firebase app is missing; event dropped: " + std::string(eventType));
        return;
    }
    LogUtils::Log("Firebase report: " + std::string(eventType));
    Sdk::SdkLayers::AppAnalytics().LogEvent(eventType, parameters);
}

void FireBaseSDK::FireBaseReport(std::string_view eventType, std::string_view parsemKey, std::string_view parsemValue) {
    FireBaseReport(eventType, {Sdk::AnalyticsParameter{std::string(parsemKey), std::string(parsemValue)}});
}

void FireBaseSDK::FireBaseReport(std::string_view eventType, std::string_view parsemKey, double parsemValue) {
    FireBaseReport(eventType, {Sdk::AnalyticsParameter{std::string(parsemKey), parsemValue}});
}

void FireBaseSDK::FirebaseAdsLog(std::string_view adsName, std::string_view adResponseId) {
    if (!mApp) {
        LogUtils::Log("Firebase app is missing; crash key dropped: " + std::string(adsName));
        return;
    }
    Sdk::SdkLayers::AppAnalytics().SetCrashCustomKey(adsName, adResponseId);
}

void FireBaseSDK::FirebaseCrashLog(std::string_view message) {
    if (!mApp) {
        LogUtils::Log("Firebase app is missing; crash line dropped");
        return;
    }
    Sdk::SdkLayers::AppAnalytics().CrashLog(message);
}

void FireBaseSDK::FirebaseSetUserId(std::string_view userId) {
    if (!mApp) {
        LogUtils::Log("Firebase app is missing; user id dropped");
        return;
    }
    Sdk::SdkLayers::AppAnalytics().SetCrashUserId(userId);
}

void FireBaseSDK::SetCrashCustomDeviceIdKey() {
    if (!mApp) {
        LogUtils::Log("Firebase app is missing; device id key dropped");
        return;
    }
    // The system name is put in front of the key, so a system named "X" would report under
    // "X_deviceId".
    const std::string key = std::string(AppConfig::GetSystemName()) + "_deviceId";
    Sdk::SdkLayers::AppAnalytics().SetCrashCustomKey(key, PlayerState::Get().DeviceId());
}

// Defaults go in before the fetch so that lookups have values to fall back on. With no defaults
// set, the fetch is skipped as well. There is no mApp test here because OnDependencies calls this
// before it sets the flag.
void FireBaseSDK::InitRemoteConfig() {
    if (mDefConfig.empty()) return;
    Sdk::IAppAnalyticsSdk& sdk = Sdk::SdkLayers::AppAnalytics();
    sdk.SetRemoteConfigDefaults(mDefConfig);
    sdk.FetchAndActivateRemoteConfig();
}

// An empty result can mean a value that is really empty, a failed lookup or an SDK that has not
// started. Only the log line tells them apart, so callers that care must check IsStarted first.
std::string FireBaseSDK::GetStringValue(std::string_view key) {
    std::string error;
    std::optional<std::string> value;
    if (mApp) {
        value = Sdk::SdkLayers::AppAnalytics().GetRemoteConfigString(key, error);
    } else {
        error = "the app is not started";
    }
    if (!value) {
        LogUtils::LogFormat("firebase remote config get string value is Error! key = {0}, message = {1}", key, error);
        return {};
    }
    return *value;
}

}  // namespace Tavol::Common
