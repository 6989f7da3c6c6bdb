// The app-analytics and push wrapper and the product-analytics wrapper over
// the recording doubles: push data handed from the SDK's thread to the frame
// loop, events dropped before the SDK is up, and the product-analytics calls
// in the order the SDK receives them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/config_model.h"
#include "config/config_utillity.h"
#include "framework/architecture.h"
#include "services/fire_base_sdk.h"
#include "services/fire_base_token_event.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/report_model.h"
#include "services/revenue_model.h"
#include "tests/support/recording_sdks.h"
#include "services/thinking_analytics_sdk.h"
#include "tests/support/harness.h"
#include "framework/architecture_locator.h"

namespace {

using namespace Tavol::Common;
using Tavol::Sdk::DependencyStatus;
using Tavol::Sdk::PushMessage;
using Tavol::Sdk::RecordingSdks;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A small architecture holding just the models that the analytics wrappers read. It initialises
// itself on construction, so a test can use it as soon as it is declared.
class ServicesArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    // withConfig adds the config model, whose version map the properties read.
    explicit ServicesArchitecture(bool withConfig = false) : mWithConfig(withConfig) {
        // The virtual call reaches the Init below because the class is final, and mWithConfig is
        // already set by then.
        Init();
        InitPending();
    }

protected:
    void Init() override {
        if (mWithConfig) RegisterModel(std::make_shared<ConfigModel>());
        RegisterModel(std::make_shared<ReportModel>());
        RegisterModel(std::make_shared<RevenueModel>());
    }

private:
    bool mWithConfig;
};

// Notes the thread of every profile write.
class ThreadNotingState final : public MemoryPlayerStateSource {
public:
    std::vector<std::thread::id> writers;
    void SetFirebaseMessiagingToken(const std::string& value) override {
        // The id is noted before the value is stored. The list needs no lock, since the tests join
        // the SDK's thread before they read it.
        writers.push_back(std::this_thread::get_id());
        MemoryPlayerStateSource::SetFirebaseMessiagingToken(value);
    }
    void SetFirebaseNotifyData(const std::string& json) override {
        writers.push_back(std::this_thread::get_id());
        MemoryPlayerStateSource::SetFirebaseNotifyData(json);
    }
};

// Runs the two analytics wrappers against the recording doubles, with the player profile and the
// architecture under the test's control. Three records show what happened: the SDK log for
// outgoing calls, `sentTokens` and `posted` for events meant for the server, and the player's
// fields for what was stored.
class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform instance outlives a single test, so it is torn down before the test as well
        // as after it.
        Platform::Instance()->OnDestroy();
        Tavol::Framework::ArchitectureLocator::Set(
            [this] { return static_cast<Tavol::Framework::IArchitecture*>(&arch); });
        player->deviceId = "dev-9";
        PlayerState::Install(player);
        tokens = arch.RegisterEvent<WebReportFireBaseTokenEvent>(
            [this](const WebReportFireBaseTokenEvent& e) { sentTokens.push_back(e.token); });
        // Type, key and value are joined with blanks, so one string comparison covers the whole
        // report, as in "FirebaseNotify json {...}".
        reports = arch.RegisterEvent<WebPostReportEvent>(
            [this](const WebPostReportEvent& e) { posted.push_back(e.eventType + " " + e.key + " " + e.value); });
    }
    void TearDown() override {
        Platform::Instance()->OnDestroy();
        // The profile and the SDK layer are set for the whole process, so they are put back for
        // the tests that follow.
        PlayerState::Install(nullptr);
        Tavol::Sdk::SdkLayers::UseDesktop();
    }
    // Brings the push SDK to its started state. The order matters: the start asks for the
    // dependencies, the double answers, and one frame takes the answer. The log is then cleared,
    // so a test sees only the calls it causes itself.
    void StartFirebase() {
        FireBaseSDK::Instance()->InitBaseFireSdk();
        sdks->appAnalytics->AnswerDependencies(DependencyStatus::Available);
        h.StepFrames(1);
        sdks->log->Clear();
    }
    // Runs the SDK's side on a thread of its own, as the messaging SDK does.
    template <typename F>
    void OnSdkThread(F&& work) {
        std::thread sdkThread(std::forward<F>(work));
        // Joining at once means the SDK's side has finished before the test looks, so the checks
        // do not depend on timing. What is still undone afterwards is waiting for a frame.
        sdkThread.join();
    }

    Tavol::Testing::Harness h;
    // Installed by the member initialiser, so the doubles are in place before the architecture
    // below is built.
    std::shared_ptr<RecordingSdks> sdks = RecordingSdks::Install();
    ServicesArchitecture arch;
    std::shared_ptr<ThreadNotingState> player = std::make_shared<ThreadNotingState>();
    std::vector<std::string> sentTokens;
    std::vector<std::string> posted;
    // The two handles are declared after the architecture and the lists their handlers write to,
    // so they are destroyed first.
    Tavol::Framework::UnRegisterHandle tokens;
    Tavol::Framework::UnRegisterHandle reports;
};

