#pragma once
// Makes sprites from textures (the remote image cache's downloads, textures
// asked for as sprites). Registered in the game architecture as a utility.
#include <memory>

#include "engine/render/texture.h"
#include "framework/architecture.h"

namespace Tavol::Framework {

class SpriteUtility : public IUtility {
public:
    // A new sprite over the whole texture, the rectangle (0, 0, width, height).
    Engine::Sprite Texture2Sprite(const std::shared_ptr<Engine::Texture>& texture) const;
};

}  // namespace Tavol::Framework
