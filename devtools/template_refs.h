#pragma once
// How the developer tools' template types read their references: a field
// set to the component (or the object) the template names under `key`.
#include <functional>
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"

namespace Tavol::DevTools {

template <class T>
void ReadRefInto(Engine::PropertyReader& p, std::string_view key, T*& out) {
    p.ReadReference(key, std::function<void(T&)>([&out](T& target) { out = &target; }));
}

inline void ReadObjectInto(Engine::PropertyReader& p, std::string_view key, Engine::GameObject*& out) {
    p.ReadReference(key, std::function<void(Engine::GameObject&)>([&out](Engine::GameObject& o) { out = &o; }));
}

}  // namespace Tavol::DevTools
