/*
 * Shows a scroll list of any length with few cell objects: every item has a stored position, but
 * just the items in view hold a cell, and the rest wait in a pool. SetCObject comes first and
 * takes the view, the content and the cell size; InitList then lays out the items. From there
 * scroll events reach OnScrollValueChanged, which collects cells that left the view and creates
 * those that entered it. Moves made by code set the content position at once or through a stepped
 * routine on the ScrollRect. The range test reads the cached mContentPosX and mContentPosY, so
 * these must be current before it is asked.
 */
#include "ui/widgets/custom_list.h"

#include <cmath>

#include "engine/ui/scroll_rect.h"
#include "framework/log_utils.h"

namespace Tavol::Common {

using Engine::GameObject;

namespace {
// One step of a timed scroll; 60 steps per second of its duration.
constexpr float kStepSeconds = 0.0167f;
}  // namespace

CustomList::CustomList(GameObject* scrollObject, CellFactory factory) {
    if (scrollObject) SetCObject(scrollObject, std::move(factory));
}

// The move routine runs on the ScrollRect but works on this object's fields, so it has to stop
// before they go.
CustomList::~CustomList() { EndContentTweenMove(); }

void CustomList::SetCObject(GameObject* scrollObject, CellFactory factory) {
    // Dropped before anything can return early, so a failed switch does not leave the list
    // listening to its former view.
    mValueChanged.Reset();
    mFactory = std::move(factory);
    if (!scrollObject) return;
    Engine::ScrollRect* scroll = scrollObject->GetComponent<Engine::ScrollRect>();
    if (!scroll) {
        Framework::LogUtils::LogError("CustomList " + scrollObject->Name() + " has no ScrollRect");
        return;
    }
    mScrollRect = scroll;
    mCTransform = scrollObject->GetRectTransform();
    if (mCTransform) {
        glm::vec2 size = mCTransform->Size();
        mListWidth = size.x;
        mListHeight = size.y;
    }
    mIsHorizontal = scroll->horizontal;
    mContent = scroll->Content();
    if (!mContent) return;
    GameObject& content = mContent->GetGameObject();
    if (content.ChildCount() == 0) return;  // no template: slots are laid out but never shown

    // The first child gives the cell size and stays hidden. Cells on show come from the factory,
    // yet getCell makes none unless this child is there.
    GameObject* cell = content.Child(0);
    mCell = cell;
    if (Engine::RectTransform* rect = cell->GetRectTransform()) {
        glm::vec2 size = rect->Size();
        mCellWidth = size.x;
        mCellHeight = size.y;
    }
    cell->SetActive(false);
    // The lambda holds a plain this, so the hook may not outlive the list.
    mValueChanged = scroll->onValueChanged.Add([this](glm::vec2) { OnScrollValueChanged(); });
}

void CustomList::InitList(CellCallback callBack, GameObject* callBackObj, int cellCount, int rowOrCol,
                          float horSpacing, float verSpacing, float top, float bottom, float left, float right,
                          bool moveToTop, bool isReverse) {
    // A timed move still running would go on towards a target worked out for the old layout.
    StopMovement();
    mCallBackObj = callBackObj;
    mCallBack = std::move(callBack);
    mCellCount = cellCount < 0 ? 0 : cellCount;
    mHorSpacing = horSpacing;
    mVerSpacing = verSpacing;
    mTop = top;
    mBottom = bottom;
    mLeft = left;
    mRight = right;
    mIsReverse = isReverse;
    if (rowOrCol < 1) {
        Framework::LogUtils::LogError("CustomList.InitList: rowOrCol " + std::to_string(rowOrCol) + " counts as 1");
        rowOrCol = 1;
    }
    // Saved before the content is resized and repositioned below; the last step of this method
    // uses it to restore the scroll position.
    glm::vec2 remembered = ContentPos();
    mContentPosX = remembered.x;
    mContentPosY = remembered.y;

    // Rounds up: 10 items at 3 per line give (10 + 2) / 3 = 4 lines. A line is a column in a
    // horizontal list and a row in a vertical one.
    const int lines = (mCellCount + rowOrCol - 1) / rowOrCol;
    if (mIsHorizontal) {
        mContentWidth = lines * (mCellWidth + horSpacing) + right + left;
        // Takes off the gap after the last column: 4 columns of 100 with spacing 10 and margins of
        // 5 make 450, then 440.
        if (lines > 1) mContentWidth -= horSpacing;
        mContentHeight = rowOrCol * mCellHeight + (rowOrCol - 1) * verSpacing + top + bottom;
        if (mContent) {
            mContent->SetSizeDelta({mContentWidth, mContentHeight});
            mContent->SetAnchoredPosition({0.0f, (mContentHeight - mListHeight) / 2.0f});
        }
    } else {
        mContentWidth = rowOrCol * mCellWidth + (rowOrCol - 1) * horSpacing + left + right;
        mContentHeight = lines * (mCellHeight + verSpacing) + top + bottom;
        if (mContent) {
            mContent->SetSizeDelta({mContentWidth, mContentHeight});
            mContent->SetAnchoredPosition({0.0f, mContent->AnchoredPosition().y});
        }
    }

    // Puts the cells on show into the pool first, so the layout below can reuse them.
    clear();
    mCellList.reserve(static_cast<size_t>(mCellCount));
    // The remainder places an item within its line, the quotient picks the line. In a vertical
    // list with 3 per row, cells of 100 x 50, spacing 10 and margins of 5, id 7 has k = 1 and line
    // = 2, hence x = 115 and y = -125. Reversed, y counts upwards from the bottom margin: 125.
    for (int id = 0; id < mCellCount; ++id) {
        const int k = id % rowOrCol;
        const int line = id / rowOrCol;
        float x, y;
        if (mIsHorizontal) {
            x = line * (mCellWidth + horSpacing) + (isReverse ? right : left);
            y = -(k * (mCellHeight + verSpacing) + top);
        } else {
            x = k * (mCellWidth + horSpacing) + left;
            y = isReverse ? bottom + line * (mCellHeight + verSpacing) : -(line * (mCellHeight + verSpacing) + top);
        }
        CellPos slot;
        slot.pos = {x, y};
        if (!isOutOfRange(x, y)) slot.cell = createCell(x, y, id);
        mCellList.push_back(slot);
    }

    if (moveToTop && mAutoTop) MoveToPos(0, 0, 0);
    else MoveToPos(-mContentPosX, -mContentPosY, 0);
}

// A slot is out once it lies wholly beyond an edge; one that just touches still counts as in view.
// Vertical example with the content at y = 120 and cells 50 high: a slot at -65 ends at -115,
// above the view's top at -120, and is out, while one at -125 is in.
bool CustomList::isOutOfRange(float x, float y) const {
    if (mIsHorizontal) {
        const float near = mIsReverse ? x - mCellWidth : x + mCellWidth;
        return near < -mContentPosX || x + mContentPosX > mListWidth;
    }
    if (mIsReverse) return y + mCellHeight < -mContentPosY || y + mContentPosY > mListHeight;
    return y - mCellHeight > -mContentPosY || y + mContentPosY < -mListHeight;
}

// Cells given up by earlier slots can be reused by later ones in the same pass. A slot whose cell
// could not be made stays empty and is tried again on the next call.
void CustomList::OnScrollValueChanged() {
    glm::vec2 pos = ContentPos();
    if (mIsHorizontal) mContentPosX = pos.x;
    else mContentPosY = pos.y;
    // Cells come and go inside the loop, but the slot list itself does not change.
    for (int id = 0; id < static_cast<int>(mCellList.size()); ++id) {
        CellPos& slot = mCellList[static_cast<size_t>(id)];
        const bool out = isOutOfRange(slot.pos.x, slot.pos.y);
        if (out) {
            if (slot.cell) {
                collectCell(slot.cell.Get());
                slot.cell.Reset();
            }
        } else if (!slot.cell) {
            slot.cell = createCell(slot.pos.x, slot.pos.y, id);
        }
    }
}

GameObject* CustomList::getCell() {
    GameObject* cell = nullptr;
    // Pooled cells may have been destroyed from outside, so dead ones are discarded until a live
    // one turns up.
    while (!cell && !mCellPool.empty()) {
        Engine::Handle<GameObject> pooled = mCellPool.front();
        mCellPool.pop_front();
        if (pooled && !pooled->IsDestroyed()) cell = pooled.Get();
    }
    if (!cell) {
        if (!mCell || !mContent) return nullptr;
        if (!mFactory) {
            Framework::LogUtils::LogError("CustomList has no cell factory; no cell is shown");
            return nullptr;
        }
        cell = mFactory(mContent->GetGameObject());
        if (!cell) return nullptr;
        // Slot positions are relative to the content, so a cell the factory placed elsewhere is
        // moved under it.
        if (cell->Parent() != &mContent->GetGameObject()) cell->SetParent(&mContent->GetGameObject(), false);
    }
    cell->SetActive(true);
    return cell;
}

GameObject* CustomList::createCell(float x, float y, int id) {
    GameObject* cell = getCell();
    if (!cell) return nullptr;
    if (Engine::RectTransform* rect = cell->GetRectTransform()) rect->SetAnchoredPosition({x, y});
    // A pooled cell keeps the state of the item it showed before, so the callback has to set
    // everything that differs between items. It runs before the slot holds the cell, so
    // GetCellFormIndex(id) is still null inside it.
    if (mCallBack) mCallBack(cell, id);
    return cell;
}

void CustomList::collectCell(GameObject* cell) {
    if (!cell || cell->IsDestroyed()) return;
    mCellPool.emplace_back(cell);
    cell->SetActive(false);
}

void CustomList::MoveToPos(float x, float y, float duration, float /*exMove*/, MoveCallback callback,
                           GameObject* owner, void* param) {
    // Replaces the callback of an unfinished move, which is then not called.
    mMoveToCompleteCB = std::move(callback);
    mMoveToCompleteObj = owner;
    mCbParam = param;

    glm::vec2 target;
    if (mIsHorizontal) {
        float t = x;
        if (mContentWidth < mListWidth) t = 0;
        else if (mContentWidth > mListWidth && mListWidth + x > mContentWidth) t = mContentWidth - mListWidth;
        target = {-t, mContentPosY};
    } else {
        float t = y;
        if (mContentHeight < mListHeight) t = 0;
        else if (mContentHeight > mListHeight && std::fabs(y - mListHeight) > mContentHeight)
            t = -(mContentHeight - mListHeight);
        target = {mContentPosX, -t};
    }

    if (duration > 0) {
        StartContentTweenMove(target.x, target.y, duration);
        return;
    }
    glm::vec2 pos = ContentPos();
    if (mIsHorizontal) pos.x = target.x;
    else pos.y = target.y;
    SetContentPos(pos);
    // The cells are brought up to date before the callback, which can therefore find those at the
    // new position.
    OnScrollValueChanged();
    executeMoveToCB();
}

glm::vec2 CustomList::MoveTo(int id, float duration, float exMove, MoveCallback callback, GameObject* owner,
                             void* param) {
    StopMovement();
    // An unknown id has already stopped the current movement, but it starts no new one and its
    // callback is not kept.
    if (id < 0 || id >= static_cast<int>(mCellList.size())) return {0.0f, 0.0f};
    glm::vec2 pos = mCellList[static_cast<size_t>(id)].pos;
    MoveToPos(pos.x, pos.y, duration, exMove, std::move(callback), owner, param);
    // exMove shifts the returned position and not the scroll itself.
    if (mIsHorizontal) pos.x += exMove;
    else pos.y += exMove;
    return pos;
}

void CustomList::StopMovement() {
    EndContentTweenMove();
    if (Engine::ScrollRect* scroll = mScrollRect.Get()) scroll->StopMovement();
}

// Callback, owner and parameter are taken out of the members before the call, so a callback that
// starts another move can store its own without losing them. A callback passed without a live
// owner is not run.
void CustomList::executeMoveToCB() {
    MoveCallback callback = std::move(mMoveToCompleteCB);
    Engine::Handle<GameObject> owner = mMoveToCompleteObj;
    void* param = mCbParam;
    mMoveToCompleteCB = nullptr;
    mMoveToCompleteObj.Reset();
    mCbParam = nullptr;
    if (callback && owner && !owner->IsDestroyed()) callback(param);
}

void CustomList::StartContentTweenMove(float x, float y, float time) {
    mCurMoveContentLimitTime = time;
    mCurTargetContentPos = {x, y};
    mCurContentPos = ContentPos();
    // Distance per step at 60 steps a second: 300 units in 0.5 s make 30 steps of 10. The time
    // must be above 0, which MoveToPos checks.
    mCurContentMoveDeltaLength = (mCurTargetContentPos - mCurContentPos) / (time * 60.0f);
    if (std::fabs(mCurTargetContentPos.x - mCurContentPos.x) <= 0.1f &&
        std::fabs(mCurTargetContentPos.y - mCurContentPos.y) <= 0.1f) {
        executeMoveToCB();
        return;
    }
    EndContentTweenMove();
    Engine::ScrollRect* scroll = mScrollRect.Get();
    if (!scroll || !scroll->GetGameObject().ActiveInHierarchy()) {
        // Nothing can run the steps: land at once so the caller is not left waiting.
        SetContentPos(mCurTargetContentPos);
        executeMoveToCB();
        OnScrollValueChanged();
        return;
    }
    mRoutineOwner = scroll;
    mRoutine = scroll->StartRoutine(ContentMoveRoutine());
}

Engine::Routine CustomList::ContentMoveRoutine() {
    float elapsed = 0;
    for (;;) {
        mCurContentPos += mCurContentMoveDeltaLength;
        SetContentPos(mCurContentPos);
        co_await Engine::WaitForSeconds(kStepSeconds);
        // Adds up nominal steps, not measured time: a 0.5 s move ends after 30 of them, at 0.501.
        elapsed += kStepSeconds;
        if (elapsed >= mCurMoveContentLimitTime) {
            SetContentPos(mCurTargetContentPos);
            // Cleared before the callback, so a move started there neither stops this routine from
            // within nor has its own handle wiped afterwards.
            mRoutine = {};
            mRoutineOwner.Reset();
            executeMoveToCB();
            OnScrollValueChanged();
            co_return;
        }
        OnScrollValueChanged();
    }
}

void CustomList::EndContentTweenMove() {
    if (!mRoutine) return;
    // A routine whose scroll view is gone was cancelled with it.
    if (Engine::ScrollRect* owner = mRoutineOwner.Get()) owner->StopRoutine(mRoutine);
    mRoutine = {};
    mRoutineOwner.Reset();
}

// Null also for a valid index whose item is scrolled out of view.
GameObject* CustomList::GetCellFormIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(mCellList.size())) return nullptr;
    GameObject* cell = mCellList[static_cast<size_t>(index)].cell.Get();
    return cell && !cell->IsDestroyed() ? cell : nullptr;
}

