// A stored-property change plus its share of the end-of-frame commit, on the
// real SQLite store: each iteration changes N stored properties (N dirty keys)
// and commits once, as a frame does. "per_change" is the amortised cost of one
// change; the goal is under 2 microseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/platform/kv_store.h"
#include "framework/stored_property.h"

namespace {

namespace fs = std::filesystem;
using Tavol::Framework::StoredIntProperty;

class TempStore {
public:
    TempStore() : mPath(fs::temp_directory_path() / ("tavol_stored_property_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(mPath);
        fs::create_directories(mPath);
        Engine::SetPrefs(Engine::KeyValueStore::Open(mPath / "prefs.db"));
    }
    ~TempStore() {
        Engine::SetPrefs(nullptr);
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
    }

private:
    fs::path mPath;
};

void BM_StoredPropertyChangeAndCommit(benchmark::State& state) {
    const int dirtyKeys = static_cast<int>(state.range(0));
    TempStore store;
    std::vector<std::unique_ptr<StoredIntProperty>> properties;
    properties.reserve(dirtyKeys);
    for (int i = 0; i < dirtyKeys; ++i) {
        properties.push_back(std::make_unique<StoredIntProperty>("BenchModel.value" + std::to_string(i), 0));
    }
    int next = 1;
    for (auto _ : state) {
        for (auto& property : properties) property->Value(next);
        Engine::Prefs().Commit();
        ++next;
    }
    state.SetItemsProcessed(state.iterations() * dirtyKeys);
    state.counters["per_change"] = benchmark::Counter(static_cast<double>(dirtyKeys),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoredPropertyChangeAndCommit)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The property layer alone: one accepted change written into the store's
// memory, without the commit (what a change costs within its frame).
void BM_StoredPropertyChangeOnly(benchmark::State& state) {
    TempStore store;
    StoredIntProperty property("BenchModel.value", 0);
    int next = 1;
    for (auto _ : state) property.Value(next++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoredPropertyChangeOnly);

}  // namespace
