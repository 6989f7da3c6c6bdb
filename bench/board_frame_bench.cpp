// One frame of the largest built-in level while screws fly: the board's
// logic, the box queue, the flights and the physics step, headless (no
// renderer). Whenever nothing flies, a few uncovered screws are tapped
// outside the timing; a finished level is built again outside the timing.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include "bench/board_play_support.h"

namespace {

using Tavol::Bench::HeadlessLevelPlay;
using Tavol::Bench::TappableScrews;
using Tavol::Common::GameNail;
using Tavol::Common::GamePlayController;
using Tavol::Testing::LargestBuiltinLevel;

// Taps up to three uncovered screws, those fitting a box hole first, as a
// player would; the number that took off.
int TapSome(GamePlayController& play) {
    int moved = 0;
    for (GameNail* nail : TappableScrews(play)) {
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
    HeadlessLevelPlay table(*level);
    GamePlayController* play = &table.Play();
    double moving = 0, frames = 0;
    for (auto _ : state) {
        if (!play->AnythingMoving()) {
            state.PauseTiming();
            if (play->IsVictory() || play->IsFreeHolesFullFail() || TapSome(*play) == 0) {
                table.Restart();
                TapSome(*play);
            }
            state.ResumeTiming();
        }
        moving += play->AnythingMoving();
        ++frames;
        table.Step();
    }
    // Share of timed frames with a flight or a box move under way.
    state.counters["moving"] = frames > 0 ? moving / frames : 0;
}

BENCHMARK(BM_FrameOfLargestLevelWhileScrewsFly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(BenchSupport::Repetitions(9))
    ->ReportAggregatesOnly(true);

}  // namespace