// Fills the cells on show again without changing the layout; other items get their callback when
// they scroll in. A new item count needs InitList.
void CustomList::refreshCell() {
    if (!mCallBack) return;
    for (int id = 0; id < static_cast<int>(mCellList.size()); ++id) {
        GameObject* cell = mCellList[static_cast<size_t>(id)].cell.Get();
        if (cell && !cell->IsDestroyed()) mCallBack(cell, id);
    }
}

int CustomList::JudgeClickItemIndex(glm::vec2 posUI, float leftSpacing, float topSpacing, float horSpacing,
                                    float verSpacing, float leftPosx, float topPosy, float itemWidth,
                                    float itemHeight, int type) const {
    // A pitch of 0 or less has no items to find (and must not divide).
    auto count = [](float length, float pitch) {
        if (!(pitch > 0.0f)) return 0;
        const float n = std::ceil(length / pitch);
        return std::isfinite(n) && n > 0.0f ? static_cast<int>(std::lround(n)) : 0;
    };
    const int columns = count(mContentWidth - leftSpacing, horSpacing + itemWidth);
    const int rows = count(mContentHeight - topSpacing, verSpacing + itemHeight);
    const glm::vec2 content = ContentPos();

    auto find = [](float at, int count, float spacing, float size) {
        for (int c = 1; c <= count; ++c) {
            // Item c begins after c gaps and c - 1 items. With spacing 10 and size 100, item 2
            // covers 120 to 220, so 150 gives 2 and 115, in a gap, gives 0.
            if (c * spacing + (c - 1) * size <= at && at <= c * spacing + c * size) return c;
        }
        return 0;
    };
    const int column = find(std::fabs(leftPosx - posUI.x) + std::fabs(content.x), columns, horSpacing, itemWidth);
    const int row = find(std::fabs(topPosy - posUI.y) + std::fabs(content.y), rows, verSpacing, itemHeight);
    // Counts from 1, unlike the ids of InitList: with 4 columns, column 2 in row 3 is 2 + 4 * 2 =
    // 10.
    if (type == 0) return column + columns * (row - 1);
    if (type == 1) return column;
    return row;
}