// ---- app analytics and push -----------------------------------------------------------

TEST_F(AnalyticsFixture, TheStartWaitsForTheDependencyAnswerOnTheFrameLoopAndDropsEarlierEvents) {
    FireBaseSDK& firebase = *FireBaseSDK::Instance();
    firebase.InitBaseFireSdk();
    firebase.FireBaseReport("early", "k", "v");  // before the answer: dropped, not queued
    // The answer comes from another thread, and the start must not run there. The next check finds
    // the SDK still off, and one frame later it is on.
    OnSdkThread([this] { sdks->appAnalytics->AnswerDependencies(DependencyStatus::Available); });
    EXPECT_FALSE(firebase.IsStarted());  // not until the frame loop takes the answer
    h.StepFrames(1);
    ASSERT_TRUE(firebase.IsStarted());
    firebase.FireBaseReport("later", "k", 2.5);
    // The list is complete and ordered, so the missing "early" event proves that it was dropped
    // and not sent late. The number 2.5 takes the numeric form of the call and appears without
    // quotes.
    EXPECT_THAT(sdks->log->CallsOf("AppAnalytics."),
                ElementsAre("AppAnalytics.CheckAndFixDependencies", "AppAnalytics.SetTokenRegistrationOnInitEnabled true",
                            "AppAnalytics.SetAnalyticsCollectionEnabled true", StartsWith("AppAnalytics.SetPushCallbacks"),
                            "AppAnalytics.SetCrashCustomKey Android_deviceId dev-9",
                            StartsWith("AppAnalytics.LogEvent later k=2.5")));
}

// After a failed answer both kinds of report are dropped, so the dependency check stays the only
// call in the log.
TEST_F(AnalyticsFixture, AFailedDependencyCheckLeavesTheSdkOffForTheRun) {
    FireBaseSDK::Instance()->InitBaseFireSdk();
    sdks->appAnalytics->AnswerDependencies(DependencyStatus::UnavailableMissing);
    h.StepFrames(1);
    FireBaseSDK::Instance()->FirebaseAdsLog("reward_ad_response_id", "u1");
    FireBaseSDK::Instance()->FireBaseReport("e", "k", "v");
    EXPECT_FALSE(FireBaseSDK::Instance()->IsStarted());
    EXPECT_THAT(sdks->log->CallsOf("AppAnalytics."), ElementsAre("AppAnalytics.CheckAndFixDependencies"));
}

// Tokens fired on the SDK's thread must wait for a frame before they touch the profile or the
// server event. Logged out, the newest token is stored for a later login; logged in, the tokens
// are sent and none is left stored.
TEST_F(AnalyticsFixture, APushTokenFromTheSdkThreadIsStoredAndSentOnlyOnTheFrameThread) {
    struct Case {
        bool loggedIn;
        std::vector<std::string> sent;
        std::string stored;
    };
    StartFirebase();
    // The order of the cases matters. The first leaves "tok-2" in the profile and nothing resets
    // it, so the empty value after the second shows that a logged-in player's stored token is
    // cleared.
    for (const Case& c : {Case{false, {}, "tok-2"}, Case{true, {"tok-2"}, ""}}) {
        player->userLogin = c.loggedIn;
        player->writers.clear();
        sentTokens.clear();
        OnSdkThread([this] {
            sdks->appAnalytics->FireToken("tok-1");
            sdks->appAnalytics->FireToken("tok-2");  // the second replaces the first
        });
        EXPECT_TRUE(player->writers.empty());  // nothing written from the SDK's thread
        EXPECT_THAT(sentTokens, IsEmpty());
        h.StepFrames(1);
        EXPECT_EQ(player->token, c.stored);
        if (c.loggedIn) {
            // Both tokens go out in arrival order, although only the last would have been kept for
            // a logged-out player.
            EXPECT_THAT(sentTokens, ElementsAre("tok-1", "tok-2"));
        } else {
            EXPECT_THAT(sentTokens, IsEmpty());
        }
        // Without this the loop below would pass on an empty list and prove nothing about the
        // thread.
        ASSERT_FALSE(player->writers.empty());
        for (std::thread::id writer : player->writers) EXPECT_EQ(writer, std::this_thread::get_id());
    }
}

