#pragma once
// CustomList: drives one ScrollRect as a list of slots laid out in lines
// along the scroll axis, `rowOrCol` cells across each line. Only the slots in
// view own a cell; a cell whose slot scrolls out goes back to a first-in
// first-out pool and is reused for the next slot that comes into view, and the
// cell callback fills it for its slot each time it is shown. The list also
// scrolls to a position or a slot (at once or as a timed scroll of fixed
// 1/60 s steps) and answers which grid item a pointer position hits.
//
// A plain object owned by the panel that uses it, on the frame loop's thread.
// The template cell is the content's first child, kept inactive. The engine
// cannot copy a live object, so new cells come from the cell factory given to
// SetCObject (typically instantiating the cell's template); cells are never
// destroyed by the list. The content and cells are expected to be anchored
// and pivoted at their top-left corner, as the panels' templates do.
#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/routine.h"
#include "engine/ui/scroll_rect.h"
#include "engine/scene/subscription.h"

namespace Tavol::Common {

// One slot: its anchored position in the content and the cell shown for it
// (empty while the slot is out of view).
struct CellPos {
    Engine::Handle<Engine::GameObject> cell;
    glm::vec2 pos{0.0f};
};

class CustomList {
public:
    using CellCallback = std::function<void(Engine::GameObject* cell, int index)>;
    using MoveCallback = std::function<void(void* param)>;
    // Builds one new cell under the content (the list positions and activates it).
    using CellFactory = std::function<Engine::GameObject*(Engine::GameObject& content)>;

    explicit CustomList(Engine::GameObject* scrollObject = nullptr, CellFactory factory = {});
    ~CustomList();
    CustomList(const CustomList&) = delete;
    CustomList& operator=(const CustomList&) = delete;

    // --- Binding and layout
    void SetCObject(Engine::GameObject* scrollObject, CellFactory factory = {});
    // Lays out cellCount slots; rowOrCol cells across each line (at least 1).
    // Spacings and margins are design pixels.
    void InitList(CellCallback callBack, Engine::GameObject* callBackObj, int cellCount, int rowOrCol = 1,
                  float horSpacing = 0, float verSpacing = 0, float top = 0, float bottom = 0, float left = 0,
                  float right = 0, bool moveToTop = true, bool isReverse = false);
    void SetAutoTop(bool autoTop = true) { mAutoTop = autoTop; }
    void SetListSize(float width, float height);
    void SetScrollEnabled(bool enabled);

    // --- Scrolling. The callback runs once at the end of the move, only while
    // `owner` is alive; a new move replaces a pending callback.
    void MoveToPos(float x, float y, float duration = 0.25f, float exMove = 0, MoveCallback callback = {},
                   Engine::GameObject* owner = nullptr, void* param = nullptr);
    // Scrolls to a slot; answers its position plus exMove on the scroll axis,
    // or (0, 0) with no move for an id outside the slots.
    glm::vec2 MoveTo(int id, float duration = 0.25f, float exMove = 0, MoveCallback callback = {},
                     Engine::GameObject* owner = nullptr, void* param = nullptr);
    void StopMovement();
    // Runs the culling pass now.
    void CheckContent() { OnScrollValueChanged(); }

    // --- Cells
    // The cell shown for slot index, or nullptr (out of range or out of view).
    Engine::GameObject* GetCellFormIndex(int index) const;
    // Runs the cell callback again for every shown cell, in slot order.
    void refreshCell();
    // The 1-based item number (type 0), the column (type 1) or the row (other
    // types) under posUI in a grid list; 0 for a column or row that is missed.
    int JudgeClickItemIndex(glm::vec2 posUI, float leftSpacing, float topSpacing, float horSpacing,
                            float verSpacing, float leftPosx, float topPosy, float itemWidth, float itemHeight,
                            int type = 0) const;
    // Returns every shown cell to the pool and empties the slot list.
    void clear();
    // Forgets the template, content, owner, callback, pool and slots.
    void dispose();

    // --- Read-outs
    const std::vector<CellPos>& Cells() const { return mCellList; }
    size_t PoolCount() const { return mCellPool.size(); }
    float ContentWidth() const { return mContentWidth; }
    float ContentHeight() const { return mContentHeight; }
    bool IsHorizontal() const { return mIsHorizontal; }
    // A timed scroll is running (it dies with its scroll view).
    bool IsMoving() const { return mRoutine && mRoutineOwner.IsAlive(); }

private:
    void OnScrollValueChanged();
    bool isOutOfRange(float x, float y) const;
    Engine::GameObject* getCell();
    Engine::GameObject* createCell(float x, float y, int id);
    void collectCell(Engine::GameObject* cell);
    void executeMoveToCB();
    void StartContentTweenMove(float x, float y, float time);
    void EndContentTweenMove();
    Engine::Routine ContentMoveRoutine();
    glm::vec2 ContentPos() const;
    void SetContentPos(glm::vec2 pos);

    Engine::Handle<Engine::RectTransform> mCTransform;
    bool mIsHorizontal = false;
    Engine::Handle<Engine::ScrollRect> mScrollRect;
    Engine::Handle<Engine::RectTransform> mContent;
    float mContentPosX = 0, mContentPosY = 0;
    Engine::Handle<Engine::GameObject> mCell;
    CellFactory mFactory;
    float mListWidth = 0, mListHeight = 0;
    float mContentWidth = 0, mContentHeight = 0;
    float mCellWidth = 0, mCellHeight = 0;
    int mCellCount = 0;
    float mHorSpacing = 0, mVerSpacing = 0, mTop = 0, mBottom = 0, mLeft = 0, mRight = 0;
    bool mIsReverse = false;
    MoveCallback mMoveToCompleteCB;
    Engine::Handle<Engine::GameObject> mMoveToCompleteObj;
    void* mCbParam = nullptr;
    Engine::Handle<Engine::GameObject> mCallBackObj;
    CellCallback mCallBack;
    std::deque<Engine::Handle<Engine::GameObject>> mCellPool;
    std::vector<CellPos> mCellList;
    bool mAutoTop = true;
    glm::vec2 mCurTargetContentPos{0.0f};
    glm::vec2 mCurContentMoveDeltaLength{0.0f};
    glm::vec2 mCurContentPos{0.0f};
    float mCurMoveContentLimitTime = 0;
    Engine::RoutineHandle mRoutine;
    Engine::Handle<Engine::ScrollRect> mRoutineOwner;
    Engine::Subscription mValueChanged;
};

}  // namespace Tavol::Common
