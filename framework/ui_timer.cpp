/*
 * Adds frame deltas to a wall-clock start and fires the one-second listeners from that sum.
 */
#include "framework/ui_timer.h"

#include <cmath>

#include "engine/platform/clock.h"

namespace Tavol::Framework {

double UITimer::GetUtcCurtime() { return static_cast<double>(Engine::GetClock().UtcMillis()) / 1000.0; }

double UITimer::GetCurtime() {
    if (curtime == 0.0) ResetToNow();
    return curtime;
}

void UITimer::ResetToNow() {
    curtime = GetUtcCurtime();
    last_one_second_time = curtime;
}

void UITimer::Tick(float deltaTime) {
    curtime += deltaTime;
    if (curtime - last_one_second_time > 1.0) {
        // The overshoot is dropped: after a tick at 11.25 the next comes past 12.25, not 12.
        last_one_second_time = curtime;
        OneSecondTimerEvent.Invoke(static_cast<int64_t>(std::floor(curtime)), deltaTime);
    }
}

}  // namespace Tavol::Framework
