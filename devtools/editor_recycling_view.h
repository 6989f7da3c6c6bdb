#pragma once
// EditorRecyclingView: a vertical scroll list whose items each have their own
// size, for the editor's demo scenes. Its owner tells it the item count, each
// item's size and how to fill the element shown for an item; only the items
// in view own an element, and an element that scrolls out goes back to a
// pool and is reused for the next item that comes into view.
//
// Items are stacked from the top of the content, each at its own height,
// centred across. A full refresh (UpdateAll) lays every item out again and
// fills every shown element anew; an incremental one (UpdateIncrementally)
// lays out again but fills only the elements of items that were not shown
// before, so appending to the end leaves the shown rows as they are.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/scene/subscription.h"

namespace Tavol::DevTools {

class EditorRecyclingView : public Engine::Component {
public:
    using CountFn = std::function<int()>;
    using SizeFn = std::function<glm::vec2(int index)>;
    using FillFn = std::function<void(Engine::GameObject* element, int index)>;
    // Builds one new element under the content.
    using Factory = std::function<Engine::GameObject*(Engine::GameObject& content)>;

    // The view's rect is its viewport; it makes its content and scroll rect.
    void Init(Factory factory, float spacing = 0);
    CountFn count;
    SizeFn size;   // none: 100 x 100 for every item
    FillFn fill;

    void UpdateAll();
    void UpdateIncrementally();

    // --- Read-outs
    int ItemCount() const { return static_cast<int>(mRects.size()); }
    // Item i's rect in the content (y down from the content's top: min.y is
    // the distance of its top edge from the top).
    Engine::Rect ItemRect(int index) const;
    float ContentHeight() const { return mContentHeight; }
    // The element shown for item i, or nullptr when it is out of view.
    Engine::GameObject* ElementFor(int index) const;
    std::vector<int> ShownItems() const;
    size_t PoolCount() const { return mPool.size(); }
    Engine::ScrollRect* Scroll() const { return mScroll.Get(); }
    // Scrolls so that the content's top is `offset` above the view's top.
    void ScrollTo(float offset);

protected:
    void LateUpdate() override;

private:
    void Layout();
    void Cull(bool refillAll);
    float ScrollOffset() const;

    Factory mFactory;
    float mSpacing = 0;
    Engine::Handle<Engine::ScrollRect> mScroll;
    Engine::Handle<Engine::RectTransform> mContent;
    std::vector<Engine::Rect> mRects;
    float mContentHeight = 0;
    struct Shown {
        int index;
        Engine::Handle<Engine::GameObject> element;
    };
    std::vector<Shown> mShown;
    std::vector<Engine::Handle<Engine::GameObject>> mPool;
    float mLastOffset = -1;
};

}  // namespace Tavol::DevTools
