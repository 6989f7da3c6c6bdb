// The level editor's screen driven as a designer drives it: pointer presses
// and drags on its buttons, boards and screws, then export, re-import and
// test play on the game's own board.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "devtools/editor_widgets.h"
#include "devtools/level_edit_panel.h"
#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/backends/null_renderer.h"
#include "engine/render/text_layout.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/nail_cover_colour.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/game_play_controller.h"
#include "tests/devtools/find_shown.h"
#include "tests/devtools/log_capture.h"
#include "tests/support/harness.h"
#include "tests/support/puzzle_board_support.h"

namespace Tavol::DevTools {
namespace {

using namespace Tavol::Common;
using Engine::GameObject;

using Testing::FindShown;

// Every character of a shown text is drawn from a glyph of the face the text
// uses: none comes out as the face's missing-glyph box.
::testing::AssertionResult DrawnWithRealGlyphs(const Engine::Text& text) {
    // The text is laid out with its own style and rectangle, so the fonts examined are those that
    // the drawn text would use.
    const Engine::RectF r = Engine::CanvasRectOf(*text.GetGameObject().GetRectTransform());
    const Engine::TextLayoutResult layout = Engine::LayoutText(text.GetText(), text.style, r.w, r.h);
    // An empty layout counts as a failure; otherwise a text that draws nothing would pass the loop
    // below unchecked.
    if (layout.fontMissing || layout.glyphs.empty())
        return ::testing::AssertionFailure() << "nothing laid out for \"" << text.GetText() << "\"";
    // The font is asked per glyph, since the pieces of one text can come from different faces.
    // Spaces are skipped because they draw nothing.
    for (const Engine::LaidGlyph& g : layout.glyphs)
        if (g.codepoint != ' ' && !g.font->HasGlyph(g.codepoint))
            return ::testing::AssertionFailure() << "U+" << std::hex << g.codepoint << " of \"" << text.GetText()
                                                 << "\" has no glyph in " << g.font->Path();
    return ::testing::AssertionSuccess();
}

// Drives one editor on a canvas of its own. Objects are found by name among those shown, and their
// centres are turned into screen points, so a press goes through the real hit test and fails if
// something covers the button. The frames stepped after each input let the panel catch up before a
// test reads it.
class EditorScreen {
public:
    explicit EditorScreen(Testing::Harness& h, const std::filesystem::path& dir) : h(h) {
        canvas = h.MakeCanvas();
        GameObject* root = EditorWidgets::Fill(&canvas->GetGameObject(), "GameLevelEditPanel");
        panel = root->AddComponent<GameLevelEditPanel>();
        panel->Init(arch, dir);
        h.StepFrames(2);
    }

    // The harness outlives this screen, so the canvas is destroyed here. That lets a test open a
    // second editor on the same harness, and it takes the panel away before arch, which the panel
    // was given, is destroyed.
    ~EditorScreen() { Engine::Destroy(&canvas->GetGameObject()); }

    // Where an object's rect centre is on the design screen.
    glm::vec2 At(GameObject* go) const {
        const Engine::RectF r = Engine::CanvasRectOf(*go->GetRectTransform());
        return canvas->CanvasToScreen({r.x + r.w / 2, r.y + r.h / 2});
    }
    // A missing name is recorded as a failure and answered with the screen origin, so the test
    // goes on without dereferencing null. The first message names the missing object; later
    // failures may just follow from it.
    glm::vec2 At(const std::string& name) const {
        GameObject* go = FindShown(&panel->GetGameObject(), name);
        EXPECT_NE(go, nullptr) << name;
        return go ? At(go) : glm::vec2{0.0f};
    }
    void Press(const std::string& name) {
        h.Tap(At(name));
        h.StepFrames(1);
    }
    // A tap on the object at `path` under `root`, then one frame.
    void TapIn(GameObject* root, const std::string& path) {
        GameObject* go = root ? root->Find(path) : nullptr;
        ASSERT_NE(go, nullptr) << path;
        h.Tap(At(go));
        h.StepFrames(1);
    }
    // The start point is read before the drag. The drag may rebuild the views, so look the object
    // up again instead of using go afterwards.
    void DragBy(GameObject* go, glm::vec2 by) {
        const glm::vec2 from = At(go);
        h.Drag(from, from + by, 10);
        h.StepFrames(1);
    }
    // A screw is named by layer, element and its place on the board, with -1 as the last part for
    // a loose screw. This returns the Cross head, which is what a new screw shows.
    GameObject* Head(const GameLevelEditPanel::NailRef& ref) const {
        GameObject* view = panel->NailView(ref);
        return view ? view->Find("ctn_view/img_nailCross") : nullptr;
    }

