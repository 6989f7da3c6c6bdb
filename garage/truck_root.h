#pragma once
// The garage scene ("Truck") and its root. Until the garage is modelled the
// scene is a plain workshop: a floor, a backdrop, a light, the garage camera
// and an empty CarEntity that receives the shown vehicle. The root hands
// itself to TruckManager when it starts.
#include <string_view>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace Tavol::Common {

class TruckRoot : public Engine::Component {
public:
    static constexpr std::string_view kSceneName = "Truck";
    static constexpr std::string_view kRootName = "TruckRoot";

    Engine::GameObject* CarEntity = nullptr;
    Engine::Camera* TruckCamera = nullptr;

    // Builds the root and its workshop into the scene being made.
    static TruckRoot* Build(Engine::Scene& scene);

protected:
    void Start() override;
};

// Registers the "Truck" scene with the scene manager, so that switching to
// it (SceneManagerInstance.SwitchSceneAsync("Truck")) builds the workshop.
void RegisterTruckScene(Engine::SceneManager& scenes);

}  // namespace Tavol::Common
