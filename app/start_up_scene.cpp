/*
 * Registers the game's component types and builds the start-up scene in code: cameras, layered
 * canvases, the log console and the LoadingScene component that is handed references to them.
 * LoadStartUpScene registers the builder under the scene's name, loads it and then looks the
 * component up by object name. The types have to be registered before that, as main does. Canvases
 * and cameras meet on one layer, and sorting orders and depths decide what covers what.
 */
#include "app/start_up_scene.h"

#include "app/loading_scene.h"
#include "engine/scene/app.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "devtools/console/console_types.h"
#include "devtools/console/runtime_console.h"
#include "devtools/debug_panel.h"
#include "devtools/profiler_test_panel.h"
#include "framework/log_utils.h"
#include "garage/panels/download_truck_no_network_panel.h"
#include "garage/panels/prop_count_widget.h"
#include "garage/view/truck.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/view/truck_root.h"
#include "hall/prop_widgets.h"
#include "puzzle/panels/game_victory_panel.h"
#include "resources/localization_text.h"
#include "ui/camera_controller.h"
#include "ui/common_pop_panel.h"
#include "ui/panel_open_effect.h"
#include "ui/prop_fly.h"
#include "ui/ui_root.h"
#include "ui/widgets/widget_types.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

// AddDesignCanvas puts its objects on this layer and AddCamera's mask, 1 << 5 = 32, lets only this
// layer through. The two must change together, or the canvases are no longer drawn.
constexpr int kUILayer = 5;

// A screen-sized canvas scaled from the 720 x 1280 design size so that the
// whole design stays on screen: a taller screen adds height, a wider one
// width, as the panel root's canvas does.
Engine::Canvas* AddDesignCanvas(Engine::GameObject& object, int sortingOrder) {
    object.SetLayer(kUILayer);
    auto* canvas = object.AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = object.AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720.0f, 1280.0f};
    // Expand takes the smaller of the two ratios. A 1080 x 2400 screen gives 1.5 and 1.875, so the
    // scale is 1.5 and the canvas measures 720 x 1600. A 1536 x 1280 screen gives scale 1 and a
    // canvas 1536 wide.
    scaler->screenMatchMode = Engine::ScreenMatchMode::Expand;
    return canvas;
}

Engine::Camera* AddCamera(Engine::GameObject& parent, const char* name, float depth, Engine::CameraRenderType type) {
    Engine::GameObject* object = parent.CreateChild(name);
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetDepth(depth);
    camera->SetRenderType(type);
    if (type == Engine::CameraRenderType::Overlay) camera->SetClear(false, true);
    // These cameras draw canvases only: the garage's meshes are its own
    // camera's, and must not cover the puzzle when the garage stays loaded
    // under a level.
    camera->SetCullingMask(1u << kUILayer);
    return camera;
}

// The console's root object; its component hides it as it wakes.
Engine::GameObject* BuildRuntimeConsole(Engine::Scene& scene) {
    Engine::GameObject* console = scene.CreateObject("RuntimeConsole");
    // Order 50 puts the console above the start-up canvases, which use 0 to 2.
    AddDesignCanvas(*console, 50);
    console->AddComponent<VeyFramework::Console::RuntimeConsole>();
    return console;
}

}  // namespace

// A feature that adds component types of its own joins this list, so that they are known before
// any start-up object is built.
void RegisterGameComponentTypes() {
    Tavol::Framework::RegisterLocalizationTextType();
    Tavol::Framework::RegisterUIKitComponentTypes();
    RegisterCommonWidgetTypes();
    RegisterCommonPopupTypes();
    Tavol::Framework::RegisterPanelOpenEffectTypes();
    RegisterPropFlyComponentType();
    RegisterLoadingSceneTypes();
    DownloadTruckNoNetworkPanel::RegisterTypes();
    TruckMainPanel::RegisterTypes();
    RegisterTruckViewComponents();
    RegisterPropCountWidgetType();
    RegisterHallTypes();
    RegisterLevelEndPanelTypes();
    RegisterDebugPanelType();
    VeyFramework::Console::RegisterConsoleTypes();
    RegisterProfilerTestPanelType();
}