    Testing::Harness& h;
    Testing::BareArchitecture arch;
    Engine::Canvas* canvas = nullptr;
    GameLevelEditPanel* panel = nullptr;
};

class LevelEditPanelTest : public ::testing::Test {
protected:
    Testing::Harness h;
    // The editor's folder lies inside the harness's data folder and is built from h, so h must be
    // declared first.
    std::filesystem::path dir = h.DataDir() / "editor";
};

// Places a board of shape 3 on `layer` by pointer, drags it by `by` and puts
// two screws of `color` on it, dragged 130 left and right of its centre.
void BuildBoardByPointer(EditorScreen& s, int layer, glm::vec2 by, int color) {
    s.Press("btn_layer_" + std::to_string(layer));
    s.Press("btn_boards");
    s.Press("btn_select_3");
    auto sel = s.panel->SelectedBoard();
    ASSERT_TRUE(sel);
    ASSERT_EQ(sel->first, layer);
    const int element = sel->second;
    s.DragBy(s.panel->ElementView(layer, element), by);
    for (float dx : {-130.0f, 130.0f}) {
        // With a board selected this button adds the screw to that board, not to the layer. The
        // new screw is the last in the board's list and sits at its centre, so each one is dragged
        // away before the next is added.
        s.Press("btn_selectNail_" + std::to_string(color));
        const int nail = static_cast<int>(s.panel->Model().Board(layer, element).allNailData.size()) - 1;
        GameObject* head = s.Head({layer, element, nail});
        ASSERT_NE(head, nullptr);
        s.DragBy(head, {dx, 0});
    }
}

TEST_F(LevelEditPanelTest, APointerBuiltLevelExportsReimportsAndIsWonOnTheRealBoard) {
    // Declared outside the block below because it has to outlive the first editor and its store.
    GameChildLevelData exported;
    {
        EditorScreen s(h, dir);
        // The two boards are moved well apart, so neither covers the other's screws or takes their
        // presses.
        BuildBoardByPointer(s, 0, {-100, -250}, 2);
        BuildBoardByPointer(s, 1, {100, 200}, 2);
        // One box of colour 2 with four holes.
        s.Press("btn_boxAdd");
        // A new box has colour 0 and three holes. Two colour presses and one added hole make room
        // for exactly the four screws of colour 2, which the level needs to be winnable.
        s.Press("btn_color");
        s.Press("btn_color");
        s.Press("btn_holeAdd");

        const auto& b0 = s.panel->Model().Board(0, 0);
        EXPECT_NEAR(b0.pos.x, -100, 1);
        EXPECT_NEAR(b0.pos.y, -250, 1);
        ASSERT_EQ(b0.allNailData.size(), 2u);
        EXPECT_NEAR(b0.allNailData[0].localPos.x, -130, 1);
        EXPECT_NEAR(b0.allNailData[1].localPos.x, 130, 1);
        EXPECT_EQ(b0.allNailData[0].colorIndex, 2);
        ASSERT_EQ(s.panel->Model().Boxes().size(), 1u);
        EXPECT_EQ(s.panel->Model().Boxes()[0].colorIndex, 2);
        EXPECT_EQ(s.panel->Model().Boxes()[0].allNailHole.size(), 4u);

        // Exporting with the cut setting on sends the level through the pruned file, so the second
        // editor reads back what pruning left of it.
        s.Press("toggle_cutLevel");
        EXPECT_TRUE(s.panel->Store().CutLevel());
        s.panel->Input("input_exportLevel")->SetText("90001");
        s.Press("btn_exportLevel");
        const GameChildLevelData* saved = s.panel->Store().Config().Find("90001");
        ASSERT_NE(saved, nullptr);
        // Copied because the pointer leads into the store, which goes away with this editor.
        exported = *saved;
        EXPECT_EQ(exported.allGameBoard.size(), 2u);
    }
    h.StepFrames(2);

    // A fresh editor reads the file back, imports the level and plays it.
    EditorScreen s(h, dir);
    s.panel->Input("input_inputLevel")->SetText("90001");
    s.Press("btn_inputLevel");
    auto rebuilt = s.panel->Model().BuildLevel();
    ASSERT_TRUE(rebuilt);
    // The level went by pointer, model, pruned file and import, and must come out equal in every
    // field that is compared.
    EXPECT_EQ(*rebuilt, exported);
    EXPECT_EQ(s.panel->GetCurLayerIndex(), 1);  // the last board's layer
    EXPECT_NE(s.panel->NailView({1, 0, 1}), nullptr);

    s.panel->Input("input_testLevel")->SetText("90001");
    s.Press("btn_startLevel");
    ASSERT_TRUE(s.panel->Testing());
    GamePlayController* play = s.panel->TestBoard();
    ASSERT_NE(play, nullptr);
    h.StepFrames(2);
    Testing::ScrewTapRule rule;
    GameObject* host = &play->GetGameObject();
    // The number of taps is bounded, so a level that can't be won fails the test instead of
    // hanging it.
    for (int taps = 0; taps < 20 && !play->IsVictory(); ++taps) {
        // A screw is picked if the shared rule allows it and it lies on the 720 by 1280 design
        // screen, since a tap outside would reach nothing.
        GameNail* nail = rule.Pick(*play, [&](const GameNail& n) {
            glm::vec2 p = Testing::ScreenPosUnderRoot(*host, n.CurView()->GetTransform().Position());
            return p.x >= 0 && p.x <= 720 && p.y >= 0 && p.y <= 1280;
        });
        // No screw may be free while pieces are still moving, so the board gets 30 frames before
        // the next try. The wait counts as one of the 20 rounds.
        if (!nail) {
            h.StepFrames(30);
            continue;
        }
        h.Tap(Testing::ScreenPosUnderRoot(*host, nail->CurView()->GetTransform().Position()));
        h.StepFrames(6);
    }
    // The extra frames let running animations finish before the result is read.
    h.StepFrames(120);
    EXPECT_TRUE(play->IsVictory());
}

class EditorScreenTest : public LevelEditPanelTest {
protected:
    // The base class is built first, so h and dir exist when the screen is made from them. Each
    // test starts with a new editor.
    EditorScreen s{h, dir};
    // A board of shape 3 placed through the picker on the current layer.
    std::pair<int, int> PlaceBoard() {
        s.Press("btn_boards");
        s.Press("btn_select_3");
        auto sel = s.panel->SelectedBoard();
        EXPECT_TRUE(sel);
        // The check above doesn't stop the test, so a missing selection returns -1 for both parts
        // instead of reading an empty optional.
        return sel.value_or(std::make_pair(-1, -1));
    }
    int ActiveFreeHoleMarkers() {
        GameObject* row = FindShown(&s.panel->GetGameObject(), "ctn_allFreeHole");
        int n = 0;
        // The row also holds inactive markers, so its child count alone would not give the free
        // hole count.
        for (size_t i = 0; i < row->ChildCount(); ++i) n += row->Child(i)->ActiveSelf();
        return n;
    }
};

TEST_F(EditorScreenTest, TheUnderBoardLayerSendsBoardsToLayerZeroButKeepsLooseScrews) {
    s.Press("btn_layer_10");
    EXPECT_EQ(s.panel->GetCurLayerIndex(), kUnderBoardLayer);
    s.Press("btn_selectNail_4");  // no board selected: a loose screw of layer 10
    ASSERT_EQ(s.panel->Model().Layer(kUnderBoardLayer).size(), 1u);
    EXPECT_EQ(s.panel->Model().Layer(kUnderBoardLayer)[0].nail.layerIndex, kUnderBoardLayer);
    EXPECT_EQ(s.panel->Model().Layer(kUnderBoardLayer)[0].nail.colorIndex, 4);

    // Layer 10 takes no boards: the board goes to layer 0 and the current layer follows, so a
    // screw added next would not land on layer 10.
    auto [layer, element] = PlaceBoard();
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(s.panel->GetCurLayerIndex(), 0);
    EXPECT_TRUE(s.panel->Model().Layer(0)[element].isBoard);
}

TEST_F(EditorScreenTest, FreeHoleButtonsClampAndTheMarkersFollow) {
    // The counts run on from the default of 5: 5 + 8 = 13, three more stop at 14, 14 - 13 = 1, and
    // two more presses stop at 0.
    const struct { const char* button; int presses; int count; } steps[] = {
        {"btn_freeHolePlus", 8, 13}, {"btn_freeHolePlus", 3, 14}, {"btn_freeHoleMinus", 13, 1}, {"btn_freeHoleMinus", 2, 0}};
    EXPECT_EQ(ActiveFreeHoleMarkers(), 5);
    for (auto step : steps) {
        for (int i = 0; i < step.presses; ++i) s.Press(step.button);
        EXPECT_EQ(s.panel->Model().FreeHoleCount(), step.count) << step.button;
        EXPECT_EQ(ActiveFreeHoleMarkers(), step.count) << step.button;
    }
}

TEST_F(EditorScreenTest, ABoardMovedToAnotherLayerStaysPutWithItsScrews) {
    auto [layer, element] = PlaceBoard();
    s.DragBy(s.panel->ElementView(layer, element), {40, -60});
    s.Press("btn_selectNail_1");
    // Taken in screen space, because the board gets a new parent and its local position alone
    // would not show a jump.
    const glm::vec2 before = s.At(s.panel->ElementView(0, element));
    s.Press("btn_putCurBoardInThisLayer_6");
    EXPECT_EQ(s.panel->GetCurLayerIndex(), 6);
    EXPECT_TRUE(s.panel->Model().Layer(0).empty());
    // Moving takes the board out of its old layer and appends it to the new one, so its element
    // number changes to 0 here and any pair kept from before is stale.
    ASSERT_EQ(s.panel->Model().Layer(6).size(), 1u);
    const GameBoardData& moved = s.panel->Model().Board(6, 0);
    EXPECT_EQ(moved.belongLayer, 6);
    ASSERT_EQ(moved.allNailData.size(), 1u);
    // The layer is stored on the board and again on each of its screws, so the move has to update
    // both.
    EXPECT_EQ(moved.allNailData[0].layerIndex, 6);
    h.StepFrames(1);
    const glm::vec2 after = s.At(s.panel->ElementView(6, 0));
    EXPECT_NEAR(after.x, before.x, 0.5f);
    EXPECT_NEAR(after.y, before.y, 0.5f);
}

// A screw on the editor's board shows its colour copy above the layers, as it
// does on the game's board: once per screw, in the head's colour.
TEST_F(EditorScreenTest, EachScrewShowsItsColourCopyOnce) {
    BuildBoardByPointer(s, 0, {0, 0}, 4);
    h.StepFrames(1);
    const Engine::Image* head = s.Head({0, 0, 0}) ? s.Head({0, 0, 0})->GetComponent<Engine::Image>() : nullptr;
    ASSERT_NE(head, nullptr);
    const Engine::Color colour = head->GetColor();
    int copies = 0;
    // The null renderer keeps the items of the drawn frame, which makes it possible to count what
    // is really drawn and not just which objects exist.
    for (const auto& it : h.GetNullRenderer()->Items()) {
        // The copy is told from the full head by its width, the head's diameter times kScale.
        // Without this test each screw would be counted by its head as well.
        const bool small = std::abs(it.rect.w - 2 * kNailHeadRadius * NailCoverColour::kScale) < 0.5f;
        copies += it.kind == Engine::ShapeKind::ScrewHead && small && std::abs(it.color.r - colour.r) < 1e-3f &&
                  std::abs(it.color.g - colour.g) < 1e-3f && std::abs(it.color.b - colour.b) < 1e-3f;
    }
    // The board has two screws, so two copies. Four would mean that each is drawn twice.
    EXPECT_EQ(copies, 2);
}

TEST_F(EditorScreenTest, ScrewColourButtonsWrapAndOtherLayersIgnoreThem) {
    // Colour 8 is the last one, so the first step up must wrap to 0 and the next step down must
    // return to 8.
    s.Press("btn_selectNail_8");
    const GameLevelEditPanel::NailRef ref{0, 0, -1};
    const struct { const char* button; int color; } steps[] = {
        {"btn_addColor", 0}, {"btn_reduceColor", 8}, {"btn_reduceColor", 7}, {"btn_addColor", 8}};
    for (auto step : steps) {
        // The view is looked up anew for each step, as a colour change may have rebuilt it.
        h.Tap(s.At(s.panel->NailView(ref)->Find(step.button)));
        h.StepFrames(1);
        EXPECT_EQ(s.panel->Nail(ref)->colorIndex, step.color) << step.button;
    }
    // With layer 1 selected, both a colour change and a deletion aimed at a screw of layer 0 must
    // do nothing.
    s.panel->SelectLayer(1);
    s.panel->ChangeNailColor(ref, 1);
    s.panel->RemoveNail(ref);
    h.StepFrames(1);
    ASSERT_NE(s.panel->Nail(ref), nullptr);
    EXPECT_EQ(s.panel->Nail(ref)->colorIndex, 8);
}

TEST_F(EditorScreenTest, RotatingIsOneDegreePerPixelAndNotUndone) {
    auto [layer, element] = PlaceBoard();
    // This drag goes into the undo history before the rotation, so the undo below shows which of
    // the two it takes back.
    s.DragBy(s.panel->ElementView(layer, element), {0, -100});
    GameObject* handle = s.panel->ElementView(layer, element)->Find("ctn_control/ctn_rotate");
    ASSERT_NE(handle, nullptr);
    const glm::vec2 from = s.At(handle);
    // Thirty pixels to the right turn the board by -30 degrees; positive angles run anticlockwise.
    h.Drag(from, from + glm::vec2{30, 0}, 6);
    h.StepFrames(1);
    EXPECT_NEAR(s.panel->Model().Board(layer, element).rotation, -30, 0.01);  // clockwise when moving right
    s.Press("btn_undo");
    EXPECT_NEAR(s.panel->Model().Board(layer, element).rotation, -30, 0.01);
    EXPECT_NEAR(s.panel->Model().Board(layer, element).pos.y, 0, 1);  // the drag was undone instead
    // A screw added to the turned board stands upright on screen.
    s.Press("btn_selectNail_0");
    GameObject* nail = s.panel->NailView({layer, element, 0});
    ASSERT_NE(nail, nullptr);
    // The screw's own turn cancels the board's -30 degrees, so its world angle is 0 and its
    // buttons stay level.
    EXPECT_NEAR(nail->GetTransform().EulerAngles().z, 0, 0.01);
}

TEST_F(EditorScreenTest, ABoardScrewDragIsUndoneUntilAnotherItemMoves) {
    auto [layer, element] = PlaceBoard();
    s.Press("btn_selectNail_2");
    // The two drags leave two entries, the centre and (-100, 0). The first undo therefore returns
    // to x = -100 and not to the centre.
    s.DragBy(s.Head({layer, element, 0}), {-100, 0});
    s.DragBy(s.Head({layer, element, 0}), {0, 20});
    const auto& nails = s.panel->Model().Board(layer, element).allNailData;
    EXPECT_NEAR(nails[0].localPos.y, 20, 1);
    s.Press("btn_undo");
    EXPECT_NEAR(nails[0].localPos.x, -100, 1);
    EXPECT_NEAR(nails[0].localPos.y, 0, 1);
    // Moving the board starts a new history and drops the screw's. The first undo puts the board
    // back and the second finds nothing, so the screw keeps x = -100.
    s.DragBy(s.panel->ElementView(layer, element), {0, 50});
    s.Press("btn_undo");
    s.Press("btn_undo");
    EXPECT_NEAR(s.panel->Model().Board(layer, element).allNailData[0].localPos.x, -100, 1);
}

TEST_F(EditorScreenTest, PreviewHidesTheScrewButtonsWhileHeld) {
    s.Press("btn_selectNail_3");
    GameObject* nail = s.panel->NailView({0, 0, -1});
    ASSERT_NE(nail, nullptr);
    const glm::vec2 preview = s.At("event_preview");
    // The pointer is pressed and released separately because the preview lasts as long as the
    // press; Press would end it before anything could be checked.
    h.PointerDown(preview);
    h.StepFrames(1);
    EXPECT_TRUE(s.panel->InPreview());
    EXPECT_FALSE(nail->Find("btn_delete")->ActiveSelf());
    EXPECT_FALSE(nail->Find("ctn_nailId")->ActiveSelf());
    h.PointerUp(preview);
    h.StepFrames(1);
    EXPECT_FALSE(s.panel->InPreview());
    EXPECT_TRUE(nail->Find("btn_delete")->ActiveSelf());
    EXPECT_TRUE(nail->Find("ctn_nailId")->ActiveSelf());
}

TEST_F(EditorScreenTest, TheScaleLabelAndButtonsStepOneAxis) {
    auto [layer, element] = PlaceBoard();
    // The steps build on one another, and the other axis must keep its value each time. The label
    // separates the two with a full-width comma and drops a trailing zero, so 1.0 is shown as 1.
    const struct { const char* button; float x, y; const char* text; } steps[] = {
        {"btn_scaleXPlus", 1.1f, 1, "1.1，1"}, {"btn_scaleYMinus", 1.1f, 0.9f, "1.1，0.9"},
        {"btn_scaleXMinus", 1, 0.9f, "1，0.9"}};
    for (auto step : steps) {
        s.Press(step.button);
        const GameBoardData& b = s.panel->Model().Board(layer, element);
        EXPECT_FLOAT_EQ(b.scale.x, step.x) << step.button;
        EXPECT_FLOAT_EQ(b.scale.y, step.y) << step.button;
        auto* label = FindShown(&s.panel->GetGameObject(), "text_curScale")->GetComponentInChildren<Engine::Text>();
        EXPECT_EQ(label->GetText(), step.text);
        const glm::vec2 size = s.panel->ElementView(layer, element)->GetRectTransform()->SizeDelta();
        // Shape 3 measures 340 by 64 unscaled, so a horizontal scale of 1.1 makes the view 374
        // wide.
        EXPECT_NEAR(size.x, 340 * step.x, 0.01);
        EXPECT_NEAR(size.y, 64 * step.y, 0.01);
    }
}

TEST_F(EditorScreenTest, ExportAsksForAnIdAndBeforeOverwriting) {
    auto confirmShown = [&] { return FindShown(&s.panel->GetGameObject(), "ctn_confirm") != nullptr; };
    const size_t levels = s.panel->Store().Config().Size();
    s.panel->Input("input_exportLevel")->SetText("");
    s.Press("btn_exportLevel");
    ASSERT_TRUE(confirmShown());
    // With no id there is nothing to confirm, so the message offers no confirm button and cancel
    // closes it.
    EXPECT_EQ(FindShown(&s.panel->GetGameObject(), "btn_confirm"), nullptr);
    EXPECT_EQ(s.panel->Store().Config().Size(), levels);
    s.Press("btn_cancel");
    EXPECT_FALSE(confirmShown());

    s.panel->Input("input_exportLevel")->SetText("777");
    s.Press("btn_freeHolePlus");
    s.Press("btn_exportLevel");
    ASSERT_NE(s.panel->Store().Config().Find("777"), nullptr);
    // An unused id is exported without a question. The value is the default 5 plus one press.
    EXPECT_EQ(s.panel->Store().Config().Find("777")->freeHoleCount, 6);

    s.Press("btn_freeHolePlus");
    s.Press("btn_exportLevel");
    ASSERT_TRUE(confirmShown());
    auto* text = FindShown(&s.panel->GetGameObject(), "ctn_confirm")->GetComponentInChildren<Engine::Text>();
    EXPECT_EQ(text->GetText(), GameLevelEditPanel::kOverwriteText);
    s.Press("btn_cancel");
    // The model already holds 7, but the stored level stays at 6 until the overwrite is confirmed;
    // cancelling must not write anything.
    EXPECT_EQ(s.panel->Store().Config().Find("777")->freeHoleCount, 6);
    s.Press("btn_exportLevel");
    s.Press("btn_confirm");
    EXPECT_FALSE(confirmShown());
    EXPECT_EQ(s.panel->Store().Config().Find("777")->freeHoleCount, 7);
}

// The editor speaks Chinese: its confirmation texts need a face with those
// characters, not the Latin one of its buttons.
TEST_F(EditorScreenTest, ItsChineseMessagesAreDrawnWithRealGlyphs) {
    auto confirmText = [&] {
        GameObject* confirm = FindShown(&s.panel->GetGameObject(), "ctn_confirm");
        // Returns null when no dialog is shown, so the caller can check that before reading the
        // text.
        return confirm ? confirm->GetComponentInChildren<Engine::Text>() : nullptr;
    };
    s.panel->Input("input_exportLevel")->SetText("");
    s.Press("btn_exportLevel");
    ASSERT_NE(confirmText(), nullptr);
    EXPECT_EQ(confirmText()->GetText(), GameLevelEditPanel::kEmptyIdText);
    EXPECT_TRUE(DrawnWithRealGlyphs(*confirmText()));
    s.Press("btn_cancel");

    // Nothing has been saved in this editor's folder, so it starts from the built-in set, where
    // this id is already taken and the overwrite question appears.
    s.panel->Input("input_exportLevel")->SetText("10001");  // a level of the game's set
    s.Press("btn_exportLevel");
    ASSERT_NE(confirmText(), nullptr);
    EXPECT_EQ(confirmText()->GetText(), GameLevelEditPanel::kOverwriteText);
    EXPECT_TRUE(DrawnWithRealGlyphs(*confirmText()));
}

TEST_F(EditorScreenTest, TheTimeInputDecidesTheTimeLimit) {
    // The last column is what the field shows after the level is imported again. A time of -5 is
    // stored but sets no limit, so it comes back as an empty field.
    const struct { const char* id; const char* time; bool exported; bool limit; int limitTime; const char* back; } cases[] = {
        {"1", "60", true, true, 60, "60"},
        {"2", "", true, false, 0, ""},
        {"3", "-5", true, false, -5, ""},
        {"4", "1.5", false, false, 0, ""},
        {"5", "abc", false, false, 0, ""},
    };
    for (auto c : cases) {
        s.panel->Input("input_time")->SetText(c.time);
        s.panel->Input("input_exportLevel")->SetText(c.id);
        s.Press("btn_exportLevel");
        const GameChildLevelData* level = s.panel->Store().Config().Find(c.id);
        // A time that can't be read stops the export altogether, so no level appears under that
        // id.
        ASSERT_EQ(level != nullptr, c.exported) << c.time;
        if (!level) continue;
        EXPECT_EQ(level->haveTimeLimit, c.limit) << c.time;
        EXPECT_EQ(level->limitTime, c.limitTime) << c.time;
        // A leftover value goes into the field first. Without it an import that left the field
        // alone would still pass the cases that expect an empty text.
        s.panel->Input("input_time")->SetText("99");
        s.panel->Input("input_inputLevel")->SetText(c.id);
        s.Press("btn_inputLevel");
        EXPECT_EQ(s.panel->Input("input_time")->GetText(), c.back) << c.time;
    }
}

TEST_F(EditorScreenTest, EditModeTestPlayRecordsTappedScrewsAndSavesTheChain) {
    // A level of six loose screws, two boxes of three holes.
    for (int i = 0; i < 6; ++i) {
        s.Press("btn_selectNail_" + std::to_string(i % 2));
        // The screws stand 100 apart from -250 to 250. Each new one appears at the centre and must
        // be moved away, or it would cover the next and take its drag.
        s.DragBy(s.panel->NailView({0, i, -1}), {-250 + 100.0f * i, 0});
    }
    s.Press("btn_boxAdd");
    s.Press("btn_boxAdd");
    s.panel->Input("input_exportLevel")->SetText("501");
    s.Press("btn_exportLevel");
    ASSERT_NE(s.panel->Store().Config().Find("501"), nullptr);

    EditorLogCapture log;
    s.panel->Input("input_testLevel")->SetText("404");
    s.Press("btn_startLevel");
    // An unknown id is reported in the editor's log and starts no test play.
    EXPECT_TRUE(log.Has("没有 404  这个关卡"));
    EXPECT_FALSE(s.panel->Testing());

    // The mode is switched before the level starts, because the test board is expected to come up
    // already in edit mode.
    s.Press("toggle_changeGameMode");
    s.panel->Input("input_testLevel")->SetText("501");
    s.Press("btn_startLevel");
    ASSERT_TRUE(s.panel->Testing());
    EXPECT_EQ(s.panel->TestBoard()->CurGameMode(), GameMode::EditMode);
    GamePlayController* play = s.panel->TestBoard();
    GameObject* host = &play->GetGameObject();
    // Each round takes the last screw that is still shown and not yet collected, so the six are
    // tapped in reverse list order. The assertion inside returns from the lambda alone, not from
    // the test.
    auto tapAll = [&](int count) {
        for (int i = 0; i < count; ++i) {
            GameNail* nail = nullptr;
            for (GameNail* n : play->Logical().AllGameNail())
                if (n && n->CurView() && n->CurView()->ActiveInHierarchy() && !n->BeenCollected()) nail = n;
            ASSERT_NE(nail, nullptr);
            h.Tap(Testing::ScreenPosUnderRoot(*host, nail->CurView()->GetTransform().Position()));
            h.StepFrames(3);
        }
    };
    tapAll(5);
    // Five recorded screws stand against the six holes of the two boxes added next, which is what
    // provokes the mismatch message.
    ASSERT_EQ(s.panel->Order().Recorded().size(), 5u);
    s.Press("btn_orderBoxAdd");
    s.Press("btn_orderBoxAdd");
    s.Press("btn_savaData");
    auto* tip = FindShown(&s.panel->GetGameObject(), "ctn_order");
    ASSERT_NE(tip, nullptr);
    // Searched under the order area because the editor itself also has a dialog of this name.
    GameObject* tipConfirm = FindShown(tip, "ctn_confirm");
    ASSERT_NE(tipConfirm, nullptr);
    auto* tipText = tipConfirm->GetComponentInChildren<Engine::Text>();
    EXPECT_EQ(tipText->GetText(), LevelEditCollectOrder::kCountMismatchText);
    EXPECT_TRUE(DrawnWithRealGlyphs(*tipText));
    EXPECT_TRUE(s.panel->Store().Config().Find("501")->nailCollectChain.empty());
    s.Press("btn_cancel");
    tapAll(1);
    // The board blocks every click for 4 s once its last screw has left.
    h.StepSeconds(4.5);
    s.Press("btn_savaData");
    // The sixth tap makes the counts equal, and the chain is saved at once because the level has
    // none yet.
    EXPECT_EQ(s.panel->Store().Config().Find("501")->nailCollectChain.size(), 6u);
    // All the screws are loose, so each chain entry carries the board part -1.
    EXPECT_EQ(s.panel->Store().Config().Find("501")->nailCollectChain[0].substr(0, 3), "-1_");

    s.Press("btn_exitTestLevel");
    EXPECT_FALSE(s.panel->Testing());
}

TEST_F(EditorScreenTest, TheInspectorBindsRopesAndDrawsTheirLines) {
    // Two loose screws apart; the second becomes a rope tied to the first.
    s.Press("btn_selectNail_0");
    s.DragBy(s.panel->NailView({0, 0, -1}), {-150, 0});
    s.Press("btn_selectNail_1");
    s.DragBy(s.panel->NailView({0, 1, -1}), {150, 0});
    // The ids are copied as strings because the screws are edited and their views rebuilt further
    // down.
    const std::string first = s.panel->Nail({0, 0, -1})->nailId;
    const std::string second = s.panel->Nail({0, 1, -1})->nailId;
    // The kind button moves the selected screw on by one kind, so it is pressed until the wanted
    // kind comes round. The second screw was added last and is still the selected one.
    auto kindPresses = [&](NailExternalType kind) {
        while (s.panel->Nail({0, 1, -1})->nailExternalType != kind) s.Press("btn_nailKind");
    };
    // The lines each screw draws into its own previews.
    auto lines = [&] {
        // Both previews of both screws are counted, because the test leaves open which end of the
        // rope draws the line. One rope must give one line in all, not one from each end.
        int n = 0;
        for (const GameLevelEditPanel::NailRef& ref : {GameLevelEditPanel::NailRef{0, 0, -1}, {0, 1, -1}})
            for (const char* preview : {"ctn_cordPreView", "ctn_chainPreView"})
                if (GameObject* ctn = s.panel->NailView(ref)->Find(preview))
                    for (size_t i = 0; i < ctn->ChildCount(); ++i) n += ctn->Child(i)->ActiveSelf();
        return n;
    };

    // A countdown given to a bomb stays; Shift, Chained and Connected reset it.
    kindPresses(NailExternalType::Boom);
    s.Press("btn_countDownPlus");
    s.Press("btn_countDownPlus");
    EXPECT_EQ(s.panel->Nail({0, 1, -1})->boomRound, 2);
    kindPresses(NailExternalType::Key);
    EXPECT_EQ(s.panel->Nail({0, 1, -1})->boomRound, 2);
    // The kinds are reached one after the other on the same screw: Frozen keeps the countdown of 2
    // and Connected clears it.
    for (NailExternalType kind : {NailExternalType::Frozen, NailExternalType::Connected}) {
        kindPresses(kind);
        EXPECT_EQ(s.panel->Nail({0, 1, -1})->boomRound, kind == NailExternalType::Frozen ? 2 : 0);
    }
    // A rope takes no countdown, so even a direct change by 3 leaves it at 0.
    s.panel->ChangeSelectedNailCountDown(3);
    h.StepFrames(1);
    EXPECT_EQ(s.panel->Nail({0, 1, -1})->boomRound, 0);
    kindPresses(NailExternalType::Shift);
    EXPECT_EQ(s.panel->Nail({0, 1, -1})->boomRound, 0);
    kindPresses(NailExternalType::Connected);

    EXPECT_EQ(lines(), 0);
    // The ids go to the selected screw, which is the rope. Binding it to the first screw also
    // writes the rope's id into that screw.
    s.panel->Input("input_bindIds")->SetText(first);
    s.Press("btn_bind");
    EXPECT_EQ(s.panel->Nail({0, 0, -1})->bindNailId, std::vector<std::string>{second});  // the partner ties back
    EXPECT_EQ(lines(), 1);
    GameObject* cord = FindShown(s.panel->NailView({0, 0, -1}), "ctn_cordPreView");
    // The line may hang in either end's preview, so the second one is tried if the first has none.
    if (!cord || cord->ChildCount() == 0) cord = FindShown(s.panel->NailView({0, 1, -1}), "ctn_cordPreView");
    ASSERT_TRUE(cord && cord->ChildCount() == 1);
    GameObject* line = cord->Child(0);
    // The screws are 300 apart, at -150 and 150, and the line is drawn 22.5 shorter than that
    // distance: 277.5.
    EXPECT_NEAR(line->GetRectTransform()->SizeDelta().y, 300 - 22.5f, 1);

    // Emptying the rope's ids empties the partner's.
    s.panel->Input("input_bindIds")->SetText("");
    s.Press("btn_bind");
    // Unbinding has to clear both ends. An id left on the partner would keep it tied to a screw
    // that no longer names it.
    EXPECT_TRUE(s.panel->Nail({0, 1, -1})->bindNailId.empty());
    EXPECT_TRUE(s.panel->Nail({0, 0, -1})->bindNailId.empty());
    EXPECT_EQ(lines(), 0);
}

TEST_F(EditorScreenTest, AChainDrawsALineInItsOwnPreviewToEachBoundScrewThatExists) {
    // Three loose screws in a row, 150 apart; the last becomes a chain.
    for (int i = 0; i < 3; ++i) {
        s.Press("btn_selectNail_" + std::to_string(i));
        s.DragBy(s.panel->NailView({0, i, -1}), {-150 + 150.0f * i, 0});
    }
    const std::string first = s.panel->Nail({0, 0, -1})->nailId;
    const std::string second = s.panel->Nail({0, 1, -1})->nailId;
    // Selected explicitly, so the kind button and the id field below act on the third screw.
    s.panel->SelectNail({0, 2, -1});
    while (s.panel->Nail({0, 2, -1})->nailExternalType != NailExternalType::Chained) s.Press("btn_nailKind");

    struct Case {
        std::string ids;
        std::vector<float> lengths;  // of the shown lines, nearest first
    };
    // The chain sits at 150, so the first screw is 300 away and the second 150. The unknown id in
    // the last case is skipped, and the ids on both sides of it still get their lines.
    const Case cases[] = {
        {"", {}},
        {first, {300 - 22.5f}},
        {first + ",nobody," + second, {150 - 22.5f, 300 - 22.5f}},
    };
    for (const Case& c : cases) {
        s.panel->Input("input_bindIds")->SetText(c.ids);
        s.Press("btn_bind");
        // Looked up for each case, since binding may rebuild the view.
        GameObject* chain = s.panel->NailView({0, 2, -1});
        ASSERT_NE(chain, nullptr);
        GameObject* preview = chain->Find("ctn_chainPreView");
        ASSERT_NE(preview, nullptr) << c.ids;
        std::vector<float> lengths;
        for (size_t i = 0; i < preview->ChildCount(); ++i)
            if (preview->Child(i)->ActiveSelf()) lengths.push_back(preview->Child(i)->GetRectTransform()->SizeDelta().y);
        // The order in which the lines are created is not part of the check, so the lengths are
        // sorted to match the expected list.
        std::sort(lengths.begin(), lengths.end());
        ASSERT_EQ(lengths.size(), c.lengths.size()) << c.ids;
        for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], c.lengths[i], 1) << c.ids;
        // The other screws draw nothing.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(s.panel->NailView({0, i, -1})->Find("ctn_chainPreView")->ChildCount(), 0u) << c.ids;
    }
}

