/*
 * Turns a whole texture into a sprite by handing it to WholeTextureSprite unchanged.
 */
#include "resources/sprite_utility.h"

#include "resources/asset.h"

namespace Tavol::Framework {

Engine::Sprite SpriteUtility::Texture2Sprite(const std::shared_ptr<Engine::Texture>& texture) const {
    return WholeTextureSprite(texture);
}

}  // namespace Tavol::Framework
