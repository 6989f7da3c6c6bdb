/*
 * Keeps the lists of enabled renderers and lights, and picks the mesh and material a renderer
 * draws with. OnEnable adds a component to its list and OnDisable takes it out, so the raw
 * pointers hold just while the two calls stay paired.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace Engine {
namespace {

std::vector<MeshRenderer*>& Renderers() {
    static std::vector<MeshRenderer*> list;
    return list;
}

std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}

}  // namespace

Bounds MeshFilter::GetBounds() const {
    if (!sharedMesh) return {};
    return {sharedMesh->BoundsMin(), sharedMesh->BoundsMax()};
}

Material* MeshRenderer::GetMaterial() const { return MaterialAt(0); }

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) materials.push_back(std::move(material));
    else materials[0] = std::move(material);
}

Material* MeshRenderer::MaterialAt(size_t slot) const {
    return slot < materials.size() ? materials[slot].get() : nullptr;
}

void MeshRenderer::RemoveLastMaterial() {
    if (!materials.empty()) materials.pop_back();
}

std::shared_ptr<const Mesh> MeshRenderer::DrawnMesh() const {
    if (mesh) return mesh;
    const auto* filter = GetGameObject().GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh : nullptr;
}

// Returns a copy, so renderers enabled or disabled during a caller's loop do not change the list
// being walked.
std::vector<MeshRenderer*> MeshRenderer::ActiveRenderers() { return Renderers(); }
void MeshRenderer::OnEnable() { Renderers().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(Renderers(), this); }

// When the first light is disabled the next oldest takes over, and the former one rejoins at the
// back.
Light* Light::Main() { return Lights().empty() ? nullptr : Lights().front(); }
void Light::OnEnable() { Lights().push_back(this); }
void Light::OnDisable() { std::erase(Lights(), this); }

}  // namespace Engine
