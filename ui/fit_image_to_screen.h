#pragma once
// Grows a background image so that, scaled by the panel canvas, it covers
// the whole screen without distortion: by the ratio between the screen's and
// the canvas reference's proportions (never below 1). Acts once, on start.
#include "engine/ui/graphic.h"

namespace Tavol::Common {

class FitImageToScreen : public Engine::Component {
public:
    Engine::Handle<Engine::Image> img;

    void FitImage();

protected:
    void Start() override { FitImage(); }
};

}  // namespace Tavol::Common
