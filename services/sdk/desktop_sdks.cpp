/*
 * Answers the SDK calls locally: analytics and attribution calls become entries in SdkEventLog,
 * crash notes and host requests become log lines, and answers that must come later go through
 * DesktopScheduler. The four Track methods share Event, which merges the super properties, the
 * account id and any running timer into one entry. Generated ids come from StoredGeneratedId; the
 * device id is also mirrored in a file, and both the analytics and the host class read it through
 * DesktopDeviceId.
 */
#include "services/sdk/desktop_sdks.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/utsname.h>
#include <unistd.h>

#include "engine/platform/clock.h"
#include "engine/platform/crypto.h"
#include "engine/platform/device_info.h"
#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"
#include "framework/log_utils.h"
#include "services/sdk/desktop_scheduler.h"
#include "services/sdk/sdk_event_log.h"

namespace Tavol::Sdk {

using Tavol::Framework::Json;
using Tavol::Framework::LogUtils;

// Any non-empty stored value is returned as it is, without a check of its length or digits. When
// no random bytes are to be had the result is empty and nothing is stored, so the next call tries
// again.
std::string StoredGeneratedId(std::string_view key, size_t hexDigits) {
    Engine::KeyValueStore& prefs = Engine::Prefs();
    std::string id = prefs.GetString(key, {});
    if (!id.empty()) return id;
    // Rounded up so that an odd count has enough digits: 5 digits take 3 bytes, which print as 6
    // digits and are cut to 5 below.
    std::vector<unsigned char> bytes((hexDigits + 1) / 2);
    if (!Engine::Crypto::RandomBytes(bytes.data(), bytes.size())) {
        LogUtils::LogError("StoredGeneratedId: no random bytes for " + std::string(key));
        return {};
    }
    // Two digits and the terminating zero that snprintf writes.
    char hex[3];
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof(hex), "%02x", b);
        id += hex;
    }
    id.resize(hexDigits);
    prefs.SetString(key, id);
    return id;
}

