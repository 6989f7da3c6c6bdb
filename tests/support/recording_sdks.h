/*
 * Implements the seven SDK interfaces as objects that live in memory and are driven by the test.
 * RecordingSdks makes one SdkCallLog and hands the same shared pointer to each double, which is
 * what puts calls of different layers into one sequence. The game calls the override methods;
 * callbacks given there are kept in members, and the test reaches them later through the helper
 * methods or a Listener getter. Answers that need no callback are plain state, which the test sets
 * beforehand. Listeners are held weakly, so whoever registers one must keep it alive.
 */
#pragma once
// Test doubles of every SDK layer. Each call is written to one shared call
// log as "<Layer>.<Operation>" followed by its arguments, so a test checks the
// order of calls across layers. Nothing answers by itself: the test plays the
// SDK's part through the Answer... and Fire... helpers (the stored completion,
// listener and callbacks), on the frame loop, when it chooses.
//
//     auto sdks = RecordingSdks::Install();
//     ... run the game ...
//     EXPECT_THAT(sdks->log->Calls(), ElementsAre("Ads.SetSdkKey ...", ...));
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "services/sdk/sdk_layers.h"

namespace Tavol::Sdk {

// Entries are plain strings in order of arrival. There is no lock, so the doubles and the test
// have to use the log from the same thread.
class SdkCallLog {
public:
    void Add(std::string call) { mCalls.push_back(std::move(call)); }
    // Gives the live list, not a copy: a later Add or Clear shows through the reference. Copy the
    // vector to compare before and after.
    const std::vector<std::string>& Calls() const { return mCalls; }
    // The calls that start with prefix ("Ads." for one layer).
    std::vector<std::string> CallsOf(std::string_view prefix) const;
    // Empties the log in place, so the doubles go on writing to the same object. Useful after
    // set-up, to check just what follows; readiness, stored callbacks and other state of the
    // doubles are not reset.
    void Clear() { mCalls.clear(); }

private:
    std::vector<std::string> mCalls;
};

class RecordingAdSdk final : public IAdSdk {
public:
    explicit RecordingAdSdk(std::shared_ptr<SdkCallLog> log) : mLog(std::move(log)) {}

    // The SDK's side.
    void AnswerInitialize(bool success);
    // Null when no listener was set or its owner has let it go, so check before calling it. The
    // returned pointer keeps the listener alive for as long as the caller holds it.
    std::shared_ptr<IAdSdkListener> Listener() const { return mListener.lock(); }
    // Readiness belongs to the pair of format and unit id, so one unit id under two formats counts
    // as two separate ads.
    void SetReady(AdFormat format, const std::string& unitId, bool ready);
    void SetConsentFormRegion(bool inRegion) { mConsentRegion = inRegion; }

    void SetSdkKey(std::string_view key) override;
    void SetUserId(std::string_view userId) override;
    void SetVerboseLogging(bool on) override;
    void SetListener(std::weak_ptr<IAdSdkListener> listener) override;
    void Initialize(std::function<void(bool success)> onComplete) override;
    // This getter and the next write nothing to the log, so code that polls them does not disturb
    // the expected sequence.
    bool IsInitialized() const override { return mInitialized; }
    bool IsConsentFormRegion() const override { return mConsentRegion; }
    bool IsAdReady(AdFormat format, const std::string& unitId) const override;
    void LoadAd(AdFormat format, const std::string& unitId) override;
    void ShowAd(AdFormat format, const std::string& unitId) override;
    void CreateBanner(const std::string& unitId) override;
    void StartBannerAutoRefresh(const std::string& unitId) override;
    void StopBannerAutoRefresh(const std::string& unitId) override;
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;

private:
    std::shared_ptr<SdkCallLog> mLog;
    std::weak_ptr<IAdSdkListener> mListener;
    // A single slot, unlike mAdIdWaiters below: there is room for one outstanding completion. What
    // the callback captures can live as long as the double.
    std::function<void(bool)> mOnInitialized;
    // Holds pairs rather than flags, so a pair that was never added is not ready and adding one
    // twice changes nothing.
    std::set<std::pair<AdFormat, std::string>> mReady;
    bool mInitialized = false;
    bool mConsentRegion = false;
};

class RecordingProductAnalyticsSdk final : public IProductAnalyticsSdk {
public:
    explicit RecordingProductAnalyticsSdk(std::shared_ptr<SdkCallLog> log) : mLog(std::move(log)) {}

