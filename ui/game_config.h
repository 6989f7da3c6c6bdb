#pragma once
// Fixed values of the game's screen design: a portrait canvas of 720 x 1280
// design pixels, 100 of them to a world unit.
#include <glm/glm.hpp>

namespace Tavol::Common {

struct GameConfig {
    static constexpr glm::vec2 DesignResolution{720.0f, 1280.0f};  // width, height
    static constexpr float PixelsPerUnit = 100.0f;
};

}  // namespace Tavol::Common
