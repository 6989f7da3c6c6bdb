/*
 * Stands in for the platform SDKs in tests: instead of reaching a service, a call is written as
 * one line of text, name first and arguments after it, and the test reads the lines back by
 * prefix. Calls that would answer later only store their callback; nothing comes back until the
 * test plays the service's part through an Answer or Fire method. Queries answer from values the
 * test has set beforehand. Install builds the whole set and hands it to SdkLayers, so code that
 * goes through the layers reaches these recorders.
 */
#include "tests/support/recording_sdks.h"

#include <algorithm>

#include <charconv>

namespace Tavol::Sdk {
namespace {

// Compact JSON on a single line, with non-ASCII text left as it is. The replace handler turns
// invalid UTF-8 into the replacement character; the default handler would throw in the middle of a
// recorded call.
std::string Dump(const Properties& properties) {
    return properties.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest text that reads back as the same double, whatever the locale: 0.5 gives "0.5" and
// 3.0 gives "3". The longest such text has 24 characters, so 32 bytes suffice.
std::string Number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminating zero, so the end has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

// Puts one space before each argument and quotes nothing: "Ads.CreateBanner" with "u1" gives
// "Ads.CreateBanner u1", and an empty argument still leaves its space. The views may point at
// temporaries such as Dump's result, since the text is copied before the caller's expression ends.
std::string Call(std::string_view name, std::initializer_list<std::string_view> args = {}) {
    std::string text(name);
    for (std::string_view arg : args) {
        text += ' ';
        text += arg;
    }
    return text;
}

}  // namespace

// Matches the start of the line, not a whole name: "ProductAnalytics.Track" also finds TrackFirst
// and TrackUpdatable, while a trailing space keeps to Track alone. Calls come back as copies in
// the order they were made, and an empty prefix returns the whole log.
std::vector<std::string> SdkCallLog::CallsOf(std::string_view prefix) const {
    std::vector<std::string> calls;
    for (const std::string& call : mCalls) {
        if (call.starts_with(prefix)) calls.push_back(call);
    }
    return calls;
}

// ---- ads ----

void RecordingAdSdk::AnswerInitialize(bool success) {
    // Set before the callback runs, so code called from it already finds the new state.
    mInitialized = success;
    // The slot is emptied before the call. A callback that calls Initialize again therefore keeps
    // its new callback, and a second answer with nothing waiting does nothing.
    if (auto done = std::exchange(mOnInitialized, nullptr)) done(success);
}
// The test's side of the ad state, so it is not logged. Readiness belongs to the pair of format
// and unit id: one id can be ready in one format and not in another.
void RecordingAdSdk::SetReady(AdFormat format, const std::string& unitId, bool ready) {
    if (ready) mReady.insert({format, unitId});
    else mReady.erase({format, unitId});
}
void RecordingAdSdk::SetSdkKey(std::string_view key) { mLog->Add(Call("Ads.SetSdkKey", {key})); }
void RecordingAdSdk::SetUserId(std::string_view userId) { mLog->Add(Call("Ads.SetUserId", {userId})); }
void RecordingAdSdk::SetVerboseLogging(bool on) { mLog->Add(Call("Ads.SetVerboseLogging", {on ? "true" : "false"})); }
void RecordingAdSdk::SetListener(std::weak_ptr<IAdSdkListener> listener) {
    mLog->Add("Ads.SetListener");
    // Held weakly: registering here does not keep the listener alive.
    mListener = std::move(listener);
}
// Success is not reported here; the callback waits for AnswerInitialize. Calling this twice before
// an answer drops the first callback.
void RecordingAdSdk::Initialize(std::function<void(bool)> onComplete) {
    mLog->Add("Ads.Initialize");
    mOnInitialized = std::move(onComplete);
}
// Leaves no line in the log, so polling for readiness does not disturb a check of the recorded
// calls.
bool RecordingAdSdk::IsAdReady(AdFormat format, const std::string& unitId) const {
    return mReady.contains({format, unitId});
}
// Loading makes nothing ready and tells the listener nothing; the test follows up with SetReady.
void RecordingAdSdk::LoadAd(AdFormat format, const std::string& unitId) {
    mLog->Add(Call("Ads.LoadAd", {AdFormatName(format), unitId}));
}
// Showing does not use the ad up: it stays ready until SetReady turns it off.
void RecordingAdSdk::ShowAd(AdFormat format, const std::string& unitId) {
    mLog->Add(Call("Ads.ShowAd", {AdFormatName(format), unitId}));
}
void RecordingAdSdk::CreateBanner(const std::string& unitId) { mLog->Add(Call("Ads.CreateBanner", {unitId})); }
void RecordingAdSdk::StartBannerAutoRefresh(const std::string& unitId) {
    mLog->Add(Call("Ads.StartBannerAutoRefresh", {unitId}));
}
void RecordingAdSdk::StopBannerAutoRefresh(const std::string& unitId) {
    mLog->Add(Call("Ads.StopBannerAutoRefresh", {unitId}));
}
void RecordingAdSdk::ShowBanner(const std::string& unitId) { mLog->Add(Call("Ads.ShowBanner", {unitId})); }
void RecordingAdSdk::HideBanner(const std::string& unitId) { mLog->Add(Call("Ads.HideBanner", {unitId})); }

// ---- product analytics ----

void RecordingProductAnalyticsSdk::Init(const ProductAnalyticsConfig& config) {
    mLog->Add(Call("ProductAnalytics.Init", {config.appId, config.serverUrl}));
}
void RecordingProductAnalyticsSdk::Login(std::string_view accountId) { mLog->Add(Call("ProductAnalytics.Login", {accountId})); }
void RecordingProductAnalyticsSdk::Logout() { mLog->Add("ProductAnalytics.Logout"); }
// Logs only the properties passed in. Super properties, fixed or dynamic, are not merged into the
// line.
void RecordingProductAnalyticsSdk::Track(std::string_view eventName, const Properties& properties) {
    mLog->Add(Call("ProductAnalytics.Track", {eventName, Dump(properties)}));
}
void RecordingProductAnalyticsSdk::TrackFirst(std::string_view eventName, const Properties& properties,
                                              std::string_view firstCheckId) {
    // The check id comes after the JSON here, whereas TrackUpdatable and TrackOverwritable put
    // their event id before it. Expected lines in tests depend on this order.
    mLog->Add(Call("ProductAnalytics.TrackFirst", {eventName, Dump(properties), firstCheckId}));
}
void RecordingProductAnalyticsSdk::TrackUpdatable(std::string_view eventName, std::string_view eventId,
                                                  const Properties& properties) {
    mLog->Add(Call("ProductAnalytics.TrackUpdatable", {eventName, eventId, Dump(properties)}));
}
void RecordingProductAnalyticsSdk::TrackOverwritable(std::string_view eventName, std::string_view eventId,
                                                     const Properties& properties) {
    mLog->Add(Call("ProductAnalytics.TrackOverwritable", {eventName, eventId, Dump(properties)}));
}
void RecordingProductAnalyticsSdk::TimeEvent(std::string_view eventName) {
    mLog->Add(Call("ProductAnalytics.TimeEvent", {eventName}));
}
void RecordingProductAnalyticsSdk::EnableAutoTrack() { mLog->Add("ProductAnalytics.EnableAutoTrack"); }
void RecordingProductAnalyticsSdk::SetSuperProperties(const Properties& properties) {
    mLog->Add(Call("ProductAnalytics.SetSuperProperties", {Dump(properties)}));
    // Merges name by name: {"a":1} followed by {"a":2,"b":3} leaves a=2 and b=3. Anything but an
    // object is logged but not merged; an array would otherwise add its indexes as names.
    if (properties.is_object()) {
        for (const auto& [name, value] : properties.items()) mSuper[name] = value;
    }
}
void RecordingProductAnalyticsSdk::UnsetSuperProperty(std::string_view name) {
    mLog->Add(Call("ProductAnalytics.UnsetSuperProperty", {name}));
    // A name that is not set is no error; the call is logged all the same.
    mSuper.erase(std::string(name));
}
void RecordingProductAnalyticsSdk::ClearSuperProperties() {
    mLog->Add("ProductAnalytics.ClearSuperProperties");
    // An empty object, not null: erasing by name from a null JSON value throws, which would break
    // UnsetSuperProperty after a clear.
    mSuper = Properties::object();
}
void RecordingProductAnalyticsSdk::SetDynamicSuperProperties(std::function<Properties()> provider) {
    mLog->Add("ProductAnalytics.SetDynamicSuperProperties");
    // Stored without being called, so setting a provider does not evaluate it.
    mDynamic = std::move(provider);
}
void RecordingProductAnalyticsSdk::UserSet(const Properties& properties) {
    mLog->Add(Call("ProductAnalytics.UserSet", {Dump(properties)}));
}
void RecordingProductAnalyticsSdk::UserSetOnce(const Properties& properties) {
    mLog->Add(Call("ProductAnalytics.UserSetOnce", {Dump(properties)}));
}
void RecordingProductAnalyticsSdk::UserAdd(const Properties& properties) {
    mLog->Add(Call("ProductAnalytics.UserAdd", {Dump(properties)}));
}
void RecordingProductAnalyticsSdk::UserUnset(const std::vector<std::string>& names) {
    // The names become a JSON array, so "a" and "b" are logged as ["a","b"].
    mLog->Add(Call("ProductAnalytics.UserUnset", {Dump(Properties(names))}));
}
void RecordingProductAnalyticsSdk::UserDelete() { mLog->Add("ProductAnalytics.UserDelete"); }
void RecordingProductAnalyticsSdk::UserAppend(std::string_view name, const Properties& list) {
    mLog->Add(Call("ProductAnalytics.UserAppend", {name, Dump(list)}));
}
void RecordingProductAnalyticsSdk::UserUniqAppend(std::string_view name, const Properties& list) {
    mLog->Add(Call("ProductAnalytics.UserUniqAppend", {name, Dump(list)}));
}
void RecordingProductAnalyticsSdk::Flush() { mLog->Add("ProductAnalytics.Flush"); }

// ---- app analytics ----

void RecordingAppAnalyticsSdk::AnswerDependencies(DependencyStatus status) {
    if (auto done = std::exchange(mOnDependencies, nullptr)) done(status);
}
void RecordingAppAnalyticsSdk::FireToken(const std::string& token) const {
    // The callback stays in place, unlike those of the Answer methods, so a test can deliver
    // several tokens. Before SetPushCallbacks this does nothing.
    if (mOnToken) mOnToken(token);
}
void RecordingAppAnalyticsSdk::FireMessage(const PushMessage& message) const {
    if (mOnMessage) mOnMessage(message);
}
void RecordingAppAnalyticsSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    mLog->Add("AppAnalytics.CheckAndFixDependencies");
    mOnDependencies = std::move(onDone);
}
void RecordingAppAnalyticsSdk::LogEvent(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) {
    std::string text = Call("AppAnalytics.LogEvent", {eventName});
    for (const AnalyticsParameter& parameter : parameters) {
        text += ' ' + parameter.name + '=';
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                // Whatever is not a string goes through double, so an integer 3 and a 3.0 read
                // alike in the log.
                if constexpr (std::is_same_v<V, std::string>) text += value;
                else text += Number(static_cast<double>(value));
            },
            parameter.value);
    }
    mLog->Add(std::move(text));
}
void RecordingAppAnalyticsSdk::SetAnalyticsCollectionEnabled(bool on) {
    mLog->Add(Call("AppAnalytics.SetAnalyticsCollectionEnabled", {on ? "true" : "false"}));
}
void RecordingAppAnalyticsSdk::CrashLog(std::string_view message) { mLog->Add(Call("AppAnalytics.CrashLog", {message})); }
void RecordingAppAnalyticsSdk::SetCrashCustomKey(std::string_view key, std::string_view value) {
    mLog->Add(Call("AppAnalytics.SetCrashCustomKey", {key, value}));
}
void RecordingAppAnalyticsSdk::SetCrashUserId(std::string_view userId) {
    mLog->Add(Call("AppAnalytics.SetCrashUserId", {userId}));
}
void RecordingAppAnalyticsSdk::SetTokenRegistrationOnInitEnabled(bool on) {
    mLog->Add(Call("AppAnalytics.SetTokenRegistrationOnInitEnabled", {on ? "true" : "false"}));
}
void RecordingAppAnalyticsSdk::SetPushCallbacks(std::function<void(const std::string&)> onToken,
                                                std::function<void(const PushMessage&)> onMessage) {
    mLog->Add("AppAnalytics.SetPushCallbacks");
    mOnToken = std::move(onToken);
    mOnMessage = std::move(onMessage);
}
void RecordingAppAnalyticsSdk::SetRemoteConfigDefaults(const std::map<std::string, std::string>&) {
    // The defaults are neither logged nor kept, so GetRemoteConfigString does not fall back on
    // them.
    mLog->Add("AppAnalytics.SetRemoteConfigDefaults");
}
void RecordingAppAnalyticsSdk::FetchAndActivateRemoteConfig() { mLog->Add("AppAnalytics.FetchAndActivateRemoteConfig"); }
// Reports "no value, no error" for every key, even after a fetch, so callers take their path for
// an absent value.
std::optional<std::string> RecordingAppAnalyticsSdk::GetRemoteConfigString(std::string_view key,
                                                                           std::string& error) const {
    mLog->Add(Call("AppAnalytics.GetRemoteConfigString", {key}));
    error.clear();
    return std::nullopt;
}

