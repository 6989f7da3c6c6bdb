#pragma once
// Directions and distances between scene objects, and vector copies with one
// coordinate replaced. The object forms take a GameObject or a Component (any
// type with GetTransform()) for either operand, and read world positions
// unless the name says local.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Tavol::Framework {

namespace VectorDetail {
template <typename T>
concept Placed = requires(const T& t) { t.GetTransform().Position(); };

template <Placed T>
glm::vec3 WorldOf(const T& t) {
    return t.GetTransform().Position();
}
template <Placed T>
glm::vec3 LocalOf(const T& t) {
    return t.GetTransform().LocalPosition();
}
}  // namespace VectorDetail

// A direction whose length is this or less counts as none.
inline constexpr float kDirectionEpsilon = 1e-5f;

// The vector divided by its length; zero when the length is 1e-5 or less.
inline glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length <= kDirectionEpsilon ? glm::vec3(0.0f) : v / length;
}
inline glm::vec2 NormalizedOrZero(const glm::vec2& v) {
    const float length = glm::length(v);
    return length <= kDirectionEpsilon ? glm::vec2(0.0f) : v / length;
}

// --- Directions: target minus receiver (To) or receiver minus source (From) ---
template <VectorDetail::Placed A, VectorDetail::Placed B>
glm::vec3 DirectionTo(const A& self, const B& to) {
    return VectorDetail::WorldOf(to) - VectorDetail::WorldOf(self);
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
glm::vec3 DirectionFrom(const A& self, const B& from) {
    return VectorDetail::WorldOf(self) - VectorDetail::WorldOf(from);
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
glm::vec3 NormalizedDirectionTo(const A& self, const B& to) {
    return NormalizedOrZero(DirectionTo(self, to));
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
glm::vec3 NormalizedDirectionFrom(const A& self, const B& from) {
    return NormalizedOrZero(DirectionFrom(self, from));
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
glm::vec2 Direction2DTo(const A& self, const B& to) {
    return glm::vec2(DirectionTo(self, to));
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
glm::vec2 Direction2DFrom(const A& self, const B& from) {
    return glm::vec2(DirectionFrom(self, from));
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
glm::vec2 NormalizedDirection2DTo(const A& self, const B& to) {
    return NormalizedOrZero(Direction2DTo(self, to));
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
glm::vec2 NormalizedDirection2DFrom(const A& self, const B& from) {
    return NormalizedOrZero(Direction2DFrom(self, from));
}

// --- Distances ---
template <VectorDetail::Placed A, VectorDetail::Placed B>
float Distance(const A& a, const B& b) {
    return glm::length(VectorDetail::WorldOf(a) - VectorDetail::WorldOf(b));
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
float Distance2D(const A& a, const B& b) {
    return glm::length(glm::vec2(VectorDetail::WorldOf(a) - VectorDetail::WorldOf(b)));
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
float LocalDistance(const A& a, const B& b) {
    return glm::length(VectorDetail::LocalOf(a) - VectorDetail::LocalOf(b));
}
template <VectorDetail::Placed A, VectorDetail::Placed B>
float LocalDistance2D(const A& a, const B& b) {
    return glm::length(glm::vec2(VectorDetail::LocalOf(a) - VectorDetail::LocalOf(b)));
}

// --- Vector copies ---
inline glm::vec2 ToVector2(const glm::vec3& v) { return {v.x, v.y}; }
inline glm::vec3 ToVector3(const glm::vec2& v, float z = 0.0f) { return {v.x, v.y, z}; }
inline glm::vec3 X(glm::vec3 v, float x) { v.x = x; return v; }
inline glm::vec3 Y(glm::vec3 v, float y) { v.y = y; return v; }
inline glm::vec3 Z(glm::vec3 v, float z) { v.z = z; return v; }
inline glm::vec2 X(glm::vec2 v, float x) { v.x = x; return v; }
inline glm::vec2 Y(glm::vec2 v, float y) { v.y = y; return v; }

}  // namespace Tavol::Framework
