// The desktop stand-ins on a stepped clock: an ad or a purchase pauses the
// application, resumes it and then reports its outcome; the analytics and
// attribution stand-ins leave one JSON line per call in the local event log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/kv_store.h"
#include "services/sdk/desktop_ad_sdk.h"
#include "services/sdk/desktop_scheduler.h"
#include "services/sdk/desktop_sdks.h"
#include "services/sdk/desktop_store_sdk.h"
#include "services/sdk/sdk_event_log.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Sdk;
using Tavol::Framework::Json;
using Tavol::Testing::Harness;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pause and resume as they reach the game, in one list with the SDK's events.
struct Timeline {
    // The callbacks below write here through this, so a Timeline must stay at one address while
    // they are subscribed. Declared first, the list is built before them and destroyed after them.
    std::vector<std::string> entries;
    Engine::Subscription pause = Engine::Application::OnPause([this] { entries.push_back("pause"); });
    Engine::Subscription resume = Engine::Application::OnResume([this] { entries.push_back("resume"); });
};

// Turns each ad callback into one string of event, format and unit, such as "displayed Rewarded
// r". Because the strings share a list with "pause" and "resume", a single ElementsAre checks the
// order across the SDK and the application.
class AdEvents final : public IAdSdkListener {
public:
    explicit AdEvents(Timeline& timeline) : mTimeline(timeline) {}
    void OnAdLoaded(AdFormat f, const std::string& u) override { Add("loaded", f, u); }
    void OnAdLoadFailed(AdFormat f, const std::string& u, const AdErrorInfo&) override { Add("loadFailed", f, u); }
    void OnAdDisplayed(AdFormat f, const std::string& u) override { Add("displayed", f, u); }
    // The error's code name goes into the entry because the tests tell two refusals apart by it. A
    // failed load drops its error, so a test can see that it failed but not why.
    void OnAdDisplayFailed(AdFormat f, const std::string& u, const AdErrorInfo& e) override {
        Add("displayFailed:" + e.codeName, f, u);
    }
    void OnAdHidden(AdFormat f, const std::string& u) override { Add("hidden", f, u); }
    void OnAdReceivedReward(AdFormat f, const std::string& u) override { Add("reward", f, u); }
    void OnAdRevenuePaid(AdFormat f, const std::string& u, const AdImpressionInfo&) override { Add("revenue", f, u); }

private:
    void Add(const std::string& what, AdFormat f, const std::string& u) {
        mTimeline.entries.push_back(what + " " + std::string(AdFormatName(f)) + " " + u);
    }
    // Held by reference, so the timeline has to outlive the listener. Both fixtures declare it
    // before the listener for that reason.
    Timeline& mTimeline;
};

// The member order matters: destruction runs backwards, so the SDK goes first, while its listener,
// the timeline and the harness still exist. GoogleTest builds a new fixture for each test, so
// entries do not carry over.
class DesktopAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads.SetListener(listener);
        bool initialised = false;
        // The answer is expected after one frame, not necessarily inside the call. The lambda
        // refers to a local of SetUp, so the frame has to be stepped before SetUp returns. If the
        // assertion fails, GoogleTest skips the test body.
        ads.Initialize([&](bool ok) { initialised = ok; });
        h.StepFrames(1);
        ASSERT_TRUE(initialised);
    }
    Harness h;
    Timeline timeline;
    std::shared_ptr<AdEvents> listener = std::make_shared<AdEvents>(timeline);
    DesktopAdSdk ads;
};

struct AdCase {
    const char* name;
    AdFormat format;
    // Holds the event words alone; the test adds format and unit. "reward" stands before "hidden"
    // because a rewarded ad reports its reward before it reports closing.
    std::vector<std::string> outcome;  // after the resume
};

