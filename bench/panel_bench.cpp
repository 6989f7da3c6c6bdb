// Opening and closing a panel of 200 nodes (images and texts) through the
// panel manager: template build, layer placement, registration, the open
// effect, then a close without effect and the frame that frees it. The
// template is parsed once, as the bundle loader's cache does. The goal: a
// median under 2 ms per open.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/memory_panel_loader.h"
#include "ui/ui_kit.h"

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

void BM_OpenAndClosePanelOf200Nodes(benchmark::State& state) {
    BenchSupport::PanelBenchWorld world;
    if (!world.ServeTemplate(kPath, PanelOf200Nodes())) {
        state.SkipWithError("no panel root");
        return;
    }
    for (auto _ : state) {
        UIPanel* panel = UIKit::OpenPanel(kPath, UILevel::Panel, PanelOpenAction::Scale, "common.ab", nullptr, false);
        benchmark::DoNotOptimize(panel);
        UIKit::ClosePanel(kPath, false, false, false);
        world.NextFrame();
    }
}

BENCHMARK(BM_OpenAndClosePanelOf200Nodes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(BenchSupport::Repetitions(9))
    ->ReportAggregatesOnly(true);

}  // namespace
