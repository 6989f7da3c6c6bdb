/*
 * Computes a UI rectangle from its parent's and keeps the result until something it depends on
 * changes. Setters ignore equal values, then mark the rectangle, the local placement or both as
 * out of date. GetRect does the work on demand and asks ParentRect, which calls GetRect on the
 * parent, so stale ancestors are brought up to date first. Local positions are derived from the
 * anchors on each call instead of being stored.
 */
#include "engine/scene/rect_transform.h"

#include "engine/scene/game_object.h"

namespace Engine {

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    if (v == mAnchorMin) return;
    mAnchorMin = v;
    RectChanged();
    LocalChanged();
}

void RectTransform::SetAnchorMax(const glm::vec2& v) {
    if (v == mAnchorMax) return;
    mAnchorMax = v;
    RectChanged();
    LocalChanged();
}

void RectTransform::SetPivot(const glm::vec2& v) {
    if (v == mPivot) return;
    mPivot = v;
    RectChanged();
    LocalChanged();
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
    if (v == mSizeDelta) return;
    mSizeDelta = v;
    // Its own place does not follow its size; its children's do.
    RectChanged();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    if (v == mAnchoredPosition) return;
    mAnchoredPosition = v;
    LocalChanged();
}

void RectTransform::RectChanged() {
    if (mRectDirty) return;  // everything under it is marked already
    mRectDirty = true;
    MarkChildren(true);
}

void RectTransform::ParentRectChanged() {
    RectChanged();
    LocalChanged();
}

void RectTransform::ParentChanged() {
    mRectDirty = true;
    MarkChildren(true);
    Transform::ParentChanged();
}

glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    return parentRect.min + parentRect.size * (mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot);
}

Rect RectTransform::RectInParent(const Rect& parentRect) const {
    const glm::vec2 size = parentRect.size * (mAnchorMax - mAnchorMin) + mSizeDelta;
    // On one axis, with parent min -50 and size 100, anchors 0 and 1, pivot 0.5, sizeDelta -20 and
    // no offset: size is 80, pivotPos is 0 and the minimum is -40.
    const glm::vec2 pivotPos = AnchorReference(parentRect) + mAnchoredPosition;
    return Rect{pivotPos - size * mPivot, size};
}

Rect RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    RectTransform* rect = parent ? parent->GetRectTransform() : nullptr;
    return rect ? rect->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    if (mRectDirty) {
        const Rect inParent = RectInParent(ParentRect());
        mRect = Rect{-mPivot * inParent.size, inParent.size};
        mRectDirty = false;
    }
    return mRect;
}

glm::vec3 RectTransform::LocalPosition() const {
    const glm::vec2 p = AnchorReference(ParentRect()) + mAnchoredPosition;
    return {p, mLocalPosition.z};
}

void RectTransform::SetLocalPosition(const glm::vec3& position) {
    // The reverse of LocalPosition: taking the anchor reference away leaves the offset to store.
    // If the parent later resizes, that offset stays and the position moves.
    const glm::vec2 anchored = glm::vec2(position) - AnchorReference(ParentRect());
    if (anchored == mAnchoredPosition && position.z == mLocalPosition.z) return;
    mAnchoredPosition = anchored;
    mLocalPosition.z = position.z;
    LocalChanged();
}

}  // namespace Engine
