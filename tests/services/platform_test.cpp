// The bridge and reporting hub over the recording SDK doubles: the SDK start
// order, the identity answers, the top inset, the language code, and one
// report fanned out to the server's event and app analytics.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/device_info.h"
#include "engine/platform/screen.h"
#include "services/sdk/desktop_sdks.h"
#include "framework/architecture.h"
#include "services/platform.h"
#include "tests/support/recording_sdks.h"
#include "tests/support/harness.h"
#include "framework/architecture_locator.h"

namespace {

using namespace Tavol::Common;
using Tavol::Sdk::RecordingSdks;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An architecture with nothing registered, enough to carry events between the hub and a listener.
class BareArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    // The constructor runs the start-up itself, so the architecture is ready as soon as the
    // fixture's members exist. The class is final, so the virtual Init called here is the empty
    // one below.
    BareArchitecture() {
        Init();
        InitPending();
    }

protected:
    void Init() override {}
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Instance()->OnDestroy(); }  // a fresh hub: the ad start is once per instance
    // Undoes what the tests change outside the fixture. The locator in particular may hold a
    // function that points at this fixture's architecture, so it must be reset before the members
    // are destroyed.
    void TearDown() override {
        Platform::Instance()->OnDestroy();
        Tavol::Framework::ArchitectureLocator::Reset();
        Tavol::Sdk::SdkLayers::UseDesktop();
        Engine::Screen::Reset();
    }
    Platform& platform() { return *Platform::Instance(); }
    // App analytics takes events once its dependency check has answered.
    void StartAppAnalytics() {
        // The dependency check has to be started before it can be answered. The log is cleared
        // last, so tests that compare the whole log see only the calls they cause themselves.
        platform().InitAllSdk();
        sdks->appAnalytics->AnswerDependencies(Tavol::Sdk::DependencyStatus::Available);
        h.StepFrames(1);
        sdks->log->Clear();
    }

    // Reports sent on the architecture land in `posted`; app analytics is up.
    void ListenForReports() {
        // The handler is registered before the SDK start. Unlike the log, the list of posted
        // events is not cleared afterwards, so the exact sizes the tests expect also show that the
        // start posts no reports.
        mReports = architecture.RegisterEvent<WebPostReportEvent>(
            [this](const WebPostReportEvent& e) { posted.push_back(e); });
        Tavol::Framework::ArchitectureLocator::Set([this] { return static_cast<Tavol::Framework::IArchitecture*>(&architecture); });
        StartAppAnalytics();
    }

    Tavol::Testing::Harness h;
    std::shared_ptr<RecordingSdks> sdks = RecordingSdks::Install();
    BareArchitecture architecture;
    std::vector<WebPostReportEvent> posted;

private:
    // Declared last and so destroyed first, while the architecture and the list its handler writes
    // to still exist.
    Tavol::Framework::UnRegisterHandle mReports;
};

// The start is a chain: the ad layer is set up, its answer triggers attribution, and only then
// does the caller's callback run. The double holds the ad answer back until the test gives it,
// which lets both halves be checked separately.
TEST_F(PlatformTest, InitAdsStartsTheAdLayerThenAttributionThenTheCallerOnce) {
    sdks->bridge->deviceIds = {"dev-42"};
    sdks->productAnalytics->SetDistinctId("distinct-5");
    int completed = 0;
    platform().InitAds([&] { ++completed; });
    // This callback would add 100, so the final count of 1 proves that it neither ran nor replaced
    // the first one.
    platform().InitAds([&] { completed += 100; });  // the ad layer exists: nothing, not even the callback
    EXPECT_THAT(sdks->log->CallsOf("Ads."),
                ElementsAre("Ads.SetSdkKey " + std::string(SdkSettings::AdSdkKey), "Ads.SetVerboseLogging false",
                            "Ads.SetUserId dev-42", "Ads.Initialize"));
    EXPECT_THAT(sdks->log->CallsOf("Attribution."), IsEmpty());
    EXPECT_EQ(completed, 0);

    sdks->log->Clear();
    sdks->ads->AnswerInitialize(false);  // a failed ad start still goes on to attribution
    // The parameters are added before Start so that they are in place when the session begins. The
    // device id serves as both customid and ta_account_id, while ta_distinct_id comes from product
    // analytics.
    EXPECT_THAT(sdks->log->CallsOf("Attribution."),
                ElementsAre("Attribution.AddSessionCallbackParameter customid dev-42",
                            "Attribution.AddSessionCallbackParameter ta_distinct_id distinct-5",
                            "Attribution.AddSessionCallbackParameter ta_account_id dev-42",
                            "Attribution.Start tornaval0app production"));
    EXPECT_EQ(completed, 1);
}

