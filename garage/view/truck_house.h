#pragma once
// Baked lighting on the garage building. Each TruckLightmapData keeps one
// lightmap index and scale-offset for the mesh renderers on active objects
// at or below it; TruckHouse re-applies every record on an active object at
// or below the house, in hierarchy order. Renderers on inactive objects keep
// what they had.
#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

namespace Tavol::Common {

class TruckLightmapData : public Engine::Component {
public:
    int lightmapIndex = 0;
    glm::vec4 lightmapScaleOffset{0.0f};  // x scale, y scale, x offset, y offset

    void SetLightmapIndex(int index) { lightmapIndex = index; }
    void SetLightmapTillingOffset(float x, float y, float z, float w) { lightmapScaleOffset = {x, y, z, w}; }
    void SetLightmap();
};

class TruckHouse : public Engine::Component {
public:
    void SetLightmap();
};

}  // namespace Tavol::Common
