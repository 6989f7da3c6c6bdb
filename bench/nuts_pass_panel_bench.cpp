// Opening the season pass's main panel from its real template with a pass
// table of 60 levels, so every open builds 60 reward rows from the cached
// claim states and starts the gain animation (two nuts won since the last
// opening). Timed: the open alone; the close and the frame that frees the
// panel run outside the timing. The template is parsed once, as the bundle
// loader's cache does. The goal: a median under 10 ms per open.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/memory_panel_loader.h"
#include "config/table_mgr.h"
#include "engine/platform/log.h"
#include "framework/architecture.h"
#include "framework/architecture_locator.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "hall/nuts_pass_panel.h"
#include "hall/nuts_pass_pop_panels.h"
#include "hall/pop_panel_schedule.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/nuts_pass_commands.h"
#include "liveops/nuts_pass_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "tests/support/source_files.h"
#include "ui/ui_kit.h"

namespace {

using namespace Tavol::Framework;
using namespace Tavol::Common;

class PassArchitecture final : public ArchitectureBase {
public:
    PassArchitecture() {
        Init();
        InitPending();
    }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<StorageUtility>());
        RegisterUtility(std::make_shared<TimeUtility>());
        RegisterModel(std::make_shared<LevelModel>());
        RegisterModel(std::make_shared<GameDataModel>());
        RegisterModel(std::make_shared<NutsPassModel>());
    }
};

// Levels 0..59, two nuts apart, a coin reward on each track.
std::string SixtyLevels() {
    nlohmann::json rows = nlohmann::json::array();
    for (int level = 0; level < 60; ++level)
        rows.push_back({{"pass_level", level},
                        {"pass_level_exp", level * 2},
                        {"basic_reward", nlohmann::json::array({nlohmann::json::array({1001, 10 + level})})},
                        {"premium_reward", nlohmann::json::array({nlohmann::json::array({1003, 1})})}});
    return rows.dump();
}

void BM_OpenNutsPassPanelWithSixtyRows(benchmark::State& state) {
    Engine::SetLogToStderr(false);
    BenchSupport::PanelBenchWorld world;
    RegisterNutsPassPanelTypes();
    TableMgr::Reload("tbnutspassreward", SixtyLevels());
    PopUpHooks hooks;
    hooks.canShowNutsPass = [] { return true; };
    PopUpHooks::Install(hooks);
    // The phase's timer lives in the timer kit: one per run of the benchmark.
    Timer::RemoveAll();
    PassArchitecture architecture;
    ArchitectureLocator::Set(&architecture);
    architecture.GetModel<NutsPassModel>()->IsFirstPopPlayTip.Value(false);
    architecture.SendCommand(InitNutsPassTimerCommand());
    architecture.SendCommand(BeginNutsPassActivityCommand());
    for (int i = 0; i < 20; ++i) architecture.SendCommand(AddNutsPassScrewNutCountCommand());
    architecture.SendCommand(UpdateNutsPassCacheCommand());
    for (int i = 0; i < 2; ++i) architecture.SendCommand(AddNutsPassScrewNutCountCommand());

    if (world.ServeTemplate(TemplateRes::NUTS_PASS_PANEL,
                            Tavol::Testing::ReadSource("assets/" + TemplateRes::NUTS_PASS_PANEL))) {
        for (auto _ : state) {
            UIPanel* panel = UIKit::OpenPanel(TemplateRes::NUTS_PASS_PANEL, UILevel::Panel, PanelOpenAction::Scale,
                                              "common.ab", nullptr, false);
            benchmark::DoNotOptimize(panel);
            state.PauseTiming();
            auto* pass = dynamic_cast<NutsPassPanel*>(panel);
            if (!pass || pass->mNutsPassRewardItemList.size() != 60 || !pass->IsAnimating()) {
                const std::string why = "the panel did not build its 60 rows and start its animation: " +
                                        std::string(pass ? std::to_string(pass->mNutsPassRewardItemList.size()) : "no panel") +
                                        (pass && pass->IsAnimating() ? " animating" : " still") + " nuts " +
                                        std::to_string(architecture.GetModel<NutsPassModel>()->ScrewNutCount.Value()) + " cache " +
                                        std::to_string(architecture.GetModel<NutsPassModel>()->ScrewNutCountCache);
                state.SkipWithError(why.c_str());
                break;
            }
            UIKit::ClosePanel(TemplateRes::NUTS_PASS_PANEL, false, false, false);
            // The close brings the cache up: put it back for the next open.
            NutsPassModel* model = architecture.GetModel<NutsPassModel>();
            model->ScrewNutCountCache = 20;
            model->NutsPassLevelCache = 10;
            world.NextFrame();
            state.ResumeTiming();
        }
    } else {
        state.SkipWithError("no panel root");
    }
    ArchitectureLocator::Reset();
    Timer::RemoveAll();
    PopUpHooks::Install({});
    TableMgr::SetTextSource(TableMgr::DefaultTextSource());
}

BENCHMARK(BM_OpenNutsPassPanelWithSixtyRows)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(BenchSupport::Repetitions(9))
    ->ReportAggregatesOnly(true);

}  // namespace
