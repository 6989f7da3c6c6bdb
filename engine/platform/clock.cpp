/*
 * Time is read here from the machine or from a hand-driven clock. GetClock hands out whichever was
 * installed last, or one shared system clock when the pointer is null. Local time is derived in
 * the base class from the two virtual calls, so both kinds of clock share the same rounding.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {

int64_t Clock::LocalSeconds() const {
    const int64_t utc = UtcMillis();
    // Floor division so instants before 1970 still land on the right second.
    int64_t seconds = utc / 1000;
    // Division truncates towards zero: -1500 ms gives -1 with remainder -500, and the step down
    // makes it -2.
    if (utc % 1000 < 0) --seconds;
    return seconds + ZoneOffsetSeconds(utc);
}

int64_t SystemClock::UtcMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::ZoneOffsetSeconds(int64_t utcMillis) const {
    std::time_t t = static_cast<std::time_t>(utcMillis / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int32_t>(local.tm_gmtoff);
}

double SystemClock::MonotonicSeconds() const {
    using namespace std::chrono;
    // The first call fixes the zero point for the whole process.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

ManualClock::ManualClock(int64_t utcMillis, int32_t zoneOffsetSeconds)
    : mUtcMillis(utcMillis), mZoneOffset(zoneOffsetSeconds) {}

int32_t ManualClock::ZoneOffsetSeconds(int64_t utcMillis) const {
    return mZoneRule ? mZoneRule(utcMillis) : mZoneOffset;
}

void ManualClock::Advance(double seconds) {
    if (!(seconds > 0.0)) return;  // time never runs backwards here; NaN is ignored too
    mMonotonic += seconds;
    // Carry sub-millisecond remainders so many small steps add up exactly.
    mMillisCarry += seconds * 1000.0;
    // Two steps of 0.0006 s carry 0.6, then 1.2: 1 ms is added and 0.2 stays.
    const double whole = std::floor(mMillisCarry);
    mUtcMillis += static_cast<int64_t>(whole);
    mMillisCarry -= whole;
}

namespace {
SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}
Clock* gClock = nullptr;
}  // namespace

Clock& GetClock() { return gClock ? *gClock : TheSystemClock(); }
void SetClock(Clock* clock) { gClock = clock; }

}  // namespace Engine
