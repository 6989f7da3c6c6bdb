#pragma once
// The level editor's items on the board layers: a placed board
// (GameLevelEditGameBoardItem) and a screw (GameLevelEditNail), both
// GameLevelEditItem so their drags can be undone. Each is a component on the
// view the panel builds for one element of the working level; it owns that
// view's children and its pointer handlers, and writes every change into the
// level (LevelEditModel) through the panel. The panel rebuilds the views from
// the level after each change, so an item lives until the next rebuild.
//
// Also the board picker's cell (GameLevelEditGameBoardSelectItem).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/render/render_types.h"
#include "engine/scene/subscription.h"
#include "puzzle/board/level_data.h"

namespace Engine {
class Text;
}

namespace Tavol::DevTools {

class GameLevelEditPanel;
class GameLevelEditNail;
class LevelEditModel;
class GameLevelEditNailOrderController;

// A screw of the view: loose (nail -1) or screw `nail` of the board at
// (layer, element).
struct LevelEditNailRef {
    int layer = -1, element = -1, nail = -1;
    bool operator==(const LevelEditNailRef&) const = default;
};

// Base of board items and screws: the positions Undo walks back through.
class GameLevelEditItem : public Engine::Component {
public:
    // The item's undo stack, newest last (positions in its container). The
    // working level keeps it, so it outlasts the rebuilt view.
    virtual std::vector<Common::BoardVector> LastOperatePos() const = 0;

protected:
    GameLevelEditPanel* mGameLevelEditPanel = nullptr;
    std::vector<Engine::Subscription> mSubs;
};

class GameLevelEditGameBoardItem : public GameLevelEditItem {
public:
    // Builds the view of board `element` of layer `parentLayerIndex`: the
    // piece (no physics), its screws, the selection frame, the control group
    // with the rotate handle and the centre-of-mass marker. False (logged)
    // when the board's shape is not built in.
    bool Init(GameLevelEditPanel& panel, int parentLayerIndex, int element);

    const std::string& BoardId() const { return mBoardId; }
    int ParentLayerIndex() const { return mParentLayerIndex; }
    int Element() const { return mElement; }
    glm::vec2 BoardScale() const { return mCurScale; }
    glm::vec2 CorePos() const { return mCurCorePos; }
    Engine::Color Color() const;
    Engine::GameObject* CurGameBoard() const { return mCurGameBoard.Get(); }
    Engine::GameObject* NailContainer() const;
    std::vector<Common::BoardVector> LastOperatePos() const override;

    void SelectCurBoard();
    // The frame and the control group, shown while the board is selected.
    void OnSelectBoard();
    void OnCancelSelectBoard();

    // The board becomes the last element of that layer at the same place on
    // screen, its screws with it.
    void SetParentLayer(int layerIndex);
    void SetPos(float x, float y);
    // Turns the board by `degrees` from its present angle.
    void SetRotation(float degrees);
    void SetColor(Engine::Color color);
    void SetScale(float x, float y);
    void SetCore(float x, float y);
    void RefreshSize();
    void RefreshCore();

    std::vector<Common::GameNailData> GetCurBoardAllNailData() const;
    std::vector<glm::vec2> GetCurGameBoardShape() const;
    // A screw of this colour at the board's centre / a screw from a level
    // record; both re-upright the board's screws.
    void AddNail(int colorIndex);
    void AddNail(const Common::GameNailData& gameNailData);
    // Every screw of the piece gets the opposite of the board's angle, so
    // screws stay upright on screen.
    void RefreshChildNailRotation();
    void RefreshCanClick();
    void OnChangePreviewState(bool preview);

    void OnClickChangeHorizontalScale(bool add);
    void OnClickChangeVerticalScale(bool add);
    void OnClickChangeHorizontalCore(bool add);
    void OnClickChangeVerticalCore(bool add);
    void OnClickDelete();
    void SaveAsTemplate();

private:
    Common::GameBoardData* Record() const;
    void RunBoardControl(void (LevelEditModel::*op)(int, int, bool), bool add);
    void OnPointerDown(glm::vec2 screen);
    void OnDrag(glm::vec2 screen);
    void OnEndDrag();
    void OnRotateDrag(glm::vec2 screen);

