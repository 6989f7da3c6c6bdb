// One report through the reporting hub with null SDK sinks: the hub's log
// line, the server report (the web controller builds the form and queues the
// POST with its ten headers on the work queue) and the app-analytics event;
// a milestone adds the attribution event; a product-analytics record adds the
// wrapper's track with its twenty dynamic properties. Goal: the median under
// 20 us a report.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <memory>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/log.h"
#include "framework/architecture.h"
#include "framework/work_queue.h"
#include "services/af_report_commands.h"
#include "services/fire_base_sdk.h"
#include "services/platform.h"
#include "services/report_model.h"
#include "services/revenue_model.h"
#include "services/sdk/sdk_layers.h"
#include "services/ta_events.h"
#include "services/thinking_analytics_sdk.h"
#include "services/web_common_controller.h"
#include "services/web_manager.h"
#include "framework/architecture_locator.h"

namespace {

using namespace Tavol::Common;
namespace Sdk = Tavol::Sdk;

// What reached each sink, so a run shows the fan-out really happened.
struct Reached {
    // Static because the sinks are handed over to the SDK layers and the hub keeps no pointer to
    // them. The counts therefore outlive a Hub, and both its constructor and Count set them back
    // to zero.
    static inline int64_t appAnalytics = 0;
    static inline int64_t attribution = 0;
    static inline int64_t productAnalytics = 0;
    static inline int64_t serverPosts = 0;
};

class NullAppAnalytics final : public Sdk::IAppAnalyticsSdk {
public:
    void CheckAndFixDependencies(std::function<void(Sdk::DependencyStatus)> onDone) override {
        // Answers before returning, on the caller's own stack, so start-up has no real dependency
        // check to wait for.
        onDone(Sdk::DependencyStatus::Available);
    }
    void LogEvent(std::string_view, const std::vector<Sdk::AnalyticsParameter>& parameters) override {
        // Counting and touching the parameters is all the sink does, so the time measured is the
        // cost of getting here and not of a real SDK.
        ++Reached::appAnalytics;
        benchmark::DoNotOptimize(parameters.data());
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void CrashLog(std::string_view) override {}
    void SetCrashCustomKey(std::string_view, std::string_view) override {}
    void SetCrashUserId(std::string_view) override {}
    void SetTokenRegistrationOnInitEnabled(bool) override {}
    void SetPushCallbacks(std::function<void(const std::string&)>, std::function<void(const Sdk::PushMessage&)>) override {}
    void SetRemoteConfigDefaults(const std::map<std::string, std::string>&) override {}
    void FetchAndActivateRemoteConfig() override {}
    std::optional<std::string> GetRemoteConfigString(std::string_view, std::string&) const override { return {}; }
};

class NullAttribution final : public Sdk::IAttributionSdk {
public:
    void AddSessionCallbackParameter(std::string_view, std::string_view) override {}
    void Start(const Sdk::AttributionConfig&) override {}
    void TrackEvent(std::string_view token) override {
        ++Reached::attribution;
        benchmark::DoNotOptimize(token.data());
    }
    void TrackRevenueEvent(std::string_view, double, std::string_view) override {}
    void TrackAdRevenue(const Sdk::AttributionAdRevenue&) override {}
    std::string GetAdid() const override { return "adj-1"; }
    void GetGoogleAdId(std::function<void(const std::string&)>) override {}
};

// Builds the dynamic properties for every event, as the real SDK does.
class NullProductAnalytics final : public Sdk::IProductAnalyticsSdk {
public:
    void Init(const Sdk::ProductAnalyticsConfig&) override {}
    void Login(std::string_view) override {}
    void Logout() override {}
    // Track and TrackFirst share Merge and so count as reached. The updatable and overwritable
    // variants do nothing, and an event sent through them would not show in the counters.
    void Track(std::string_view, const Sdk::Properties& properties) override { Merge(properties); }
    void TrackFirst(std::string_view, const Sdk::Properties& properties, std::string_view) override { Merge(properties); }
    void TrackUpdatable(std::string_view, std::string_view, const Sdk::Properties&) override {}
    void TrackOverwritable(std::string_view, std::string_view, const Sdk::Properties&) override {}
    void TimeEvent(std::string_view) override {}
    void EnableAutoTrack() override {}
    void SetSuperProperties(const Sdk::Properties&) override {}
    void UnsetSuperProperty(std::string_view) override {}
    void ClearSuperProperties() override {}
    Sdk::Properties GetSuperProperties() const override { return {}; }
    // The provider is kept, not called: Merge runs it again for each event, which puts the cost of
    // building the dynamic properties inside the timing.
    void SetDynamicSuperProperties(std::function<Sdk::Properties()> provider) override { mDynamic = std::move(provider); }
    void UserSet(const Sdk::Properties&) override {}
    void UserSetOnce(const Sdk::Properties&) override {}
    void UserAdd(const Sdk::Properties&) override {}
    void UserUnset(const std::vector<std::string>&) override {}
    void UserDelete() override {}
    void UserAppend(std::string_view, const Sdk::Properties&) override {}
    void UserUniqAppend(std::string_view, const Sdk::Properties&) override {}
    void Flush() override {}
    std::string GetDeviceId() const override { return "dev"; }
    std::string GetDistinctId() const override { return "distinct"; }
    std::string GetLocalRegion() const override { return {}; }

private:
    void Merge(const Sdk::Properties& properties) {
        ++Reached::productAnalytics;
        // Until a provider is set the merge starts from an empty object. The event's own
        // properties go in last, so on a shared key they win: a provider's level 3 and an event's
        // level 5 give 5.
        Sdk::Properties merged = mDynamic ? mDynamic() : Sdk::Properties::object();
        merged.update(properties);
        benchmark::DoNotOptimize(merged.size());
    }
    std::function<Sdk::Properties()> mDynamic;
};

class HubArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    HubArchitecture() {
        // Inside the constructor this virtual call reaches the override below. Registration comes
        // first so that InitPending finds the models and the controller.
        Init();
        InitPending();
    }

protected:
    void Init() override {
        RegisterModel(std::make_shared<ReportModel>());
        RegisterModel(std::make_shared<RevenueModel>());
        RegisterController(std::make_shared<WebCommonController>());
    }
};

// The hub with null sinks on a running app; the work queue is emptied of the
// queued posts now and then, outside the timing.
class Hub {
public:
    // The order matters: the clock is set before the app is made, and the sinks, the identity and
    // the architecture are all in place before InitAllSdk runs. The counters are cleared last, so
    // start-up traffic is not taken for reports.
    Hub() {
        Engine::SetLogToStderr(false);
        Engine::SetPrefs(nullptr);
        Engine::SetClock(&mClock);
        mApp = std::make_unique<Engine::App>();
        Sdk::SdkLayerSet layers;
        layers.appAnalytics = std::make_shared<NullAppAnalytics>();
        layers.attribution = std::make_shared<NullAttribution>();
        layers.productAnalytics = std::make_shared<NullProductAnalytics>();
        Sdk::SdkLayers::Install(std::move(layers));
        // A fixed identity gives every report the same values, so the form does not vary between
        // runs.
        Tavol::Net::WebManager::SetIdentitySource(
            [] { return Tavol::Net::WebClientIdentity{"0123456789abcdef0123456789abcdef", "s-1", 12, 3, "gaid", 42}; });
        // The lambda holds this, so the locator must be reset before the hub goes; the destructor
        // does that.
        Tavol::Framework::ArchitectureLocator::Set(
            [this] { return static_cast<Tavol::Framework::IArchitecture*>(&mArchitecture); });
        Platform::Instance()->InitAllSdk();
        Step();  // the app-analytics start reaches the frame loop
        // Drops whatever start-up put on the queue; left there, it would be added to the server
        // count.
        Tavol::Framework::WorkQueue::Instance()->Clear();
        Reached::serverPosts = Reached::appAnalytics = Reached::attribution = Reached::productAnalytics = 0;
    }
    // Queue, locator and identity source are cleared while the app still runs. The app goes before
    // the clock is unset because the clock is a member that the engine only points to.
    ~Hub() {
        Tavol::Framework::WorkQueue::Instance()->Clear();
        Tavol::Framework::ArchitectureLocator::Reset();
        Tavol::Net::WebManager::SetIdentitySource({});
        mApp.reset();
        Sdk::SdkLayers::UseDesktop();
        Engine::SetClock(nullptr);
    }
    // The timed loops do not call this, so no frame cost is part of a report's time.
    void Step() {
        mClock.Advance(1.0 / 60.0);
        mApp->RunFrame();
    }
    // The queue is emptied in batches because pausing the timer has a cost of its own. With one
    // post a report, the pause comes once in 4096 reports; the other calls pay only for the size
    // check.
    void Drain(benchmark::State& state) {
        Tavol::Framework::WorkQueue* queue = Tavol::Framework::WorkQueue::Instance();
        if (queue->Count() < 4096) return;
        state.PauseTiming();
        Reached::serverPosts += static_cast<int64_t>(queue->Count());
        queue->Clear();
        state.ResumeTiming();
    }
    // Per report: how many calls reached each sink (1 each when all is well).
    static void Count(benchmark::State& state) {
        // Adds the posts still queued since the last drain. For 10,000 reports of one post each,
        // two drains took 8,192 and 1,808 remain, so the counter reads 1. Call it after the loop
        // and before the hub goes, as the destructor empties the queue.
        Reached::serverPosts += static_cast<int64_t>(Tavol::Framework::WorkQueue::Instance()->Count());
        const double n = static_cast<double>(state.iterations());
        state.counters["server"] = static_cast<double>(Reached::serverPosts) / n;
        state.counters["appAnalytics"] = static_cast<double>(Reached::appAnalytics) / n;
        state.counters["attribution"] = static_cast<double>(Reached::attribution) / n;
        state.counters["productAnalytics"] = static_cast<double>(Reached::productAnalytics) / n;
        // A sink that got nothing has already been reported as 0 by now; the reset keeps this
        // run's counts out of the next.
        Reached::serverPosts = Reached::appAnalytics = Reached::attribution = Reached::productAnalytics = 0;
    }

private:
    Engine::ManualClock mClock;
    std::unique_ptr<Engine::App> mApp;
    HubArchitecture mArchitecture;
};

void BM_HubReportToServerAndAppAnalytics(benchmark::State& state) {
    // Made outside the loop, so SDK start-up is not timed; each run of the function gets a new
    // hub.
    Hub hub;
    for (auto _ : state) {
        Platform::Instance()->OnReportEvent(ReportEvent::OpenPanel, ReportKey::name, "ui/prefabs/panel_shop");
        hub.Drain(state);
    }
    Hub::Count(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HubReportToServerAndAppAnalytics)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_HubMilestoneToServerAppAnalyticsAndAttribution(benchmark::State& state) {
    Hub hub;
    for (auto _ : state) {
        // The same milestone is sent every time. If repeats were dropped after the first, 1,000
        // iterations would show an attribution counter of 0.001 instead of 1.
        Platform::Instance()->OnAFReportEvent(AFReportEvent::Level10);
        hub.Drain(state);
    }
    Hub::Count(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HubMilestoneToServerAppAnalyticsAndAttribution)
    ->Repetitions(BenchSupport::Repetitions(9))
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The whole fan-out of one reported moment: the hub's milestone to the server,
// app analytics and attribution, and its product-analytics record.
void BM_HubMilestoneAndRecordToAllFourSinks(benchmark::State& state) {
    Hub hub;
    // Filled once before the loop, so the timing covers tracking the record but not setting its
    // fields.
    LevelEnterTAEvent record;
    record.customsPassId = "10";
    record.onlyPassId = "L-10";
    record.HealthState = 1;
    for (auto _ : state) {
        // One iteration is the milestone and the record together, and it counts as one item, so
        // the time shown is for the pair.
        Platform::Instance()->OnAFReportEvent(AFReportEvent::Level10);
        record.Track();
        hub.Drain(state);
    }
    Hub::Count(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HubMilestoneAndRecordToAllFourSinks)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