TEST_F(EditorScreenTest, ABoardItemHoldsItsBoardAndTurnsFromItsAngle) {
    s.panel->OnClickGameSelectBoard("3");
    // The board was placed by a direct call and not by a press, so the views are rebuilt at once
    // instead of on a later frame.
    s.panel->RebuildNow();
    GameLevelEditGameBoardItem* item = s.panel->BoardItem(0, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->BoardId(), "3");
    EXPECT_EQ(item->BoardScale(), glm::vec2(1, 1));
    EXPECT_TRUE(item->GetGameObject().Find("img_select")->ActiveSelf());  // placed boards are selected

    // A drag leaves the old position on the item's undo stack.
    const glm::vec2 before = item->GetGameObject().GetRectTransform()->AnchoredPosition();
    s.DragBy(&item->GetGameObject(), {60, 0});
    // Fetched again because the drag may have replaced the item's view.
    item = s.panel->BoardItem(0, 0);
    const auto undo = item->LastOperatePos();
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_NEAR(undo[0].x, before.x, 0.5);

    // SetRotation turns from the present angle; the screws turn back.
    item->AddNail(4);
    s.panel->RebuildNow();
    item = s.panel->BoardItem(0, 0);
    item->SetRotation(30);
    item->SetRotation(15);
    // The second call adds to the first, 30 + 15 = 45, instead of setting the angle to 15.
    EXPECT_FLOAT_EQ(s.panel->Model().Board(0, 0).rotation, 45);
    GameObject* nail = s.panel->NailView({0, 0, 0});
    ASSERT_NE(nail, nullptr);
    // The screw is turned by -45 degrees against its board. Adding 360 before the remainder makes
    // -45 and 315 compare alike.
    EXPECT_NEAR(std::fmod(nail->GetTransform().LocalEulerAngles().z + 360, 360), 315, 0.01);
    EXPECT_EQ(item->GetCurBoardAllNailData().at(0).colorIndex, 4);

    // The item's own delete removes that board.
    item->OnClickDelete();
    h.StepFrames(1);
    EXPECT_TRUE(s.panel->Model().Layer(0).empty());
    EXPECT_FALSE(s.panel->SelectedBoard());
}