TEST_F(AnalyticsFixture, APushMessageKeepsTheFirstOfRepeatedKeysAndIgnoresTrackingAndEmptyMessages) {
    struct Case {
        const char* name;
        PushMessage message;
        bool loggedIn;
        std::string stored;
        std::vector<std::string> reported;
    };
    // In the first case key "a" arrives as 1 and then as 3, and the stored text keeps 1. The
    // second has no sender and a value with quotes, which must be escaped in the JSON. In the
    // third a single tracking key discards the whole message, including the ordinary key "x"
    // beside it.
    const std::vector<Case> cases{
        {"kept until login", {"sender", {{"a", "1"}, {"b", "2"}, {"a", "3"}}}, false, R"({"a":"1","b":"2"})", {}},
        {"reported at once", {"", {{"k", "say \"hi\""}}}, true, "", {R"(FirebaseNotify json {"k":"say \"hi\""})"}},
        {"uninstall tracking", {"s", {{"x", "1"}, {"af-uinstall-tracking", "1"}}}, true, "", {}},
        {"no data", {"s", {}}, true, "", {}},
    };
    StartFirebase();
    for (const Case& c : cases) {
        // Cleared for each case, because text kept from the first would make the later empty
        // expectations fail.
        player->notifyData.clear();
        player->userLogin = c.loggedIn;
        posted.clear();
        const PushMessage message = c.message;
        OnSdkThread([&] { sdks->appAnalytics->FireMessage(message); });
        // The message has arrived but no frame has run, so the profile must still be untouched.
        EXPECT_TRUE(player->notifyData.empty()) << c.name;
        h.StepFrames(1);
        EXPECT_EQ(player->notifyData, c.stored) << c.name;
        EXPECT_EQ(posted, c.reported) << c.name;
    }
}

// ---- product analytics ---------------------------------------------------------------------

TEST_F(AnalyticsFixture, TheStartLogsInSetsPropertiesAndSendsTheFirstLaunchEventsInOrder) {
    ThinkingAnalyticsSdk::Instance()->Init();
    // No frame is stepped after Init, so the clock still shows the time that Init wrote, and the
    // same text can be used in the expected calls below.
    const std::string now = ThinkingAnalyticsSdk::NowText();
    EXPECT_EQ(now, "2026-01-01 00:00:00.000");  // the stepped clock's start, local zone UTC
    // The whole sequence is fixed: login comes before any property, and the super properties are
    // set before the first tracked event. The two TrackFirst lines end in a blank after the brace,
    // which the exact match needs.
    EXPECT_THAT(
        sdks->log->CallsOf("ProductAnalytics."),
        ElementsAre("ProductAnalytics.Init " + std::string(ThinkingAnalyticsSdk::AppId) + " " +
                        std::string(ThinkingAnalyticsSdk::ServerUrl),
                    "ProductAnalytics.Login dev-9", "ProductAnalytics.TimeEvent logout",
                    R"(ProductAnalytics.SetSuperProperties {"game_id":23})", "ProductAnalytics.SetDynamicSuperProperties",
                    "ProductAnalytics.EnableAutoTrack",
                    R"(ProductAnalytics.UserSetOnce {"deviceId":"dev-9","channel":"Google","sever":"","registerTime":")" +
                        now + R"(","firstGameStartTime":")" + now + R"("})",
                    "ProductAnalytics.Flush",
                    R"(ProductAnalytics.TrackFirst firstInstallation {"deviceActivateTime":")" + now + R"("} )",
                    "ProductAnalytics.Flush",
                    R"(ProductAnalytics.TrackFirst deviceActivate {"deviceActivateTime":")" + now + R"("} )",
                    "ProductAnalytics.Flush"));
}

