/*
 * Turns type names and slash-separated paths into the names and scene objects that the singleton
 * templates in the header need. One FindSceneObject overload splits the path, and the recursive
 * one walks it part by part: the first part is searched for through the loaded scenes, each later
 * one among the children of the object just reached. A missing part is created or ends the walk,
 * depending on build.
 */
#include "framework/scene_singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tavol::Framework {

namespace SceneSingletonDetail {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the deleter has to be free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Cut the namespaces, but not inside template arguments.
    size_t depth = 0, start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>' && depth > 0) --depth;
        // The last separator at depth 0 wins: in "A::B<C::D>" start becomes 3, the inner one is
        // passed over at depth 1, and "B<C::D>" is returned.
        if (depth == 0 && name.compare(i, 2, "::") == 0) start = i + 2;
    }
    return name.substr(start);
}

namespace {

// Any active object of that name in the loaded scenes, depth first.
Engine::GameObject* FindActiveByName(Engine::GameObject* object, std::string_view name) {
    if (!object->ActiveInHierarchy()) return nullptr;
    if (object->Name() == name) return object;
    for (size_t i = 0; i < object->ChildCount(); ++i)
        if (Engine::GameObject* found = FindActiveByName(object->Child(i), name)) return found;
    return nullptr;
}

Engine::GameObject* FindChildByName(Engine::GameObject* parent, std::string_view name) {
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->Name() == name) return parent->Child(i);
    return nullptr;
}

}  // namespace
}  // namespace SceneSingletonDetail

Engine::GameObject* FindSceneObject(std::string_view path, bool build, bool dontDestroy) {
    if (path.empty()) return nullptr;
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // For "Managers/Audio" the slash is at 8, so "Managers" is stored and start moves to 9;
        // the next search finds no slash and stores "Audio" as the last part.
        parts.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return FindSceneObject(nullptr, parts, 0, build, dontDestroy);
}

Engine::GameObject* FindSceneObject(Engine::GameObject* root, const std::vector<std::string>& parts, size_t index,
                                    bool build, bool dontDestroy) {
    if (index >= parts.size()) return root;
    const std::string& part = parts[index];
    Engine::GameObject* next = nullptr;
    if (!root) {
        if (Engine::App* app = Engine::App::TryCurrent()) {
            for (Engine::Scene* scene : app->Scenes().LoadedScenes()) {
                for (Engine::GameObject* top : scene->Roots()) {
                    next = SceneSingletonDetail::FindActiveByName(top, part);
                    if (next) break;
                }
                if (next) break;
            }
        }
    } else {
        next = SceneSingletonDetail::FindChildByName(root, part);
    }
    if (!next) {
        if (!build) return nullptr;
        next = Engine::GameObject::Create(part, root);
        // Applies only to a first part built here; one that was found keeps its own lifetime, even
        // when children are built under it.
        if (!root && dontDestroy) Engine::DontDestroyOnLoad(next);
    }
    return FindSceneObject(next, parts, index + 1, build, dontDestroy);
}

}  // namespace Tavol::Framework
