// Cost of the key-value store on the frame loop: a change plus the end-of-frame
// commit, amortised per change, for frames with few and with many dirty keys,
// and the commit of a large frame alone.
#include "engine/platform/kv_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct BenchFolder {
    BenchFolder() {
        char tmpl[] = "/tmp/tavol-kvbench-XXXXXX";
        if (mkdtemp(tmpl)) path = tmpl;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("BenchModel.field" + std::to_string(i));
    return keys;
}

// One iteration is one frame: every key changes, then the frame commits.
void BM_SetAndFrameCommit(benchmark::State& state) {
    BenchFolder folder;
    auto store = Engine::KeyValueStore::Open(folder.path / "prefs.db");
    const auto keys = Keys(static_cast<int>(state.range(0)));
    int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (const auto& key : keys) store->SetInt(key, value);
        if (!store->Commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Seconds per change (the inverse of a rate over the timed span).
    state.counters["s_per_change"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetAndFrameCommit)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The commit of 1,000 dirty keys alone (the writes are not timed).
void BM_CommitThousandDirtyKeys(benchmark::State& state) {
    BenchFolder folder;
    auto store = Engine::KeyValueStore::Open(folder.path / "prefs.db");
    const auto keys = Keys(1000);
    int32_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++value;
        for (const auto& key : keys) store->SetString(key, "value " + std::to_string(value));
        state.ResumeTiming();
        if (!store->Commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_CommitThousandDirtyKeys)->Unit(benchmark::kMillisecond);

// A change alone, with no commit: the in-memory part of the cost.
void BM_SetOnly(benchmark::State& state) {
    auto store = Engine::KeyValueStore::Open({});
    const auto keys = Keys(100);
    int32_t value = 0;
    size_t i = 0;
    for (auto _ : state) {
        store->SetInt(keys[i], ++value);
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_SetOnly);

}  // namespace