TEST_F(PlatformTest, InitAllSdkStartsProductAnalyticsBeforeAppAnalytics) {
    platform().InitAllSdk();
    const std::vector<std::string>& calls = sdks->log->Calls();
    // Stops the test here if nothing was logged, since front and back on an empty vector are
    // undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "ProductAnalytics.Init " + std::string(SdkSettings::ProductAnalyticsAppId) + " " +
                                 std::string(SdkSettings::ProductAnalyticsServerUrl));
    // Product analytics is fully started (login, properties, first-launch
    // events) before the app-analytics check begins.
    EXPECT_EQ(calls.back(), "AppAnalytics.CheckAndFixDependencies");
    EXPECT_THAT(sdks->log->CallsOf("AppAnalytics."), ElementsAre("AppAnalytics.CheckAndFixDependencies"));
    sdks->appAnalytics->AnswerDependencies(Tavol::Sdk::DependencyStatus::UnavailableMissing);  // logged, no crash
    h.StepFrames(1);
}

TEST_F(PlatformTest, AnEmptyFirstDeviceIdIsAskedForOnceMore) {
    struct Case {
        std::vector<std::string> answers;
        const char* expected;
        size_t reads;
    };
    // The answers are given in turn. An empty one followed by "xyz" costs two reads and yields
    // "xyz"; two empty ones yield an empty id after two reads, with no third try.
    const Case cases[] = {{{"abc"}, "abc", 1}, {{"", "xyz"}, "xyz", 2}, {{"", ""}, "", 2}};
    for (const Case& c : cases) {
        // Each case installs its own doubles, so the read count starts from zero and earlier cases
        // do not add to it.
        auto fresh = RecordingSdks::Install();
        fresh->bridge->deviceIds = c.answers;
        EXPECT_EQ(platform().DeviceId(), c.expected);
        EXPECT_EQ(fresh->log->CallsOf("Bridge.DeviceUniqueIdentifier").size(), c.reads);
    }
}

