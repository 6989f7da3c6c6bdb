// The board-template library: saving, deleting, the file and placing.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/devtools/read_all.h"

#include "devtools/level_edit_templates.h"

namespace Tavol::DevTools {
namespace {

using namespace Tavol::Common;

using Testing::ReadAll;

class TemplateLibraryTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so no test leaves its folder behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // A board on layer 3 with one screw, scaled, turned and coloured.
    int PlaceBoard() {
        model.SelectLayer(3);
        int b = model.AddBoard("4");
        GameBoardData& board = model.Board(3, b);
        board.scale = BoardVector(2, 2, 1, 1);
        // Negative on purpose: saving is expected to turn it into the equal angle in the range
        // from 0 upwards, -30 + 360 = 330.
        board.rotation = -30;
        board.pos = BoardVector(100, -50, 0, 1);
        board.boardColor = BoardVector(0.2f, 0, 0.5f, 1);
        model.AddNailToBoard(3, b, 0, 12, -8);
        return b;
    }
    // The folder carries the test's name, so tests running side by side do not share a file. It is
    // declared before the library because members are initialised in that order and the library
    // takes the path.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("tavol-templates-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    LevelEditTemplateLibrary library{dir};
    LevelEditModel model;
};

TEST_F(TemplateLibraryTest, SavedTemplatesAreWrittenWholeAndReadBack) {
    ASSERT_TRUE(library.LoadConfigData());  // no file yet
    int b = PlaceBoard();
    ASSERT_TRUE(library.SaveAsTemplate(model, 3, b));
    // Saving the same board again adds a second, equal entry; templates are not merged.
    ASSERT_TRUE(library.SaveAsTemplate(model, 3, b));
    ASSERT_EQ(library.Templates().size(), 2u);
    EXPECT_EQ(library.Templates()[0], library.Templates()[1]);
    // The board came from layer 3, but a template is stored with layer 0 because its layer is only
    // decided when it is placed.
    EXPECT_EQ(library.Templates()[0].belongLayer, 0);
    EXPECT_EQ(library.Templates()[0].rotation, 330);

    // Never pruned: the zero colour member and the screw's colour 0 are written.
    const std::string text = ReadAll(library.FilePath());
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // file's prefix and the order of its first members.
    EXPECT_EQ(text.rfind(R"({"gameBoardData":[{"boardId":"4","belongLayer":0,)", 0), 0u) << text;
    EXPECT_NE(text.find(R"("boardColor":{"x":0.2)"), std::string::npos);
    EXPECT_NE(text.find(R"("colorIndex":0)"), std::string::npos);

    ASSERT_TRUE(library.DeleteTemplate(0));
    // One template is left at this point, so index 5 is out of range and is refused without
    // touching the list.
    EXPECT_FALSE(library.DeleteTemplate(5));
    // A fresh library sees only the file, which proves that the deletion was written and not just
    // applied in memory.
    LevelEditTemplateLibrary again(dir);
    ASSERT_TRUE(again.LoadConfigData());
    ASSERT_EQ(again.Templates().size(), 1u);
    EXPECT_EQ(again.Templates()[0], library.Templates()[0]);
}

TEST_F(TemplateLibraryTest, PlacingLandsOnTheCurrentLayer) {
    int b = PlaceBoard();
    ASSERT_TRUE(library.SaveAsTemplate(model, 3, b));
    // The placed board takes the selected layer, except that the under-board layer falls back to 0
    // and the selection moves there with it.
    const struct { int current, lands; } cases[] = {{5, 5}, {kUnderBoardLayer, 0}, {3, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(c.current);
        LevelEditModel target;
        target.SelectLayer(c.current);
        int at = library.OnClickSelectTemplateBoard(target, 0);
        EXPECT_EQ(target.CurLayer(), c.lands);
        const GameBoardData& placed = target.Board(c.lands, at);
        EXPECT_EQ(placed.pos, BoardVector(100, -50, 0, 1));
        EXPECT_EQ(placed.scale, BoardVector(2, 2, 1, 1));
        ASSERT_EQ(placed.allNailData.size(), 1u);
        // The screw keeps its own layer number, which has to follow the board: saved from layer 3,
        // it becomes 5 when the board lands on 5.
        EXPECT_EQ(placed.allNailData[0].layerIndex, c.lands);
        EXPECT_EQ(target.BuildLevel()->allGameBoard[0].belongLayer, c.lands);
    }
}

TEST_F(TemplateLibraryTest, ThumbnailsFitIn130) {
    // The longer side decides: 260 wide gives 130 / 260 = 0.5, and so does 260 high. Boards that
    // already fit stay at 1, so 60 by 60 is not enlarged.
    const struct { float w, h, fit; } cases[] = {{260, 100, 0.5f}, {100, 260, 0.5f}, {130, 40, 1}, {60, 60, 1}};
    for (auto c : cases) EXPECT_FLOAT_EQ(LevelEditTemplateLibrary::ThumbnailFit(c.w, c.h), c.fit) << c.w << "x" << c.h;
}

TEST_F(TemplateLibraryTest, TheShippedFileIsEmptyAndABadFileIsKept) {
    // The file is copied in before the library has written anything, so its folder has to be made
    // first.
    std::filesystem::create_directories(library.FilePath().parent_path());
    std::filesystem::copy_file(std::filesystem::path(TAVOL_SOURCE_DIR) / "assets/resources/config/gameBoardTemplateConfig.json",
                               library.FilePath());
    ASSERT_TRUE(library.LoadConfigData());
    EXPECT_TRUE(library.Templates().empty());

    // The first text is cut off and does not parse; the second is valid JSON but holds a number
    // where the list belongs.
    for (const std::string bad : {std::string("{\"gameBoardData\":[{"), std::string("{\"gameBoardData\":3}")}) {
        SCOPED_TRACE(bad);
        { std::ofstream(library.FilePath(), std::ios::binary) << bad; }
        EXPECT_FALSE(library.LoadConfigData());
        // After a failed load an add is refused. Writing the empty list plus one board would
        // otherwise replace the file's contents, which the next line checks byte for byte.
        EXPECT_FALSE(library.AddTemplate(GameBoardData{}));
        EXPECT_EQ(ReadAll(library.FilePath()), bad);
    }
}

}  // namespace
}  // namespace Tavol::DevTools
