#pragma once
// Graphics: the visible UI components under a canvas. A Graphic draws its
// RectTransform's rect into the canvas's draw list in the colour it is given,
// multiplied by the tint of its selectable (button colour transitions) and the
// alpha of the canvas groups above it. Graphics with raycastTarget on take
// pointer hits; turned off, the pointer goes to whatever lies underneath.
//
// Image draws a procedural shape, a sprite or a nine-slice panel, optionally
// filled partly (progress bars, timers). Text draws laid-out text through the
// renderer's text layout: font, size, alignment, wrapping, best fit, rich text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/scene/subscription.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace Engine {

class Canvas;

class Graphic : public Component {
public:
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    float Alpha() const { return mColor.a; }
    void SetAlpha(float a) { mColor.a = a; }
    bool RaycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool on) { mRaycastTarget = on; }
    // The material the graphic draws with; null is the default look. Of the
    // UI shaders only "UI/UIGrey" changes the look (greyed).
    const std::shared_ptr<const Material>& GetMaterial() const { return mMaterial; }
    void SetMaterial(std::shared_ptr<const Material> material) { mMaterial = std::move(material); }
    // Multiplied into the colour; selectables set it for their colour transition.
    const Color& Tint() const { return mTint; }
    void SetTint(const Color& tint) { mTint = tint; }

    // The canvas this graphic draws in (nullptr when it has none above it).
    Canvas* GetCanvas() const;
    // Whether a screen point falls inside the rect (rotation and scale followed).
    bool ContainsScreenPoint(glm::vec2 screenPos) const;

    // Adds the graphic's items. base holds the rect in canvas units, the
    // rotation, the pivot, the sort order and the colour with tint and group alpha applied.
    virtual void Populate(DrawList2D& list, const DrawDesc& base) = 0;

    // The draw description of the rect in canvas units (from `toCanvas`).
    DrawDesc BaseDesc(const glm::mat4& toCanvas, float groupAlpha, int order) const;

private:
    Color mColor = kWhite;
    Color mTint = kWhite;
    bool mRaycastTarget = true;
    std::shared_ptr<const Material> mMaterial;
};

enum class ImageType { Simple, Sliced, Filled };
enum class ImageShape { Rect, RoundedRect, Circle, Ring, ScrewHead };

class Image : public Graphic {
public:
    // A sprite replaces the shape; a sprite without a texture draws as a plain rect.
    const Sprite& GetSprite() const { return mSprite; }
    void SetSprite(const Sprite& sprite) { mSprite = sprite; mHasSprite = sprite.texture != nullptr; }
    void ClearSprite() { mSprite = {}; mHasSprite = false; }
    bool HasSprite() const { return mHasSprite; }

    ImageType type = ImageType::Simple;
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 0.0f;      // rounded rect, canvas units
    float border = 0.0f;            // outline width (0 fills); ring thickness
    ScrewHeadShape screwHead = ScrewHeadShape::Cross;
    float pixelsPerUnitMultiplier = 1.0f;  // sliced: canvas units per border texel
    FillMethod fillMethod = FillMethod::Horizontal;  // Filled only
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;    // Simple sprites: fit inside the rect keeping the sprite's shape

    // The sprite's size in canvas units at one unit per texel (layouts, fitters).
    void SetNativeSize();

    void Populate(DrawList2D& list, const DrawDesc& base) override;

private:
    Sprite mSprite;
    bool mHasSprite = false;
};

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }
    // The whole style: font paths, size, alignment, wrap, best fit, rich text.
    TextStyle style;
    void SetFont(std::string path) { style.fontPath = std::move(path); }
    // Draws with a font made elsewhere (a bundle's font asset); null goes back
    // to the font the text had before its first UseFont.
    void UseFont(const std::shared_ptr<Font>& font);
    void SetFontSize(int size) { style.size = size; }
    void SetAlignment(TextAnchor a) { style.alignment = a; }

    // Width of the text on one line at the current size (layouts).
    float PreferredWidth() const;

    // Runs on every draw after the layout, with the quads of the glyphs that
    // leave ink, in canvas units with the origin at the rect's pivot (y up).
    // A listener may move their corners (bent text); the quads it leaves are drawn.
    CallbackList<std::vector<GlyphQuad>&> onBeforeRender;

    void Populate(DrawList2D& list, const DrawDesc& base) override;

private:
    std::string mText;
    std::optional<std::string> mOwnFontPath;  // set by the first UseFont
};

}  // namespace Engine
