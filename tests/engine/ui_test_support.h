#pragma once
// Small builders for UI tests: rect objects placed in their parent's
// coordinates from its lower-left corner (on a root canvas of a 720 x 1280
// screen these are design pixels).
#include <string>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"

namespace Tavol::Testing {

inline Engine::RectTransform* Place(Engine::GameObject* object, Engine::RectF r) {
    auto* rt = object->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin({0.0f, 0.0f});
    rt->SetAnchorMax({0.0f, 0.0f});
    rt->SetPivot({0.0f, 0.0f});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.w, r.h});
    return rt;
}

inline Engine::GameObject* MakeRect(Engine::GameObject* parent, std::string name, Engine::RectF r) {
    Engine::GameObject* o = parent->CreateChild(std::move(name));
    Place(o, r);
    return o;
}

inline Engine::Image* MakeImage(Engine::GameObject* parent, std::string name, Engine::RectF r,
                                Engine::Color color = Engine::kWhite) {
    Engine::GameObject* o = MakeRect(parent, std::move(name), r);
    auto* image = o->AddComponent<Engine::Image>();
    image->SetColor(color);
    return image;
}

}  // namespace Tavol::Testing
