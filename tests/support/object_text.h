#pragma once
// What a test reads off a built template: the text of the Text under a path,
// "<none>" when the object or its Text is missing.
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace Tavol::Testing {

inline std::string TextAt(const Engine::GameObject* root, const std::string& path) {
    const Engine::GameObject* o = root ? root->Find(path) : nullptr;
    const auto* t = o ? o->GetComponent<Engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
}

}  // namespace Tavol::Testing