TEST_F(EditorScreenTest, TheOrderBoxListReadsItsHolesInListOrder) {
    // Two boxes naming loose screw 3 and screw 2 of board 0; the second box
    // names loose screw 3 again, so its entry comes later and wins on apply.
    auto& boxes = s.panel->Order().Boxes();
    boxes.push_back({1, {NailType::Triangle, NailType::Cross}, {"3", "0_2"}});
    boxes.push_back({5, {NailType::Hexagonal, NailType::Cross}, {"", "3"}});
    GameLevelEditNailBoxController& list = s.panel->OrderArea().BoxList();
    list.RefreshShow();
    const LevelEditNailLocationMap map = list.GetAllNailLocationIdToColorIndexMap();
    // Four holes give three entries because the empty one names no screw. Loose screw 3 stays in
    // twice: the result is an ordered list, not a map with unique keys, and that order lets the
    // later entry win.
    ASSERT_EQ(map.size(), 3u);
    struct Want {
        int board, index, color;
        NailType type;
    };
    // Each entry has its box's colour and its own hole's shape, so the last one is Cross although
    // the same box starts with a Hexagonal hole.
    const Want want[] = {{-1, 3, 1, NailType::Triangle}, {0, 2, 1, NailType::Cross}, {-1, 3, 5, NailType::Cross}};
    for (size_t i = 0; i < map.size(); ++i) {
        EXPECT_EQ(map[i].first.fatherBoardIndex, want[i].board) << i;
        EXPECT_EQ(map[i].first.index, want[i].index) << i;
        EXPECT_EQ(map[i].second.colorIndex, want[i].color) << i;
        EXPECT_EQ(map[i].second.nailType, want[i].type) << i;
    }
    // The records come back in list order, and the views in reverse child order.
    const auto records = list.GetCurGameNailBoxData();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].colorIndex, 1);
    EXPECT_EQ(records[1].colorIndex, 5);
    GameObject* ctn = &list.GetGameObject();
    ASSERT_EQ(ctn->ChildCount(), 2u);
    // Two children in reverse order: the last child shows box 0.
    EXPECT_EQ(ctn->Child(1)->GetComponent<GameLevelEditNailBox>()->Index(), 0);
}

