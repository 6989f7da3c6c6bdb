// The calendar and countdown texts on the stepped clock: day and week tests at
// their edges, the Monday-noon window, zones, a daylight-saving change and a
// clock set back.
#include "framework/time_utility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/clock.h"

namespace {

using Tavol::Framework::TimeUtility;

// Seconds from 1970-01-01 00:00 to the given wall-clock date-time.
int64_t Wall(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    using namespace std::chrono;
    // sys_days counts calendar days without any zone, so the result is a plain wall-clock number,
    // negative before 1970. Wall(2026, 1, 5, 12) is 20,458 days * 86,400 + 43,200 = 1,767,614,400.
    const int64_t days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    return days * 86'400 + hh * 3'600 + mm * 60 + ss;
}
int64_t Millis(int64_t seconds) { return seconds * 1000; }

// Puts a manual clock in place of the engine's for each test, so that "now" is a chosen instant in
// a chosen zone. The time member is built before the constructor body installs that clock, so it
// must look the clock up when called, not when constructed.
class TimeUtilityTest : public ::testing::Test {
protected:
    // The former clock is saved in the initialiser list, before SetClock in the body replaces it;
    // the other way round the destructor would reinstall this fixture's own clock.
    TimeUtilityTest() : previous(&Engine::GetClock()) { Engine::SetClock(&clock); }
    // The destructor body runs before the members are destroyed, so the engine lets go of clock
    // while it still exists.
    ~TimeUtilityTest() override { Engine::SetClock(previous); }

    // The clock reads this local wall-clock time in a zone `offset` seconds east of UTC.
    void SetLocal(int64_t wallSeconds, int32_t offset = 0, int64_t extraMillis = 0) {
        clock.SetZoneOffset(offset);
        // Local time is UTC plus the offset, so the offset is subtracted to find the UTC instant.
        // Sunday 20:00 at -8 hours becomes Monday 04:00 UTC. The extra milliseconds let a test
        // stand inside a second.
        clock.SetUtcMillis(Millis(wallSeconds - offset) + extraMillis);
    }

