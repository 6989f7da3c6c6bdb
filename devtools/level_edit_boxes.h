#pragma once
// The level editor's boxes: a box (GameLevelEditNailBox), a box list
// (GameLevelEditNailBoxController; the editing view's list, and the
// collect-order area's, whose holes name recorded screws) and the
// collect-order area itself (GameLevelEditNailOrderController), shown under
// the test board. They are components on the views the panel builds; the
// records live in the working level (editing view) and in the area's
// LevelEditCollectOrder, and the views are rebuilt from them after a change.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/subscription.h"
#include "puzzle/board/level_data.h"

namespace Engine {
class Text;
}

namespace Tavol::DevTools {

class GameLevelEditPanel;
class GameLevelEditNailBoxController;
class GameLevelEditNail;

// Location -> the colour and shape a screw takes from the hole that names
// it, in the order the holes were read (two holes may name one screw).
using LevelEditNailLocationMap = std::vector<std::pair<Common::GameNailInLevelLocationData, Common::GameNailData>>;

class GameLevelEditNailBox : public Engine::Component {
public:
    // Box `index` of the list, in list order (0 is the level's first box).
    void Init(GameLevelEditNailBoxController& controller, int index, bool forSetOrder);

    // One hole view per hole, then the colour and shapes.
    void FixHoleCount();
    void RefreshShow();
    void RefreshNailHole();
    void RefreshSingleNailHole(Engine::GameObject& hole, Common::NailType curNailType);

    // A positive delta appends a Cross hole, any other removes the last one.
    void ChangeNailHoleCount(int delta);
    void ChangeBoxColor(int colorIndex);
    // Cross, Triangle, Quadrangle, Hexagonal, then Cross again.
    void ChangeNailHoleType(int index);
    // Puts the selected recorded screw into an empty hole (order area only).
    void InsetNailFromOrderArea(int index);
    void DeleteClick();
    // A new box right before this one in the list.
    void AddBoxClick();

    Common::GameNailBoxData GetGameNailBoxData() const;
    // Every hole that names a screw of the level adds its entry.
    void InsertCurNailLocationIdToColorIndex(LevelEditNailLocationMap& map) const;

    int Index() const { return mIndex; }

private:
    GameLevelEditNailBoxController* mGameLevelEditNailBoxController = nullptr;
    int mIndex = 0;
    bool forSetOrder = false;
    Engine::Handle<Engine::GameObject> ctn_nailBox;
    std::vector<Engine::Subscription> mSubs;
};

class GameLevelEditNailBoxController : public Engine::Component {
public:
    // The list on this object (its own "ctn_allBox").
    void Init(GameLevelEditPanel& panel, bool forSetOrder);
    bool ForSetOrder() const { return forSetOrder; }
    GameLevelEditPanel& Panel() const { return *mPanel; }

    // Import: the boxes of a level, in its order.
    void CreateLevelNailBox(const std::vector<Common::GameNailBoxData>& records);
    void ClearAllBox();
    // A new box (colour 0, three Cross holes) at list position `index`.
    void AddNailBox(int index);
    void DeleteBox(int index);
    // The edits of box `index`; a positive delta appends a Cross hole, any
    // other removes the last one.
    void ChangeNailHoleCount(int index, int delta);
    void ChangeBoxColor(int index, int colorIndex);
    void ChangeNailHoleType(int index, int hole);
    // delta >= 0 adds a box at the end of the list, < 0 removes the last.
    void ChangeNailBoxCount(int delta);

    int Count() const;
    int& ColorIndex(int index) const;
    std::vector<Common::NailType>& Holes(int index) const;
    // The hole texts of an order-area box; nullptr in the editing view.
    std::vector<std::string>* HoleTexts(int index) const;
    bool Has(int index) const { return index >= 0 && index < Count(); }

    std::vector<Common::GameNailBoxData> GetCurGameNailBoxData() const;
    LevelEditNailLocationMap GetAllNailLocationIdToColorIndexMap() const;
    std::optional<std::string> GetCurEditOrderSelectNail() const;

    // Rebuilds the box views: the last child of the container is the first box.
    void RefreshShow();
    // After a change of a box: the views, or the whole order area.
    void Changed();

private:
    GameLevelEditPanel* mPanel = nullptr;
    bool forSetOrder = false;
};

class GameLevelEditNailOrderController : public Engine::Component {
public:
    static constexpr const char* kSavedText = "导出成功！收集链条：";

    // Builds the area under this object: its buttons, the recorded screws
    // ("ctn_allNail"), the box list ("ctn_allBox") and the tip ("ctn_confirm").
    void Init(GameLevelEditPanel& panel);

    void StartLevel(const std::string& levelId);
    void OnGameEditModeDestroyNailEvent(const Common::GameNailInLevelLocationData& location);
    // Appends a recorded screw for that location; returns its view's item.
    GameLevelEditNail* GenerateTempNail(const Common::GameNailInLevelLocationData& location);
    void SelectNail(int recordedIndex);
    std::optional<std::string> GetCurSelectNailId() const;
    void ClearAllSortNail();
    void ExportCollectChains(bool withCheckRepeat);
    void ChangeCheckTipState(bool isShow, int des, const std::string& levelStr);
    void ApplyAllNail();
    void ReloadAlreadyHaveNailData();
    const Common::GameChildLevelData* GetBoardPuzzleGameChildLevelData() const;

    void OnBtnSavaDataClick() { ExportCollectChains(true); }
    void OnBtnConfirmClick();
    void OnBtnCancelClick();
    void OnBtnHaveDataClick();
    void OnBtnClearDataClick();

    GameLevelEditNailBoxController& BoxList() const { return *gameLevelEditNailBoxController; }
    // Rebuilds the recorded screws and the boxes.
    void RefreshShow();

private:
    GameLevelEditPanel* gameLevelEditPanel = nullptr;
    Engine::Handle<GameLevelEditNailBoxController> gameLevelEditNailBoxController;
    Engine::Handle<Engine::GameObject> ctn_allNail, ctn_confirm, ctn_confirmButton;
    Engine::Handle<Engine::Text> mTipText;
    std::vector<Engine::Subscription> mSubs;
};

}  // namespace Tavol::DevTools
