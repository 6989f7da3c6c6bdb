// The sandbox: opens the sandbox scene in a window, or with --headless runs
// a few frames offscreen and writes the last one as a PNG.
//   tavol_sandbox [--headless] [--out <file.png>] [--fonts <dir>]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/app.h"
#include "engine/ui/event_system.h"
#include "engine/platform/files.h"
#include "engine/backends/gl_context.h"
#include "engine/backends/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/platform/screen.h"
#include "engine/backends/sdl_platform.h"
#include "tools/sandbox/sandbox_scene.h"

int main(int argc, char** argv) {
    Engine::PlatformOptions options = Engine::SdlPlatform::OptionsFromCommandLine(argc, argv);
    options.title = "Tornaval sandbox";
    std::filesystem::path out = "sandbox.png";
    std::filesystem::path fonts = Engine::Files::BuiltinPath() / "fonts";
    // Stopping one short of the end means a flag always has a value after it, so a trailing
    // "--out" is ignored. The extra ++i keeps that value from being read as a flag itself.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0) out = argv[++i];
        else if (std::strcmp(argv[i], "--fonts") == 0) fonts = argv[++i];
    }
    // These sizes match the 720 x 1280 design pixels the scene is laid out in, so a headless
    // picture has the same layout on each run.
    if (options.headless) {
        options.width = 720;
        options.height = 1280;
        options.headlessFrames = 5;
        options.headlessSeconds = 60.0;
    }
    Engine::SdlPlatform platform(options);
    if (!platform.Open()) return 1;
    Engine::RenderWindow* window = platform.GetRenderWindow();
    if (!window) {
        std::fprintf(stderr, "the sandbox needs OpenGL; none could be started\n");
        return 1;
    }
    std::unique_ptr<Engine::GlRenderer> renderer =
        Engine::GlRenderer::Create(Engine::Screen::Width(), Engine::Screen::Height(), window->IsGles());
    if (!renderer) return 1;
    int code = 0;
    {
        // The inner block destroys the scene, the render system and the app before the renderer
        // and the platform they draw with. The scene comes after the app, so its click
        // subscription goes first.
        Engine::App app;
        Engine::EventSystem events(app);
        Engine::RenderSystem render(app, *renderer);
        Tavol::Sandbox::SandboxScene scene;
        Tavol::Sandbox::BuildSandboxScene(scene, fonts);
        // Headless runs have no window to show; SaveScreenshot takes the picture from the renderer
        // instead.
        if (!options.headless) {
            render.SetAfterRender([&] {
                renderer->Present(window->DrawableWidth(), window->DrawableHeight());
                window->SwapBuffers();
            });
        }
        code = platform.Run(app);
        // Saved while the app still lives; a failed save turns a good run into exit code 1.
        if (options.headless) {
            if (!renderer->SaveScreenshot(out)) code = 1;
            else std::printf("sandbox frame written to %s\n", out.string().c_str());
        }
    }
    return code;
}
