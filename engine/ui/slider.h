#pragma once
// Slider: a value between minValue and maxValue set by pressing or dragging
// along its rect. The fill rect's anchors follow the value; the handle sits at
// its end. onValueChanged runs when the value changes.
#include "engine/ui/button.h"
#include "engine/scene/rect_transform.h"

namespace Engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;

    float Value() const { return mValue; }
    void SetValue(float value);          // clamped (and rounded with wholeNumbers); notifies on change
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    void SetFillRect(RectTransform* fill) { mFill = fill; UpdateVisuals(); }
    void SetHandleRect(RectTransform* handle) { mHandle = handle; UpdateVisuals(); }
    CallbackList<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    float Clean(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(const PointerEventData& e);
    void UpdateVisuals();

    float mValue = 0.0f;
    Handle<RectTransform> mFill;
    Handle<RectTransform> mHandle;
};

}  // namespace Engine