TEST_F(EditorScreenTest, DeletingAScrewWithoutAnIdDeletesThatScrew) {
    // Imported screws may carry no id; the delete button names its own screw.
    GameChildLevelData level;
    // The colours tell the two screws apart, since neither has an id.
    for (int color : {3, 5}) {
        GameNailData n;
        n.colorIndex = color;
        n.layerIndex = 0;
        level.allUnderNailData.push_back(n);
    }
    s.panel->Store().RefreshAddLevelData("61", level);
    s.panel->Input("input_inputLevel")->SetText("61");
    s.Press("btn_inputLevel");
    ASSERT_EQ(s.panel->Model().Layer(0).size(), 2u);
    // The second screw's button is tapped on purpose. A deletion that searched by the empty id
    // would hit the first match and leave colour 5 instead of 3.
    h.Tap(s.At(s.panel->NailView({0, 1, -1})->Find("btn_delete")));
    h.StepFrames(1);
    ASSERT_EQ(s.panel->Model().Layer(0).size(), 1u);
    EXPECT_EQ(s.panel->Model().Layer(0)[0].nail.colorIndex, 3);
}

TEST_F(EditorScreenTest, TheBoxListIsShownInReverseChildOrder) {
    s.Press("btn_boxAdd");
    s.Press("btn_boxAdd");
    GameObject* boxes = FindShown(&s.panel->GetGameObject(), "ctn_allBox");
    // The second box: colour 1, a Triangle first hole after one cycle.
    s.TapIn(boxes, "box_1/btn_color");
    s.TapIn(boxes, "box_1/ctn_nailBox/hole_0");
    // Held by reference, so the checks below see each later change to the model without fetching
    // the list again.
    auto& list = s.panel->Model().Boxes();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].colorIndex, 0);
    // The first box must be untouched: the taps went to box_1, and a mix-up of child order and
    // list order would show up here.
    EXPECT_EQ(list[0].allNailHole, std::vector<NailType>(3, NailType::Cross));
    EXPECT_EQ(list[1].colorIndex, 1);
    EXPECT_EQ(list[1].allNailHole[0], NailType::Triangle);
    // The last child is the first box.
    ASSERT_EQ(boxes->ChildCount(), 2u);
    EXPECT_EQ(boxes->Child(1)->Name(), "box_0");
    EXPECT_EQ(boxes->Child(0)->Name(), "box_1");
    // Three more cycles bring the hole back to Cross.
    for (int i = 0; i < 3; ++i) {
        s.TapIn(boxes, "box_1/ctn_nailBox/hole_0");
    }
    // There are four shapes in the cycle, so one tap before and three more make a full round.
    EXPECT_EQ(list[1].allNailHole[0], NailType::Cross);
    // "<" puts a new box just before this one in the list.
    s.TapIn(boxes, "box_1/btn_add");
    // The new box takes position 1 and pushes the edited one, colour 1, to position 2.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].colorIndex, 0);
    EXPECT_EQ(list[2].colorIndex, 1);
    // Holes run out without harm.
    for (int i = 0; i < 4; ++i) {
        s.TapIn(boxes, "box_0/btn_holeRemove");
    }
    // Four removals meet three holes; the last one finds an empty box and does nothing.
    EXPECT_TRUE(list[0].allNailHole.empty());
    s.Press("btn_boxRemove");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].colorIndex, 0);  // the newest (last) box went
}

