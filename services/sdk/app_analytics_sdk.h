#pragma once
// The app-analytics SDK family: an asynchronous dependency check, analytics
// events, crash-report lines and keys, push messaging and remote
// configuration. The dependency answer and the push callbacks may arrive on
// the SDK's own thread: whoever receives them hands them to the frame loop
// (FrameEventExecutor) before touching shared state.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Tavol::Sdk {

enum class DependencyStatus { Available = 0, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                              UnavailablePermission, UnavailableUpdating, UnavailableUpdaterequired, UnavailableOther };

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;
};

struct PushMessage {
    std::string from;
    std::vector<std::pair<std::string, std::string>> data;  // in the message's order, duplicates possible
};

class IAppAnalyticsSdk {
public:
    virtual ~IAppAnalyticsSdk() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;

    virtual void LogEvent(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool on) = 0;

    virtual void CrashLog(std::string_view message) = 0;
    virtual void SetCrashCustomKey(std::string_view key, std::string_view value) = 0;
    virtual void SetCrashUserId(std::string_view userId) = 0;

    virtual void SetTokenRegistrationOnInitEnabled(bool on) = 0;
    virtual void SetPushCallbacks(std::function<void(const std::string& token)> onToken,
                                  std::function<void(const PushMessage& message)> onMessage) = 0;

    virtual void SetRemoteConfigDefaults(const std::map<std::string, std::string>& defaults) = 0;
    virtual void FetchAndActivateRemoteConfig() = 0;
    // nullopt when the key has no value or the SDK failed (the reason in `error`).
    virtual std::optional<std::string> GetRemoteConfigString(std::string_view key, std::string& error) const = 0;
};

}  // namespace Tavol::Sdk
