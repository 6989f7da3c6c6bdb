#pragma once
// The desktop driver: opens the SDL window (or runs offscreen when there is no
// display or --headless is given), turns SDL's events into the application's
// notifications during the Input phase, and runs frames at the target frame
// rate until the player closes the window or the game asks to quit. Headless,
// it runs a fixed number of frames as fast as it can and stops.
//
// This is the only file that talks to SDL for windows and events; the
// renderer adds its GL context beside it.
#include <functional>
#include <memory>
#include <string>

#include "engine/subscription.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class App;

struct PlatformOptions {
    std::string title = "Tornaval";
    int width = 405;   // a 9:16 portrait window
    int height = 720;
    bool headless = false;
    int headlessFrames = 300;
};

class SdlPlatform {
public:
    // --headless, or no DISPLAY / WAYLAND_DISPLAY, gives a headless run.
    static PlatformOptions OptionsFromCommandLine(int argc, char** argv);

    explicit SdlPlatform(PlatformOptions options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Starts SDL and opens the window. False (logged) when either fails.
    bool Open();
    // Runs frames until quit (or the headless frame count), then shuts the
    // App down. Returns the process exit code.
    int Run(App& app);
    int FramesRun() const { return mFramesRun; }

    SDL_Window* Window() const { return mWindow; }
    const PlatformOptions& Options() const { return mOptions; }
    // Every SDL event, in the Input phase, before it is handled here (the
    // pointer and key input builds on this).
    [[nodiscard]] Subscription OnEvent(std::function<void(const SDL_Event&)> listener);

private:
    bool CreateMainWindow();  // the one place the window is made
    void PumpEvents();
    void WaitForNextFrame(double frameStart);

    PlatformOptions mOptions;
    SDL_Window* mWindow = nullptr;
    bool mSdlStarted = false;
    int mFramesRun = 0;
    CallbackList<const SDL_Event&> mEventListeners;
};

}  // namespace Engine
