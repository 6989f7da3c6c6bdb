/*
 * Runs the garage scene: it sets up the camera rig, builds the current vehicle, moves the camera
 * and answers the requests of other garage code. Init starts a routine that waits for a TruckRoot,
 * places the camera, opens the main panel, builds the vehicle and then reports completion. Two
 * small host objects forward calls from the vehicle view and from the commands and queries to the
 * manager and the main panel. Camera methods share the Default values filled by
 * RefreshDefaultCameraArea, and the vehicle methods share mCurTruckId and mCurTruck. Timed camera
 * work raises the UI click block when it starts and lowers it when it ends.
 */
#include "framework/architecture_locator.h"
#include "garage/view/truck_manager.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "framework/timer_manager.h"
#include "garage/panels/story_panel.h"
#include "garage/view/truck.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_garage_host.h"
#include "garage/data/truck_guard.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/data/truck_queries.h"
#include "garage/data/truck_resource_load_controller.h"
#include "garage/view/truck_root.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "resources/template_asset.h"
#include "ui/camera_controller.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Framework::UIKit;

namespace {

// What the vehicle view asks of the garage, answered by the manager and the
// main panel.
class GarageViewHost final : public TruckViewHost {
public:
    void SetWaitTruckView() override {
        if (TruckManager* manager = TruckManager::Instance()) manager->SetWaitTruckView();
    }
    void RefreshDefaultCameraArea(int truckId) override {
        if (TruckManager* manager = TruckManager::Instance()) manager->RefreshDefaultCameraArea(truckId);
    }
    // A caller may be waiting for onEnd, so it runs at once when there is no manager to perform
    // the move. TruckCameraMove below keeps the same rule.
    void SetDefaultView(float seconds, Engine::Ease ease, std::function<void()> onEnd) override {
        if (TruckManager* manager = TruckManager::Instance()) {
            manager->SetDefaultView(seconds, ease, std::move(onEnd));
        } else if (onEnd) {
            onEnd();
        }
    }
    void TruckCameraMove(const TruckCameraData& pose, float seconds, Engine::Ease ease,
                         std::function<void()> onEnd) override {
        if (TruckManager* manager = TruckManager::Instance()) {
            manager->TruckCameraMove(pose, seconds, ease, std::move(onEnd));
        } else if (onEnd) {
            onEnd();
        }
    }
    void ShowDeliverCameraMove(std::shared_ptr<Engine::AnimationClip> clip, int stepId) override {
        if (TruckManager* manager = TruckManager::Instance()) manager->ShowDeliverCameraMove(std::move(clip), stepId);
    }
    TruckCameraData CurrentCameraPose() const override {
        TruckManager* manager = TruckManager::Instance();
        return manager ? manager->GetCurTruckSceneCameraParamData() : TruckCameraData{};
    }
    // Returning false means that nothing was started and neither callback will run from here, so
    // the caller has to carry on by itself. The callbacks are moved out only after the panel is
    // known to exist.
    bool ScreenDark(float duration, float hold, std::function<void()> darkCallback, std::function<void()> endCallback,
                    float firstDelay) override {
        TruckManager* manager = TruckManager::Instance();
        TruckMainPanel* panel = manager ? manager->GetTruckMainPanelScript() : nullptr;
        if (!panel) return false;
        panel->ScreenDark(duration, hold, std::move(darkCallback), std::move(endCallback), firstDelay);
        return true;
    }
    void OpenStory(int truckId, const std::string& storyId, std::function<void()> onClose) override {
        auto data = std::make_shared<StoryPanelData>();
        data->truckId = truckId;
        data->storyId = storyId;
        // Copied rather than moved, because the failure path below still needs onClose when the
        // panel does not open.
        data->closeCallback = onClose;
        if (UIKit::OpenPanel(TemplateRes::STORY_PANEL, Tavol::Framework::UILevel::Guide,
                             Tavol::Framework::PanelOpenAction::Normal, "common.ab", data)) {
            return;
        }
        // The hall waits for this dialogue's end to show itself: without the
        // dialogue it shows now.
        LogUtils::LogError("TruckManager: the dialogue " + storyId + " cannot open; the hall shows without it");
        TruckManager* manager = TruckManager::Instance();
        if (TruckMainPanel* panel = manager ? manager->GetTruckMainPanelScript() : nullptr) {
            if (!panel->IsContentShown()) panel->ShowMainUI();
        }
        // Reached only when the story panel did not open, so the panel's own closeCallback and
        // this call do not both come from one successful opening.
        if (onClose) onClose();
    }
};

// What the garage's commands and queries ask of the garage, answered by the
// manager that installed it and by the main panel.
class GarageProgressHost final : public TruckGarageHost {
public:
    // The host is shared with TruckGarageHost and can be held there independently of the manager,
    // so it keeps a handle and looks the manager up on each call instead of keeping a bare
    // pointer.
    explicit GarageProgressHost(TruckManager& manager) : mManager(&manager) {}

