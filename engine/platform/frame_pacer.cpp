#include "engine/platform/frame_pacer.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/platform/clock.h"

namespace Engine {

void FramePacer::SleepFor(double seconds) {
    // sleep_for never returns early, so a frame never starts before its time.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

FramePacer::FramePacer(Sleeper sleeper) : mSleeper(std::move(sleeper)) {}

void FramePacer::FrameStarted() { mFrameStart = GetClock().MonotonicSeconds(); }

void FramePacer::WaitForNextFrame(int framesPerSecond) {
    const double period = 1.0 / (framesPerSecond > 0 ? framesPerSecond : 60);
    const double left = mFrameStart + period - GetClock().MonotonicSeconds();
    if (left > 0.0 && mSleeper) mSleeper(left);
}

}  // namespace Engine