namespace {

// Accepts just the form StoredGeneratedId produces for 32 digits. Upper-case digits fail, as does
// a text with a line break still on it.
bool IsDeviceIdText(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

// The store wins over the file, the file over a new id. Whichever is chosen, both places hold it
// afterwards if the writes succeed, so either one can restore the other.
std::string DesktopDeviceId() {
    Engine::KeyValueStore& prefs = Engine::Prefs();
    const std::filesystem::path file = Engine::Files::PersistentDataPath() / DesktopAndroidBridge::kDeviceIdFile;
    // A file that can't be read counts as empty, which fails the length check below. Trailing line
    // breaks and spaces are cut so that a file saved by an editor still matches.
    std::string kept = Engine::Files::ReadFile(file).value_or(std::string());
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r' || kept.back() == ' ')) kept.pop_back();
    const std::string stored = prefs.GetString(DesktopAndroidBridge::kDeviceIdKey, {});
    std::string id;
    if (IsDeviceIdText(stored)) {
        id = stored;
    } else if (IsDeviceIdText(kept)) {
        id = kept;
        LogUtils::LogWarning("DesktopDeviceId: the store had no device id; the one kept in " + file.string() +
                             " is used again");
        prefs.SetString(DesktopAndroidBridge::kDeviceIdKey, id);
    } else {
        // StoredGeneratedId would hand back any non-empty value, so a malformed one has to go
        // before a new id can be made.
        prefs.DeleteKey(DesktopAndroidBridge::kDeviceIdKey);
        id = StoredGeneratedId(DesktopAndroidBridge::kDeviceIdKey, 32);
    }
    // Writes only when the file differs, so a normal start leaves it alone. A failed write is
    // logged and the id is still returned; the next call finds the difference again and retries.
    if (!id.empty() && id != kept && !Engine::Files::WriteFileAtomic(file, id))
        LogUtils::LogError("DesktopDeviceId: could not keep the device id in " + file.string());
    return id;
}

// ---- product analytics ----

void DesktopProductAnalyticsSdk::Init(const ProductAnalyticsConfig& config) {
    SdkEventLog::Append("product_analytics", "init",
                        Json{{"appId", config.appId}, {"serverUrl", config.serverUrl},
                             {"timeZoneOffsetSeconds", config.timeZoneOffsetSeconds}});
}

void DesktopProductAnalyticsSdk::Login(std::string_view accountId) {
    // Kept as a member because each later event and user_set entry carries it, until Logout
    // empties it.
    mAccountId = accountId;
    SdkEventLog::Append("product_analytics", "login", Json{{"accountId", mAccountId}});
}

void DesktopProductAnalyticsSdk::Logout() {
    mAccountId.clear();
    SdkEventLog::Append("product_analytics", "logout");
}

// Builds one log entry for the Track methods. With a super property level = 1, a dynamic level = 2
// and an event property level = 3, the entry has level = 3. Sources that are not JSON objects are
// skipped, and the stored super properties stay unchanged since the merge works on a copy.
void DesktopProductAnalyticsSdk::Event(std::string_view op, std::string_view eventName, const Properties& properties,
                                       Json extra) {
    // Super properties first, dynamic ones over them, the event's own last,
    // as the SDK merges them.
    Json merged = mSuper.is_object() ? mSuper : Json::object();
    if (mDynamic) {
        // The provider runs anew for each event, so its values are those of the moment of
        // tracking.
        const Json dynamic = mDynamic();
        if (dynamic.is_object()) {
            for (const auto& [name, value] : dynamic.items()) merged[name] = value;
        }
    }
    if (properties.is_object()) {
        for (const auto& [name, value] : properties.items()) merged[name] = value;
    }
    // A timer serves one event: started at 12.0 and tracked at 15.5, it adds a duration of 3.5
    // seconds and is removed, so the next event of that name has none. It is set after the merge
    // and so replaces a property of the same name.
    if (auto timed = mTimedEvents.find(eventName); timed != mTimedEvents.end()) {
        merged["#duration"] = Engine::GetClock().MonotonicSeconds() - timed->second;
        mTimedEvents.erase(timed);
    }
    Json fields = std::move(extra);
    if (!fields.is_object()) fields = Json::object();
    // Set after the extra fields, so these three names can't be overridden by a caller's extra.
    fields["event"] = eventName;
    fields["accountId"] = mAccountId;
    fields["properties"] = std::move(merged);
    SdkEventLog::Append("product_analytics", op, fields);
}

void DesktopProductAnalyticsSdk::Track(std::string_view eventName, const Properties& properties) {
    Event("track", eventName, properties, Json::object());
}
void DesktopProductAnalyticsSdk::TrackFirst(std::string_view eventName, const Properties& properties,
                                            std::string_view firstCheckId) {
    // The check id is only recorded; repeated calls with the same id each write an entry.
    Event("track_first", eventName, properties, Json{{"firstCheckId", firstCheckId}});
}
void DesktopProductAnalyticsSdk::TrackUpdatable(std::string_view eventName, std::string_view eventId,
                                                const Properties& properties) {
    // As with the overwriting form below, the event id is only written along: earlier entries are
    // not looked up or changed.
    Event("track_update", eventName, properties, Json{{"eventId", eventId}});
}
void DesktopProductAnalyticsSdk::TrackOverwritable(std::string_view eventName, std::string_view eventId,
                                                   const Properties& properties) {
    Event("track_overwrite", eventName, properties, Json{{"eventId", eventId}});
}

void DesktopProductAnalyticsSdk::TimeEvent(std::string_view eventName) {
    // A second call for the same name restarts the timer. Nothing is logged until the event itself
    // is tracked.
    mTimedEvents[std::string(eventName)] = Engine::GetClock().MonotonicSeconds();
}

void DesktopProductAnalyticsSdk::EnableAutoTrack() { SdkEventLog::Append("product_analytics", "enable_auto_track"); }

void DesktopProductAnalyticsSdk::SetSuperProperties(const Properties& properties) {
    if (!properties.is_object()) return;
    // Merges name by name: names not mentioned keep their values. The change itself writes no
    // entry and shows in the events that follow.
    for (const auto& [name, value] : properties.items()) mSuper[name] = value;
}

void DesktopProductAnalyticsSdk::UnsetSuperProperty(std::string_view name) { mSuper.erase(std::string(name)); }

// Shared by UserSet, UserSetOnce and UserAdd, which differ only in op. The properties are logged
// as given, without the super properties.
void DesktopProductAnalyticsSdk::User(std::string_view op, const Properties& properties) {
    SdkEventLog::Append("product_analytics", op, Json{{"accountId", mAccountId}, {"properties", properties}});
}

void DesktopProductAnalyticsSdk::UserUnset(const std::vector<std::string>& names) {
    SdkEventLog::Append("product_analytics", "user_unset", Json{{"names", names}});
}
void DesktopProductAnalyticsSdk::UserDelete() { SdkEventLog::Append("product_analytics", "user_del"); }
void DesktopProductAnalyticsSdk::UserAppend(std::string_view name, const Properties& list) {
    SdkEventLog::Append("product_analytics", "user_append", Json{{"name", name}, {"list", list}});
}
void DesktopProductAnalyticsSdk::UserUniqAppend(std::string_view name, const Properties& list) {
    SdkEventLog::Append("product_analytics", "user_uniq_append", Json{{"name", name}, {"list", list}});
}

std::string DesktopProductAnalyticsSdk::GetDeviceId() const {
    return DesktopDeviceId();
}
// Unlike the device id this one has no copy in a file, so a lost store leads to a new distinct id.
std::string DesktopProductAnalyticsSdk::GetDistinctId() const { return StoredGeneratedId(kDistinctIdKey, 32); }

std::string DesktopProductAnalyticsSdk::GetLocalRegion() const {
    // "pt_BR.UTF-8" -> "BR"
    const std::string locale = DesktopAndroidBridge().GetLocaleLanguage();
    // For "pt_BR.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters are
    // taken from position 3. A locale without an underscore, such as "C" or the fallback "en",
    // gives an empty region.
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return {};
    const size_t end = locale.find_first_of(".@", underscore);
    return locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
}

// ---- app analytics ----

void DesktopAppAnalyticsSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    // The lambda holds only the callback and not this object, so the answer comes even if the SDK
    // object is gone by then.
    DesktopScheduler::Shared().After(0.0, [onDone = std::move(onDone)] {
        if (onDone) onDone(DependencyStatus::Available);
    });
}

void DesktopAppAnalyticsSdk::LogEvent(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) {
    // Events logged while collection is off are dropped, not queued for later.
    if (!mCollecting) return;
    Json params = Json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        // The visit stores the value under the type the variant holds, so numbers stay numbers in
        // the log. A name given twice keeps its last value.
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    SdkEventLog::Append("app_analytics", "log_event", Json{{"event", eventName}, {"parameters", params}});
}

void DesktopAppAnalyticsSdk::CrashLog(std::string_view message) {
    // Crash notes go to the ordinary log, not to the SDK event log.
    LogUtils::Log("crash log: " + std::string(message));
}
void DesktopAppAnalyticsSdk::SetCrashCustomKey(std::string_view key, std::string_view value) {
    LogUtils::Log("crash key: " + std::string(key) + " = " + std::string(value));
}
void DesktopAppAnalyticsSdk::SetCrashUserId(std::string_view userId) {
    LogUtils::Log("crash user id: " + std::string(userId));
}

void DesktopAppAnalyticsSdk::SetPushCallbacks(std::function<void(const std::string&)> onToken,
                                              std::function<void(const PushMessage&)> onMessage) {
    mOnToken = std::move(onToken);
    mOnMessage = std::move(onMessage);
}

std::optional<std::string> DesktopAppAnalyticsSdk::GetRemoteConfigString(std::string_view key,
                                                                         std::string& error) const {
    // Only the defaults are consulted. A key without one gives nullopt with an empty error, so
    // callers can't rely on the error text to notice a missing key.
    error.clear();
    if (auto found = mDefaults.find(key); found != mDefaults.end()) return found->second;
    return std::nullopt;
}

// ---- attribution ----

void DesktopAttributionSdk::AddSessionCallbackParameter(std::string_view key, std::string_view value) {
    // Setting a key again replaces its value. The entries written by Start and the event methods
    // contain the set as it stands at that call, so a parameter added later is absent from earlier
    // ones.
    mSessionParameters[std::string(key)] = value;
}

void DesktopAttributionSdk::Start(const AttributionConfig& config) {
    // Opens GetAdid, which answers empty before this. The tracking methods don't look at the flag
    // and log in either case.
    mStarted = true;
    SdkEventLog::Append("attribution", "start",
                        Json{{"appToken", config.appToken},
                             {"environment", config.production ? "production" : "sandbox"},
                             {"sessionParameters", mSessionParameters}});
}

void DesktopAttributionSdk::TrackEvent(std::string_view token) {
    SdkEventLog::Append("attribution", "event", Json{{"token", token}, {"sessionParameters", mSessionParameters}});
}

void DesktopAttributionSdk::TrackRevenueEvent(std::string_view token, double amount, std::string_view currency) {
    SdkEventLog::Append("attribution", "event",
                        Json{{"token", token}, {"revenue", amount}, {"currency", currency},
                             {"sessionParameters", mSessionParameters}});
}

void DesktopAttributionSdk::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    SdkEventLog::Append("attribution", "ad_revenue",
                        Json{{"source", revenue.source}, {"revenue", revenue.revenue}, {"currency", revenue.currency},
                             {"network", revenue.network}, {"adUnit", revenue.adUnit},
                             {"placement", revenue.placement}});
}

