/*
 * Brings the garage into view and keeps track of the current vehicle. Init starts a routine that
 * waits for the scene's TruckRoot, then over several frames swaps the cameras, opens the main
 * panel, places the vehicle, lets the panel enter and reports back. The root is held by a handle
 * and looked up again at each use, since its scene can go away. Last of all the routine may fetch
 * the next vehicle's bundle in advance.
 */
#include "framework/architecture_locator.h"
#include "garage/truck_manager.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_renderer.h"
#include "framework/log_utils.h"
#include "framework/timer.h"
#include "garage/truck.h"
#include "garage/truck_events.h"
#include "garage/truck_func.h"
#include "garage/truck_guard.h"
#include "garage/truck_main_panel.h"
#include "garage/truck_queries.h"
#include "garage/truck_resource_load_controller.h"
#include "garage/truck_root.h"
#include "resources/resource_paths.h"
#include "resources/template_asset.h"
#include "services/platform.h"
#include "ui/camera_controller.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Framework::UIKit;

Tavol::Framework::IArchitecture* TruckManager::GetArchitecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

void TruckManager::SetTruckRoot(TruckRoot* root) { mTruckRoot = Engine::Handle<TruckRoot>(root); }

// Gives null for a root already marked as destroyed, even if the handle still finds it, so callers
// need just one null check.
TruckRoot* TruckManager::GetTruckRoot() const {
    TruckRoot* root = mTruckRoot.Get();
    return root && !root->IsDestroyed() ? root : nullptr;
}

TruckMainPanel* TruckManager::GetTruckMainPanelScript() const {
    return UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
}

// A call during a running set-up stops that routine and begins anew; the callback given to the
// stopped one is not called. The panel's types are registered before the routine starts, because
// it opens the panel from a template.
void TruckManager::Init(std::function<void()> onFinished) {
    if (mInitRunning) {
        LogUtils::LogWarning("TruckManager.Init: a set-up was still running; it starts again");
        StopRoutine(mInitRoutine);
    }
    TruckMainPanel::RegisterTypes();
    mInitRunning = true;
    mInitRoutine = StartRoutine(IEInit(std::move(onFinished)));
}

Engine::Routine TruckManager::IEInit(std::function<void()> onFinished) {
    Engine::WaitUntil rootPresent([this] { return GetTruckRoot() != nullptr; });
    co_await rootPresent;
    co_await Engine::NextFrame{};

    // These two cameras stay off while the garage shows; TruckMainPanel::OnStartGame turns them on
    // again.
    if (CameraController* cameras = CameraController::Instance()) {
        if (Engine::Camera* bg = cameras->BgCamera.Get()) bg->SetEnabled(false);
        if (Engine::Camera* game = cameras->GameCamera.Get()) game->SetEnabled(false);
    }
    if (sQualityStep) sQualityStep();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    // Must be read before InitCurTruck and CheckDownloadNextCar, which both work from mCurTruckId.
    // Without an architecture it is vehicle 1.
    mCurTruckId = architecture ? architecture->SendQuery(GetCurTruckIndexQuery{}) : 1;
    SetDefaultViewImmediately();
    UIKit::OpenPanel(TemplateRes::TRUCK_MAIN_PANEL, Tavol::Framework::UILevel::NavigationPanelLower,
                     Tavol::Framework::PanelOpenAction::Normal, "common.ab", nullptr);
    co_await Engine::NextFrame{};

    TruckMainPanel* mainPanel = GetTruckMainPanelScript();
    if (!mainPanel) LogUtils::LogError("TruckManager: the garage main panel did not open");
    TruckGuard("TruckManager.InitCurTruck", [this] { InitCurTruck(); });
    co_await Engine::NextFrame{};

    if (architecture) architecture->SendEvent(TruckEnterEvent{});
    // Looked up again instead of reusing the earlier pointer, as the panel may have closed during
    // the frame in between.
    if ((mainPanel = GetTruckMainPanelScript())) mainPanel->Enter();
    co_await Engine::NextFrame{};

    // Cleared before the callback, so that onFinished may call Init again without this routine
    // being taken for one still running and stopped.
    mInitRunning = false;
    if (onFinished) onFinished();
    TruckGuard("TruckManager.CheckDownloadNextCar", [this] { CheckDownloadNextCar(); });
}

void TruckManager::SetDefaultViewImmediately() {
    TruckRoot* root = GetTruckRoot();
    Engine::Camera* camera = root ? root->TruckCamera : nullptr;
    if (!camera) return;
    camera->SetEnabled(true);  // a level played from this garage switched it off
    // Until vehicles carry their own camera areas every vehicle is framed
    // from the same spot, a little above and in front of the workshop centre.
    camera->GetTransform().SetLocalPosition({0.0f, 2.6f, -7.0f});
    camera->GetTransform().SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
    camera->SetFieldOfView(78.0f);
}

