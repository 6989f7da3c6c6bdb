/*
 * Turns a camera's placement and lens settings into view and projection matrices, first bringing
 * aspect, clip distances and field of view into usable ranges.
 */
#include "engine/render/render_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 RenderCamera::ViewMatrix() const {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    // GL looks down -z; our cameras look down +z, so the view flips z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 RenderCamera::ProjectionMatrix(float aspect) const {
    // Written as a negated test so that NaN, which fails the comparison, also becomes 1.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
    const float n = std::max(nearClip, 1e-4f);
    // Keeps far beyond near, since equal planes would make the projection divide by zero.
    const float f = std::max(farClip, n + 1e-3f);
    if (projection == CameraProjection::Orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, n, f);
}

}  // namespace Engine