// The first plan depends on the last character of the id and the second on the one before it: an
// even code gives 1, an odd code 2. For "3a" both 97 and 51 are odd, so both plans are 2. An empty
// id gives 1 for both.
TEST_F(PlatformTest, PlansAndGroupFollowTheDeviceId) {
    struct Case {
        const char* id;
        int plan;
        int plan2;
    };
    // "b" is 98 (even), "a" 97 (odd); the second-last "3" is 51 (odd). A
    // one-character id has no second-last character: planA.
    const Case cases[] = {{"xb", 1, 1}, {"xa", 2, 1}, {"3a", 2, 2}, {"a", 2, 1}, {"", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        sdks->bridge->deviceIds = {c.id};
        EXPECT_EQ(platform().GetDevicePlan(), c.plan);
        EXPECT_EQ(platform().GetDevicePlan2(), c.plan2);
    }
    sdks->bridge->deviceIds = {"dev-7"};
    EXPECT_EQ(platform().GetUserGroupIndex(), platform().GetUserGroupIndex("dev-7"));
    // This id has no pinned group; only the range from 1 to 12 is checked.
    const int group = platform().GetUserGroupIndex("another");
    EXPECT_GE(group, 1);
    EXPECT_LE(group, 12);
}

// For "a" the MD5 digest begins 0c c1 75 b9. Read low byte first as a signed 32-bit number that is
// -1183465204; its magnitude leaves 4 when divided by 12, and adding one gives group 5. A change
// in byte order or in the handling of the sign would move devices to other groups.
TEST_F(PlatformTest, TheGroupIsTheMagnitudeOfTheDigestsFirstFourBytesModTwelvePlusOne) {
    const std::pair<const char*, int> cases[] = {
        {"abc", 9}, {"a", 5}, {"device-123", 3}, {"0123456789abcdef", 1}};
    for (const auto& [id, group] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(platform().GetUserGroupIndex(id), group);
        sdks->bridge->deviceIds = {id};
        EXPECT_EQ(platform().GetUserGroupIndex(), group);  // empty: the device's own id
    }
}

// Length is counted in characters, not bytes: two or four bytes that form one UTF-8 character are
// accepted. Outside ASCII the answer is 63, the code of the question mark, whatever the character
// was.
TEST_F(PlatformTest, AscReadsOneCharacterAndRefusesAnyOtherLength) {
    EXPECT_EQ(Platform::Asc("a"), 97);
    EXPECT_EQ(Platform::Asc("3"), 51);
    EXPECT_EQ(Platform::Asc("\xc3\xa9"), 63);          // one character outside ASCII
    EXPECT_EQ(Platform::Asc("\xf0\x9f\x94\xa7"), 63);  // one four-byte character
    // In turn: nothing, two characters, a lead byte without its continuation, and a two-byte
    // character followed by another one.
    for (const char* bad : {"", "ab", "\xc3", "\xc3\xa9x"}) {
        SCOPED_TRACE(bad);
        try {
            Platform::Asc(bad);
            // Reached only when Asc returns normally. An exception of another type would pass the
            // handler below and fail the test as well.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Character is not valid.");
        }
    }
}

TEST_F(PlatformTest, TheDeviceInfoJsonHasItsEightMembersInOrder) {
    // Only some figures are filled in. The processor frequency and graphics memory keep their
    // defaults, to show how unknown values are written.
    Engine::DeviceFigures figures;
    figures.processorCount = 8;
    figures.processorType = "ARMv8 \"big\"";
    figures.systemMemoryMB = 7812;
    figures.deviceModel = "Pixel 7";
    Engine::DeviceInfo::SetOverride(figures);
    sdks->bridge->operatingSystem = "Android OS 13";
    sdks->bridge->deviceName = "Anna's phone";
    const std::string json = platform().GetSaveDeviceInfoJson();
    // The override outlives the test unless it is removed, and TearDown does not do that, so it
    // goes before the comparison.
    Engine::DeviceInfo::SetOverride(std::nullopt);
    // Unknown frequency stays -1, unknown graphics memory 0; quotes are escaped.
    EXPECT_EQ(json,
              R"({"operatingSystem":"Android OS 13","processorType":"ARMv8 \"big\"","processorFrequency":-1,)"
              R"("processorCount":8,"systemMemorySize":7812,"deviceName":"Anna's phone","deviceModel":"Pixel 7",)"
              R"("graphicsMemorySize":0})");
}

// The bridge double logs the call to the missing class, so it shows up below although its failure
// is swallowed. The call with four arguments leaves no entry, because it is turned down before the
// bridge is reached.
TEST_F(PlatformTest, TheStorePageAndHostCallsGoToTheBridgeAndNeverRaise) {
    platform().OpenAppStore("com.tavol.quillamar.free");
    platform().CallJavaFunc(Platform::JAVA_CLASS_NAME_PLATFORM_FUNCTION, "MoveTaskToBack");
    platform().CallJavaFunc("com.example.Missing", "Do", {"1"});  // logged and swallowed
    platform().CallJavaFunc(Platform::JAVA_CLASS_NAME_PLATFORM_FUNCTION, "Many", {"1", "2", "3", "4"});  // not called
    EXPECT_THAT(sdks->log->Calls(),
                ElementsAre("Bridge.OpenUrl market://details?id=com.tavol.quillamar.free",
                            "Bridge.CallStatic com.tavol.quillamar.free.game.PlatformFunction.MoveTaskToBack",
                            "Bridge.CallStatic com.example.Missing.Do 1"));
    // The desktop shows the store page as a web page, and only for a package name.
    using Tavol::Sdk::DesktopAndroidBridge;
    EXPECT_EQ(DesktopAndroidBridge::StoreWebPage("market://details?id=com.tavol.quillamar.free"),
              "https://play.google.com/store/apps/details?id=com.tavol.quillamar.free");
    // These have an empty package name, a space, a further parameter, a different scheme and a
    // different market page; each gives no address at all rather than a repaired one.
    for (const char* bad : {"market://details?id=", "market://details?id=a b", "market://details?id=x&y=1",
                            "https://example.com", "market://search?q=x"}) {
        EXPECT_EQ(DesktopAndroidBridge::StoreWebPage(bad), std::nullopt) << bad;
    }
}