// ---- attribution ----

void RecordingAttributionSdk::AnswerGoogleAdId(const std::string& adId) {
    // Takes the whole list before calling anyone. A waiter that asks again joins a new list for
    // the next answer; appending to the list being walked would invalidate the loop.
    auto waiters = std::exchange(mAdIdWaiters, {});
    for (auto& waiter : waiters) {
        if (waiter) waiter(adId);
    }
}
void RecordingAttributionSdk::AddSessionCallbackParameter(std::string_view key, std::string_view value) {
    mLog->Add(Call("Attribution.AddSessionCallbackParameter", {key, value}));
}
void RecordingAttributionSdk::Start(const AttributionConfig& config) {
    mLog->Add(Call("Attribution.Start", {config.appToken, config.production ? "production" : "sandbox"}));
}
void RecordingAttributionSdk::TrackEvent(std::string_view token) { mLog->Add(Call("Attribution.TrackEvent", {token})); }
void RecordingAttributionSdk::TrackRevenueEvent(std::string_view token, double amount, std::string_view currency) {
    mLog->Add(Call("Attribution.TrackRevenueEvent", {token, Number(amount), currency}));
}
void RecordingAttributionSdk::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    mLog->Add(Call("Attribution.TrackAdRevenue", {revenue.source, Number(revenue.revenue), revenue.currency}));
}
void RecordingAttributionSdk::GetGoogleAdId(std::function<void(const std::string&)> onAnswer) {
    mLog->Add("Attribution.GetGoogleAdId");
    // A queue, not a single slot: callers that ask before the answer all receive it, in the order
    // they asked.
    mAdIdWaiters.push_back(std::move(onAnswer));
}

