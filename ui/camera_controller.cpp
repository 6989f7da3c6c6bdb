/*
 * Caches the object's own camera on waking and, on start, appends the shared overlay cameras to
 * its stack.
 */
#include "ui/camera_controller.h"

#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

void ScrewMainCamera::Awake() { mMainCamera = GetGameObject().GetComponent<Engine::Camera>(); }

void ScrewMainCamera::Start() {
    Engine::Camera* main = mMainCamera.Get();
    if (!main) {
        LogUtils::LogError("ScrewMainCamera needs a Camera on its own object; add one before it");
        return;
    }
    CameraController* controller = CameraController::Instance();
    auto& stack = main->OverlayCameras();
    // Background comes before game here, and a camera already stacked is skipped, so it keeps its
    // earlier position.
    for (Engine::Camera* camera : {controller->BgCamera.Get(), controller->GameCamera.Get()}) {
        if (camera && !main->StackContains(camera)) stack.emplace_back(camera);
    }
}

}  // namespace Tavol::Common
