// Loading a level file of 1,000 levels into level records. The file is made
// from the built-in levels, repeated under the ids 10001 to 11000.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/files.h"
#include "puzzle/board/level_data.h"

namespace {

using namespace Tavol::Common;

// The static is built on the first call, which comes before the timing loop, so the parse is timed
// without the cost of making the text. Later runs share the same string.
const std::string& ThousandLevelText() {
    static const std::string text = [] {
        const std::filesystem::path dir = Engine::Files::BuiltinPath();
        auto builtin = Engine::Files::ReadFile(dir / "config" / "boardLevelConfig.json");
        std::optional<GameLevelConfig> levels = builtin ? ParseLevelConfig(*builtin) : std::nullopt;
        // An empty set has to stop here too, since the modulo below would divide by zero.
        if (!levels || levels->Empty()) {
            std::fprintf(stderr, "no built-in levels under %s; build the tavol_builtin_content target\n", dir.c_str());
            std::exit(1);
        }
        GameLevelConfig big;
        // Records wrap round while ids keep rising: with 30 built-in levels, i = 30 takes record 0
        // again under id 10031.
        for (int i = 0; i < 1000; ++i)
            big.Set(std::to_string(10001 + i), levels->Levels()[i % levels->Size()].second);
        return WriteLevelConfig(big);
    }();
    return text;
}

void BM_LoadThousandLevels(benchmark::State& state) {
    const std::string& text = ThousandLevelText();
    for (auto _ : state) {
        // The config is destroyed inside the loop, so freeing the records is timed along with
        // parsing them.
        std::optional<GameLevelConfig> config = ParseLevelConfig(text);
        benchmark::DoNotOptimize(config);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadThousandLevels)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(7))->ReportAggregatesOnly(true);

}  // namespace
