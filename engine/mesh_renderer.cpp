/*
 * Keeps one list of enabled renderers and one of enabled lights, appended to in OnEnable and
 * erased from in OnDisable. A component switched off and on again moves to the back, which can
 * change Light::Main.
 */
#include "engine/mesh_renderer.h"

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

std::vector<MeshRenderer*> MeshRenderer::ActiveRenderers() { return Renderers(); }
void MeshRenderer::OnEnable() { Renderers().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(Renderers(), this); }

Light* Light::Main() { return Lights().empty() ? nullptr : Lights().front(); }
void Light::OnEnable() { Lights().push_back(this); }
void Light::OnDisable() { std::erase(Lights(), this); }

}  // namespace Engine
