// The in-game console's capture cost: lines written from four threads while
// the console is hidden (stored, counted, queued; nothing drawn). Reported per
// line. Target: a median under 1 us per line. Two cases: lines that bring
// their own stack text, and plain lines, for which the console takes the
// writer's stack (the unwinder then dominates the cost).
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <thread>
#include <vector>

#include "devtools/console/log_mgr.h"
#include "engine/platform/log.h"
#include "framework/log_utils.h"

namespace {

using Tavol::Framework::LogUtils;

void BM_CaptureFromFourThreads(benchmark::State& state) {
    const bool withOwnStack = state.range(0) != 0;
    Engine::SetLogToStderr(false);
    constexpr int kThreads = 4;
    constexpr int kLines = 100000;
    for (auto _ : state) {
        VeyFramework::Console::LogMgr store(nullptr, nullptr, false, kLines);
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t) {
            workers.emplace_back([withOwnStack] {
                for (int i = 0; i < kLines / kThreads; ++i) {
                    if (withOwnStack) {
                        LogUtils::LogWithType(Engine::LogType::Log, "a line of the game's log, as long as most",
                                            "at Worker()");
                    } else {
                        LogUtils::PlatformLog("a line of the game's log, as long as most");
                    }
                }
            });
        }
        for (auto& w : workers) w.join();
        benchmark::DoNotOptimize(store.allLog());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["us_per_line"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kLines, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CaptureFromFourThreads)->ArgName("own_stack")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace
