#pragma once
// TruckManager: runs the garage scene ("Truck"), the game's hall. Every entry
// into the garage sets the scene up over successive frames (Init):
//   1. waits until the garage's root has handed itself over, then one frame;
//   2. switches the background and game cameras off, applies the garage's
//      quality (30 fps, render scale by device level), takes the current
//      vehicle, puts the camera on its default view and opens the garage
//      main panel;
//   3. builds the current vehicle in the workshop and gives the main panel
//      the camera rig;
//   4. sends TruckEnterEvent and lets the main panel Enter;
//   5. runs onFinished, then starts the next vehicle's bundle download when
//      one is due.
// It owns the vehicle shown and the camera rig (the camera target
// "CameraTarget" under the root's camera rig, the camera its first child at
// local (0, 0, -distance)), moves the camera between poses (at once, or with
// six tweens that hold the click block), answers which refit group the
// player works on, plays the delivery of a finished vehicle and swaps the
// vehicle in the workshop. It keeps no progress of its own. While it lives
// it answers the garage's commands and queries (TruckGarageHost,
// garage/data/truck_garage_host.h): it installs that host when it is made and
// takes it out when it is destroyed.
//
// A scene singleton kept across scene switches. Frame loop only.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/render/camera.h"
#include "engine/anim/routine.h"
#include "engine/anim/tween_ease.h"
#include "framework/architecture.h"
#include "framework/scene_singleton.h"
#include "garage/data/truck_config.h"
#include "garage/data/truck_model.h"

namespace Tavol::Framework {
class UIPanel;
}  // namespace Tavol::Framework

namespace Tavol::Common {

class Truck;
class TruckGarageHost;
class TruckRoot;
class TruckMainPanel;

class TruckManager final : public Tavol::Framework::SceneSingleton<TruckManager> {
public:
    static constexpr float DefaultFov = 78.0f;
    static constexpr const char* kDeliverClipPrefix = "deliverCameraAni";

    static Tavol::Framework::IArchitecture* GetArchitecture();

    void OnSingletonInit() override;
    // The device-quality step of entering the garage (low frame rate, render
    // scale by performance level). It lives with the application's quality
    // settings, which install it; unset, the step is skipped.
    static void SetSceneQualityStep(std::function<void()> step) { sQualityStep = std::move(step); }
    // The render scale the garage uses at a device performance level
    // (GameQuality's DevicePerformanceLevel as an int: 3 High, 4 Ultra).
    static float RenderScaleForPerformanceLevel(int level);

    void Init(std::function<void()> onFinished);

    // The garage root hands itself over when its scenery is built.
    void SetTruckRoot(TruckRoot* root);
    TruckRoot* GetTruckRoot() const;
    // The camera rig of the root handed over (null while none).
    Engine::Transform* CameraTarget() const;
    Engine::Camera* TruckCamera() const;

    void RefreshTruckManager();
    void CheckTruckSceneQuality();
    void InitCurTruck();
    void RefreshDefaultCameraArea(int truckId);
    void SetDefaultViewImmediately();
    void InitCameraArea();
    void SetWaitTruckView();
    // Tweens the camera to the default pose; onEnd when it has arrived.
    void SetDefaultView(float duration, Engine::Ease ease, std::function<void()> callback);
    void SetDefaultView(float duration, std::function<void()> callback) {
        SetDefaultView(duration, Engine::Ease::InSine, std::move(callback));
    }
    void TruckCameraMove(float high, float z, float distance, float rotationX, float rotationY, float rotationZ,
                         float fov, float duration, Engine::Ease ease, std::function<void()> callback);
    void TruckCameraMove(const TruckCameraData& data, float duration, Engine::Ease ease,
                         std::function<void()> callback);
    TruckCameraData GetCurTruckSceneCameraParamData() const;

    std::vector<int> GetCurRefitGroup(bool isIgnoreUIAnim);
    // (step id, record) of the step bought last; (1, none) without records.
    // Throws TruckConfigError "truckId not in TruckPerVehicleDatasDic" when
    // the current vehicle has no record.
    std::pair<int, const TruckPerStepData*> GetTruckVehicleLastStepData();
    TruckPerVehicleData& GetTruckVehicleData(int truckId);
    bool IsRefitPanelNextShowNeedPlayAnimation();

    // Plays the vehicle's delivery camera clip on the garage's delivery
    // camera rig (the root's truckCameraRoot) and announces its end with
    // TruckDeliverAniEndEvent after the clip's length; the click block is
    // held meanwhile. Without a clip the end comes on the next tick.
    void ShowDeliverCameraMove(std::shared_ptr<Engine::AnimationClip> deliverAnimation, int stepId);
    void CheckDownloadNextCar();
    void ClearTruckWorkShop();
    void LoadOneVehicleByTruckId(int truckId);
    void OpenNewRefitPanel();
    TruckMainPanel* GetTruckMainPanelScript() const;
    Tavol::Framework::UIPanel* GetTruckRefitPanelScript() const;

    // --- State ---
    int CurTruckId() const { return mCurTruckId; }
    Truck* CurTruck() const;
    float DefaultHigh = 1.54f;
    float DefaultZ = 1.94f;
    float DefaultDistance = 7.51f;
    glm::vec3 DefaultRotation() const { return _defaultRotation; }
    bool IsInitRunning() const { return mInitRunning; }
    // 0 no network, 1 Wi-Fi or wired, 2 carrier data.
    static int GetTruckDownloadNetState();

protected:
    void OnDestroy() override;

private:
    Engine::Routine IEInit(std::function<void()> onFinished);
    Truck* BuildVehicle(int truckId);
    void ChangeBlock(int delta);

    static inline std::function<void()> sQualityStep;
    Engine::Handle<TruckRoot> truckRoot;
    Engine::Handle<Engine::Camera> mTruckCamera;
    Engine::Handle<Engine::Transform> mTruckCameraParentTrans;
    int mCurTruckId = 0;
    Engine::Handle<Truck> mCurTruck;
    glm::vec3 _defaultRotation{6.639f, 147.433f, 0.0f};
    Engine::Handle<TruckMainPanel> truckMainPanel;
    Engine::RoutineHandle mInitRoutine{};
    bool mInitRunning = false;
    const TruckGarageHost* mGarageHost = nullptr;  // the host this manager installed
};

}  // namespace Tavol::Common
