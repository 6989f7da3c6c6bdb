#pragma once
// The recycling loop list: a scroll view over many equal-sized entries with
// only as many entry views as fit in the viewport plus one. A view whose
// entry leaves the visible window moves to the other end and is re-bound to
// the entry coming into view; the owner fills it through its refresh
// callback (reading the entry's index from LoopItem::id()). It can also
// glide to a normalised position. The console's full view lists its lines
// with it.
//
// Callbacks are kept per owner: adding one again from the same owner
// replaces the earlier one (and moves it last), so an owner that calls Init
// twice is never called twice; different owners are all called, in the
// order they were added. A null owner always adds.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/scene/subscription.h"

namespace VeyFramework::UILoopListMini {

enum class LoopType : int32_t { UpToBottom = 0, BottomToUp = 1, LeftToRight = 2, RightToLeft = 3 };

class LoopItem;

// The scroll view of the list: the engine's, with a callback after each of
// its four drag handlers.
class ScrollRectMini : public Engine::ScrollRect {
public:
    std::function<void(Engine::PointerEventData&)> onInitializePotentialDrag, onBeginDrag, onDrag, onEndDrag;

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
};

template <typename... Args>
class OwnedCallbacks {
public:
    using Fn = std::function<void(Args...)>;
    void Add(Fn fn, const void* owner) {
        if (!fn) return;
        if (owner != nullptr) std::erase_if(mEntries, [owner](const Entry& e) { return e.owner == owner; });
        mEntries.push_back(Entry{owner, std::move(fn)});
    }
    void Invoke(Args... args) const {
        const std::vector<Entry> copy = mEntries;  // a callback may add more
        for (const Entry& e : copy) e.fn(args...);
    }
    std::size_t Size() const { return mEntries.size(); }

private:
    struct Entry {
        const void* owner;
        Fn fn;
    };
    std::vector<Entry> mEntries;
};

using ItemCallbacks = OwnedCallbacks<LoopItem&>;

class LoopItem : public Engine::Component {
public:
    int32_t id() const { return _Id; }
    int32_t instanceId() const { return _InstanceId; }
    Engine::GameObject& go() const { return GetGameObject(); }
    Engine::RectTransform* rect() const { return _Rect; }
    Engine::RectTransform* content() const { return _Content; }

    void Init(int32_t maxCount, float offset, int32_t num, LoopType type);
    void AddListeners(const ItemCallbacks* onRefresh, const ItemCallbacks* onRecycle);
    void OnScroll();
    void UpdateIdRange(int32_t& start, int32_t& end) const;
    void CheckId(int32_t start, int32_t end);
    void RefreshId(int32_t id);
    void SetPos(int32_t id);
    void JustSetPos(int32_t id);
    void UpdateData(int32_t count) { _DataMaxCount = count; }
    void UpdateShowItemNum(int32_t num) { _ShowItemNum = num; }

protected:
    void Awake() override;

private:
    Engine::RectTransform* _Rect = nullptr;
    Engine::RectTransform* _Content = nullptr;
    int32_t _Id = -1;
    int32_t _InstanceId = -1;
    int32_t _DataMaxCount = -1;
    float _Offset = 0.0f;
    int32_t _ShowItemNum = 0;
    LoopType _LoopType = LoopType::UpToBottom;
    const ItemCallbacks* _OnRefresh = nullptr;
    const ItemCallbacks* _OnRecycle = nullptr;
};

class LoopListBase : public Engine::Component {
public:
    LoopType loopType = LoopType::UpToBottom;
    Engine::GameObject* item = nullptr;  // the entry view template
    float offset = 0.0f;                 // spacing between entries

    const std::vector<LoopItem*>& allLoopItem() const { return _AllLoopItem; }
    ScrollRectMini* scrollRect() const { return _ScrollRect; }
    bool isInit() const { return _IsInit; }
    bool isScrolling() const { return _IsScrolling; }
    int32_t ShowCount() const { return _ShowCount; }
    int32_t DataMaxCount() const { return _DataMaxCount; }

    virtual void InitItem();
    virtual void OnScroll(glm::vec2 position);
    virtual void SetContentSize(int32_t count);

    void UpdateSize();
    LoopItem* GetLoopItem(int32_t index);
    void RefreshAllItem();
    void CheckLoopItemCount();
    bool IsScrollBarAtBottom() const;
    void UpdateContentSize(int32_t count);

protected:
    void Awake() override;
    void Update() override;
    bool IsVertical() const { return loopType == LoopType::UpToBottom || loopType == LoopType::BottomToUp; }
    float AxisLength(const Engine::RectTransform& rect) const;

    Engine::RectTransform* _Rect = nullptr;
    Engine::RectTransform* _ItemRect = nullptr;
    ScrollRectMini* _ScrollRect = nullptr;
    float _ScrollSize = 0.0f;
    float _ItemSize = 0.0f;
    int32_t _ShowCount = 0;
    int32_t _DataMaxCount = 0;
    std::vector<LoopItem*> _AllLoopItem;
    bool _IsInit = false;
    bool _IsScrolling = false;
    float _ScrollTarget = -1.0f;
    float _ScrollTime = -1.0f;
    OwnedCallbacks<const std::vector<LoopItem*>&> _OnInitDone;
    ItemCallbacks _OnRefresh;
    ItemCallbacks _OnRecycle;
    bool _IsAtBottom = false;

private:
    Engine::Subscription mScrollSubscription;
};

class LoopListMini : public LoopListBase {
public:
    using DoneFn = std::function<void(const std::vector<LoopItem*>&)>;
    using ItemFn = std::function<void(LoopItem&)>;

    void Init(DoneFn onDone, ItemFn onRefresh, ItemFn onRecycle, const void* owner = nullptr) {
        Init(0, std::move(onDone), std::move(onRefresh), std::move(onRecycle), owner);
    }
    void Init(int32_t dataCount, DoneFn onDone, ItemFn onRefresh, ItemFn onRecycle, const void* owner = nullptr);
    void AddInitListener(DoneFn cb, const void* owner = nullptr) { _OnInitDone.Add(std::move(cb), owner); }
    void AddRefreshListener(ItemFn cb, const void* owner = nullptr) { _OnRefresh.Add(std::move(cb), owner); }
    void AddRecycleListener(ItemFn cb, const void* owner = nullptr) { _OnRecycle.Add(std::move(cb), owner); }
    // The entry count changed (or the viewport): sizes, content, every view.
    void UpdateData(int32_t count);
    // Glides to `progress` (clamped to 0..1) over `time` seconds; a negative time does nothing.
    void ScrollToTarget(float progress, float time);
    // Jumps to `progress` at once, unclamped.
    void ScrollToTarget(float progress);
};

}  // namespace VeyFramework::UILoopListMini
