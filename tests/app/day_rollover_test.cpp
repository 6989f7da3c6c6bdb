// The day and week rollover on a stepped wall clock with zone rules (first
// start, same day, next day, a skipped day, a clock set back, week and year
// boundaries, the minute around midnight), and the handling of a return to
// the app after the start-up reached the hall (the return report, the
// interstitial after a long absence, returns caused by an ad or a purchase).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/loading_scene.h"
#include "app/user_model.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "framework/time_utility.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "puzzle/flow/level_model.h"
#include "services/report_model.h"
#include "services/leave_app_event.h"
#include "tests/app/start_up_fixture.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;

// Days since 1970-01-01 of a civil date.
int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct LocalTime {
    int y, m, d, hh, mm, ss;
    int64_t Seconds() const { return DaysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60 + ss; }
};

struct RolloverCase {
    const char* name;
    // The zone offset in seconds at a UTC instant; empty is UTC.
    std::function<int32_t(int64_t utcMillis)> zone;
    std::vector<LocalTime> starts;  // each one a start of the game at that local time
    int loginNaturalDay;
    bool isReturnUser;
    int dayResets;
    int weekResets;
    int returnUserCommands;
};

// 2026-03-01 is a Sunday, 2026-03-04 a Wednesday.
const RolloverCase kRolloverCases[] = {
    {"FirstStart", {}, {{2026, 3, 4, 10, 0, 0}}, 1, false, 1, 1, 0},
    {"SameDayAgain", {}, {{2026, 3, 4, 10, 0, 0}, {2026, 3, 4, 22, 0, 0}}, 1, false, 1, 1, 0},
    {"NextDay", {}, {{2026, 3, 4, 10, 0, 0}, {2026, 3, 5, 9, 0, 0}}, 2, false, 2, 1, 0},
    {"SkippedDay", {}, {{2026, 3, 4, 10, 0, 0}, {2026, 3, 6, 9, 0, 0}}, 1, true, 2, 1, 1},
    {"ClockSetBack", {}, {{2026, 3, 4, 10, 0, 0}, {2026, 3, 3, 10, 0, 0}}, 1, false, 1, 1, 0},
    {"MondayAfterSunday", {}, {{2026, 3, 8, 10, 0, 0}, {2026, 3, 9, 10, 0, 0}}, 2, false, 2, 2, 0},
    {"FirstOfJanuaryMidWeek", {}, {{2025, 12, 31, 10, 0, 0}, {2026, 1, 1, 10, 0, 0}}, 2, false, 2, 2, 0},
    // Local days, not UTC days: both starts fall on one UTC date.
    {"NextLocalDayInUtcPlusEight", [](int64_t) { return 8 * 3600; },
     {{2026, 3, 4, 23, 30, 0}, {2026, 3, 5, 0, 30, 0}}, 2, false, 2, 1, 0},
    // Summer time begins between the two starts (+1 h before 2026-03-29 01:00 UTC, +2 h after).
    {"AcrossASummerTimeChange",
     [](int64_t utcMillis) { return utcMillis < LocalTime{2026, 3, 29, 1, 0, 0}.Seconds() * 1000 ? 3600 : 7200; },
     {{2026, 3, 28, 23, 30, 0}, {2026, 3, 29, 3, 30, 0}}, 2, false, 2, 1, 0},
    // A first start half a minute before midnight: the nearest float is
    // midnight itself, which must not swallow the next day's reset.
    {"HalfAMinuteBeforeMidnight", {}, {{2026, 3, 4, 23, 59, 30}, {2026, 3, 5, 0, 0, 30}}, 2, false, 2, 1, 0},
};

void PrintTo(const RolloverCase& c, std::ostream* os) { *os << c.name; }

