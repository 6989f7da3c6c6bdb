#pragma once
// UI objects as tween targets: the alpha of a graphic or a canvas group and
// the colour of a graphic, bound through weak handles so a tween on a panel
// that is destroyed mid-way simply stops.
//
//     Fade(FadableOf(image), 0.0f, 0.3f);
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/anim/tween.h"

namespace Engine {

inline Fadable FadableOf(Graphic* graphic) {
    Handle<Graphic> h(graphic);
    return {Handle<Object>(graphic), [h] { return h ? h->Alpha() : 0.0f; }, [h](float a) {
                if (Graphic* g = h.Get()) g->SetAlpha(a);
            }};
}

inline Fadable FadableOf(CanvasGroup* group) {
    Handle<CanvasGroup> h(group);
    return {Handle<Object>(group), [h] { return h ? h->alpha : 0.0f; }, [h](float a) {
                if (CanvasGroup* g = h.Get()) g->alpha = a;
            }};
}

inline Colorable ColorableOf(Graphic* graphic) {
    Handle<Graphic> h(graphic);
    return {Handle<Object>(graphic), [h] { return h ? h->GetColor() : kClear; }, [h](const Color& c) {
                if (Graphic* g = h.Get()) g->SetColor(c);
            }};
}

}  // namespace Engine
