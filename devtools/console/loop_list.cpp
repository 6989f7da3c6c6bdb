/*
 * Keeps a few entry views moving over a long list. Each LoopItem works out from the content's
 * position which entries are in the window and, once its own has left, takes over one inside it;
 * LoopListBase makes the views, sizes the content and passes scroll changes on to them. Sizes come
 * first: UpdateSize sets the entry length and view count that the content length, the making of
 * views and the refresh all read. ScrollToTarget with a time only records the glide, which Update
 * then moves a step per frame.
 */
#include "devtools/console/loop_list.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/prefab.h"
#include "engine/platform/time.h"
#include "framework/log_utils.h"

namespace VeyFramework::UILoopListMini {

// --- ScrollRectMini

void ScrollRectMini::OnInitializePotentialDrag(Engine::PointerEventData& e) {
    ScrollRect::OnInitializePotentialDrag(e);
    if (onInitializePotentialDrag) onInitializePotentialDrag(e);
}
void ScrollRectMini::OnBeginDrag(Engine::PointerEventData& e) {
    ScrollRect::OnBeginDrag(e);
    if (onBeginDrag) onBeginDrag(e);
}
void ScrollRectMini::OnDrag(Engine::PointerEventData& e) {
    ScrollRect::OnDrag(e);
    if (onDrag) onDrag(e);
}
void ScrollRectMini::OnEndDrag(Engine::PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    if (onEndDrag) onEndDrag(e);
}

// --- LoopItem

void LoopItem::Awake() {
    _Rect = GetGameObject().GetRectTransform();
    if (Engine::Transform* parent = GetGameObject().GetTransform().Parent()) {
        _Content = parent->AsRectTransform();
    }
    _InstanceId = static_cast<int32_t>(GetGameObject().Id().index);
}

void LoopItem::Init(int32_t maxCount, float offset, int32_t num, LoopType type) {
    if (_Rect == nullptr) Awake();
    _DataMaxCount = maxCount;
    _Offset = offset;
    _ShowItemNum = num;
    _LoopType = type;
}

// Keeps pointers to the list's own callback sets, not copies, so a callback added later also
// reaches views already made. The sets must outlive the view.
void LoopItem::AddListeners(const ItemCallbacks* onRefresh, const ItemCallbacks* onRecycle) {
    _OnRefresh = onRefresh;
    _OnRecycle = onRecycle;
}

void LoopItem::OnScroll() {
    int32_t start = 0;
    int32_t end = 0;
    UpdateIdRange(start, end);
    CheckId(start, end);
}

void LoopItem::UpdateIdRange(int32_t& start, int32_t& end) const {
    start = end = 0;
    if (_Rect == nullptr || _Content == nullptr) return;
    const glm::vec2 contentPos = _Content->AnchoredPosition();
    const glm::vec2 size = _Rect->Size();
    float p = 0.0f;
    float s = 0.0f;
    switch (_LoopType) {
        case LoopType::UpToBottom: p = contentPos.y; s = size.y; break;
        case LoopType::BottomToUp: p = -contentPos.y; s = size.y; break;
        case LoopType::LeftToRight: p = -contentPos.x; s = size.x; break;
        case LoopType::RightToLeft: p = contentPos.x; s = size.x; break;
        default: return;
    }
    const float step = s + _Offset;
    if (step <= 0.0f) return;
    // Rounds down rather than toward zero, so content pulled 10 before its start gives -1, not 0.
    // With entries of 40 and spacing 10, content at 120 gives start 2, and six views cover 2 to 7.
    start = static_cast<int32_t>(std::floor(p / step));
    end = start + _ShowItemNum - 1;
}

void LoopItem::CheckId(int32_t start, int32_t end) {
    if (_ShowItemNum <= 0) return;
    if (_Id >= start && _Id <= end) return;
    // The index of the window that shares this view's place in the cycle of
    // views. A view above the window moves on by whole windows, so a jump of
    // many entries at once (a position set directly) still lands in view.
    const int32_t n = _ShowItemNum;
    // With six views and window 20 to 25, a view on 3 gets -17 % 6 = -5, then 1, and moves to 21.
    // The extra + n is needed because % keeps the sign of a negative left side. A view on 94 gets
    // 68 % 6 = 2 and moves to 22.
    if (_Id < start) {
        RefreshId(start + (((_Id - start) % n) + n) % n);
    } else {
        RefreshId(start + (_Id - end - 1) % n);
    }
}

void LoopItem::RefreshId(int32_t id) {
    // -1 parks the view. Parking one that is already parked calls the recycle callback again, so
    // that callback must bear repeats.
    if (id == -1) {
        _Id = -1;
        if (GetGameObject().ActiveSelf()) GetGameObject().SetActive(false);
        if (_OnRecycle) _OnRecycle->Invoke(*this);
        return;
    }
    // The window can reach past either end of the data; the view then keeps the entry and place it
    // has.
    if (id < 0 || id >= _DataMaxCount) return;
    GetGameObject().SetName("Item" + std::to_string(id));
    // Set before the callbacks, which read the index through id(): the recycle callback already
    // sees the new index, not the one being left. The view is shown last, once it has been filled.
    _Id = id;
    JustSetPos(id);
    if (_OnRecycle) _OnRecycle->Invoke(*this);
    if (_OnRefresh) _OnRefresh->Invoke(*this);
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
}

void LoopItem::SetPos(int32_t id) { JustSetPos(id); }

void LoopItem::JustSetPos(int32_t id) {
    if (_Rect == nullptr) return;
    if (id == -1) id = _Id;
    const glm::vec2 size = _Rect->Size();
    const float fid = static_cast<float>(id);
    glm::vec2 pos{0.0f};
    switch (_LoopType) {
        case LoopType::UpToBottom: pos = {0.0f, -fid * (size.y + _Offset)}; break;
        case LoopType::BottomToUp: pos = {0.0f, fid * (size.y + _Offset)}; break;
        case LoopType::LeftToRight: pos = {fid * (size.x + _Offset), 0.0f}; break;
        case LoopType::RightToLeft: pos = {-fid * (size.x + _Offset), 0.0f}; break;
    }
    _Rect->SetAnchoredPosition(pos);
}

// --- LoopListBase

void LoopListBase::Awake() {
    _Rect = GetGameObject().GetRectTransform();
    _ScrollRect = GetComponent<ScrollRectMini>();
    if (_ScrollRect != nullptr) {
        mScrollSubscription = _ScrollRect->onValueChanged.Add([this](glm::vec2 p) { OnScroll(p); });
    }
}

float LoopListBase::AxisLength(const Engine::RectTransform& rect) const {
    const glm::vec2 size = rect.Size();
    return IsVertical() ? size.y : size.x;
}

void LoopListBase::UpdateSize() {
    if (_Rect == nullptr) Awake();
    if (item != nullptr) _ItemRect = item->GetRectTransform();
    if (_Rect == nullptr || _ItemRect == nullptr) {
        Tavol::Framework::LogUtils::LogError("LoopList: the list or its entry template has no rectangle");
        _ShowCount = 0;
        return;
    }
    _ScrollSize = AxisLength(*_Rect);
    _ItemSize = AxisLength(*_ItemRect);
    const float step = _ItemSize + offset;
    // The extra view covers the entry that comes in at one edge while another is still partly
    // visible at the other. A viewport of 220 with a step of 50 gives 5 + 1 = 6 views.
    _ShowCount = step > 0.0f ? static_cast<int32_t>(std::ceil(_ScrollSize / step)) + 1 : 1;
    for (LoopItem* view : _AllLoopItem) view->UpdateShowItemNum(_ShowCount);
}

void LoopListBase::SetContentSize(int32_t count) {
    if (_ScrollRect == nullptr || _ScrollRect->Content() == nullptr) return;
    count = std::max(count, 0);
    Engine::RectTransform* content = _ScrollRect->Content();
    glm::vec2 size = content->SizeDelta();
    // One gap fewer than entries: four of 40 with spacing 10 make 160 + 30 = 190.
    const float length = _ItemSize * static_cast<float>(count) + offset * static_cast<float>(count - 1);
    (IsVertical() ? size.y : size.x) = length;
    content->SetSizeDelta(size);
}

void LoopListBase::UpdateContentSize(int32_t count) {
    _DataMaxCount = count;
    SetContentSize(count);
    // Views need the new count before they are refreshed, since RefreshId ignores an index at or
    // past it.
    for (LoopItem* view : _AllLoopItem) view->UpdateData(count);
    // A list that stood at its end at the last scroll stays there as entries are added.
    if (_IsAtBottom && _ScrollRect != nullptr) _ScrollRect->SetVerticalNormalizedPosition(0.0f);
}

void LoopListBase::InitItem() {
    UpdateSize();
    SetContentSize(_DataMaxCount);
    for (int32_t i = 0; i < _ShowCount; ++i) {
        if (LoopItem* view = GetLoopItem(i)) _AllLoopItem.push_back(view);
    }
    _OnInitDone.Invoke(_AllLoopItem);
}

// The index only places the copy. The view stays hidden with id -1 until RefreshId binds it to an
// entry.
LoopItem* LoopListBase::GetLoopItem(int32_t index) {
    if (item == nullptr || _ScrollRect == nullptr || _ScrollRect->Content() == nullptr) {
        Tavol::Framework::LogUtils::LogError("LoopList: no entry template or scroll content to make views in");
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(*item, &_ScrollRect->Content()->GetGameObject());
    if (copy == nullptr) return nullptr;
    auto* view = copy->AddComponent<LoopItem>();
    view->AddListeners(&_OnRefresh, &_OnRecycle);
    view->Init(_DataMaxCount, offset, _ShowCount, loopType);
    view->JustSetPos(index);
    copy->SetActive(false);
    return view;
}

// Only adds views; those beyond a smaller _ShowCount are parked, not destroyed. It stops at the
// first failure, and the next refresh tries again.
void LoopListBase::CheckLoopItemCount() {
    bool made = false;
    for (auto n = static_cast<int32_t>(_AllLoopItem.size()); n < _ShowCount; ++n) {
        LoopItem* view = GetLoopItem(n);
        if (view == nullptr) break;
        _AllLoopItem.push_back(view);
        made = true;
    }
    if (made) _OnInitDone.Invoke(_AllLoopItem);
}

void LoopListBase::OnScroll(glm::vec2 /*position*/) {
    for (std::size_t i = 0; i < _AllLoopItem.size(); ++i) {
        if (static_cast<int32_t>(i) < _ShowCount) {
            _AllLoopItem[i]->OnScroll();
        } else {
            _AllLoopItem[i]->RefreshId(-1);
        }
    }
    _IsAtBottom = IsScrollBarAtBottom();
}

bool LoopListBase::IsScrollBarAtBottom() const {
    return _ScrollRect != nullptr && _ScrollRect->VerticalNormalizedPosition() <= 0.02f;
}

void LoopListBase::RefreshAllItem() {
    if (_DataMaxCount <= 0) {
        for (LoopItem* view : _AllLoopItem) view->RefreshId(-1);
        return;
    }
    CheckLoopItemCount();
    const bool fewerViews = _ShowCount < _DataMaxCount;
    for (std::size_t i = 0; i < _AllLoopItem.size(); ++i) {
        const auto at = static_cast<int32_t>(i);
        LoopItem* view = _AllLoopItem[i];
        if (at >= _ShowCount) {
            view->RefreshId(-1);
            continue;
        }
        // Binds the views to the last entries, then lets OnScroll bring them into the window. With
        // 100 entries and six views they start on 94 to 99. If the window is 95 to 100, the view
        // on 94 would move to 100, which does not exist, so it rightly stays on 94.
        if (fewerViews) {
            view->RefreshId(at + _DataMaxCount - _ShowCount);
        } else {
            view->RefreshId(at < _DataMaxCount ? at : -1);
        }
        view->OnScroll();
    }
}

void LoopListBase::Update() {
    if (!_IsScrolling || _ScrollRect == nullptr) return;
    const bool vertical = IsVertical();
    float position = vertical ? _ScrollRect->VerticalNormalizedPosition() : _ScrollRect->HorizontalNormalizedPosition();
    // The time is for the whole 0 to 1 range: at 2 seconds, a glide over half of it takes about
    // one. A time of zero makes the step infinite, so the target is reached in one frame.
    const float step = _ScrollTime > 0.0f ? Engine::Time::DeltaTime() / _ScrollTime : INFINITY;
    if (std::fabs(_ScrollTarget - position) <= step) {
        position = _ScrollTarget;
    } else {
        position += _ScrollTarget > position ? step : -step;
    }
    if (std::fabs(_ScrollTarget - position) <= 0.01f) {
        position = _ScrollTarget;
        _IsScrolling = false;
    }
    if (vertical) {
        _ScrollRect->SetVerticalNormalizedPosition(position);
    } else {
        _ScrollRect->SetHorizontalNormalizedPosition(position);
    }
    // Calls the refresh callback for the bound views on each frame of the glide, so that callback
    // should be cheap.
    RefreshAllItem();
}

// --- LoopListMini

void LoopListMini::Init(int32_t dataCount, DoneFn onDone, ItemFn onRefresh, ItemFn onRecycle, const void* owner) {
    _DataMaxCount = dataCount;
    if (onDone) AddInitListener(std::move(onDone), owner);
    if (onRefresh) AddRefreshListener(std::move(onRefresh), owner);
    if (onRecycle) AddRecycleListener(std::move(onRecycle), owner);
    // Runs after the listeners are added because it calls the init ones itself; they still see
    // isInit() as false.
    InitItem();
    _IsInit = true;
}

void LoopListMini::UpdateData(int32_t count) {
    UpdateSize();
    UpdateContentSize(count);
    RefreshAllItem();
}

void LoopListMini::ScrollToTarget(float progress, float time) {
    if (time < 0.0f) return;
    _IsScrolling = true;
    _ScrollTarget = std::clamp(progress, 0.0f, 1.0f);
    _ScrollTime = time;
}

void LoopListMini::ScrollToTarget(float progress) {
    if (_ScrollRect == nullptr) return;
    if (IsVertical()) {
        _ScrollRect->SetVerticalNormalizedPosition(progress);
    } else {
        _ScrollRect->SetHorizontalNormalizedPosition(progress);
    }
}

}  // namespace VeyFramework::UILoopListMini