// ---- store ----

void RecordingStoreSdk::AnswerInitialized() {
    mInitialized = true;
    // The listener is kept, so each further answer notifies it again. If it is already gone, only
    // the flag changes.
    if (auto listener = mListener.lock()) listener->OnInitialized();
}
void RecordingStoreSdk::Initialize(const std::vector<StoreProductDefinition>& products,
                                   std::weak_ptr<IStoreListener> listener) {
    std::string text = "Store.Initialize";
    for (const StoreProductDefinition& product : products) {
        // Two products might read "Store.Initialize coins:consumable noads:nonconsumable"; every
        // type other than Consumable gets the second label.
        text += ' ' + product.id + (product.type == StoreProductType::Consumable ? ":consumable" : ":nonconsumable");
    }
    mLog->Add(std::move(text));
    mListener = std::move(listener);
}
// Not logged. Returns a copy of the first product with this id.
std::optional<StoreProduct> RecordingStoreSdk::FindProduct(std::string_view productId) const {
    for (const StoreProduct& product : mProducts) {
        if (product.id == productId) return product;
    }
    return std::nullopt;
}
// Only logs: no outcome reaches the listener from here.
void RecordingStoreSdk::InitiatePurchase(std::string_view productId, std::string_view developerPayload) {
    mLog->Add(Call("Store.InitiatePurchase", {productId, developerPayload}));
}
void RecordingStoreSdk::ConfirmPendingPurchase(std::string_view productId) {
    mLog->Add(Call("Store.ConfirmPendingPurchase", {productId}));
}

