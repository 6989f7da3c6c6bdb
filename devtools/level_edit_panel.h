#pragma once
// GameLevelEditPanel: the level editor's screen. It shows the working level
// (LevelEditModel) on ten board layers and the under-board layer 10, and
// turns the designer's pointer input into the model's operations:
//
//   top rows      layer buttons (select; "put" moves the selected board
//                 there), free holes -/+ and their markers, undo, preview
//                 (held), hide higher layers, disable layers; board colours,
//                 the screw picker (one screw per colour index); the selected
//                 board's scale, centre, delete and save-as-template buttons;
//                 the selected screw's attributes (shape, kind, countdown,
//                 shift state, bound ids)
//   board area    boards (drag; the round handle above a selected board
//                 rotates it, one degree per pixel), screws (drag, colour
//                 -/+, delete), rope and chain preview lines
//   bottom rows   export / import / test ids, time, prune and edit-mode
//                 switches, the box list (shown in list order: the last child
//                 of "ctn_allBox" is the level's first box), the board picker
//                 and the template library (overlays over the board area)
//
// Test play builds the level on the game's own board (GamePlayController)
// in "ctn_game", in edit mode while "toggle_changeGameMode" is on; screws
// tapped away then go to the collect-order area shown under the board.
//
// Every change of the level goes through the model first; the layers are
// then rebuilt from it at the end of the frame (drags move the views live and
// reach the model when they end).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "devtools/level_edit_boxes.h"
#include "devtools/level_edit_collect_order.h"
#include "devtools/level_edit_config_store.h"
#include "devtools/level_edit_items.h"
#include "devtools/level_edit_model.h"
#include "devtools/level_edit_template_list.h"
#include "devtools/level_edit_templates.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/scene/subscription.h"
#include "engine/ui/toggle.h"
#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/type_event_system.h"
#include "puzzle/board/level_data.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace Tavol::Common {
class GamePlayController;
}

namespace Tavol::DevTools {

class GameLevelEditPanel : public Engine::Component {
public:
    // Texts of the confirmation panel and the log.
    static constexpr const char* kEmptyIdText = "level 为空";
    static constexpr const char* kOverwriteText = "当前关卡 id 已存在，是否覆盖";
    static constexpr const char* kExportedText = "导出成功！";
    static constexpr const char* kDefaultLevelId = "10001";
    // Where the board area's centre sits on the 720 x 1280 design canvas.
    static constexpr float kBoardAreaY = -40;

    using NailRef = LevelEditNailRef;

    // Builds the screen under this component's object (a rect on a canvas)
    // and loads the level set and the template library from `dataFolder`.
    // The architecture carries the test board's events and must outlive this.
    void Init(Tavol::Framework::IArchitecture& architecture, std::filesystem::path dataFolder);

    // --- Layers
    void SelectLayer(int layerIndex);
    void OnChangeBoardLayerClick(int layerIndex);
    int GetCurLayerIndex() const { return mModel.CurLayer(); }
    const Common::GameLevelConfig& GetCurBoardPuzzleGameLevelConfig() const { return mStore->Config(); }
    void HideHigherLayer();
    void InActiveAllEditLayer();
    void OnPreview();
    void OnEndPreview();
    bool InPreview() const { return mPreview; }

    // --- Boards
    // OnClickGameSelectBoard: a new board of that shape on the current layer
    // (layer 0 from the under-board layer), selected.
    void OnClickGameSelectBoard(const std::string& boardId);
    void CreateBoardByBoardData(const Common::GameBoardData& record);
    void SelectBoard(int layer, int element);
    void DeleteBoard();
    void SetCurSelectBoardColor(Engine::Color color);
    // Turns the selected board by (previous x - current x) degrees.
    void RotateSelectedBoard(float previousX, float currentX);
    void OnClickChangeHorizontalScale(bool add);
    void OnClickChangeVerticalScale(bool add);
    void OnClickChangeHorizontalCore(bool add);
    void OnClickChangeVerticalCore(bool add);
    void SaveAsTemplate();
    std::optional<std::pair<int, int>> SelectedBoard() const;

