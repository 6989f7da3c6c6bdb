/*
 * Moves a content rect inside a viewport from drags, wheel steps and leftover velocity. The
 * pointer handlers and LateUpdate work out a wanted anchored position, use CalculateOffset to find
 * how far it would uncover an edge, and write it through SetContentPosition. The maths reads mView
 * and mContentBounds, two boxes in the viewport's local space that UpdateBounds has to refresh
 * first. LateUpdate eases or coasts while no drag is on, samples the velocity while one is, and
 * reports movement by comparing with the values it stored last.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/canvas.h"
#include "engine/platform/time.h"

namespace Engine {
namespace {

// Turns a distance past the edge into the smaller one shown, levelling off towards viewSize and
// keeping the sign. With a view of 200, 100 past the edge shows as about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0)) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when smoothTime is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // A step that passes the target is pinned to it with zero velocity, so the spring can't swing
    // out on the other side.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = mViewport.Get()) return v;
    return GetGameObject().GetRectTransform();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    RectTransform* content = mContent.Get();
    if (!view) return;
    const Rect vr = view->GetRect();
    mView = {vr.min, vr.Max()};
    if (!content) {
        mContentBounds = mView;
        return;
    }
    const Canvas* canvas = view->GetGameObject().GetComponentInParent<Canvas>();
    const glm::mat4 viewToCanvas = canvas ? canvas->ToCanvasMatrix(*view) : view->LocalToWorldMatrix();
    const glm::mat4 contentToCanvas = canvas ? canvas->ToCanvasMatrix(*content) : content->LocalToWorldMatrix();
    // Both matrices lead to the same space, canvas or world, so it cancels out and m takes
    // content-local points to view-local ones.
    const glm::mat4 m = glm::inverse(viewToCanvas) * contentToCanvas;
    const Rect cr = content->GetRect();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    const glm::vec2 corners[4] = {cr.min, {cr.Max().x, cr.min.y}, cr.Max(), {cr.min.x, cr.Max().y}};
    for (const glm::vec2& c : corners) {
        const glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view behaves as if it filled the view around its pivot.
    const glm::vec2 pivot = content->Pivot();
    // With a view 100 high, content 40 high and pivot y 1, the missing 60 is all added below and
    // the top edge stays put.
    for (int axis = 0; axis < 2; ++axis) {
        const float diff = mView.Size()[axis] - (hi[axis] - lo[axis]);
        if (diff > 0) {
            lo[axis] -= diff * pivot[axis];
            hi[axis] += diff * (1.0f - pivot[axis]);
        }
    }
    mContentBounds = {lo, hi};
}

// Returns the correction to add to a move of delta so the view stays covered; nothing is moved
// here. With a view of 0..100 and content of 0..300, a delta of 20 opens a gap on the left and
// gives -20.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    const glm::vec2 lo = mContentBounds.min + delta, hi = mContentBounds.max + delta;
    if (horizontal) {
        if (lo.x > mView.min.x) offset.x = mView.min.x - lo.x;
        else if (hi.x < mView.max.x) offset.x = mView.max.x - hi.x;
    }
    if (vertical) {
        if (hi.y < mView.max.y) offset.y = mView.max.y - hi.y;
        else if (lo.y > mView.min.y) offset.y = mView.min.y - lo.y;
    }
    return offset;
}

// A locked axis keeps its old coordinate whatever the caller worked out. The bounds are refreshed
// after a write so later reads match the new position.
void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* content = mContent.Get();
    if (!content) return;
    const glm::vec2 old = content->AnchoredPosition();
    if (!horizontal) position.x = old.x;
    if (!vertical) position.y = old.y;
    if (position != old) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

bool ScrollRect::LocalCursor(const PointerEventData& e, glm::vec2& out) const {
    const RectTransform* view = Viewport();
    return view && ScreenPointToLocalPoint(*view, e.position, out);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !mContent.IsAlive()) return;
    UpdateBounds();
    // If the point can't be mapped, mDragging is not set and OnDrag ignores the gesture.
    if (!LocalCursor(e, mPointerStart)) return;
    mContentStart = mContent->AnchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!mDragging || !IsActiveAndEnabled() || !mContent.IsAlive()) return;
    glm::vec2 cursor;
    if (!LocalCursor(e, cursor)) return;
    UpdateBounds();
    // Rebuilt from the start of the drag on each sample, so earlier edge corrections don't pile up
    // and the content follows the cursor again once it returns.
    glm::vec2 position = mContentStart + (cursor - mPointerStart);
    const glm::vec2 offset = CalculateOffset(position - mContent->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has put the content back on the edge; this lets it out again by the damped
        // amount. At 100 past the edge of a 200 view, the offset is -100 and the content ends
        // about 43 out.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, mView.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, mView.Size().y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !mContent.IsAlive()) return;
    UpdateBounds();
    glm::vec2 delta = e.scrollDelta;
    delta.y *= -1.0f;  // the wheel turned up brings the upper content into view
    if (vertical && !horizontal) {
        // With one axis free, the stronger wheel component drives it, so a plain vertical wheel
        // also scrolls a horizontal list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    glm::vec2 position = mContent->AnchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is corrected here; an Elastic overshoot is left for LateUpdate to spring back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - mContent->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = mContent.Get();
    if (!content) return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset({0.0f, 0.0f});
    if (!mDragging && dt > 0 && (offset != glm::vec2(0.0f) || mVelocity != glm::vec2(0.0f))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = mVelocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                mVelocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to the power dt makes the slowdown independent of frame rate:
                // at 0.135, a speed of 1000 is 135 after one second however many frames that took.
                mVelocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(mVelocity[axis]) < 1.0f) mVelocity[axis] = 0.0f;
                position[axis] += mVelocity[axis] * dt;
            } else {
                mVelocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Measured against the position still set on the content, which mContentBounds matches
            // until SetContentPosition runs.
            const glm::vec2 clampOffset = CalculateOffset(position - content->AnchoredPosition());
            position += clampOffset;
            for (int axis = 0; axis < 2; ++axis)
                if (clampOffset[axis] != 0) mVelocity[axis] = 0.0f;
        }
        SetContentPosition(position);
    }
    if (mDragging && inertia && dt > 0) {
        // Has to run before mPrevPosition is overwritten below. The blend evens out jitter: a 0.02
        // s frame takes in a fifth of the new speed, and holding the pointer still lets the
        // velocity fade before release.
        const glm::vec2 fresh = (content->AnchoredPosition() - mPrevPosition) / dt;
        mVelocity = glm::mix(mVelocity, fresh, std::min(1.0f, dt * 10.0f));
    }
    if (!mHasPrev || mView != mPrevView || mContentBounds != mPrevContent || content->AnchoredPosition() != mPrevPosition) {
        // The first pass only records a baseline. The state is stored before listeners run, so
        // content they move is noticed by the next LateUpdate.
        const bool first = !mHasPrev;
        mPrevView = mView;
        mPrevContent = mContentBounds;
        mPrevPosition = content->AnchoredPosition();
        mHasPrev = true;
        if (!first) onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::OnDisable() {
    mDragging = false;
    mVelocity = {0.0f, 0.0f};
}

glm::vec2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = mContentBounds.Size()[axis] - mView.Size()[axis];
        // With nothing hidden the ratio would divide by zero, so an end value is chosen instead.
        // Otherwise, content 300 long starting 50 before a 100 view gives 50 / 200 = 0.25.
        if (hidden <= 0.0f) out[axis] = mView.min[axis] > mContentBounds.min[axis] ? 1.0f : 0.0f;
        else out[axis] = (mView.min[axis] - mContentBounds.min[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// Writes the position directly, so it also moves an axis the player can't drag, and a value
// outside 0..1 goes past the edge. Listeners hear of it in the next LateUpdate.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = mContent.Get();
    if (!content || !std::isfinite(value)) return;
    UpdateBounds();
    const float hidden = mContentBounds.Size()[axis] - mView.Size()[axis];
    const float targetMin = mView.min[axis] - value * hidden;
    glm::vec2 position = content->AnchoredPosition();
    const float shift = targetMin - mContentBounds.min[axis];
    if (std::abs(shift) < 0.001f) return;
    position[axis] += shift;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

}  // namespace Engine