std::string DesktopAttributionSdk::GetAdid() const {
    return mStarted ? StoredGeneratedId(kAdidKey, 32) : std::string();
}

void DesktopAttributionSdk::GetGoogleAdId(std::function<void(const std::string& adId)> onAnswer) {
    DesktopScheduler::Shared().After(0.0, [onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer(std::string(kZeroAdvertisingId));
    });
}

// ---- review ----

void DesktopReviewSdk::RequestReviewFlow(std::function<void(bool ok, const std::string& error)> onDone) {
    // The scheduler may outlive this object, so the action holds a weak token and checks it before
    // touching any member. If the object is gone, onDone is not called.
    std::weak_ptr<int> alive = mAlive;
    DesktopScheduler::Shared().After(0.0, [this, alive, onDone = std::move(onDone)] {
        if (alive.expired()) return;
        // Set before the callback, so onDone may call LaunchReviewFlow directly.
        mHaveFlow = true;
        if (onDone) onDone(true, {});
    });
}

// Uses up the requested flow: a second launch without a new request answers false, and so does a
// launch in the same frame as the request, whose answer is still pending. The result is captured
// by value, so the callback needs nothing from this object.
void DesktopReviewSdk::LaunchReviewFlow(std::function<void(bool ok)> onDone) {
    const bool ok = mHaveFlow;
    mHaveFlow = false;
    LogUtils::Log(ok ? "DesktopReviewSdk: review flow shown" : "DesktopReviewSdk: no review flow requested");
    DesktopScheduler::Shared().After(0.0, [ok, onDone = std::move(onDone)] {
        if (onDone) onDone(ok);
    });
}

