#pragma once
// What a camera is to the renderer: where it stands, how it projects, what it
// clears and which layers it draws. The world is y up with the camera looking
// along its local +z (a camera at z = -10 with no rotation looks at the
// origin); orthographic size is half the view height in world units.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/render_types.h"

namespace Engine {

enum class CameraProjection { Perspective, Orthographic };

struct RenderCamera {
    int id = 0;                // canvases name the camera they draw with by this id
    std::string name;
    bool enabled = true;
    CameraProjection projection = CameraProjection::Perspective;
    glm::vec3 position{0.0f, 0.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;          // vertical, degrees
    float orthographicSize = 6.4f;      // half height, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool clearColor = true;
    bool clearDepth = true;
    Color background = kBlack;
    float depth = 0.0f;                 // lower depth renders first
    uint32_t cullingMask = 0xFFFFFFFFu; // bit n draws meshes on layer n

    glm::mat4 ViewMatrix() const;
    // aspect = width / height of the target; a non-positive or non-finite aspect is taken as 1.
    glm::mat4 ProjectionMatrix(float aspect) const;
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask & (1u << static_cast<unsigned>(layer))) != 0;
    }
};

}  // namespace Engine