    void RefreshCurTruck() override {
        if (TruckManager* manager = Manager()) manager->RefreshTruckManager();
    }
    void SetDefaultView(float seconds, std::function<void()> onEnd) override {
        if (TruckManager* manager = Manager()) {
            manager->SetDefaultView(seconds, std::move(onEnd));
        } else if (onEnd) {
            onEnd();  // no camera to move
        }
    }
    TruckCameraData CurCameraPose() const override {
        const TruckManager* manager = Manager();
        return manager ? manager->GetCurTruckSceneCameraParamData() : TruckCameraData{};
    }
    bool IsMainPanelOpen() const override {
        const TruckManager* manager = Manager();
        return manager && manager->GetTruckMainPanelScript();
    }
    // False tells the caller that there was no main panel to open the refit panel through; true
    // means that the request was handed on, not that the panel is already visible.
    bool OpenRefitPanel(TruckRefitPanelOpenType openType) override {
        const TruckManager* manager = Manager();
        TruckMainPanel* panel = manager ? manager->GetTruckMainPanelScript() : nullptr;
        if (!panel) return false;
        panel->OpenTruckRefitPanel(openType);
        return true;
    }

private:
    // The manager while it lives (a destroyed one counts as gone at once).
    TruckManager* Manager() const {
        TruckManager* manager = mManager.Get();
        return manager && !manager->IsDestroyed() ? manager : nullptr;
    }

    Engine::Handle<TruckManager> mManager;
};

// Seconds to whole milliseconds, ties to even.
int Milliseconds(float seconds) { return static_cast<int>(std::nearbyint(static_cast<double>(seconds) * 1000.0)); }

}  // namespace

Tavol::Framework::IArchitecture* TruckManager::GetArchitecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

void TruckManager::OnSingletonInit() {
    auto host = std::make_shared<GarageProgressHost>(*this);
    // The raw pointer is taken before the move empties host. It does not own the object; OnDestroy
    // passes it to Remove to name the host that this manager installed.
    mGarageHost = host.get();
    TruckGarageHost::Install(std::move(host));
}

void TruckManager::OnDestroy() {
    TruckGarageHost::Remove(mGarageHost);
    mGarageHost = nullptr;
    SceneSingleton::OnDestroy();
}

int TruckManager::GetTruckDownloadNetState() { return TruckResourceLoadController::GetTruckDownloadNetState(); }

// Levels 3 and 4 have their own scale and every other value, including an unknown or negative one,
// falls to 0.7. The result is a fraction of full resolution, so 0.75 turns a 1000 pixel side into
// 750.
float TruckManager::RenderScaleForPerformanceLevel(int level) {
    switch (level) {
        case 3: return 0.75f;  // High
        case 4: return 0.8f;   // Ultra
        default: return 0.7f;
    }
}

// --- The rig ---------------------------------------------------------------------

