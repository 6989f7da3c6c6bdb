/*
 * Shows a long list through a few reused elements. Layout asks for every item's size and stacks
 * the rects; Cull compares those rects with the scrolled viewport, pools what left it and places
 * an element for what entered. Layout therefore has to run before Cull whenever the count or a
 * size changes, while scrolling needs Cull alone. Init comes before either, since without a
 * content nothing is shown.
 */
#include "devtools/editor_recycling_view.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace Tavol::DevTools {

using Engine::GameObject;

// Call it once: each call adds another content child. An existing scroll rect or mask is reused.
void EditorRecyclingView::Init(Factory factory, float spacing) {
    mFactory = std::move(factory);
    mSpacing = spacing;
    GameObject& self = GetGameObject();
    auto* scroll = self.GetComponent<Engine::ScrollRect>();
    if (!scroll) scroll = self.AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = Engine::MovementType::Clamped;
    if (!self.GetComponent<Engine::RectMask>()) self.AddComponent<Engine::RectMask>();
    GameObject* content = self.CreateChild("content");
    auto* rt = content->AddComponent<Engine::RectTransform>();
    // Anchored and pivoted at the view's top edge.
    rt->SetAnchorMin({0, 1});
    // Stretched across and pinned to the top, so the height delta is the content's height and its
    // y position is the scroll offset.
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    scroll->SetContent(rt);
    mScroll = scroll;
    mContent = rt;
}

Engine::Rect EditorRecyclingView::ItemRect(int index) const {
    if (index < 0 || index >= ItemCount()) return {};
    return mRects[index];
}

GameObject* EditorRecyclingView::ElementFor(int index) const {
    for (const Shown& s : mShown)
        if (s.index == index) return s.element.Get();
    return nullptr;
}

// Sorted because mShown is in order of appearance: scrolling back up appends lower indexes at the
// end.
std::vector<int> EditorRecyclingView::ShownItems() const {
    std::vector<int> out;
    for (const Shown& s : mShown) out.push_back(s.index);
    std::sort(out.begin(), out.end());
    return out;
}

void EditorRecyclingView::Layout() {
    const int n = count ? std::max(0, count()) : 0;
    mRects.assign(n, {});
    float y = 0;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 s = size ? size(i) : glm::vec2{100, 100};
        mRects[i] = Engine::Rect{{-s.x / 2, y}, s};
        // No gap follows the last item: heights 100 and 80 with spacing 4 give tops 0 and 104 and
        // a content height of 184.
        y += s.y + (i + 1 < n ? mSpacing : 0);
    }
    mContentHeight = y;
    if (Engine::RectTransform* rt = mContent.Get()) rt->SetSizeDelta({0, mContentHeight});
}

float EditorRecyclingView::ScrollOffset() const {
    const Engine::RectTransform* rt = mContent.Get();
    return rt ? std::max(0.0f, rt->AnchoredPosition().y) : 0.0f;
}

void EditorRecyclingView::ScrollTo(float offset) {
    if (Engine::RectTransform* rt = mContent.Get()) {
        const float viewHeight = GetGameObject().GetRectTransform()->Size().y;
        // Content shorter than the view gives an upper bound of 0, so it stays at the top.
        rt->SetAnchoredPosition({0, std::clamp(offset, 0.0f, std::max(0.0f, mContentHeight - viewHeight))});
    }
    Cull(false);
}

void EditorRecyclingView::Cull(bool refillAll) {
    GameObject* content = mContent ? &mContent->GetGameObject() : nullptr;
    if (!content) return;
    const float top = ScrollOffset();
    const float bottom = top + GetGameObject().GetRectTransform()->Size().y;
    mLastOffset = top;
    auto inView = [&](int i) {
        const Engine::Rect& r = mRects[i];
        return r.min.y < bottom && r.min.y + r.size.y > top;
    };
    // Elements of items gone out of view (or past the end) go back to the pool.
    std::vector<Shown> kept;
    // Released before new items are placed, so one pass can reuse them. The index check comes
    // first because inView reads mRects, which may have shrunk.
    for (Shown& s : mShown) {
        if (s.index < ItemCount() && inView(s.index) && s.element) {
            kept.push_back(s);
        } else if (GameObject* e = s.element.Get()) {
            e->SetActive(false);
            mPool.push_back(e);
        }
    }
    mShown = std::move(kept);
    // The first item in view, found by halving over the stacked rects.
    auto first = std::lower_bound(mRects.begin(), mRects.end(), top,
                                  [](const Engine::Rect& r, float t) { return r.min.y + r.size.y <= t; });
    for (int i = static_cast<int>(first - mRects.begin()); i < ItemCount() && mRects[i].min.y < bottom; ++i) {
        GameObject* element = ElementFor(i);
        const bool isNew = element == nullptr;
        if (isNew) {
            if (!mPool.empty()) {
                element = mPool.back().Get();
                mPool.pop_back();
            }
            // Also reached when the pooled element no longer exists.
            if (!element && mFactory) element = mFactory(*content);
            if (!element) continue;
            mShown.push_back({i, element});
        }
        // Kept elements are placed again too, since a new layout may have moved them. The y is
        // negated because the rects count downwards.
        auto* rt = element->GetRectTransform();
        rt->SetAnchorMin({0.5f, 1});
        rt->SetAnchorMax({0.5f, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta(mRects[i].size);
        rt->SetAnchoredPosition({0, -mRects[i].min.y});
        element->SetActive(true);
        if ((isNew || refillAll) && fill) fill(element, i);
    }
}

void EditorRecyclingView::UpdateAll() {
    Layout();
    Cull(true);
}

void EditorRecyclingView::UpdateIncrementally() {
    Layout();
    Cull(false);
}

void EditorRecyclingView::LateUpdate() {
    // mLastOffset starts at -1 and offsets are never negative, so the first check culls even
    // without an update call.
    if (ScrollOffset() != mLastOffset) Cull(false);
}

}  // namespace Tavol::DevTools