    // --- Screws
    // CreateNail from the picker screw of this colour index: on the selected
    // board, else loose on the current layer.
    void CreateNail(int colorIndex);
    void RemoveNail(const NailRef& ref);
    void ChangeNailColor(const NailRef& ref, int delta);
    void SelectNail(const NailRef& ref);
    std::optional<NailRef> SelectedNail() const { return mSelNail; }
    Common::GameNailData* Nail(const NailRef& ref);
    // The selected screw's attributes, as the inspector row sets them; each
    // change runs the screw's refresh.
    void CycleSelectedNailType();
    void CycleSelectedNailKind();
    void ChangeSelectedNailCountDown(int delta);
    void ToggleSelectedNailShift();
    void SetSelectedNailBindIds(const std::string& commaSeparated);

    // --- Undo and free holes
    void Undo();
    void OnChangeFreeHoleBtnClick(int deltaValue);
    void RefreshFreeHole();

    // --- Export, import, test play
    void OnClickExportLevel() { ExportLevel(true); }
    void ExportLevel(bool withCheckRepeat);
    void ChangeConfirmShowState(bool show, int des);
    void OnClickConfirmExportLevel();
    void OnClickCancelExportLevel();
    void OnClickInputLevel();
    void ClearAll();
    void StartLevel();
    void ExitTestLevel();
    void ChangeGameMode();
    bool Testing() const { return mTesting; }

    // --- Box list of the editing view (list order; 0 is the level's first box)
    void ChangeNailBoxCount(int delta);
    void AddBoxAfter(int box);
    void DeleteBox(int box);
    void ChangeBoxColor(int box, int colorIndex);
    void ChangeNailHoleCount(int box, int delta);
    void ChangeNailHoleType(int box, int hole);

    // --- Collect-order area (during test play)
    void SelectRecordedNail(int index);
    void InsetNailFromOrderArea(int box, int hole);
    void OnBtnSavaDataClick();
    void OnBtnConfirmClick();
    void OnBtnCancelClick();
    void OnBtnHaveDataClick();
    void OnBtnClearDataClick();
    void ApplyAllNail();
    void ChangeOrderBoxCount(int delta);

    // --- Overlays
    void ShowBoardPicker(bool show);
    void ShowTemplateLibrary(bool show);

    // The outline of a placed board: the corners of its scaled rect around
    // its centre, counter-clockwise from the lower left; empty for no board.
    std::vector<glm::vec2> GetCurGameBoardShape(int layer, int element);

    // A JSON record under a key of the key-value store (the default when the
    // key is missing, empty or unreadable), and its save.
    template <typename T>
    static T LoadJson(std::string_view key, T defaultObject) {
        return Common::StorageUtility().LoadJson(key, std::move(defaultObject));
    }
    template <typename T>
    static void SaveJson(std::string_view key, const T& jsonObj) {
        Common::StorageUtility().SaveJson(key, jsonObj);
    }

    // --- Parts, for tests and the window
    LevelEditModel& Model() { return mModel; }
    LevelEditConfigStore& Store() { return *mStore; }
    LevelEditCollectOrder& Order() { return *mOrder; }
    LevelEditTemplateLibrary& Templates() { return *mTemplates; }
    Common::GamePlayController* TestBoard() const;
    // The level under test ("input_testLevel") in the set, or nullptr.
    const Common::GameChildLevelData* TestLevelData() const;
    GameLevelEditNailBoxController& BoxList() const { return *gameLevelEditNailBoxController; }
    GameLevelEditNailOrderController& OrderArea() const { return *gameLevelEditNailOrderController; }
    GameLevelEditTemplateController& TemplateList() const { return *gameLevelEditTemplateController; }
    Engine::GameObject* LayerContainer(int layer) const;
    // The view of a board or loose screw (nail -1 for the element itself) or
    // of a board's screw; nullptr when not built.
    Engine::GameObject* ElementView(int layer, int element) const;
    Engine::GameObject* NailView(const NailRef& ref) const;
    // The items of the built views: boards (mAllEditGameBoardItem) and every
    // screw of the editing view, in building order.
    std::vector<GameLevelEditGameBoardItem*> BoardItems() const;
    std::vector<GameLevelEditNail*> NailItems() const;
    GameLevelEditGameBoardItem* BoardItem(int layer, int element) const;
    Engine::InputField* Input(const std::string& name) const;
    Engine::Toggle* Switch(const std::string& name) const;
    // Rebuilds the layers from the model now (it otherwise runs at the end of
    // the frame after a change).
    void RebuildNow();

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The items work on the level through the panel.
    friend class GameLevelEditGameBoardItem;
    friend class GameLevelEditNail;
    friend class GameLevelEditNailBoxController;
    friend class GameLevelEditNailOrderController;
    friend class GameLevelEditTemplateController;