void TruckManager::InitCurTruck() {
    TruckRoot* root = GetTruckRoot();
    if (!root || !root->CarEntity) return;
    // Init can run more than once on the same root, so whatever hangs under CarEntity is removed
    // before a vehicle is added.
    for (size_t i = 0; i < root->CarEntity->ChildCount(); ++i) Engine::Destroy(root->CarEntity->Child(i));
    // The vehicle's template from its bundle, brought to its recorded state.
    RegisterTruckViewComponents();
    Engine::GameObject* truck = Tavol::Framework::InstantiateTemplate(
        TruckFunc::GetTruckAssetPath(mCurTruckId), TruckFunc::GetTruckAssetBundleName(mCurTruckId), root->CarEntity);
    if (truck) {
        truck->SetName("Truck_" + std::to_string(mCurTruckId));
        // A template without a Truck component is logged but stays in the scene; the plain body
        // below is only for a template that could not be created.
        if (Truck* view = truck->GetComponent<Truck>()) view->InitTruck(mCurTruckId);
        else LogUtils::LogError("TruckManager: the template of vehicle " + std::to_string(mCurTruckId) + " has no Truck");
        return;
    }
    // Without its bundle a plain body stands in for the current vehicle.
    truck = root->CarEntity->CreateChild("Truck_" + std::to_string(mCurTruckId));
    truck->GetTransform().SetLocalPosition({0.0f, 0.9f, 0.0f});
    auto* body = truck->AddComponent<Engine::MeshRenderer>();
    body->mesh = Engine::Mesh::Box({2.2f, 1.4f, 4.4f});
    auto material = std::make_shared<Engine::Material>();
    material->SetColor("_Color", Engine::Color{0.80f, 0.33f, 0.22f, 1.0f});
    body->SetMaterial(std::move(material));
}

// Fetches ahead only for a vehicle that has a row and only in network state 1. In state 2, where
// the new-vehicle button asks the player first, nothing is started. With vehicle 1 current it
// looks at vehicle 2.
void TruckManager::CheckDownloadNextCar() {
    const int next = mCurTruckId + 1;
    TruckFunc* func = TruckFunc::Instance();
    if (!func || !func->GetTruckRegionDataFromExcel(next)) return;
    if (GetTruckDownloadNetState() != 1) return;
    TruckResourceLoadController* loader = TruckResourceLoadController::Instance();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!loader || !architecture) return;
    // A bundle that is not there counts as missing only if its row has an address to fetch it
    // from. The update query is asked only when this is false, and can start the download by
    // itself.
    const bool missing = loader->CheckTruckAssetBundleIsNeedDownloadByTruckId(next) &&
                         !func->GetTruckRegionDataFromExcel(next)->abUrl.empty();
    if (missing || architecture->SendQuery(IsNeedTruckAssetBundleUpdateQuery(next))) {
        loader->DownloadTruckAssetBundleByTruckId(next, TruckDownloadType::Auto);
    }
}

}  // namespace Tavol::Common

namespace Tavol::Common {

// The camera jumps to its place at once; seconds only delays onEnd. Without a callback no timer is
// made. The timer's function holds the callback alone, not the manager.
void TruckManager::SetDefaultView(float seconds, std::function<void()> onEnd) {
    SetDefaultViewImmediately();
    if (!onEnd) return;
    auto timer = Tavol::Framework::Timer::AddTimer(seconds);
    Tavol::Framework::TimerExtend::OnCompleted(timer, [onEnd = std::move(onEnd)] { onEnd(); });
}

// Updates the id only; the vehicle in the scene stays until InitCurTruck runs. Without an
// architecture the old id is kept, whereas the set-up falls back to 1.
void TruckManager::RefreshTruckManager() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    mCurTruckId = architecture ? architecture->SendQuery(GetCurTruckIndexQuery{}) : mCurTruckId;
}

TruckCameraData TruckManager::GetCurTruckSceneCameraParamData() const {
    TruckRoot* root = GetTruckRoot();
    Engine::Camera* camera = root ? root->TruckCamera : nullptr;
    if (!camera) return {};
    // Until the garage has its camera rig the camera stands for its own
    // target, at no distance from it.
    const glm::vec3 position = camera->GetTransform().LocalPosition();
    const glm::vec3 euler = camera->GetTransform().LocalEulerAngles();
    // The values go in by position: height, depth, distance, pitch, yaw, field of view. Right
    // after the default view that is about 2.6, -7, 0, 12, 0 and 78; the sideways position is not
    // passed on.
    return TruckCameraData{position.y, position.z, 0.0f, euler.x, euler.y, camera->FieldOfView()};
}

}  // namespace Tavol::Common
