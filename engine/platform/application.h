#pragma once
// Application-wide state and notifications: pause (focus lost, sent to the
// background), resume, quit, the quit request and the target frame rate.
// Listeners stay registered while their Subscription lives and are called in
// registration order. Pause and resume are edges: a second pause without a
// resume in between notifies nobody.
#include <functional>

#include "engine/scene/subscription.h"

namespace Engine {

class Application {
public:
    [[nodiscard]] static Subscription OnPause(std::function<void()> listener);
    [[nodiscard]] static Subscription OnResume(std::function<void()> listener);
    [[nodiscard]] static Subscription OnQuit(std::function<void()> listener);

    // Called by the platform driver (and tests).
    static void NotifyPause();
    static void NotifyResume();
    static bool IsPaused();

    // Asks the platform driver to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    static bool IsQuitting();  // true while quit listeners and the final teardown run

    // Frames per second the platform driver paces to; 0 or less restores 60.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace Engine
