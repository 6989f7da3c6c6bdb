#pragma once
// RectTransform: the Transform of UI objects. Its rectangle follows from the
// parent's rectangle through anchors and a pivot:
//   size      = parentSize * (anchorMax - anchorMin) + sizeDelta
//   anchorRef = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot)
//   pivotPos  = anchorRef + anchoredPosition     (its local x, y)
//   rectMin   = pivotPos - size * pivot
// With no RectTransform parent the parent rectangle is empty at the origin,
// so the size is sizeDelta and the position is anchoredPosition (the canvas
// sets its own size that way). Units are design pixels. The rectangle is kept
// like the matrices (engine/scene/transform.h): a change of its anchors, pivot or
// size marks it and the RectTransforms under it, whose places follow it.
#include <glm/glm.hpp>

#include "engine/scene/transform.h"

namespace Engine {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform final : public Transform {
public:
    RectTransform() = default;

    const glm::vec2& AnchorMin() const { return mAnchorMin; }
    void SetAnchorMin(const glm::vec2& v);
    const glm::vec2& AnchorMax() const { return mAnchorMax; }
    void SetAnchorMax(const glm::vec2& v);
    const glm::vec2& Pivot() const { return mPivot; }
    void SetPivot(const glm::vec2& v);
    const glm::vec2& SizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(const glm::vec2& v);
    const glm::vec2& AnchoredPosition() const { return mAnchoredPosition; }
    void SetAnchoredPosition(const glm::vec2& v);

    // Its rectangle in the parent's space, given the parent's rectangle there.
    Rect RectInParent(const Rect& parentRect) const;
    // Its rectangle in its own space (the pivot at the origin), kept until its
    // anchors, pivot, size or the parent's rectangle change.
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().size; }
    // The parent's own rectangle, empty at the origin without a RectTransform parent.
    Rect ParentRect() const;

    // The local position follows the anchors: x, y are the pivot's place in
    // the parent; setting it moves anchoredPosition.
    RectTransform* AsRectTransform() override { return this; }

    glm::vec3 LocalPosition() const override;
    void SetLocalPosition(const glm::vec3& position) override;

protected:
    void ParentChanged() override;

private:
    friend class Transform;
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    // Its own rectangle changed: the rectangles of its RectTransform children
    // (and their places, which follow it) are out of date.
    void RectChanged();
    // The parent's rectangle changed: its place and its rectangle follow it.
    void ParentRectChanged();

    glm::vec2 mAnchorMin{0.5f};
    glm::vec2 mAnchorMax{0.5f};
    glm::vec2 mPivot{0.5f};
    glm::vec2 mSizeDelta{100.0f};
    glm::vec2 mAnchoredPosition{0.0f};
    mutable Rect mRect;
    mutable bool mRectDirty = true;
};

}  // namespace Engine