void TruckManager::SetTruckRoot(TruckRoot* root) {
    truckRoot = Engine::Handle<TruckRoot>(root);
    // Both camera handles are cleared before any check, so a null root or an incomplete rig leaves
    // them empty instead of pointing into the previous garage.
    mTruckCameraParentTrans = {};
    mTruckCamera = {};
    if (!root) return;
    Engine::GameObject* rig = root->truckHouseCameraObj;
    Engine::GameObject* target = rig ? rig->Find("CameraTarget") : nullptr;
    if (!target) {
        LogUtils::LogError("TruckManager: the garage has no camera target under its camera rig");
        return;
    }
    mTruckCameraParentTrans = Engine::Handle<Engine::Transform>(&target->GetTransform());
    // The rig relies on child order: the camera has to sit on the first child of CameraTarget.
    // Since the camera hangs under the target, turning the target swings the camera around it, and
    // the camera's local z is its distance from it.
    Engine::GameObject* first = target->ChildCount() > 0 ? target->Child(0) : nullptr;
    Engine::Camera* camera = first ? first->GetComponent<Engine::Camera>() : nullptr;
    if (!camera) LogUtils::LogError("TruckManager: the camera target's first child carries no camera");
    mTruckCamera = Engine::Handle<Engine::Camera>(camera);
}

// A root already marked destroyed counts as absent even if its handle still resolves. CameraTarget
// and TruckCamera go through this check, so they return null as soon as the garage is gone.
TruckRoot* TruckManager::GetTruckRoot() const {
    TruckRoot* root = truckRoot.Get();
    return root && !root->IsDestroyed() ? root : nullptr;
}

Engine::Transform* TruckManager::CameraTarget() const { return GetTruckRoot() ? mTruckCameraParentTrans.Get() : nullptr; }
Engine::Camera* TruckManager::TruckCamera() const { return GetTruckRoot() ? mTruckCamera.Get() : nullptr; }
Truck* TruckManager::CurTruck() const { return mCurTruck.Get(); }

TruckMainPanel* TruckManager::GetTruckMainPanelScript() const {
    return UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
}

Tavol::Framework::UIPanel* TruckManager::GetTruckRefitPanelScript() const {
    return UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL);
}

// Calls must come in pairs of +1 and -1, since this changes a count: two overlapping camera moves
// raise it by two, and clicks stay blocked until both have ended. ShowDeliverCameraMove lowers the
// count directly on UIRoot and must pass the same second argument as here.
void TruckManager::ChangeBlock(int delta) {
    if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(delta, 4);
}

// --- Set-up ----------------------------------------------------------------------

void TruckManager::Init(std::function<void()> onFinished) {
    if (mInitRunning) {
        LogUtils::LogWarning("TruckManager.Init: a set-up was still running; it starts again");
        // The stopped routine owns the earlier onFinished, so that callback is dropped and only
        // the one from the newest Init call will run.
        StopRoutine(mInitRoutine);
    }
    TruckMainPanel::RegisterTypes();
    RegisterTruckViewComponents();
    // The view host is set before the routine starts, because the vehicle built in InitCurTruck
    // may ask it for camera moves, stories and screen fades.
    Truck::SetHost(std::make_shared<GarageViewHost>());
    mInitRunning = true;
    mInitRoutine = StartRoutine(IEInit(std::move(onFinished)));
}

