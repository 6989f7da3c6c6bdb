#pragma once
// ScrollRect: lets the player drag a content rect inside a viewport (itself
// unless set), horizontally and/or vertically. On release the content keeps
// moving with the drag's velocity, slowing by decelerationRate per second
// (inertia); past the edges it springs back (Elastic, over `elasticity`
// seconds), stops dead (Clamped) or stays (Unrestricted). The normalised
// position runs 0..1 on each axis (0 = left / bottom edge of the content in
// view). onValueChanged runs with it whenever the content or the view moved.
// Time is unscaled, so a paused game still scrolls.
#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/subscription.h"

namespace Engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler, public IScrollHandler {
public:
    RectTransform* Content() const { return mContent.Get(); }
    void SetContent(RectTransform* content) { mContent = content; }
    // The viewport; its own rect when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { mViewport = viewport; }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the velocity left after one second
    float scrollSensitivity = 20.0f;  // canvas units per wheel step

    glm::vec2 Velocity() const { return mVelocity; }
    void SetVelocity(glm::vec2 v) { mVelocity = v; }
    void StopMovement() { mVelocity = {0.0f, 0.0f}; }
    bool IsDragging() const { return mDragging; }

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(glm::vec2 p);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    CallbackList<glm::vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override { StopMovement(); }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override { mDragging = false; }
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    void SetNormalizedAxis(float value, int axis);
    bool LocalCursor(const PointerEventData& e, glm::vec2& out) const;

    Handle<RectTransform> mContent;
    Handle<RectTransform> mViewport;
    glm::vec2 mVelocity{0.0f};
    bool mDragging = false;
    glm::vec2 mPointerStart{0.0f};
    glm::vec2 mContentStart{0.0f};
    Bounds mView, mContentBounds;
    Bounds mPrevView, mPrevContent;
    glm::vec2 mPrevPosition{0.0f};
    bool mHasPrev = false;
};

}  // namespace Engine