TEST_F(EditorScreenTest, RecordedScrewsGoIntoHolesAndApplyColoursThem) {
    // Three loose screws: a Triangle, then two Crosses.
    for (int i = 0; i < 3; ++i) {
        s.Press("btn_selectNail_" + std::to_string(i));
        s.DragBy(s.panel->NailView({0, i, -1}), {-200 + 200.0f * i, 100});
    }
    // The screw added last is selected after the loop, so the first has to be selected before its
    // type is changed.
    s.panel->SelectNail({0, 0, -1});
    s.Press("btn_nailType");
    h.StepFrames(1);
    ASSERT_EQ(s.panel->Nail({0, 0, -1})->nailType, NailType::Triangle);
    s.panel->Input("input_exportLevel")->SetText("71");
    s.Press("btn_exportLevel");
    s.Press("toggle_changeGameMode");
    s.panel->Input("input_testLevel")->SetText("71");
    s.Press("btn_startLevel");
    GamePlayController* play = s.panel->TestBoard();
    GameObject* host = &play->GetGameObject();
    // The board's screw is found through the id in the exported level, because the order of the
    // board's own list need not match the level's.
    GameNail* first = play->Logical().GetNailByNailId(s.panel->Store().Config().Find("71")->allUnderNailData[0].nailId);
    ASSERT_NE(first, nullptr);
    h.Tap(Testing::ScreenPosUnderRoot(*host, first->CurView()->GetTransform().Position()));
    h.StepFrames(3);
    ASSERT_EQ(s.panel->Order().Recorded().size(), 1u);
    GameObject* area = FindShown(&s.panel->GetGameObject(), "ctn_order");
    {
        // The recorded screw shows the level's screw and its location; its
        // colour buttons change its look only, and it cannot be deleted.
        auto* recorded = area->Find("ctn_allNail/recorded_0")->GetComponent<GameLevelEditNail>();
        ASSERT_NE(recorded, nullptr);
        // Read from the level's screw through the recorded location; the record itself holds just
        // board and index.
        EXPECT_EQ(recorded->GetColorIndex(), 0);
        EXPECT_TRUE(recorded->GetGameObject().Find("ctn_view/img_nailTriangle")->ActiveSelf());
        GameObject* label = recorded->GetGameObject().Find("ctn_locationId");
        ASSERT_TRUE(label && label->ActiveSelf());
        EXPECT_EQ(label->Find("text_locationId")->GetComponentInChildren<Engine::Text>()->GetText(), "0");
        recorded->OnChangeColorIndex(-1);
        // The colour wraps from 0 to 8 on the recorded view alone. The check below on the stored
        // level shows that 0 is kept there.
        EXPECT_EQ(recorded->GetColorIndex(), 8);
        recorded->OnClickDelete();
        EXPECT_EQ(s.panel->Store().Config().Find("71")->allUnderNailData[0].colorIndex, 0);
        EXPECT_EQ(s.panel->Order().Recorded().size(), 1u);
    }

    // Placing takes two taps in this order: the recorded screw to select it, then the hole that
    // receives it.
    s.Press("btn_orderBoxAdd");
    s.TapIn(area, "ctn_allNail/recorded_0");
    s.TapIn(area, "ctn_allBox/box_0/ctn_nailBox/hole_2");
    EXPECT_TRUE(s.panel->Order().Recorded().empty());  // placing takes it from the list
    ASSERT_EQ(s.panel->Order().Boxes()[0].holeText[2], "0");
    // The hole shows the placed screw's head while its own shape stays Cross.
    GameObject* hole = area->Find("ctn_allBox/box_0/ctn_nailBox/hole_2");
    // The hole is drawn with the head of the screw it names, but that is display alone. Applying
    // uses the hole's own shape, checked on the next line.
    EXPECT_EQ(hole->GetComponent<Engine::Image>()->screwHead, Engine::ScrewHeadShape::Triangle);
    EXPECT_EQ(s.panel->Order().Boxes()[0].allNailHole[2], NailType::Cross);

    // Apply refuses while two holes name nothing, and changes nothing.
    s.Press("btn_apply");
    // Holes 0 and 1 still have empty texts, so the whole apply is refused, including the valid
    // hole 2.
    EXPECT_TRUE(s.panel->Store().Config().Find("71")->gameNailBoxData.empty());
    auto& box = s.panel->Order().Boxes()[0];
    // Now all three holes name a screw: 1 and 2 by hand, 0 from the tap above, which together
    // covers every loose screw of the level.
    box.holeText[0] = "1";
    box.holeText[1] = "2";
    box.colorIndex = 4;
    s.Press("btn_apply");
    const GameChildLevelData* level = s.panel->Store().Config().Find("71");
    ASSERT_EQ(level->gameNailBoxData.size(), 1u);
    EXPECT_EQ(level->gameNailBoxData[0].colorIndex, 4);
    for (const GameNailData& n : level->allUnderNailData) {
        EXPECT_EQ(n.colorIndex, 4);
        // The first screw was a Triangle and becomes Cross here, so applying replaces the shape as
        // well as the colour.
        EXPECT_EQ(n.nailType, NailType::Cross);  // the hole's own shape
    }
}

