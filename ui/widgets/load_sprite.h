#pragma once
// LoadSprite: the icon of a prop (coins, hearts, the in-level props) from the
// prop table's asset name and bundle.
#include "engine/render/texture.h"

namespace Tavol::Common {

class LoadSprite {
public:
    // The prop's icon; the default (empty) sprite, with a logged error, for an
    // id the prop table does not know or an icon that does not load.
    static Engine::Sprite LoadPropSprite(int id);
};

}  // namespace Tavol::Common
