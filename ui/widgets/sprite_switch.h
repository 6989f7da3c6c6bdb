#pragma once
// Sprite and colour switches: a template wires a button or a panel to show
// one of a fixed list of sprites (and colours) by index. A missing image,
// text or list, or an index outside the list, logs an error and changes
// nothing.
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/object.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"

namespace Tavol::Common {

class SpriteSwitch : public Engine::Component {
public:
    std::vector<Engine::Sprite> sprites;
    Engine::Handle<Engine::Image> img;  // the object's own image when not set

    // Takes the object's own image when none is set.
    void TryGetImage();
    void SwitchSpriteByIndex(int index);
};

class SpriteAndColorSwitch : public Engine::Component {
public:
    std::vector<Engine::Sprite> sprites;
    std::vector<Engine::Color> colors;
    Engine::Handle<Engine::Image> img;  // the object's own image when not set
    Engine::Handle<Engine::Text> text;  // the object's own text when not set

    void TryGetImage();
    void SwitchSpriteByIndex(int index);
    // Colours the text and the image, whichever are there.
    void SwitchColor(int index);
};

}  // namespace Tavol::Common