TEST_F(EditorScreenTest, TheModeSwitchSendsTheModeEvent) {
    std::vector<GameMode> modes;
    auto handle = s.arch.RegisterEvent<GameChangeGameModeEvent>(
        Tavol::Framework::TypeEventSystem::Handler<GameChangeGameModeEvent>(
            std::function<void(const GameChangeGameModeEvent&)>([&](const GameChangeGameModeEvent& e) { modes.push_back(e.gameMode); })));
    s.Press("toggle_changeGameMode");
    s.Press("toggle_changeGameMode");
    // Each press sends one event with the new mode. Nothing was sent for the mode the editor
    // starts in, or the list would be longer.
    EXPECT_EQ(modes, (std::vector<GameMode>{GameMode::EditMode, GameMode::Normal}));
}

TEST_F(EditorScreenTest, TemplatesAreSavedShownFittedAndPlacedOnTheCurrentLayer) {
    s.Press("btn_boards");
    s.Press("btn_select_5");  // 500 x 64
    s.Press("btn_selectNail_6");
    // Saves the selected board together with the screw just added to it.
    s.Press("btn_saveAsTemplate");
    ASSERT_EQ(s.panel->Templates().Templates().size(), 1u);
    s.Press("btn_layer_5");
    s.Press("btn_templates");
    GameObject* cell = FindShown(&s.panel->GetGameObject(), "template_0");
    ASSERT_NE(cell, nullptr);
    GameObject* piece = cell->Find("ctn_board")->Child(0);
    const glm::vec2 fitted = piece->GetRectTransform()->SizeDelta();
    // The piece is shrunk to 130 wide with its proportions kept: 130 / 500 = 0.26, so the height
    // is 64 * 0.26 = 16.64.
    EXPECT_FLOAT_EQ(fitted.x, 130);
    EXPECT_NEAR(fitted.y, 64 * 130.0f / 500, 0.01);
    EXPECT_NE(piece->Find("ctn_nail/img_nail"), nullptr);
    s.TapIn(cell, "btn_select");
    ASSERT_EQ(s.panel->Model().Layer(5).size(), 1u);
    EXPECT_EQ(s.panel->Model().Board(5, 0).boardId, "5");
    // The template was made on layer 0 and placed on layer 5, so the screw's own layer has to be
    // rewritten along with the board's.
    EXPECT_EQ(s.panel->Model().Board(5, 0).allNailData.at(0).layerIndex, 5);
    EXPECT_EQ(s.panel->Model().Board(5, 0).allNailData.at(0).colorIndex, 6);
}

}  // namespace
}  // namespace Tavol::DevTools
