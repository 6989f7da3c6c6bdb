// How the board's cost grows with its size: the largest built-in level, and
// the same level five times side by side (five times the screws, planks and
// boxes), each run on the board host headless. Per size:
//   Build      StartLevel of the level and the first frame after it (where
//              the physics world makes its bodies), on a board cleared the
//              way a level's end clears it; that clearing runs outside
//              the timing, as the player meets it at the level's end
//   Clear      that clearing: ClearLevel and the frame that frees the board
//   CoverTest  the cover test of every screw on the board
//   CoverTestAfterAMove
//              the same in a frame where a plank was woken first, so the
//              physics world's picture of where its fixtures are is made
//              again before the first screw's test
//   Frame      one frame of the board with nothing tapped
// Target: at 5x, each at most 5.5 times its 1x figure, both sizes measured
// in one run. The counters give the board's size.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <optional>

#include "bench/board_play_support.h"
#include "engine/physics/physics_body_2d.h"
#include "puzzle/board/game_board.h"

namespace {

using Tavol::Bench::HeadlessLevelPlay;
using Tavol::Bench::SideBySide;
using Tavol::Common::GameChildLevelData;
using Tavol::Common::GameNail;
using Tavol::Testing::LargestBuiltinLevel;

// The level at the size the benchmark's argument asks for; nullopt when the
// built-in level file cannot be read.
std::optional<GameChildLevelData> LevelAtSize(const benchmark::State& state) {
    auto level = LargestBuiltinLevel();
    if (!level) return std::nullopt;
    return SideBySide(*level, static_cast<int>(state.range(0)));
}

void CountBoard(benchmark::State& state, HeadlessLevelPlay& table) {
    state.counters["screws"] = static_cast<double>(table.Play().Logical().AllGameNail().size());
    state.counters["planks"] = static_cast<double>(table.Play().Logical().AllGameBoard().size());
}

// The board cleared as a level's end clears it (ClearLevel and the frame
// that frees it), then built again with its first frame; only the half
// `timed` names counts.
enum class Half { Build, Clear };

void ClearAndBuild(benchmark::State& state, Half timed) {
    auto level = LevelAtSize(state);
    if (!level) {
        state.SkipWithError("no built-in levels");
        return;
    }
    HeadlessLevelPlay table(*level);
    auto clear = [&] {
        table.Play().ClearLevel();
        table.Step();
    };
    auto build = [&] {
        table.Play().StartLevel(*level);
        table.Step();
    };
    for (auto _ : state) {
        state.PauseTiming();
        timed == Half::Build ? clear() : build();
        state.ResumeTiming();
        timed == Half::Build ? build() : clear();
    }
    if (timed == Half::Clear) build();
    CountBoard(state, table);
}

void BM_Build(benchmark::State& state) { ClearAndBuild(state, Half::Build); }
void BM_Clear(benchmark::State& state) { ClearAndBuild(state, Half::Clear); }

// The cover test of every screw, each time after a plank was woken when
// `afterAMove` says so.
void CoverTests(benchmark::State& state, bool afterAMove) {
    auto level = LevelAtSize(state);
    if (!level) {
        state.SkipWithError("no built-in levels");
        return;
    }
    HeadlessLevelPlay table(*level);
    table.Step();
    Engine::Rigidbody2D* moved = nullptr;
    for (auto* board : table.Play().Logical().AllGameBoard())
        if ((moved = board->Body())) break;
    if (afterAMove && !moved) {
        state.SkipWithError("the level has no plank with a body");
        return;
    }
    for (auto _ : state) {
        if (afterAMove) moved->WakeUp();
        int covered = 0;
        for (GameNail* nail : table.Play().Logical().AllGameNail()) covered += nail->IsNailCovered();
        benchmark::DoNotOptimize(covered);
    }
    CountBoard(state, table);
}

void BM_CoverTest(benchmark::State& state) { CoverTests(state, false); }
void BM_CoverTestAfterAMove(benchmark::State& state) { CoverTests(state, true); }

void BM_Frame(benchmark::State& state) {
    auto level = LevelAtSize(state);
    if (!level) {
        state.SkipWithError("no built-in levels");
        return;
    }
    HeadlessLevelPlay table(*level);
    // Planks held by one screw settle first.
    for (int i = 0; i < 120; ++i) table.Step();
    for (auto _ : state) table.Step();
    CountBoard(state, table);
}

BENCHMARK(BM_Build)->ArgName("copies")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);
BENCHMARK(BM_Clear)->ArgName("copies")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);
BENCHMARK(BM_CoverTest)->ArgName("copies")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);
BENCHMARK(BM_CoverTestAfterAMove)->ArgName("copies")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame)->ArgName("copies")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);

}  // namespace