TEST_F(AnalyticsFixture, DynamicPropertiesShowNinetyNineHeartsWhileUnlimitedButUserPropertiesTheStoredCount) {
    player->snapshot.hearts = 3;
    player->snapshot.noLimitHeart = true;
    ThinkingAnalyticsSdk::Instance()->Init();
    // The SDK is given a function and not fixed values, so the properties are worked out when it
    // is called. The test plays the SDK's part and calls it.
    const auto provider = sdks->productAnalytics->DynamicSuperProperties();
    ASSERT_TRUE(provider);
    const Tavol::Sdk::Properties props = provider();
    EXPECT_EQ(props["propHealth"], 99);
    // The total is reported as text, not as a number.
    EXPECT_EQ(props["paymentTotal"], "0");
    EXPECT_FALSE(props.contains("globalConfigVersion"));  // no version file known yet
    // Twenty is the number of names when no config version is known; the next test lists them.
    EXPECT_EQ(props.size(), 20u);

    sdks->log->Clear();
    ThinkingAnalyticsSdk::Instance()->LogInOrOutUserSet();
    // The comma after 3 rules out longer numbers such as 30. The search also matches UserSetOnce,
    // so the single element shows that neither call was made besides this one.
    EXPECT_THAT(sdks->log->CallsOf("ProductAnalytics.UserSet"), ElementsAre(HasSubstr(R"("propHealth":3,)")));
}

// Lists the keys in the order the object holds them, which lets the tests below check order as
// well as presence.
std::vector<std::string> NamesOf(const Tavol::Sdk::Properties& properties) {
    std::vector<std::string> names;
    for (const auto& [name, value] : properties.items()) names.push_back(name);
    return names;
}

TEST_F(AnalyticsFixture, EventAndUserPropertiesCarryTheirNamesInOrderAndNoVersionsBeforeTheMapIsKnown) {
    // This architecture is local to the test, so the locator must point back to the fixture's
    // before the test ends.
    ServicesArchitecture withConfig(true);  // a config model whose version map is still empty
    Tavol::Framework::ArchitectureLocator::Set(
        [&withConfig] { return static_cast<Tavol::Framework::IArchitecture*>(&withConfig); });
    EXPECT_THAT(NamesOf(DynamicProp::GetDynamicSuperProperties()),
                ElementsAre("deviceId", "version", "plan", "groupIndex", "channel", "severId", "progress",
                            "paymentTotal", "goldSum", "propBox", "propHammer", "propHole", "propHealth", "truckLevel",
                            "wrenchTokenCount", "loginDays", "returnUser", "todayPassLevelCount", "todayLoginCount",
                            "truckStepMax"));
    Tavol::Framework::ArchitectureLocator::Set(
        [this] { return static_cast<Tavol::Framework::IArchitecture*>(&arch); });

    ThinkingAnalyticsSdk::Instance()->LogInOrOutUserSet();
    // The blank after UserSet keeps UserSetOnce calls out of the result.
    const std::vector<std::string> sets = sdks->log->CallsOf("ProductAnalytics.UserSet ");
    ASSERT_EQ(sets.size(), 1u);
    // A log line is the call's name followed by its JSON, so cutting off the name leaves text that
    // can be parsed.
    const auto userSet = Tavol::Sdk::Properties::parse(sets[0].substr(std::string("ProductAnalytics.UserSet ").size()));
    EXPECT_THAT(NamesOf(userSet),
                ElementsAre("plan", "groupIndex", "version", "continuousLogin", "loginDay", "progress", "progressSum",
                            "goldSum", "propBox", "propHammer", "propHole", "propHealth", "watchVideo", "watchInsert",
                            "adRevenue", "rewardAdRevenue", "interAdRevenue", "bannerAdRevenue",
                            "extremeHandlingTimesSum", "extremeHandlingLevelWinSum", "extremeHandlingFailSum",
                            "trucklevel", "screwdriver"));
    EXPECT_TRUE(userSet["adRevenue"].is_string());
}

