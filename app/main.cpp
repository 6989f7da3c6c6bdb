// The game's entry point. Opens the window (or, with no display, runs
// offscreen) and drives the frame loop until the player closes it.
#include <cstdio>
#include <memory>

#include "engine/app.h"
#include "engine/event_system.h"
#include "engine/gl_context.h"
#include "engine/gl_renderer.h"
#include "engine/null_renderer.h"
#include "engine/render_system.h"
#include "engine/screen.h"
#include "engine/sdl_platform.h"

int main(int argc, char** argv) {
    Engine::SdlPlatform platform(Engine::SdlPlatform::OptionsFromCommandLine(argc, argv));
    if (!platform.Open()) return 1;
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
        if (gl && !platform.Options().headless) {
            render.SetAfterRender([gl, window = platform.GetRenderWindow()] {
                gl->Present(window->DrawableWidth(), window->DrawableHeight());
                window->SwapBuffers();
            });
        }
        code = platform.Run(app);
    }
    if (platform.Options().headless)
        std::printf("headless run finished cleanly after %d frames\n", platform.FramesRun());
    return code;
}
