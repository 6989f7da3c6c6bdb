#pragma once
// Camera: a scene object's view for the renderer. Its transform gives the
// position and rotation (looking along its local +z); the fields say how it
// projects, what it clears and which layers it draws. Base cameras render in
// depth order; an Overlay camera renders only in the stack of a base camera,
// right after it, in stack order, without clearing colour. Screen-space-camera
// canvases draw with the camera they name, after its meshes.
#include <cstdint>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/render/render_camera.h"

namespace Engine {

enum class CameraRenderType { Base, Overlay };

class Camera : public Component {
public:
    Camera();

    bool Orthographic() const { return mDesc.projection == CameraProjection::Orthographic; }
    void SetOrthographic(bool on) {
        mDesc.projection = on ? CameraProjection::Orthographic : CameraProjection::Perspective;
    }
    float OrthographicSize() const { return mDesc.orthographicSize; }
    void SetOrthographicSize(float size) { mDesc.orthographicSize = size; }
    float FieldOfView() const { return mDesc.fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { mDesc.fieldOfView = degrees; }
    float Depth() const { return mDesc.depth; }
    void SetDepth(float depth) { mDesc.depth = depth; }
    uint32_t CullingMask() const { return mDesc.cullingMask; }
    void SetCullingMask(uint32_t mask) { mDesc.cullingMask = mask; }
    const Color& BackgroundColor() const { return mDesc.background; }
    void SetBackgroundColor(const Color& c) { mDesc.background = c; }
    void SetClear(bool color, bool depth) { mDesc.clearColor = color; mDesc.clearDepth = depth; }
    void SetClipPlanes(float nearClip, float farClip) { mDesc.nearClip = nearClip; mDesc.farClip = farClip; }

    CameraRenderType RenderType() const { return mRenderType; }
    void SetRenderType(CameraRenderType type) { mRenderType = type; }
    // Overlay cameras drawn after this base camera, in order.
    std::vector<Handle<Camera>>& OverlayCameras() { return mStack; }
    bool StackContains(const Camera* camera) const;

    // The id the renderer knows this camera by (render-camera listeners compare it).
    int RenderId() const { return mDesc.id; }
    // The renderer's view of it, from the current transform.
    RenderCamera Describe() const;

    // Enabled cameras on active objects, in the order they became active.
    static std::vector<Camera*> ActiveCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderCamera mDesc;
    CameraRenderType mRenderType = CameraRenderType::Base;
    std::vector<Handle<Camera>> mStack;
};

}  // namespace Engine
