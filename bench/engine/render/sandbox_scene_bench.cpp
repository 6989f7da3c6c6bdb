// One whole frame of the sandbox scene at 720x1280 through the frame loop:
// layout, the canvas walk into draw lists, the 3D camera and the GL draw on
// Mesa's software GL (waited for). Target: median under 8 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include "bench/frame_cost.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/ui/event_system.h"
#include "engine/platform/files.h"
#include "engine/backends/gl_context.h"
#include "engine/backends/gl_renderer.h"
#include "engine/platform/kv_store.h"
#include "engine/render/render_system.h"
#include "engine/platform/screen.h"
#include "tools/sandbox/sandbox_scene.h"

namespace {

void BM_SandboxSceneFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "tavol-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Engine::Files::SetPersistentDataPath(pattern);
    Engine::SetPrefs(Engine::KeyValueStore::Open(std::filesystem::path(pattern) / "prefs.db"));
    Engine::ManualClock clock;
    Engine::SetClock(&clock);
    auto window = Engine::RenderWindow::Create("bench", 720, 1280, true);
    auto renderer = window ? Engine::GlRenderer::Create(720, 1280, window->IsGles()) : nullptr;
    if (!renderer) {
        state.SkipWithError("no GL offscreen");
        return;
    }
    Engine::Screen::SetSize(720, 1280);
    {
        Engine::App app;
        Engine::EventSystem events(app);
        Engine::RenderSystem render(app, *renderer);
        Tavol::Sandbox::SandboxScene scene;
        Tavol::Sandbox::BuildSandboxScene(scene, Engine::Files::BuiltinPath() / "fonts");
        for (int i = 0; i < 3; ++i) {  // glyphs and textures uploaded before timing
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        }
        BenchSupport::FrameCost cost;
        for (auto _ : state) {
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
            renderer->Finish();
        }
        cost.Report(state, renderer->Stats());
    }
    renderer.reset();
    Engine::SetPrefs(nullptr);
    std::filesystem::remove_all(pattern);
}

BENCHMARK(BM_SandboxSceneFrame)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);

}  // namespace
