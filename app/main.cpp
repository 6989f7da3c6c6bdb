// The game's entry point. Opens the window and runs the game until the
// player closes it. With no display (or --headless) it runs the same
// start-up offscreen, frames paced to the clock as with a window but drawn
// only for the picture: it saves a picture of the hall once the roller door
// has risen on it, prints where, and exits: 0 when the hall was reached with
// its main panel open (see app/headless_hall_shot.h).
//
//     tornaval [--headless] [--screenshot <file.png>] [--size WxH] [--safe-top N]
//
// TAVOL_DESKTOP_ADS=fail in the environment makes every desktop ad load fail.
// `tornaval --editor [--editor-data <folder>]` opens the level editor
// instead of the game (in a window only), and `tornaval --editor --demo
// MyTest` (or TestScript) a demo scene of its list: see app/editor_start.h.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/editor_start.h"
#include "app/game_services.h"
#include "app/headless_hall_shot.h"
#include "app/loading_scene.h"
#include "app/game_architecture.h"
#include "app/start_up_scene.h"
#include "engine/scene/app.h"
#include "engine/platform/application.h"
#include "engine/ui/event_system.h"
#include "engine/backends/gl_context.h"
#include "engine/backends/gl_renderer.h"
#include "engine/platform/log.h"
#include "engine/backends/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/platform/screen.h"
#include "engine/backends/sdl_platform.h"
#include "ui/desktop_ad_view.h"

namespace {

// How long the headless run may take to reach the hall and take its picture.
constexpr double kHeadlessSeconds = 120.0;
constexpr double kDesktopAdLoadSeconds = 1.5;

std::filesystem::path ScreenshotPath(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return argv[i + 1];
    return std::filesystem::temp_directory_path() / "tornaval-hall.png";
}

bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::PlatformOptions options = Engine::SdlPlatform::OptionsFromCommandLine(argc, argv);
    if (options.headless) options.headlessSeconds = kHeadlessSeconds;
    Engine::SdlPlatform platform(options);
    if (!platform.Open()) return 1;
    const bool headless = platform.Options().headless;
    const bool editor = HasFlag(argc, argv, "--editor");
    if (editor && headless) {
        std::fprintf(stderr, "the level editor needs a window (no display was found, or --headless was given)\n");
        return 2;
    }
    const std::filesystem::path screenshot = ScreenshotPath(argc, argv);
    int code = 0;
    std::optional<Tavol::Common::HeadlessHallShot> shot;
    {
        // The renderer goes before the window that holds its GL context.
        std::unique_ptr<Engine::Renderer> renderer;
        Engine::GlRenderer* gl = nullptr;
        if (Engine::RenderWindow* window = platform.GetRenderWindow()) {
            auto created = Engine::GlRenderer::Create(Engine::Screen::Width(), Engine::Screen::Height(), window->IsGles());
            gl = created.get();
            renderer = std::move(created);
        }
        if (!renderer) renderer = std::make_unique<Engine::NullRenderer>();
        Engine::App app;
        Engine::EventSystem events(app);
        Engine::RenderSystem render(app, *renderer);
        if (gl && !headless) {
            render.SetAfterRender([gl, window = platform.GetRenderWindow()] {
                gl->Present(window->DrawableWidth(), window->DrawableHeight());
                window->SwapBuffers();
            });
        }

        Tavol::Common::RegisterGameComponentTypes();
        Tavol::Common::InstallGameServices();
        if (editor) {
            Tavol::Framework::IArchitecture* architecture = Tavol::Common::GameArchitecture::Interface();
            if (!architecture || !Tavol::Common::OpenEditor(*architecture, argc, argv)) return 1;
            return platform.Run(app);
        }
        // The desktop ads show on screen and load after a short delay.
        Tavol::Framework::DesktopAdView::InstallOnDesktopAds(kDesktopAdLoadSeconds);
        Tavol::Common::LoadingScene* loading = Tavol::Common::LoadStartUpScene();
        if (!loading) return 1;

        if (headless) {
            render.SetDrawOnRequest(true);
            shot.emplace(app, render, *loading, screenshot);
        }
        code = platform.Run(app);
    }
    if (headless) {
        std::printf("headless run finished after %d frames\n", platform.FramesRun());
        if (!shot->Finished()) {
            std::fprintf(stderr, "the hall was not reached within %.0f s\n", kHeadlessSeconds);
            return 1;
        }
        if (shot->ExitCode() != 0) {
            std::fprintf(stderr, "%s\n", shot->Failure().c_str());
            return shot->ExitCode();
        }
    }
    return code;
}