// The order of the steps matters. The current id is read before the camera area and the vehicle
// that depend on it, and the main panel is opened a frame before its handle is fetched. onFinished
// is taken by value so that it lives in the routine across the waits.
Engine::Routine TruckManager::IEInit(std::function<void()> onFinished) {
    Engine::WaitUntil rootPresent([this] { return GetTruckRoot() != nullptr; });
    co_await rootPresent;
    co_await Engine::NextFrame{};

    if (CameraController* cameras = CameraController::Instance()) {
        // The garage renders through its own camera, which SetDefaultViewImmediately enables a few
        // lines further on, so the background and game cameras are switched off first.
        if (Engine::Camera* bg = cameras->BgCamera.Get()) bg->SetEnabled(false);
        if (Engine::Camera* game = cameras->GameCamera.Get()) game->SetEnabled(false);
    }
    CheckTruckSceneQuality();
    RefreshTruckManager();
    TruckGuard("TruckManager.RefreshDefaultCameraArea", [this] { RefreshDefaultCameraArea(mCurTruckId); });
    TruckGuard("TruckManager.SetDefaultViewImmediately", [this] { SetDefaultViewImmediately(); });
    UIKit::OpenPanel(TemplateRes::TRUCK_MAIN_PANEL, Tavol::Framework::UILevel::NavigationPanelLower,
                     Tavol::Framework::PanelOpenAction::Normal, "common.ab", nullptr);
    co_await Engine::NextFrame{};

    // InitCurTruck hands the camera rig to the panel through this handle, so it has to be filled
    // before that call. A missing panel is logged and the set-up goes on without it.
    truckMainPanel = Engine::Handle<TruckMainPanel>(GetTruckMainPanelScript());
    if (!truckMainPanel.Get()) LogUtils::LogError("TruckManager: the garage main panel did not open");
    TruckGuard("TruckManager.InitCurTruck", [this] { InitCurTruck(); });
    co_await Engine::NextFrame{};

    // Sent after the vehicle step and before the panel's Enter, so listeners to this event run
    // while the panel has not yet entered.
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) architecture->SendEvent(TruckEnterEvent{});
    if (TruckMainPanel* panel = truckMainPanel.Get()) TruckGuard("TruckMainPanel.Enter", [panel] { panel->Enter(); });
    co_await Engine::NextFrame{};

    // Cleared before onFinished, so a callback that calls Init again starts a new set-up without
    // the warning and without stopping the routine it is running in.
    mInitRunning = false;
    if (onFinished) onFinished();
    TruckGuard("TruckManager.CheckDownloadNextCar", [this] { CheckDownloadNextCar(); });
}

void TruckManager::RefreshTruckManager() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    // Takes the current vehicle from the model through a query; with no architecture it falls back
    // to vehicle 1. This changes only the id, and the vehicle standing in the workshop stays as it
    // is.
    mCurTruckId = architecture ? architecture->SendQuery(GetCurTruckIndexQuery{}) : 1;
}

void TruckManager::CheckTruckSceneQuality() {
    // The frame rate, anti-aliasing and render scale belong to the
    // application's quality settings, which install this step.
    if (sQualityStep) sQualityStep();
}

// Returns null if there is no root, no CarEntity or no usable template. A failed build leaves
// mCurTruck untouched, so a caller that replaces a vehicle has to clear the workshop first, as
// LoadOneVehicleByTruckId does.
Truck* TruckManager::BuildVehicle(int truckId) {
    TruckRoot* root = GetTruckRoot();
    if (!root || !root->CarEntity) return nullptr;
    Engine::GameObject* vehicle = Tavol::Framework::InstantiateTemplate(
        TruckFunc::GetTruckAssetPath(truckId), TruckFunc::GetTruckAssetBundleName(truckId), root->CarEntity);
    Truck* truck = vehicle ? vehicle->GetComponent<Truck>() : nullptr;
    if (!truck) {
        LogUtils::LogError("TruckManager: vehicle " + std::to_string(truckId) + " cannot be built from " +
                           TruckFunc::GetTruckAssetBundleName(truckId) + "; the workshop stays empty");
        // An object was created but carries no Truck component; it is removed so that it does not
        // stay under CarEntity.
        if (vehicle) Engine::Destroy(vehicle);
        return nullptr;
    }
    // Set before InitTruck, so code that runs during the initialisation already finds the new
    // vehicle through CurTruck.
    mCurTruck = Engine::Handle<Truck>(truck);
    truck->InitTruck(truckId);
    return truck;
}

