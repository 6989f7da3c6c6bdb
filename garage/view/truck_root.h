#pragma once
// The garage scene ("Truck") and its root. The scene holds the garage
// building (warehouseRoot: "Environment" receives the decoration loaded at
// start, "TruckCamera" is the camera rig with "CameraTarget" and the camera
// as its first child), the outside (warehouseOutSideRoot, receives
// "Out.prefab" of "truck_house_outside.ab"), the vehicle stand
// (warehouseCarRoot: "Particle", "Light", "Entity" under which the shown
// vehicle is instantiated) and the delivery camera rig (truckCameraRoot: an
// Animation the vehicles' delivery clips play on, and "DeliverCamera", off
// until a clip switches it on).
//
// When the root starts it runs its build routine on the frame loop: two
// frames, the decoration; one frame, the outside; then it hands itself to
// TruckManager, so the manager never sees a garage without its scenery.
// TruckLoadEvent runs the routine again. A missing template is logged and
// the hand-over still happens.
#include <memory>
#include <string_view>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/render/material.h"
#include "engine/anim/routine.h"
#include "engine/scene/scene.h"
#include "framework/architecture.h"
#include "framework/easy_event.h"

namespace Tavol::Common {

class TruckRoot : public Engine::Component, public virtual Tavol::Framework::ICanRegisterEvent {
public:
    static constexpr std::string_view kSceneName = "Truck";
    static constexpr std::string_view kRootName = "TruckRoot";
    static constexpr std::string_view kDeliverCameraName = "DeliverCamera";

    // --- Authored in the scene
    std::shared_ptr<Engine::Material> dissolveMat;
    std::string truckVolume;  // post-processing profile name; not read
    Engine::Handle<Engine::Camera> baseCamera;
    Engine::GameObject* warehouseRoot = nullptr;
    Engine::GameObject* warehouseOutSideRoot = nullptr;
    Engine::GameObject* warehouseCarRoot = nullptr;
    Engine::GameObject* truckCameraRoot = nullptr;
    // --- Found when the root is created
    Engine::GameObject* mWarehouseDecoration = nullptr;
    Engine::GameObject* mCarParticle = nullptr;
    Engine::GameObject* mCarLight = nullptr;
    Engine::GameObject* CarEntity = nullptr;
    Engine::GameObject* mov1ParticleObj = nullptr;
    Engine::GameObject* mov2ParticleObj = nullptr;
    Engine::GameObject* truckHouseCameraObj = nullptr;
    // The garage camera (the first child of "CameraTarget").
    Engine::Camera* TruckCamera = nullptr;
    // The delivery shot's camera under truckCameraRoot.
    Engine::Camera* DeliverCamera = nullptr;

    Tavol::Framework::IArchitecture* GetArchitecture() const override;

    // Builds the root and the scene's authored hierarchy into the scene being made.
    static TruckRoot* Build(Engine::Scene& scene);

    Engine::GameObject* GetCarEntity() const { return CarEntity; }
    Engine::GameObject* GetTruckHouseCameraObj() const { return truckHouseCameraObj; }
    void WarehouseActive(bool active);
    void WarehouseOutSideActive(bool active);
    void LoadWareHouseCar() {}
    // The children found by name (the first steps of the root's creation).
    void FindChildren();
    // Times the build routine has handed the root over.
    int HandOvers() const { return mHandOvers; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine IEBuild();

    Tavol::Framework::UnRegisterHandle mLoadHandle;
    int mHandOvers = 0;
};

// Registers the "Truck" scene with the scene manager, so that switching to
// it (SceneManagerInstance.SwitchSceneAsync("Truck")) builds the garage.
void RegisterTruckScene(Engine::SceneManager& scenes);

}  // namespace Tavol::Common
