// The report and revenue models and what books into them: the stored keys
// (misspelt ones included), the day rollover, first-day revenue, banner
// revenue, purchases, the first-day query and the login data, with sums kept
// in the invariant number form whatever the process locale.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/kv_store.h"
#include "framework/architecture.h"
#include "framework/system_string_extension.h"
#include "framework/time_utility.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/report_model.h"
#include "services/revenue_commands.h"
#include "services/revenue_model.h"
#include "tests/support/recording_sdks.h"
#include "services/thinking_analytics_sdk.h"
#include "tests/support/harness.h"
#include "framework/architecture_locator.h"

namespace {

using namespace Tavol::Common;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Holds just what the commands and queries here look up: the clock and the two models that keep
// the counters and sums.
class RevenueArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    // Runs the start-up in the constructor, so the models can be fetched as soon as the fixture is
    // built.
    RevenueArchitecture() {
        Init();
        InitPending();
    }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<Tavol::Framework::TimeUtility>());
        RegisterModel(std::make_shared<ReportModel>());
        RegisterModel(std::make_shared<RevenueModel>());
    }
};

// Numbers written with a decimal comma, as a German device would.
struct CommaDecimal : std::numpunct<char> {
    // Together the three overrides turn 1234.5 into "1.234,5". A sum that went through the global
    // locale would therefore differ visibly from the expected texts.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Gives the commands an architecture, a player state held in memory and a first start at the
// present moment, so tests begin on the first day. The comma locale is in force during each test
// body.
class RevenueTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerState::Install(player);
        Tavol::Framework::ArchitectureLocator::Set([this] { return static_cast<Tavol::Framework::IArchitecture*>(&arch); });
        now = arch.GetUtility<Tavol::Framework::TimeUtility>()->GetCurTimeNum();
        // A float keeps 24 significant bits, so a present-day Unix time in seconds would be
        // rounded to a multiple of 128. Tests on the day limit therefore need a margin of more
        // than a minute.
        player->firstLaunchTime = static_cast<float>(now);
        // The new locale takes ownership of the facet, so it is not deleted by hand. The former
        // global locale is kept for TearDown, because the setting covers the whole process.
        previousLocale = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    }
    void TearDown() override {
        std::locale::global(previousLocale);
        // The function in the locator refers to this fixture's architecture, so it is removed
        // before the members are destroyed.
        Tavol::Framework::ArchitectureLocator::Reset();
        PlayerState::Install(nullptr);
        Tavol::Sdk::SdkLayers::UseDesktop();
    }
    RevenueModel& revenue() { return *arch.GetModel<RevenueModel>(); }
    ReportModel& report() { return *arch.GetModel<ReportModel>(); }

    Tavol::Testing::Harness h;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks = Tavol::Sdk::RecordingSdks::Install();
    std::shared_ptr<MemoryPlayerStateSource> player = std::make_shared<MemoryPlayerStateSource>();
    RevenueArchitecture arch;
    int64_t now = 0;
    std::locale previousLocale;
};

TEST_F(RevenueTest, TheCountersKeepTheirShippedKeysAndOnlyTodaysReturnToZero) {
    ReportModel& r = report();
    // This list, the keys and the values after the reset are matched by position; a counter added
    // to one must be added at the same place in the others.
    Tavol::Framework::StoredBindableIntProperty* all[] = {
        &r.watchAdToday,          &r.watchRewardAdToday,     &r.watchInterstitialAdToday, &r.rewardAdLifeTimeCount,
        &r.interstitialAdLifeTimeCount, &r.removeAdPanelPopCountToday, &r.rewardGameVictoryMulti, &r.rewardUseHammer,
        &r.rewardUseToolBox,      &r.rewardUseHole};
    // Adding 2 instead of storing 2 also shows that each counter began at zero.
    for (auto* counter : all) counter->Value(counter->Value() + 2);
    Engine::KeyValueStore& prefs = Engine::Prefs();
    const char* keys[] = {"UserModel.watchAdToday",          "UserModel.watchRewardAdToday",
                          "UserModel.watchInterstitialAdToday", "UserModel.rewardAdLifeTimeCount",
                          "UserModel.interstitialAdLifeTimeCount", "UserModel.removeAdPanelPopCountToday",
                          "ReportModel.rewardGameVictoryMulti", "ReportModel.rewardUseHammer",
                          "ReportModel.rewardUseToolBox",     "ReportModel.removeAdPanelPopCount"};
    // The fallback of -1 tells a key that was never written from one that holds zero.
    for (const char* key : keys) EXPECT_EQ(prefs.GetInt(key, -1), 2) << key;
    // The count for rewardUseHole is stored under ReportModel.removeAdPanelPopCount, the last key
    // above. Giving it the key its name suggests would lose the counts already stored on devices.
    EXPECT_FALSE(prefs.HasKey("ReportModel.rewardUseHole"));

    r.ResetDataWhenNewDay();
    // The zeros fall on the three watch counters of today and on the panel count of today;
    // life-time and reward counts keep their 2.
    const int after[] = {0, 0, 0, 2, 2, 0, 2, 2, 2, 2};
    for (size_t i = 0; i < std::size(all); ++i) EXPECT_EQ(all[i]->Value(), after[i]) << keys[i];
}

