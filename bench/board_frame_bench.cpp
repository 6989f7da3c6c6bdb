// One frame of the largest built-in level while screws fly: the board's
// logic, the box queue, the flights and the physics step, headless (no
// renderer). Whenever nothing flies, a few uncovered screws are tapped
// outside the timing; a finished level is built again outside the timing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/kv_store.h"
#include "framework/architecture.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/level_data.h"
#include "tests/support/puzzle_board_support.h"

namespace {

using namespace Tavol::Common;

using Tavol::Testing::BareArchitecture;

using Tavol::Testing::LargestBuiltinLevel;

// Taps up to three uncovered screws, those fitting a box hole first, as a
// player would; the number that took off.
int TapSome(GamePlayController& play) {
    std::vector<GameNail*> fitting, others;
    for (GameNail* nail : play.Logical().AllGameNail()) {
        if (!nail->CurView() || nail->IsNailMoving || !nail->ClickEnabled() || nail->IsNailCovered()) continue;
        (play.Boxes().GainFirstCanInsertBoxHole(*nail) ? fitting : others).push_back(nail);
    }
    fitting.insert(fitting.end(), others.begin(), others.end());
    int moved = 0;
    for (GameNail* nail : fitting) {
        if (moved == 3) break;
        nail->OnClickNail();
        moved += nail->IsNailMoving ? 1 : 0;
    }
    return moved;
}

void BM_FrameOfLargestLevelWhileScrewsFly(benchmark::State& state) {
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
        BareArchitecture arch;
        auto* play = Engine::GameObject::Create("PuzzleRoot")->AddComponent<GamePlayController>();
        play->Init(arch);
        play->StartLevel(*level);
        app.RunFrame();
        double moving = 0, frames = 0;
        for (auto _ : state) {
            if (!play->AnythingMoving()) {
                state.PauseTiming();
                if (play->IsVictory() || play->IsFreeHolesFullFail() || TapSome(*play) == 0) {
                    play->StartLevel(*level);
                    clock.Advance(1.0 / 60.0);
                    app.RunFrame();
                    TapSome(*play);
                }
                state.ResumeTiming();
            }
            moving += play->AnythingMoving();
            ++frames;
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        }
        // Share of timed frames with a flight or a box move under way.
        state.counters["moving"] = frames > 0 ? moving / frames : 0;
    }
    Engine::SetClock(nullptr);
}

BENCHMARK(BM_FrameOfLargestLevelWhileScrewsFly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
