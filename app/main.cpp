// The game's entry point. Opens the window and runs the game until the
// player closes it. With no display (or --headless) it runs the same
// start-up offscreen, saves a picture of the hall once the roller door has
// risen on it, prints where, and exits: 0 when the hall was reached.
//
//     tornaval [--headless] [--screenshot <file.png>] [--size WxH] [--safe-top N]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_services.h"
#include "app/loading_scene.h"
#include "app/start_up_scene.h"
#include "engine/app.h"
#include "engine/application.h"
#include "engine/event_system.h"
#include "engine/gl_context.h"
#include "engine/gl_renderer.h"
#include "engine/log.h"
#include "engine/null_renderer.h"
#include "engine/render_system.h"
#include "engine/screen.h"
#include "engine/sdl_platform.h"

namespace {

// Frames the headless run may take to reach the hall before it gives up.
constexpr int kHeadlessFrameLimit = 60 * 600;
// Frames rendered after the door is up, so the picture shows the settled hall.
constexpr int kSettleFrames = 30;

std::filesystem::path ScreenshotPath(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return argv[i + 1];
    return std::filesystem::temp_directory_path() / "tornaval-hall.png";
}

}  // namespace

int main(int argc, char** argv) {
    Engine::PlatformOptions options = Engine::SdlPlatform::OptionsFromCommandLine(argc, argv);
    if (options.headless) options.headlessFrames = kHeadlessFrameLimit;
    Engine::SdlPlatform platform(options);
    if (!platform.Open()) return 1;
    const bool headless = platform.Options().headless;
    const std::filesystem::path screenshot = ScreenshotPath(argc, argv);
    bool hallShot = false;
    int code = 0;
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
        Tavol::Common::LoadingScene* loading = Tavol::Common::LoadStartUpScene();
        if (!loading) return 1;

        Engine::Subscription settle;
        if (headless) {
            loading->OnHallReached([&] {
                settle = app.AddPhaseHook(Engine::Phase::Commit, [&, frames = 0]() mutable {
                    if (++frames < kSettleFrames) return;
                    // The frame just rendered is the hall.
                    hallShot = renderer->SaveScreenshot(screenshot);
                    if (hallShot)
                        std::printf("hall screenshot: %s\n", screenshot.string().c_str());
                    else
                        Engine::LogError("the hall screenshot could not be written to " + screenshot.string());
                    Engine::Application::Quit();
                });
            });
        }
        code = platform.Run(app);
    }
    if (headless) {
        std::printf("headless run finished after %d frames\n", platform.FramesRun());
        if (!hallShot) {
            std::fprintf(stderr, "the hall was not reached within %d frames\n", kHeadlessFrameLimit);
            return 1;
        }
    }
    return code;
}
