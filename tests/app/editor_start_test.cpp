// The level editor as `tornaval --editor` opens it: on the game's own level
// set, driven by taps and typing on its screen, its saves written where the
// folder it was given says; every button it shows lies on the screen.
#include "app/editor_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "devtools/level_edit_panel.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/platform/files.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/input.h"
#include "engine/ui/input_field.h"
#include "puzzle/board/level_data.h"
#include "tests/app/start_up_fixture.h"
#include "tests/devtools/find_shown.h"
#include "tests/support/puzzle_board_support.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::DevTools::GameLevelEditPanel;
using Engine::GameObject;

using Tavol::Testing::FindShown;

class EditorStartTest : public StartUpFixture {
protected:
    // Starts the editor from a command line, as main does after start-up's seams.
    GameLevelEditPanel* Open(std::vector<std::string> args) {
        args.insert(args.begin(), {"tornaval", "--editor"});
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        if (!OpenEditor(*Game(), static_cast<int>(argv.size()), argv.data())) return nullptr;
        h.StepFrames(2);
        GameObject* root = h.Find("LevelEditCanvas/GameLevelEditPanel");
        return root ? root->GetComponent<GameLevelEditPanel>() : nullptr;
    }
    void Press(const std::string& name) {
        GameObject* button = FindShown(h.Find("LevelEditCanvas"), name);
        ASSERT_NE(button, nullptr) << name;
        h.Tap(TapPosOf(*button));
        h.StepFrames(1);
    }
    // Taps the field, rubs out what it holds and types `text`.
    void Type(const std::string& field, const std::string& text) {
        Press(field);
        auto* input = FindShown(h.Find("LevelEditCanvas"), field)->GetComponent<Engine::InputField>();
        ASSERT_TRUE(input->IsFocused()) << field;
        for (size_t n = input->GetText().size(); n > 0; --n) {
            Engine::Input::QueueKeyDown(Engine::Key::Backspace);
            h.StepFrames(1);
        }
        Engine::Input::QueueText(text);
        h.StepFrames(2);
        ASSERT_EQ(input->GetText(), text);
    }
    static size_t ScrewCount(const GameChildLevelData& level) {
        size_t n = level.allUnderNailData.size();
        for (const auto& board : level.allGameBoard) n += board.allNailData.size();
        return n;
    }
};

TEST_F(EditorStartTest, AGameLevelImportsAndTheExportKeepsTheWholeSet) {
    const auto game = Tavol::Testing::BuiltinLevelConfig();
    ASSERT_TRUE(game && game->Find("10001"));
    const GameChildLevelData& first = *game->Find("10001");

    GameLevelEditPanel* panel = Open({});
    ASSERT_NE(panel, nullptr);
    Type("input_inputLevel", "10001");
    Press("btn_inputLevel");
    auto imported = panel->Model().BuildLevel();
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->allGameBoard.size(), first.allGameBoard.size());
    EXPECT_EQ(ScrewCount(*imported), ScrewCount(first));
    EXPECT_EQ(imported->gameNailBoxData.size(), first.gameNailBoxData.size());

    // Exported back under its own id: the editor asks before replacing it.
    Type("input_exportLevel", "10001");
    Press("btn_exportLevel");
    ASSERT_NE(FindShown(h.Find("LevelEditCanvas"), "ctn_confirm"), nullptr);
    Press("btn_confirm");

    // The game's data folder, where nothing was saved before.
    const std::filesystem::path file = h.DataDir() / "Resources/config/boardLevelConfig.json";
    const auto text = Engine::Files::ReadFile(file);
    ASSERT_TRUE(text) << file;
    const auto saved = ParseLevelConfig(*text);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Size(), game->Size());
    for (const auto& [id, level] : game->Levels()) {
        SCOPED_TRACE(id);
        const GameChildLevelData* back = saved->Find(id);
        ASSERT_NE(back, nullptr);
        if (id != "10001") EXPECT_EQ(*back, level);
    }
    EXPECT_EQ(saved->Find("10001")->allGameBoard.size(), first.allGameBoard.size());
    EXPECT_EQ(ScrewCount(*saved->Find("10001")), ScrewCount(first));
}

// The editor's tool rows fill the width of the screen: each button it shows
// lies whole on it (the row's last button used to run off the right edge).
TEST_F(EditorStartTest, EveryButtonItShowsLiesWholeOnTheScreen) {
    ASSERT_NE(Open({}), nullptr);
    GameObject* canvasObject = h.Find("LevelEditCanvas");
    ASSERT_NE(canvasObject, nullptr);
    const Engine::RectF screen = Engine::CanvasRectOf(*canvasObject->GetRectTransform());
    int buttons = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& node) {
        if (!node.ActiveInHierarchy()) return;
        if (node.GetComponent<Engine::Button>() && node.GetRectTransform()) {
            ++buttons;
            const Engine::RectF r = Engine::CanvasRectOf(*node.GetRectTransform());
            EXPECT_TRUE(r.x >= screen.x - 0.5f && r.XMax() <= screen.XMax() + 0.5f && r.y >= screen.y - 0.5f &&
                        r.YMax() <= screen.YMax() + 0.5f)
                << node.Name() << " at x " << r.x << ".." << r.XMax() << " leaves the screen (0.." << screen.XMax() << ")";
        }
        for (size_t i = 0; i < node.ChildCount(); ++i) walk(*node.Child(i));
    };
    walk(*canvasObject);
    EXPECT_GT(buttons, 20) << "the editor shows too few buttons to be its screen";
}

// --editor-data naming the project's asset folder edits the file the build
// ships ("resources/config/", as the folder spells it), never a new copy.
TEST_F(EditorStartTest, TheAssetFolderIsEditedInPlace) {
    const std::filesystem::path assets = h.DataDir() / "project/assets";
    const std::filesystem::path shipped = assets / "resources/config/boardLevelConfig.json";
    GameLevelConfig own;
    GameChildLevelData level;
    level.freeHoleCount = 4;
    own.Set("20001", level);
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(shipped, WriteLevelConfig(own)));

    GameLevelEditPanel* panel = Open({"--editor-data", assets.string()});
    ASSERT_NE(panel, nullptr);
    Type("input_exportLevel", "20002");
    Press("btn_exportLevel");

    const auto saved = ParseLevelConfig(Engine::Files::ReadFile(shipped).value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Size(), 2u);
    ASSERT_NE(saved->Find("20001"), nullptr);
    EXPECT_EQ(saved->Find("20001")->freeHoleCount, 4);
    EXPECT_NE(saved->Find("20002"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(assets / "Resources"));
}

}  // namespace