// ---- host ----

void DesktopAndroidBridge::MoveTaskToBack() { LogUtils::Log("DesktopAndroidBridge: MoveTaskToBack"); }

std::string DesktopAndroidBridge::GetLocaleLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset. The whole value is returned, such as
        // "pt_BR.UTF-8", and not just the language; GetLocalRegion depends on that.
        if (value && *value) return value;
    }
    return "en";
}

std::optional<std::string> DesktopAndroidBridge::StoreWebPage(std::string_view marketUrl) {
    constexpr std::string_view kMarket = "market://details?id=";
    if (!marketUrl.starts_with(kMarket)) return std::nullopt;
    const std::string_view id = marketUrl.substr(kMarket.size());
    if (id.empty()) return std::nullopt;
    // The id goes into the web address unescaped, so other characters are refused: an id of
    // "a.b&x=1" fails at the '&', which would otherwise start another query parameter.
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok) return std::nullopt;
    }
    return "https://play.google.com/store/apps/details?id=" + std::string(id);
}

bool DesktopAndroidBridge::OpenUrl(const std::string& url) {
    // Wider than the prefix StoreWebPage accepts, so store addresses of another kind, such as a
    // search, are refused here and never reach the desktop opener.
    if (url.starts_with("market:")) {
        const std::optional<std::string> page = StoreWebPage(url);
        if (!page) {
            LogUtils::LogWarning("DesktopAndroidBridge: not a store page address: " + url);
            return false;
        }
        return Engine::DeviceInfo::OpenURL(*page);
    }
    return Engine::DeviceInfo::OpenURL(url);
}

bool DesktopAndroidBridge::CallStatic(const std::string& className, const std::string& method,
                                      const std::vector<std::string>& args, std::string& error) {
    // Names must match exactly and the call must have no arguments; otherwise control falls
    // through to the error text.
    if (className == "com.tavol.quillamar.free.game.PlatformFunction" && args.empty()) {
        if (method == "MoveTaskToBack") {
            MoveTaskToBack();
            return true;
        }
        // True means that the method exists. This call has no way to return a value; the answers
        // themselves come from the typed methods of the same names.
        if (method == "IsNotchInScreen" || method == "GetAndroidVersion") return true;
    }
    error = "no host method " + className + "." + method + " with " + std::to_string(args.size()) +
            " argument(s) on this desktop";
    return false;
}

std::string DesktopAndroidBridge::OperatingSystem() {
    struct utsname name {};
    if (uname(&name) != 0) return {};
    return std::string(name.sysname) + " " + name.release;
}

std::string DesktopAndroidBridge::DeviceName() {
    // The zeroed buffer and the length of one less keep a terminating zero at the end even when a
    // long host name is cut off.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return {};
    return host;
}

}  // namespace Tavol::Sdk
