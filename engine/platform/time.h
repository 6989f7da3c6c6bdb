#pragma once
// The frame's time, as the game reads it. Values change once per frame, at the
// start of RunFrame, from the monotonic clock (Engine::GetClock()): a test's
// ManualClock steps them exactly.
//   DeltaTime = min(clock delta, MaximumDeltaTime) * TimeScale
//   UnscaledDeltaTime = clock delta (a clock that goes back counts as 0)
#include <cstdint>

namespace Engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();        // scaled seconds since start, at this frame's start
    static double UnscaledTime();    // unscaled seconds since start, at this frame's start
    static double RealtimeSinceStartup();  // the clock now, not the frame's start
    static uint64_t FrameCount();

    static float TimeScale();
    // 0 stops scaled time; negative or NaN is refused (logged).
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);  // must be > 0
};

}  // namespace Engine
