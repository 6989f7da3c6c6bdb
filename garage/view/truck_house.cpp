/*
 * Copies stored lightmap settings onto mesh renderers; a record nested below another is applied
 * later by TruckHouse, so its values win on the renderers both cover.
 */
#include "garage/view/truck_house.h"

#include "engine/render/mesh_renderer.h"

namespace Tavol::Common {

void TruckLightmapData::SetLightmap() {
    for (Engine::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(false)) {
        renderer->lightmapIndex = lightmapIndex;
        renderer->lightmapScaleOffset = lightmapScaleOffset;
    }
}

void TruckHouse::SetLightmap() {
    for (TruckLightmapData* record : GetGameObject().GetComponentsInChildren<TruckLightmapData>(false))
        record->SetLightmap();
}

}  // namespace Tavol::Common
