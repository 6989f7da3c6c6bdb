#pragma once
// Small value types shared by the drawing back-end: colours, rectangles and the
// design constants of the portrait canvas. Everything here is plain data with
// no GL, so game logic and tests can use it headless.
#include <algorithm>
#include <cstdint>

namespace Engine {

// Portrait design canvas: 720 x 1280 design pixels, 100 pixels per world unit.
inline constexpr float kDesignWidth = 720.0f;
inline constexpr float kDesignHeight = 1280.0f;
inline constexpr float kPixelsPerUnit = 100.0f;

// Linear RGBA, each channel 0..1 (straight alpha).
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color Rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

// Axis-aligned rectangle: x, y is the lower-left corner (y grows upwards).
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr float XMax() const { return x + w; }
    constexpr float YMax() const { return y + h; }
    constexpr bool Contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    // The overlap of two rectangles; empty (w or h of 0) when they do not meet.
    constexpr RectF Intersect(const RectF& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    constexpr bool operator==(const RectF&) const = default;
};

// Insets from the four edges, in pixels (nine-slice borders, padding).
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const Insets&) const = default;
};

}  // namespace Engine
