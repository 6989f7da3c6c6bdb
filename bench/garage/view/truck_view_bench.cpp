// The garage's 3D view on vehicle 1 from the built-in bundle:
// - one rendered garage frame at 720x1280, render scale 0.8, on Mesa's
//   software GL (waited for). Target: median under 10 ms wall; what it costs
//   the game itself: game_thread_ms under 1 ms, draw_calls under 150 (with
//   its triangles; build_frame_ms: the game's walk into draw lists alone).
// - replaying 40 bought steps at start (the records cycle over the vehicle's
//   steps). Target: median under 5 ms.
// - InitTruck of a freshly built vehicle to its first frame. Target: median
//   under 50 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/frame_cost.h"
#include "config/app_config.h"
#include "engine/scene/app.h"
#include "engine/backends/gl_context.h"
#include "engine/backends/gl_renderer.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"
#include "engine/render/render_system.h"
#include "engine/platform/screen.h"
#include "framework/architecture.h"
#include "framework/architecture_locator.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "garage/data/story_func.h"
#include "garage/view/truck.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/view/truck_root.h"
#include "resources/load_asset_bundle.h"
#include "resources/resources_load.h"
#include "resources/template_asset.h"

namespace {

using namespace Tavol::Common;

class BenchArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    BenchArchitecture() {
        Init();
        InitPending();
    }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<StorageUtility>());
        RegisterUtility(std::make_shared<Tavol::Framework::TimeUtility>());
        RegisterModel(std::make_shared<TruckModel>());
    }
};

// A running app with the garage's content loaded, on the GL renderer or the
// null one.
struct Garage {
    std::string folder;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::RenderWindow> window;
    std::unique_ptr<Engine::GlRenderer> renderer;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::RenderSystem> render;
    std::shared_ptr<BenchArchitecture> architecture;
    TruckRoot* root = nullptr;

    bool Start(bool gl) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("TAVOL_QUIET_LOG", "1", 0);
        folder = (std::filesystem::temp_directory_path() / "tavol-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) return false;
        Engine::Files::SetPersistentDataPath(folder);
        Engine::SetPrefs(Engine::KeyValueStore::Open(std::filesystem::path(folder) / "prefs.db"));
        Engine::SetClock(&clock);
        if (gl) {
            window = Engine::RenderWindow::Create("bench", 720, 1280, true);
            renderer = window ? Engine::GlRenderer::Create(720, 1280, window->IsGles()) : nullptr;
            if (!renderer) return false;
            renderer->SetRenderScale(0.8f);
        }
        Engine::Screen::SetSize(720, 1280);
        app = std::make_unique<Engine::App>();
        if (renderer) render = std::make_unique<Engine::RenderSystem>(*app, *renderer);
        architecture = std::make_shared<BenchArchitecture>();
        Tavol::Framework::ArchitectureLocator::Set(architecture.get());
        Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(
            std::string(AppConfig::AssetBundleEncryptKey));
        Tavol::Framework::ResourcesLoad::Instance().Init(std::string(AppConfig::PlatFromName));
        StoryFunc::instance().RefreshConfigData();
        TruckFunc::Instance()->RefreshConfigData();
        RegisterTruckViewComponents();
        root = TruckRoot::Build(app->Scenes().ActiveScene());
        root->TruckCamera->GetTransform().SetLocalPosition({0.0f, 2.6f, -7.0f});
        root->TruckCamera->GetTransform().SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
        Frames(5);
        architecture->GetModel<TruckModel>()->GetVehicle(1)->needEnterTruck = false;
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60.0);
            app->RunFrame();
        }
    }
    Truck* Vehicle(bool init) {
        Engine::GameObject* o = Tavol::Framework::InstantiateTemplate(TruckFunc::GetTruckAssetPath(1),
                                                                       TruckFunc::GetTruckAssetBundleName(1), root->CarEntity);
        Truck* truck = o ? o->GetComponent<Truck>() : nullptr;
        if (truck && init) truck->InitTruck(1);
        return truck;
    }
    ~Garage() {
        Tavol::Framework::ArchitectureLocator::Reset();
        render.reset();
        app.reset();
        renderer.reset();
        window.reset();
        Engine::SetPrefs(nullptr);
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
};

void BM_GarageFrame(benchmark::State& state) {
    Garage garage;
    if (!garage.Start(true)) {
        state.SkipWithError("no GL offscreen");
        return;
    }
    if (!garage.Vehicle(true)) {
        state.SkipWithError("no vehicle 1 template");
        return;
    }
    garage.Frames(3);  // meshes and textures uploaded before timing
    BenchSupport::FrameCost cost;
    for (auto _ : state) {
        garage.Frames(1);
        garage.renderer->Finish();
    }
    cost.Report(state, garage.renderer->Stats());
    Engine::RenderFrame scratch;
    state.counters["build_frame_ms"] =
        BenchSupport::ThreadCpuMsPerCall(50, [&] { garage.render->BuildFrame(scratch); });
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);

void BM_ReplayFortySteps(benchmark::State& state) {
    Garage garage;
    if (!garage.Start(false)) {
        state.SkipWithError("no garage");
        return;
    }
    // Forty records cycling over the vehicle's steps (the last one of a step
    // id is kept, so the records are written under forty distinct ids that
    // map onto the real steps through a copy of their rows).
    TruckTables tables = TruckFunc::Instance()->Tables();
    auto& steps = tables.step.data[1];
    const std::vector<int> real = {1, 2, 3, 4, 5, 6, 7};
    for (int id = 8; id <= 40; ++id) {
        TruckStepConfigData row = steps.at(real[static_cast<size_t>(id) % real.size()]);
        row.buildid = id;
        steps[id] = row;
        tables.region.data[1].truckstep.back().push_back(id);
    }
    TruckFunc::Instance()->SetTables(tables);
    TruckPerVehicleData* record = garage.architecture->GetModel<TruckModel>()->GetVehicle(1);
    for (int id = 1; id <= 40; ++id) {
        if (id == 8) continue;  // the delivery replays as nothing; keep it out of the count
        const TruckStepConfigData& row = steps.at(id);
        record->truckPerStepDatasDic[id] = TruckPerStepData{1, id, row.type, row.choice.size() > 1 ? 1 : 0, 500, true, false};
    }
    Truck* truck = garage.Vehicle(true);
    if (!truck) {
        state.SkipWithError("no vehicle 1 template");
        return;
    }
    for (auto _ : state) truck->RefreshTruckCurView();
    state.counters["steps"] = static_cast<double>(record->truckPerStepDatasDic.size());
}
BENCHMARK(BM_ReplayFortySteps)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);

void BM_InitTruckToFirstFrame(benchmark::State& state) {
    Garage garage;
    if (!garage.Start(true)) {
        state.SkipWithError("no GL offscreen");
        return;
    }
    Truck* warm = garage.Vehicle(true);  // the bundle open and its assets cached, as after start-up
    if (!warm) {
        state.SkipWithError("no vehicle 1 template");
        return;
    }
    Engine::Destroy(&warm->GetGameObject());
    garage.Frames(1);
    for (auto _ : state) {
        Truck* truck = garage.Vehicle(true);
        garage.Frames(1);
        garage.renderer->Finish();
        state.PauseTiming();
        Engine::Destroy(&truck->GetGameObject());
        garage.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitTruckToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);

}  // namespace
