#pragma once
// CurvedText: bends the text component on the same object onto the top of a
// circle, for arched titles and badges. The circle's top passes through the
// middle of the text: a glyph at the rect's pivot stays upright above the
// centre, glyphs to its right turn clockwise, those to its left the other way.
//
// From its start it listens to the text's before-render hook and bends the
// glyph quads on every draw, reading `radius` each time, so a changed radius
// shows on the next frame. A radius of 0 or less leaves the text straight.
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/subscription.h"
#include "engine/render/text_layout.h"

namespace Engine {
class Text;
}

namespace Tavol::Common {

class CurvedText : public Engine::Component {
public:
    int radius = 10;  // canvas units

    // The bend: every corner of every quad (coordinates around the rect's
    // pivot) turns about (mean x, mean y - r) by x / (2 pi r) of a full turn,
    // keeping its distance to that centre.
    static void RingText(std::vector<Engine::GlyphQuad>& quads, int radius);

    // Hooks the text beside it (Start does it); false, logged, when there is none.
    bool Attach();
    bool Attached() const { return mHook.Active(); }

protected:
    void Start() override { Attach(); }

private:
    Engine::Subscription mHook;
};

}  // namespace Tavol::Common