class DesktopAdShowTest : public DesktopAdTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(DesktopAdShowTest, PausesWhileThePlaceholderIsUpThenResumesAndReports) {
    const AdCase& c = GetParam();
    const std::string tag = std::string(AdFormatName(c.format)) + " unit-1";
    // Loading is asynchronous even with the default load time: the ad is not ready straight after
    // the call, but is ready one frame later.
    ads.LoadAd(c.format, "unit-1");
    EXPECT_FALSE(ads.IsAdReady(c.format, "unit-1"));
    h.StepFrames(1);
    ASSERT_TRUE(ads.IsAdReady(c.format, "unit-1"));

    // Drops the "loaded" entry, so the comparisons below start from the show request.
    timeline.entries.clear();
    ads.ShowAd(c.format, "unit-1");
    EXPECT_THAT(timeline.entries, IsEmpty());  // the overlay comes up a frame later, like a real ad screen
    h.StepFrames(1);
    EXPECT_THAT(timeline.entries, ElementsAre("pause", "displayed " + tag));
    EXPECT_TRUE(Engine::Application::IsPaused());
    // The ad is used up as soon as it is displayed, not when it closes, so another show needs
    // another load.
    EXPECT_FALSE(ads.IsAdReady(c.format, "unit-1"));

    // Stops half a second before the placeholder is due to end; the next step goes half a second
    // past it. The margins keep both checks clear of the exact frame on which it closes.
    h.StepSeconds(DesktopAdSdk::kDefaultPlaceholderSeconds - 0.5);
    EXPECT_EQ(timeline.entries.size(), 2u);  // still showing, no outcome yet
    EXPECT_TRUE(ads.IsShowing());

    h.StepSeconds(1.0);
    // For Rewarded this becomes pause, displayed, resume, reward, hidden. The whole list is
    // compared, so an extra event, such as a revenue report, would fail the test too.
    std::vector<std::string> expected{"pause", "displayed " + tag, "resume"};
    for (const std::string& what : c.outcome) expected.push_back(what + " " + tag);
    EXPECT_EQ(timeline.entries, expected);
    EXPECT_FALSE(Engine::Application::IsPaused());
    EXPECT_FALSE(ads.IsShowing());
}

