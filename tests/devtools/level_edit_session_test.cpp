// A level built in the editor's working level, exported, re-imported and then
// won by the scripted player on the real board.
#include <filesystem>

#include <gtest/gtest.h>

#include "devtools/level_edit_config_store.h"
#include "devtools/level_edit_model.h"
#include "tests/support/puzzle_play_table.h"

namespace Tavol::DevTools {
namespace {

using namespace Tavol::Common;

TEST(LevelEditSession, AnExportedLevelReimportsAndIsWonOnTheRealBoard) {
    // ASSERT failures return before the cleanup at the end, so a leftover folder is removed here
    // too. Otherwise the stores could read a level exported by an earlier run.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavol-level-edit-session";
    std::filesystem::remove_all(dir);
    // Its harness gives the run a persistent folder of its own (no downloaded level set).
    Tavol::Testing::PuzzlePlayTable table;

    LevelEditModel editor;
    const struct { int layer; float x, y; } boards[] = {{0, -100, -250}, {1, 100, 200}};
    for (auto b : boards) {
        editor.SelectLayer(b.layer);
        int at = editor.AddBoard("3");
        editor.Drag(b.layer, at, b.x, b.y);
        editor.AddNailToBoard(b.layer, at, 2, -130, 0);
        // Two boards with two screws each give four screws of colour 2, which exactly fill the
        // single box of colour 2 with its four holes.
        editor.AddNailToBoard(b.layer, at, 2, 130, 0);
    }
    editor.Boxes().push_back({2, std::vector<NailType>(4, NailType::Cross)});

    LevelEditConfigStore store(dir);
    ASSERT_TRUE(store.LoadConfigData());
    store.SetCutLevel(true);
    auto built = editor.BuildLevel();
    ASSERT_TRUE(built);
    ASSERT_EQ(store.ExportLevel("90001", *built, true), LevelEditConfigStore::ExportResult::Exported);

    // A second store on the same folder has to get the level from disk, so the comparison below
    // covers writing and reading, not just the first store's memory.
    LevelEditConfigStore reread(dir);
    ASSERT_TRUE(reread.LoadConfigData());
    const GameChildLevelData* level = reread.Config().Find("90001");
    ASSERT_NE(level, nullptr);
    LevelEditModel again;
    again.Import(*level);
    EXPECT_EQ(*again.BuildLevel(), *built);

    table.Start(*level);
    Tavol::Testing::ScrewTapRule rule;
    // The bound counts waiting rounds as well as taps. Four screws need far fewer than 20 rounds,
    // and a level that cannot be won ends the loop instead of hanging.
    for (int taps = 0; taps < 20 && !table.play->IsVictory(); ++taps) {
        // Only screws whose centre lies inside the 720 by 1280 screen are offered to the rule,
        // since a tap outside it could not reach them.
        GameNail* nail = rule.Pick(*table.play, [&](const GameNail& n) {
            glm::vec2 p = table.ScreenPos(n);
            return p.x >= 0 && p.x <= 720 && p.y >= 0 && p.y <= 1280;
        });
        if (!nail) {
            table.h.StepFrames(30);
            continue;
        }
        table.h.Tap(table.ScreenPos(*nail));
        table.h.StepFrames(6);
    }
    table.h.StepFrames(120);
    EXPECT_TRUE(table.play->IsVictory());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Tavol::DevTools