    void BuildTopRows(Engine::GameObject* root);
    void BuildBottomRows(Engine::GameObject* root);
    void BuildOverlays(Engine::GameObject* root);
    void BuildTestArea(Engine::GameObject* root);
    void MarkDirty() { mDirty = true; }
    // Runs a board control of the model on the selected board, if any.
    void OnSelectedBoard(void (LevelEditModel::*op)(int, int, bool), bool add);
    void Rebuild();
    void BuildBoardView(int layer, int element);
    Engine::GameObject* BuildNailView(Engine::GameObject* parent, const NailRef& ref, bool forSetOrder);
    void DrawPreviewLines();
    void RefreshBoxList();
    void RefreshOrderArea();
    void RefreshTemplateList();
    void RefreshInspector();
    void ApplyLayerLook();
    void ShowSelection();
    void RunNailRefresh(Common::GameNailData& nail);
    void LogLine(const std::string& text);
    glm::vec2 ToLocal(Engine::GameObject& container, glm::vec2 screen) const;

    Tavol::Framework::IArchitecture* mArchitecture = nullptr;
    LevelEditModel mModel;
    std::unique_ptr<LevelEditConfigStore> mStore;
    std::unique_ptr<LevelEditCollectOrder> mOrder;
    std::unique_ptr<LevelEditTemplateLibrary> mTemplates;

    std::vector<Engine::Handle<Engine::GameObject>> mAllGameBoardLayerTrans;  // 11 containers
    std::vector<Engine::Handle<Engine::CanvasGroup>> mLayerGroups;
    std::vector<Engine::Handle<Engine::Image>> allSelectLayerBtn;
    Engine::Handle<Engine::GameObject> ctn_allFreeHole, ctn_selectEdit, ctn_game, ctn_order, ctn_confirm,
        ctn_confirmButton, scroll_board, ctn_templates, ctn_templateCells, ctn_allBox, ctn_inspector,
        ctn_boardControls;
    Engine::Handle<Engine::Text> mFreeHoleText, mConfirmText, mScaleText, mInspectorText;
    Engine::Handle<GameLevelEditNailBoxController> gameLevelEditNailBoxController;
    Engine::Handle<GameLevelEditNailOrderController> gameLevelEditNailOrderController;
    Engine::Handle<GameLevelEditTemplateController> gameLevelEditTemplateController;
    Engine::Handle<Engine::InputField> input_exportLevel, input_inputLevel, input_testLevel, input_time, input_bindIds;
    Engine::Handle<Engine::Toggle> toggle_cutLevel, toggle_changeGameMode;
    Engine::Handle<Engine::GameObject> mTestRoot;

    std::vector<Engine::Handle<GameLevelEditGameBoardItem>> mAllEditGameBoardItem;
    std::vector<Engine::Handle<GameLevelEditNail>> mAllGameEditNail;
    std::optional<std::pair<int, int>> mSel;  // mCurGameLevelEditGameBoardItem
    std::optional<NailRef> mSelNail;
    bool mPreview = false;
    bool mHideHigher = false;
    bool mDirty = false;
    bool mTesting = false;

    std::vector<Engine::Subscription> mSubs;      // the screen's own controls
    std::vector<Engine::Subscription> mViewSubs;  // the rebuilt views' listeners
    Tavol::Framework::UnRegisterHandle mEditModeHandle;
};

// The editor's scene: a root canvas, the panel on a full-canvas rect under it.
// Returns the panel.
GameLevelEditPanel* CreateLevelEditScene(Tavol::Framework::IArchitecture& architecture,
                                         const std::filesystem::path& dataFolder);

}  // namespace Tavol::DevTools