void CustomList::clear() {
    for (CellPos& slot : mCellList) {
        if (slot.cell) collectCell(slot.cell.Get());
        slot.cell.Reset();
    }
    mCellList.clear();
}

// Lets go of the cells without destroying them. SetCObject and InitList are both needed before the
// list can be used again.
void CustomList::dispose() {
    EndContentTweenMove();
    mValueChanged.Reset();
    mCell.Reset();
    mContent.Reset();
    mCallBackObj.Reset();
    mCallBack = nullptr;
    mFactory = nullptr;
    mCellPool.clear();
    mCellList.clear();
    mMoveToCompleteCB = nullptr;
    mMoveToCompleteObj.Reset();
}

// The stored size feeds the range test and the clamping in MoveToPos; cells on show adjust at the
// next scroll event or move.
void CustomList::SetListSize(float width, float height) {
    if (Engine::RectTransform* rect = mCTransform.Get()) rect->SetSizeDelta({width, height});
    mListWidth = width;
    mListHeight = height;
}

void CustomList::SetScrollEnabled(bool enabled) {
    if (Engine::ScrollRect* scroll = mScrollRect.Get()) scroll->SetEnabled(enabled);
}

glm::vec2 CustomList::ContentPos() const {
    if (Engine::RectTransform* content = mContent.Get()) return content->AnchoredPosition();
    return {0.0f, 0.0f};
}

void CustomList::SetContentPos(glm::vec2 pos) {
    if (Engine::RectTransform* content = mContent.Get()) content->SetAnchoredPosition(pos);
}

}  // namespace Tavol::Common
