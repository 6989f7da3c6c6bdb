// Loading the five vehicle tables through the config loader and trimming them,
// as TruckFunc does at start-up, for the two shipped vehicles and for 50
// generated ones (each a copy of vehicle 1). Target: median under 20 ms for 50.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_func.h"

namespace {

namespace fs = std::filesystem;

const char* kTables[] = {"TruckStepConfig", "TruckRegion", "TruckPart", "TruckTheme", "TruckColor"};

// A built-in folder whose vehicle tables describe `vehicles` vehicles: the
// shipped tables for 2, copies of vehicle 1 otherwise.
fs::path MakeBuiltin(int vehicles) {
    const fs::path shipped = Engine::Files::BuiltinPath();
    const fs::path root = fs::temp_directory_path() / ("tavol_truck_bench_" + std::to_string(vehicles));
    fs::create_directories(root / "config");
    for (const char* name : {"story", "role"})
        fs::copy_file(shipped / "config" / (std::string(name) + ".json"), root / "config" / (std::string(name) + ".json"),
                      fs::copy_options::overwrite_existing);
    for (const char* name : kTables) {
        nlohmann::ordered_json file =
            nlohmann::ordered_json::parse(*Engine::Files::ReadFile(shipped / "config" / (std::string(name) + ".json")));
        const nlohmann::ordered_json first = file["data"]["1"];
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        for (int id = 1; id <= vehicles; ++id) {
            nlohmann::ordered_json row = first;
            // Each copy keeps vehicle 1's story, so every copy has a story that plays.
            if (std::string(name) == "TruckRegion") row["id"] = id;
            data[std::to_string(id)] = row;
        }
        // Two vehicles are the shipped tables as they stand.
        if (vehicles != 2) file["data"] = data;
        Engine::Files::WriteFileAtomic(root / "config" / (std::string(name) + ".json"), file.dump(1));
    }
    return root;
}

void BM_LoadAndTrimVehicleTables(benchmark::State& state) {
    const int vehicles = static_cast<int>(state.range(0));
    const fs::path root = MakeBuiltin(vehicles);
    Engine::Files::SetBuiltinPath(root);
    Tavol::Common::StoryFunc stories;
    stories.RefreshConfigData();
    for (auto _ : state) {
        Tavol::Common::TruckTables tables = Tavol::Common::LoadTruckTables();
        const int n = Tavol::Common::TrimTruckTables(
            tables, [&](const std::string& id) { return stories.IsStoryPlayable(id); });
        if (n != vehicles) state.SkipWithError("the generated vehicles did not all survive the trimming");
        benchmark::DoNotOptimize(tables);
    }
    Engine::Files::SetBuiltinPath({});  // the next case copies the shipped tables again
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_LoadAndTrimVehicleTables)
    ->Arg(2)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(BenchSupport::Repetitions(10))
    ->ReportAggregatesOnly(true);

}  // namespace