    Engine::ManualClock clock;
    Engine::Clock* previous;
    // Answers for key 85 alone; any other key gives an empty text, and the day-and-hour test would
    // then fail. {0} and {1} receive the days and the hours.
    TimeUtility time{[](int key) { return key == 85 ? std::string("{0} days {1} hours") : std::string(); }};
};

TEST_F(TimeUtilityTest, NowIsTheLocalWallClock) {
    const int64_t unix = Wall(2026, 5, 17, 9, 30, 15);
    // The last offset is five and a half hours, which catches code that rounds a zone to whole
    // hours.
    for (int32_t offset : {0, 8 * 3'600, -5 * 3'600, 5 * 3'600 + 1'800}) {
        SCOPED_TRACE(offset);
        clock.SetZoneOffset(offset);
        clock.SetUtcMillis(Millis(unix) + 999);
        // Whole seconds of local time: the 999 ms are dropped, not rounded up to the next second.
        EXPECT_EQ(time.GetCurTimeNum(), unix + offset);
        // This value stays in UTC and keeps its milliseconds, so it doesn't move with the offset
        // as the other two do.
        EXPECT_EQ(time.DateToMillisecond(), Millis(unix) + 999);
        // A tick is 100 ns, 10,000 to the millisecond, and ticks are local time. The added
        // constant equals 719,162 days, the span from 1 January of year 1 to 1 January 1970.
        EXPECT_EQ(time.DateToTicks(), (Millis(unix + offset) + 999) * 10'000 + 621'355'968'000'000'000LL);
    }
}

TEST_F(TimeUtilityTest, ConversionsAreWallClockSecondsTruncatedTowardZero) {
    using namespace std::chrono;
    const int64_t number = Wall(2026, 3, 4, 5, 6, 7);
    // Neither conversion applies a zone: the number is already wall-clock time, so the date and
    // the way back must match under any clock setting.
    const TimeUtility::DateTime date = TimeUtility::ConvertLongToDateTime(number);
    EXPECT_EQ(year_month_day{floor<days>(date)}, year{2026} / March / 4);
    EXPECT_EQ(TimeUtility::ConvertDateTimeToLong(date), number);
    // The negative rows tell truncation from flooring. -15,000,000 ticks are -1.5 seconds and give
    // -1, where flooring would give -2; -5,000,000 ticks are -0.5 seconds and give 0, not -1.
    const struct {
        int64_t ticks;
        int64_t seconds;
    } cases[] = {{19'000'000, 1}, {-15'000'000, -1}, {-5'000'000, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(TimeUtility::ConvertDateTimeToLong(TimeUtility::DateTime{TimeUtility::Ticks{c.ticks}}), c.seconds);
    }
}

TEST_F(TimeUtilityTest, SameDayMeansTheSameCalendarDate) {
    // The month-apart row fails code that compares only the day of the month, and the midnight row
    // fails code that tests for less than 24 hours between the two. In the row before 1970 both
    // numbers are negative, -82,800 and -3,600, and still name one date.
    const struct {
        const char* name;
        int64_t a, b;
        bool same;
    } cases[] = {
        {"start and end of a date", Wall(2026, 4, 8, 0, 0, 0), Wall(2026, 4, 8, 23, 59, 59), true},
        {"across midnight", Wall(2026, 4, 8, 23, 59, 59), Wall(2026, 4, 9, 0, 0, 0), false},
        {"same day of month a month apart", Wall(2026, 4, 8, 12), Wall(2026, 5, 8, 12), false},
        {"exactly one day apart", Wall(2026, 4, 8, 0), Wall(2026, 4, 9, 0), false},
        {"order does not matter", Wall(2026, 4, 8, 18), Wall(2026, 4, 8, 6), true},
        {"before 1970", Wall(1969, 12, 31, 1), Wall(1969, 12, 31, 23), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(time.IsSameDay(c.a, c.b), c.same);
    }
}

TEST_F(TimeUtilityTest, SameWeekStartsOnMondayAndSplitsAtNewYear) {
    // A week runs from Monday to Sunday but is cut at 1 January. Monday 29 December 2025 to Sunday
    // 4 January 2026 is therefore two weeks: 29 to 31 December and 1 to 4 January. The last row
    // needs the year compared too: both dates are Wednesdays in the sixth such week of their year.
    const struct {
        const char* name;
        int64_t a, b;
        bool same;
    } cases[] = {
        {"Sunday night and the Monday after", Wall(2026, 1, 11, 23, 59, 59), Wall(2026, 1, 12, 0, 0, 0), false},
        {"Monday morning and Sunday night", Wall(2026, 1, 5, 0, 0, 0), Wall(2026, 1, 11, 23, 59, 59), true},
        {"31 December and 1 January, one Mon-Sun week", Wall(2025, 12, 31, 12), Wall(2026, 1, 1, 12), false},
        {"the old year's part of that week", Wall(2025, 12, 29, 0), Wall(2025, 12, 31, 23, 59, 59), true},
        {"the new year's part of that week", Wall(2026, 1, 1, 0), Wall(2026, 1, 4, 23, 59, 59), true},
        {"same weekday a week apart", Wall(2026, 2, 4, 10), Wall(2026, 2, 11, 10), false},
        {"a year apart in the same week number", Wall(2026, 2, 4, 10), Wall(2027, 2, 3, 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(time.IsSameWeek(c.a, c.b), c.same);
        // Swapping the arguments must not change the answer, unlike IsAdjacentNaturalDay, where
        // the order matters.
        EXPECT_EQ(time.IsSameWeek(c.b, c.a), c.same);
    }
}

TEST_F(TimeUtilityTest, AdjacentNaturalDayIsTheNextCalendarDate) {
    // Calendar dates count, not elapsed time: one second across midnight is adjacent, while 22
    // hours within one date are not. The January and February rows fail code that only checks that
    // the day of the month grew by one.
    const struct {
        const char* name;
        int64_t last, next;
        bool adjacent;
    } cases[] = {
        {"31 January then 1 February", Wall(2026, 1, 31, 20), Wall(2026, 2, 1, 8), true},
        {"10 January then 11 February", Wall(2026, 1, 10, 8), Wall(2026, 2, 11, 8), false},
        {"the same date", Wall(2026, 1, 10, 1), Wall(2026, 1, 10, 23), false},
        {"31 December then 1 January", Wall(2025, 12, 31, 23, 59, 59), Wall(2026, 1, 1, 0, 0, 0), true},
        {"leap day", Wall(2028, 2, 28, 12), Wall(2028, 2, 29, 12), true},
        {"the wrong way round", Wall(2026, 2, 1, 8), Wall(2026, 1, 31, 20), false},
        {"two days later", Wall(2026, 1, 10, 0), Wall(2026, 1, 12, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(time.IsAdjacentNaturalDay(c.last, c.next), c.adjacent);
    }
}

TEST_F(TimeUtilityTest, MonthLengthsAndWeekdays) {
    // 2000 is a leap year because 400 divides it; 2100 is not, as 100 divides it and 400 doesn't.
    // Months 0 and 13 give 0 days instead of wrapping into a neighbouring year.
    const struct {
        int year, month, days;
    } months[] = {{2024, 2, 29}, {2025, 2, 28}, {2000, 2, 29}, {2100, 2, 28}, {2026, 4, 30},
                  {2026, 12, 31}, {2026, 13, 0}, {2026, 0, 0}};
    for (const auto& m : months) {
        SCOPED_TRACE(std::to_string(m.year) + "-" + std::to_string(m.month));
        EXPECT_EQ(TimeUtility::GetMonthDays(m.year, m.month), m.days);
    }
    // Weekdays run from 1 for Monday to 7 for Sunday, which leaves 0 free to mean that the date
    // doesn't exist, as for 30 February or month 0.
    const struct {
        int year, month, day, weekday;
    } dates[] = {{2026, 1, 1, 4}, {2026, 1, 4, 7}, {2026, 1, 5, 1}, {2024, 2, 29, 4}, {2026, 2, 30, 0}, {2026, 0, 1, 0}};
    for (const auto& d : dates) {
        SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day));
        EXPECT_EQ(TimeUtility::GetDayOfWeek(d.year, d.month, d.day), d.weekday);
    }
}

TEST_F(TimeUtilityTest, CountdownTexts) {
    using Format = std::function<std::string(int64_t)>;
    // Named wrappers give the static functions one type for the table, whose rows hold references
    // to them. They must therefore live as long as cases does.
    const Format mmss = TimeUtility::FormatMMSS, two = TimeUtility::FormatAutoNoColonTwo,
                 three = TimeUtility::FormatAutoNoColonThree, hms = TimeUtility::FormatTime,
                 ddhh = TimeUtility::FormatNoColonDDHH, ddhhText = TimeUtility::FormatDDHHTime,
                 twoTime = TimeUtility::FormatTwoTime, hhmm = TimeUtility::FormatNoColonHHMM,
                 nmmss = TimeUtility::FormatNoColonMMSS, cmmss = TimeUtility::FormatColonMMSS,
                 hhmmss = TimeUtility::FormatNoColonHHMMSS, ddhhmm = TimeUtility::FormatNoColonDDHHMM;
    // The cast narrows to 32 bits, so rows using this format must keep their seconds within
    // int32_t; the one row here passes 90,061.
    const Format dayTime = [](int64_t s) { return TimeUtility::FormatDayTime(static_cast<int32_t>(s)); };
    // What the largest unit does with the excess sets the formats apart. 3,725 seconds is 62:05 in
    // MMSS, which lets minutes grow, while 3,661 seconds is "01m 01s" in the forms that drop whole
    // hours. The Auto forms move to a larger unit only above its length: 86,401 seconds gives "01d
    // 00h 00m", but exactly 86,400 stays in the hours form, whose hour field has dropped the whole
    // day and reads 00.
    const struct {
        const char* name;
        const Format& format;
        int64_t seconds;
        const char* text;
    } cases[] = {
        {"MMSS under a minute", mmss, 59, "00:59"},
        {"MMSS ten minutes", mmss, 600, "10:00"},
        {"MMSS keeps counting minutes past the hour", mmss, 3'725, "62:05"},
        {"TwoTime reads as MMSS", twoTime, 3'725, "62:05"},
        {"TwoTime past its end", twoTime, -1, "00:00"},
        {"TwoTime long past its end", twoTime, -3'725, "00:00"},
        {"MMSS past its end", mmss, -61, "00:00"},
        {"Time keeps counting hours past the day", hms, 90'061, "25:01:01"},
        {"Time zero", hms, 0, "00:00:00"},
        {"DayTime", dayTime, 90'061, "01:01:01:01"},
        {"AutoTwo over a day", two, 90'000, "01d 01h"},
        {"AutoTwo hours", two, 7'200, "02h 00m"},
        {"AutoTwo under a minute", two, 59, "00m:59s"},
        {"AutoTwo at exactly an hour picks minutes", two, 3'600, "00m:00s"},
        {"AutoTwo at exactly a day picks hours", two, 86'400, "00h 00m"},
        {"AutoThree just over a day", three, 86'401, "01d 00h 00m"},
        {"AutoThree hours", three, 3'661, "01h 01m 01s"},
        {"AutoThree at exactly a day picks hours", three, 86'400, "00h 00m 00s"},
        {"two digits are a minimum", ddhh, 12 * 86'400, "12d 00h"},
        {"DDHH of a hundred days", ddhh, 100 * 86'400 + 3 * 3'600, "100d 03h"},
        {"DDHHTime is not zero-filled", ddhhText, 90'000, "1d:1h"},
        {"HHMM drops whole days", hhmm, 86'400 + 2 * 3'600 + 5 * 60, "02h 05m"},
        {"HHMMSS", hhmmss, 2 * 3'600 + 5 * 60 + 9, "02h 05m 09s"},
        {"DDHHMM", ddhhmm, 2 * 86'400 + 3 * 3'600 + 4 * 60, "02d 03h 04m"},
        {"MMSS without colon drops hours", nmmss, 3'600 + 61, "01m 01s"},
        {"MMSS with colon drops hours", cmmss, 3'600 + 61, "01m:01s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.format(c.seconds), c.text);
    }
}

TEST_F(TimeUtilityTest, DayHourTextUsesTheLocalisedTextFromADayOn) {
    // Values from one second up to 86,399 read as HH:MM:SS. From 86,400 on, the localised text
    // takes over and drops anything below an hour. Zero and negative values use that text too,
    // with both numbers 0.
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {
        {0, "0 days 0 hours"},     {-5, "0 days 0 hours"},    {3'661, "01:01:01"},
        {86'399, "23:59:59"},      {86'400, "1 days 0 hours"}, {90'000, "1 days 1 hours"},
        {12 * 86'400 + 7'200, "12 days 2 hours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(time.FormatDayHourTime(c.seconds), c.text);
    }
    // Without a localised text the long form is empty rather than wrong.
    EXPECT_EQ(TimeUtility().FormatDayHourTime(90'000), "");
    // The short form doesn't need the localised text, so it works on a TimeUtility built without a
    // lookup.
    EXPECT_EQ(TimeUtility().FormatDayHourTime(60), "00:01:00");
}

TEST_F(TimeUtilityTest, MondayNoonWindow) {
    // 2026-01-05 is a Monday; the window runs to Monday 2026-01-12 00:00.
    const int64_t end = Wall(2026, 1, 12);
    // The window opens at Monday 12:00:00 inclusive and closes before the next Monday 00:00:00.
    // IsMondayNoon holds for the whole second 12:00:00, so the half-second row is still true and
    // 12:00:01 is not. The time left is cut to whole seconds: from noon it is 561,600, half a
    // second later 561,599. At Monday midnight it starts again at 604,800.
    const struct {
        const char* name;
        int64_t wall;
        int64_t extraMillis;
        int32_t offset;
        bool noon, inWindow;
        int64_t left;
        int weekday;
    } cases[] = {
        {"Monday morning", Wall(2026, 1, 5, 11, 59, 59), 0, 0, false, false, end - Wall(2026, 1, 5, 11, 59, 59), 1},
        {"Monday noon", Wall(2026, 1, 5, 12), 0, 0, true, true, end - Wall(2026, 1, 5, 12), 1},
        {"noon and a half second", Wall(2026, 1, 5, 12), 500, 0, true, true, end - Wall(2026, 1, 5, 12) - 1, 1},
        {"one second after noon", Wall(2026, 1, 5, 12, 0, 1), 0, 0, false, true, end - Wall(2026, 1, 5, 12, 0, 1), 1},
        {"Wednesday", Wall(2026, 1, 7, 8), 0, 0, false, true, end - Wall(2026, 1, 7, 8), 3},
        {"last second of Sunday", Wall(2026, 1, 11, 23, 59, 59), 0, 0, false, true, 1, 7},
        {"last half second of Sunday", Wall(2026, 1, 11, 23, 59, 59), 500, 0, false, true, 0, 7},
        {"the next Monday midnight", Wall(2026, 1, 12), 0, 0, false, false, 7 * 86'400, 1},
        {"noon in a zone eight hours east", Wall(2026, 1, 5, 12), 0, 8 * 3'600, true, true, end - Wall(2026, 1, 5, 12),
         1},
        {"Sunday local while Monday in UTC", Wall(2026, 1, 11, 20), 0, -8 * 3'600, false, true, 4 * 3'600, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows list the milliseconds before the offset, while SetLocal takes the offset first.
        // Both are integers, so a swap would compile.
        SetLocal(c.wall, c.offset, c.extraMillis);
        EXPECT_EQ(time.IsMondayNoon(), c.noon);
        EXPECT_EQ(time.IsBetweenMondayNoonAndSundayMidnight(), c.inWindow);
        EXPECT_EQ(time.GetCurLastTimeToSundayMidnight(), c.left);
        EXPECT_EQ(time.GetCurDayOfWeek(), c.weekday);
    }
}

TEST_F(TimeUtilityTest, DaylightSavingChangesMoveTheWallClock) {
    // A zone one hour east of UTC, two hours in summer: clocks go forward at
    // 01:00 UTC on 29 March 2026 and back at 01:00 UTC on 25 October 2026.
    const int64_t springUtc = Wall(2026, 3, 29, 1);
    const int64_t autumnUtc = Wall(2026, 10, 25, 1);
    // The rule gets UTC milliseconds and includes the spring instant but not the autumn one. It
    // captures by value because the clock is a fixture member and outlives these locals.
    clock.SetZoneRule([=](int64_t utcMillis) {
        return (utcMillis >= Millis(springUtc) && utcMillis < Millis(autumnUtc)) ? 7'200 : 3'600;
    });
    // Moves the clock and leaves it there, so later calls that read "now" see the instant passed
    // last.
    auto atUtc = [&](int64_t utcSeconds) {
        clock.SetUtcMillis(Millis(utcSeconds));
        return time.GetCurTimeNum();
    };

    // Forward: 01:59:59 is followed by 03:00:00.
    EXPECT_EQ(atUtc(springUtc - 1), Wall(2026, 3, 29, 1, 59, 59));
    EXPECT_EQ(atUtc(springUtc), Wall(2026, 3, 29, 3, 0, 0));
    const int64_t earlyThatDay = atUtc(Wall(2026, 3, 28, 23, 30));  // 00:30 local
    EXPECT_EQ(earlyThatDay, Wall(2026, 3, 29, 0, 30));
    // 01:30 UTC plus two hours. Two real hours lie between this and 00:30, though the wall clock
    // shows three.
    const int64_t afterTheChange = atUtc(springUtc + 1'800);  // 03:30 local
    EXPECT_TRUE(time.IsSameDay(earlyThatDay, afterTheChange));
    // 22:10 UTC is 00:10 with the summer offset; with the winter offset it would still be 23:10 on
    // the 29th.
    const int64_t nextMidnight = atUtc(Wall(2026, 3, 29, 22, 10));  // 00:10 local on the 30th
    EXPECT_FALSE(time.IsSameDay(afterTheChange, nextMidnight));
    EXPECT_TRUE(time.IsAdjacentNaturalDay(afterTheChange, nextMidnight));
    EXPECT_FALSE(time.IsSameWeek(afterTheChange, nextMidnight)) << "Sunday then Monday";

    // Back: the hour from 02:00 runs twice, and the later pass reads earlier.
    const int64_t firstPass = atUtc(autumnUtc - 1'800);   // 02:30 summer time
    // 40 real minutes after the first pass, yet 20 minutes earlier on the wall clock.
    const int64_t secondPass = atUtc(autumnUtc + 600);    // 02:10 winter time
    EXPECT_EQ(firstPass, Wall(2026, 10, 25, 2, 30));
    EXPECT_EQ(secondPass, Wall(2026, 10, 25, 2, 10));
    EXPECT_LT(secondPass, firstPass);
    EXPECT_TRUE(time.IsSameDay(firstPass, secondPass));
    EXPECT_TRUE(time.IsSameWeek(firstPass, secondPass));
    EXPECT_FALSE(time.IsAdjacentNaturalDay(firstPass, secondPass));
    // These last three checks read the clock, which still stands at the second pass, Sunday 02:10
    // local. The time left is 21 h 50 min, or 78,600 seconds.
    EXPECT_EQ(time.GetCurDayOfWeek(), 7);
    EXPECT_TRUE(time.IsBetweenMondayNoonAndSundayMidnight());
    EXPECT_EQ(time.GetCurLastTimeToSundayMidnight(), Wall(2026, 10, 26) - Wall(2026, 10, 25, 2, 10));
}

TEST_F(TimeUtilityTest, AClockSetBackIsNotANewDay) {
    SetLocal(Wall(2026, 1, 15, 10));  // Thursday
    // Taken once before the loop, so each row is compared with Thursday 10:00 and not with the row
    // before it.
    const int64_t lastLogin = time.GetCurTimeNum();

    // The window depends on the current clock alone, the other answers on the saved login as well.
    // Last Sunday is thus inside a window but in another week, and Monday 06:00 is in the same
    // week but before the window opens. Going back one day is not a next day, because only the
    // following date counts.
    const struct {
        const char* name;
        int64_t wall;
        bool sameDay, nextDay, sameWeek, inWindow;
    } cases[] = {
        {"an hour back", Wall(2026, 1, 15, 9), true, false, true, true},
        {"back to the day before", Wall(2026, 1, 14, 23), false, false, true, true},
        {"back to last Sunday", Wall(2026, 1, 11, 12), false, false, false, true},
        {"back to Monday morning", Wall(2026, 1, 12, 6), false, false, true, false},
        {"forward to the next day", Wall(2026, 1, 16, 0, 0, 1), false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLocal(c.wall);
        const int64_t now = time.GetCurTimeNum();
        EXPECT_EQ(now, c.wall);
        EXPECT_EQ(time.IsSameDay(lastLogin, now), c.sameDay);
        EXPECT_EQ(time.IsAdjacentNaturalDay(lastLogin, now), c.nextDay);
        EXPECT_EQ(time.IsSameWeek(lastLogin, now), c.sameWeek);
        EXPECT_EQ(time.IsBetweenMondayNoonAndSundayMidnight(), c.inWindow);
    }
}

}  // namespace