    Engine::Handle<Engine::GameObject> img_select, ctn_control, img_core, mCurGameBoard, ctn_nail;
    std::string mBoardId;
    int mParentLayerIndex = 0;
    int mElement = 0;
    glm::vec2 offset{0.0f};
    glm::vec2 mLastFrameRotateTouchDownPos{0.0f};
    glm::vec2 mOriSize{0.0f};
    glm::vec2 mCurScale{1.0f};
    glm::vec2 mCurCorePos{0.0f};
};

class GameLevelEditNail : public GameLevelEditItem {
public:
    static constexpr float kLineWidth = 10;
    static constexpr float kLineShortening = 22.5f;

    // Builds the screw's view under its own object: head shapes, special
    // markers, the rope and chain previews, the id label and, in the editing
    // view, the delete and colour buttons and the pointer handlers.
    void Init(GameLevelEditPanel& panel, const LevelEditNailRef& ref, bool forSetOrder);
    // A recorded screw of the collect-order area: it shows a copy of the
    // level's screw at `location` with its location label; a click selects
    // it there. It cannot be moved or deleted, and its colour buttons change
    // only its look.
    void InitRecorded(GameLevelEditNailOrderController& controller, int recordedIndex);
    void SetGameNailData(const Common::GameNailData& gameNailData, const Common::GameNailInLevelLocationData& location,
                         GameLevelEditNailOrderController& controller);
    const std::optional<Common::GameNailInLevelLocationData>& Location() const { return gameNailInLevelLocationData; }

    const LevelEditNailRef& Ref() const { return mRef; }
    // The screw's record in the working level (nullptr once it is gone).
    Common::GameNailData* Data() const;
    int GetColorIndex() const;
    std::vector<Common::BoardVector> LastOperatePos() const override;

    Common::GameNailData GetGameNailData() const;
    void SetGameNailData(const Common::GameNailData& gameNailData);
    void SetColor(int colorIndex);
    void SetPos(float x, float y);
    void SetLayer(int layerIndex);

    // True for a screw whose layer is the current one.
    bool CanOperationStyle() const;
    void OnChangeColorIndex(int delta);
    void OnClickDelete();
    // Drops a deleted screw's id from the bound ids (the first occurrence).
    void OnDeleteNail(const std::string& nailId);
    void ChangeSelectState(bool selected);
    void RefreshCanClick();
    void OnChangePreviewState(bool preview);

    // The view, from the record.
    void RefreshShow();
    void RefreshExternalStyle();
    void RefreshColor();
    void RefreshId();
    void RefreshBoom();
    void RefreshLocationId();
    // The preview lines, each drawn into this screw's own preview container
    // towards its partner's view.
    void RefreshCord();
    void RefreshChain();

private:
    Engine::GameObject* ViewOf(const std::string& id) const;
    void DrawLine(Engine::GameObject& line, Engine::GameObject& partner, Engine::Color color);

    void BuildCommonView(const Common::GameNailData& nail);

    LevelEditNailRef mRef;
    bool forSetOrder = false;
    std::optional<Common::GameNailInLevelLocationData> gameNailInLevelLocationData;
    GameLevelEditNailOrderController* mGameLevelEditNailOrderController = nullptr;
    mutable Common::GameNailData mRecordedData;  // a recorded screw's own copy
    Engine::Handle<Engine::GameObject> ctn_view, ctn_select, ctn_nailId, ctn_locationId, ctn_cordPreView,
        ctn_chainPreView;
    Engine::Handle<Engine::Text> mIdText, text_locationId;
    Engine::Handle<GameLevelEditNail> mConnectNail;
};

// One cell of the board picker: the board's thumbnail fitted to 130 and a
// press that places that board.
class GameLevelEditGameBoardSelectItem : public Engine::Component {
public:
    void Init(GameLevelEditPanel& panel, glm::vec2 size);
    void Refresh(const std::string& boardId);
    const std::string& BoardId() const { return mBoardId; }

private:
    GameLevelEditPanel* gameLevelEditPanel = nullptr;
    Engine::Handle<Engine::GameObject> btn_select, ctn_board, mCurEditGameBoard;
    std::string mBoardId;
    std::vector<Engine::Subscription> mSubs;
};

}  // namespace Tavol::DevTools