// ---- review ----

void RecordingReviewSdk::AnswerRequest(bool ok, const std::string& error) {
    // Request and launch have separate slots, so a test can let the request succeed and the launch
    // fail. Each answer is used once.
    if (auto done = std::exchange(mOnRequest, nullptr)) done(ok, error);
}
void RecordingReviewSdk::AnswerLaunch(bool ok) {
    if (auto done = std::exchange(mOnLaunch, nullptr)) done(ok);
}
void RecordingReviewSdk::RequestReviewFlow(std::function<void(bool, const std::string&)> onDone) {
    mLog->Add("Review.RequestReviewFlow");
    mOnRequest = std::move(onDone);
}
void RecordingReviewSdk::LaunchReviewFlow(std::function<void(bool)> onDone) {
    mLog->Add("Review.LaunchReviewFlow");
    mOnLaunch = std::move(onDone);
}

// ---- host ----

std::string RecordingAndroidBridge::DeviceUniqueIdentifier() {
    mLog->Add("Bridge.DeviceUniqueIdentifier");
    // Must come before the index is worked out: with no ids, size() - 1 would wrap round to a huge
    // number.
    if (deviceIds.empty()) return {};
    // Successive reads walk through the list and then stay on its last id: with two ids the
    // indexes are 0, 1, 1 and so on. This lets a test change the identifier between reads.
    const size_t index = std::min(mDeviceIdReads++, deviceIds.size() - 1);
    return deviceIds[index];
}
bool RecordingAndroidBridge::IsNotchInScreen() {
    mLog->Add("Bridge.IsNotchInScreen");
    // Read at the time of the call, so a test can change the value between calls; the same holds
    // for the other device values below.
    return notch;
}
void RecordingAndroidBridge::MoveTaskToBack() { mLog->Add("Bridge.MoveTaskToBack"); }
int RecordingAndroidBridge::GetAndroidVersion() {
    mLog->Add("Bridge.GetAndroidVersion");
    return androidVersion;
}
std::string RecordingAndroidBridge::GetLocaleLanguage() {
    mLog->Add("Bridge.GetLocaleLanguage");
    return localeLanguage;
}
int RecordingAndroidBridge::PlayServicesStatus() {
    mLog->Add("Bridge.PlayServicesStatus");
    return playServicesStatus;
}
bool RecordingAndroidBridge::OpenUrl(const std::string& url) {
    mLog->Add("Bridge.OpenUrl " + url);
    return openUrlResult;
}
bool RecordingAndroidBridge::CallStatic(const std::string& className, const std::string& method,
                                        const std::vector<std::string>& args, std::string& error) {
    std::string call = "Bridge.CallStatic " + className + "." + method;
    for (const std::string& arg : args) call += " " + arg;
    // Logged before the class is looked up, so failed calls show as well.
    mLog->Add(std::move(call));
    // Only the class name is checked, by exact match; any method and arguments are accepted. The
    // error text is written on failure and left untouched on success.
    if (std::find(knownClasses.begin(), knownClasses.end(), className) == knownClasses.end()) {
        error = "ClassNotFoundException: " + className;
        return false;
    }
    return true;
}

// ---- the set ----

SdkLayerSet RecordingSdks::Layers() const {
    // Passed by position, so the order has to follow SdkLayerSet.
    return SdkLayerSet{ads, productAnalytics, appAnalytics, attribution, store, review, bridge};
}

// The returned set is the test's handle for scripting answers and reading what was recorded after
// the layers are installed.
std::shared_ptr<RecordingSdks> RecordingSdks::Install() {
    auto sdks = std::make_shared<RecordingSdks>();
    SdkLayers::Install(sdks->Layers());
    return sdks;
}

}  // namespace Tavol::Sdk
