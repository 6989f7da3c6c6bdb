// One tap on the largest built-in level, from the screw's tap handler to its
// flight started: the cover and rule tests, the routing to a box or free
// hole, the booking, the per-move steps of every screw on the board and the
// collect steps. Only the tap is timed; choosing the screw, letting flights
// land and building the level again are not.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <vector>

#include "bench/board_play_support.h"

namespace {

using Tavol::Bench::HeadlessLevelPlay;
using Tavol::Bench::TappableScrews;
using Tavol::Common::GameNail;
using Tavol::Common::GamePlayController;
using Tavol::Testing::LargestBuiltinLevel;

// The next screw a player would tap (one fitting a box hole first); nullptr
// when none is left.
GameNail* NextTap(GamePlayController& play) {
    const std::vector<GameNail*> screws = TappableScrews(play);
    return screws.empty() ? nullptr : screws.front();
}

void BM_TapOnLargestLevel(benchmark::State& state) {
    auto level = LargestBuiltinLevel();
    if (!level) {
        state.SkipWithError("no built-in levels");
        return;
    }
    HeadlessLevelPlay table(*level);
    GamePlayController* play = &table.Play();
    for (auto _ : state) {
        state.PauseTiming();
        GameNail* nail = NextTap(*play);
        // Flights land and boxes move on between bursts of taps; a level
        // that is over or stuck starts again.
        for (int frames = 0; !nail && frames < 600; ++frames) {
            if (play->IsVictory() || play->IsFreeHolesFullFail()) break;
            table.Step();
            if (!play->AnythingMoving()) nail = NextTap(*play);
        }
        if (!nail) {
            table.Restart();
            nail = NextTap(*play);
        }
        state.ResumeTiming();
        if (nail) nail->OnClickNail();
    }
}

BENCHMARK(BM_TapOnLargestLevel)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true);

}  // namespace
