#pragma once
// MeshRenderer: draws a shared mesh at its object's world transform, once per
// material slot (slot 0 first, the top slot last, so a later slot such as a
// decal draws over the earlier ones), on its object's layer (cameras cull by
// layer). The mesh is the renderer's own `mesh` when set, else the shared
// mesh of a MeshFilter on the same object. Light: the frame's directional
// light, shining along its object's local +z.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_types.h"

namespace Engine {

// Axis-aligned box in the mesh's own space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
};

// Holds the mesh an object shows; several objects may share one mesh.
class MeshFilter : public Component {
public:
    std::shared_ptr<const Mesh> sharedMesh;
    // The shared mesh's bounds (zero when there is no mesh).
    Bounds GetBounds() const;
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;

    // The material slots. A null slot draws white "Lit"; no slots at all draws
    // the mesh once in white "Lit".
    std::vector<std::shared_ptr<Material>> materials;

    // Slot 0, or null when there are no slots.
    Material* GetMaterial() const;
    // Sets slot 0, adding it when there are no slots.
    void SetMaterial(std::shared_ptr<Material> material);
    size_t MaterialCount() const { return materials.size(); }
    // The material at a slot, or null when the slot does not exist.
    Material* MaterialAt(size_t slot) const;
    void AppendMaterial(std::shared_ptr<Material> material) { materials.push_back(std::move(material)); }
    // Drops the top slot; nothing happens when there are none.
    void RemoveLastMaterial();

    // The mesh drawn: `mesh` when set, else the MeshFilter's shared mesh.
    std::shared_ptr<const Mesh> DrawnMesh() const;

    // Baked lighting: which lightmap the renderer samples (-1: none) and the
    // scale (x, y) and offset (z, w) of its lightmap coordinates.
    int lightmapIndex = -1;
    glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    // Where the renderer's light probes are sampled from (its own object
    // when unset). Kept for the lighting; the frame's light does not read it.
    Handle<GameObject> lightProbeAnchor;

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
