#pragma once
// Chainable helpers on scene objects and components: show and hide, layers,
// get-or-add a component, naming, destruction (now, after a delay, or only if
// still alive), surviving scene loads, and a component's enabled switch.
//
// A receiver is a GameObject or any Component (the component form acts on its
// object); helpers that change the receiver return it, so calls chain:
//     Show(Name(*badge, "Badge"));
// Receivers are references: a null receiver is the caller's error. The
// "...Gracefully" forms take a pointer or a handle and do nothing when the
// object is gone or already marked for destruction.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/game_object.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/prefab.h"
#include "engine/anim/routine.h"
#include "engine/scene/transform.h"
#include "framework/log_utils.h"

namespace Tavol::Framework {

template <typename T>
concept SceneThing = std::derived_from<T, Engine::GameObject> || std::derived_from<T, Engine::Component>;

inline Engine::GameObject& SceneObjectOf(Engine::GameObject& object) { return object; }
inline Engine::GameObject& SceneObjectOf(Engine::Component& component) { return component.GetGameObject(); }
inline const Engine::GameObject& SceneObjectOf(const Engine::GameObject& object) { return object; }
inline const Engine::GameObject& SceneObjectOf(const Engine::Component& component) { return component.GetGameObject(); }

// --- Activation and layers ---
template <SceneThing T>
T& Show(T& self) {
    SceneObjectOf(self).SetActive(true);
    return self;
}
template <SceneThing T>
T& Hide(T& self) {
    SceneObjectOf(self).SetActive(false);
    return self;
}
template <SceneThing T>
T& Layer(T& self, int layer) {
    SceneObjectOf(self).SetLayer(layer);
    return self;
}
// By the layer's name ("UI", "Board_3"); an unknown name is logged and
// changes nothing.
template <SceneThing T>
T& Layer(T& self, std::string_view layerName) {
    const int layer = Engine::PhysicsLayers::NameToLayer(layerName);
    if (layer < 0) {
        LogUtils::LogError("Layer: no layer is named \"" + std::string(layerName) + "\"; the layer stays " +
                           std::to_string(SceneObjectOf(self).Layer()));
        return self;
    }
    SceneObjectOf(self).SetLayer(layer);
    return self;
}
// Whether the object's layer is one of the mask's bits.
template <SceneThing T>
bool IsInLayerMask(const T& self, uint32_t mask) {
    const int layer = SceneObjectOf(self).Layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// --- Components ---
// The object's existing C, else a newly added one.
template <typename C, SceneThing T>
C* GetOrAddComponent(T& self) {
    Engine::GameObject& object = SceneObjectOf(self);
    if (C* existing = object.template GetComponent<C>()) return existing;
    return object.template AddComponent<C>();
}

// A component's own switch; returns the component.
template <std::derived_from<Engine::Component> C>
C& Enable(C& component, bool enable = true) {
    component.SetEnabled(enable);
    return component;
}
template <std::derived_from<Engine::Component> C>
C& Disable(C& component) {
    component.SetEnabled(false);
    return component;
}

// --- Naming and lifetime ---
template <SceneThing T>
T& Name(T& self, std::string name) {
    SceneObjectOf(self).SetName(std::move(name));
    return self;
}

// The object survives scene switches (a root object; see Engine::DontDestroyOnLoad).
inline Engine::GameObject& KeepAcrossSceneLoads(Engine::GameObject& self) {
    Engine::DontDestroyOnLoad(&self);
    return self;
}

// --- Copies (of objects built from a template; see Engine::Instantiate) ---
namespace SceneObjectDetail {
// The same thing in the copy: the object itself, or the component of the
// same type at the same place among that type's components.
template <SceneThing T>
T* SameIn(const T& self, Engine::GameObject* copy) {
    if (!copy) return nullptr;
    if constexpr (std::derived_from<T, Engine::GameObject>) {
        return copy;
    } else {
        const std::vector<T*> mine = self.GetGameObject().template GetComponents<T>();
        const std::vector<T*> theirs = copy->template GetComponents<T>();
        for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
            if (mine[i] == &self) return theirs[i];
        return nullptr;
    }
}
}  // namespace SceneObjectDetail

// A copy beside the original (null, logged, for an object made in code).
template <SceneThing T>
T* Instantiate(const T& self) {
    return SceneObjectDetail::SameIn(self, Engine::Instantiate(SceneObjectOf(self)));
}
// A copy at a world position and rotation, as a root or under parent.
template <SceneThing T>
T* Instantiate(const T& self, const glm::vec3& position, const glm::quat& rotation,
               Engine::Transform* parent = nullptr) {
    Engine::GameObject* copy =
        Engine::Instantiate(SceneObjectOf(self), parent ? &parent->GetGameObject() : nullptr, true);
    if (copy && !parent) copy->SetParent(nullptr, true);
    if (copy) {
        copy->GetTransform().SetPosition(position);
        copy->GetTransform().SetRotation(rotation);
    }
    return SceneObjectDetail::SameIn(self, copy);
}
// A copy under parent keeping its local placement, or with
// worldPositionStays its world placement.
template <SceneThing T, SceneThing P>
T* InstantiateWithParent(const T& self, P& parent, bool worldPositionStays = false) {
    return SceneObjectDetail::SameIn(self, Engine::Instantiate(SceneObjectOf(self), &SceneObjectOf(parent),
                                                               worldPositionStays));
}

namespace SceneObjectDetail {
template <SceneThing T>
bool Alive(const T* target) {
    return target != nullptr && !target->IsDestroyed();
}
// Waits in scaled time, then destroys the target if it still exists. The
// routine has no owner, so an inactive object is destroyed on time as well.
template <SceneThing T>
Engine::Routine DestroyLater(Engine::Handle<T> target, double seconds) {
    co_await Engine::WaitForSeconds(seconds);
    if (T* t = target.Get()) Engine::Destroy(t);
}
template <SceneThing T>
void DestroyAfter(T& target, double seconds) {
    if (seconds <= 0.0) {
        Engine::Destroy(&target);
        return;
    }
    Engine::StartRoutine(DestroyLater(Engine::Handle<T>(&target), seconds));
}
}  // namespace SceneObjectDetail

// The object itself (a GameObject, or just the component), at the end of the frame.
template <SceneThing T>
void DestroySelf(T& self) {
    Engine::Destroy(&self);
}
template <SceneThing T>
void DestroySelfGracefully(T* self) {
    if (SceneObjectDetail::Alive(self)) Engine::Destroy(self);
}
template <SceneThing T>
void DestroySelfGracefully(Engine::Handle<T> self) {
    DestroySelfGracefully(self.Get());
}
template <SceneThing T>
void DestroySelfAfterDelay(T& self, double seconds) {
    SceneObjectDetail::DestroyAfter(self, seconds);
}
template <SceneThing T>
void DestroySelfAfterDelayGracefully(T* self, double seconds) {
    if (SceneObjectDetail::Alive(self)) SceneObjectDetail::DestroyAfter(*self, seconds);
}

// A component's whole scene object.
template <std::derived_from<Engine::Component> C>
void DestroySceneObject(C& component) {
    Engine::Destroy(&component.GetGameObject());
}
template <std::derived_from<Engine::Component> C>
void DestroySceneObjectGracefully(C* component) {
    if (SceneObjectDetail::Alive(component)) Engine::Destroy(&component->GetGameObject());
}
template <std::derived_from<Engine::Component> C>
void DestroySceneObjectAfterDelay(C& component, double seconds) {
    SceneObjectDetail::DestroyAfter(component.GetGameObject(), seconds);
}
template <std::derived_from<Engine::Component> C>
void DestroySceneObjectAfterDelayGracefully(C* component, double seconds) {
    if (SceneObjectDetail::Alive(component)) SceneObjectDetail::DestroyAfter(component->GetGameObject(), seconds);
}

}  // namespace Tavol::Framework
