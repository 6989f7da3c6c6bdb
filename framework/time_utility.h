#pragma once
// The game's calendar and countdown texts. Every day and week decision of the
// game (the daily and weekly rollover, daily counters, live-event timers) runs
// on the device's local wall clock through here; there is no server time.
//
// A time number is whole seconds from 1970-01-01 00:00:00 to a wall-clock
// date-time, with no zone conversion. For "now" that is the Unix time plus the
// device's current offset from UTC (daylight saving included), read from
// Engine::GetClock(), so moving the clock or the zone moves every test here.
// A time number is not a Unix time.
//
// Stateless apart from the lookup of localised texts it is given; registered
// in the game architecture as a utility. Frame-loop only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/architecture.h"

namespace Tavol::Framework {

class TimeUtility : public IUtility {
public:
    // 100-nanosecond ticks; a DateTime is a wall-clock value without a zone.
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using DateTime = std::chrono::local_time<Ticks>;
    // The text under a localised key number (the game hands in Localization's).
    using LocalizedText = std::function<std::string(int key)>;

    explicit TimeUtility(LocalizedText localizedText = {}) : mLocalizedText(std::move(localizedText)) {}

    // --- Clock and conversions ---
    // The time number of the local now, fractions of a second cut off.
    int64_t GetCurTimeNum() const;
    // Whole seconds (truncated toward zero) from 1970-01-01 00:00:00 to the wall-clock value.
    static int64_t ConvertDateTimeToLong(DateTime dateTime);
    static DateTime ConvertLongToDateTime(int64_t seconds);
    // Unix milliseconds (UTC) of now.
    int64_t DateToMillisecond() const;
    // The local now as ticks since 0001-01-01 00:00:00.
    int64_t DateToTicks() const;

    // --- Day and week tests (time numbers) ---
    // The same calendar date (never when 86,400 s or more apart).
    bool IsSameDay(int64_t timeNum, int64_t compareNum) const;
    // The same year and week of the year, weeks starting on Monday and week 1
    // being the one holding 1 January, so the week around New Year splits in
    // two (never when 604,800 s or more apart).
    bool IsSameWeek(int64_t timeNum, int64_t compareNum) const;
    // The date of thisDay is the date after that of lastDay.
    bool IsAdjacentNaturalDay(int64_t lastDay, int64_t thisDay) const;
    // 0 (logged) for a month or year outside the calendar.
    static int GetMonthDays(int year, int month);
    // 1 Monday ... 7 Sunday; 0 (logged) for a date that does not exist.
    static int GetDayOfWeek(int year, int month, int day);
    int GetCurDayOfWeek() const;

    // --- The week window: Monday 12:00 to the next Monday 00:00, local time ---
    // Only while the local now is Monday 12:00:00, to the second.
    bool IsMondayNoon() const;
    bool IsBetweenMondayNoonAndSundayMidnight() const;
    // Whole seconds from now to the window's end; on Monday morning, before
    // the window opens, to the coming Monday 00:00.
    int64_t GetCurLastTimeToSundayMidnight() const;

    static bool IsSecondsGreaterThanOneDay(int64_t seconds) { return seconds > 86'400; }
    static bool IsSecondsGreaterThanOneHour(int64_t seconds) { return seconds > 3'600; }
    static bool IsSecondsLessThanOneHour(int64_t seconds) { return seconds <= 3'600; }
    static bool IsSecondsLessThanOneDay(int64_t seconds) { return seconds <= 86'400; }

    // --- Countdown texts of a count of seconds ---
    // Fields: days, hours within the day, minutes within the hour, seconds
    // within the minute. "Zero-filled": below 10 gets one leading "0".
    static std::string FormatTime(int64_t seconds);            // total hours:mm:ss
    static std::string FormatMMSS(int64_t seconds);            // total minutes:ss; below 0 reads 00:00
    static std::string FormatTwoTime(int64_t seconds);         // as FormatMMSS
    static std::string FormatDayTime(int32_t seconds);         // dd:hh:mm:ss
    static std::string FormatNoColonDDHH(int64_t seconds);     // 01d 02h
    static std::string FormatNoColonDDHHMM(int64_t seconds);   // 01d 02h 03m
    static std::string FormatNoColonHHMM(int64_t seconds);     // 02h 03m
    static std::string FormatNoColonHHMMSS(int64_t seconds);   // 02h 03m 04s
    static std::string FormatNoColonMMSS(int64_t seconds);     // 03m 04s
    static std::string FormatColonMMSS(int64_t seconds);       // 03m:04s
    static std::string FormatDDHHTime(int64_t seconds);        // 1d:2h, not zero-filled
    // Under a day hh:mm:ss; otherwise (and for 0 or less, with 0 and 0) the
    // localised text "85" with the days as {0} and the hours as {1}.
    std::string FormatDayHourTime(int32_t seconds) const;
    // Over a day 01d 02h; up to an hour 03m:04s; else 02h 03m.
    static std::string FormatAutoNoColonTwo(int64_t seconds);
    // Up to a day 02h 03m 04s; else 01d 02h 03m.
    static std::string FormatAutoNoColonThree(int64_t seconds);

private:
    LocalizedText mLocalizedText;
};

}  // namespace Tavol::Framework