// Three runs stop at different stages: after the services status, after a refused request, and
// after the launch. The log is cleared between them, so each list shows one run from its first
// call.
TEST_F(PlatformTest, TheReviewFlowNeedsPlayServicesAndLaunchesOnlyAfterASuccessfulRequest) {
    sdks->bridge->playServicesStatus = 2;
    platform().GoReview();
    EXPECT_THAT(sdks->log->Calls(), ElementsAre("Bridge.PlayServicesStatus"));

    sdks->log->Clear();
    sdks->bridge->playServicesStatus = 0;
    platform().GoReview();
    sdks->review->AnswerRequest(false, "no review info");
    EXPECT_THAT(sdks->log->Calls(), ElementsAre("Bridge.PlayServicesStatus", "Review.RequestReviewFlow"));

    sdks->log->Clear();
    platform().GoReview();
    sdks->review->AnswerRequest(true);
    sdks->review->AnswerLaunch(false);  // a failed launch is ignored
    EXPECT_THAT(sdks->log->Calls(),
                ElementsAre("Bridge.PlayServicesStatus", "Review.RequestReviewFlow", "Review.LaunchReviewFlow"));
}

TEST_F(PlatformTest, TheConsentFormIsOfferedOnlyInItsRegion) {
    EXPECT_FALSE(platform().GoogleCmpHasConsentForm());
    sdks->ads->SetConsentFormRegion(true);
    EXPECT_TRUE(platform().GoogleCmpHasConsentForm());
    EXPECT_EQ(platform().GetGoogleCmpConsentStatus(), 0);
}

// The inset is the height missing from the safe area, less 20 and never below zero. With 100
// missing the result is 80, with 21 it is 1, with 15 it is 0. If nothing is missing but the bridge
// reports a notch, 80 is assumed, which gives 60.
TEST_F(PlatformTest, TheTopInsetKeepsTwentyPixelsAndAssumesEightyForASilentNotch) {
    struct Case {
        float inset;
        bool notch;
        float expected;
    };
    const Case cases[] = {{0, true, 60}, {0, false, 0}, {15, false, 0}, {20, false, 0}, {100, true, 80}, {21, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inset);
        Engine::Screen::SetSize(1080, 2340);
        // The safe area starts at 0 and is shortened by the inset, so the missing strip lies at
        // the high end of the y axis.
        Engine::Screen::SetSafeArea({0, 0, 1080, 2340 - c.inset});
        sdks->bridge->notch = c.notch;
        EXPECT_FLOAT_EQ(platform().GetSafeAreaMaxY(), c.expected);
    }
}

// The code ends at the first underscore, hyphen, dot or at sign and is then lowered, so "DE_de"
// gives "de" from its first half. "C" and "POSIX" name no language and, like an empty locale, fall
// back to "en".
TEST_F(PlatformTest, TheLanguageIsTheLowerCaseCodeWithoutRegion) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en"}, {"pt_BR.UTF-8", "pt"}, {"zh-Hans", "zh"}, {"DE_de", "de"}, {"C", "en"}, {"POSIX", "en"},
        {"", "en"},   {"sr@latin", "sr"},
    };
    for (const auto& [locale, expected] : cases) {
        SCOPED_TRACE(locale);
        sdks->bridge->localeLanguage = locale;
        EXPECT_EQ(platform().GetSystemLanguageName(), expected);
    }
}