// The lambda supplies the last part of each test's name, so the name field must be unique among
// the cases and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(FullScreenAds, DesktopAdShowTest,
                         ::testing::Values(AdCase{"Rewarded", AdFormat::Rewarded, {"reward", "hidden"}},
                                           AdCase{"Interstitial", AdFormat::Interstitial, {"hidden"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopAdTest, ShowingWhatIsNotReadyOrWhileAnotherAdIsUpFailsWithoutPausing) {
    // A refusal arrives through the listener by the next frame. The exact match on one entry also
    // proves that no pause came with it.
    ads.ShowAd(AdFormat::Rewarded, "never-loaded");
    h.StepFrames(1);
    EXPECT_THAT(timeline.entries, ElementsAre("displayFailed:AD_NOT_READY Rewarded never-loaded"));

    ads.LoadAd(AdFormat::Rewarded, "r");
    ads.LoadAd(AdFormat::Interstitial, "i");
    h.StepFrames(1);
    timeline.entries.clear();
    // Both shows are requested with no frame between them, so the second is refused although the
    // first overlay was not yet up when it was asked for. The events still arrive in the order of
    // the calls.
    ads.ShowAd(AdFormat::Rewarded, "r");
    ads.ShowAd(AdFormat::Interstitial, "i");
    h.StepFrames(1);
    EXPECT_THAT(timeline.entries, ElementsAre("pause", "displayed Rewarded r",
                                              "displayFailed:FULLSCREEN_AD_ALREADY_SHOWING Interstitial i"));
    EXPECT_TRUE(ads.IsAdReady(AdFormat::Interstitial, "i"));  // the refused show did not use it up
    // Runs the clock on for the rewarded ad that is still up. The paused state is read through
    // static functions, so it does not belong to this fixture.
    h.StepSeconds(4.0);
}

TEST_F(DesktopAdTest, LoadsTakeTheirSetTimeAndCanBeSetToFail) {
    // With a load time of 0.5 s, the ad is not ready at 0.3 s and is ready at 0.3 + 0.4 = 0.7 s.
    // The failed load and its retry below are given the same 0.7 s.
    ads.SetLoadSeconds(0.5);
    ads.LoadAd(AdFormat::Rewarded, "r");
    h.StepSeconds(0.3);
    EXPECT_FALSE(ads.IsAdReady(AdFormat::Rewarded, "r"));
    h.StepSeconds(0.4);
    EXPECT_TRUE(ads.IsAdReady(AdFormat::Rewarded, "r"));

    ads.SetFailLoads(true);
    timeline.entries.clear();
    ads.LoadAd(AdFormat::Interstitial, "i");
    h.StepSeconds(0.7);
    EXPECT_THAT(timeline.entries, ElementsAre("loadFailed Interstitial i"));
    EXPECT_FALSE(ads.IsAdReady(AdFormat::Interstitial, "i"));
    ads.SetFailLoads(false);
    ads.LoadAd(AdFormat::Interstitial, "i");  // a failed load may be asked again
    h.StepSeconds(0.7);
    EXPECT_TRUE(ads.IsAdReady(AdFormat::Interstitial, "i"));
}

TEST_F(DesktopAdTest, TheBannerIsMadeOnceAndOnlyShownAfterItExists) {
    // Showing a banner that does not exist is ignored without an event: the list checked below
    // holds just the one "loaded". That single entry also shows that the second CreateBanner did
    // nothing visible.
    ads.ShowBanner("b");
    EXPECT_FALSE(ads.IsBannerVisible());
    ads.CreateBanner("b");
    ads.CreateBanner("b");
    h.StepFrames(1);
    EXPECT_THAT(timeline.entries, ElementsAre("loaded Banner b"));
    // Showing and hiding the banner take effect within the call; no frame is stepped before the
    // checks.
    ads.ShowBanner("b");
    EXPECT_TRUE(ads.IsBannerVisible());
    ads.HideBanner("b");
    EXPECT_FALSE(ads.IsBannerVisible());
}

// ---- store ----

class StoreEvents final : public IStoreListener {
public:
    explicit StoreEvents(Timeline& timeline) : mTimeline(timeline) {}
    // The answer ProcessPurchase gives the store. Complete finishes the purchase at once; Pending
    // leaves it in PendingPurchases until it is confirmed. A test must set it before the purchase
    // finishes.
    StorePurchaseResult result = StorePurchaseResult::Complete;
    // Keeps copies of the products as delivered, so transaction ids can be compared after the
    // callbacks have returned.
    std::vector<StoreProduct> bought;

    void OnInitialized() override { mTimeline.entries.push_back("initialized"); }
    void OnInitializeFailed(StoreInitFailure reason, const std::string&) override {
        // The reason is written as its enum number, so reordering StoreInitFailure would change
        // the strings the tests expect. An empty product list gives "initializeFailed 1".
        mTimeline.entries.push_back("initializeFailed " + std::to_string(static_cast<int>(reason)));
    }
    StorePurchaseResult ProcessPurchase(const StoreProduct& product) override {
        mTimeline.entries.push_back("bought " + product.id);
        bought.push_back(product);
        return result;
    }
    void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) override {
        // The number is the StorePurchaseFailure value. As the tests below expect it: 0 before the
        // store is ready, 1 while another purchase runs, 2 for an unregistered product, 4 for a
        // cancel and 5 for a failure.
        mTimeline.entries.push_back("failed " + product.id + " " + std::to_string(static_cast<int>(reason)));
    }

private:
    Timeline& mTimeline;
};

class DesktopStoreTest : public ::testing::Test {
protected:
    // Called by each test instead of SetUp, so that a test can act first on a store that is not
    // ready. The price is set before the catalogue is built, and coins_1 is left unpriced on
    // purpose. Clearing drops the "initialized" entry.
    void Initialise() {
        store.SetSandboxPrice("pellicord_no_ads_1", 4.99);
        store.Initialize({{"pellicord_no_ads_1", StoreProductType::NonConsumable}, {"coins_1", StoreProductType::Consumable}},
                         listener);
        h.StepFrames(1);
        timeline.entries.clear();
    }
    Harness h;
    Timeline timeline;
    std::shared_ptr<StoreEvents> listener = std::make_shared<StoreEvents>(timeline);
    DesktopStoreSdk store;
};

TEST_F(DesktopStoreTest, TheSandboxCatalogueListsEveryRegisteredProduct) {
    Initialise();
    ASSERT_TRUE(store.IsInitialized());
    const auto noAds = store.FindProduct("pellicord_no_ads_1");
    ASSERT_TRUE(noAds);
    EXPECT_TRUE(noAds->availableToPurchase);
    EXPECT_DOUBLE_EQ(noAds->localizedPrice, 4.99);
    EXPECT_EQ(noAds->localizedPriceString, "$4.99");
    EXPECT_EQ(noAds->isoCurrencyCode, "USD");
    EXPECT_EQ(noAds->type, StoreProductType::NonConsumable);
    EXPECT_EQ(store.FindProduct("coins_1")->localizedPriceString, "$0.99");
    EXPECT_FALSE(store.FindProduct("unknown"));

    // A second store reporting to the same listener. The timeline is still empty after Initialise,
    // so the one entry below must come from this store.
    DesktopStoreSdk empty;
    empty.Initialize({}, listener);
    h.StepFrames(1);
    EXPECT_THAT(timeline.entries, ElementsAre("initializeFailed 1"));
}

TEST_F(DesktopStoreTest, APurchasePausesResumesThenHandsTheProductOverWithAFreshTransaction) {
    Initialise();
    store.InitiatePurchase("coins_1", "order-1");
    h.StepFrames(1);
    EXPECT_THAT(timeline.entries, ElementsAre("pause"));
    // Half a second short of the purchase time nothing but the pause has been reported; the next
    // full second carries the clock past the end.
    h.StepSeconds(DesktopStoreSdk::kDefaultPurchaseSeconds - 0.5);
    EXPECT_THAT(timeline.entries, ElementsAre("pause"));
    h.StepSeconds(1.0);
    EXPECT_THAT(timeline.entries, ElementsAre("pause", "resume", "bought coins_1"));

    store.InitiatePurchase("coins_1", "order-2");
    h.StepSeconds(3.0);
    ASSERT_EQ(listener->bought.size(), 2u);
    EXPECT_FALSE(listener->bought[0].transactionId.empty());
    EXPECT_NE(listener->bought[0].transactionId, listener->bought[1].transactionId);
    EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST_F(DesktopStoreTest, RefusedPurchasesSayWhyAndNeverPause) {
    DesktopStoreSdk notReady;
    notReady.Initialize({{"coins_1", StoreProductType::Consumable}}, listener);
    // The request is made before a frame has run. Both answers come in that frame, "initialized"
    // first, and the purchase is still refused with reason 0: it is not held back until the store
    // is ready.
    notReady.InitiatePurchase("coins_1", "");  // before the store answered
    h.StepFrames(1);
    EXPECT_THAT(timeline.entries, ElementsAre("initialized", "failed coins_1 0"));
    Initialise();
    // Three requests in one frame, answered in call order: the unknown product is refused, coins_1
    // starts and causes the single "pause", and the third is refused because coins_1 is still
    // running.
    store.InitiatePurchase("no_such_product", "");
    store.InitiatePurchase("coins_1", "");
    store.InitiatePurchase("pellicord_no_ads_1", "");  // one purchase at a time
    h.StepFrames(1);
    EXPECT_THAT(timeline.entries, ElementsAre("failed no_such_product 2", "pause", "failed pellicord_no_ads_1 1"));
    h.StepSeconds(3.0);
}

TEST_F(DesktopStoreTest, APendingPurchaseWaitsForItsConfirmation) {
    Initialise();
    listener->result = StorePurchaseResult::Pending;
    store.InitiatePurchase("pellicord_no_ads_1", "order-9");
    h.StepSeconds(3.0);
    ASSERT_EQ(listener->bought.size(), 1u);
    // Pending purchases are keyed by product id and hold the transaction id. Confirming takes the
    // product id, and the entry is gone as soon as the call returns.
    ASSERT_EQ(store.PendingPurchases().count("pellicord_no_ads_1"), 1u);
    EXPECT_EQ(store.PendingPurchases().at("pellicord_no_ads_1"), listener->bought[0].transactionId);
    store.ConfirmPendingPurchase("pellicord_no_ads_1");
    EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST_F(DesktopStoreTest, ScriptedPurchasesCompleteCancelFailOrAreReportedTwice) {
    Initialise();
    listener->result = StorePurchaseResult::Pending;
    // Each purchase takes the next outcome from this list, so the order of the buy() calls below
    // must match it.
    store.ScriptOutcomes({DesktopPurchaseOutcome::Cancel, DesktopPurchaseOutcome::Fail,
                          DesktopPurchaseOutcome::RepeatCompletion});
    // Buys once and returns a copy of the entries, so the clear at the next call cannot disturb an
    // earlier result. Three seconds cover the whole purchase, from the pause to its report.
    const auto buy = [&] {
        timeline.entries.clear();
        store.InitiatePurchase("coins_1", "order");
        h.StepSeconds(3.0);
        return timeline.entries;
    };
    EXPECT_THAT(buy(), ElementsAre("pause", "resume", "failed coins_1 4"));
    EXPECT_THAT(buy(), ElementsAre("pause", "resume", "failed coins_1 5"));
    // One purchase, delivered twice with the same transaction id. A game that grants goods per
    // callback would grant twice, so the id is what identifies a repeat; PendingPurchases still
    // holds a single entry for it.
    EXPECT_THAT(buy(), ElementsAre("pause", "resume", "bought coins_1", "bought coins_1"));
    ASSERT_EQ(listener->bought.size(), 2u);
    EXPECT_EQ(listener->bought[0].transactionId, listener->bought[1].transactionId);
    EXPECT_FALSE(listener->bought[0].transactionId.empty());
    EXPECT_EQ(store.PendingPurchases().at("coins_1"), listener->bought[0].transactionId);
    // The script is used up: the next purchase completes once, afresh.
    EXPECT_THAT(buy(), ElementsAre("pause", "resume", "bought coins_1"));
    // The earlier transaction was never confirmed, yet the same product could be bought again and
    // got a new id: a pending purchase does not block the next one.
    EXPECT_NE(listener->bought[2].transactionId, listener->bought[0].transactionId);
}

TEST(DesktopStoreCatalogueTest, UnpricedProductsSellAtTheirShopPrice) {
    Harness h;
    Timeline timeline;
    auto listener = std::make_shared<StoreEvents>(timeline);
    DesktopStoreSdk store;
    // No sandbox price is set here, so both prices come from the store itself. They differ from
    // the $0.99 of coins_1, which shows that unpriced products do not all share one default.
    store.Initialize({{"pellicord_coin_pack_3", StoreProductType::Consumable}, {"bramelo_pass_10_99", StoreProductType::Consumable}},
                     listener);
    h.StepFrames(1);
    ASSERT_TRUE(store.IsInitialized());
    EXPECT_EQ(store.FindProduct("pellicord_coin_pack_3")->localizedPriceString, "$9.99");
    EXPECT_EQ(store.FindProduct("bramelo_pass_10_99")->localizedPriceString, "$10.99");
}

TEST(DesktopSchedulerTest, AnActionLeftFromAnEndedFrameLoopNeverRuns) {
    bool ran = false;
    {
        Harness first;
        // The scheduler is shared and outlives the harness, so this action is still waiting when
        // the first loop ends. The flag it refers to is declared outside both scopes, so a late
        // run would be seen in the flag.
        DesktopScheduler::Shared().After(1.0, [&] { ran = true; });
    }
    Harness second;
    DesktopScheduler::Shared().After(0.0, [] {});
    // Goes well past the old action's one second. The flag shows that it did not run, and the zero
    // count shows that it was dropped and not left waiting.
    second.StepSeconds(2.0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(DesktopScheduler::Shared().PendingCount(), 0u);
}

// ---- the event log ----

std::vector<Json> ReadEventLog(const std::filesystem::path& path = SdkEventLog::Path()) {
    std::vector<Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

TEST(DesktopEventLogTest, AnalyticsAndAttributionAppendOneJsonLinePerCall) {
    Harness h;
    DesktopProductAnalyticsSdk analytics;
    analytics.Login("dev-1");
    // Both the super and the dynamic properties set "level", to 1 and then 9, so the logged value
    // shows which one wins.
    analytics.SetSuperProperties(Json{{"game_id", 23}, {"level", 1}});
    analytics.SetDynamicSuperProperties([] { return Json{{"level", 9}}; });
    // Starts a timer for the event name; the Track call with the same name, two stepped seconds
    // later, carries the elapsed time as "#duration".
    analytics.TimeEvent("logout");
    h.StepSeconds(2.0);
    analytics.Track("logout", Json{{"watchAdToday", 2}, {"note", "a \"quoted\" text"}});
    analytics.UserSetOnce(Json{{"firstAdClickTime", "now"}});

    DesktopAttributionSdk attribution;
    EXPECT_EQ(attribution.GetAdid(), "");  // none before the start
    // Added before Start, because the parameters are expected on the line that Start writes.
    attribution.AddSessionCallbackParameter("customid", "dev-1");
    attribution.Start(AttributionConfig{"tornaval0app"});
    attribution.TrackRevenueEvent("iap001", 4.99, "USD");
    EXPECT_EQ(attribution.GetAdid().size(), 32u);

    const std::vector<Json> lines = ReadEventLog();
    // Five lines: login, track, user_setOnce, the attribution start and the revenue event. Setting
    // super properties, starting a timer and adding a session parameter write no line of their
    // own.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["op"], "login");
    EXPECT_EQ(lines[1]["op"], "track");
    EXPECT_EQ(lines[1]["event"], "logout");
    // A copy, so the duration can be checked with a tolerance and then removed. The rest is
    // compared as text, which also fixes the key order: "level" keeps its place from the super
    // properties while taking the dynamic value.
    Json properties = lines[1]["properties"];
    EXPECT_NEAR(properties["#duration"].get<double>(), 2.0, 1e-6);
    properties.erase("#duration");
    // Super, then dynamic over it, then the event's own.
    EXPECT_EQ(properties.dump(), R"({"game_id":23,"level":9,"watchAdToday":2,"note":"a \"quoted\" text"})");
    EXPECT_EQ(lines[2]["op"], "user_setOnce");
    EXPECT_EQ(lines[3]["sdk"], "attribution");
    EXPECT_EQ(lines[3]["sessionParameters"], (Json{{"customid", "dev-1"}}));
    EXPECT_EQ(lines[4]["token"], "iap001");
    EXPECT_EQ(lines[4]["revenue"], 4.99);

    DesktopAttributionSdk again;
    again.Start(AttributionConfig{});
    EXPECT_EQ(again.GetAdid(), attribution.GetAdid());  // kept, not made anew
}

TEST(DesktopEventLogTest, TheLogRotatesAtItsCapAndKeepsEveryLineWhole) {
    Harness h;
    // Small enough that twelve events overflow it and force a rotation. The cap is static, so it
    // is set to 0 again after the loop; otherwise 400 bytes would still apply in later tests.
    SdkEventLog::SetSizeCap(400);
    DesktopAppAnalyticsSdk appAnalytics;
    for (int i = 0; i < 12; ++i) {
        appAnalytics.LogEvent("level_up", {AnalyticsParameter{"level", int64_t{i}}, AnalyticsParameter{"zone", std::string("a")}});
    }
    SdkEventLog::SetSizeCap(0);

    ASSERT_TRUE(std::filesystem::exists(SdkEventLog::RotatedPath()));
    EXPECT_LE(std::filesystem::file_size(SdkEventLog::Path()), 400u);
    EXPECT_LE(std::filesystem::file_size(SdkEventLog::RotatedPath()), 400u);
    const std::vector<Json> older = ReadEventLog(SdkEventLog::RotatedPath());
    const std::vector<Json> newer = ReadEventLog();
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    // The newest lines, in order and whole, with the call's name and its
    // parameters in the order given.
    std::vector<int64_t> levels;
    // The rotated file is read first because its lines are older; the other way round, the levels
    // would not rise.
    for (const auto* part : {&older, &newer}) {
        for (const Json& line : *part) {
            EXPECT_EQ(line["sdk"], "app_analytics");
            EXPECT_EQ(line["event"], "level_up");
            EXPECT_EQ(line["parameters"].begin().key(), "level");
            levels.push_back(line["parameters"]["level"].get<int64_t>());
        }
    }
    EXPECT_EQ(levels.back(), 11);
    // Each level must follow the one before by exactly 1, so a line lost or split at the rotation
    // would show. The first level is not checked, since rotation may already have dropped the
    // earliest events.
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(levels[i], levels[i - 1] + 1);
}

TEST(DesktopBridgeTest, TheDeviceIdIsGeneratedOnceAndKept) {
    Harness h;
    DesktopAndroidBridge bridge;
    const std::string id = bridge.DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // A new bridge object returns the same id, so the id is kept outside the object.
    EXPECT_EQ(DesktopAndroidBridge().DeviceUniqueIdentifier(), id);
    EXPECT_FALSE(bridge.IsNotchInScreen());
}

}  // namespace

namespace {

// The desktop device id is kept twice, in the store and in its own file: a
// store that is lost (a corrupt database starts afresh) gets the same id back,
// so the same player goes on playing.
TEST(DesktopDeviceIdTest, SurvivesALostStoreAndIsMadeOnceOtherwise) {
    Harness h;
    const std::filesystem::path file = h.DataDir() / std::string(DesktopAndroidBridge::kDeviceIdFile);
    DesktopAndroidBridge bridge;
    const std::string first = bridge.DeviceUniqueIdentifier();
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(bridge.DeviceUniqueIdentifier(), first) << "made once";
    std::ifstream kept(file);
    std::string onDisk;
    std::getline(kept, onDisk);
    EXPECT_EQ(onDisk, first);

    // Each case damages one or both copies of the id and says whether the next request should
    // still return the earlier one.
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool sameId;
    };
    // Every case relies on the one before having restored both copies, which the loop checks. The
    // value "xyz" shows that the store's content is not taken as it stands: an unusable id there
    // gives way to the one in the file.
    const Case cases[] = {
        {"store lost", [] { Engine::SetPrefs(nullptr); }, true},
        {"store holds rubbish", [] { Engine::Prefs().SetString(DesktopAndroidBridge::kDeviceIdKey, "xyz"); }, true},
        {"file lost", [&] { std::filesystem::remove(file); }, true},
        {"both lost", [&] {
             Engine::SetPrefs(nullptr);
             std::filesystem::remove(file);
         },
         false},
    };
    std::string current = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const std::string id = DesktopProductAnalyticsSdk().GetDeviceId();
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id == current, c.sameId);
        // Asking for the id also repairs it: whichever copy was damaged, the store holds the
        // returned id again and the file is back.
        EXPECT_EQ(Engine::Prefs().GetString(DesktopAndroidBridge::kDeviceIdKey, ""), id);
        EXPECT_TRUE(std::filesystem::exists(file));
        // The next case is compared with the id now in force. That keeps the loop right after a
        // case that produces a new id, as losing both copies does.
        current = id;
    }
}

}  // namespace
