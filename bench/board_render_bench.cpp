// One rendered frame of the largest built-in level at 720 x 1280 on Mesa's
// software GL: the board host under a design canvas drawn by the game camera,
// the planks, screws, box row and free holes walked into draw lists and drawn.
// A few screws are in flight so the box row holds screws too. The wall time
// is mostly the software driver's; what the frame costs the game itself is
// game_thread_ms (target: under 1 ms), with its draw_calls and triangles;
// build_frame_ms is the game's walk into draw lists alone.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/frame_cost.h"
#include "engine/scene/app.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/backends/gl_context.h"
#include "engine/backends/gl_renderer.h"
#include "engine/platform/kv_store.h"
#include "engine/render/render_system.h"
#include "framework/architecture.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/puzzle_layer.h"
#include "ui/camera_controller.h"
#include "tests/support/puzzle_board_support.h"

namespace {

using namespace Tavol::Common;

using Tavol::Testing::BareArchitecture;

using Tavol::Testing::LargestBuiltinLevel;

void BM_RenderedFrameOfALevel(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto level = LargestBuiltinLevel();
    if (!level) {
        state.SkipWithError("no built-in levels");
        return;
    }
    std::string error;
    auto window = Engine::RenderWindow::Create("bench", 720, 1280, true, &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    auto renderer = Engine::GlRenderer::Create(720, 1280, window->IsGles(), &error);
    if (!renderer) {
        state.SkipWithError(("no GL renderer: " + error).c_str());
        return;
    }
    Engine::SetPrefs(nullptr);
    Engine::ManualClock clock;
    Engine::SetClock(&clock);
    {
        Engine::App app;
        Engine::RenderSystem render(app, *renderer);
        BareArchitecture arch;
        Engine::GameObject* cameraRoot = Engine::GameObject::Create("CameraController");
        auto* cameras = cameraRoot->AddComponent<CameraController>();
        auto* camera = cameraRoot->CreateChild("GameCamera")->AddComponent<Engine::Camera>();
        camera->SetBackgroundColor(Engine::Color::Rgba8(20, 24, 32));
        cameras->GameCamera = camera;
        Engine::GameObject* layer = Engine::GameObject::Create("GameLayer");
        layer->AddComponent<Engine::Canvas>()->SetSortingOrder(1);
        layer->AddComponent<Engine::CanvasScaler>();
        GamePlayController* play = CreatePuzzleBoard(*layer, arch);
        play->StartLevel(*level);
        for (int i = 0; i < 2; ++i) {
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        }
        // Three screws that fit a box take off and are mid-flight in the timed frames.
        int moved = 0;
        for (GameNail* nail : std::vector<GameNail*>(play->Logical().AllGameNail())) {
            if (moved == 3) break;
            if (nail->IsNailCovered() || !play->Boxes().GainFirstCanInsertBoxHole(*nail)) continue;
            nail->OnClickNail();
            moved += nail->IsNailMoving ? 1 : 0;
        }
        for (int i = 0; i < 12; ++i) {
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        }
        BenchSupport::FrameCost cost;
        for (auto _ : state) {
            render.RenderNow();
            renderer->Finish();
        }
        cost.Report(state, renderer->Stats());
        state.counters["items2D"] = renderer->Stats().items2D;
        Engine::RenderFrame scratch;
        state.counters["build_frame_ms"] = BenchSupport::ThreadCpuMsPerCall(50, [&] { render.BuildFrame(scratch); });
    }
    Engine::SetClock(nullptr);
}

BENCHMARK(BM_RenderedFrameOfALevel)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true);

}  // namespace
