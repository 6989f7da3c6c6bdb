/*
 * Runs an App inside an SDL window. Options are read first, Open then starts SDL and makes the
 * window, and Run repeats frames until a quit request or the end of the headless budget. Events
 * are pumped from inside the frame, not by the loop: an event goes to the listeners, then to the
 * input translation, then to the switch that drives quit, pause and resume. The destructor undoes
 * what Open did, window before SDL.
 */
#include "engine/backends/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/app.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/frame_pacer.h"
#include "engine/backends/gl_context.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/platform/screen.h"
#include "engine/backends/sdl_input.h"

namespace Engine {

namespace {

// The largest window side taken, far beyond any phone.
constexpr int kMaxWindowSide = 8192;

bool ParseSide(std::string_view text, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so end must be the end of the
    // text: "1080px" is refused. out is written only on success.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxWindowSide) return false;
    out = value;
    return true;
}

void ReadSize(const char* text, const char* from, PlatformOptions& options) {
    if (!ParseWindowSize(text, options.width, options.height))
        LogWarning(std::string(from) + ": \"" + (text ? text : "") + "\" is not a size like 1080x2400; keeping " +
                   std::to_string(options.width) + "x" + std::to_string(options.height));
}

void ReadSafeTop(const char* text, const char* from, PlatformOptions& options) {
    int top = 0;
    // "0" is tested on its own because ParseSide takes nothing below 1; top is then still 0.
    if (text && (std::strcmp(text, "0") == 0 || ParseSide(text, top)))
        options.safeInsetTop = top;
    else
        LogWarning(std::string(from) + ": \"" + (text ? text : "") + "\" is not a pixel count; no notch");
}

}  // namespace

bool ParseWindowSize(const char* text, int& width, int& height) {
    if (!text) return false;
    const std::string_view all(text);
    const size_t x = all.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    // Both sides are parsed into locals first, so a good width with a bad height changes neither
    // output. "1x2x3" splits at the first x and fails on "2x3".
    int w = 0, h = 0;
    if (!ParseSide(all.substr(0, x), w) || !ParseSide(all.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

PlatformOptions SdlPlatform::OptionsFromCommandLine(int argc, char** argv) {
    PlatformOptions options;
    // The environment is read before the arguments, so a valid --size or --safe-top wins over it.
    if (const char* size = std::getenv("TAVOL_WINDOW_SIZE")) ReadSize(size, "TAVOL_WINDOW_SIZE", options);
    if (const char* top = std::getenv("TAVOL_SAFE_TOP")) ReadSafeTop(top, "TAVOL_SAFE_TOP", options);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) options.headless = true;
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) ReadSize(argv[++i], "--size", options);
        else if (std::strcmp(argv[i], "--safe-top") == 0 && i + 1 < argc) ReadSafeTop(argv[++i], "--safe-top", options);
    }
    // This only ever turns headless on: without a display it does not matter what the arguments
    // said.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) options.headless = true;
    return options;
}

void SdlPlatform::UpdateScreen() {
    UpdateScreenFromWindow(mWindow);
    if (mOptions.safeInsetTop <= 0) return;
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Capped at the height so that the area does not go negative, as when a minimised window has
    // height 0. An inset of 40 on a screen 720 high leaves 680, cut from the top because y points
    // up.
    const float top = std::min(static_cast<float>(mOptions.safeInsetTop), h);
    Screen::SetSafeArea({0.0f, 0.0f, w, h - top});
}

SdlPlatform::SdlPlatform(PlatformOptions options) : mOptions(std::move(options)) {}

SdlPlatform::~SdlPlatform() {
    // mRenderWindow owns the window, so the window is destroyed only through it. The reset is
    // needed here because members are destroyed after this body, which would be after SDL_Quit.
    if (mRenderWindow) mRenderWindow.reset();
    else if (mWindow) SDL_DestroyWindow(mWindow);
    if (mSdlStarted) SDL_Quit();
}

bool SdlPlatform::Open() {
    // SDL reads the variable when video starts, so it must be set before SDL_Init.
    if (mOptions.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keep a driver the caller chose
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(std::string("could not start SDL: ") + SDL_GetError());
        return false;
    }
    // Set before the window is tried, so that the destructor calls SDL_Quit even when that fails.
    mSdlStarted = true;
    return CreateMainWindow();
}

bool SdlPlatform::CreateMainWindow() {
    std::string error;
    mRenderWindow = RenderWindow::Create(mOptions.title, mOptions.width, mOptions.height, mOptions.headless, &error);
    if (mRenderWindow) {
        mWindow = mRenderWindow->Window();
        UpdateScreen();
        ConnectSdlTextInput();
        return true;
    }
    LogWarning("no GL window (" + error + "); opening a plain window, nothing will be drawn");
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (mOptions.headless) flags |= SDL_WINDOW_HIDDEN;
    mWindow = SDL_CreateWindow(mOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               mOptions.width, mOptions.height, flags);
    if (!mWindow) {
        LogError(std::string("could not open the window: ") + SDL_GetError());
        return false;
    }
    UpdateScreen();
    ConnectSdlTextInput();
    return true;
}

Subscription SdlPlatform::OnEvent(std::function<void(const SDL_Event&)> listener) {
    return mEventListeners.Add(std::move(listener));
}

void SdlPlatform::ApplyScreenRequests() {
    // Comparing versions means SDL is called on a change and not every frame.
    if (mAppliedSleepVersion != Screen::SleepTimeoutVersion()) {
        mAppliedSleepVersion = Screen::SleepTimeoutVersion();
        if (Screen::GetSleepTimeout() == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    if (std::optional<ResolutionRequest> request = Screen::TakeResolutionRequest(); request && mWindow) {
        // Full screen is left first so that the new size applies to an ordinary window, and is
        // entered again only if asked for.
        SDL_SetWindowFullscreen(mWindow, 0);
        SDL_SetWindowSize(mWindow, request->width, request->height);
        if (request->fullScreen && SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN) != 0)
            LogWarning(std::string("could not switch to full screen: ") + SDL_GetError());
        UpdateScreenFromWindow(mWindow);
    }
}

void SdlPlatform::PumpEvents() {
    ApplyScreenRequests();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        mEventListeners.Invoke(e);
        TranslateSdlEvent(e, mWindow);
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_APP_WILLENTERBACKGROUND: Application::NotifyPause(); break;
            case SDL_APP_DIDENTERFOREGROUND: Application::NotifyResume(); break;
            case SDL_WINDOWEVENT:
                // A new size resets the safe area; the notch stays.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::NotifyPause();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::NotifyResume();
                break;
            default: break;
        }
    }
}

