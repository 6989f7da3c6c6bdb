/*
 * Draws the saved board templates as a grid of cells, four to a row, and turns clicks on a cell
 * into actions on the library. A cell holds a pointer to its record and its index, and passes both
 * button clicks with that index to the controller. The controller changes the library or the
 * edited model through the panel. Because indices and record pointers shift when the library
 * changes, adding and deleting here both end in a full rebuild of the cells.
 */
#include "devtools/level_edit_template_list.h"

#include <algorithm>

#include "devtools/editor_widgets.h"
#include "devtools/level_edit_panel.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "puzzle/flow/game_func.h"

namespace Tavol::DevTools {

using Engine::Color;
using Engine::GameObject;
using namespace EditorWidgets;
using Common::GameNailData;

namespace {

// The horizontal step between cells; a row steps 150 + 30 = 180. Each cell is 142 by 172, which
// leaves a gap of 8 both ways.
constexpr float kCellSide = 150;
constexpr float kCellExtra = 30;

}  // namespace

// --- Cell ------------------------------------------------------------------------

void GameLevelEditTemplateBoard::Init(const Common::GameBoardData& gameBoardData,
                                      GameLevelEditTemplateController& controller, int index) {
    // Points into the library's vector, so it can go stale once a record is added or removed. The
    // cell must be rebuilt after such a change.
    mGameBoardData = &gameBoardData;
    mController = &controller;
    mIndex = index;
    GameObject* cell = &GetGameObject();
    EditorWidgets::Panel(cell, "img_back", {0, 0}, {kCellSide - 8, kCellSide + 22}, Color{0.2f, 0.22f, 0.27f, 1})
        ->SetRaycastTarget(false);
    ctn_board = Place(cell, "ctn_board", {0, 14}, {130, 130});
    MakeButton(cell, "btn_select", {-30, -72}, {70, 24}, "place", [this] { OnClickSelect(); }, mSubs,
               Color{0.2f, 0.45f, 0.3f, 1});
    MakeButton(cell, "btn_delete", {42, -72}, {50, 24}, "del", [this] { OnClickDelete(); }, mSubs,
               Color{0.6f, 0.2f, 0.2f, 1});
    RefreshShow();
}

// Does nothing until Init has set the record and the holder. A record whose board object cannot be
// had leaves the cell with its buttons and no picture.
void GameLevelEditTemplateBoard::RefreshShow() {
    GameObject* holder = ctn_board.Get();
    if (!holder || !mGameBoardData) return;
    const Common::GameBoardData& record = *mGameBoardData;
    GameObject* piece = Common::GameFunc::Instance().GetBoardObj(record.boardId, holder, true);
    if (!piece) return;
    const glm::vec2 natural = piece->GetRectTransform()->SizeDelta();
    // A board of 260 by 100 gives 0.5 and is drawn 130 by 50; the same factor then moves the dots.
    const float c = LevelEditTemplateLibrary::ThumbnailFit(natural.x, natural.y);
    piece->GetRectTransform()->SetSizeDelta(natural * c);
    if (GameObject* img = piece->Find("ctn_view/img_board"))
        img->GetComponent<Engine::Image>()->SetColor(
            Color{record.boardColor.x, record.boardColor.y, record.boardColor.z, record.boardColor.w});
    GameObject* nails = Place(piece, "ctn_nail", {0, 0}, {0, 0});
    // Each axis by its own scale; a zero scale shows the position unscaled.
    const float sx = record.scale.x != 0 ? record.scale.x : 1;
    const float sy = record.scale.y != 0 ? record.scale.y : 1;
    for (const GameNailData& n : record.allNailData) {
        // With a fit of 0.5 and a scale of 2, a screw at x 80 lands at 80 * 0.5 / 2 = 20. The
        // dot's own size is not fitted, so it looks the same on large and small boards.
        auto* dot = Place(nails, "img_nail", {n.localPos.x * c / sx, n.localPos.y * c / sy}, {kNailDotSide, kNailDotSide})
                        ->AddComponent<Engine::Image>();
        dot->shape = Engine::ImageShape::Circle;
        dot->SetColor(Color{0, 0, 0, 1});
        dot->SetRaycastTarget(false);
    }
}

void GameLevelEditTemplateBoard::OnClickSelect() { mController->OnClickSelectTemplateBoard(mIndex); }

void GameLevelEditTemplateBoard::OnClickDelete() { mController->DeleteTemplate(mIndex); }

// --- List ------------------------------------------------------------------------

void GameLevelEditTemplateController::Init(GameLevelEditPanel& panel, GameObject& content) {
    gameLevelEditPanel = &panel;
    mContent = &content;
}

void GameLevelEditTemplateController::InitTemplateList() {
    GameObject* content = mContent.Get();
    if (!content) return;
    DestroyChildren(*content);
    const auto& records = gameLevelEditPanel->mTemplates->Templates();
    // Rounds up, so 5 records take 2 rows and none take 0.
    const int rows = (static_cast<int>(records.size()) + 3) / 4;
    // The content never gets shorter than 700; a fourth row is the first to pass that, at 720.
    const float height = std::max(700.0f, rows * (kCellSide + kCellExtra));
    content->GetRectTransform()->SetSizeDelta({600, height});
    const float top = height / 2;
    for (size_t i = 0; i < records.size(); ++i) {
        // Positions are cell centres measured from the middle of the content, with columns at
        // -225, -75, 75 and 225. For record 5 at height 700, x is -75 and y is 350 - 90 - 180 =
        // 80.
        const glm::vec2 pos{-225 + kCellSide * (i % 4),
                            top - (kCellSide + kCellExtra) / 2 - (kCellSide + kCellExtra) * (i / 4)};
        GameObject* cell = Place(content, "template_" + std::to_string(i), pos, {kCellSide - 8, kCellSide + 22});
        cell->AddComponent<GameLevelEditTemplateBoard>()->Init(records[i], *this, static_cast<int>(i));
    }
}

void GameLevelEditTemplateController::AddTemplate(const Common::GameBoardData& record) {
    gameLevelEditPanel->mTemplates->AddTemplate(record);
    InitTemplateList();
}

void GameLevelEditTemplateController::DeleteTemplate(int index) {
    // Tested before the cast, which would wrap a negative index to a huge one. The library checks
    // the upper end.
    if (index < 0) return;
    gameLevelEditPanel->mTemplates->DeleteTemplate(static_cast<std::size_t>(index));
    InitTemplateList();
}

void GameLevelEditTemplateController::OnClickSelectTemplateBoard(int index) {
    GameLevelEditPanel& p = *gameLevelEditPanel;
    if (index < 0 || index >= static_cast<int>(p.mTemplates->Templates().size())) return;
    const int at = p.mTemplates->OnClickSelectTemplateBoard(p.mModel, static_cast<std::size_t>(index));
    p.mSel = std::make_pair(p.mModel.CurLayer(), at);
    p.SelectLayer(p.mModel.CurLayer());
    // Set again after SelectLayer, so the newly placed board ends up selected whatever that call
    // does to the selection.
    p.mSel = std::make_pair(p.mModel.CurLayer(), at);
    p.ShowTemplateLibrary(false);
    p.MarkDirty();
}

}  // namespace Tavol::DevTools
