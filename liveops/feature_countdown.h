#pragma once
// The one countdown every timed feature keeps (the season pass, the free
// pack, the newbie pack, the win streak, unlimited hearts): the seconds left,
// stored, and the wall-clock end, stored and rewritten on every tick.
//
// Time away counts as passed. A tick takes the smaller of "one second less"
// and "what the end leaves", so seconds spent in the background (no ticks) or
// with the game closed come off at the next tick or start, and a clock moved
// back never lengthens a phase: the end is rewritten from the seconds left,
// never the other way round. Times are TimeUtility time numbers ("now").
#include <algorithm>
#include <cstdint>

#include "framework/architecture.h"
#include "framework/time_utility.h"

namespace Tavol::Common {

// "Now" on the architecture's clock (its TimeUtility; a plain one without).
inline int64_t CountdownNow(const Tavol::Framework::IArchitecture* architecture) {
    auto* time = architecture ? architecture->GetUtility<Tavol::Framework::TimeUtility>() : nullptr;
    return time ? time->GetCurTimeNum() : Tavol::Framework::TimeUtility().GetCurTimeNum();
}

struct CountdownState {
    int64_t remaining = 0;
    int64_t end = 0;
};

// One tick at now: the seconds left and the end to store.
inline CountdownState CountdownTick(CountdownState state, int64_t now) {
    const int64_t left = std::max<int64_t>(0, std::min(state.remaining - 1, state.end - now));
    return {left, now + left};
}

// A countdown picked up again at now (start-up, or back from the
// background): no more than the stored seconds, the stored end or cap allow.
// Stored seconds of 0 or less are a phase whose seconds were never written
// (one just begun by its end alone): the end decides.
inline CountdownState CountdownResume(CountdownState state, int64_t now, int64_t cap) {
    const int64_t stored = state.remaining > 0 ? state.remaining : cap;
    const int64_t left = std::max<int64_t>(0, std::min({stored, state.end - now, cap}));
    return {left, now + left};
}

// Runs a tick or a resume on a pair of stored properties (any property with
// Value() / Value(v)); returns the seconds left.
template <class Remaining, class End>
int64_t TickCountdown(Remaining& remaining, End& end, int64_t now) {
    const CountdownState next = CountdownTick({remaining.Value(), end.Value()}, now);
    remaining.Value(next.remaining);
    end.Value(next.end);
    return next.remaining;
}

template <class Remaining, class End>
int64_t ResumeCountdown(Remaining& remaining, End& end, int64_t now, int64_t cap) {
    const CountdownState next = CountdownResume({remaining.Value(), end.Value()}, now, cap);
    remaining.Value(next.remaining);
    end.Value(next.end);
    return next.remaining;
}

}  // namespace Tavol::Common
