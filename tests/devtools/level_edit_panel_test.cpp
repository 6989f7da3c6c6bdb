// The level editor's screen driven as a designer drives it: pointer presses
// and drags on its buttons, boards and screws, then export, re-import and
// test play on the game's own board.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "devtools/editor_widgets.h"
#include "devtools/level_edit_panel.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/event_system.h"
#include "engine/graphic.h"
#include "engine/rect_transform.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "tests/support/harness.h"
#include "tests/support/puzzle_board_support.h"

namespace Tavol::DevTools {
namespace {

using namespace Tavol::Common;
using Engine::GameObject;

GameObject* FindDeep(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->Name() == name && root->ActiveInHierarchy()) return root;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        if (GameObject* hit = FindDeep(root->Child(i), name)) return hit;
    return nullptr;
}

class EditorScreen {
public:
    explicit EditorScreen(Testing::Harness& h, const std::filesystem::path& dir) : h(h) {
        canvas = h.MakeCanvas();
        GameObject* root = EditorWidgets::Fill(&canvas->GetGameObject(), "GameLevelEditPanel");
        panel = root->AddComponent<GameLevelEditPanel>();
        panel->Init(arch, dir);
        h.StepFrames(2);
    }

    ~EditorScreen() { Engine::Destroy(&canvas->GetGameObject()); }

    // Where an object's rect centre is on the design screen.
    glm::vec2 At(GameObject* go) const {
        const Engine::RectF r = Engine::CanvasRectOf(*go->GetRectTransform());
        return canvas->CanvasToScreen({r.x + r.w / 2, r.y + r.h / 2});
    }
    glm::vec2 At(const std::string& name) const {
        GameObject* go = FindDeep(&panel->GetGameObject(), name);
        EXPECT_NE(go, nullptr) << name;
        return go ? At(go) : glm::vec2{0.0f};
    }
    void Press(const std::string& name) {
        h.Tap(At(name));
        h.StepFrames(1);
    }
    void DragBy(GameObject* go, glm::vec2 by) {
        const glm::vec2 from = At(go);
        h.Drag(from, from + by, 10);
        h.StepFrames(1);
    }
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
        s.Press("btn_selectNail_" + std::to_string(color));
        const int nail = static_cast<int>(s.panel->Model().Board(layer, element).allNailData.size()) - 1;
        GameObject* head = s.Head({layer, element, nail});
        ASSERT_NE(head, nullptr);
        s.DragBy(head, {dx, 0});
    }
}

TEST_F(LevelEditPanelTest, APointerBuiltLevelExportsReimportsAndIsWonOnTheRealBoard) {
    GameChildLevelData exported;
    {
        EditorScreen s(h, dir);
        BuildBoardByPointer(s, 0, {-100, -250}, 2);
        BuildBoardByPointer(s, 1, {100, 200}, 2);
        // One box of colour 2 with four holes.
        s.Press("btn_boxAdd");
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

        s.Press("toggle_cutLevel");
        EXPECT_TRUE(s.panel->Store().CutLevel());
        s.panel->Input("input_exportLevel")->SetText("90001");
        s.Press("btn_exportLevel");
        const GameChildLevelData* saved = s.panel->Store().Config().Find("90001");
        ASSERT_NE(saved, nullptr);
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
    for (int taps = 0; taps < 20 && !play->IsVictory(); ++taps) {
        GameNail* nail = rule.Pick(*play, [&](const GameNail& n) {
            glm::vec2 p = Testing::ScreenPosUnderRoot(*host, n.CurView()->GetTransform().Position());
            return p.x >= 0 && p.x <= 720 && p.y >= 0 && p.y <= 1280;
        });
        if (!nail) {
            h.StepFrames(30);
            continue;
        }
        h.Tap(Testing::ScreenPosUnderRoot(*host, nail->CurView()->GetTransform().Position()));
        h.StepFrames(6);
    }
    h.StepFrames(120);
    EXPECT_TRUE(play->IsVictory());
}

}  // namespace
}  // namespace Tavol::DevTools
