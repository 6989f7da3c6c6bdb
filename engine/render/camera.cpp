/*
 * Tracks enabled cameras in a shared registry and builds the renderer's snapshot of each. OnEnable
 * appends and OnDisable removes, so a camera that is switched off and on again moves to the end.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace Engine {
namespace {

std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

int NextCameraId() {
    static int next = 1;
    // Ids start at 1 and count up, so they stay clear of kOverlayCanvas (-1).
    return next++;
}

}  // namespace

Camera::Camera() {
    mDesc.id = NextCameraId();
}

bool Camera::StackContains(const Camera* camera) const {
    return std::any_of(mStack.begin(), mStack.end(), [camera](const Handle<Camera>& h) { return h.Get() == camera; });
}

RenderCamera Camera::Describe() const {
    // Fills in a copy; mDesc itself never receives the name, pose or enabled state.
    RenderCamera c = mDesc;
    c.name = GetGameObject().Name();
    c.position = GetTransform().Position();
    c.rotation = GetTransform().Rotation();
    c.enabled = IsActiveAndEnabled();
    return c;
}

std::vector<Camera*> Camera::ActiveCameras() { return Registry(); }

void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() { std::erase(Registry(), this); }

}  // namespace Engine
