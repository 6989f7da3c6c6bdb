/*
 * Builds the level editor's screen in code, turns its buttons and fields into calls on the working
 * level, and redraws the layers from that level. A handler changes mModel and marks the view
 * dirty; LateUpdate then runs Rebuild, which destroys the layer views and makes new ones. The
 * selection is kept as indexes (mSel for a board, mSelNail for a screw), so it outlives the views
 * but must be corrected or dropped when elements move. Export and import go through mStore, and
 * test play plays a stored record while the editing area is hidden. Init must run before anything
 * else.
 */
#include "devtools/level_edit_panel.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "devtools/editor_widgets.h"
#include "devtools/level_edit_names.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/log_utils.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/board/nail_cover_colour.h"
#include "puzzle/board/nail_kind_marks.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/game_play_controller.h"

namespace Tavol::DevTools {

using namespace LevelEditNames;

namespace {

// The board colours the colour buttons apply.
constexpr Color kBoardColors[] = {
    {1, 1, 1, 1},          {0.96f, 0.80f, 0.55f, 1}, {0.62f, 0.82f, 0.96f, 1}, {0.72f, 0.92f, 0.66f, 1},
    {0.96f, 0.66f, 0.70f, 1}, {0.82f, 0.72f, 0.96f, 1}, {0.98f, 0.94f, 0.60f, 1}, {0.70f, 0.70f, 0.74f, 1},
};
// Alpha of a layer that is not the current one. While higher layers are hidden it still applies to
// the layers below the current one.
constexpr float kNormalOtherLayerAlpha = 0.3f;
// Four cells of this side make 600, the width of the picker's content.
constexpr float kCellSide = 150;

// Overlays draw above the screws' colour copies, which sort above the board.
void RaiseAboveBoard(GameObject& go) {
    auto* canvas = go.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    // The picker, the template library and the confirmation panel get the same order, so this
    // number does not rank them among themselves. The picker and the library avoid the clash by
    // closing each other when shown.
    canvas->SetSortingOrder(Common::NailCoverColour::kSortingOrder + 10);
}

// A stream drops trailing zeros, so a scale of 1 shows as "1" and 1.1 as "1.1", where
// std::to_string would give "1.100000".
std::string FormatScale(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

// --- Set-up ------------------------------------------------------------------

GameLevelEditPanel* CreateLevelEditScene(Tavol::Framework::IArchitecture& architecture,
                                         const std::filesystem::path& dataFolder) {
    GameObject* canvasObject = GameObject::Create("LevelEditCanvas");
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvasObject->AddComponent<Engine::CanvasScaler>()->screenMatchMode = Engine::ScreenMatchMode::Expand;
    canvas->Refresh();
    GameObject* root = Fill(canvasObject, "GameLevelEditPanel");
    auto* panel = root->AddComponent<GameLevelEditPanel>();
    // AddComponent gets no arguments here, so the architecture and the data folder come in through
    // Init. Until it has run, the store, the collect order and the template library are null.
    panel->Init(architecture, dataFolder);
    return panel;
}

void GameLevelEditPanel::Init(Tavol::Framework::IArchitecture& architecture, std::filesystem::path dataFolder) {
    // Kept as a plain pointer and used again by BuildTestArea and ChangeGameMode, so the
    // architecture must outlive the panel.
    mArchitecture = &architecture;
    mStore = std::make_unique<LevelEditConfigStore>(dataFolder);
    // Built from the store, so the store has to exist first.
    mOrder = std::make_unique<LevelEditCollectOrder>(*mStore);
    mTemplates = std::make_unique<LevelEditTemplateLibrary>(dataFolder);
    mStore->LoadConfigData();
    mTemplates->LoadConfigData();

    GameObject* root = &GetGameObject();
    auto* back = Fill(root, "img_background")->AddComponent<Engine::Image>();
    back->SetColor(Color{0.18f, 0.20f, 0.24f, 1});
    back->SetRaycastTarget(false);

    ctn_selectEdit = Fill(root, "ctn_selectEdit");
    GameObject* area = Place(ctn_selectEdit.Get(), "ctn_allBoardLayer", {0, kBoardAreaY},
                             {2 * Common::kBoardAreaHalfWidth, 2 * Common::kBoardAreaHalfHeight});
    auto* areaBack = Fill(area, "img_area")->AddComponent<Engine::Image>();
    areaBack->SetColor(Color{0.10f, 0.11f, 0.14f, 1});
    areaBack->SetRaycastTarget(false);
    // The position in mLayerGroups and mAllGameBoardLayerTrans is the layer index, so both lists
    // must be filled in the order 0 to 10. Where a layer is drawn is a separate matter, settled by
    // sibling order.
    for (int i = 0; i < kEditLayerCount; ++i) {
        GameObject* layer = i < Common::kBoardLayerCount
                                ? Place(area, "ctn_boardLayer_" + std::to_string(i), {0, 0}, {0, 0})
                                : Place(area, "ctn_underBoardLayer", {0, 0}, {0, 0});
        if (i == kUnderBoardLayer) {
            // Under every board layer, above the area's background.
            layer->SetAsFirstSibling();
            // Moved to the front second, so it ends up lowest. The siblings go from background, 0
            // to 9, U to U, background, 0 to 9 and then to background, U, 0 to 9. With the two
            // calls swapped the background would cover the under-board layer.
            areaBack->GetGameObject().SetAsFirstSibling();
        }
        mLayerGroups.emplace_back(layer->AddComponent<Engine::CanvasGroup>());
        mAllGameBoardLayerTrans.emplace_back(layer);
    }
    // The screws' colour copies, above every layer of the area.
    Common::NailCoverColourLayer::AddTo(*area);

    BuildTopRows(ctn_selectEdit.Get());
    BuildBottomRows(ctn_selectEdit.Get());
    BuildTestArea(root);
    BuildOverlays(root);

    // Links the test board to the order area: the screw location carried by the event is handed on
    // as it is. The order area's controller already exists here, because BuildTestArea has run.
    mEditModeHandle = architecture.RegisterEvent<Common::GameEditModeDestroyNailEvent>(
        Tavol::Framework::TypeEventSystem::Handler<Common::GameEditModeDestroyNailEvent>(
            std::function<void(const Common::GameEditModeDestroyNailEvent&)>(
                [this](const Common::GameEditModeDestroyNailEvent& e) {
                    OrderArea().OnGameEditModeDestroyNailEvent(e.gameNailInLevelLocationData);
                })));

    // These calls need the layer buttons, layer groups and text labels made above. Rebuild is
    // called directly instead of waiting for LateUpdate, so the views are there when Init returns.
    SelectLayer(0);
    RefreshFreeHole();
    Rebuild();
}

void GameLevelEditPanel::BuildTopRows(GameObject* root) {
    // Layer buttons, each with "put" under it.
    GameObject* layerButtons = Fill(root, "ctn_allSelectBoardLayerBtn");
    // Eleven columns 64 apart run from x = -320 to x = 320. The index is captured by value, so the
    // two buttons of a column keep their own layer number after the loop.
    for (int i = 0; i < kEditLayerCount; ++i) {
        const float x = -320 + 64.0f * i;
        Engine::Button* b = MakeButton(layerButtons, "btn_layer_" + std::to_string(i), {x, 612}, {58, 40},
                                       i == kUnderBoardLayer ? "U" : std::to_string(i), [this, i] { SelectLayer(i); },
                                       mSubs, Engine::kWhite);
        if (auto* t = b->GetGameObject().GetComponentInChildren<Engine::Text>()) t->SetColor(Engine::kBlack);
        // The image is kept because SelectLayer tints it green for the current layer and white for
        // the others. That is also why the button starts white with black text.
        allSelectLayerBtn.emplace_back(b->GetGameObject().GetComponent<Engine::Image>());
        MakeButton(layerButtons, "btn_putCurBoardInThisLayer_" + std::to_string(i), {x, 576}, {58, 26}, "put",
                   [this, i] { OnChangeBoardLayerClick(i); }, mSubs);
    }
    // Free holes, undo and the views.
    MakeButton(root, "btn_freeHoleMinus", {-330, 536}, {36, 34}, "-", [this] { OnChangeFreeHoleBtnClick(-1); }, mSubs);
    mFreeHoleText = LabelAt(root, "text_freeHole", {-270, 536}, {80, 34}, "", 18);
    MakeButton(root, "btn_freeHolePlus", {-210, 536}, {36, 34}, "+", [this] { OnChangeFreeHoleBtnClick(1); }, mSubs);
    ctn_allFreeHole = Place(root, "ctn_allFreeHole", {-40, 536}, {280, 34});
    // The dots are made once for the largest count, from x = -130 to x = 130, and RefreshFreeHole
    // switches on as many as the level has.
    for (int i = 0; i < kMaxFreeHoleCount; ++i) {
        auto* hole = Place(ctn_allFreeHole.Get(), "free_hole_" + std::to_string(i), {-130 + 20.0f * i, 0}, {16, 16})
                         ->AddComponent<Engine::Image>();
        hole->shape = Engine::ImageShape::Circle;
        hole->SetColor(BT::kFreeHoleRimColor);
        hole->SetRaycastTarget(false);
    }
    MakeButton(root, "btn_undo", {140, 536}, {70, 34}, "undo", [this] { Undo(); }, mSubs);
    Engine::Image* preview = Panel(root, "event_preview", {215, 536}, {76, 34}, kButtonColor);
    Label(&preview->GetGameObject(), "preview", 16);
    // The preview lasts as long as the pointer is held down. A button reports a finished click, so
    // separate down and up listeners are used instead.
    auto* trigger = preview->GetGameObject().AddComponent<Engine::EventTrigger>();
    mSubs.push_back(trigger->AddListener(PointerEventType::PointerDown, [this](PointerEventData&) { OnPreview(); }));
    mSubs.push_back(trigger->AddListener(PointerEventType::PointerUp, [this](PointerEventData&) { OnEndPreview(); }));
    MakeButton(root, "btn_hideHigherLayer", {280, 536}, {50, 34}, "hide", [this] { HideHigherLayer(); }, mSubs);
    MakeButton(root, "btn_inActiveAllEditLayer", {332, 536}, {50, 34}, "lock", [this] { InActiveAllEditLayer(); },
               mSubs);

    // Board colours and the screw picker.
    const int colorCount = static_cast<int>(std::size(kBoardColors));
    GameObject* colorButtons = Fill(root, "ctn_allSetColorBtn");
    for (int i = 0; i < colorCount; ++i) {
        const Color c = kBoardColors[i];
        Engine::Button* b = MakeButton(colorButtons, "btn_setColor_" + std::to_string(i), {-335 + 36.0f * i, 492}, {32, 32}, "",
                                       [this, c] { SetCurSelectBoardColor(c); }, mSubs);
        auto* img = Place(&b->GetGameObject(), "img_board", {0, 0}, {24, 24})->AddComponent<Engine::Image>();
        img->shape = Engine::ImageShape::RoundedRect;
        img->cornerRadius = 5;
        img->SetColor(c);
        img->SetRaycastTarget(false);
    }
    LabelAt(root, "text_nails", {-16, 492}, {60, 32}, "screw", 16);
    GameObject* nailButtons = Fill(root, "ctn_allSelectNailBtn");
    for (int i = 0; i < Common::kNailColorCount; ++i) {
        Engine::Button* b = MakeButton(nailButtons, "btn_selectNail_" + std::to_string(i), {30 + 37.0f * i, 492}, {34, 34}, "",
                                       [this, i] { CreateNail(i); }, mSubs);
        auto* head = Place(&b->GetGameObject(), "img_nail", {0, 0}, {26, 26})->AddComponent<Engine::Image>();
        head->shape = Engine::ImageShape::ScrewHead;
        head->SetColor(BT::NailColor(i));
        head->SetRaycastTarget(false);
    }

    // The selected board's controls.
    ctn_boardControls = Place(root, "ctn_boardControls", {0, 450}, {720, 36});
    GameObject* bc = ctn_boardControls.Get();
    // One row per button: object name, caption, the panel method to call and the direction passed
    // to it. A new control of this kind needs a row here and a method taking a bool.
    struct Ctl { const char* name; const char* text; void (GameLevelEditPanel::*op)(bool); bool add; };
    const Ctl ctls[] = {
        {"btn_scaleXMinus", "W-", &GameLevelEditPanel::OnClickChangeHorizontalScale, false},
        {"btn_scaleXPlus", "W+", &GameLevelEditPanel::OnClickChangeHorizontalScale, true},
        {"btn_scaleYMinus", "H-", &GameLevelEditPanel::OnClickChangeVerticalScale, false},
        {"btn_scaleYPlus", "H+", &GameLevelEditPanel::OnClickChangeVerticalScale, true},
        {"btn_coreXMinus", "cx-", &GameLevelEditPanel::OnClickChangeHorizontalCore, false},
        {"btn_coreXPlus", "cx+", &GameLevelEditPanel::OnClickChangeHorizontalCore, true},
        {"btn_coreYMinus", "cy-", &GameLevelEditPanel::OnClickChangeVerticalCore, false},
        {"btn_coreYPlus", "cy+", &GameLevelEditPanel::OnClickChangeVerticalCore, true},
    };
    for (size_t k = 0; k < std::size(ctls); ++k) {
        // Copied so that the lambda can hold it by value: the table is local to this function,
        // while the buttons live on. The name and text pointers stay valid because they point at
        // string literals.
        const Ctl c = ctls[k];
        MakeButton(bc, c.name, {-330 + 46.0f * k, 0}, {42, 32}, c.text, [this, c] { (this->*c.op)(c.add); }, mSubs);
    }
    mScaleText = LabelAt(bc, "text_curScale", {80, 0}, {100, 32}, "", 16);
    MakeButton(bc, "btn_delete", {165, 0}, {60, 32}, "del", [this] { DeleteBoard(); }, mSubs,
               Color{0.6f, 0.2f, 0.2f, 1});
    MakeButton(bc, "btn_saveAsTemplate", {240, 0}, {80, 32}, "to tmpl", [this] { SaveAsTemplate(); }, mSubs);
    // scroll_board is made later, in BuildOverlays. That works because the lambda looks it up at
    // the click and not while the button is being built.
    MakeButton(bc, "btn_boards", {320, 0}, {70, 32}, "boards", [this] { ShowBoardPicker(!scroll_board->ActiveSelf()); },
               mSubs, Color{0.2f, 0.45f, 0.3f, 1});

    // The selected screw's attributes.
    ctn_inspector = Place(root, "ctn_inspector", {0, 408}, {720, 34});
    GameObject* in = ctn_inspector.Get();
    mInspectorText = LabelAt(in, "text_nail", {-255, 0}, {210, 32}, "", 14);
    MakeButton(in, "btn_nailType", {-115, 0}, {60, 30}, "shape", [this] { CycleSelectedNailType(); }, mSubs);
    MakeButton(in, "btn_nailKind", {-50, 0}, {60, 30}, "kind", [this] { CycleSelectedNailKind(); }, mSubs);
    MakeButton(in, "btn_countDownMinus", {0, 0}, {32, 30}, "-", [this] { ChangeSelectedNailCountDown(-1); }, mSubs);
    MakeButton(in, "btn_countDownPlus", {36, 0}, {32, 30}, "+", [this] { ChangeSelectedNailCountDown(1); }, mSubs);
    MakeButton(in, "btn_shift", {88, 0}, {60, 30}, "shift", [this] { ToggleSelectedNailShift(); }, mSubs);
    // The bind button passes this field's text to SetSelectedNailBindIds; typing alone changes
    // nothing in the screw. RefreshInspector fills the field from the selected screw.
    input_bindIds = MakeInput(in, "input_bindIds", {210, 0}, {170, 30}, "");
    MakeButton(in, "btn_bind", {325, 0}, {56, 30}, "bind",
               [this] { SetSelectedNailBindIds(input_bindIds->GetText()); }, mSubs);
}

void GameLevelEditPanel::BuildBottomRows(GameObject* root) {
    const float y1 = -448, y2 = -492;
    LabelAt(root, "text_export", {-330, y1}, {50, 34}, "out", 16);
    input_exportLevel = MakeInput(root, "input_exportLevel", {-265, y1}, {80, 34}, kDefaultLevelId);
    MakeButton(root, "btn_exportLevel", {-190, y1}, {66, 34}, "export", [this] { OnClickExportLevel(); }, mSubs);
    input_inputLevel = MakeInput(root, "input_inputLevel", {-110, y1}, {80, 34}, kDefaultLevelId);
    MakeButton(root, "btn_inputLevel", {-35, y1}, {66, 34}, "import", [this] { OnClickInputLevel(); }, mSubs);
    LabelAt(root, "text_time", {28, y1}, {50, 34}, "time", 16);
    input_time = MakeInput(root, "input_time", {85, y1}, {60, 34}, "");
    toggle_cutLevel = MakeToggle(root, "toggle_cutLevel", {180, y1}, {110, 34}, "prune", false);
    // This switch goes straight to the store and is no part of the working level, so no rebuild is
    // needed.
    mSubs.push_back(toggle_cutLevel->onValueChanged.Add([this](bool on) { mStore->SetCutLevel(on); }));
    MakeButton(root, "btn_templates", {300, y1}, {100, 34}, "templates",
               [this] { ShowTemplateLibrary(!ctn_templates->ActiveSelf()); }, mSubs, Color{0.2f, 0.45f, 0.3f, 1});

    LabelAt(root, "text_test", {-330, y2}, {50, 34}, "test", 16);
    input_testLevel = MakeInput(root, "input_testLevel", {-265, y2}, {80, 34}, kDefaultLevelId);
    MakeButton(root, "btn_startLevel", {-190, y2}, {66, 34}, "play", [this] { StartLevel(); }, mSubs,
               Color{0.2f, 0.45f, 0.3f, 1});
    toggle_changeGameMode = MakeToggle(root, "toggle_changeGameMode", {-85, y2}, {130, 34}, "edit mode", false);
    // The new value is ignored here because ChangeGameMode reads the switch itself, as StartLevel
    // does.
    mSubs.push_back(toggle_changeGameMode->onValueChanged.Add([this](bool) { ChangeGameMode(); }));
    MakeButton(root, "btn_boxAdd", {40, y2}, {80, 34}, "+box", [this] { ChangeNailBoxCount(1); }, mSubs);
    MakeButton(root, "btn_boxRemove", {125, y2}, {80, 34}, "-box", [this] { ChangeNailBoxCount(-1); }, mSubs);
    ctn_allBox = Place(root, "ctn_allBox", {0, -580}, {720, 120});
    gameLevelEditNailBoxController = ctn_allBox->AddComponent<GameLevelEditNailBoxController>();
    gameLevelEditNailBoxController->Init(*this, false);
}

void GameLevelEditPanel::BuildTestArea(GameObject* root) {
    ctn_game = Fill(root, "ctn_game");
    auto* back = Fill(ctn_game.Get(), "img_background")->AddComponent<Engine::Image>();
    back->SetColor(Color{0.16f, 0.18f, 0.22f, 1});
    back->SetRaycastTarget(false);
    GameObject* host = Place(ctn_game.Get(), "PuzzleBoard", {0, 0}, {0, 0});
    mTestRoot = host;
    auto* play = host->AddComponent<Common::GamePlayController>();
    // The editor has no level-end screens: the end of a test is logged.
    Common::GamePlayController::Hooks hooks;
    // The hooks capture nothing from the panel, so they do not depend on its lifetime.
    hooks.sendVictory = [] { LogUtils::Log("level editor: the test level is won"); };
    hooks.sendFail = [](Common::GameFailType type) {
        LogUtils::Log("level editor: the test level is lost (" + std::to_string(static_cast<int>(type)) + ")");
    };
    play->SetHooks(std::move(hooks));
    play->Init(*mArchitecture);
    MakeButton(ctn_game.Get(), "btn_exitTestLevel", {300, 610}, {100, 40}, "exit", [this] { ExitTestLevel(); }, mSubs,
               Color{0.6f, 0.2f, 0.2f, 1});

    ctn_order = Place(root, "ctn_order", {0, -520}, {720, 240});
    gameLevelEditNailOrderController = ctn_order->AddComponent<GameLevelEditNailOrderController>();
    gameLevelEditNailOrderController->Init(*this);
    // Both areas start hidden. StartLevel shows them together and ExitTestLevel hides them
    // together.
    ctn_game->SetActive(false);
    ctn_order->SetActive(false);
}

void GameLevelEditPanel::BuildOverlays(GameObject* root) {
    // The board picker over the built-in plank shapes, four to a row.
    scroll_board = &Panel(root, "scroll_board", {0, kBoardAreaY}, {640, 700})->GetGameObject();
    auto* scroll = scroll_board->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll_board->AddComponent<Engine::RectMask>();
    GameObject* content = Place(scroll_board.Get(), "content", {0, 0}, {600, 700});
    scroll->SetContent(content->GetRectTransform());
    const int shapes = static_cast<int>(Common::kBoardShapes.size());
    // Rounds up, so a partly filled last row still counts: 8 shapes give (8 + 3) / 4 = 2 rows, 9
    // shapes give 3.
    const int rows = (shapes + 3) / 4;
    // The content is at least as tall as the 700 high panel and grows beyond that. Four rows need
    // 600 and keep 700; five rows need 750.
    content->GetRectTransform()->SetSizeDelta({600, std::max(700.0f, rows * kCellSide)});
    for (int i = 0; i < shapes; ++i) {
        const std::string id(Common::kBoardShapes[i].id);
        // Column i % 4 and row i / 4, counted from the top left, give the cell's centre. Shape 5
        // is in column 1, row 1: x = -225 + 150 = -75 and y = 350 - 75 - 150 = 125.
        const glm::vec2 pos{-225 + kCellSide * (i % 4), 350 - kCellSide / 2 - kCellSide * (i / 4)};
        // The button's own action is empty; the select item added to the same object is the part
        // that gets the panel and the shape's id.
        Engine::Button* cell = MakeButton(content, "btn_select_" + id, pos, {kCellSide - 8, kCellSide - 8}, "",
                                          [] {}, mSubs, Color{0.2f, 0.22f, 0.27f, 1});
        auto* select = cell->GetGameObject().AddComponent<GameLevelEditGameBoardSelectItem>();
        select->Init(*this, {130, 130});
        select->Refresh(id);
        LabelAt(&cell->GetGameObject(), "text_id", {-55, 55}, {30, 24}, id, 16);
    }
    RaiseAboveBoard(*scroll_board);
    scroll_board->SetActive(false);

    // The template library.
    ctn_templates = &Panel(root, "ctn_templateLibrary", {0, kBoardAreaY}, {640, 700})->GetGameObject();
    auto* tscroll = ctn_templates->AddComponent<Engine::ScrollRect>();
    tscroll->horizontal = false;
    ctn_templates->AddComponent<Engine::RectMask>();
    ctn_templateCells = Place(ctn_templates.Get(), "content", {0, 0}, {600, 700});
    tscroll->SetContent(ctn_templateCells->GetRectTransform());
    gameLevelEditTemplateController = ctn_templates->AddComponent<GameLevelEditTemplateController>();
    gameLevelEditTemplateController->Init(*this, *ctn_templateCells);
    RaiseAboveBoard(*ctn_templates);
    ctn_templates->SetActive(false);

    // The confirmation panel of the export.
    ctn_confirm = &Panel(root, "ctn_confirm", {0, 0}, {460, 200})->GetGameObject();
    mConfirmText = LabelAt(Place(ctn_confirm.Get(), "Image", {0, 40}, {440, 70}), "text", {0, 0}, {440, 70}, "", 20);
    mConfirmText->SetFont(kMessageFont);
    // Kept by itself because ChangeConfirmShowState hides this button when the panel shows a
    // message with nothing to confirm.
    ctn_confirmButton = &MakeButton(ctn_confirm.Get(), "btn_confirm", {-80, -50}, {130, 44}, "confirm",
                                   [this] { OnClickConfirmExportLevel(); }, mSubs)
                            ->GetGameObject();
    MakeButton(ctn_confirm.Get(), "btn_cancel", {80, -50}, {130, 44}, "cancel", [this] { OnClickCancelExportLevel(); },
               mSubs);
    RaiseAboveBoard(*ctn_confirm);
    ctn_confirm->SetActive(false);
}

// --- Layers ------------------------------------------------------------------

void GameLevelEditPanel::SelectLayer(int layerIndex) {
    // Checked here as well as in the model, because the lines below would otherwise drop the
    // selection before the model refused the index.
    if (layerIndex < 0 || layerIndex >= kEditLayerCount) {
        LogUtils::LogError("level editor: no layer " + std::to_string(layerIndex));
        return;
    }
    // A selection on the layer being chosen is kept; one on another layer is dropped. Callers that
    // want a selection to survive must therefore set it to the new layer before calling this.
    if (mSel && mSel->first != layerIndex) mSel.reset();
    if (mSelNail && mSelNail->layer != layerIndex) mSelNail.reset();
    mModel.SelectLayer(layerIndex);
    // Choosing a layer, even the current one, ends the hidden view. It also ends the lock set by
    // InActiveAllEditLayer, since ApplyLayerLook sets blocksRaycasts again.
    mHideHigher = false;
    for (int i = 0; i < static_cast<int>(allSelectLayerBtn.size()); ++i)
        if (allSelectLayerBtn[i]) allSelectLayerBtn[i]->SetColor(i == layerIndex ? Color{0, 1, 0, 1} : Engine::kWhite);
    ApplyLayerLook();
    ShowSelection();
    RefreshInspector();
}

// Derives the look of the layers from the current layer and two flags, with the preview taking
// precedence over hiding. With layer 3 current and higher layers hidden, layers 0 to 2 get 0.3,
// layer 3 gets 1 and layer 4 gets 0; during a preview they all get 1. Whoever changes a flag or
// the current layer must call this afterwards.
void GameLevelEditPanel::ApplyLayerLook() {
    const int cur = mModel.CurLayer();
    for (int i = 0; i < kEditLayerCount; ++i) {
        Engine::CanvasGroup* g = mLayerGroups[i].Get();
        if (!g) continue;
        if (mPreview) g->alpha = 1;
        else if (mHideHigher) g->alpha = i == cur ? 1.0f : (i < cur ? kNormalOtherLayerAlpha : 0.0f);
        else g->alpha = i == cur ? 1.0f : kNormalOtherLayerAlpha;
        // Only the current layer's boards and screws take the pointer.
        g->blocksRaycasts = i == cur && !mPreview;
    }
}

void GameLevelEditPanel::HideHigherLayer() {
    // The flag stays set through rebuilds until SelectLayer clears it.
    mHideHigher = true;
    ApplyLayerLook();
}

void GameLevelEditPanel::InActiveAllEditLayer() {
    // No flag records this lock, so it lasts until the next ApplyLayerLook, which a layer choice,
    // a preview or a rebuild brings about.
    for (auto& g : mLayerGroups)
        if (g) g->blocksRaycasts = false;
}

void GameLevelEditPanel::OnPreview() {
    // Set before ApplyLayerLook, which reads it to show the layers in full and keep them from
    // taking the pointer.
    mPreview = true;
    ApplyLayerLook();
    for (GameLevelEditNail* nail : NailItems()) nail->OnChangePreviewState(true);
}

void GameLevelEditPanel::OnEndPreview() {
    mPreview = false;
    ApplyLayerLook();
    for (GameLevelEditNail* nail : NailItems()) nail->OnChangePreviewState(false);
}

void GameLevelEditPanel::OnChangeBoardLayerClick(int layerIndex) {
    if (!mSel || layerIndex < 0 || layerIndex >= kEditLayerCount) return;
    // The board is put at the end of the target layer, so its index changes: moved to a layer that
    // holds two elements, it becomes element 2 there. The selection must take the returned index
    // before SelectLayer runs, or it would be dropped as belonging to another layer.
    const int at = mModel.MoveBoardToLayer(mSel->first, mSel->second, layerIndex);
    mSel = std::make_pair(layerIndex, at);
    // Taking the board out shifts the later elements of its old layer, so a stored screw reference
    // could now point at another screw.
    mSelNail.reset();
    const auto keep = mSel;
    SelectLayer(layerIndex);
    mSel = keep;
    MarkDirty();
}

// --- Boards ------------------------------------------------------------------

void GameLevelEditPanel::OnClickGameSelectBoard(const std::string& boardId) {
    // An unknown id is refused before the layer or the level changes.
    if (!Common::FindBoardShape(boardId)) {
        LogUtils::LogError("level editor: no plank shape \"" + boardId + "\"");
        return;
    }
    // The model would switch to layer 0 by itself, but the layer buttons and alphas follow this
    // panel's SelectLayer, so the switch is made here first.
    if (mModel.CurLayer() == kUnderBoardLayer) SelectLayer(0);
    const int at = mModel.AddBoard(boardId);
    mSel = std::make_pair(mModel.CurLayer(), at);
    MarkDirty();
}

void GameLevelEditPanel::CreateBoardByBoardData(const Common::GameBoardData& record) {
    if (mModel.CurLayer() == kUnderBoardLayer) SelectLayer(0);
    const int at = mModel.CreateBoardByBoardData(record);
    // The index is recorded before the view exists. The rebuild ends with ShowSelection, which
    // then marks the new board's item.
    mSel = std::make_pair(mModel.CurLayer(), at);
    MarkDirty();
}

void GameLevelEditPanel::SelectBoard(int layer, int element) {
    // The pair is not checked here; ShowSelection drops it if it does not name a board.
    mSel = std::make_pair(layer, element);
    ShowSelection();
}

std::optional<std::pair<int, int>> GameLevelEditPanel::SelectedBoard() const { return mSel; }

void GameLevelEditPanel::ShowSelection() {
    // Drops a selection that no longer names a board, so the code below can call Board with it.
    // The order of the tests matters: Layer throws for a bad layer and the index operator does no
    // check, so both ranges are tested before isBoard is read.
    if (mSel && (mSel->first < 0 || mSel->first >= kEditLayerCount || mSel->second < 0 ||
                 mSel->second >= static_cast<int>(mModel.Layer(mSel->first).size()) ||
                 !mModel.Layer(mSel->first)[mSel->second].isBoard))
        mSel.reset();
    for (GameLevelEditGameBoardItem* item : BoardItems()) {
        if (mSel && mSel->first == item->ParentLayerIndex() && mSel->second == item->Element()) item->OnSelectBoard();
        else item->OnCancelSelectBoard();
    }
    if (mScaleText) {
        if (mSel) {
            const auto& b = mModel.Board(mSel->first, mSel->second);
            mScaleText->SetText(FormatScale(b.scale.x) + "，" + FormatScale(b.scale.y));
        } else {
            mScaleText->SetText("");
        }
    }
}

void GameLevelEditPanel::DeleteBoard() {
    if (!mSel) return;
    mModel.RemoveElement(mSel->first, mSel->second);
    // Elements after the deleted one move down by one, so old indexes would name their neighbours.
    // Both selections are dropped for that reason.
    mSel.reset();
    mSelNail.reset();
    MarkDirty();
}

void GameLevelEditPanel::SetCurSelectBoardColor(Color c) {
    if (!mSel) return;
    mModel.Board(mSel->first, mSel->second).boardColor = Common::BoardVector(c.r, c.g, c.b, c.a);
    MarkDirty();
}

void GameLevelEditPanel::RotateSelectedBoard(float previousX, float currentX) {
    // The angle follows the pointer's horizontal travel, previous minus current: a move from x =
    // 100 to x = 112 changes the rotation by -12. No rebuild is requested, since that would
    // destroy the item being dragged; the cords and chains are redrawn on the spot instead.
    if (!mSel || mSel->first != mModel.CurLayer()) return;
    if (GameLevelEditGameBoardItem* item = BoardItem(mSel->first, mSel->second))
        item->SetRotation(previousX - currentX);  // the screws stay upright on screen
    else
        mModel.Board(mSel->first, mSel->second).rotation += previousX - currentX;
    DrawPreviewLines();
}

void GameLevelEditPanel::OnSelectedBoard(void (LevelEditModel::*op)(int, int, bool), bool add) {
    // Shared path of the scale and centre-of-mass buttons: without a selected board a press does
    // nothing, otherwise the given model method runs on it.
    if (!mSel) return;
    (mModel.*op)(mSel->first, mSel->second, add);
    MarkDirty();
}

void GameLevelEditPanel::OnClickChangeHorizontalScale(bool add) {
    OnSelectedBoard(&LevelEditModel::OnClickChangeHorizontalScale, add);
}
void GameLevelEditPanel::OnClickChangeVerticalScale(bool add) {
    OnSelectedBoard(&LevelEditModel::OnClickChangeVerticalScale, add);
}
void GameLevelEditPanel::OnClickChangeHorizontalCore(bool add) {
    OnSelectedBoard(&LevelEditModel::OnClickChangeHorizontalCore, add);
}
void GameLevelEditPanel::OnClickChangeVerticalCore(bool add) {
    OnSelectedBoard(&LevelEditModel::OnClickChangeVerticalCore, add);
}

std::vector<glm::vec2> GameLevelEditPanel::GetCurGameBoardShape(int layer, int element) {
    // Gives an empty list for a bad index, a loose screw or an unknown shape, so callers must be
    // ready for no corners.
    if (layer < 0 || layer >= kEditLayerCount || element < 0 ||
        element >= static_cast<int>(mModel.Layer(layer).size()) || !mModel.Layer(layer)[element].isBoard)
        return {};
    const Common::GameBoardData& b = mModel.Board(layer, element);
    const Common::BoardShape* shape = Common::FindBoardShape(b.boardId);
    if (!shape) return {};
    const glm::vec2 half{shape->width * b.scale.x / 2, shape->height * b.scale.y / 2};
    // The corners are in the board's own space, counter-clockwise from the lower left, with scale
    // applied but not position or rotation. A shape 200 wide at scale 1.2 reaches from x = -120 to
    // x = 120.
    return {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
}

void GameLevelEditPanel::SaveAsTemplate() {
    if (!mSel) return;
    mTemplates->SaveAsTemplate(mModel, mSel->first, mSel->second);
    RefreshTemplateList();
}

// --- Screws ------------------------------------------------------------------

GameNailData* GameLevelEditPanel::Nail(const NailRef& ref) {
    // Turns a stored reference into the screw, or null when the indexes no longer fit the level.
    // The layer is tested first because Layer throws outside its range.
    if (ref.layer < 0 || ref.layer >= kEditLayerCount) return nullptr;
    const auto& layer = mModel.Layer(ref.layer);
    if (ref.element < 0 || ref.element >= static_cast<int>(layer.size())) return nullptr;
    LevelEditModel::Element& e = mModel.At(ref.layer, ref.element);
    // A negative nail index means a loose screw, which is the element itself. If the element at
    // that place is a board, the reference no longer fits and gives null.
    if (ref.nail < 0) return e.isBoard ? nullptr : &e.nail;
    if (!e.isBoard || ref.nail >= static_cast<int>(e.board.allNailData.size())) return nullptr;
    // Points into the board's vector, so it must not be kept once screws or elements have been
    // added or removed. Store the NailRef and look the screw up again.
    return &e.board.allNailData[ref.nail];
}

void GameLevelEditPanel::CreateNail(int colorIndex) {
    // With a board selected the screw goes on that board, at its origin; without one it becomes a
    // loose element of the current layer. The position is 0, 0 either way, and dragging moves it
    // from there.
    if (mSel) {
        auto& n = mModel.AddNailToBoard(mSel->first, mSel->second, colorIndex, 0, 0);
        (void)n;
        // Relies on the model adding new screws at the end of the board's list, so the last index
        // is the new screw.
        const int idx = static_cast<int>(mModel.Board(mSel->first, mSel->second).allNailData.size()) - 1;
        mSelNail = NailRef{mSel->first, mSel->second, idx};
    } else {
        mModel.AddLooseNail(colorIndex, 0, 0);
        mSelNail = NailRef{mModel.CurLayer(), static_cast<int>(mModel.Layer(mModel.CurLayer()).size()) - 1, -1};
    }
    MarkDirty();
}

void GameLevelEditPanel::RemoveNail(const NailRef& ref) {
    // Only a screw of the current layer is deleted.
    if (ref.layer != mModel.CurLayer()) return;
    if (!mModel.RemoveNailAt(ref.layer, ref.element, ref.nail)) return;
    // Deleting a loose screw takes an element out of the layer, so a selected board behind it
    // moves down by one: with screw 1 deleted, board 3 becomes board 2. A screw on a board takes
    // up no element, hence the test for a negative nail index.
    if (ref.nail < 0 && mSel && mSel->first == ref.layer && mSel->second > ref.element) --mSel->second;
    // Dropped even if another screw was selected, since its index may have shifted as well.
    mSelNail.reset();
    MarkDirty();
}

void GameLevelEditPanel::ChangeNailColor(const NailRef& ref, int delta) {
    if (ref.layer != mModel.CurLayer()) return;  // CanOperationStyle
    if (GameNailData* n = Nail(ref)) {
        // The index wraps at both ends of the nine colours: one step up from 8 gives 0, one step
        // down from 0 gives 8.
        LevelEditModel::OnChangeColorIndex(*n, delta);
        MarkDirty();
    }
}

void GameLevelEditPanel::SelectNail(const NailRef& ref) {
    // The selected board stays as it is, so CreateNail still adds to that board afterwards.
    mSelNail = ref;
    RefreshInspector();
}

void GameLevelEditPanel::RunNailRefresh(GameNailData& nail) {
    // Refreshing a rope screw can also change its partner, which may sit on another board or
    // layer. The views are therefore rebuilt as a whole and not just for this screw.
    mModel.RefreshShow(nail);
    MarkDirty();
}

void GameLevelEditPanel::CycleSelectedNailType() {
    if (!mSelNail) return;
    if (GameNailData* n = Nail(*mSelNail)) {
        // Steps to the next value and from the last back to 0. This needs the enum's values to run
        // from 0 to kNailTypeCount - 1 without gaps.
        n->nailType = static_cast<NailType>((static_cast<int>(n->nailType) + 1) % Common::kNailTypeCount);
        RunNailRefresh(*n);
    }
}

void GameLevelEditPanel::CycleSelectedNailKind() {
    if (!mSelNail) return;
    if (GameNailData* n = Nail(*mSelNail)) {
        // Needs gap-free enum values too. A change of kind can make a countdown or a one-sided
        // rope binding invalid, which the refresh that follows puts right.
        n->nailExternalType = static_cast<NailExternalType>((static_cast<int>(n->nailExternalType) + 1) %
                                                            Common::kNailExternalTypeCount);
        RunNailRefresh(*n);
    }
}

void GameLevelEditPanel::ChangeSelectedNailCountDown(int delta) {
    if (!mSelNail) return;
    if (GameNailData* n = Nail(*mSelNail)) {
        // The countdown stops at 0. On a Connected, Shift or Chained screw an increase does not
        // last, because the refresh takes the countdown away again.
        n->boomRound = std::max(0, n->boomRound + delta);
        RunNailRefresh(*n);
    }
}

void GameLevelEditPanel::ToggleSelectedNailShift() {
    if (!mSelNail) return;
    if (GameNailData* n = Nail(*mSelNail)) {
        n->shiftOpenState = !n->shiftOpenState;
        RunNailRefresh(*n);
    }
}

void GameLevelEditPanel::SetSelectedNailBindIds(const std::string& commaSeparated) {
    if (!mSelNail) return;
    GameNailData* n = Nail(*mSelNail);
    if (!n) return;
    std::vector<std::string> ids;
    // Splits at commas, trims spaces and skips empty parts: "3, ,7 " gives the ids 3 and 7. The
    // ids are not checked against the level here.
    std::stringstream in(commaSeparated);
    for (std::string part; std::getline(in, part, ',');) {
        // For a part made up of spaces the search finds nothing and returns npos, so erase removes
        // the whole part. The next line then works on an empty string, where npos + 1 wraps to 0.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        if (!part.empty()) ids.push_back(part);
    }
    // Emptying a rope's ids empties its former partner's too.
    if (ids.empty() && n->nailExternalType == NailExternalType::Connected && !n->bindNailId.empty())
        if (GameNailData* partner = mModel.GetNaiById(n->bindNailId[0]))
            if (partner != n) partner->bindNailId.clear();
    // Replaced only after the partner was looked up, because the old first id is the way to find
    // it. For a rope with a new id, the refresh below binds the new partner back to this screw.
    n->bindNailId = std::move(ids);
    RunNailRefresh(*n);
}

void GameLevelEditPanel::RefreshInspector() {
    if (!mInspectorText) return;
    const GameNailData* n = mSelNail ? Nail(*mSelNail) : nullptr;
    if (!n) {
        mInspectorText->SetText("no screw selected");
        return;
    }
    std::string text = "#" + n->nailId + " " + std::string(Common::NailTypeName(n->nailType)) + " " +
                       std::string(Common::NailExternalTypeName(n->nailExternalType));
    if (n->nailExternalType == NailExternalType::Boom) text += " " + std::to_string(n->boomRound);
    if (n->nailExternalType == NailExternalType::Shift) text += n->shiftOpenState ? " open" : " closed";
    mInspectorText->SetText(text);
    // While the user is typing, the field is left alone; otherwise a rebuild in between would
    // overwrite ids that have not been bound yet.
    if (input_bindIds && !input_bindIds->IsFocused()) {
        std::string ids;
        for (const auto& id : n->bindNailId) ids += (ids.empty() ? "" : ",") + id;
        input_bindIds->SetTextWithoutNotify(ids);
    }
}

// --- Undo and free holes ---------------------------------------------------

void GameLevelEditPanel::Undo() {
    // Rebuilds only if the model had a drag to take back.
    if (mModel.Undo()) MarkDirty();
}

void GameLevelEditPanel::OnChangeFreeHoleBtnClick(int deltaValue) {
    mModel.ChangeFreeHoleCount(deltaValue);
    // The free holes are no part of the layer views, so refreshing the row is enough and no
    // rebuild is requested.
    RefreshFreeHole();
}

void GameLevelEditPanel::RefreshFreeHole() {
    const int count = mModel.FreeHoleCount();
    if (GameObject* row = ctn_allFreeHole.Get())
        for (size_t i = 0; i < row->ChildCount(); ++i) row->Child(i)->SetActive(static_cast<int>(i) < count);
    if (mFreeHoleText) mFreeHoleText->SetText("holes " + std::to_string(count));
}

// --- Export, import, test play ---------------------------------------------

void GameLevelEditPanel::ExportLevel(bool withCheckRepeat) {
    // Read again on every call, including the one after a confirmation, so the text in the field
    // at that moment decides the id.
    const std::string id = input_exportLevel ? input_exportLevel->GetText() : std::string();
    if (id.empty()) {
        ChangeConfirmShowState(true, 1);
        return;
    }
    // An id already in the store brings up the question and ends the call. Confirming calls this
    // again with the check off, which is how an overwrite gets through.
    if (withCheckRepeat && mStore->Config().Find(id)) {
        ChangeConfirmShowState(true, 0);
        return;
    }
    // BuildLevel reads the time from the model, so the field's text must be copied there first.
    mModel.TimeText() = input_time ? input_time->GetText() : std::string();
    auto level = mModel.BuildLevel();
    if (!level) return;  // a time that is not a whole number: logged, nothing changed
    if (mStore->ExportLevel(id, *level, false) == LevelEditConfigStore::ExportResult::Exported) LogLine(kExportedText);
}

void GameLevelEditPanel::ChangeConfirmShowState(bool show, int des) {
    if (!ctn_confirm) return;
    ctn_confirm->SetActive(show);
    if (!show) return;
    // Case 1 means the id is empty: there is nothing to confirm, so the confirm button is hidden
    // and cancel remains. Case 0 asks about overwriting and shows both.
    mConfirmText->SetText(des == 1 ? kEmptyIdText : kOverwriteText);
    ctn_confirmButton->SetActive(des != 1);
}

void GameLevelEditPanel::OnClickConfirmExportLevel() {
    // Closed before exporting, because ExportLevel may open the panel again, for instance when the
    // id field has been emptied in the meantime.
    ChangeConfirmShowState(false, 0);
    ExportLevel(false);
}

void GameLevelEditPanel::OnClickCancelExportLevel() { ChangeConfirmShowState(false, 0); }

void GameLevelEditPanel::OnClickInputLevel() {
    const std::string id = input_inputLevel ? input_inputLevel->GetText() : std::string();
    const Common::GameChildLevelData* level = mStore->Config().Find(id);
    // An unknown id leaves the working level as it was; the clearing starts only once the record
    // is found.
    if (!level) return;
    ClearAll();
    mModel.Import(*level);
    // Comes after Import, which sets the model's time text; ClearAll leaves the old one in place.
    if (input_time) input_time->SetTextWithoutNotify(mModel.TimeText());
    // The current layer is the last board's.
    SelectLayer(mModel.CurLayer());
    RefreshFreeHole();
    MarkDirty();
}

void GameLevelEditPanel::ClearAll() {
    SelectLayer(0);
    mModel.ClearAll();
    mSel.reset();
    mSelNail.reset();
    RefreshFreeHole();
    // The old views stay until the rebuild. During an import this request and the one made after
    // it are served by a single rebuild.
    MarkDirty();
}

void GameLevelEditPanel::StartLevel() {
    const std::string id = input_testLevel ? input_testLevel->GetText() : std::string();
    // The test plays the record in the store, not the working level, so changes not yet exported
    // do not show up in it.
    const Common::GameChildLevelData* level = mStore->Config().Find(id);
    if (!level) {
        LogLine("没有 " + id + "  这个关卡");
        return;
    }
    ShowBoardPicker(false);
    ShowTemplateLibrary(false);
    ctn_game->SetActive(true);
    ctn_selectEdit->SetActive(false);
    ctn_order->SetActive(true);
    mTesting = true;
    // The switch sets the mode the test starts in; turning it during the test reaches the board
    // through the event sent by ChangeGameMode.
    const bool edit = toggle_changeGameMode && toggle_changeGameMode->IsOn();
    TestBoard()->StartLevel(*level, edit ? Common::GameMode::EditMode : Common::GameMode::Normal);
    OrderArea().StartLevel(id);
}

void GameLevelEditPanel::ExitTestLevel() {
    ctn_game->SetActive(false);
    ctn_order->SetActive(false);
    // The editing views were hidden and not destroyed, so they come back without a rebuild.
    ctn_selectEdit->SetActive(true);
    mTesting = false;
}

void GameLevelEditPanel::ChangeGameMode() {
    const bool edit = toggle_changeGameMode && toggle_changeGameMode->IsOn();
    mArchitecture->SendEvent(
        Common::GameChangeGameModeEvent{edit ? Common::GameMode::EditMode : Common::GameMode::Normal});
}

Common::GamePlayController* GameLevelEditPanel::TestBoard() const {
    return mTestRoot ? mTestRoot->GetComponent<Common::GamePlayController>() : nullptr;
}

const Common::GameChildLevelData* GameLevelEditPanel::TestLevelData() const {
    // Goes by the present text of the test field, not by the id the running test was started with,
    // and gives null when the store has no such level.
    return input_testLevel ? mStore->Config().Find(input_testLevel->GetText()) : nullptr;
}

// --- Box list and collect-order area ----------------------------------------------

void GameLevelEditPanel::ChangeNailBoxCount(int delta) { BoxList().ChangeNailBoxCount(delta); }

void GameLevelEditPanel::AddBoxAfter(int box) {
    // Right after it in the container, so right before it in the list.
    if (BoxList().Has(box)) BoxList().AddNailBox(box);
}

void GameLevelEditPanel::DeleteBox(int box) { BoxList().DeleteBox(box); }

void GameLevelEditPanel::ChangeBoxColor(int box, int colorIndex) { BoxList().ChangeBoxColor(box, colorIndex); }

void GameLevelEditPanel::ChangeNailHoleCount(int box, int delta) { BoxList().ChangeNailHoleCount(box, delta); }

void GameLevelEditPanel::ChangeNailHoleType(int box, int hole) { BoxList().ChangeNailHoleType(box, hole); }

void GameLevelEditPanel::RefreshBoxList() { BoxList().RefreshShow(); }

void GameLevelEditPanel::SelectRecordedNail(int index) { OrderArea().SelectNail(index); }

void GameLevelEditPanel::InsetNailFromOrderArea(int box, int hole) {
    // The box index is tested before the hole index, because the number of holes is read from that
    // box.
    auto& boxes = mOrder->Boxes();
    if (box < 0 || box >= static_cast<int>(boxes.size()) || hole < 0 ||
        hole >= static_cast<int>(boxes[box].holeText.size()))
        return;
    // A filled hole is left alone, so a click cannot replace a screw already placed there.
    if (!boxes[box].holeText[hole].empty()) return;
    mOrder->PlaceSelectedNail(box, hole);
    RefreshOrderArea();
}

void GameLevelEditPanel::OnBtnSavaDataClick() { OrderArea().OnBtnSavaDataClick(); }
void GameLevelEditPanel::OnBtnConfirmClick() { OrderArea().OnBtnConfirmClick(); }
void GameLevelEditPanel::OnBtnCancelClick() { OrderArea().OnBtnCancelClick(); }
void GameLevelEditPanel::OnBtnHaveDataClick() { OrderArea().OnBtnHaveDataClick(); }
void GameLevelEditPanel::OnBtnClearDataClick() { OrderArea().OnBtnClearDataClick(); }
void GameLevelEditPanel::ApplyAllNail() { OrderArea().ApplyAllNail(); }
void GameLevelEditPanel::ChangeOrderBoxCount(int delta) { OrderArea().BoxList().ChangeNailBoxCount(delta); }
void GameLevelEditPanel::RefreshOrderArea() { OrderArea().RefreshShow(); }

// --- Template library ------------------------------------------------------------

void GameLevelEditPanel::ShowBoardPicker(bool show) {
    if (scroll_board) scroll_board->SetActive(show);
    // The picker and the template library take the same place on the screen, so opening one closes
    // the other.
    if (show && ctn_templates) ctn_templates->SetActive(false);
}

void GameLevelEditPanel::ShowTemplateLibrary(bool show) {
    if (ctn_templates) ctn_templates->SetActive(show);
    if (show) {
        if (scroll_board) scroll_board->SetActive(false);
        // The cells are filled again at each opening, so the list matches the library's present
        // contents.
        RefreshTemplateList();
    }
}

void GameLevelEditPanel::RefreshTemplateList() { TemplateList().InitTemplateList(); }

// --- The layers' views ----------------------------------------------------------

void GameLevelEditPanel::LateUpdate() {
    // Several changes in one frame lead to one rebuild. Waiting until here also keeps a view alive
    // while its own handler is still running, since a rebuild destroys the views.
    if (mDirty) Rebuild();
}

void GameLevelEditPanel::RebuildNow() { Rebuild(); }

void GameLevelEditPanel::OnDestroy() {
    // The listeners hold a pointer to this panel, so they are dropped when it goes.
    mViewSubs.clear();
    mSubs.clear();
}

Engine::GameObject* GameLevelEditPanel::LayerContainer(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(mAllGameBoardLayerTrans.size())) return nullptr;
    return mAllGameBoardLayerTrans[layer].Get();
}

std::vector<GameLevelEditGameBoardItem*> GameLevelEditPanel::BoardItems() const {
    std::vector<GameLevelEditGameBoardItem*> items;
    // A handle whose item has been destroyed gives null and is skipped. The pointers returned are
    // good until the next rebuild.
    for (const auto& h : mAllEditGameBoardItem)
        if (GameLevelEditGameBoardItem* item = h.Get()) items.push_back(item);
    return items;
}

std::vector<GameLevelEditNail*> GameLevelEditPanel::NailItems() const {
    std::vector<GameLevelEditNail*> items;
    for (const auto& h : mAllGameEditNail)
        if (GameLevelEditNail* item = h.Get()) items.push_back(item);
    return items;
}

GameLevelEditGameBoardItem* GameLevelEditPanel::BoardItem(int layer, int element) const {
    for (GameLevelEditGameBoardItem* item : BoardItems())
        if (item->ParentLayerIndex() == layer && item->Element() == element) return item;
    return nullptr;
}

Engine::GameObject* GameLevelEditPanel::ElementView(int layer, int element) const {
    // An element is either a board or a loose screw. If no board item matches, the screw with nail
    // index -1 is looked for, and null means the element has no view.
    if (GameLevelEditGameBoardItem* item = BoardItem(layer, element)) return &item->GetGameObject();
    return NailView({layer, element, -1});
}

Engine::GameObject* GameLevelEditPanel::NailView(const NailRef& ref) const {
    for (GameLevelEditNail* nail : NailItems())
        if (nail->Ref() == ref) return &nail->GetGameObject();
    return nullptr;
}

Engine::InputField* GameLevelEditPanel::Input(const std::string& name) const {
    if (name == "input_exportLevel") return input_exportLevel.Get();
    if (name == "input_inputLevel") return input_inputLevel.Get();
    if (name == "input_testLevel") return input_testLevel.Get();
    if (name == "input_time") return input_time.Get();
    if (name == "input_bindIds") return input_bindIds.Get();
    return nullptr;
}

Engine::Toggle* GameLevelEditPanel::Switch(const std::string& name) const {
    if (name == "toggle_cutLevel") return toggle_cutLevel.Get();
    if (name == "toggle_changeGameMode") return toggle_changeGameMode.Get();
    return nullptr;
}

glm::vec2 GameLevelEditPanel::ToLocal(GameObject& container, glm::vec2 screen) const {
    glm::vec2 local{0.0f};
    // A container without a RectTransform gives 0, 0.
    if (auto* rt = container.GetRectTransform()) Engine::ScreenPointToLocalPoint(*rt, screen, local);
    return local;
}

void GameLevelEditPanel::Rebuild() {
    // Cleared first, so a change requested while the views are being built is kept for the next
    // LateUpdate.
    mDirty = false;
    // Listeners and handles of the old views are dropped before the views themselves are
    // destroyed.
    mViewSubs.clear();
    mAllEditGameBoardItem.clear();
    mAllGameEditNail.clear();
    for (auto& layer : mAllGameBoardLayerTrans)
        if (GameObject* ctn = layer.Get()) DestroyChildren(*ctn);
    for (int l = 0; l < kEditLayerCount; ++l) {
        // A view is identified by its layer and its element's index, and those indexes shift when
        // elements are added, moved or removed. Building everything afresh keeps views and model
        // in step.
        const auto& layer = mModel.Layer(l);
        for (int e = 0; e < static_cast<int>(layer.size()); ++e) {
            if (layer[e].isBoard) BuildBoardView(l, e);
            else BuildNailView(LayerContainer(l), {l, e, -1}, false);
        }
    }
    // Tests the reference against the model as it is now. The board selection gets the same
    // treatment in ShowSelection below.
    if (mSelNail && !Nail(*mSelNail)) mSelNail.reset();
    // Cords and chains run between screws that may sit on different layers, so they wait until the
    // views of every layer exist.
    DrawPreviewLines();
    ShowSelection();  // drops a selection the model no longer has
    RefreshInspector();
    RefreshBoxList();
    ApplyLayerLook();
    // The new screw views know nothing of a preview in progress, so it is started again for them.
    if (mPreview) OnPreview();
}

void GameLevelEditPanel::BuildBoardView(int l, int e) {
    GameObject* item = Place(LayerContainer(l), "board_item", {0, 0}, {0, 0});
    auto* board = item->AddComponent<GameLevelEditGameBoardItem>();
    if (!board->Init(*this, l, e)) {
        // Hidden at once so that the rejected item does not show if its destruction takes effect
        // later. The element stays in the model without a view, and BoardItem returns null for it.
        item->SetActive(false);
        Engine::Destroy(item);
        return;
    }
    mAllEditGameBoardItem.emplace_back(board);
}

GameObject* GameLevelEditPanel::BuildNailView(GameObject* parent, const NailRef& ref, bool forSetOrder) {
    GameObject* view = BT::CreateNailView(parent);
    auto* nail = view->AddComponent<GameLevelEditNail>();
    nail->Init(*this, ref, forSetOrder);
    // Being in this list is what lets the preview and the drawing of cords and chains reach the
    // screw.
    mAllGameEditNail.emplace_back(nail);
    return view;
}

void GameLevelEditPanel::DrawPreviewLines() {
    for (GameLevelEditNail* nail : NailItems()) {
        // Works on the existing views, which lets RotateSelectedBoard call it during a drag
        // without a rebuild.
        nail->RefreshCord();
        nail->RefreshChain();
    }
}

void GameLevelEditPanel::LogLine(const std::string& text) { LogUtils::Log(text); }

}  // namespace Tavol::DevTools
