// Opening a 20 MB bundle and reading every asset in it through the loader:
// read the file, decipher and authenticate it, check the index, hand out each
// asset once, release them all (which closes the bundle). Target: 200 MB/s.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "resources/asset_bundle_packer.h"
#include "resources/asset_bundle_utility.h"
#include "resources/load_asset_bundle.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavol::Framework;
using namespace Tavol::Framework::AssetBundles;

// The bundle, its manifest and the loader all have to use this same key.
const std::string kKey = "q8m3t6w1z4k9c2v7";
constexpr size_t kAssets = 200;
constexpr size_t kAssetSize = 100 * 1024;  // 200 x 100 KiB = 20 MB

// Writes the bundle and its manifest into a temporary folder that the destructor removes, and
// points the engine's paths there. It must therefore exist before the loader is initialised.
struct BenchWorld {
    fs::path root;
    std::vector<std::string> names;
    size_t bytes = 0;

    BenchWorld() {
        Engine::SetLogToStderr(false);
        std::random_device rd;
        // The random suffix keeps runs side by side out of each other's folder.
        root = fs::temp_directory_path() / ("tavol_bundle_bench_" + std::to_string(rd()));
        Engine::Files::SetPersistentDataPath(root / "persistent");
        Engine::Files::SetBuiltinPath(root / "builtin");
        // The fixed seed gives every run the same asset contents.
        std::mt19937 rng(7);
        Engine::AssetBundleWriter writer;
        for (size_t i = 0; i < kAssets; ++i) {
            std::string bytes(kAssetSize, '\0');
            for (char& c : bytes) c = static_cast<char>(rng());
            std::string name = "big/chunk_" + std::to_string(i) + ".bytes";
            writer.Add(name, Engine::AssetType::Text, std::move(bytes));
            // The writer takes the package path, while GetAsset and ReleaseAsset are given the
            // converted one.
            names.push_back(AssetBundleUtility::PackagePathToAssetsPath(name));
        }
        bytes = kAssets * kAssetSize;
        fs::path folder = root / "builtin" / "AssetBundles";
        writer.WriteFile(folder / "big.ab", kKey);
        // The folder name has to match the one passed to the loader's Init.
        WriteBundleManifest(folder / "Android", {{"big.ab", {}}}, kKey);
    }
    ~BenchWorld() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_OpenAndReadEveryAsset(benchmark::State& state) {
    // Static because the library calls this function several times; the bundle is written once,
    // before any timed loop.
    static BenchWorld world;
    LoadAssetBundle loader;
    loader.SetDecryptKey(kKey);
    loader.Init("Android");
    size_t checksum = 0;
    for (auto _ : state) {
        for (const std::string& name : world.names) {
            std::shared_ptr<TextAsset> asset = loader.GetAsset<TextAsset>(name, "big.ab");
            if (!asset) {
                state.SkipWithError("an asset did not load");
                return;
            }
            // Touching a byte of each asset, and consuming the sum after the loop, keeps the reads
            // from being optimised away. back() needs a non-empty asset, which kAssetSize ensures.
            checksum += static_cast<unsigned char>(asset->Bytes().back());
        }
        // One release for each GetAsset above, or the bundle would stay open.
        for (const std::string& name : world.names) loader.ReleaseAsset("big.ab", name);
        // A bundle left open would let the next iteration skip the file read and deciphering that
        // are being measured.
        if (loader.CheckBundleHasLoaded("big.ab")) {
            state.SkipWithError("the bundle stayed open");
            return;
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * world.bytes));
    // Decimal megabytes: an iteration handles 20,480,000 bytes, so one taking 100 ms shows as
    // 204.8 MB/s.
    state.counters["MB"] = benchmark::Counter(static_cast<double>(state.iterations() * world.bytes) / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenAndReadEveryAsset)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(7))->ReportAggregatesOnly(true);

}  // namespace