LoadingScene* BuildStartUpScene(Engine::Scene& scene) {
    // Cameras first: the start-up component binds its canvases to them as it wakes.
    Engine::GameObject* cameraRoot = scene.CreateObject("CameraController");
    // The roots marked this way outlive a later scene load. The cameras are children of this one
    // and stay with it.
    Engine::DontDestroyOnLoad(cameraRoot);
    auto* controller = cameraRoot->AddComponent<CameraController>();
    // Depth sets the drawing order, lowest first: the main camera at -1 lays down the background
    // colour, then the background, game and UI cameras draw over it at 0, 1 and 2.
    Engine::Camera* main = AddCamera(*cameraRoot, "MainCamera", -1.0f, Engine::CameraRenderType::Base);
    main->SetBackgroundColor({0.10f, 0.12f, 0.16f, 1.0f});
    controller->BgCamera = AddCamera(*cameraRoot, "BgCamera", 0.0f, Engine::CameraRenderType::Overlay);
    controller->GameCamera = AddCamera(*cameraRoot, "GameCamera", 1.0f, Engine::CameraRenderType::Overlay);
    controller->UICamera = AddCamera(*cameraRoot, "UICamera", 2.0f, Engine::CameraRenderType::Base);
    // A Base camera gets no clear setting from AddCamera, so this one is given the overlays'
    // setting by hand: it draws last and must leave the picture beneath it standing.
    controller->UICamera->SetClear(false, true);
    main->GetGameObject().AddComponent<ScrewMainCamera>();

    Engine::GameObject* gameLayer = scene.CreateObject("GameLayer");
    Engine::DontDestroyOnLoad(gameLayer);
    AddDesignCanvas(*gameLayer, 1);
    // Stays hidden until it is needed. Its order, 1, lies between the LoadingScene canvas at 0 and
    // the loading canvas at 2, so the loading canvas covers both.
    gameLayer->SetActive(false);

    Engine::GameObject* loadingCanvas = scene.CreateObject("LoadingCanvas");
    Engine::DontDestroyOnLoad(loadingCanvas);
    Engine::Canvas* loadingCanvasComponent = AddDesignCanvas(*loadingCanvas, 2);
    loadingCanvas->AddComponent<Engine::CanvasGroup>();
    loadingCanvas->AddComponent<LoadingInLoadingCanvas>();

    // A bare object with no canvas, which LoadingScene receives as PanelPhysicObj.
    Engine::GameObject* panelPhysic = scene.CreateObject("PanelPhysic");
    Engine::DontDestroyOnLoad(panelPhysic);

    // The in-game log console: hidden until the debug panel shows it.
    Engine::GameObject* console = BuildRuntimeConsole(scene);

    // Built inactive so that its references are in place when it wakes.
    Engine::GameObject* start = scene.CreateObject("LoadingScene");
    Engine::DontDestroyOnLoad(start);
    start->SetActive(false);
    AddDesignCanvas(*start, 0);
    auto* loading = start->AddComponent<LoadingScene>();
    loading->GameLayer = gameLayer;
    loading->LoadingCanvas = loadingCanvasComponent;
    loading->PanelPhysicObj = panelPhysic;
    loading->RuntimeConsoleObj = console;
    // The component wakes inside this call, so any further reference it needs has to be assigned
    // above.
    start->SetActive(true);
    return loading;
}

// Needs a current App. Nothing is built here: the builder runs when the scene is loaded. The
// garage's scene is registered with the same manager.
void RegisterStartUpScene() {
    Engine::SceneManager& scenes = Engine::App::Current().Scenes();
    scenes.Register(std::string(kStartUpSceneName), [](Engine::Scene& scene) { BuildStartUpScene(scene); });
    RegisterTruckScene(scenes);
}

// Returns null if the scene fails to load, or if the object or its component is not found; main
// then exits with 1.
LoadingScene* LoadStartUpScene() {
    RegisterStartUpScene();
    Engine::SceneManager& scenes = Engine::App::Current().Scenes();
    if (!scenes.Load(kStartUpSceneName)) return nullptr;
    // The registered builder drops the pointer BuildStartUpScene returns, hence the search. The
    // name must match the one given to CreateObject there.
    Engine::GameObject* object = scenes.Find("LoadingScene");
    LoadingScene* loading = object ? object->GetComponent<LoadingScene>() : nullptr;
    if (!loading) LogUtils::LogError("the start-up scene has no LoadingScene");
    return loading;
}

}  // namespace Tavol::Common