int SdlPlatform::Run(App& app) {
    Subscription input = app.AddPhaseHook(Phase::Input, [this] { PumpEvents(); });
    // The event system pumps first thing in the Input phase, so a frame routes its own events.
    Input::SetPump([this] { PumpEvents(); });
    // The clock starts here, so time spent opening the window does not count against the headless
    // budget.
    const double start = GetClock().MonotonicSeconds();
    if (mOptions.headless)
        LogInfo("no display: running headless for at most " + std::to_string(mOptions.headlessSeconds) + " s");
    auto budgetLeft = [&] {
        if (!mOptions.headless) return true;
        // mFramesRun is not reset between runs, so a second Run counts on from the first.
        if (mOptions.headlessFrames > 0 && mFramesRun >= mOptions.headlessFrames) return false;
        return GetClock().MonotonicSeconds() - start < mOptions.headlessSeconds;
    };
    FramePacer pacer;
    // Both conditions are tested between frames, so a frame that asks to quit still finishes and a
    // long one can overrun the budget.
    while (!Application::QuitRequested() && budgetLeft()) {
        pacer.FrameStarted();
        app.RunFrame();
        ++mFramesRun;
        // Read after the frame: the frame itself may have set a new rate.
        pacer.WaitForNextFrame(Application::TargetFrameRate());
    }
    // The pump captures this, so Input must not keep it past the loop.
    Input::SetPump(nullptr);
    app.Shutdown();
    return 0;
}

}  // namespace Engine
