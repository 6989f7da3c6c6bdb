#pragma once
// The first object named `name` at or below `root` that is shown (active in
// the hierarchy), depth first in child order; nullptr when there is none.
#include <string>

#include "engine/scene/game_object.h"

namespace Tavol::Testing {

inline Engine::GameObject* FindShown(Engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->Name() == name && root->ActiveInHierarchy()) return root;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        if (Engine::GameObject* hit = FindShown(root->Child(i), name)) return hit;
    return nullptr;
}

}  // namespace Tavol::Testing
