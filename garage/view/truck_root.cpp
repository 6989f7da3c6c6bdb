/*
 * Builds the garage scene in code and hands it to TruckManager. Build lays out the object tree
 * with a light and two cameras and keeps pointers to its branches. Once started, the root fills
 * the decoration and the outside from templates over several frames, then passes itself to the
 * manager, whose own setup waits for that. A TruckLoadEvent hands the root over at once and runs
 * the filling again.
 */
#include "garage/view/truck_root.h"

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "garage/view/truck.h"
#include "garage/data/truck_events.h"
#include "garage/view/truck_manager.h"
#include "resources/resource_paths.h"
#include "resources/template_asset.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

// Searches direct children only and returns the first match. A null parent gives null, so callers
// need no check of their own.
Engine::GameObject* Child(Engine::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->Name() == name) return parent->Child(i);
    return nullptr;
}

}  // namespace

Tavol::Framework::IArchitecture* TruckRoot::GetArchitecture() const {
    return Tavol::Framework::ArchitectureLocator::Get();
}

TruckRoot* TruckRoot::Build(Engine::Scene& scene) {
    RegisterTruckViewComponents();
    Engine::GameObject* root = scene.CreateObject(std::string(kRootName));
    auto* truckRoot = root->AddComponent<TruckRoot>();
    // Truck's dissolves copy this template for materials whose shader lacks the dissolve keyword.
    truckRoot->dissolveMat = std::make_shared<Engine::Material>(std::string(Engine::kDissolveShader));
    truckRoot->truckVolume = "TruckVolume";

    Engine::GameObject* warehouse = root->CreateChild("Warehouse");
    warehouse->CreateChild("Environment");
    Engine::GameObject* rig = warehouse->CreateChild("TruckCamera");
    // The camera hangs under this target, so moving or turning the target carries it along, and
    // its local offset sets the distance.
    Engine::GameObject* target = rig->CreateChild("CameraTarget");
    Engine::GameObject* cameraObject = target->CreateChild("TruckSceneCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor(Engine::Color{0.20f, 0.22f, 0.26f, 1.0f});
    camera->SetFieldOfView(78.0f);
    camera->SetClipPlanes(0.1f, 200.0f);
    // After the start-up scene's main camera (and the background and game
    // cameras it stacks, which the garage switches off), before the panels'
    // camera; it clears what the main camera drew.
    camera->SetDepth(1.5f);
    truckRoot->TruckCamera = camera;
    truckRoot->baseCamera = Engine::Handle<Engine::Camera>(camera);

    truckRoot->warehouseRoot = warehouse;
    truckRoot->warehouseOutSideRoot = root->CreateChild("WarehouseOutSide");
    Engine::GameObject* car = root->CreateChild("WarehouseCar");
    car->CreateChild("Particle");
    Engine::GameObject* light = car->CreateChild("Light");
    light->GetTransform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    light->AddComponent<Engine::Light>()->intensity = 1.05f;
    car->CreateChild("Entity");
    truckRoot->warehouseCarRoot = car;
    // The delivery camera rig: the vehicles' delivery clips move its camera
    // and switch it on over the garage camera for the length of the shot.
    Engine::GameObject* deliverRig = root->CreateChild("TruckCameraRoot");
    deliverRig->AddComponent<Engine::Animation>();
    Engine::GameObject* deliverObject = deliverRig->CreateChild(std::string(kDeliverCameraName));
    auto* deliverCamera = deliverObject->AddComponent<Engine::Camera>();
    // Background and field of view are read from the garage camera so that both pictures match
    // when the shot cuts over; they must be set there first.
    deliverCamera->SetBackgroundColor(camera->BackgroundColor());
    deliverCamera->SetFieldOfView(camera->FieldOfView());
    deliverCamera->SetClipPlanes(0.1f, 200.0f);
    deliverCamera->SetDepth(1.6f);  // over the garage camera, under the panels'
    deliverObject->SetActive(false);
    truckRoot->truckCameraRoot = deliverRig;
    truckRoot->DeliverCamera = deliverCamera;
    // Has to follow the assignments of warehouseRoot and warehouseCarRoot, since the lookups start
    // from them and would otherwise find nothing.
    truckRoot->FindChildren();
    return truckRoot;
}

// The names must match those given in Build; a child under another name leaves its pointer null.
void TruckRoot::FindChildren() {
    mWarehouseDecoration = Child(warehouseRoot, "Environment");
    mCarParticle = Child(warehouseCarRoot, "Particle");
    mCarLight = Child(warehouseCarRoot, "Light");
    CarEntity = Child(warehouseCarRoot, "Entity");
    truckHouseCameraObj = Child(warehouseRoot, "TruckCamera");
}

void TruckRoot::WarehouseActive(bool active) {
    if (warehouseRoot) warehouseRoot->SetActive(active);
}

void TruckRoot::WarehouseOutSideActive(bool active) {
    if (warehouseOutSideRoot) warehouseOutSideRoot->SetActive(active);
}

void TruckRoot::Start() {
    FindChildren();
    StartRoutine(IEBuild());
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        mLoadHandle = architecture->RegisterEvent<TruckLoadEvent>([this](const TruckLoadEvent&) {
            if (TruckManager* manager = TruckManager::Instance()) manager->SetTruckRoot(this);
            StartRoutine(IEBuild());
        });
    }
}

// The event handler captures this, so its registration must not outlive the root.
void TruckRoot::OnDestroy() { mLoadHandle.UnRegister(); }

// Spreads the loading over frames: the decoration after two, the outside and the hand-over after a
// third. A missing template is logged and the routine goes on, because stopping would leave the
// manager waiting for a root.
Engine::Routine TruckRoot::IEBuild() {
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    if (!Tavol::Framework::InstantiateTemplate(TemplateRes::TRUCK_ENV, "", mWarehouseDecoration))
        LogUtils::LogError("TruckRoot: the garage decoration " + TemplateRes::TRUCK_ENV + " is missing from the build");
    co_await Engine::NextFrame{};
    if (!Tavol::Framework::InstantiateTemplate(TemplateRes::TRUCK_HOUSE_OUTSIDE, "truck_house_outside.ab",
                                               warehouseOutSideRoot))
        LogUtils::LogError("TruckRoot: the garage outside " + TemplateRes::TRUCK_HOUSE_OUTSIDE +
                           " is missing from the build");
    // Counts finished runs, even when no manager is there to take the root.
    ++mHandOvers;
    if (TruckManager* manager = TruckManager::Instance()) manager->SetTruckRoot(this);
}

// Only registers the builder under the scene's name; the tree is made when the builder is run with
// a scene.
void RegisterTruckScene(Engine::SceneManager& scenes) {
    scenes.Register(std::string(TruckRoot::kSceneName), [](Engine::Scene& scene) { TruckRoot::Build(scene); });
}

}  // namespace Tavol::Common
