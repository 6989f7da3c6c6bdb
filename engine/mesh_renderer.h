#pragma once
// MeshRenderer: draws a shared mesh with a material at its object's world
// transform, on its object's layer (cameras cull by layer). Light: the
// frame's directional light, shining along its object's local +z.
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/render_types.h"

namespace Engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;  // null draws white "Lit"

    // Enabled renderers on active objects, in the order they became active.
    static std::vector<MeshRenderer*> ActiveRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class Light : public Component {
public:
    Color color = kWhite;
    float intensity = 1.0f;

    // The first enabled light on an active object, or nullptr.
    static Light* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
