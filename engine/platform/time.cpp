/*
 * Reads and adjusts the timing record of the current App and holds no time itself. Readings within
 * a frame agree because they come from stored values, except RealtimeSinceStartup, which asks the
 * clock on each call. A refused setter leaves the old value in force.
 */
#include "engine/platform/time.h"

#include <cmath>
#include <string>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"

namespace Engine {

float Time::DeltaTime() { return App::Current().Timing().deltaTime; }
float Time::UnscaledDeltaTime() { return App::Current().Timing().unscaledDeltaTime; }
double Time::GameTime() { return App::Current().Timing().time; }
double Time::UnscaledTime() { return App::Current().Timing().unscaledTime; }
uint64_t Time::FrameCount() { return App::Current().Timing().frameCount; }
float Time::TimeScale() { return App::Current().Timing().timeScale; }
float Time::MaximumDeltaTime() { return App::Current().Timing().maximumDeltaTime; }

double Time::RealtimeSinceStartup() {
    return GetClock().MonotonicSeconds() - App::Current().Timing().startClock;
}

void Time::SetTimeScale(float scale) {
    // The negated test also refuses NaN, which fails every comparison; infinity passes it and
    // needs its own check.
    if (!(scale >= 0.0f) || std::isinf(scale)) {
        LogError("SetTimeScale(" + std::to_string(scale) + ") refused: use 0 to stop time, 1 for normal speed");
        return;
    }
    App::Current().Timing().timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    // NaN is refused here too.
    if (!(seconds > 0.0f)) {
        LogError("SetMaximumDeltaTime(" + std::to_string(seconds) + ") refused: it must be above 0");
        return;
    }
    App::Current().Timing().maximumDeltaTime = seconds;
}

}  // namespace Engine
