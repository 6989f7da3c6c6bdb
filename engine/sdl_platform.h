#pragma once
// The desktop driver: opens the SDL window (or runs offscreen when there is no
// display or --headless is given), turns SDL's events into the application's
// notifications during the Input phase, and runs frames at the target frame
// rate until the player closes the window or the game asks to quit. Headless,
// it runs a fixed number of frames as fast as it can and stops.
//
// This is the only file that talks to SDL for windows and events; the window
// carries the renderer's GL context (RenderWindow) when one can be made, and
// input events go to Engine::Input (sdl_input.cpp).
#include <functional>
#include <memory>
#include <string>

#include "engine/subscription.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class App;
class RenderWindow;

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
    // The GL window, or nullptr when no GL context could be made (the plain
    // window is used then, and the game runs with the null renderer).
    RenderWindow* GetRenderWindow() const { return mRenderWindow.get(); }
    const PlatformOptions& Options() const { return mOptions; }
    // Every SDL event, in the Input phase, before it is handled here (the
    // pointer and key input builds on this).
    [[nodiscard]] Subscription OnEvent(std::function<void(const SDL_Event&)> listener);

private:
    bool CreateMainWindow();  // the one place the window is made
    void PumpEvents();
    // The screen's sleep timeout and resolution requests (engine/screen.h).
    void ApplyScreenRequests();
    void WaitForNextFrame(double frameStart);

    PlatformOptions mOptions;
    std::unique_ptr<RenderWindow> mRenderWindow;
    SDL_Window* mWindow = nullptr;  // owned by mRenderWindow when there is one
    bool mSdlStarted = false;
    int mFramesRun = 0;
    int mAppliedSleepVersion = -1;
    CallbackList<const SDL_Event&> mEventListeners;
};

}  // namespace Engine
