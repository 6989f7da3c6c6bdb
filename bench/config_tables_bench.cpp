// Building all 30 design tables from the built-in files, as the first use of
// the table manager does at start-up (read, parse, build every row). Target:
// median under 20 ms.
#include "config/table_mgr.h"
#include "config/tables.h"

#include "engine/platform/files.h"

#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <cstdlib>
#include <filesystem>

namespace {

void BM_BuildAllTablesFromBuiltinFiles(benchmark::State& state) {
    const cfg::TableLoader loader = [](const std::string& file) {
        return Tavol::Common::ParseTableText(Tavol::Common::ReadBuiltinTableText(file));
    };
    for (auto _ : state) {
        cfg::Tables tables(loader);
        benchmark::DoNotOptimize(tables.TbProp().get());
    }
}
BENCHMARK(BM_BuildAllTablesFromBuiltinFiles)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(10))->ReportAggregatesOnly(true);

// The same through the manager's first build (with its fallback path armed).
void BM_TableMgrFirstBuild(benchmark::State& state) {
    for (auto _ : state) {
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        benchmark::DoNotOptimize(&Tavol::Common::TableMgr::Tables());
    }
}
BENCHMARK(BM_TableMgrFirstBuild)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(10))->ReportAggregatesOnly(true);

}  // namespace
