#pragma once
// The 2D draw list one canvas fills each frame: procedural shapes, sprites,
// nine-slice panels and text, in canvas units (design pixels on the portrait
// canvas; x right, y up, (0, 0) at the lower left). Items are drawn in order
// of (sorting layer, order), then in the order they were added, so the higher
// order wins. Clip rectangles nest: an item is cut to the intersection of
// every clip pushed when it was added. The list owns copies of what it draws
// (text is laid out when added), so the callers' objects may change afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_types.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace Engine {

enum class ShapeKind : uint8_t { Rect, RoundedRect, Circle, Ring, ScrewHead, Sprite, NineSlice, Text };

// Screw heads and box holes come in four shapes, in the game's order.
enum class ScrewHeadShape : uint8_t { Cross = 0, Triangle = 1, Quadrangle = 2, Hexagonal = 3 };

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// Partial drawing for progress bars and timers. Origins: horizontal 0 left,
// 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
struct Fill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;  // 0..1
    int origin = 0;
    bool clockwise = true;  // radial only
};

// A look applied to what an item draws: Grey draws its luminance (the
// "UI/UIGrey" shader of a graphic's material).
enum class DrawEffect : uint8_t { None = 0, Grey = 1 };

// Where and how an item is drawn.
struct DrawDesc {
    RectF rect;                   // canvas units
    Color color = kWhite;         // tint and alpha, multiplied into the item
    float rotation = 0.0f;        // degrees, counter-clockwise, about the pivot
    glm::vec2 pivot{0.5f, 0.5f};  // within the rect, 0..1
    Fill fill;
    DrawEffect effect = DrawEffect::None;
    int sortingLayer = 0;
    int order = 0;
};

struct DrawItem2D {
    ShapeKind kind = ShapeKind::Rect;
    DrawDesc desc;
    float radius = 0;   // rounded rect corner radius
    float border = 0;   // outline width; 0 fills the shape (rounded rect, screw head); ring thickness
    ScrewHeadShape head = ScrewHeadShape::Cross;
    Sprite sprite;      // sprites and nine-slice
    float borderScale = 1.0f;  // nine-slice: canvas units per border texel
    std::shared_ptr<const TextLayoutResult> text;
    RectF clip;         // valid when clipped
    bool clipped = false;
    uint32_t sequence = 0;
};

class DrawList2D {
public:
    // Shapes drawn by shader; radius and border in canvas units.
    void AddRect(const DrawDesc& d);
    void AddRoundedRect(const DrawDesc& d, float radius, float border = 0.0f);
    void AddCircle(const DrawDesc& d);                    // circle of the rect's smaller side
    void AddRing(const DrawDesc& d, float thickness);
    void AddScrewHead(const DrawDesc& d, ScrewHeadShape shape, float border = 0.0f);
    // Textured; a sprite without a texture draws as a plain rect in the tint.
    void AddSprite(const DrawDesc& d, const Sprite& sprite);
    // Stretches the middle and keeps the sprite's border insets at borderScale canvas units per texel.
    void AddNineSlice(const DrawDesc& d, const Sprite& sprite, float borderScale = 1.0f);
    // Lays out and adds text in the rect; d.color tints the style's colours.
    void AddText(const DrawDesc& d, std::string_view text, const TextStyle& style);
    // Adds text laid out earlier (a text component that keeps its layout while nothing changed).
    void AddTextLayout(const DrawDesc& d, std::shared_ptr<const TextLayoutResult> layout);
    // One glyph of an icon font by code point, centred in the rect.
    void AddIcon(const DrawDesc& d, const std::string& fontPath, uint32_t codepoint, int size);

    // Clip rectangles in canvas units. Pop without a push is logged and ignored.
    void PushClip(const RectF& r);
    void PopClip();

    void Clear();
    const std::vector<DrawItem2D>& Items() const { return mItems; }
    // Indices of the items in drawing order.
    std::vector<size_t> DrawOrder() const;

private:
    DrawItem2D& Add(ShapeKind kind, const DrawDesc& d);

    std::vector<DrawItem2D> mItems;
    std::vector<RectF> mClips;  // each entry already intersected with those below it
    uint32_t mNextSequence = 0;
};

// A canvas drawn this frame: its items and the canvas region the target shows.
// cameraId names the camera it draws with (after that camera's meshes), or
// kOverlayCanvas to draw over everything once all cameras are done. A canvas
// naming a camera the frame does not hold draws as an overlay; one whose
// camera is disabled is not drawn.
inline constexpr int kOverlayCanvas = -1;
struct CanvasPass {
    int cameraId = kOverlayCanvas;
    RectF view{0, 0, kDesignWidth, kDesignHeight};
    DrawList2D list;
};

// Canvas scaling with the screen: the scale factor that blends the width and
// height fits of a reference resolution (match 0 = width, 1 = height) in log
// space, and the canvas region a screen then shows. A zero or negative size
// (a minimised window) gives scale 1 rather than dividing by zero.
float CanvasScaleForScreen(float screenW, float screenH, float refW = kDesignWidth, float refH = kDesignHeight,
                           float match = 0.5f);
RectF CanvasViewForScreen(float screenW, float screenH, float refW = kDesignWidth, float refH = kDesignHeight,
                          float match = 0.5f);

}  // namespace Engine
