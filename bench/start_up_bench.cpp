// Cold start headless with the null renderer: from building the start-up
// scene to the first frame that shows the loading panel, and to the frame
// in which the roller door has risen on the hall. Each run starts from an
// empty data folder, a fresh architecture and the desktop SDK stand-ins; the
// clock is stepped 1/60 s a frame, so the waits of start-up (the banner's
// second, the door, the fades) cost frames, not wall time, and the figure is
// the work done. Targets: loading panel under 200 ms, hall under 1.0 s
// (medians).
//
// ToHallOffscreenGl is the headless executable's run with the GL renderer
// offscreen (Mesa's software GL on a machine without a GPU): frames are built
// but drawn only on request, so start-up costs what it costs with the null
// renderer. Target: under 1.3 x ToHall's median. The one frame the run then
// draws and reads back for its picture is timed apart (counter picture_ms).
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/game_architecture.h"
#include "app/game_services.h"
#include "app/loading.h"
#include "app/loading_scene.h"
#include "app/start_up_scene.h"
#include "bench/cold_game_support.h"
#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/ui/event_system.h"
#include "engine/platform/files.h"
#include "engine/backends/gl_context.h"
#include "engine/backends/gl_renderer.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/log.h"
#include "engine/backends/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/platform/screen.h"
#include "framework/timer.h"
#include "hall/guide_manager.h"
#include "services/platform.h"
#include "services/sdk/sdk_layers.h"
#include "services/server_def.h"
#include "services/web_manager.h"
#include "ui/ui_kit.h"

namespace {

// The game's architecture made fresh for one run (the game's own lives once per process).
using BenchSupport::ColdGame;

enum class Until { LoadingPanel, Hall, HallDrawnWithGl };

// One offscreen GL context for the program, made before the first timed run.
Engine::GlRenderer* OffscreenGl(std::string& error) {
    static std::unique_ptr<Engine::RenderWindow> window;
    static std::unique_ptr<Engine::GlRenderer> renderer;
    static std::string failure;
    if (!window && failure.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = Engine::RenderWindow::Create("bench", 720, 1280, true, &failure);
        if (window) renderer = Engine::GlRenderer::Create(720, 1280, window->IsGles(), &failure);
        if (failure.empty() && !renderer) failure = "no GL renderer";
    }
    error = failure;
    return renderer.get();
}

void BM_ColdStart(benchmark::State& state, Until until) {
    Engine::GlRenderer* gl = nullptr;
    if (until == Until::HallDrawnWithGl) {
        std::string error;
        if (!(gl = OffscreenGl(error))) {
            state.SkipWithError(("no GL context offscreen: " + error).c_str());
            return;
        }
    }
    const int quiet = Engine::AddLogSink([](Engine::LogLevel, std::string_view) {});
    Engine::SetLogToStderr(false);
    Tavol::Net::ServerDef::SetEndpoint(Tavol::Net::ServerEndpoint::Outer, "http://127.0.0.1:9");
    Tavol::Net::WebProxy::Instance()->rootUrl = Tavol::Net::ServerDef::GetServerHost();
    Tavol::Common::RegisterGameComponentTypes();
    int frames = 0;
    double pictureSeconds = 0;
    int pictures = 0;
    for (auto _ : state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavol-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no temporary folder");
            break;
        }
        Engine::ManualClock clock;
        BenchSupport::PrepareFreshRun(pattern, clock);
        {
            std::unique_ptr<ColdGame> game;
            auto source = [&game]() -> Tavol::Framework::IArchitecture* {
                if (!game) game = std::make_unique<ColdGame>();
                return game.get();
            };
            Tavol::Common::InstallGameServices(source);
            Engine::NullRenderer nullRenderer;
            Engine::Renderer& renderer = gl ? static_cast<Engine::Renderer&>(*gl) : nullRenderer;
            Engine::App app;
            Engine::EventSystem events(app);
            Engine::RenderSystem render(app, renderer);
            render.SetDrawOnRequest(gl != nullptr);

            const auto begin = std::chrono::steady_clock::now();
            Tavol::Common::LoadingScene* loading = Tavol::Common::LoadStartUpScene();
            frames = 0;
            auto done = [&] {
                if (!loading) return true;
                if (until != Until::LoadingPanel) return loading->HallReached();
                // Drawn in the frame after the progress bar first moved.
                return loading->Progress() > 0.0f && frames > 1;
            };
            while (!done() && frames < 6000) {
                clock.Advance(1.0 / 60.0);
                app.RunFrame();
                ++frames;
            }
            const auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
            if (gl && loading && loading->HallReached()) {
                const auto drawStart = std::chrono::steady_clock::now();
                render.RequestDraw();
                clock.Advance(1.0 / 60.0);
                app.RunFrame();
                benchmark::DoNotOptimize(renderer.Screenshot());
                pictureSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count();
                ++pictures;
            }
            if (!loading || (until != Until::LoadingPanel && !loading->HallReached()))
                state.SkipWithError("the hall was not reached");
            app.Shutdown();
            Tavol::Framework::Timer::RemoveAll();
        }
        Tavol::Common::InstallGameServices();
        Engine::SetClock(nullptr);
        Engine::SetPrefs(nullptr);
        Engine::Files::SetPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    }
    state.counters["frames"] = frames;
    if (pictures > 0) state.counters["picture_ms"] = 1000.0 * pictureSeconds / pictures;
    Engine::RemoveLogSink(quiet);
}

BENCHMARK_CAPTURE(BM_ColdStart, ToLoadingPanel, Until::LoadingPanel)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(BenchSupport::Repetitions(5))
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ColdStart, ToHall, Until::Hall)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(BenchSupport::Repetitions(5))
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ColdStart, ToHallOffscreenGl, Until::HallDrawnWithGl)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(BenchSupport::Repetitions(5))
    ->ReportAggregatesOnly(true);

}  // namespace
