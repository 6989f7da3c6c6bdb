/*
 * Runs the game on SDL: Open starts SDL and makes a window, then Run drives the App frame by frame
 * until a quit or, when headless, a frame limit. Events are pumped from inside the frame, going to
 * raw listeners first, then to input translation, then to the application's quit, pause and
 * resume. Open must succeed before Run, since pumping needs SDL started.
 */
#include "engine/sdl_platform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/app.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/gl_context.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/sdl_input.h"

namespace Engine {

PlatformOptions SdlPlatform::OptionsFromCommandLine(int argc, char** argv) {
    PlatformOptions options;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) options.headless = true;
    // With neither variable set there is no display to open, so headless is chosen without the
    // flag.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) options.headless = true;
    return options;
}

SdlPlatform::SdlPlatform(PlatformOptions options) : mOptions(std::move(options)) {}

SdlPlatform::~SdlPlatform() {
    // With a render window, mWindow is only a pointer obtained from it; SDL_DestroyWindow is for
    // the plain fallback window. Either goes before SDL_Quit.
    if (mRenderWindow) mRenderWindow.reset();
    else if (mWindow) SDL_DestroyWindow(mWindow);
    if (mSdlStarted) SDL_Quit();
}

bool SdlPlatform::Open() {
    // Must come before SDL_Init, which reads this variable to pick its driver.
    if (mOptions.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keep a driver the caller chose
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(std::string("could not start SDL: ") + SDL_GetError());
        return false;
    }
    // Set before the window is made, so the destructor still quits SDL if that fails.
    mSdlStarted = true;
    return CreateMainWindow();
}

bool SdlPlatform::CreateMainWindow() {
    std::string error;
    mRenderWindow = RenderWindow::Create(mOptions.title, mOptions.width, mOptions.height, mOptions.headless, &error);
    if (mRenderWindow) {
        mWindow = mRenderWindow->Window();
        UpdateScreenFromWindow(mWindow);
        ConnectSdlTextInput();
        return true;
    }
    // Losing GL is not a failure: the plain window still delivers events and a size, and Open
    // returns true.
    LogWarning("no GL window (" + error + "); opening a plain window, nothing will be drawn");
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (mOptions.headless) flags |= SDL_WINDOW_HIDDEN;
    mWindow = SDL_CreateWindow(mOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               mOptions.width, mOptions.height, flags);
    if (!mWindow) {
        LogError(std::string("could not open the window: ") + SDL_GetError());
        return false;
    }
    UpdateScreenFromWindow(mWindow);
    ConnectSdlTextInput();
    return true;
}

Subscription SdlPlatform::OnEvent(std::function<void(const SDL_Event&)> listener) {
    // The caller must keep the Subscription; dropping it unregisters the listener at once.
    return mEventListeners.Add(std::move(listener));
}

void SdlPlatform::ApplyScreenRequests() {
    // Comparing versions limits the SDL call to actual changes, though this runs on every pump.
    if (mAppliedSleepVersion != Screen::SleepTimeoutVersion()) {
        mAppliedSleepVersion = Screen::SleepTimeoutVersion();
        if (Screen::GetSleepTimeout() == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    if (std::optional<ResolutionRequest> request = Screen::TakeResolutionRequest(); request && mWindow) {
        // Leaves full screen first so that the new size applies to an ordinary window.
        SDL_SetWindowFullscreen(mWindow, 0);
        SDL_SetWindowSize(mWindow, request->width, request->height);
        if (request->fullScreen && SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN) != 0)
            LogWarning(std::string("could not switch to full screen: ") + SDL_GetError());
        // Reads the size back even if full screen failed, because the window was resized anyway.
        UpdateScreenFromWindow(mWindow);
    }
}

void SdlPlatform::PumpEvents() {
    ApplyScreenRequests();
    SDL_Event e;
    // Drains the queue, so a second pump in the same frame sees only what arrived since.
    while (SDL_PollEvent(&e)) {
        mEventListeners.Invoke(e);
        TranslateSdlEvent(e, mWindow);
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_APP_WILLENTERBACKGROUND: Application::NotifyPause(); break;
            case SDL_APP_DIDENTERFOREGROUND: Application::NotifyResume(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::NotifyPause();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::NotifyResume();
                break;
            default: break;
        }
    }
}

void SdlPlatform::WaitForNextFrame(double frameStart) {
    const double period = 1.0 / Application::TargetFrameRate();
    // At 60 frames a second the period is 16.7 ms; a frame that took 10 ms leaves 6.7, cut to a 6
    // ms delay. A late frame makes this negative, and the test below keeps that out of the
    // unsigned cast.
    const double left = frameStart + period - GetClock().MonotonicSeconds();
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

int SdlPlatform::Run(App& app) {
    // Held in a local, so the hook lasts as long as Run does.
    Subscription input = app.AddPhaseHook(Phase::Input, [this] { PumpEvents(); });
    // The event system pumps first thing in the Input phase, so a frame routes its own events.
    Input::SetPump([this] { PumpEvents(); });
    if (mOptions.headless)
        LogInfo("no display: running headless for " + std::to_string(mOptions.headlessFrames) + " frames");
    // Tested between frames: a quit arriving during a frame lets that frame finish.
    while (!Application::QuitRequested() && (!mOptions.headless || mFramesRun < mOptions.headlessFrames)) {
        const double frameStart = GetClock().MonotonicSeconds();
        app.RunFrame();
        ++mFramesRun;
        // Headless runs do not wait, so their frames follow one another at full speed.
        if (!mOptions.headless) WaitForNextFrame(frameStart);
    }
    // The pump captures this object; cleared here, it cannot be called through Input once the
    // platform is gone.
    Input::SetPump(nullptr);
    app.Shutdown();
    return 0;
}

}  // namespace Engine
