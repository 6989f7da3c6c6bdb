#pragma once
// The three shared cameras of the game, named once in the scene that holds
// the controller: BgCamera draws the background layer, GameCamera the puzzle
// layer, UICamera the panel canvas. ScrewMainCamera, on the main camera, puts
// the background and game cameras in the main camera's overlay stack when it
// starts, so the main camera renders first, then the background, then the game.
#include "engine/render/camera.h"
#include "framework/scene_singleton.h"

namespace Tavol::Common {

class CameraController : public Framework::SceneSingleton<CameraController> {
public:
    Engine::Handle<Engine::Camera> BgCamera;
    Engine::Handle<Engine::Camera> GameCamera;
    Engine::Handle<Engine::Camera> UICamera;
};

class ScrewMainCamera : public Engine::Component {
public:
    Engine::Camera* MainCamera() const { return mMainCamera.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Handle<Engine::Camera> mMainCamera;
};

}  // namespace Tavol::Common
