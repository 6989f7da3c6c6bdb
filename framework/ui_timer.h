#pragma once
// The one-second tick panels subscribe to (countdown labels). Its time runs
// on frame deltas from the Unix seconds read at start: a tick comes on the
// first frame after more than one second, and no ticks are made up for time
// spent in the background (a return restarts the count from now).
//
// The driver (UITimerDriver, frame_services.h) calls Start once, Tick every
// frame and OnReturnFromBackground on each resume. Frame-loop only.
#include <cstdint>

#include "framework/event_handler.h"

namespace Tavol::Framework {

class UITimer {
public:
    // (whole seconds of the tick's time, the frame delta in seconds)
    using OneSecondHandler = EventHandler<int64_t, float>;

    // The running game's tick, on its driver component (made on first use).
    static UITimer* Instance();

    void registOneSecondEvent(OneSecondHandler listener) { OneSecondTimerEvent.Add(std::move(listener)); }
    // Removes the last registration equal to the listener.
    void unRegistOneSecondEvent(const OneSecondHandler& listener) { OneSecondTimerEvent.RemoveLast(listener); }

    // The tick's time in Unix seconds (taken from the clock when not started yet).
    double GetCurtime();
    // Unix seconds of now, from the wall clock.
    static double GetUtcCurtime();

    void Start() { ResetToNow(); }
    void OnReturnFromBackground() { ResetToNow(); }
    void Tick(float deltaTime);

private:
    void ResetToNow();

    double curtime = 0.0;
    double last_one_second_time = 0.0;
    HandlerList<int64_t, float> OneSecondTimerEvent;
};

}  // namespace Tavol::Framework