void TruckManager::InitCurTruck() {
    BuildVehicle(mCurTruckId);
    if (TruckMainPanel* panel = truckMainPanel.Get()) {
        // Runs even when the vehicle could not be built, so the panel still gets its camera
        // controls. The target and camera passed here may be null if the rig is incomplete.
        panel->InitCameraController(CameraTarget(), TruckCamera(), mCurTruckId);
    }
}

// --- Poses -----------------------------------------------------------------------

void TruckManager::RefreshDefaultCameraArea(int truckId) {
    if (truckId <= 0) return;
    TruckFunc* func = TruckFunc::Instance();
    if (!func) return;
    // The row must hold at least nine values, as indices up to 8 are read. For a row 1, 2, 0, 0,
    // 0, 0, 6, 10, 30 the target gets z 1 and height 2, the distance is 6 and the rotation is (10,
    // 30, 0). An id of 0 or below keeps the previous defaults.
    const std::vector<float> a = func->GetTruckCameraAreaData(truckId);
    DefaultZ = a[0];
    DefaultHigh = a[1];
    DefaultDistance = a[6];
    _defaultRotation = {a[7], a[8], 0.0f};
}

void TruckManager::SetDefaultViewImmediately() {
    RefreshDefaultCameraArea(mCurTruckId);
    Engine::Transform* target = CameraTarget();
    Engine::Camera* camera = TruckCamera();
    if (!target || !camera) return;
    camera->SetEnabled(true);  // a level played from this garage switched it off
    target->SetLocalPosition({0.0f, DefaultHigh, DefaultZ});
    target->SetLocalEulerAngles(_defaultRotation);
    // The camera sits behind the target on its local z axis, so a distance of 6 gives z = -6.
    // Height, depth and rotation belong to the target, and the camera itself carries only distance
    // and field of view.
    camera->GetTransform().SetLocalPosition({0.0f, 0.0f, -DefaultDistance});
    camera->SetFieldOfView(DefaultFov);
}

void TruckManager::InitCameraArea() {
    RefreshDefaultCameraArea(mCurTruckId);
    SetDefaultViewImmediately();
}

void TruckManager::SetWaitTruckView() {
    Engine::Transform* target = CameraTarget();
    Engine::Camera* camera = TruckCamera();
    TruckFunc* func = TruckFunc::Instance();
    if (!target || !camera || !func) return;
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    // The model is asked directly because mCurTruckId is a copy that is updated only by
    // RefreshTruckManager and LoadOneVehicleByTruckId.
    const int current = architecture ? architecture->SendQuery(GetCurTruckIndexQuery{}) : mCurTruckId;
    // The vehicle about to drive in is the one after the current (the index
    // advances only once it is accepted). With no vehicle after it (the last
    // one, or a one-vehicle garage) its own waiting pose stands in, and
    // without that the default view.
    std::optional<TruckCameraData> pose;
    for (int truckId : {current + 1, current}) {
        // With current 3 the loop tries 4 and then 3. An id without a region row is skipped, and
        // once a pose is found the remaining id is passed over. If the lookup leaves pose empty,
        // the next id gets its turn.
        if (pose || !func->GetTruckRegionDataFromExcel(truckId)) continue;
        TruckGuard("TruckManager.SetWaitTruckView", [&] { pose = func->GetTruckEnterWaitCameraDataByTruckId(truckId); });
    }
    if (!pose) {
        SetDefaultViewImmediately();
        return;
    }
    const glm::vec3 position = target->LocalPosition();
    // Only y and z come from the pose; x keeps its present value, unlike in the default view,
    // which sets it to 0.
    target->SetLocalPosition({position.x, pose->cameraTargetY, pose->cameraTargetZ});
    target->SetLocalRotation(Engine::Transform::EulerToQuat({pose->cameraTargetRotationX, pose->cameraTargetRotationY, 0.0f}));
    camera->GetTransform().SetLocalPosition({0.0f, 0.0f, -std::fabs(pose->mainCameraZ)});
    camera->SetFieldOfView(pose->cameraTargetFov);
}

