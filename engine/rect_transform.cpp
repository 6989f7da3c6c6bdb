/*
 * Derives rectangles and positions from anchors, pivot, offset and size delta. Nothing is cached:
 * GetRect asks ParentRect, which calls the parent's GetRect, and so on up the hierarchy.
 */
#include "engine/rect_transform.h"

#include "engine/game_object.h"

namespace Engine {

glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // Parent x from 0 to 100, anchors 0.25 and 0.75, pivot 0.5: the reference is x = 50.
    return parentRect.min + parentRect.size * (mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot);
}

Rect RectTransform::RectInParent(const Rect& parentRect) const {
    const glm::vec2 size = parentRect.size * (mAnchorMax - mAnchorMin) + mSizeDelta;
    const glm::vec2 pivotPos = AnchorReference(parentRect) + mAnchoredPosition;
    return Rect{pivotPos - size * mPivot, size};
}

Rect RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    RectTransform* rect = parent ? parent->GetRectTransform() : nullptr;
    return rect ? rect->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    const Rect inParent = RectInParent(ParentRect());
    // The origin is this rect's own pivot: width 80 with pivot 0.5 starts at -40.
    return Rect{-mPivot * inParent.size, inParent.size};
}

glm::vec3 RectTransform::LocalPosition() const {
    const glm::vec2 p = AnchorReference(ParentRect()) + mAnchoredPosition;
    return {p, mLocalPosition.z};
}

void RectTransform::SetLocalPosition(const glm::vec3& position) {
    // Inverse of LocalPosition, so a set position reads back.
    mAnchoredPosition = glm::vec2(position) - AnchorReference(ParentRect());
    mLocalPosition.z = position.z;
}

}  // namespace Engine