TEST_F(AnalyticsFixture, FirstLoginIsTrueOnlyAtTheFirstLaunch) {
    // Launch 0 is included to show that the flag means exactly 1, not "at most 1".
    for (const auto& [launch, first] : {std::pair{1, true}, std::pair{2, false}, std::pair{0, false}}) {
        SCOPED_TRACE(launch);
        // Each round expects exactly one login call, so the previous round's must be removed.
        sdks->log->Clear();
        player->snapshot.launchGameNum = launch;
        ThinkingAnalyticsSdk::Instance()->LoginUserSet();
        const std::vector<std::string> tracks = sdks->log->CallsOf("ProductAnalytics.Track login ");
        ASSERT_EQ(tracks.size(), 1u);
        EXPECT_THAT(tracks[0], HasSubstr(std::string(R"("firstLogin":)") + (first ? "true" : "false")));
    }
}

// A recorded download whose file is not there is not what the game uses: the
// built-in copy's version is reported. A download the version rule lets win
// is reported with its own version.
TEST_F(AnalyticsFixture, ConfigVersionPropertiesAreThoseOfTheCopiesInUse) {
    ServicesArchitecture withConfig(true);
    Tavol::Framework::ArchitectureLocator::Set(
        [&withConfig] { return static_cast<Tavol::Framework::IArchitecture*>(&withConfig); });
    ConfigModel& config = *withConfig.GetModel<ConfigModel>();
    // Both files are recorded as downloaded, but only DDHeart1 is saved below. BoxColor1 therefore
    // falls back to its built-in 1.0.0 although the map says 5.0.0, while DDHeart1 reports 9.0.0.
    config.Version.brameloConfigs.Set("BoxColor1", "5.0.0");
    config.Version.brameloConfigs.Set("DDHeart1", "9.0.0");
    // A failed save would make DDHeart1 look like a missing download, so the test stops here if it
    // happens.
    ASSERT_TRUE(ConfigUtillity::SaveConfig("brameloConfigs/DDHeart1", R"({"version":"9.0.0","data":{}})"));
    ASSERT_TRUE(ConfigUtillity::SaveConfig("configVersion", R"({"brameloConfigs":{"BoxColor1":"5.0.0","DDHeart1":"9.0.0"}})"));

    const Tavol::Sdk::Properties props = DynamicProp::GetDynamicSuperProperties();
    EXPECT_EQ(props["boxColorConfigVersion"], "1.0.0") << "the recorded download is not on the device";
    EXPECT_EQ(props["ddHeartConfigVersion"], "9.0.0");
    EXPECT_FALSE(props.contains("unlockConfigVersion")) << "a file the map does not name is not reported";
    Tavol::Framework::ArchitectureLocator::Set(
        [this] { return static_cast<Tavol::Framework::IArchitecture*>(&arch); });
}

TEST_F(AnalyticsFixture, LogoutTracksTodaysAdsThenRestartsItsTimingThenRefreshesUserProperties) {
    arch.GetModel<ReportModel>()->watchAdToday.Value(4);
    player->snapshot.freeCoinTodayReceiveCount = 2;
    // Not needed by the logout itself; it makes the login at the end of the test a first login.
    player->snapshot.launchGameNum = 1;
    ThinkingAnalyticsSdk::Instance()->LogOutUserSet();
    // The event is tracked before its timing restarts, so it closes the running period and the new
    // TimeEvent opens the next. The second Flush follows the refreshed user properties.
    EXPECT_THAT(sdks->log->CallsOf("ProductAnalytics."),
                ElementsAre(StartsWith(R"(ProductAnalytics.Track logout {"watchAdToday":4,"free_coins_times":)"),
                            "ProductAnalytics.Flush", "ProductAnalytics.TimeEvent logout",
                            StartsWith(R"(ProductAnalytics.UserSet {"plan":)"), "ProductAnalytics.Flush"));

    sdks->log->Clear();
    ThinkingAnalyticsSdk::Instance()->LoginUserSet();
    // The search also covers TrackFirst, so the single element shows that a login tracks nothing
    // else.
    EXPECT_THAT(sdks->log->CallsOf("ProductAnalytics.Track"),
                ElementsAre(R"(ProductAnalytics.Track login {"loginDays":0,"firstLogin":true,"accountId":0})"));
}

}  // namespace
