// The ad facade, its adapter and the ad commands, over the recording ad layer
// (the test plays the SDK) and over the desktop stand-in (a real placeholder
// ad that pauses and resumes the app), on the stepped clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/kv_store.h"
#include "framework/architecture.h"
#include "framework/work_queue.h"
#include "services/ad_commands.h"
#include "services/ad_sdk.h"
#include "services/af_report_commands.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/report_model.h"
#include "services/revenue_model.h"
#include "services/sdk/desktop_ad_sdk.h"
#include "tests/support/recording_sdks.h"
#include "tests/support/harness.h"
#include "framework/architecture_locator.h"

namespace {

using namespace Tavol::Common;
using Tavol::Sdk::AdFormat;
using Tavol::Sdk::RecordingSdks;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The unit ids as strings, since they are both passed to the recording layer and joined into the
// log lines the tests expect.
const std::string kReward(AdUnitSettings::RewardUnitId);
const std::string kInter(AdUnitSettings::InterstitialUnitId);
const std::string kBanner(AdUnitSettings::BannerUnitId);

class AdArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    AdArchitecture() {
        // A virtual call from a constructor reaches this class's own Init, not one further down;
        // the class is final, so no override is missed.
        Init();
        InitPending();
    }
    ReportModel& Report() { return *GetModel<ReportModel>(); }
    RevenueModel& Revenue() { return *GetModel<RevenueModel>(); }
    // The type of every command sent, in order (some commands change
    // nothing that a test could read afterwards).
    std::vector<std::type_index> sent;

protected:
    // Records the type before running the command, so a command sent from inside another one is
    // listed after its parent.
    void ExecuteCommand(Tavol::Framework::ICommand& command) override {
        sent.emplace_back(typeid(command));
        ArchitectureBase::ExecuteCommand(command);
    }
    void Init() override {
        RegisterModel(std::make_shared<ReportModel>());
        RegisterModel(std::make_shared<RevenueModel>());
    }
};

class AdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Done at both ends of a test. The tests count on a facade that has not been started yet;
        // one of them, for example, expects exactly one Ads.Initialize of its own.
        Platform::Instance()->OnDestroy();
        // Code that finds the architecture through the locator gets this fixture's arch, with its
        // own models and its list of sent commands.
        Tavol::Framework::ArchitectureLocator::Set([this] { return static_cast<Tavol::Framework::IArchitecture*>(&arch); });
        // The fixture keeps its own pointer to the source, so a test can change levels and
        // switches after this and the services see the change.
        PlayerState::Install(player);
        leave = arch.RegisterEvent<LeaveAppEvent>([this](const LeaveAppEvent& e) {
            timeline.push_back("leave " + std::to_string(static_cast<int>(e.leaveType)));
        });
        closed = arch.RegisterEvent<AdClosedEvent>([this](const AdClosedEvent& e) {
            timeline.push_back("closed " + std::string(AdTypeName(e.adType)));
        });
    }
    void TearDown() override {
        Platform::Instance()->OnDestroy();
        PlayerState::Install(nullptr);
        Tavol::Sdk::SdkLayers::UseDesktop();
    }

    // The facade started over the recording layer, with every full-screen unit ready.
    AdSdk& StartRecorded() {
        // The recording layer has to be in place before Init, or the facade would start over
        // another one.
        sdks = RecordingSdks::Install();
        AdSdk& ads = *AdSdk::Instance();
        ads.Init({});
        // The listener is set only once the SDK has answered with success. Without this answer
        // Listener() would be null and the tests could not play the SDK.
        sdks->ads->AnswerInitialize(true);
        sdks->ads->SetReady(AdFormat::Rewarded, kReward, true);
        sdks->ads->SetReady(AdFormat::Interstitial, kInter, true);
        // The start asks for loads of its own; they are wiped here so that a test sees only the
        // calls it causes.
        sdks->log->Clear();
        return ads;
    }
    // Counts all queued work, not just ad reports, so compare it with a count taken earlier in the
    // same test.
    size_t QueuedReports() { return Tavol::Framework::WorkQueue::Instance()->Count(); }

    Tavol::Testing::Harness h;
    AdArchitecture arch;
    std::shared_ptr<MemoryPlayerStateSource> player = std::make_shared<MemoryPlayerStateSource>();
    std::shared_ptr<RecordingSdks> sdks;
    // Events, app pauses and rewards all go into this one list, which lets a test check their
    // order across sources.
    std::vector<std::string> timeline;
    // The two handles are declared last and so destroyed first, before the timeline and the
    // architecture that their callbacks and registrations use.
    Tavol::Framework::UnRegisterHandle leave;
    Tavol::Framework::UnRegisterHandle closed;
};