TEST_F(RevenueTest, TheFirstDayLastsUntilADayHasPassedSinceTheFirstStart) {
    // A day is 86400 seconds. The nearest cases lie 400 below and 600 above it, far enough that
    // the rounding of the stored float cannot tip them over.
    const std::pair<int64_t, bool> cases[] = {{0, true}, {3600, true}, {86000, true}, {87000, false}, {200000, false}};
    for (const auto& [since, firstDay] : cases) {
        SCOPED_TRACE(since);
        player->firstLaunchTime = static_cast<float>(now - since);
        EXPECT_EQ(arch.SendQuery(CheckFirstDayQuery()), firstDay);
    }
}

TEST_F(RevenueTest, AdRevenueBooksInTheInvariantFormAndFirstDaySumsStopAfterTheFirstDay) {
    // The sums are stored as text, so booking 0.25 means reading "0.5", adding and writing "0.75"
    // back. These amounts are exact in binary, so the texts can be compared exactly. With the
    // comma locale the result would be "0,75".
    revenue().FirstDayRevenue.Value("0.5");
    arch.SendCommand(TryReportRevenueToAfCommand(0.25));
    arch.SendCommand(AddFirstInterstitialRevenueCommand(0.125));
    EXPECT_EQ(revenue().FirstDayRevenue.Value(), "0.75");
    EXPECT_EQ(revenue().FirstDayInterstitialRevenue.Value(), "0.125");
    EXPECT_EQ(Engine::Prefs().GetString(RevenueModel::FIRST_DAY_REVENUE, ""), "0.75");

    AddReportBannerRevenueCommand banner;
    banner.addNum = 1234.5;
    arch.SendCommand(banner);
    // Sending the same command twice books it twice: 1234.5 and 1234.5 make 2469, written without
    // a group separator.
    arch.SendCommand(banner);
    EXPECT_EQ(revenue().ReportBannerAdRevenue.Value(), "2469");
    EXPECT_EQ(revenue().LifeTimeBannerRevenue.Value(), "2469");
    // Clearing empties only the sum waiting to be reported; the life-time sum keeps its value.
    arch.SendCommand(ClearReportBannerRevenueCommand());
    EXPECT_EQ(revenue().ReportBannerAdRevenue.Value(), "0");
    EXPECT_EQ(revenue().LifeTimeBannerRevenue.Value(), "2469");

    // Moves the first start 90000 seconds back, past the first day. Both commands still run, but
    // the first-day sums must stay as they were.
    player->firstLaunchTime = static_cast<float>(now - 90000);
    arch.SendCommand(TryReportRevenueToAfCommand(1.0));
    arch.SendCommand(AddFirstInterstitialRevenueCommand(1.0));
    EXPECT_EQ(revenue().FirstDayRevenue.Value(), "0.75");
    EXPECT_EQ(revenue().FirstDayInterstitialRevenue.Value(), "0.125");
}

// A purchase of zero updates the last payment time and the total but does not count as the first
// payment. The 1.99 that follows sets that mark, and 4.99 does not send it again.
TEST_F(RevenueTest, APurchaseSumsTheMoneyAndMarksTheFirstPaymentOnce) {
    for (float money : {0.0f, 1.99f, 4.99f}) {
        AddShopBuyMoney buy;
        buy.AddMoney = money;
        arch.SendCommand(buy);
    }
    // The total is a sum of floats, so it is compared with a tolerance. The last expected entry
    // below is built from the stored value with the model's own conversion, not typed as 6.98.
    EXPECT_FLOAT_EQ(revenue().RechargeMoney.Value(), 6.98f);
    const std::string now = ThinkingAnalyticsSdk::NowText();
    EXPECT_THAT(sdks->log->CallsOf("ProductAnalytics.User"),
                ElementsAre(R"(ProductAnalytics.UserSet {"lastPaymentTime":")" + now + R"("})",
                            R"(ProductAnalytics.UserSet {"paymentTotal":0.0})",
                            R"(ProductAnalytics.UserSetOnce {"firstPaymentTime":")" + now + R"("})",
                            R"(ProductAnalytics.UserSet {"lastPaymentTime":")" + now + R"("})",
                            R"(ProductAnalytics.UserSet {"paymentTotal":1.99})",
                            R"(ProductAnalytics.UserSet {"lastPaymentTime":")" + now + R"("})",
                            "ProductAnalytics.UserSet {\"paymentTotal\":" +
                                Tavol::Framework::ToText(RevenueModel::AmountOf(revenue().RechargeMoney.Value())) +
                                "}"));
}

// Item counts and the level are written as JSON numbers, but the statistics as quoted texts. The
// revenue sum is already kept as text and appears unchanged, while a recharge total of zero
// becomes "0".
TEST_F(RevenueTest, TheLoginDataListsItemsLevelAndStatisticsAsTexts) {
    player->propCounts = {{1001, 350}, {1002, 5}};
    player->levelNum = 12;
    report().interstitialAdLifeTimeCount.Value(3);
    report().rewardAdLifeTimeCount.Value(7);
    revenue().LifeTimeRevenue.Value("0.0421");
    EXPECT_EQ(arch.SendQuery(GetUserLoginInfoQuery()),
              R"({"pack":{"1001":350,"1002":5},"progress":{"level":12},)"
              R"("stats":{"ad_interstitial":"3","ad_reward":"7","ad_revenue":"0.0421","iap_revenue":"0"}})");
    // The float nearest to 1.99 is not exactly 1.99, so this checks that the total is written in
    // its short form and not with the float's further digits.
    revenue().RechargeMoney.Value(1.99f);
    EXPECT_THAT(arch.SendQuery(GetUserLoginInfoQuery()), HasSubstr(R"("iap_revenue":"1.99")"));
}

}  // namespace