// Uses the Default values as they stand and does not reload them, so RefreshDefaultCameraArea must
// have run for the vehicle that is to be shown. The field of view is not part of that row and
// comes from DefaultFov.
void TruckManager::SetDefaultView(float duration, Engine::Ease ease, std::function<void()> callback) {
    TruckCameraMove(DefaultHigh, DefaultZ, DefaultDistance, _defaultRotation.x, _defaultRotation.y,
                    _defaultRotation.z, DefaultFov, duration, ease, std::move(callback));
}

void TruckManager::TruckCameraMove(const TruckCameraData& data, float duration, Engine::Ease ease,
                                   std::function<void()> callback) {
    TruckCameraMove(data.cameraTargetY, data.cameraTargetZ, data.mainCameraZ, data.cameraTargetRotationX,
                    data.cameraTargetRotationY, 0.0f, data.cameraTargetFov, duration, ease, std::move(callback));
}

// Every animated move ends up in this overload. It runs separate tweens for the target's position
// and rotation, the camera's distance and the field of view, all with the same duration and ease,
// so they finish together.
void TruckManager::TruckCameraMove(float high, float z, float distance, float rotationX, float rotationY,
                                   float rotationZ, float fov, float duration, Engine::Ease ease,
                                   std::function<void()> callback) {
    Engine::Transform* target = CameraTarget();
    Engine::Camera* camera = TruckCamera();
    // This check stands before the block is raised: without a rig there is no tween to lower it
    // again, so the callback runs at once and the click count is left alone.
    if (!target || !camera) {
        if (callback) callback();
        return;
    }
    ChangeBlock(1);
    Engine::Tweens::MoveLocalX(*target, 0.0f, duration).SetEase(ease);
    Engine::Tweens::MoveLocalY(*target, high, duration).SetEase(ease);
    Engine::Tweens::MoveLocalZ(*target, z, duration).SetEase(ease);
    Engine::Tweens::Rotate(*target, {rotationX, rotationY, rotationZ}, duration, Engine::Tweens::RotateMode::Fast)
        .SetEase(ease);
    // The sign of distance does not matter: 6 and -6 both give z = -6. This lets a pose read by
    // GetCurTruckSceneCameraParamData, whose mainCameraZ is the raw local z, be passed back in
    // unchanged.
    Engine::Tweens::MoveLocalZ(camera->GetTransform(), -std::fabs(distance), duration).SetEase(ease);
    Engine::Handle<Engine::Camera> cameraHandle(camera);
    const float fromFov = camera->FieldOfView();
    Engine::Handle<TruckManager> self(this);
    Engine::Tweens::Float(fromFov, fov, duration,
                          [cameraHandle](float value) {
                              // The camera is looked up through its handle on each step, because
                              // the tween's function can outlive the camera it was made for.
                              if (Engine::Camera* c = cameraHandle.Get()) c->SetFieldOfView(value);
                          })
        .SetEase(ease)
        .SetLink(camera)
        .OnKill([self, callback = std::move(callback)] {
            if (TruckManager* manager = self.Get()) manager->ChangeBlock(-1);
            if (callback) TruckGuard("TruckManager camera move end", [&] { callback(); });
        });
}

// Reads the pose in the form TruckCameraMove accepts. The target's x and its z rotation are not
// stored, and a move back to this pose sets both to 0. Without a rig the result is a
// default-constructed pose, which a caller cannot tell from a real one by type.
TruckCameraData TruckManager::GetCurTruckSceneCameraParamData() const {
    Engine::Transform* target = CameraTarget();
    Engine::Camera* camera = TruckCamera();
    if (!target || !camera) return {};
    const glm::vec3 position = target->LocalPosition();
    const glm::vec3 euler = target->LocalEulerAngles();
    return TruckCameraData{position.y, position.z, camera->GetTransform().LocalPosition().z, euler.x, euler.y,
                           camera->FieldOfView()};
}

