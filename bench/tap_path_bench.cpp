// One tap on the largest built-in level, from the screw's tap handler to its
// flight started: the cover and rule tests, the routing to a box or free
// hole, the booking, the per-move steps of every screw on the board and the
// collect steps. Only the tap is timed; choosing the screw, letting flights
// land and building the level again are not.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app.h"
#include "engine/clock.h"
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

// An uncovered screw that takes taps, one fitting a box hole first; nullptr
// when none is left.
GameNail* NextTap(GamePlayController& play) {
    GameNail* other = nullptr;
    for (GameNail* nail : play.Logical().AllGameNail()) {
        if (!nail->CurView() || nail->IsNailMoving || !nail->ClickEnabled() || nail->IsNailCovered()) continue;
        if (play.Boxes().GainFirstCanInsertBoxHole(*nail)) return nail;
        if (!other) other = nail;
    }
    return other;
}

void BM_TapOnLargestLevel(benchmark::State& state) {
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
        auto step = [&] {
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        };
        for (auto _ : state) {
            state.PauseTiming();
            GameNail* nail = NextTap(*play);
            // Flights land and boxes move on between bursts of taps; a level
            // that is over or stuck starts again.
            for (int frames = 0; !nail && frames < 600; ++frames) {
                if (play->IsVictory() || play->IsFreeHolesFullFail()) break;
                step();
                if (!play->AnythingMoving()) nail = NextTap(*play);
            }
            if (!nail) {
                play->StartLevel(*level);
                step();
                nail = NextTap(*play);
            }
            state.ResumeTiming();
            if (nail) nail->OnClickNail();
        }
    }
    Engine::SetClock(nullptr);
}

BENCHMARK(BM_TapOnLargestLevel)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
