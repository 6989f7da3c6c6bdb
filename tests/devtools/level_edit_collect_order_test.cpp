// The collect-order area: recording, the chain save and its checks, placing
// recorded screws into holes and applying the boxes to the level.
#include <filesystem>

#include <gtest/gtest.h>

#include "devtools/level_edit_collect_order.h"

namespace Tavol::DevTools {
namespace {

using namespace Tavol::Common;
using Result = LevelEditCollectOrder::ChainResult;

// Level 10001: four loose screws and one board with three screws.
class CollectOrderTest : public ::testing::Test {
protected:
    // The tests name screws by position alone, so these sizes set the valid range: loose screws 0
    // to 3 and board 0 with screws 0 to 2. The level must be stored before StartLevel names it,
    // since Level() dereferences the lookup unchecked.
    void SetUp() override {
        GameChildLevelData level;
        level.allUnderNailData.resize(4);
        level.allGameBoard.resize(1);
        level.allGameBoard[0].allNailData.resize(3);
        store.Config().Set("10001", level);
        order.StartLevel("10001");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    GameChildLevelData& Level() { return *store.Config().Find("10001"); }
    // Locations are written index first, then board, with -1 for a loose screw: {2, 0} is screw 2
    // of board 0. Each goes in as its own event, so list order is the recorded order.
    void Record(std::initializer_list<GameNailInLevelLocationData> locations) {
        for (auto l : locations) order.OnGameEditModeDestroyNailEvent(l);
    }
    static LevelEditOrderBox Box(int colour, int holes) {
        return {colour, std::vector<NailType>(holes, NailType::Cross), std::vector<std::string>(holes)};
    }

    // The test's name is part of the folder, so tests running at the same time in separate
    // processes don't delete each other's files. Keep dir, store and order in this order, because
    // each is built from the one before it.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tavol-collect-order-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    LevelEditConfigStore store{dir};
    LevelEditCollectOrder order{store};
};

TEST(HoleLocation, TextsAndTheirLocations) {
    // With several separators the first part is the board and the last is the index, so "1_x_4" is
    // screw 4 of board 1. An empty part on either side makes the text invalid.
    const struct { const char* text; bool ok; int board, index; } cases[] = {
        {"3", true, -1, 3}, {"0_2", true, 0, 2}, {"-1_3", true, -1, 3}, {"1_x_4", true, 1, 4},
        {"", false, 0, 0}, {"a", false, 0, 0}, {"0_", false, 0, 0}, {"_2", false, 0, 0}, {"2.5", false, 0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        auto l = ParseHoleLocation(c.text);
        ASSERT_EQ(l.has_value(), c.ok);
        if (c.ok) EXPECT_EQ(*l, GameNailInLevelLocationData(c.index, c.board));
    }
    EXPECT_EQ(HoleLocationText({3, -1}), "3");
    EXPECT_EQ(HoleLocationText({2, 0}), "0_2");
}

TEST_F(CollectOrderTest, TheChainIsSavedOnlyWhenItsLengthMatchesTheHoles) {
    order.Boxes() = {Box(1, 3), Box(2, 3)};
    // Five records face 3 + 3 = 6 holes. The count is compared with the holes, not with the seven
    // screws of the level, so the sixth record below is enough although screw 0_1 is never
    // recorded.
    Record({{0, -1}, {1, -1}, {2, -1}, {3, -1}, {0, 0}});
    EXPECT_EQ(order.ExportCollectChains(true), Result::CountMismatch);
    EXPECT_TRUE(Level().nailCollectChain.empty());

    Record({{2, 0}});
    EXPECT_EQ(order.ExportCollectChains(true), Result::Saved);
    // The chain spells out -1 for loose screws, unlike HoleLocationText, which drops it.
    EXPECT_EQ(Level().nailCollectChain,
              (std::vector<std::string>{"-1_0", "-1_1", "-1_2", "-1_3", "0_0", "0_2"}));

    // A saved chain is only overwritten once confirmed.
    order.ClearAllSortNail();
    order.Boxes() = {Box(1, 1)};
    Record({{1, 0}});
    EXPECT_EQ(order.ExportCollectChains(true), Result::AlreadyExists);
    EXPECT_EQ(LevelEditCollectOrder::AlreadyExistsText("10001"), "当前关卡 10001  chains 已存在，是否覆盖");
    EXPECT_EQ(Level().nailCollectChain.size(), 6u);
    EXPECT_EQ(order.ExportCollectChains(false), Result::Saved);
    EXPECT_EQ(Level().nailCollectChain, std::vector<std::string>{"0_1"});
}

TEST_F(CollectOrderTest, PlacedScrewsLeaveTheListAndApplyColoursThem) {
    order.Boxes() = {Box(4, 2), Box(7, 1)};
    order.Boxes()[1].allNailHole[0] = NailType::Hexagonal;
    Record({{3, -1}, {2, 0}, {1, -1}});

    order.SelectNail(0);
    EXPECT_EQ(order.GetCurSelectNailId(), "3");
    EXPECT_EQ(order.GetCurSelectNailId(), "3");  // reading it twice keeps the screw
    EXPECT_EQ(order.Recorded().size(), 3u);
    ASSERT_TRUE(order.PlaceSelectedNail(0, 0));
    EXPECT_EQ(order.Boxes()[0].holeText[0], "3");  // the chain's -1_3 goes in as 3
    // Placing the first screw moved the rest up, so position 0 is now {2, 0}.
    order.SelectNail(0);
    ASSERT_TRUE(order.PlaceSelectedNail(0, 1));
    EXPECT_EQ(order.Boxes()[0].holeText[1], "0_2");
    EXPECT_EQ(order.Recorded().size(), 1u);
    EXPECT_FALSE(order.PlaceSelectedNail(1, 0));  // nothing selected

    // The later box names loose screw 3 again and decides its look.
    order.Boxes()[1].holeText[0] = "3";
    // Boxes are applied in order: box 0 gives loose screw 3 colour 4, then box 1 overwrites it
    // with colour 7 and a Hexagonal head.
    ASSERT_TRUE(order.ApplyAllNail());
    const GameChildLevelData& l = Level();
    EXPECT_EQ(l.allUnderNailData[3].colorIndex, 7);
    EXPECT_EQ(l.allUnderNailData[3].nailType, NailType::Hexagonal);
    EXPECT_EQ(l.allGameBoard[0].allNailData[2].colorIndex, 4);
    ASSERT_EQ(l.gameNailBoxData.size(), 2u);
    EXPECT_EQ(l.gameNailBoxData[1], (GameNailBoxData{7, {NailType::Hexagonal}}));
}

TEST_F(CollectOrderTest, ABadHoleTextChangesNothing) {
    Level().gameNailBoxData = {GameNailBoxData{5, {NailType::Triangle}}};
    const GameChildLevelData before = Level();
    // "9" and "3_0" parse but lie outside the level, which has four loose screws and one board;
    // the others don't parse.
    for (const char* bad : {"", "x", "9", "3_0", "-1_"}) {
        SCOPED_TRACE(bad);
        order.Boxes() = {Box(2, 2)};
        // The good text comes first, so an apply that wrote as it went would already have coloured
        // screw 1 when it met the bad one.
        order.Boxes()[0].holeText = {"1", bad};
        EXPECT_FALSE(order.ApplyAllNail());
        EXPECT_EQ(Level(), before);
    }
}

TEST_F(CollectOrderTest, ReloadRebuildsTheChainAndTheBoxes) {
    Level().nailCollectChain = {"-1_3", "0_1", "junk"};
    Level().gameNailBoxData = {GameNailBoxData{2, {NailType::Cross, NailType::Triangle}}};
    ASSERT_TRUE(order.ReloadAlreadyHaveNailData());
    // The entry that doesn't parse is dropped and the rest keep their order.
    EXPECT_EQ(order.Recorded(), (std::vector<GameNailInLevelLocationData>{{3, -1}, {1, 0}}));
    ASSERT_EQ(order.Boxes().size(), 1u);
    EXPECT_EQ(order.Boxes()[0].colorIndex, 2);
    // Level data keeps a box's colour and hole shapes but no locations, so each hole comes back
    // with an empty text.
    EXPECT_EQ(order.Boxes()[0].holeText, (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace Tavol::DevTools
