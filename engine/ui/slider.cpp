/*
 * Turns a pointer position into a fraction along the rect, the fraction into a value, and the
 * value into anchors for the fill and handle. Value changes go through Set, which cleans the
 * value, redraws and then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace Engine {

// The limits may be given in either order; they are sorted because std::clamp needs lo <= hi. NaN
// and infinities become the lower limit.
float Slider::Clean(float value) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(value)) value = lo;
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float v = Clean(value);
    const bool changed = v != mValue;
    mValue = v;
    // Redraws even when the value is the same, so setting it again picks up changed limits or
    // direction.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // The signed range handles reversed limits: from 10 to 0, a value of 7.5 gives -2.5 / -10 =
    // 0.25.
    return std::clamp((mValue - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetFromPointer(const PointerEventData& e) {
    const RectTransform* rt = GetGameObject().GetRectTransform();
    glm::vec2 local;
    if (!rt || !ScreenPointToLocalPoint(*rt, e.position, local)) return;
    const Rect r = rt->GetRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const float length = vertical ? r.size.y : r.size.x;
    if (!(length > 0)) return;
    // Local coordinates are relative to the pivot, hence the subtraction of r.min. In a rect from
    // -100 to 100, x = 50 gives 0.75, or 0.25 when reversed.
    float t = vertical ? (local.y - r.min.y) / length : (local.x - r.min.x) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = mFill.Get()) {
        glm::vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // Only the slider's own axis is touched. At t = 0.25 the fill spans 0..0.25, or 0.75..1
        // when reversed, with the handle at the moving end.
        lo[axis] = reverse ? 1.0f - t : 0.0f;
        hi[axis] = reverse ? 1.0f : t;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = mHandle.Get()) {
        glm::vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        lo[axis] = hi[axis] = reverse ? 1.0f - t : t;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

}  // namespace Engine