class DayRolloverTest : public StartUpFixture, public ::testing::WithParamInterface<RolloverCase> {
protected:
    // A start-up component that never wakes: the rollover alone is run.
    LoadingScene* QuietComponent() {
        Engine::GameObject* object = Engine::GameObject::Create("QuietLoadingScene");
        object->SetActive(false);
        return object->AddComponent<LoadingScene>();
    }
    void SetLocal(const LocalTime& local, const std::function<int32_t(int64_t)>& zone) {
        // Solve utc + offset(utc) = local; the offset is looked up at the guess.
        int64_t utc = local.Seconds() * 1000;
        for (int i = 0; i < 2; ++i) utc = (local.Seconds() - (zone ? zone(utc) : 0)) * 1000;
        h.Clock().SetZoneRule(zone ? zone : [](int64_t) { return 0; });
        h.Clock().SetUtcMillis(utc);
    }
};

TEST_P(DayRolloverTest, ResetsOncePerLocalDayAndWeek) {
    const RolloverCase& c = GetParam();
    LoadingScene* scene = QuietComponent();
    UserModel* user = Game()->GetModel<UserModel>();
    int weekResets = 0;
    int dayResets = 0;
    for (const LocalTime& start : c.starts) {
        SetLocal(start, c.zone);
        const float weekBefore = user->everyWeekFirstLoginTime.Value();
        const int daysBefore = user->dayCount.Value();
        scene->EnterAppFrontOrLogin();
        weekResets += user->everyWeekFirstLoginTime.Value() != weekBefore;
        dayResets += user->dayCount.Value() - daysBefore;
    }
    EXPECT_EQ(user->LoginNaturalDay.Value(), c.loginNaturalDay);
    EXPECT_EQ(user->IsReturnUser.Value(), c.isReturnUser);
    EXPECT_EQ(dayResets, c.dayResets);
    EXPECT_EQ(weekResets, c.weekResets);
    EXPECT_EQ(Count("command DDChangeReturnUserCapabilityCommand"), static_cast<size_t>(c.returnUserCommands));
}

INSTANTIATE_TEST_SUITE_P(Starts, DayRolloverTest, ::testing::ValuesIn(kRolloverCases),
                         [](const ::testing::TestParamInfo<RolloverCase>& info) { return info.param.name; });

// The week's wins are back at 0 by the time the treasure starts its new
// phase, and a new day alone leaves them.
TEST_F(DayRolloverTest, NewWeekClearsTheWeeksWinsBeforeTheTreasure) {
    LoadingScene* scene = QuietComponent();
    LevelModel* level = Game()->GetModel<LevelModel>();
    NutsTreasureModel* treasure = Game()->GetModel<NutsTreasureModel>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(treasure, nullptr);
    SetLocal({2026, 3, 6, 10, 0, 0}, {});  // a Friday
    scene->EnterAppFrontOrLogin();

    level->WeekGameVictoryCount.Value(9);
    SetLocal({2026, 3, 7, 10, 0, 0}, {});  // Saturday: a new day of the same week
    scene->EnterAppFrontOrLogin();
    EXPECT_EQ(level->WeekGameVictoryCount.Value(), 9);

    treasure->NutsTreasureActivityEnable.Value(true);
    std::vector<int> winsSeenByTheTreasure;
    auto handle = treasure->NutsTreasureActivityEnable.Register(
        [&](const bool&) { winsSeenByTheTreasure.push_back(level->WeekGameVictoryCount.Value()); });
    SetLocal({2026, 3, 9, 10, 0, 0}, {});  // Monday
    scene->EnterAppFrontOrLogin();
    handle.UnRegister();
    EXPECT_EQ(level->WeekGameVictoryCount.Value(), 0);
    EXPECT_EQ(winsSeenByTheTreasure, std::vector<int>{0});
    EXPECT_FALSE(treasure->NutsTreasureActivityEnable.Value());
}

TEST(FirstLoginTimeOfToday, StaysOnTodaysDateAndWithinOneFloatStepOfNow) {
    Tavol::Framework::TimeUtility time([](int) { return std::string(); });
    const int64_t midnight = LocalTime{2026, 3, 5, 0, 0, 0}.Seconds();
    for (int64_t offset : {-127, -64, -30, -1, 0, 1, 30, 63, 64, 127, 3600}) {
        const int64_t now = midnight + offset;
        const float stored = LoadingScene::FirstLoginTimeOfToday(now, time);
        EXPECT_TRUE(time.IsSameDay(static_cast<int64_t>(stored), now)) << "offset " << offset;
        EXPECT_LE(std::abs(static_cast<double>(stored) - static_cast<double>(now)), 128.0) << "offset " << offset;
    }
}