// ---- cool-down -------------------------------------------------------------------

struct CoolDownCase {
    // Becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    ENUM_AD_TYPE type;
    float coolSeconds;  // < 0: leave the built-in 60 s
    // May be negative, which stands for a wall clock set back after the close.
    int64_t secondsAfterClose;
    bool showsAgain;
};

class AdCoolDownTest : public AdFixture, public ::testing::WithParamInterface<CoolDownCase> {};

TEST_P(AdCoolDownTest, ANextShowWaitsForTheCoolDownSinceTheLastCloseOnTheUtcClock) {
    const CoolDownCase& c = GetParam();
    AdSdk& ads = StartRecorded();
    // Zero is a real setting, meaning no wait at all, so only negative values skip this call.
    if (c.coolSeconds >= 0) ads.SetInterstitialCoolCount(c.coolSeconds);
    const AdFormat format = c.type == ENUM_AD_TYPE::Reward ? AdFormat::Rewarded : AdFormat::Interstitial;
    const std::string& unit = c.type == ENUM_AD_TYPE::Reward ? kReward : kInter;

    EXPECT_TRUE(ads.ShowAd(ShowAdData(c.type, ENUM_AD_LOCATION::InterGameVictory)));  // the first is never held back
    // The wait is counted from this close, not from the show above.
    sdks->ads->Listener()->OnAdHidden(format, unit);
    // Moves the UTC clock alone and steps no frames, so the cool-down is shown to depend on that
    // clock and not on frame time.
    h.Clock().SetUtcMillis(h.Clock().UtcMillis() + c.secondsAfterClose * 1000);

    EXPECT_EQ(ads.IsAdEndOfCooling(c.type), c.showsAgain);
    EXPECT_EQ(ads.ShowAd(ShowAdData(c.type, ENUM_AD_LOCATION::InterGameVictory)), c.showsAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdCoolDownTest,
    ::testing::Values(CoolDownCase{"InterstitialOneSecondEarly", ENUM_AD_TYPE::Interstitial, -1, 59, false},
                      CoolDownCase{"InterstitialOnTheSecond", ENUM_AD_TYPE::Interstitial, -1, 60, true},
                      CoolDownCase{"FractionCutTo59", ENUM_AD_TYPE::Interstitial, 59.9f, 59, true},
                      CoolDownCase{"FractionCutTo59Early", ENUM_AD_TYPE::Interstitial, 59.9f, 58, false},
                      CoolDownCase{"ZeroCoolDown", ENUM_AD_TYPE::Interstitial, 0.0f, 0, true},
                      CoolDownCase{"WallClockSetBack", ENUM_AD_TYPE::Interstitial, -1, -3600, false},
                      CoolDownCase{"RewardedNeverCools", ENUM_AD_TYPE::Reward, -1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- banner block counter --------------------------------------------------------

struct BlockStep {
    int delta;
    bool canShow;
    // The expected count after this step. Steps build on each other, so inserting or moving one
    // changes what the later ones must give.
    int countAfter;
    const char* banner;  // "show", "hide" or "" (not touched)
};

TEST_F(AdFixture, TheBannerBlockCountNeverGoesBelowZeroAndShowsOnlyAtZeroWhenAllowed) {
    AdSdk& ads = StartRecorded();
    // The banner has to be on screen first, since the steps check what happens to an existing
    // banner.
    ASSERT_TRUE(ads.ShowAd(ShowAdData(ENUM_AD_TYPE::Banner, ENUM_AD_LOCATION::DefaultShowBanner)));
    // The fifth and the last step both end at the floor but differ: the fifth starts at 0, changes
    // nothing and touches no banner, while the last goes from 3 to 0 (3 - 5 is cut to 0) and
    // therefore shows it.
    const std::vector<BlockStep> steps{
        {+1, true, 1, "hide"},  {+1, true, 2, "hide"}, {-1, true, 1, "hide"},  // one of two panels closed
        {-1, true, 0, "show"},  {-1, true, 0, ""},                             // a decrease at 0 does nothing
        {+1, false, 1, "hide"}, {-1, false, 0, "hide"},                        // back at 0 but not allowed
        {+3, true, 3, "hide"},  {-5, true, 0, "show"},                         // floored at 0
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // Without this the calls of earlier steps would be compared again.
        sdks->log->Clear();
        ads.ChangeBlockBannerAdCount(steps[i].delta, steps[i].canShow);
        EXPECT_EQ(ads.GetCurBannerBlockCount(), steps[i].countAfter) << "step " << i;
        const std::string want = steps[i].banner;
        const auto calls = sdks->log->CallsOf("Ads.");
        if (want.empty()) {
            EXPECT_THAT(calls, IsEmpty()) << "step " << i;
        } else if (want == "show") {
            // The order is part of the check: refreshing starts before the banner is shown, and
            // below it stops before the banner is hidden.
            EXPECT_THAT(calls, ElementsAre("Ads.StartBannerAutoRefresh " + kBanner, "Ads.ShowBanner " + kBanner))
                << "step " << i;
        } else {
            EXPECT_THAT(calls, ElementsAre("Ads.StopBannerAutoRefresh " + kBanner, "Ads.HideBanner " + kBanner))
                << "step " << i;
        }
    }
}

TEST_F(AdFixture, HidingAndShowingTheBannerAgainKeepsOneBannerObject) {
    AdSdk& ads = StartRecorded();
    ASSERT_TRUE(ads.ShowAd(ShowAdData(ENUM_AD_TYPE::Banner, ENUM_AD_LOCATION::DefaultShowBanner)));
    ads.ChangeBlockBannerAdCount(+1, true);
    ads.ChangeBlockBannerAdCount(-1, true);
    ads.RefreshBanner(true);
    // The one creation belongs to the ShowAd at the top, since StartRecorded had cleared the log.
    // Hiding, showing and refreshing must add no other.
    EXPECT_THAT(sdks->log->CallsOf("Ads.CreateBanner"), ElementsAre("Ads.CreateBanner " + kBanner));
}

// ---- refusals -------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    ENUM_AD_TYPE type;
    // Passed on as the last argument of the request; false refuses the ad even though one is
    // ready.
    bool extraCondition;
    // Has the test show and close an ad first. That close is always reported for the interstitial
    // unit, so set this only for interstitial rows.
    bool coolingDown;
    int bannerBlocks;
};

class AdRefusalTest : public AdFixture, public ::testing::WithParamInterface<RefusalCase> {};

// Each row meets one reason for refusal while the units are ready. A refusal leaves no trace,
// unlike a request that gets through but finds nothing loaded, which the test after this one
// covers.
TEST_P(AdRefusalTest, ARefusedRequestReturnsFalseReportsNothingAndRemembersNothing) {
    const RefusalCase& c = GetParam();
    AdSdk& ads = StartRecorded();
    if (c.coolingDown) {
        ASSERT_TRUE(ads.ShowAd(ShowAdData(c.type, ENUM_AD_LOCATION::InterGameVictory)));
        sdks->ads->Listener()->OnAdHidden(AdFormat::Interstitial, kInter);
    }
    for (int i = 0; i < c.bannerBlocks; ++i) ads.ChangeBlockBannerAdCount(+1, true);
    // Read after the preparation, because the cooling-down row has already recorded
    // InterGameVictory. The refused request names another placement, so overwriting the remembered
    // one would be noticed.
    const ENUM_AD_LOCATION before = ads.CurAdLocation(c.type);
    const size_t reportsBefore = QueuedReports();
    sdks->log->Clear();
    bool actionRan = false;

    // Both callbacks set the same flag, so it catches either of them running.
    EXPECT_FALSE(ads.ShowAd(ShowAdData(c.type, ENUM_AD_LOCATION::InterGameFailGoHome, [&] { actionRan = true; },
                                       [&] { actionRan = true; }, c.extraCondition)));

    EXPECT_EQ(QueuedReports(), reportsBefore);
    EXPECT_EQ(ads.CurAdLocation(c.type), before);
    EXPECT_THAT(sdks->log->CallsOf("Ads.ShowAd"), IsEmpty());
    EXPECT_THAT(sdks->log->CallsOf("Ads.ShowBanner"), IsEmpty());
    EXPECT_FALSE(actionRan);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdRefusalTest,
                         ::testing::Values(RefusalCase{"ExtraConditionFalse", ENUM_AD_TYPE::Reward, false, false, 0},
                                           RefusalCase{"CoolingDown", ENUM_AD_TYPE::Interstitial, true, true, 0},
                                           RefusalCase{"BannerBlocked", ENUM_AD_TYPE::Banner, true, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFixture, ARequestWithNothingLoadedIsReportedWithTheLastLoadErrorAndKeepsItsPlacement) {
    AdSdk& ads = StartRecorded();
    // Takes back the ready state that StartRecorded gave this unit.
    sdks->ads->SetReady(AdFormat::Rewarded, kReward, false);
    sdks->ads->Listener()->OnAdLoadFailed(AdFormat::Rewarded, kReward, {"NO_FILL", "nothing to show"});
    const size_t reportsBefore = QueuedReports();

    EXPECT_FALSE(ads.ShowAd(ShowAdData(ENUM_AD_TYPE::Reward, ENUM_AD_LOCATION::RewardSpin)));
    EXPECT_EQ(QueuedReports(), reportsBefore + 2);  // should-play, then failed
    EXPECT_EQ(ads.CurAdLocation(ENUM_AD_TYPE::Reward), ENUM_AD_LOCATION::RewardSpin);
    // The adapter keeps the last load error by ad type; these are the two values handed to
    // OnAdLoadFailed above.
    EXPECT_EQ(ads.CurAdSdk()->GetAdLoadErrorCode(ENUM_AD_TYPE::Reward), "NO_FILL");
    EXPECT_EQ(ads.CurAdSdk()->GetAdLoadErrorMessage(ENUM_AD_TYPE::Reward), "nothing to show");
}

// ---- adapter start and reload -----------------------------------------------------------

TEST_F(AdFixture, BeforeTheSdkAnswersOnlyTheBannerCountsAsLoadedAndNoListenerIsSet) {
    // Set up by hand, because StartRecorded answers the initialization at once and this test looks
    // at the time before the answer.
    sdks = RecordingSdks::Install();
    AdSdk& ads = *AdSdk::Instance();
    int completed = 0;
    ads.Init([&] { ++completed; });
    // The layer reports the unit as ready, yet IsAdLoaded must stay false for it until the SDK has
    // answered.
    sdks->ads->SetReady(AdFormat::Rewarded, kReward, true);
    EXPECT_FALSE(ads.IsSdkInit());
    EXPECT_FALSE(ads.IsAdLoaded(ENUM_AD_TYPE::Reward));
    // The banner counts as loaded without any SDK answer and without having been marked ready.
    EXPECT_TRUE(ads.IsAdLoaded(ENUM_AD_TYPE::Banner));
    EXPECT_EQ(sdks->ads->Listener(), nullptr);

    sdks->ads->AnswerInitialize(true);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(ads.IsSdkInit());
    EXPECT_NE(sdks->ads->Listener(), nullptr);
    EXPECT_THAT(sdks->log->CallsOf("Ads.LoadAd"), ElementsAre("Ads.LoadAd Interstitial " + kInter));  // rewarded was ready
}

TEST_F(AdFixture, AFailedStartStillRunsTheCompletionButLeavesAdsOff) {
    sdks = RecordingSdks::Install();
    int completed = 0;
    AdSdk::Instance()->Init([&] { ++completed; });
    // The second completion would add 100, so the expected total of 1 shows both that the first
    // ran once and that this one was dropped.
    AdSdk::Instance()->Init([&] { completed += 100; });  // once per run
    sdks->ads->AnswerInitialize(false);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(AdSdk::Instance()->IsSdkInit());
    EXPECT_EQ(sdks->ads->Listener(), nullptr);
    EXPECT_THAT(sdks->log->CallsOf("Ads.Initialize"), ElementsAre("Ads.Initialize"));
}

// The wait is checked from both sides: nothing at 4.9 s, one load at 5.1 s. The second round
// repeats this from a new failure, so the timer can be used again after it has fired.
TEST_F(AdFixture, AFailedLoadIsRetriedFiveSecondsLaterAndEachFailureRestartsTheWait) {
    StartRecorded();
    sdks->ads->SetReady(AdFormat::Rewarded, kReward, false);
    auto listener = sdks->ads->Listener();
    listener->OnAdLoadFailed(AdFormat::Rewarded, kReward, {"NO_FILL", "none"});
    h.StepSeconds(4.9);
    EXPECT_THAT(sdks->log->CallsOf("Ads.LoadAd"), IsEmpty());
    h.StepSeconds(0.2);
    EXPECT_THAT(sdks->log->CallsOf("Ads.LoadAd"), ElementsAre("Ads.LoadAd Rewarded " + kReward));

    // Drops the first retry from the log, so the lists below speak of the second round only.
    sdks->log->Clear();
    listener->OnAdLoadFailed(AdFormat::Rewarded, kReward, {"NO_FILL", "none"});
    h.StepSeconds(4.9);
    EXPECT_THAT(sdks->log->CallsOf("Ads.LoadAd"), IsEmpty());
    h.StepSeconds(0.2);
    EXPECT_THAT(sdks->log->CallsOf("Ads.LoadAd"), ElementsAre("Ads.LoadAd Rewarded " + kReward));
}

// ---- success counters and revenue ----------------------------------------------------------

TEST_F(AdFixture, ASuccessfulPlayIsCountedBeforeItsReportAndStoredAtOnce) {
    AdSdk& ads = StartRecorded();
    ASSERT_TRUE(ads.ShowAd(ShowAdData(ENUM_AD_TYPE::Banner, ENUM_AD_LOCATION::DefaultShowBanner)));
    // A banner counts as played as soon as ShowAd succeeds. Full-screen ads have to wait for
    // OnAdDisplayed.
    EXPECT_EQ(AdSdkManager::Instance()->GetAdTypePlaySuccessCount(ENUM_AD_TYPE::Banner), 1);
    // The counts are stored as JSON with the enum's number as key: 4 is the Banner type, and 2301
    // below is DefaultShowBanner.
    EXPECT_EQ(Engine::Prefs().GetString(AdSdkManager::kAdTypeCountKey), R"({"4":1})");
    EXPECT_EQ(Engine::Prefs().GetString(AdSdkManager::kAdLocationCountKey), R"({"2301":1})");
}

TEST_F(AdFixture, StoredCountsLoadBackAndACorruptBlobStartsEmpty) {
    // Written before the manager is asked for its counts. The key x is no number and must not stop
    // the valid entry for type 1, the rewarded ad, from loading.
    Engine::Prefs().SetString(AdSdkManager::kAdTypeCountKey, R"({"1":4,"x":2})");
    Engine::Prefs().SetString(AdSdkManager::kAdLocationCountKey, "{not json");
    AdSdkManager& manager = *AdSdkManager::Instance();
    EXPECT_EQ(manager.GetAdTypePlaySuccessCount(ENUM_AD_TYPE::Reward), 4);
    EXPECT_EQ(manager.GetAdLocationPlaySuccessCount(ENUM_AD_LOCATION::RewardSpin), 0);
    // The first count after a corrupt blob replaces the bad text with valid JSON that holds just
    // this entry.
    manager.AddAdLocationPlaySuccessCount(ENUM_AD_LOCATION::RewardSpin);
    EXPECT_EQ(Engine::Prefs().GetString(AdSdkManager::kAdLocationCountKey), R"({"2358":1})");
}

// The banner's 0.002 is held back until a full-screen impression comes. The one with -1 is dropped
// and leaves the held amount alone; the next, worth 0.01, carries the 0.002 along. The lifetime
// total becomes 0.01 + 0.002 = 0.012.
TEST_F(AdFixture, BannerRevenueTravelsWithTheNextFullScreenImpressionAndMinusOneIsDropped) {
    StartRecorded();
    auto listener = sdks->ads->Listener();
    Tavol::Sdk::AdImpressionInfo impression{"net", 0.002, "exact", "unit-b", "BANNER"};
    listener->OnAdRevenuePaid(AdFormat::Banner, kBanner, impression);
    impression.revenue = -1.0;
    listener->OnAdRevenuePaid(AdFormat::Interstitial, kInter, impression);  // no figure: nothing at all
    EXPECT_THAT(sdks->log->CallsOf("ProductAnalytics.Track AdShow"), IsEmpty());
    EXPECT_EQ(arch.Revenue().LifeTimeInterstitialRevenue.Value(), "0");

    impression.revenue = 0.01;
    listener->OnAdRevenuePaid(AdFormat::Interstitial, kInter, impression);
    const auto shows = sdks->log->CallsOf("ProductAnalytics.Track AdShow");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_THAT(shows[0], HasSubstr(R"("revenueNum":0.01,"bannerRevenueNum":0.002)"));
    // The held amount is back to 0 once it has been reported, so it cannot be sent twice, while
    // the lifetime figure below keeps it.
    EXPECT_EQ(arch.Revenue().ReportBannerAdRevenue.Value(), "0");
    EXPECT_EQ(arch.Revenue().LifeTimeBannerRevenue.Value(), "0.002");
    EXPECT_EQ(arch.Revenue().LifeTimeInterstitialRevenue.Value(), "0.01");
    EXPECT_EQ(arch.Revenue().LifeTimeRevenue.Value(), "0.012");
    // One for the banner and one for the paid interstitial; the impression with -1 sends none.
    EXPECT_THAT(sdks->log->CallsOf("Attribution.TrackAdRevenue"), testing::SizeIs(2));
}

// No show came first, so there is no start to measure from and -1 takes the place of a duration.
// The type is still reported, as 1 for the rewarded ad.
TEST_F(AdFixture, ACloseOfATypeNeverShownReportsDurationMinusOne) {
    StartRecorded();
    sdks->ads->Listener()->OnAdHidden(AdFormat::Rewarded, kReward);
    EXPECT_THAT(sdks->log->CallsOf("ProductAnalytics.Track AdClosed"),
                ElementsAre(HasSubstr(R"({"adScene":2300,"adType":1,"duration":-1})")));
}

// ---- the desktop placeholder ad -------------------------------------------------------------

TEST_F(AdFixture, ARewardedAdOnTheDesktopLeavesPausesResumesThenRewardsThenCloses) {
    Tavol::Sdk::SdkLayers::UseDesktop();
    // The subscriptions are kept in locals so that they last for the whole test, and they write to
    // the same timeline as the ad events.
    Engine::Subscription pause = Engine::Application::OnPause([this] { timeline.push_back("pause"); });
    Engine::Subscription resume = Engine::Application::OnResume([this] { timeline.push_back("resume"); });
    player->tableUnlockLevels[cfg::UnlockType::BANNER] = 0;
    AdSdk::Instance()->Init({});
    h.StepFrames(3);  // the SDK starts and loads
    ASSERT_TRUE(AdSdk::Instance()->IsAdLoaded(ENUM_AD_TYPE::Reward));

    arch.SendCommand(ShowRewardAdCommand(ENUM_AD_LOCATION::RewardGameVictoryMulti, [this] { timeline.push_back("reward"); }));
    // The extra second leaves room for the steps that follow the placeholder: resume, reward and
    // close.
    h.StepSeconds(Tavol::Sdk::DesktopAdSdk::kDefaultPlaceholderSeconds + 1.0);

    // The leave notice comes before the pause, so whoever handles the pause already knows that an
    // ad is the reason. The reward comes only after the app is back.
    EXPECT_THAT(timeline, ElementsAre("leave 1", "pause", "resume", "reward", "closed Reward"));
    EXPECT_EQ(arch.Report().watchAdToday.Value(), 1);
    EXPECT_EQ(arch.Report().watchRewardAdToday.Value(), 1);
    EXPECT_EQ(arch.Report().rewardAdLifeTimeCount.Value(), 1);
    EXPECT_THAT(player->tips, IsEmpty());
    // The reward is also reported to attribution.
    EXPECT_THAT(arch.sent, ElementsAre(std::type_index(typeid(ShowRewardAdCommand)),
                                       std::type_index(typeid(RewardAdPlaySuccessCommand)),
                                       std::type_index(typeid(AFRewardReportCommand))));
}

// ---- commands and gates ----------------------------------------------------------------------

TEST_F(AdFixture, NoRewardedAdGivesTheTipAndNoRewardWhileTheDebugSwitchRewardsAtOnce) {
    struct Case {
        bool debugIgnore;
        bool adReady;
        int rewards;
        size_t tips;
        int watched;
    };
    for (const Case& c : {Case{false, false, 0, 1, 0}, Case{true, false, 1, 0, 0}}) {
        AdSdk& ads = StartRecorded();
        sdks->ads->SetReady(AdFormat::Rewarded, kReward, c.adReady);
        player->canIgnoreRewardAd = c.debugIgnore;
        // The player source is shared by both rows, so the tip of the first must not be counted in
        // the second.
        player->tips.clear();
        int rewards = 0;
        arch.SendCommand(ShowRewardAdCommand(ENUM_AD_LOCATION::RewardFreeCoin, [&] { ++rewards; }));
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(player->tips.size(), c.tips);
        if (c.tips) EXPECT_EQ(player->tips[0], "No ads ready !");
        // Zero in both rows: a reward given by the debug switch is not counted as a watched ad.
        EXPECT_EQ(arch.Report().watchAdToday.Value(), c.watched);
        (void)ads;
    }
}

TEST_F(AdFixture, TheBannerGateOpensPastItsUnlockLevelAndStaysOpen) {
    StartRecorded();
    player->tableUnlockLevels[cfg::UnlockType::BANNER] = 10;
    struct Step {
        int level;
        bool adState;
        bool open;
    };
    // With the unlock level at 10, level 10 is not enough and 11 opens the gate. Back at level 5
    // it stays open, because 11 was stored when it opened. The last row closes it through adState,
    // whatever the level.
    for (const Step& s : {Step{10, true, false}, Step{11, true, true}, Step{5, true, true}, Step{5, false, false}}) {
        player->levelNum = s.level;
        player->adState = s.adState;
        EXPECT_EQ(arch.SendQuery(CheckPlayBannerAds()), s.open) << "level " << s.level;
        EXPECT_EQ(arch.SendQuery(IsBuyRemoveAdQuery()), !s.adState);
    }
    // What is stored is the level at which the gate opened, not the table's 10.
    EXPECT_EQ(player->unlockLevels[cfg::UnlockType::BANNER], 11);
}

TEST_F(AdFixture, AReturnShowsAnInterstitialOnlyPastTheThreshold) {
    AdSdk& ads = StartRecorded();
    // An unlock level of 0 with the player at 1 puts the interstitial gate out of the way, so only
    // the seconds away decide.
    player->tableUnlockLevels[cfg::UnlockType::INTERSTITIAL_AD] = 0;
    player->levelNum = 1;
    arch.SendCommand(TryShowInterWhenBackGameCommand(30.0));  // exactly the threshold: nothing
    EXPECT_THAT(sdks->log->CallsOf("Ads.ShowAd"), IsEmpty());
    arch.SendCommand(TryShowInterWhenBackGameCommand(31.0));
    EXPECT_THAT(sdks->log->CallsOf("Ads.ShowAd"), ElementsAre("Ads.ShowAd Interstitial " + kInter));
    EXPECT_EQ(ads.CurAdLocation(ENUM_AD_TYPE::Interstitial), ENUM_AD_LOCATION::InterBack);
    // Just one notice, the interstitial's: the return after exactly 30 s sent none.
    EXPECT_THAT(timeline, ElementsAre("leave 3"));

    sdks->ads->Listener()->OnAdHidden(AdFormat::Interstitial, kInter);  // the close counts the interstitial
    EXPECT_EQ(arch.Report().interstitialAdLifeTimeCount.Value(), 1);
    EXPECT_EQ(arch.Report().watchInterstitialAdToday.Value(), 1);
}

}  // namespace

namespace {

// ---- what the SDK says after a show ---------------------------------------------------------

TEST_F(AdFixture, AFullScreenAdCountsOnlyOnceOnScreenAndAFailedDisplayClearsTheLeaveNotice) {
    struct Case {
        ENUM_AD_TYPE type;
        AdFormat format;
        std::string unit;
        int leaveType;
    };
    // Started once for both types. No close is sent in this test, so no cool-down begins and the
    // second interstitial request is not held back.
    AdSdk& ads = StartRecorded();
    for (const Case& c : {Case{ENUM_AD_TYPE::Reward, AdFormat::Rewarded, kReward, 1},
                          Case{ENUM_AD_TYPE::Interstitial, AdFormat::Interstitial, kInter, 3}}) {
        timeline.clear();
        AdSdkManager& manager = *AdSdkManager::Instance();
        // Counts build up over the test, so the checks below compare with this value.
        const int before = manager.GetAdTypePlaySuccessCount(c.type);
        const std::string leave = "leave " + std::to_string(c.leaveType);

        // Handed to the SDK, which then cannot display it.
        ASSERT_TRUE(ads.ShowAd(ShowAdData(c.type, ENUM_AD_LOCATION::RewardFreeCoin, {}, {}, true)));
        EXPECT_THAT(timeline, ElementsAre(leave)) << "known before the app pauses";
        sdks->ads->Listener()->OnAdDisplayFailed(c.format, c.unit, {});
        h.StepFrames(2);
        // A leave type of 0 takes the notice back, so a later pause is not put down to an ad that
        // did not appear.
        EXPECT_THAT(timeline, ElementsAre(leave, "leave 0"));
        EXPECT_EQ(manager.GetAdTypePlaySuccessCount(c.type), before) << "a failed display is no play";

        // Handed over again and displayed.
        timeline.clear();
        ASSERT_TRUE(ads.ShowAd(ShowAdData(c.type, ENUM_AD_LOCATION::RewardFreeCoin, {}, {}, true)));
        sdks->ads->Listener()->OnAdDisplayed(c.format, c.unit);
        h.StepFrames(2);
        EXPECT_THAT(timeline, ElementsAre(leave));
        EXPECT_EQ(manager.GetAdTypePlaySuccessCount(c.type), before + 1);
    }
}

// The first request is answered with two reward callbacks but pays once, giving 1. A new request
// may pay again, giving 2.
TEST_F(AdFixture, ARepeatedRewardCallbackGrantsOnce) {
    AdSdk& ads = StartRecorded();
    int rewards = 0;
    ASSERT_TRUE(ads.ShowAd(ShowAdData(ENUM_AD_TYPE::Reward, ENUM_AD_LOCATION::RewardFreeCoin, {}, [&] { ++rewards; }, true)));
    sdks->ads->Listener()->OnAdDisplayed(AdFormat::Rewarded, kReward);
    sdks->ads->Listener()->OnAdReceivedReward(AdFormat::Rewarded, kReward);
    sdks->ads->Listener()->OnAdReceivedReward(AdFormat::Rewarded, kReward);
    h.StepFrames(2);
    EXPECT_EQ(rewards, 1);
    // The next request rewards again.
    ASSERT_TRUE(ads.ShowAd(ShowAdData(ENUM_AD_TYPE::Reward, ENUM_AD_LOCATION::RewardFreeCoin, {}, [&] { ++rewards; }, true)));
    // This time no OnAdDisplayed is sent first; the reward callback is enough to grant the reward.
    sdks->ads->Listener()->OnAdReceivedReward(AdFormat::Rewarded, kReward);
    h.StepFrames(2);
    EXPECT_EQ(rewards, 2);
}

TEST_F(AdFixture, ACollapsedBannerComesBackOnlyWhenNothingBlocksItAndAdsAreOn) {
    struct Case {
        const char* name;
        int blocks;
        bool adState;
        bool shownAgain;
    };
    AdSdk& ads = StartRecorded();
    for (const Case& c : {Case{"free", 0, true, true}, Case{"blocked", 1, true, false}, Case{"ads removed", 0, false, false}}) {
        while (ads.GetCurBannerBlockCount() > 0) ads.ChangeBlockBannerAdCount(-1, false);
        // Runs after the block count is back at 0, since a blocked banner request would be refused
        // and the row could not begin.
        ASSERT_TRUE(ads.ShowAd(ShowAdData(ENUM_AD_TYPE::Banner, ENUM_AD_LOCATION::DefaultShowBanner)));
        // Blocks are added only after the banner is up, which gives a banner that exists but must
        // stay hidden when it collapses.
        for (int i = 0; i < c.blocks; ++i) ads.ChangeBlockBannerAdCount(+1, true);
        player->adState = c.adState;
        // The calls made while preparing the row would otherwise be counted as the banner coming
        // back.
        sdks->log->Clear();
        sdks->ads->Listener()->OnAdCollapsed(AdFormat::Banner, kBanner);
        h.StepFrames(2);
        EXPECT_EQ(sdks->log->CallsOf("Ads.ShowBanner").size(), c.shownAgain ? 1u : 0u) << c.name;
        // Switches ads back on, so that a row which turned them off leaves nothing behind for the
        // next.
        player->adState = true;
    }
}

}  // namespace
