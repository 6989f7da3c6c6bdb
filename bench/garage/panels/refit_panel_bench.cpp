// Opening the refit panel from its real template with one bought step whose
// completion has not been shown, so every open fills the rows, sets the bar
// and starts the display sequence (the row's flash). Timed: the open alone;
// the close and the frame that frees the panel run outside the timing. The
// template is parsed once, as the bundle loader's cache does. The goal: a
// median under 5 ms per open.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <memory>
#include <string>

#include "engine/platform/log.h"
#include "framework/architecture.h"
#include "framework/architecture_locator.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "garage/panels/garage_panel_types.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/panels/truck_refit_panel.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "bench/memory_panel_loader.h"
#include "resources/resource_paths.h"
#include "tests/support/source_files.h"
#include "ui/ui_kit.h"

namespace {

using namespace Tavol::Framework;
using namespace Tavol::Common;

// Sets up just enough of the game for the refit panel to open with a completed step still to show,
// then times repeated opens. This architecture supplies the storage, time, profile and models;
// small hand-made tables supply one vehicle and its story. Commands then grant tokens and complete
// a step, after which the loop opens the panel, checks that it is animating and closes it. The
// architecture has to be in the locator before the commands and the panel run, and has to leave it
// before being destroyed.
class GarageArchitecture final : public ArchitectureBase {
public:
    GarageArchitecture() {
        // The class is final, so this virtual call from a constructor reaches the Init below.
        // InitPending follows once everything has been registered.
        Init();
        InitPending();
    }
    // Undoes the Install made in Init, which is keyed by this same pointer.
    ~GarageArchitecture() override { PuzzlePlayerProfile::UninstallFor(this); }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<StorageUtility>());
        RegisterUtility(std::make_shared<TimeUtility>());
        auto profile = std::make_shared<PuzzlePlayerProfile>();
        // A fixed group index, set before the profile is installed, so each run sees the same user
        // group.
        profile->userGroupIndex = [] { return 1; };
        PuzzlePlayerProfile::Install(this, profile);
        RegisterModel(std::make_shared<LevelModel>());
        RegisterModel(std::make_shared<GameDataModel>());
        RegisterModel(std::make_shared<TruckModel>());
    }
};

// One vehicle of two groups of four steps each.
TruckTables Tables() {
    TruckTables tables;
    TruckRegionConfigData region;
    region.id = 1;
    // The ids in these two groups must match the keys of the step table filled below, 1 to 8 under
    // vehicle 1.
    region.truckstep = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    region.name = "Bench Pickup";
    region.storyId = "1";
    tables.region.data[1] = region;
    for (int id = 1; id <= 8; ++id) {
        TruckStepConfigData step;
        step.buildid = id;
        step.type = 2;
        step.tokenCount = 5;
        step.name = "step_" + std::to_string(id);
        step.stepIconName = "icon_" + std::to_string(id);
        // Names the single entry of the part table, so all eight steps share one part.
        step.relateModel = {"p1"};
        tables.step.data[1][id] = step;
    }
    tables.part.data[1]["p1"] = TruckPartConfigData{"p1", {}, "p1", "", ""};
    return tables;
}

void BM_OpenRefitPanelWithItsPendingRow(benchmark::State& state) {
    // Keeps log output to stderr out of the measured time.
    Engine::SetLogToStderr(false);
    BenchSupport::PanelBenchWorld world;
    RegisterGaragePanelTypes();
    GarageArchitecture architecture;
    ArchitectureLocator::Set(&architecture);
    StoryConfigData story;
    // The key has to equal the region's storyId, "1", for the vehicle to have a story.
    story.data["1"] = StoryData{"1", {{"1", "1", "line"}}};
    RoleConfigData role;
    role.data["1"] = RoleData{"1", "name", 1, "common/texture/role/mechanic.png"};
    StoryFunc::instance().SetConfig(std::move(story), std::move(role));
    TruckFunc::Instance()->SetTables(Tables());
    // Five is exactly the tokenCount of one step, granted before the command that completes it.
    architecture.SendCommand(IncreasePropCountCommand(1007, 5, PropProduceType::Unknown));
    architecture.SendCommand(CompleteCurTruckStepCommand(1, 0, 0));

    if (world.ServeTemplate(TemplateRes::TRUCK_REFIT_PANEL,
                            Tavol::Testing::ReadSource("assets/" + TemplateRes::TRUCK_REFIT_PANEL))) {
        for (auto _ : state) {
            auto data = std::make_shared<TruckRefitPanelData>();
            UIPanel* panel = UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, UILevel::Panel, PanelOpenAction::Scale,
                                              "common.ab", data, false);
            benchmark::DoNotOptimize(panel);
            state.PauseTiming();
            auto* refit = dynamic_cast<TruckRefitPanel*>(panel);
            // A null panel, another panel type or an open without the animation all end the run
            // with an error, since timing such an open would measure less work than intended.
            if (!refit || !refit->IsAnimating()) {
                state.SkipWithError("the display sequence did not start");
                break;
            }
            UIKit::ClosePanel(TemplateRes::TRUCK_REFIT_PANEL, false, false, false);
            // Runs the frame that frees the closed panel, so the next open builds a new one
            // instead of meeting the old.
            world.NextFrame();
            state.ResumeTiming();
        }
    } else {
        state.SkipWithError("no panel root");
    }
    // Failed runs get here too, because the loop is left with break and not return. The locator
    // holds the address of a local, so it must be emptied before the function ends.
    ArchitectureLocator::Reset();
}

BENCHMARK(BM_OpenRefitPanelWithItsPendingRow)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(BenchSupport::Repetitions(9))
    ->ReportAggregatesOnly(true);

}  // namespace
