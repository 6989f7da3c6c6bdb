/*
 * Answers calendar questions by integer arithmetic on local wall-clock numbers and turns second
 * counts into countdown texts. A time number is floored to a day number, which std::chrono's
 * calendar types then read as a zoneless local day. Tests that need only whole seconds start from
 * GetCurTimeNum, while the week window works in milliseconds from LocalMillisNow. The countdown
 * formatters mostly share Split for the fields and ZeroFill for the padding.
 */
#include "framework/time_utility.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/clock.h"
#include "framework/log_utils.h"
#include "framework/system_string_extension.h"

namespace Tavol::Framework {

namespace {

using namespace std::chrono;

constexpr int64_t kDay = 86'400;
constexpr int64_t kWeek = 7 * kDay;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;

// Plain division truncates toward zero, which would put the second before 1970 into day 0;
// rounding down gives -1 / 86,400 = -1, the day before.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t q = value / divisor;
    if (value % divisor != 0 && ((value < 0) != (divisor < 0))) --q;
    return q;
}

// The calendar day of a time number, counted from 1970-01-01.
int64_t DayNumber(int64_t timeNum) { return FloorDiv(timeNum, kDay); }

// Built on local_days because the number already holds wall-clock time; no zone is applied here.
year_month_day DateOf(int64_t timeNum) { return year_month_day{local_days{days{DayNumber(timeNum)}}}; }

// Monday 0 ... Sunday 6.
int MondayIndex(local_days day) { return static_cast<int>(weekday{day}.iso_encoding()) - 1; }

// Week of the year, weeks starting on Monday, week 1 holding 1 January.
int WeekOfYear(const year_month_day& date) {
    const local_days first{date.year() / January / 1};
    const int64_t dayOfYear = (local_days{date} - first).count();
    // Adding the weekday of 1 January makes the week number step on Mondays. In 2023 that day was
    // a Sunday (index 6): 1 January gives (0 + 6) / 7 + 1 = 1 and 2 January gives (1 + 6) / 7 + 1
    // = 2.
    return static_cast<int>((dayOfYear + MondayIndex(first)) / 7) + 1;
}

// The local wall clock of now, in milliseconds.
int64_t LocalMillisNow() {
    const Engine::Clock& clock = Engine::GetClock();
    const int64_t utc = clock.UtcMillis();
    // The offset is asked for at this same instant, so the two parts agree around a
    // daylight-saving change. It is widened before the multiplication so the product is 64-bit.
    return utc + static_cast<int64_t>(clock.ZoneOffsetSeconds(utc)) * 1000;
}

// The start of the window's Monday (Monday 00:00), as a day number.
int64_t WindowMonday(int64_t localMillis) {
    const int64_t today = FloorDiv(localMillis, kDay * 1000);
    // Day 0 was a Thursday (index 3), so its Monday is day -3. On a Sunday the result lies six
    // days back, not one day ahead.
    return today - MondayIndex(local_days{days{today}});
}

// Pads to at least two characters and never cuts: 7 gives "07", 120 stays "120".
std::string ZeroFill(int64_t value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

struct Fields {
    int64_t days, hours, minutes, seconds;
};

// Each field is what remains after the larger ones are taken out: 93,784 s gives 1 day, 26 - 24 =
// 2 hours, 184 / 60 = 3 minutes and 4 seconds.
Fields Split(int64_t s) {
    Fields f{};
    f.days = s / kDay;
    f.hours = s / 3'600 - f.days * 24;
    f.minutes = (s - f.hours * 3'600 - f.days * kDay) / 60;
    f.seconds = s - f.hours * 3'600 - f.days * kDay - f.minutes * 60;
    return f;
}

}  // namespace

// --- Clock and conversions --------------------------------------------------------

int64_t TimeUtility::GetCurTimeNum() const { return Engine::GetClock().LocalSeconds(); }

int64_t TimeUtility::ConvertDateTimeToLong(DateTime dateTime) {
    return duration_cast<seconds>(dateTime.time_since_epoch()).count();  // truncates toward zero
}

TimeUtility::DateTime TimeUtility::ConvertLongToDateTime(int64_t secondsSince1970) {
    return DateTime{duration_cast<Ticks>(seconds{secondsSince1970})};
}

int64_t TimeUtility::DateToMillisecond() const { return Engine::GetClock().UtcMillis(); }

// One millisecond is 10,000 ticks, so the value moves in steps of 10,000 and holds nothing finer.
int64_t TimeUtility::DateToTicks() const { return LocalMillisNow() * 10'000 + kUnixEpochTicks; }

// --- Day and week tests --------------------------------------------------------------

bool TimeUtility::IsSameDay(int64_t timeNum, int64_t compareNum) const {
    if (std::llabs(timeNum - compareNum) >= kDay) return false;
    // Comparing the day of the month is enough only because of the test above: less than a day
    // apart, two times cannot share that number in different months.
    return DateOf(timeNum).day() == DateOf(compareNum).day();
}

bool TimeUtility::IsSameWeek(int64_t timeNum, int64_t compareNum) const {
    // Two times in one Monday-based week are at most 604,799 s apart, so this skips the calendar
    // work without changing the answer.
    if (std::llabs(timeNum - compareNum) >= kWeek) return false;
    const year_month_day a = DateOf(timeNum);
    const year_month_day b = DateOf(compareNum);
    return a.year() == b.year() && WeekOfYear(a) == WeekOfYear(b);
}

bool TimeUtility::IsAdjacentNaturalDay(int64_t lastDay, int64_t thisDay) const {
    // Counts dates, not elapsed time: 23:59:59 and the 00:00:00 one second later are adjacent. The
    // same day, or the two in reverse order, gives false.
    return DayNumber(thisDay) == DayNumber(lastDay) + 1;
}

int TimeUtility::GetMonthDays(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        LogUtils::LogError("TimeUtility: no month " + std::to_string(month) + " of year " + std::to_string(year));
        return 0;
    }
    // The calendar type settles leap years: February 2024 gives 29, February 2023 gives 28.
    const year_month_day_last last{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                   std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int TimeUtility::GetDayOfWeek(int year, int month, int day) {
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // date.ok() catches days that the month lacks, such as 29 February 2023.
    if (year < 1 || year > 9999 || month < 1 || day < 1 || !date.ok()) {
        LogUtils::LogError("TimeUtility: no date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                           std::to_string(day));
        return 0;
    }
    return MondayIndex(local_days{date}) + 1;
}

int TimeUtility::GetCurDayOfWeek() const {
    return MondayIndex(local_days{days{DayNumber(GetCurTimeNum())}}) + 1;
}

// --- The week window ----------------------------------------------------------------

bool TimeUtility::IsMondayNoon() const {
    const int64_t now = GetCurTimeNum();
    // The subtraction leaves the seconds since local midnight; noon is 43,200.
    return MondayIndex(local_days{days{DayNumber(now)}}) == 0 && now - DayNumber(now) * kDay == 12 * 3'600;
}

bool TimeUtility::IsBetweenMondayNoonAndSundayMidnight() const {
    const int64_t now = LocalMillisNow();
    const int64_t monday = WindowMonday(now);
    const int64_t start = (monday * kDay + 12 * 3'600) * 1000;
    const int64_t end = (monday + 7) * kDay * 1000;
    // The start counts as inside and the end as outside. On Monday at 09:00 the window's Monday is
    // already today, so start is still ahead and the answer is false.
    return start <= now && now < end;
}

int64_t TimeUtility::GetCurLastTimeToSundayMidnight() const {
    const int64_t now = LocalMillisNow();
    const int64_t end = (WindowMonday(now) + 7) * kDay * 1000;
    // The division drops the fraction, so the last 999 ms before midnight give 0.
    return (end - now) / 1000;
}

// --- Countdown texts ---------------------------------------------------------------------

std::string TimeUtility::FormatTime(int64_t s) {
    const Fields f = Split(s);
    // Hours come from the whole count instead of f.hours, so days are folded in: 93,784 s reads
    // "26:03:04".
    return ZeroFill(s / 3'600) + ":" + ZeroFill(f.minutes) + ":" + ZeroFill(f.seconds);
}

// A countdown that has run past its end reads 00:00, never a negative field.
std::string TimeUtility::FormatMMSS(int64_t s) {
    s = std::max<int64_t>(s, 0);
    // Minutes are not wrapped at the hour: 3,725 s reads "62:05".
    return ZeroFill(s / 60) + ":" + ZeroFill(s % 60);
}

std::string TimeUtility::FormatTwoTime(int64_t s) { return FormatMMSS(s); }

std::string TimeUtility::FormatDayTime(int32_t s) {
    const Fields f = Split(s);
    return ZeroFill(f.days) + ":" + ZeroFill(f.hours) + ":" + ZeroFill(f.minutes) + ":" + ZeroFill(f.seconds);
}

std::string TimeUtility::FormatNoColonDDHH(int64_t s) {
    const Fields f = Split(s);
    return ZeroFill(f.days) + "d " + ZeroFill(f.hours) + "h";
}

std::string TimeUtility::FormatNoColonDDHHMM(int64_t s) {
    const Fields f = Split(s);
    return ZeroFill(f.days) + "d " + ZeroFill(f.hours) + "h " + ZeroFill(f.minutes) + "m";
}

std::string TimeUtility::FormatNoColonHHMM(int64_t s) {
    const Fields f = Split(s);
    return ZeroFill(f.hours) + "h " + ZeroFill(f.minutes) + "m";
}

std::string TimeUtility::FormatNoColonHHMMSS(int64_t s) {
    const Fields f = Split(s);
    return ZeroFill(f.hours) + "h " + ZeroFill(f.minutes) + "m " + ZeroFill(f.seconds) + "s";
}

std::string TimeUtility::FormatNoColonMMSS(int64_t s) {
    // Only the two smallest fields are printed, so hours vanish: 3,725 s reads "02m 05s".
    // FormatMMSS keeps them as minutes.
    const Fields f = Split(s);
    return ZeroFill(f.minutes) + "m " + ZeroFill(f.seconds) + "s";
}

std::string TimeUtility::FormatColonMMSS(int64_t s) {
    const Fields f = Split(s);
    return ZeroFill(f.minutes) + "m:" + ZeroFill(f.seconds) + "s";
}

std::string TimeUtility::FormatDDHHTime(int64_t s) {
    const Fields f = Split(s);
    return std::to_string(f.days) + "d:" + std::to_string(f.hours) + "h";
}

std::string TimeUtility::FormatDayHourTime(int32_t s) const {
    // Calling an empty std::function throws, hence the test. With no lookup the pattern is empty,
    // and so is the result wherever it is used below.
    const std::string text = mLocalizedText ? mLocalizedText(85) : std::string();
    if (s <= 0) return FillFormat(text, 0, 0);
    const Fields f = Split(s);
    // The days field is 0 here, so leaving it out loses nothing. Exactly 86,400 s goes on to the
    // localised text with 1 and 0.
    if (s < kDay) return ZeroFill(f.hours) + ":" + ZeroFill(f.minutes) + ":" + ZeroFill(f.seconds);
    return FillFormat(text, f.days, f.hours);
}

std::string TimeUtility::FormatAutoNoColonTwo(int64_t s) {
    if (s > kDay) return FormatNoColonDDHH(s);
    if (s <= 3'600) return FormatColonMMSS(s);
    // Only 3,601 to 86,400 s get this far; 5,400 s reads "01h 30m".
    return FormatNoColonHHMM(s);
}

std::string TimeUtility::FormatAutoNoColonThree(int64_t s) {
    return s <= kDay ? FormatNoColonHHMMSS(s) : FormatNoColonDDHHMM(s);
}

}  // namespace Tavol::Framework
