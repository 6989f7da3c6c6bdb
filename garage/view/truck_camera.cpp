/*
 * Stacks one camera on another as an overlay and keeps a handle to the main camera found on its
 * own object.
 */
#include "garage/view/truck_camera.h"

namespace Tavol::Common {

void TruckCamera::SetBaseCamera(Engine::Camera* baseCamera) {
    Engine::Camera* camera = truckCamera.Get();
    // Calling again with the same base changes nothing; without the StackContains test the overlay
    // would be listed twice.
    if (!baseCamera || !camera || baseCamera->StackContains(camera)) return;
    baseCamera->OverlayCameras().push_back(Engine::Handle<Engine::Camera>(camera));
}

void TruckMainCamera::Awake() { mMainCamera = Engine::Handle<Engine::Camera>(GetGameObject().GetComponent<Engine::Camera>()); }

}  // namespace Tavol::Common