    void SetDistinctId(std::string id) { mDistinctId = std::move(id); }
    // Empty until the game supplies a provider; calling an empty std::function throws
    // std::bad_function_call, so test it first.
    const std::function<Properties()>& DynamicSuperProperties() const { return mDynamic; }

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
    void ClearSuperProperties() override;
    Properties GetSuperProperties() const override { return mSuper; }
    void SetDynamicSuperProperties(std::function<Properties()> provider) override;
    void UserSet(const Properties& properties) override;
    void UserSetOnce(const Properties& properties) override;
    void UserAdd(const Properties& properties) override;
    void UserUnset(const std::vector<std::string>& names) override;
    void UserDelete() override;
    void UserAppend(std::string_view name, const Properties& list) override;
    void UserUniqAppend(std::string_view name, const Properties& list) override;
    void Flush() override;
    std::string GetDeviceId() const override { return "recorded-device"; }
    std::string GetDistinctId() const override { return mDistinctId; }
    std::string GetLocalRegion() const override { return {}; }

private:
    std::shared_ptr<SdkCallLog> mLog;
    // Starts as an empty object rather than null, so GetSuperProperties gives an object even
    // before the first property is set.
    Properties mSuper = Properties::object();
    std::function<Properties()> mDynamic;
    std::string mDistinctId = "recorded-distinct-id";
};

class RecordingAppAnalyticsSdk final : public IAppAnalyticsSdk {
public:
    explicit RecordingAppAnalyticsSdk(std::shared_ptr<SdkCallLog> log) : mLog(std::move(log)) {}

    void AnswerDependencies(DependencyStatus status);
    // Const, like FireMessage: firing cannot use up the stored callback, so one test can deliver
    // several tokens or messages in a row.
    void FireToken(const std::string& token) const;
    void FireMessage(const PushMessage& message) const;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    void LogEvent(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) override;
    void SetAnalyticsCollectionEnabled(bool on) override;
    void CrashLog(std::string_view message) override;
    void SetCrashCustomKey(std::string_view key, std::string_view value) override;
    void SetCrashUserId(std::string_view userId) override;
    void SetTokenRegistrationOnInitEnabled(bool on) override;
    void SetPushCallbacks(std::function<void(const std::string&)> onToken,
                          std::function<void(const PushMessage&)> onMessage) override;
    void SetRemoteConfigDefaults(const std::map<std::string, std::string>& defaults) override;
    void FetchAndActivateRemoteConfig() override;
    std::optional<std::string> GetRemoteConfigString(std::string_view key, std::string& error) const override;

private:
    std::shared_ptr<SdkCallLog> mLog;
    std::function<void(DependencyStatus)> mOnDependencies;
    std::function<void(const std::string&)> mOnToken;
    std::function<void(const PushMessage&)> mOnMessage;
};

class RecordingAttributionSdk final : public IAttributionSdk {
public:
    explicit RecordingAttributionSdk(std::shared_ptr<SdkCallLog> log) : mLog(std::move(log)) {}

    // Sets the value GetAdid gives from then on. Until then it is an empty string, which lets a
    // test play the time before the id is known.
    void SetAdid(std::string adid) { mAdid = std::move(adid); }
    void AnswerGoogleAdId(const std::string& adId);

    void AddSessionCallbackParameter(std::string_view key, std::string_view value) override;
    void Start(const AttributionConfig& config) override;
    void TrackEvent(std::string_view token) override;
    void TrackRevenueEvent(std::string_view token, double amount, std::string_view currency) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
    std::string GetAdid() const override { return mAdid; }
    void GetGoogleAdId(std::function<void(const std::string& adId)> onAnswer) override;

private:
    std::shared_ptr<SdkCallLog> mLog;
    std::string mAdid;
    // A list, because several GetGoogleAdId calls can be waiting for an answer at the same time,
    // each with its own callback.
    std::vector<std::function<void(const std::string&)>> mAdIdWaiters;
};

class RecordingStoreSdk final : public IStoreSdk {
public:
    explicit RecordingStoreSdk(std::shared_ptr<SdkCallLog> log) : mLog(std::move(log)) {}

    std::shared_ptr<IStoreListener> Listener() const { return mListener.lock(); }
    // Replaces the whole list and tells nobody. It does not depend on mInitialized: products set
    // before AnswerInitialized are already returned by Products.
    void SetProducts(std::vector<StoreProduct> products) { mProducts = std::move(products); }
    // Marks the store initialised and tells the listener.
    void AnswerInitialized();

