// Opening and closing a panel of 200 nodes (images and texts) through the
// panel manager: template build, layer placement, registration, the open
// effect, then a close without effect and the frame that frees it. The
// template is parsed once, as the bundle loader's cache does. The goal: a
// median under 2 ms per open.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/kv_store.h"
#include "engine/prefab.h"
#include "resources/template_asset.h"
#include "bench/memory_panel_loader.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"

namespace {

using namespace Tavol::Framework;

const std::string kPath = "common/prefab/bench_panel.prefab";

std::string PanelOf200Nodes() {
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < 20; ++r) {
        nlohmann::json cells = nlohmann::json::array();
        for (int c = 0; c < 9; ++c) {
            nlohmann::json cell = {{"name", "Cell" + std::to_string(c)},
                                   {"rect", {{"size", {60, 60}}, {"pos", {c * 70 - 280, 0}}}}};
            cell["components"] = c % 3 == 2 ? nlohmann::json::array({{{"type", "Text"}, {"color", "#FFFFFF"}}})
                                            : nlohmann::json::array({{{"type", "Image"}, {"color", "#3366AA"}}});
            cells.push_back(cell);
        }
        rows.push_back({{"name", "Row" + std::to_string(r)},
                        {"rect", {{"size", {700, 60}}, {"pos", {0, r * 62 - 600}}}},
                        {"components", nlohmann::json::array({{{"type", "Image"}, {"color", "#223344"}}})},
                        {"children", cells}});
    }
    // 1 root + 20 rows + 180 cells = 201 nodes.
    nlohmann::json root = {{"name", "BenchPanel"},
                           {"rect", {{"size", {720, 1280}}}},
                           {"components", nlohmann::json::array({{{"type", "UIPanel"}}})},
                           {"children", rows}};
    return root.dump();
}

using BenchSupport::MemoryLoaderPool;

void BM_OpenAndClosePanelOf200Nodes(benchmark::State& state) {
    Engine::SetPrefs(nullptr);
    Engine::Files::SetBuiltinPath(TAVOL_SOURCE_DIR "/assets/resources");
    Engine::ManualClock clock;
    Engine::SetClock(&clock);
    {
        Engine::App app;
        RegisterUIKitComponentTypes();
        const std::string text = PanelOf200Nodes();
        auto asset = std::make_shared<TemplateAsset>(kPath, text, Engine::Prefab::Parse(text, kPath));
        UIKit::Config().SetPanelLoaderPool(std::make_unique<MemoryLoaderPool>(asset));
        if (!UIRoot::Instance()) {
            state.SkipWithError("no panel root");
            return;
        }
        clock.Advance(1.0 / 60.0);
        app.RunFrame();
        for (auto _ : state) {
            UIPanel* panel = UIKit::OpenPanel(kPath, UILevel::Panel, PanelOpenAction::Scale, "common.ab", nullptr, false);
            benchmark::DoNotOptimize(panel);
            UIKit::ClosePanel(kPath, false, false, false);
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        }
        UIKit::Config().SetPanelLoaderPool(std::make_unique<DefaultPanelLoaderPool>());
    }
    Engine::SetClock(nullptr);
    Engine::Files::SetBuiltinPath({});
}

BENCHMARK(BM_OpenAndClosePanelOf200Nodes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
