#pragma once
// FramePacer: keeps a window's frames at the game's target frame rate
// (Application::TargetFrameRate, which the game sets: 30 in the garage, the
// device's default in a level). After each frame it waits until one period
// after that frame began, so two frames never start closer than a period,
// and a frame that ran long is followed at once but never by a burst to catch
// up. It reads the installed clock and waits through the sleeper it is
// given, so a test drives it with a ManualClock and never sleeps.
#include <functional>

namespace Engine {

class FramePacer {
public:
    // Waits `seconds` (more is fine, less is not).
    using Sleeper = std::function<void(double seconds)>;

    // The real sleeper: the thread sleeps at least that long.
    static void SleepFor(double seconds);

    explicit FramePacer(Sleeper sleeper = SleepFor);

    // Call as a frame begins.
    void FrameStarted();
    // Call when the frame (and its presentation) is done: waits out the rest
    // of the period at `framesPerSecond` (below 1 counts as 60).
    void WaitForNextFrame(int framesPerSecond);

private:
    Sleeper mSleeper;
    double mFrameStart = 0.0;
};

}  // namespace Engine
