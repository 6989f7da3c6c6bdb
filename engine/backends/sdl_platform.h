#pragma once
// The desktop driver: opens the SDL window (or runs offscreen when there is no
// display or --headless is given), turns SDL's events into the application's
// notifications during the Input phase, and runs frames at the target frame
// rate (engine/platform/frame_pacer.h: never two frames closer than one period) until
// the player closes the window or the game asks to quit; the window presents
// with vsync where the driver offers it. Headless frames are paced the same
// way, so a headless run lives through the game's seconds as a real one does
// (and the same number of frames per second); it stops at the end of its time
// budget, or its frame cap, at the latest.
//
// This is the only file that talks to SDL for windows and events; the window
// carries the renderer's GL context (RenderWindow) when one can be made, and
// input events go to Engine::Input (sdl_input.cpp).
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/subscription.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class App;
class RenderWindow;

struct PlatformOptions {
    std::string title = "Tornaval";
    int width = 405;   // a 9:16 portrait window
    int height = 720;
    // Pixels at the top of the window the game treats as covered (a phone's
    // notch), to try the safe area on the desktop.
    int safeInsetTop = 0;
    bool headless = false;
    double headlessSeconds = 10.0;  // wall-clock budget of a headless run
    int headlessFrames = 0;         // a headless run's frame cap; 0 for none
};

// "WxH" (for example "1080x2400") into width and height, both 1 or more.
// False, leaving them as they were, for anything else.
bool ParseWindowSize(const char* text, int& width, int& height);

class SdlPlatform {
public:
    // --headless, or no DISPLAY / WAYLAND_DISPLAY, gives a headless run.
    // --size WxH (or TAVOL_WINDOW_SIZE=WxH) sets the window's size in pixels
    // and --safe-top N (or TAVOL_SAFE_TOP=N) a notch of N pixels, so phone
    // shapes can be tried; a bad value is logged and the default kept.
    static PlatformOptions OptionsFromCommandLine(int argc, char** argv);

    explicit SdlPlatform(PlatformOptions options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Starts SDL and opens the window. False (logged) when either fails.
    bool Open();
    // Runs frames until quit (or the end of a headless run's budget), then
    // shuts the App down. Returns the process exit code.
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
    // The screen's sleep timeout and resolution requests (engine/platform/screen.h).
    void ApplyScreenRequests();
    // The screen's size from the window, then the notch of the options.
    void UpdateScreen();

    PlatformOptions mOptions;
    std::unique_ptr<RenderWindow> mRenderWindow;
    SDL_Window* mWindow = nullptr;  // owned by mRenderWindow when there is one
    bool mSdlStarted = false;
    int mFramesRun = 0;
    int mAppliedSleepVersion = -1;
    CallbackList<const SDL_Event&> mEventListeners;
};

}  // namespace Engine