// --- Refit groups and records -------------------------------------------------

std::vector<int> TruckManager::GetCurRefitGroup(bool isIgnoreUIAnim) {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return {};
    // The qualified name is needed: inside the class, lookup would stop at this member and not
    // find the free function that takes the architecture.
    return Tavol::Common::GetCurRefitGroup(*architecture, isIgnoreUIAnim);
}

TruckPerVehicleData& TruckManager::GetTruckVehicleData(int truckId) {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    TruckModel* model = architecture ? architecture->GetModel<TruckModel>() : nullptr;
    // Any negative id means the current vehicle, so -1 with TruckIndex 2 looks up 2. An id of 0 is
    // not special and is looked up as given.
    const int id = truckId < 0 ? (model ? model->TruckIndex : 1) : truckId;
    TruckPerVehicleData* record = model ? model->GetVehicle(id) : nullptr;
    // Thrown for an unknown id and also when there is no architecture or model, because the method
    // returns a reference and has no empty result to give.
    if (!record) throw TruckConfigError("truckId not in TruckPerVehicleDatasDic");
    return *record;
}

std::pair<int, const TruckPerStepData*> TruckManager::GetTruckVehicleLastStepData() {
    const TruckPerVehicleData& record = GetTruckVehicleData(-1);
    const auto& steps = record.truckPerStepDatasDic;
    // With no step bought the id is 1 and the pointer null, so callers must test the pointer
    // before using it. Otherwise the pointer refers into the vehicle's own step list and should
    // not be kept across changes to it.
    if (steps.empty()) return {1, nullptr};
    const auto& last = steps.back();
    return {last.first, &last.second};
}

bool TruckManager::IsRefitPanelNextShowNeedPlayAnimation() {
    const TruckPerVehicleData& record = GetTruckVehicleData(-1);
    const auto& steps = record.truckPerStepDatasDic;
    // No step means nothing to animate. With steps 1, 3 and 2 bought in that order, the flag of
    // step 2 decides, and the answer is true while its animation is unfinished.
    if (steps.empty()) return false;
    // The step bought last, whatever its build id: steps of a group may be
    // bought in any order.
    return !steps.back().second.isUiAnimFinished;
}

// --- Delivery, download, workshop --------------------------------------------

void TruckManager::ShowDeliverCameraMove(std::shared_ptr<Engine::AnimationClip> deliverAnimation, int stepId) {
    ChangeBlock(1);
    const std::string clipName = std::string(kDeliverClipPrefix) + std::to_string(mCurTruckId);
    const int truckId = mCurTruckId;
    // Captures the ids by value and not the manager, so the event names the vehicle that was
    // delivered even if mCurTruckId changes while the clip plays. It also lowers the block raised
    // at the top, so each path below must run it once.
    auto announce = [truckId, stepId] {
        if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
            architecture->SendEvent(TruckDeliverAniEndEvent{truckId, stepId});
        }
        if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(-1, 4);
    };
    float seconds = 0.0f;
    TruckRoot* root = GetTruckRoot();
    Engine::Animation* player =
        root && root->truckCameraRoot ? root->truckCameraRoot->GetComponent<Engine::Animation>() : nullptr;
    if (!deliverAnimation) {
        LogUtils::LogError("TruckManager: vehicle " + std::to_string(truckId) +
                           " has no delivery camera clip; the delivery ends at once");
    } else if (!player) {
        LogUtils::LogError("TruckManager: the garage has no delivery camera player; the delivery ends at once");
    } else {
        // The shot starts as the garage camera sees the vehicle, so the cut
        // into it and back out of it does not jump.
        if (Engine::Camera* shot = root->DeliverCamera) {
            if (Engine::Camera* garage = TruckCamera()) {
                shot->SetFieldOfView(garage->FieldOfView());
                shot->SetCullingMask(garage->CullingMask());
                shot->SetBackgroundColor(garage->BackgroundColor());
            }
        }
        player->AddClip(deliverAnimation, clipName);
        // seconds stays 0 if the clip is missing, there is no player or Play refuses, and the
        // delivery then ends almost at once. A clip of 2.5 seconds gives a delay of 2500 ms, while
        // 0 is raised to 1 ms.
        if (player->Play(clipName)) seconds = deliverAnimation->length;
    }
    Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance();
    if (!timers) {
        // With no timer to wait on, the end is announced directly; otherwise the click block would
        // stay raised and listeners would not hear of the end.
        announce();
        return;
    }
    // A timer of 0 ms never runs: a clip of no length ends on the next tick.
    const int delay = std::max(1, Milliseconds(seconds));
    timers->SetTimeout([announce](const Tavol::Framework::TimerArgs&) { TruckGuard("TruckDeliverAniEndEvent", announce); },
                       this, delay);
}

