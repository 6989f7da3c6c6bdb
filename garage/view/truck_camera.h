#pragma once
// Two small components of the garage's cameras. TruckCamera sits on the
// garage camera's template: it names its camera and the lightmaps that go
// with it, and can join that camera to a base camera's overlay stack.
// TruckMainCamera sits on the garage's main camera and keeps it at hand.
#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/render/texture.h"

namespace Tavol::Common {

class TruckCamera : public Engine::Component {
public:
    Engine::Camera* GetTruckCamera() const { return truckCamera.Get(); }
    // Adds the garage camera to the base camera's overlay stack unless it is
    // already there.
    void SetBaseCamera(Engine::Camera* baseCamera);
    // Lightmaps travel with the template; nothing is applied here.
    void SetLightingMap() {}

    std::vector<std::shared_ptr<Engine::Texture>> lightmaps;
    Engine::Handle<Engine::Camera> truckCamera;
};

class TruckMainCamera : public Engine::Component {
public:
    Engine::Camera* MainCamera() const { return mMainCamera.Get(); }

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::Camera> mMainCamera;
};

}  // namespace Tavol::Common