TEST_F(PlatformTest, AReportGoesToTheServerEventAndToAppAnalytics) {
    ListenForReports();

    platform().OnReportEvent(ReportEvent::AppOpen, ReportKey::type, "0");
    platform().OnReportEvent(ReportEvent::ShowStartBtn);  // key unkown is sent as ""
    platform().OnReportEvent(ReportEvent::IAPPurchase, ReportKey::value, "coins_1", "USD", "0.99", "T-1");
    // The final false keeps this report away from app analytics: four events are posted, but only
    // three are logged there.
    platform().OnReportEvent(ReportEvent::OpenPanel, ReportKey::name, "ui/panel", "", "", "", false);

    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].eventType, "AppOpen");
    EXPECT_EQ(posted[0].key, "type");
    EXPECT_EQ(posted[0].value, "0");
    EXPECT_EQ(posted[1].eventType, "ShowStartBtn");
    EXPECT_EQ(posted[1].key, "");
    EXPECT_EQ(posted[2].extra1, "USD");
    EXPECT_EQ(posted[2].extra2, "0.99");
    EXPECT_EQ(posted[2].extra3, "T-1");
    // The report passed no deals, so this is the value filled in by default.
    EXPECT_EQ(posted[2].deals, "0");
    EXPECT_EQ(posted[3].eventType, "OpenPanel");
    EXPECT_THAT(sdks->log->CallsOf("AppAnalytics."),
                ElementsAre("AppAnalytics.LogEvent AppOpen type=0", "AppAnalytics.LogEvent ShowStartBtn =",
                            "AppAnalytics.LogEvent IAPPurchase value=coins_1"));
}

TEST_F(PlatformTest, ARecordReportAndAPurchaseReachTheServerAndAttribution) {
    ListenForReports();

    RevenueParam revenue{1.99f, "EUR", "coins_2", "GPA.1"};
    // A record is sent under the key "json" with its JSON form as the value, which is why the
    // expected text carries its own quotes.
    platform().OnReportEvent(ReportEvent::FirebaseNotify, revenue.sProductId, true);
    // The two receivers get different figures on purpose of this check: attribution takes the
    // amount and currency passed here, 2.49 USD, while the server event takes those in the record,
    // 1.99 EUR.
    platform().ReportPurchase(2.49f, "USD", revenue);

    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].eventType, "FirebaseNotify");
    EXPECT_EQ(posted[0].key, "json");
    EXPECT_EQ(posted[0].value, "\"coins_2\"");
    EXPECT_EQ(posted[1].eventType, "IAPPurchase");
    EXPECT_EQ(posted[1].key, "value");
    EXPECT_EQ(posted[1].value, "coins_2");
    EXPECT_EQ(posted[1].extra1, "EUR");
    EXPECT_EQ(posted[1].extra2, "1.99");
    EXPECT_EQ(posted[1].extra3, "GPA.1");
    EXPECT_THAT(sdks->log->CallsOf("Attribution."),
                ElementsAre("Attribution.TrackRevenueEvent " + Platform::GetAdjustCode("IAP") + " 2.49 USD"));
    EXPECT_EQ(Platform::GetAdjustCode("Level7"), "");  // no such milestone: logged, empty
}

// No architecture is set in the locator, so there is nobody to post the server event to. That must
// neither raise nor keep the report from app analytics.
TEST_F(PlatformTest, WithoutAnArchitectureAReportStillReachesAppAnalytics) {
    StartAppAnalytics();
    platform().OnReportEvent(ReportEvent::CommonBtnClick, ReportKey::name, "btn_play");
    EXPECT_THAT(sdks->log->Calls(), ElementsAre("AppAnalytics.LogEvent CommonBtnClick name=btn_play"));
}

TEST_F(PlatformTest, TheOtherHostQuestionsGoToTheBridgeAndAttribution) {
    sdks->attribution->SetAdid("adj-1");
    EXPECT_EQ(platform().GetAdjustId(), "adj-1");
    // This test sets no version, so 33 is what the double answers by default.
    EXPECT_EQ(platform().GetDeviceSystemVersion(), 33);
    platform().MoveTaskToBack();
    std::string adId;
    // The callback writes to a local by reference, so the answer has to be given while that local
    // is alive, as the next line does.
    platform().GetAdId([&](const std::string& id) { adId = id; });
    sdks->attribution->AnswerGoogleAdId("gaid-1");
    EXPECT_EQ(adId, "gaid-1");
    EXPECT_THAT(sdks->log->Calls(),
                ElementsAre("Bridge.GetAndroidVersion", "Bridge.MoveTaskToBack", "Attribution.GetGoogleAdId"));
}

}  // namespace