// Prepares the vehicle after the current one: with mCurTruckId 3 it looks at 4. It ends quietly if
// that vehicle has no row, the network state is not 1, or a needed service is absent.
void TruckManager::CheckDownloadNextCar() {
    const int next = mCurTruckId + 1;
    TruckFunc* func = TruckFunc::Instance();
    const TruckRegionConfigData* row = func ? func->GetTruckRegionDataFromExcel(next) : nullptr;
    if (!row) return;
    if (GetTruckDownloadNetState() != 1) return;
    TruckResourceLoadController* loader = TruckResourceLoadController::Instance();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!loader || !architecture) return;
    // A missing bundle counts only if the row has an address to load from. If missing is true the
    // update query is not sent, since the condition below stops at the first true part.
    const bool missing = loader->CheckTruckAssetBundleIsNeedDownloadByTruckId(next) && !row->abUrl.empty();
    if (missing || architecture->SendQuery(IsNeedTruckAssetBundleUpdateQuery(next))) {
        loader->DownloadTruckAssetBundleByTruckId(next, TruckDownloadType::Auto);
    }
}

void TruckManager::ClearTruckWorkShop() {
    TruckRoot* root = GetTruckRoot();
    if (!root || !root->CarEntity) return;
    // Goes from the last child to the first, so with three children it visits 2, 1 and 0, and the
    // indices still to come stay valid if a child leaves the list when destroyed. The test reads i
    // before lowering it, which ends the loop properly for an unsigned index and for no children.
    for (size_t i = root->CarEntity->ChildCount(); i-- > 0;) Engine::Destroy(root->CarEntity->Child(i));
    mCurTruck = {};
}

void TruckManager::LoadOneVehicleByTruckId(int truckId) {
    // The old vehicle is cleared before the bundles are unloaded, because it may have been built
    // from one of them. It also empties mCurTruck, so a failed build does not leave the former
    // vehicle as the current one.
    ClearTruckWorkShop();
    TruckFunc* func = TruckFunc::Instance();
    const int count = func ? func->GetTotalTruckCount() : 0;
    {
        Tavol::Framework::ResourcesLoad& loader = Tavol::Framework::ResourcesLoad::Instance();
        for (int id = 1; id <= count; ++id) {
            // With three vehicles and truckId 2 this unloads bundles 1 and 3 and keeps the one
            // about to be used. Without TruckFunc the count is 0 and nothing is unloaded.
            if (id != truckId) loader.UnloadBundle(TruckFunc::GetTruckAssetBundleName(id), true);
        }
    }
    BuildVehicle(truckId);
    // Set after the build, so mCurTruckId still holds the former id while InitTruck runs. It takes
    // the new id even if the build failed, and the model's own index is not changed here.
    mCurTruckId = truckId;
}

void TruckManager::OpenNewRefitPanel() {
    UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, Tavol::Framework::UILevel::Panel,
                     Tavol::Framework::PanelOpenAction::Scale, "common.ab");
}

}  // namespace Tavol::Common
