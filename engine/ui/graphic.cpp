/*
 * Turns a graphic's rect, colours and material into a DrawDesc and adds the matching items to a
 * DrawList2D. BaseDesc maps the local rect through a canvas matrix, and Populate takes a desc of
 * that form as its starting point. Image chooses its draw call by sprite first, then by type or
 * shape. Text lays itself out, and when onBeforeRender has listeners it passes them the glyph
 * quads before handing the layout to the list.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"

namespace Engine {

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

bool Graphic::ContainsScreenPoint(glm::vec2 screenPos) const {
    const RectTransform* rt = GetGameObject().GetRectTransform();
    glm::vec2 local;
    if (!rt || !ScreenPointToLocalPoint(*rt, screenPos, local)) return false;
    return rt->GetRect().Contains(local);
}

// The rect stays unrotated here and the turn travels separately in d.rotation. With r.min (-50,
// -20), size 100 x 40, scale 2 and the local origin landing on (300, 200), pivotOffset is (100,
// 40), the rect is (200, 160, 200, 80) and the pivot (0.5, 0.5).
DrawDesc Graphic::BaseDesc(const glm::mat4& toCanvas, float groupAlpha, int order) const {
    DrawDesc d;
    const RectTransform* rt = GetGameObject().GetRectTransform();
    const Rect r = rt ? rt->GetRect() : Rect{};
    const glm::vec2 pivot = rt ? rt->Pivot() : glm::vec2(0.5f);
    const glm::vec2 origin(toCanvas * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const glm::vec2 xAxis(toCanvas[0]);
    const glm::vec2 yAxis(toCanvas[1]);
    const glm::vec2 scale(glm::length(xAxis), glm::length(yAxis));
    const glm::vec2 size = r.size * scale;
    // The pivot's place is exact; the rect hangs off it by the pivot fraction.
    const glm::vec2 pivotOffset = -r.min * scale;
    d.rect = {origin.x - pivotOffset.x, origin.y - pivotOffset.y, size.x, size.y};
    // A rect flattened to zero width or height would divide by zero, so the transform's own pivot
    // stands in.
    d.pivot = (size.x > 0 && size.y > 0) ? pivotOffset / size : pivot;
    d.rotation = glm::degrees(std::atan2(xAxis.y, xAxis.x));
    d.color = mColor * mTint;
    d.color.a *= groupAlpha;
    d.order = order;
    if (mMaterial && mMaterial->ShaderName() == kUIGreyShader) d.effect = DrawEffect::Grey;
    return d;
}

void Image::SetNativeSize() {
    RectTransform* rt = GetGameObject().GetRectTransform();
    if (!rt || !mHasSprite) return;
    rt->SetSizeDelta({mSprite.Width(), mSprite.Height()});
}

void Image::Populate(DrawList2D& list, const DrawDesc& base) {
    DrawDesc d = base;
    // Set before the sprite branch, so a procedural shape can be partly filled too.
    if (type == ImageType::Filled) d.fill = Fill{fillMethod, fillAmount, fillOrigin, fillClockwise};
    if (mHasSprite) {
        if (type == ImageType::Sliced) {
            // Zero, negative, infinite and NaN multipliers count as 1, which keeps 1 / m finite; a
            // multiplier of 2 passes 0.5.
            const float m = std::isfinite(pixelsPerUnitMultiplier) && pixelsPerUnitMultiplier > 0
                                ? pixelsPerUnitMultiplier : 1.0f;
            list.AddNineSlice(d, mSprite, 1.0f / m);
            return;
        }
        if (preserveAspect && type == ImageType::Simple && mSprite.Width() > 0 && mSprite.Height() > 0 &&
            d.rect.w > 0 && d.rect.h > 0) {
            // A 100 x 50 sprite in a 200 x 200 rect has aspect 2 against 1, so it takes the full
            // width and becomes 200 x 100. The free space is split by the pivot fraction, which
            // keeps the pivot point where it was: with pivot 0.5 the sprite moves 50 along y.
            const float spriteAspect = mSprite.Width() / mSprite.Height();
            const float rectAspect = d.rect.w / d.rect.h;
            const float w = spriteAspect > rectAspect ? d.rect.w : d.rect.h * spriteAspect;
            const float h = spriteAspect > rectAspect ? d.rect.w / spriteAspect : d.rect.h;
            d.rect = {d.rect.x + (d.rect.w - w) * d.pivot.x, d.rect.y + (d.rect.h - h) * d.pivot.y, w, h};
        }
        list.AddSprite(d, mSprite);
        return;
    }
    // Reached only without a sprite, so a Sliced image lacking one draws its shape.
    switch (shape) {
        case ImageShape::Rect: list.AddRect(d); break;
        case ImageShape::RoundedRect: list.AddRoundedRect(d, cornerRadius, border); break;
        case ImageShape::Circle: list.AddCircle(d); break;
        case ImageShape::Ring: list.AddRing(d, border); break;
        case ImageShape::ScrewHead: list.AddScrewHead(d, screwHead, border); break;
    }
}

Text::Text() { SetColor(kBlack); }

void Text::UseFont(const std::shared_ptr<Font>& font) {
    // Saved once only: starting from A, UseFont(B), UseFont(C) and then UseFont(nullptr) gives A
    // again, not B.
    if (!mOwnFontPath) mOwnFontPath = style.fontPath;
    style.fontPath = font ? font->Path() : *mOwnFontPath;
}

float Text::PreferredWidth() const { return MeasureTextWidth(mText, style.fontPath, style.size); }

void Text::Populate(DrawList2D& list, const DrawDesc& base) {
    if (mText.empty()) return;
    // Works on a copy, so the scaled sizes below do not build up in the component from draw to
    // draw.
    TextStyle s = style;
    s.color = base.color;
    // Text scaled by its transform (punch and pop effects) grows with it.
    const float scale = base.rect.h > 0 && GetGameObject().GetRectTransform() &&
                                GetGameObject().GetRectTransform()->Size().y > 0
                            ? base.rect.h / GetGameObject().GetRectTransform()->Size().y
                            : 1.0f;
    if (std::abs(scale - 1.0f) > 1e-3f) {
        // Rounds to whole sizes and never goes below 1: size 15 at scale 1.5 gives 23. The
        // best-fit bounds scale along with the size.
        auto scaled = [scale](int v) { return std::max(1, static_cast<int>(std::lround(v * scale))); };
        s.size = scaled(s.size);
        s.minSize = scaled(s.minSize);
        s.maxSize = scaled(s.maxSize);
    }
    DrawDesc d = base;
    // The colour already travels in the style, so the desc stays white.
    d.color = kWhite;
    if (onBeforeRender.Empty()) {
        list.AddText(d, mText, s);
        return;
    }
    auto layout = std::make_shared<TextLayoutResult>(LayoutText(mText, s, d.rect.w, d.rect.h));
    std::vector<GlyphQuad> quads = GlyphQuads(*layout);
    // Shifts the corners so the pivot is the origin for listeners, then back afterwards; a 200 x
    // 50 rect with a centred pivot shifts by (100, 25).
    const glm::vec2 pivot{d.rect.w * d.pivot.x, d.rect.h * d.pivot.y};
    for (GlyphQuad& q : quads)
        for (glm::vec2& c : q.corners) c -= pivot;
    onBeforeRender.Invoke(quads);
    for (GlyphQuad& q : quads)
        for (glm::vec2& c : q.corners) c += pivot;
    layout->quads = std::move(quads);
    // A listener that dropped every quad leaves nothing to draw, not the upright text.
    if (layout->quads.empty()) layout->glyphs.clear();
    list.AddTextLayout(d, std::move(layout));
}

}  // namespace Engine
