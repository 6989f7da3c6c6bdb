// The garage hall, headless with the null renderer on a stepped clock (so
// the set-up's frame waits cost frames, not wall time):
//   SetUp: from the switch back to the "Truck" scene (as a level's return to
//     the hall does) to the first frame drawn after the garage manager's
//     set-up has finished (main panel open and entered, vehicle built).
//     Target: median under 300 ms.
//   FrameWithCameraMoving: one hall frame while the player drags the camera
//     round the vehicle (a drag event every frame, the smoothing pass
//     running), logic only. Target: median under 0.5 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/game_architecture.h"
#include "bench/cold_game_support.h"
#include "app/game_services.h"
#include "app/loading_scene.h"
#include "app/start_up_scene.h"
#include "engine/scene/app.h"
#include "engine/backends/null_renderer.h"
#include "engine/platform/clock.h"
#include "engine/ui/event_system.h"
#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/log.h"
#include "engine/ui/pointer_events.h"
#include "engine/render/render_system.h"
#include "engine/platform/screen.h"
#include "framework/timer.h"
#include "garage/view/truck_camera_controller.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/view/truck_manager.h"
#include "hall/guide_manager.h"
#include "resources/resource_paths.h"
#include "resources/scene_manager_instance.h"
#include "services/platform.h"
#include "services/sdk/sdk_layers.h"
#include "services/server_def.h"
#include "services/web_manager.h"
#include "ui/ui_kit.h"

namespace {

using BenchSupport::ColdGame;

// A started game in a fresh data folder, run to the hall with its dialogue closed.
class HallWorld {
public:
    HallWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavol-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) mFolder = pattern;
        BenchSupport::PrepareFreshRun(mFolder, clock);
        Tavol::Common::InstallGameServices([this]() -> Tavol::Framework::IArchitecture* {
            if (!game) game = std::make_unique<ColdGame>();
            return game.get();
        });
        app = std::make_unique<Engine::App>();
        events = std::make_unique<Engine::EventSystem>(*app);
        render = std::make_unique<Engine::RenderSystem>(*app, nullRenderer);
        loading = Tavol::Common::LoadStartUpScene();
        Until([this] { return loading && loading->HallReached() && HallShown(); }, 6000);
    }
    ~HallWorld() {
        if (app) app->Shutdown();
        Tavol::Framework::Timer::RemoveAll();
        render.reset();
        events.reset();
        app.reset();
        game.reset();
        Tavol::Common::InstallGameServices();
        Engine::SetClock(nullptr);
        Engine::SetPrefs(nullptr);
        Engine::Files::SetPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    void Frame() {
        clock.Advance(1.0 / 60.0);
        app->RunFrame();
    }
    template <class F>
    bool Until(F done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    Tavol::Common::TruckMainPanel* Hall() const {
        return Tavol::Framework::UIKit::GetPanel<Tavol::Common::TruckMainPanel>(Tavol::Common::TemplateRes::TRUCK_MAIN_PANEL);
    }
    bool HallShown() const {
        if (Tavol::Framework::UIKit::GetPanel(Tavol::Common::TemplateRes::STORY_PANEL)) {
            Tavol::Framework::UIKit::ClosePanel(Tavol::Common::TemplateRes::STORY_PANEL);
        }
        return Hall() && Hall()->IsContentShown();
    }

    Engine::ManualClock clock;
    std::unique_ptr<ColdGame> game;
    Engine::NullRenderer nullRenderer;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::EventSystem> events;
    std::unique_ptr<Engine::RenderSystem> render;
    Tavol::Common::LoadingScene* loading = nullptr;

private:
    std::string mFolder;
};

struct Quiet {
    Quiet() {
        sink = Engine::AddLogSink([](Engine::LogLevel, std::string_view) {});
        Engine::SetLogToStderr(false);
        Tavol::Net::ServerDef::SetEndpoint(Tavol::Net::ServerEndpoint::Outer, "http://127.0.0.1:9");
        Tavol::Net::WebProxy::Instance()->rootUrl = Tavol::Net::ServerDef::GetServerHost();
        Tavol::Common::RegisterGameComponentTypes();
    }
    ~Quiet() { Engine::RemoveLogSink(sink); }
    int sink = 0;
};

// One game for the program: the start-up's own singletons live once per run.
HallWorld& World() {
    static Quiet* quiet = new Quiet();
    static HallWorld* world = new HallWorld();
    (void)quiet;
    return *world;
}

void BM_GarageSetUp(benchmark::State& state) {
    HallWorld& world = World();
    if (!world.HallShown()) {
        state.SkipWithError("the hall was not reached");
        return;
    }
    Tavol::Common::TruckManager* manager = Tavol::Common::TruckManager::Instance();
    int frames = 0;
    for (auto _ : state) {
        // Leave the hall as a level start does, then come back.
        Tavol::Framework::UIKit::ClosePanel(Tavol::Common::TemplateRes::TRUCK_MAIN_PANEL);
        world.Frame();
        const auto begin = std::chrono::steady_clock::now();
        bool entered = false;
        Tavol::Common::SceneManagerInstance::Instance()->SwitchSceneAsync("Truck", [&] {
            manager->Init([&] { entered = true; });
        });
        frames = 0;
        while (!entered && frames < 600) {
            world.Frame();
            ++frames;
        }
        world.render->RenderNow();  // the first frame drawn with the garage set up
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        if (!entered) state.SkipWithError("the garage set-up did not finish");
        world.Until([&] { return world.HallShown(); }, 600);
    }
    state.counters["frames"] = frames;
}

void BM_HallFrameWithCameraMoving(benchmark::State& state) {
    HallWorld& world = World();
    Tavol::Common::TruckMainPanel* hall = world.Hall();
    Tavol::Common::TruckCameraController* camera = hall ? hall->GetCameraController() : nullptr;
    if (!camera) {
        state.SkipWithError("no hall camera");
        return;
    }
    Engine::PointerEventData down;
    down.pointerId = 0;
    down.position = {360, 640};
    camera->OnTouchDown(down);
    Engine::PointerEventData drag = down;
    drag.delta = {4.0f, 0.5f};
    int passes = 0;
    for (auto _ : state) {
        camera->OnDrag(drag);
        world.Frame();
        passes += camera->NeedTransCamera() ? 1 : 0;
    }
    state.counters["moving"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_GarageSetUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);
BENCHMARK(BM_HallFrameWithCameraMoving)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);

}  // namespace
