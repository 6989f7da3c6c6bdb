/*
 * Collects one canvas's draw items and works out their order, and computes how a canvas scales to
 * a screen. The shape methods all go through the private Add, which copies the description,
 * numbers the item and stamps the current clip, then they set their own fields on the result. A
 * clip pushed later therefore does not touch items already added. The two canvas functions use no
 * list state.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/platform/log.h"

namespace Engine {

// The returned reference holds only until the next Add, since growing mItems may move the items.
DrawItem2D& DrawList2D::Add(ShapeKind kind, const DrawDesc& d) {
    DrawItem2D& item = mItems.emplace_back();
    item.kind = kind;
    item.desc = d;
    // A NaN or infinite amount draws the shape full; finite ones are clamped, so 1.5 becomes 1.
    item.desc.fill.amount = std::isfinite(d.fill.amount) ? std::clamp(d.fill.amount, 0.0f, 1.0f) : 1.0f;
    item.sequence = mNextSequence++;
    if (!mClips.empty()) {
        item.clipped = true;
        item.clip = mClips.back();
    }
    return item;
}

void DrawList2D::AddRect(const DrawDesc& d) { Add(ShapeKind::Rect, d); }

void DrawList2D::AddRoundedRect(const DrawDesc& d, float radius, float border) {
    DrawItem2D& item = Add(ShapeKind::RoundedRect, d);
    // Half the smaller side is the largest radius that fits: a 100 x 40 rect caps it at 20.
    item.radius = std::clamp(radius, 0.0f, std::min(d.rect.w, d.rect.h) * 0.5f);
    item.border = std::max(0.0f, border);
}

void DrawList2D::AddCircle(const DrawDesc& d) { Add(ShapeKind::Circle, d); }

void DrawList2D::AddRing(const DrawDesc& d, float thickness) {
    Add(ShapeKind::Ring, d).border = std::max(0.0f, thickness);
}

void DrawList2D::AddScrewHead(const DrawDesc& d, ScrewHeadShape shape, float border) {
    DrawItem2D& item = Add(ShapeKind::ScrewHead, d);
    item.head = shape;
    item.border = std::max(0.0f, border);
}

void DrawList2D::AddSprite(const DrawDesc& d, const Sprite& sprite) {
    Add(ShapeKind::Sprite, d).sprite = sprite;
}

void DrawList2D::AddNineSlice(const DrawDesc& d, const Sprite& sprite, float borderScale) {
    DrawItem2D& item = Add(ShapeKind::NineSlice, d);
    item.sprite = sprite;
    // Zero, negative, NaN and infinite scales fall back to 1.
    item.borderScale = std::isfinite(borderScale) && borderScale > 0 ? borderScale : 1.0f;
}

void DrawList2D::AddText(const DrawDesc& d, std::string_view text, const TextStyle& style) {
    auto layout = std::make_shared<TextLayoutResult>(LayoutText(text, style, d.rect.w, d.rect.h));
    Add(ShapeKind::Text, d).text = std::move(layout);
}

void DrawList2D::AddTextLayout(const DrawDesc& d, std::shared_ptr<const TextLayoutResult> layout) {
    if (!layout) return;
    Add(ShapeKind::Text, d).text = std::move(layout);
}

void DrawList2D::AddIcon(const DrawDesc& d, const std::string& fontPath, uint32_t codepoint, int size) {
    TextStyle style;
    style.fontPath = fontPath;
    style.size = size;
    // White leaves the glyph's colour to the tint in d.color.
    style.color = kWhite;
    style.alignment = TextAnchor::MiddleCenter;
    style.wrap = false;
    style.richText = false;
    AddText(d, EncodeUtf8(codepoint), style);
}

void DrawList2D::PushClip(const RectF& r) {
    // Stores the combined clip, so Add needs just the top entry: x 0 to 100, then 50 to 150,
    // leaves 50 to 100. Popping brings the outer clip back.
    mClips.push_back(mClips.empty() ? r : mClips.back().Intersect(r));
}

void DrawList2D::PopClip() {
    if (mClips.empty()) {
        LogError("DrawList2D::PopClip without a matching PushClip; pair every push with one pop");
        return;
    }
    mClips.pop_back();
}

void DrawList2D::Clear() {
    mItems.clear();
    // Open clips are dropped too, so a push and its pop must not straddle a Clear.
    mClips.clear();
    mNextSequence = 0;
}

std::vector<size_t> DrawList2D::DrawOrder() const {
    std::vector<size_t> order(mItems.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices and leaves mItems alone. Stability matters: items equal in layer and order
    // keep the order they were added in.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        const DrawDesc& x = mItems[a].desc;
        const DrawDesc& y = mItems[b].desc;
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        return x.order < y.order;
    });
    return order;
}

float CanvasScaleForScreen(float screenW, float screenH, float refW, float refH, float match) {
    // Written as negations so that NaN is caught as well; the logarithms below need positive
    // ratios.
    if (!(screenW > 0) || !(screenH > 0) || !(refW > 0) || !(refH > 0)) return 1.0f;
    match = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
    const float logW = std::log2(screenW / refW);
    const float logH = std::log2(screenH / refH);
    // Blending logarithms lets opposite fits cancel: 1440 x 640 against 720 x 1280 gives 1 and -1,
    // so match 0.5 yields scale 1, where averaging 2 and 0.5 would give 1.25.
    return std::exp2(logW + (logH - logW) * match);
}

RectF CanvasViewForScreen(float screenW, float screenH, float refW, float refH, float match) {
    // A minimised window keeps the reference region instead of shrinking the canvas to nothing.
    if (!(screenW > 0) || !(screenH > 0)) return {0, 0, refW, refH};
    const float s = CanvasScaleForScreen(screenW, screenH, refW, refH, match);
    return {0, 0, screenW / s, screenH / s};
}

}  // namespace Engine
