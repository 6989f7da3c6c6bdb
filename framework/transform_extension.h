#pragma once
// Chainable helpers on the transform of a scene object or component:
// parenting and sibling order, world and local position, rotation, Euler
// angles and scale (whole or one coordinate), resets, copying positions
// between objects, and destroying children.
//
// A receiver is a GameObject or any Component (the transform of its object);
// setters return the receiver, so calls chain:
//     LocalScale(LocalPositionIdentity(Parent(*icon, row)), 1.2f);
// Angles are in degrees, read back in 0..360 (see Engine::Transform).
#include <concepts>
#include <cstddef>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "framework/scene_object_extension.h"

namespace Tavol::Framework {

namespace TransformDetail {
inline Engine::Transform& Of(Engine::GameObject& object) { return object.GetTransform(); }
inline Engine::Transform& Of(Engine::Component& component) { return component.GetGameObject().GetTransform(); }
inline const Engine::Transform& Of(const Engine::GameObject& object) { return object.GetTransform(); }
inline const Engine::Transform& Of(const Engine::Component& component) {
    return component.GetGameObject().GetTransform();
}
template <typename F>
concept FloatMap = std::is_invocable_r_v<float, F&, float>;
}  // namespace TransformDetail

// --- Parenting and sibling order ---
// Under the parent (a GameObject or component), keeping the world placement;
// a null parent makes it a root.
template <SceneThing T, SceneThing P>
T& Parent(T& self, P* parent) {
    SceneObjectOf(self).SetParent(parent ? &SceneObjectOf(*parent) : nullptr);
    return self;
}
template <SceneThing T>
T& Parent(T& self, std::nullptr_t) {
    SceneObjectOf(self).SetParent(nullptr);
    return self;
}
template <SceneThing T>
T& AsRootTransform(T& self) {
    return Parent(self, nullptr);
}
template <SceneThing T>
T& AsRootSceneObject(T& self) {
    return Parent(self, nullptr);
}
template <SceneThing T>
T& AsFirstSibling(T& self) {
    SceneObjectOf(self).SetAsFirstSibling();
    return self;
}
template <SceneThing T>
T& AsLastSibling(T& self) {
    SceneObjectOf(self).SetAsLastSibling();
    return self;
}
template <SceneThing T>
T& SiblingIndex(T& self, int index) {
    SceneObjectOf(self).SetSiblingIndex(index);
    return self;
}

// --- World position ---
template <SceneThing T>
glm::vec3 Position(const T& self) {
    return TransformDetail::Of(self).Position();
}
template <SceneThing T>
T& Position(T& self, const glm::vec3& position) {
    TransformDetail::Of(self).SetPosition(position);
    return self;
}
template <SceneThing T>
T& Position(T& self, float x, float y, float z) {
    return Position(self, glm::vec3(x, y, z));
}
// Keeps z.
template <SceneThing T>
T& Position(T& self, float x, float y) {
    return Position(self, glm::vec3(x, y, Position(self).z));
}
template <SceneThing T>
T& PositionIdentity(T& self) {
    return Position(self, glm::vec3(0.0f));
}
template <SceneThing T>
glm::vec2 Position2D(const T& self) {
    return glm::vec2(Position(self));
}
template <SceneThing T>
T& Position2D(T& self, float x, float y) {
    return Position(self, x, y);
}

// --- Local position ---
template <SceneThing T>
glm::vec3 LocalPosition(const T& self) {
    return TransformDetail::Of(self).LocalPosition();
}
template <SceneThing T>
T& LocalPosition(T& self, const glm::vec3& position) {
    TransformDetail::Of(self).SetLocalPosition(position);
    return self;
}
template <SceneThing T>
T& LocalPosition(T& self, float x, float y, float z) {
    return LocalPosition(self, glm::vec3(x, y, z));
}
template <SceneThing T>
T& LocalPosition(T& self, float x, float y) {
    return LocalPosition(self, glm::vec3(x, y, LocalPosition(self).z));
}
template <SceneThing T>
T& LocalPositionIdentity(T& self) {
    return LocalPosition(self, glm::vec3(0.0f));
}
template <SceneThing T>
glm::vec2 LocalPosition2D(const T& self) {
    return glm::vec2(LocalPosition(self));
}
template <SceneThing T>
T& LocalPosition2D(T& self, float x, float y) {
    return LocalPosition(self, x, y);
}

// --- One coordinate: read it, set it, or set it from its current value ---
#define TAVOL_TRANSFORM_AXIS(Name, Get, Set, axis)                             \
    template <SceneThing T>                                                    \
    float Name(const T& self) {                                                \
        return Get(self).axis;                                                 \
    }                                                                          \
    template <SceneThing T>                                                    \
    T& Name(T& self, float value) {                                            \
        glm::vec3 v = Get(self);                                               \
        v.axis = value;                                                        \
        return Set(self, v);                                                   \
    }                                                                          \
    template <SceneThing T, TransformDetail::FloatMap F>                       \
    T& Name(T& self, F&& map) {                                                \
        return Name(self, static_cast<float>(map(Get(self).axis)));            \
    }
TAVOL_TRANSFORM_AXIS(PositionX, Position, Position, x)
TAVOL_TRANSFORM_AXIS(PositionY, Position, Position, y)
TAVOL_TRANSFORM_AXIS(PositionZ, Position, Position, z)
TAVOL_TRANSFORM_AXIS(LocalPositionX, LocalPosition, LocalPosition, x)
TAVOL_TRANSFORM_AXIS(LocalPositionY, LocalPosition, LocalPosition, y)
TAVOL_TRANSFORM_AXIS(LocalPositionZ, LocalPosition, LocalPosition, z)

// --- Rotation ---
template <SceneThing T>
glm::quat Rotation(const T& self) {
    return TransformDetail::Of(self).Rotation();
}
template <SceneThing T>
T& Rotation(T& self, const glm::quat& rotation) {
    TransformDetail::Of(self).SetRotation(rotation);
    return self;
}
template <SceneThing T>
T& RotationIdentity(T& self) {
    return Rotation(self, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
template <SceneThing T>
glm::quat LocalRotation(const T& self) {
    return TransformDetail::Of(self).LocalRotation();
}
template <SceneThing T>
T& LocalRotation(T& self, const glm::quat& rotation) {
    TransformDetail::Of(self).SetLocalRotation(rotation);
    return self;
}
template <SceneThing T>
T& LocalRotationIdentity(T& self) {
    return LocalRotation(self, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
template <SceneThing T>
glm::vec3 EulerAngles(const T& self) {
    return TransformDetail::Of(self).EulerAngles();
}
template <SceneThing T>
T& EulerAngles(T& self, const glm::vec3& degrees) {
    TransformDetail::Of(self).SetEulerAngles(degrees);
    return self;
}
template <SceneThing T>
glm::vec3 LocalEulerAngles(const T& self) {
    return TransformDetail::Of(self).LocalEulerAngles();
}
template <SceneThing T>
T& LocalEulerAngles(T& self, const glm::vec3& degrees) {
    TransformDetail::Of(self).SetLocalEulerAngles(degrees);
    return self;
}
// Replace only the z angle.
template <SceneThing T>
T& EulerAnglesZ(T& self, float z) {
    glm::vec3 e = EulerAngles(self);
    e.z = z;
    return EulerAngles(self, e);
}
template <SceneThing T>
T& LocalEulerAnglesZ(T& self, float z) {
    glm::vec3 e = LocalEulerAngles(self);
    e.z = z;
    return LocalEulerAngles(self, e);
}

// --- Scale ---
template <SceneThing T>
glm::vec3 LocalScale(const T& self) {
    return TransformDetail::Of(self).LocalScale();
}
template <SceneThing T>
T& LocalScale(T& self, const glm::vec3& scale) {
    TransformDetail::Of(self).SetLocalScale(scale);
    return self;
}
template <SceneThing T>
T& LocalScale(T& self, float x, float y, float z) {
    return LocalScale(self, glm::vec3(x, y, z));
}
// Keeps z.
template <SceneThing T>
T& LocalScale(T& self, float x, float y) {
    return LocalScale(self, glm::vec3(x, y, LocalScale(self).z));
}
// The same on every axis.
template <SceneThing T>
T& LocalScale(T& self, float xyz) {
    return LocalScale(self, glm::vec3(xyz));
}
template <SceneThing T>
T& LocalScaleIdentity(T& self) {
    return LocalScale(self, glm::vec3(1.0f));
}
TAVOL_TRANSFORM_AXIS(LocalScaleX, LocalScale, LocalScale, x)
TAVOL_TRANSFORM_AXIS(LocalScaleY, LocalScale, LocalScale, y)
TAVOL_TRANSFORM_AXIS(LocalScaleZ, LocalScale, LocalScale, z)
#undef TAVOL_TRANSFORM_AXIS
// The world (lossy) scale.
template <SceneThing T>
glm::vec3 Scale(const T& self) {
    return TransformDetail::Of(self).LossyScale();
}

// --- Resets ---
// World position zero, world rotation identity, local scale one.
template <SceneThing T>
T& Identity(T& self) {
    PositionIdentity(self);
    RotationIdentity(self);
    return LocalScaleIdentity(self);
}
template <SceneThing T>
T& LocalIdentity(T& self) {
    LocalPositionIdentity(self);
    LocalRotationIdentity(self);
    return LocalScaleIdentity(self);
}

// --- Children ---
// Marks the object of every child (for which the predicate holds) for
// destruction. Children are walked by index up to the count at the start;
// destruction happens at the end of the frame, so the walk sees every child.
template <SceneThing T, typename Predicate>
T& DestroyChildrenWithCondition(T& self, Predicate&& predicate) {
    Engine::GameObject& object = SceneObjectOf(self);
    const size_t count = object.ChildCount();
    for (size_t i = 0; i < count; ++i) {
        Engine::GameObject* child = object.Child(i);
        if (child && predicate(child->GetTransform())) Engine::Destroy(child);
    }
    return self;
}
template <SceneThing T>
T& DestroyChildren(T& self) {
    return DestroyChildrenWithCondition(self, [](const Engine::Transform&) { return true; });
}

// --- Copying positions between objects ---
template <SceneThing T, SceneThing O>
T& SyncPositionFrom(T& self, const O& other) {
    return Position(self, Position(other));
}
template <SceneThing T, SceneThing O>
T& SyncPositionTo(T& self, O& other) {
    Position(other, Position(self));
    return self;
}
// x and y only; the receiving object keeps its z.
template <SceneThing T, SceneThing O>
T& SyncPosition2DFrom(T& self, const O& other) {
    const glm::vec3 from = Position(other);
    return Position(self, from.x, from.y);
}
template <SceneThing T, SceneThing O>
T& SyncPosition2DTo(T& self, O& other) {
    const glm::vec3 from = Position(self);
    Position(other, from.x, from.y);
    return self;
}

}  // namespace Tavol::Framework