struct ReturnCase {
    const char* name;
    std::optional<LEAVE_APP_TYPE> leftFor;  // the LeaveAppEvent sent before the pause
    double secondsAway;
    bool reportsAppOpen;
    bool showsInterstitial;
};

const ReturnCase kReturnCases[] = {
    {"LongNormalAbsence", std::nullopt, 100.0, true, true},
    {"ShortNormalAbsence", std::nullopt, 10.0, true, false},
    {"BackFromARewardedAd", LEAVE_APP_TYPE::rewardAd, 100.0, false, false},
    {"BackFromAnInterstitial", LEAVE_APP_TYPE::insertAd, 100.0, false, false},
    {"BackFromAPurchase", LEAVE_APP_TYPE::buy, 100.0, false, false},
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class ReturnTest : public StartUpFixture, public ::testing::WithParamInterface<ReturnCase> {
protected:
    void AwayFor(double seconds) {
        Engine::Application::NotifyPause();
        h.Clock().SetUtcMillis(h.Clock().UtcMillis() + static_cast<int64_t>(seconds * 1000.0));
        Engine::Application::NotifyResume();
    }
    size_t AppOpens() const {
        size_t n = 0;
        for (const auto& r : reports) n += r.eventType == "AppOpen";
        return n;
    }
};

TEST_P(ReturnTest, HandlesTheReturnUnlessAnAdOrAPurchaseCausedIt) {
    const ReturnCase& c = GetParam();
    Boot();
    ASSERT_TRUE(ReachHall());
    if (c.leftFor) Game()->SendEvent(LeaveAppEvent{*c.leftFor});
    AwayFor(c.secondsAway);
    EXPECT_EQ(AppOpens(), c.reportsAppOpen ? 1u : 0u);
    EXPECT_EQ(Count("command TryShowInterWhenBackGameCommand"), c.reportsAppOpen ? 1u : 0u);
    EXPECT_EQ(Count("command ShowInterstitialAdCommand"), c.showsInterstitial ? 1u : 0u);
    EXPECT_EQ(loading->LeaveType(), LEAVE_APP_TYPE::normal) << "the next return is handled again";
    EXPECT_EQ(loading->EnterNum(), c.reportsAppOpen ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Returns, ReturnTest, ::testing::ValuesIn(kReturnCases),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return info.param.name; });

using ReturnSequenceTest = StartUpFixture;

TEST_F(ReturnSequenceTest, AppOpenIsZeroThenOneAndTheInterstitialComesOncePerAbsence) {
    Boot();
    ASSERT_TRUE(ReachHall());
    Engine::Application::NotifyPause();
    h.Clock().SetUtcMillis(h.Clock().UtcMillis() + 100000);
    Engine::Application::NotifyResume();
    // A second return with no pause in between: reported, but no time away.
    loading->OnApplicationPause(false);
    ASSERT_EQ(reports.size() >= 2, true);
    std::vector<std::string> opens;
    for (const auto& r : reports)
        if (r.eventType == "AppOpen") opens.push_back(r.value);
    EXPECT_EQ(opens, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Count("command TryShowInterWhenBackGameCommand"), 1u);
    EXPECT_EQ(Count("command ShowInterstitialAdCommand"), 1u);
}

TEST_F(ReturnSequenceTest, AReturnOnANewDayRunsTheRollover) {
    Boot();
    ASSERT_TRUE(ReachHall());
    UserModel* user = Game()->GetModel<UserModel>();
    const int days = user->dayCount.Value();
    const int natural = user->LoginNaturalDay.Value();
    Engine::Application::NotifyPause();
    h.Clock().SetUtcMillis(h.Clock().UtcMillis() + 26LL * 3600 * 1000);
    Engine::Application::NotifyResume();
    EXPECT_EQ(user->dayCount.Value(), days + 1);
    EXPECT_EQ(user->LoginNaturalDay.Value(), natural + 1);
}

// Nine and a half days of returns every 20 minutes in New York, across the
// start of summer time (2026-03-08 02:00 local) and a Monday: every daily
// counter is back at 0 exactly once per local day.
TEST_F(DayRolloverTest, EveryDailyCounterResetsOncePerLocalDayAcrossSummerTimeAndAWeek) {
    const int64_t summerTimeUtc = LocalTime{2026, 3, 8, 7, 0, 0}.Seconds() * 1000;
    const auto newYork = [summerTimeUtc](int64_t utcMillis) { return utcMillis < summerTimeUtc ? -5 * 3600 : -4 * 3600; };
    LoadingScene* scene = QuietComponent();
    auto* architecture = Game();
    UserModel* user = architecture->GetModel<UserModel>();
    LevelModel* level = architecture->GetModel<LevelModel>();
    NutsPassModel* pass = architecture->GetModel<NutsPassModel>();
    NewbieModel* newbie = architecture->GetModel<NewbieModel>();
    NutsTreasureModel* treasure = architecture->GetModel<NutsTreasureModel>();
    ReportModel* report = architecture->GetModel<ReportModel>();
    ASSERT_TRUE(user && level && pass && newbie && treasure && report);
    struct Counter {
        const char* name;
        std::function<int()> get;
        std::function<void(int)> set;
        int resets = 0;
    };
    std::vector<Counter> counters = {
        {"free coins", [&] { return user->freeCoinTodayReceiveCount.Value(); },
         [&](int v) { user->freeCoinTodayReceiveCount.Value(v); }},
        {"free hearts", [&] { return user->freeHeartTodayReceiveCount.Value(); },
         [&](int v) { user->freeHeartTodayReceiveCount.Value(v); }},
        {"spins", [&] { return user->spinTodayUseCount.Value(); }, [&](int v) { user->spinTodayUseCount.Value(v); }},
        {"rate pop-ups", [&] { return user->dailyPopRatePanelCount.Value(); },
         [&](int v) { user->dailyPopRatePanelCount.Value(v); }},
        {"wins today", [&] { return level->TodayGameVictoryCount.Value(); },
         [&](int v) { level->TodayGameVictoryCount.Value(v); }},
        {"pass pop-ups", [&] { return pass->NutsPassPopCountPerDay.Value(); },
         [&](int v) { pass->NutsPassPopCountPerDay.Value(v); }},
        {"newbie pop-ups", [&] { return newbie->PopCountPerDay.Value(); }, [&](int v) { newbie->PopCountPerDay.Value(v); }},
        {"treasure pop-ups", [&] { return treasure->NutsTreasurePopCountPerDay.Value(); },
         [&](int v) { treasure->NutsTreasurePopCountPerDay.Value(v); }},
        {"remove-ads pop-ups", [&] { return report->removeAdPanelPopCountToday.Value(); },
         [&](int v) { report->removeAdPanelPopCountToday.Value(v); }},
    };
    SetLocal({2026, 3, 6, 10, 0, 0}, newYork);  // a Friday
    int weekResets = 0;
    const int64_t endUtc = h.Clock().UtcMillis() + int64_t{9 * 86400 + 43200} * 1000;
    while (h.Clock().UtcMillis() < endUtc) {
        const float weekBefore = user->everyWeekFirstLoginTime.Value();
        for (Counter& c : counters) c.set(1);
        scene->EnterAppFrontOrLogin();
        weekResets += user->everyWeekFirstLoginTime.Value() != weekBefore;
        for (Counter& c : counters) c.resets += c.get() == 0;
        h.Clock().SetUtcMillis(h.Clock().UtcMillis() + 20 * 60 * 1000);
    }
    // Friday 6th to Sunday 15th: ten local days, the first start included.
    for (const Counter& c : counters) EXPECT_EQ(c.resets, 10) << c.name;
    EXPECT_EQ(weekResets, 2);  // the first start and Monday the 9th
}

}  // namespace