    void Initialize(const std::vector<StoreProductDefinition>& products, std::weak_ptr<IStoreListener> listener) override;
    bool IsInitialized() const override { return mInitialized; }
    std::vector<StoreProduct> Products() const override { return mProducts; }
    std::optional<StoreProduct> FindProduct(std::string_view productId) const override;
    void InitiatePurchase(std::string_view productId, std::string_view developerPayload) override;
    void ConfirmPendingPurchase(std::string_view productId) override;

private:
    std::shared_ptr<SdkCallLog> mLog;
    std::weak_ptr<IStoreListener> mListener;
    std::vector<StoreProduct> mProducts;
    bool mInitialized = false;
};

class RecordingReviewSdk final : public IReviewSdk {
public:
    explicit RecordingReviewSdk(std::shared_ptr<SdkCallLog> log) : mLog(std::move(log)) {}

    void AnswerRequest(bool ok, const std::string& error = {});
    void AnswerLaunch(bool ok);

    void RequestReviewFlow(std::function<void(bool ok, const std::string& error)> onDone) override;
    void LaunchReviewFlow(std::function<void(bool ok)> onDone) override;

private:
    std::shared_ptr<SdkCallLog> mLog;
    // Request and launch have separate slots, so the two steps of the flow can be answered
    // independently, for example a successful request followed by a failed launch.
    std::function<void(bool, const std::string&)> mOnRequest;
    std::function<void(bool)> mOnLaunch;
};

// Bridge calls return their result directly, so there are no stored callbacks here. The test sets
// the public fields before the code under test asks; OperatingSystem and DeviceName read theirs
// afresh on each call.
class RecordingAndroidBridge final : public IAndroidBridge {
public:
    explicit RecordingAndroidBridge(std::shared_ptr<SdkCallLog> log) : mLog(std::move(log)) {}

    // Answers in turn for DeviceUniqueIdentifier; the last one repeats.
    std::vector<std::string> deviceIds{"recorded-device"};
    bool notch = false;
    int androidVersion = 33;
    std::string localeLanguage = "en";
    int playServicesStatus = 0;
    bool openUrlResult = true;
    // Independent of androidVersion, although both describe API 33 by default. A test that changes
    // one should change the other to keep the device consistent.
    std::string operatingSystem = "Android OS 13 / API-33";
    std::string deviceName = "Pixel 7";
    // Host classes the bridge knows; a call of any other class fails.
    std::vector<std::string> knownClasses{"com.tavol.quillamar.free.game.PlatformFunction"};

    std::string DeviceUniqueIdentifier() override;
    bool IsNotchInScreen() override;
    void MoveTaskToBack() override;
    int GetAndroidVersion() override;
    std::string GetLocaleLanguage() override;
    int PlayServicesStatus() override;
    bool OpenUrl(const std::string& url) override;
    bool CallStatic(const std::string& className, const std::string& method, const std::vector<std::string>& args,
                    std::string& error) override;
    std::string OperatingSystem() override { return operatingSystem; }
    std::string DeviceName() override { return deviceName; }

private:
    std::shared_ptr<SdkCallLog> mLog;
    // Position in deviceIds. With the ids a and b, three reads give a, b and b.
    size_t mDeviceIdReads = 0;
};

// One double per layer sharing one call log.
struct RecordingSdks {
    // Must stay the first member: members are initialised in declaration order, and each
    // initialiser below passes log on. Declared later, it would be read before it exists.
    std::shared_ptr<SdkCallLog> log = std::make_shared<SdkCallLog>();
    std::shared_ptr<RecordingAdSdk> ads = std::make_shared<RecordingAdSdk>(log);
    std::shared_ptr<RecordingProductAnalyticsSdk> productAnalytics = std::make_shared<RecordingProductAnalyticsSdk>(log);
    std::shared_ptr<RecordingAppAnalyticsSdk> appAnalytics = std::make_shared<RecordingAppAnalyticsSdk>(log);
    std::shared_ptr<RecordingAttributionSdk> attribution = std::make_shared<RecordingAttributionSdk>(log);
    std::shared_ptr<RecordingStoreSdk> store = std::make_shared<RecordingStoreSdk>(log);
    std::shared_ptr<RecordingReviewSdk> review = std::make_shared<RecordingReviewSdk>(log);
    std::shared_ptr<RecordingAndroidBridge> bridge = std::make_shared<RecordingAndroidBridge>(log);

    // Makes a set and installs it in SdkLayers.
    static std::shared_ptr<RecordingSdks> Install();
    SdkLayerSet Layers() const;
};

}  // namespace Tavol::Sdk
