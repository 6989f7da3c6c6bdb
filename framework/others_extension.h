#pragma once
// Small numeric helpers: clamped interpolation, sign, trigonometry in degrees
// or radians, 2D directions from angles and back, and random picks from lists.
// Angles are in degrees unless the name says radians.
#include <cmath>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/log_utils.h"

namespace Tavol::Framework {

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

// a + (b - a) * t, with t clamped to 0..1.
inline float Lerp(float t, float a, float b) {
    const float c = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * c;
}

inline float Abs(float value) { return std::fabs(value); }
inline int Abs(int value) { return value < 0 ? -value : value; }
// 1 or -1; zero counts as positive.
inline float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
inline int Sign(int value) { return value >= 0 ? 1 : -1; }

inline float Cos(float radians) { return std::cos(radians); }
inline float Sin(float radians) { return std::sin(radians); }
inline float CosAngle(float degrees) { return std::cos(degrees * kDeg2Rad); }
inline float SinAngle(float degrees) { return std::sin(degrees * kDeg2Rad); }
inline float Deg2Rad(float degrees) { return degrees * kDeg2Rad; }
inline float Rad2Deg(float radians) { return radians * kRad2Deg; }

// The unit 2-vector (cos, sin) of the angle.
inline glm::vec2 AngleToDirection2D(float degrees) { return {CosAngle(degrees), SinAngle(degrees)}; }
inline glm::vec2 AngleToDirection2D(int degrees) { return AngleToDirection2D(static_cast<float>(degrees)); }
// atan2(y, x) in degrees, -180..180.
inline float ToAngle(glm::vec2 direction) { return std::atan2(direction.y, direction.x) * kRad2Deg; }

// The random source of the pickers below when the caller gives none.
std::mt19937& DefaultRandom();

// A uniformly chosen element. An empty list is logged and gives T{}.
template <typename T, typename Rng>
T GetRandomItem(const std::vector<T>& list, Rng& rng) {
    if (list.empty()) {
        LogUtils::LogError("GetRandomItem: the list is empty; returning an empty value");
        return T{};
    }
    std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
    return list[pick(rng)];
}
template <typename T>
T GetRandomItem(const std::vector<T>& list) {
    return GetRandomItem(list, DefaultRandom());
}

// The same, removing the chosen element from the list.
template <typename T, typename Rng>
T GetAndRemoveRandomItem(std::vector<T>& list, Rng& rng) {
    if (list.empty()) {
        LogUtils::LogError("GetAndRemoveRandomItem: the list is empty; returning an empty value");
        return T{};
    }
    std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
    const size_t index = pick(rng);
    T item = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
}
template <typename T>
T GetAndRemoveRandomItem(std::vector<T>& list) {
    return GetAndRemoveRandomItem(list, DefaultRandom());
}

struct RandomUtility {
    // One of the arguments, uniformly chosen.
    template <typename T, typename... Rest>
    static T Choose(T first, Rest... rest) {
        std::vector<T> items{std::move(first), static_cast<T>(std::move(rest))...};
        return GetRandomItem(items);
    }
};

}  // namespace Tavol::Framework
