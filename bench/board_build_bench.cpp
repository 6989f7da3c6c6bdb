// Building the largest built-in level (most screws and planks) on a fresh
// board, and the cover test of every screw of it. Each build clears the one
// before; the frame that frees the old objects runs outside the timing.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <filesystem>
#include <optional>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/platform/kv_store.h"
#include "engine/scene/rect_transform.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/level_data.h"
#include "tests/support/puzzle_board_support.h"

namespace {

using namespace Tavol::Common;

using Tavol::Testing::LargestBuiltinLevel;

// Builds an empty board: a controller on the root and a zero-sized layer object below it. The
// layer root is set here, before either caller starts a game. Both callers create the App first
// and never delete the board themselves.
GameLogicalController* MakeBoard() {
    Engine::GameObject* root = Engine::GameObject::Create("Board");
    auto* controller = root->AddComponent<GameLogicalController>();
    Engine::GameObject* layers = root->CreateChild("ctn_allGameLayer");
    layers->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    controller->SetGameLayerRoot(layers);
    return controller;
}

void BM_BuildLargestLevel(benchmark::State& state) {
    auto level = LargestBuiltinLevel();
    // Leaves before the global clock is replaced, so there is nothing to restore on this path.
    if (!level) {
        state.SkipWithError("no built-in levels");
        return;
    }
    Engine::SetPrefs(nullptr);
    // Declared outside the inner block so that the clock outlives the App, which is destroyed at
    // the block's end.
    Engine::ManualClock clock;
    Engine::SetClock(&clock);
    {
        Engine::App app;
        GameLogicalController* controller = MakeBoard();
        for (auto _ : state) {
            controller->StartGame(*level, GameMode::Normal);
            benchmark::DoNotOptimize(controller->AllGameNail().size());
            state.PauseTiming();
            // Runs once per build so that the objects of cleared levels do not pile up over the
            // iterations.
            app.RunFrame();
            state.ResumeTiming();
        }
        // Read after the loop from the last build, while the App and its objects still exist.
        state.counters["screws"] = static_cast<double>(controller->AllGameNail().size());
        state.counters["planks"] = static_cast<double>(controller->AllGameBoard().size());
    }
    // Resets the global pointer before the local clock it refers to goes out of scope.
    Engine::SetClock(nullptr);
}

BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true);

// Builds the level once and then only queries it, so the timing holds no construction work.
void BM_CoverTestOfEveryScrew(benchmark::State& state) {
    auto level = LargestBuiltinLevel();
    if (!level) {
        state.SkipWithError("no built-in levels");
        return;
    }
    Engine::SetPrefs(nullptr);
    Engine::ManualClock clock;
    Engine::SetClock(&clock);
    {
        Engine::App app;
        GameLogicalController* controller = MakeBoard();
        controller->StartGame(*level, GameMode::Normal);
        // Lets the frame that follows the build pass before the timing starts.
        app.RunFrame();
        for (auto _ : state) {
            int covered = 0;
            // Adds up the covered screws; handing the sum to DoNotOptimize keeps the calls alive.
            for (GameNail* nail : controller->AllGameNail()) covered += nail->IsNailCovered();
            benchmark::DoNotOptimize(covered);
        }
    }
    Engine::SetClock(nullptr);
}

// The time reported is for all screws together: with 50 screws, 100 microseconds would mean 2 for
// each.
BENCHMARK(BM_CoverTestOfEveryScrew)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true);

}  // namespace
