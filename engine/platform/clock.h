#pragma once
// The clocks the game reads. Nothing in the game calls the operating system's
// time directly: the frame loop, timers, tweens, routines and the wall clock
// all go through the installed Clock, so tests can step time and never sleep.
#include <cstdint>
#include <functional>

namespace Engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Wall clock in UTC milliseconds since 1970. May jump (the user sets the clock).
    virtual int64_t UtcMillis() const = 0;
    // Local zone offset in seconds at the given UTC instant (local = UTC + offset).
    virtual int32_t ZoneOffsetSeconds(int64_t utcMillis) const = 0;
    // Seconds since an arbitrary start; never goes back. Frame times and timers use it.
    virtual double MonotonicSeconds() const = 0;

    // Local wall clock in seconds since 1970-01-01 00:00 local time.
    int64_t LocalSeconds() const;
};

// The machine's clocks.
class SystemClock final : public Clock {
public:
    int64_t UtcMillis() const override;
    int32_t ZoneOffsetSeconds(int64_t utcMillis) const override;
    double MonotonicSeconds() const override;
};

// A clock the tests drive. Advance moves both the wall and the monotonic clock;
// SetUtcMillis moves only the wall clock (a clock set back or forward).
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t utcMillis = 1767225600000LL /* 2026-01-01 00:00 UTC */,
                         int32_t zoneOffsetSeconds = 0);

    int64_t UtcMillis() const override { return mUtcMillis; }
    int32_t ZoneOffsetSeconds(int64_t utcMillis) const override;
    double MonotonicSeconds() const override { return mMonotonic; }

    void Advance(double seconds);
    void SetUtcMillis(int64_t utcMillis) { mUtcMillis = utcMillis; }
    void SetZoneOffset(int32_t seconds) { mZoneOffset = seconds; mZoneRule = nullptr; }
    // A zone whose offset depends on the instant (daylight-saving changes).
    void SetZoneRule(std::function<int32_t(int64_t utcMillis)> rule) { mZoneRule = std::move(rule); }

private:
    int64_t mUtcMillis;
    int32_t mZoneOffset;
    double mMonotonic = 0.0;
    double mMillisCarry = 0.0;
    std::function<int32_t(int64_t)> mZoneRule;
};

// The clock everything reads. Defaults to a SystemClock; a test installs its own
// and restores the previous one (the pointer is not owned).
Clock& GetClock();
void SetClock(Clock* clock);  // nullptr restores the system clock

}  // namespace Engine
