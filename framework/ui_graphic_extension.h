#pragma once
// Chainable helpers on UI graphics: the alpha of a graphic's colour and the
// fill amount of an image. Each returns its receiver.
#include "engine/ui/graphic.h"

namespace Tavol::Framework {

// Keeps the colour, sets its alpha.
template <std::derived_from<Engine::Graphic> G>
G& ColorAlpha(G& graphic, float alpha) {
    Engine::Color color = graphic.GetColor();
    color.a = alpha;
    graphic.SetColor(color);
    return graphic;
}

// The part of a filled image that shows, 0..1 (clamped).
template <std::derived_from<Engine::Image> I>
I& FillAmount(I& image, float amount) {
    image.fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
    return image;
}

}  // namespace Tavol::Framework
