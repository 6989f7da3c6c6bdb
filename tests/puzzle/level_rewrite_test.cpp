// The difficulty rewrite: which screw each box hole takes from the collect
// chain, the box colours, and the cases that leave a level as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "puzzle/difficulty/level_rewrite.h"

namespace Tavol::Common {
namespace {

// `boxes` boxes of `holes` holes over boxes x holes under-board screws s1..sN
// (location ids "-1_0" ..), chained in order. Screw k has head shape k mod 4,
// so a hole's new shape tells which screw it took.
GameChildLevelData Level(int boxes, int holes) {
    // The chain gets exactly one id per screw, which ChangeLevelData requires: a chain of another
    // length is refused. Screws and boxes all start with colour 0, so a new colour shows that the
    // rewrite touched them.
    GameChildLevelData l;
    for (int i = 0; i < boxes * holes; ++i) {
        GameNailData n;
        n.nailId = "s" + std::to_string(i + 1);
        n.nailType = static_cast<NailType>(i % 4);
        n.colorIndex = 0;
        l.allUnderNailData.push_back(n);
        // The index goes in first and the board second, but the string puts the board first: index
        // 4 under the boards (-1) gives "-1_4", which is screw s5.
        l.nailCollectChain.push_back(GameNailInLevelLocationData(i, -1).GetString());
    }
    for (int b = 0; b < boxes; ++b) l.gameNailBoxData.push_back({0, std::vector<NailType>(holes, NailType::Cross)});
    return l;
}

// "s<k>" of the location ids the holes took.
std::vector<std::string> Names(const std::vector<std::string>& taken) {
    std::vector<std::string> names;
    // Cuts the three characters of "-1_" and adds one to the index. It works for screws under the
    // boards only; an id such as "1_1" would not split correctly here.
    for (const std::string& id : taken) names.push_back("s" + std::to_string(std::stoi(id.substr(3)) + 1));
    return names;
}

// Every hole took a screw of its box's colour and has that screw's shape.
void ExpectHolesMatchScrews(const GameChildLevelData& l, const std::vector<std::string>& taken) {
    // Runs on across the boxes, since the taken ids are listed box by box and hole by hole within
    // a box.
    std::size_t k = 0;
    for (const GameNailBoxData& box : l.gameNailBoxData)
        for (NailType hole : box.allNailHole) {
            // A fatal assertion leaves just this helper, not the test that called it. It also
            // keeps the index below in range when fewer screws than holes were taken.
            ASSERT_LT(k, taken.size());
            const GameNailData& nail = l.allUnderNailData[std::stoi(taken[k++].substr(3))];
            EXPECT_EQ(nail.colorIndex, box.colorIndex);
            EXPECT_EQ(nail.nailType, hole);
        }
}

TEST(LevelRewrite, ThreeBoxesOfThreeFollowPreThenPostList) {
    GameChildLevelData l = Level(3, 3);
    std::vector<std::string> taken;
    ASSERT_TRUE(ChangeLevelData(l, {4, 6, 2}, {1, 1, 2}, {2, 3}, &taken));
    // The numbers are 1-based positions among the screws still left. Box 0 uses 1, 1, 2 and gets
    // s1, s2, s4. The other boxes start the post list anew and repeat its last number: 2, 3, 3
    // gives s5, s7, s8. For the last box only s3, s6, s9 remain, so 2 gives s6, 3 is cut to 2 and
    // gives s9, and s3 is left.
    EXPECT_EQ(Names(taken), (std::vector<std::string>{"s1", "s2", "s4", "s5", "s7", "s8", "s6", "s9", "s3"}));
    EXPECT_EQ(l.gameNailBoxData[0].colorIndex, 4);
    EXPECT_EQ(l.gameNailBoxData[1].colorIndex, 6);
    EXPECT_EQ(l.gameNailBoxData[2].colorIndex, 4);  // period min(3, ceil(3 / 1.5)) = 2
    ExpectHolesMatchScrews(l, taken);
    // The level's own chain is left as it was.
    EXPECT_EQ(l.nailCollectChain, Level(3, 3).nailCollectChain);
}

TEST(LevelRewrite, FourBoxesSplitTwoAndTwoAndRepeatColoursAfterThree) {
    GameChildLevelData l = Level(4, 3);
    std::vector<std::string> taken;
    ASSERT_TRUE(ChangeLevelData(l, {4, 5, 6, 7, 8}, {1}, {2}, &taken));
    std::vector<int> colours;
    for (const auto& box : l.gameNailBoxData) colours.push_back(box.colorIndex);
    // The period is min(3, ceil(4 / 1.5)) = 3, so the fourth box starts again with colour 4, and
    // colours 7 and 8 are not used.
    EXPECT_EQ(colours, (std::vector<int>{4, 5, 6, 4}));
    // Boxes 0 and 1 take the chain in order; boxes 2 and 3 the second screw
    // left, and the last hole the last one left.
    EXPECT_EQ(Names(taken), (std::vector<std::string>{"s1", "s2", "s3", "s4", "s5", "s6", "s8", "s9", "s10", "s11",
                                                      "s12", "s7"}));
    ExpectHolesMatchScrews(l, taken);
}

TEST(LevelRewrite, OneBoxTakesTheFirstColourAndThePreList) {
    GameChildLevelData l = Level(1, 3);
    std::vector<std::string> taken;
    ASSERT_TRUE(ChangeLevelData(l, {3, 5}, {1}, {3}, &taken));
    EXPECT_EQ(l.gameNailBoxData[0].colorIndex, 3);
    // With a single box the pre list applies. The post list's 3 would have taken s3 first.
    EXPECT_EQ(Names(taken), (std::vector<std::string>{"s1", "s2", "s3"}));
    ExpectHolesMatchScrews(l, taken);
}

TEST(LevelRewrite, ResultDependsOnlyOnTheLists) {
    GameChildLevelData twice = Level(3, 3);
    ASSERT_TRUE(ChangeLevelData(twice, {1, 2, 3}, {3}, {2}));
    // The second rewrite must leave no trace of the first. That holds because the chain and the
    // shapes of the screws are not changed, and the colours are assigned anew.
    ASSERT_TRUE(ChangeLevelData(twice, {1, 2, 3}, {1}, {1}));
    GameChildLevelData once = Level(3, 3);
    ASSERT_TRUE(ChangeLevelData(once, {1, 2, 3}, {1}, {1}));
    EXPECT_EQ(twice, once);
}

TEST(LevelRewrite, LeavesTheLevelAsItIs) {
    struct Case {
        const char* name;
        GameChildLevelData level;
        std::vector<int> colours, pre, post;
        const char* logged;
    };
    GameChildLevelData shortChain = Level(3, 3);
    // Eight ids are left for nine screws, so the count check refuses the level before anything is
    // changed.
    shortChain.nailCollectChain.pop_back();
    const std::vector<Case> cases = {
        {"chain shorter than the screws", shortChain, {1}, {1}, {1}, "tempNailDataDic.Count != collectChainList.Count"},
        {"no colours", Level(3, 3), {}, {1}, {1}, "empty colour"},
        {"empty pre list", Level(3, 3), {1}, {}, {1}, "empty colour or order"},
        {"empty post list", Level(3, 3), {1}, {1}, {}, "empty colour or order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // The sink writes into a local of this loop round, so it has to be removed by its token
        // before the round ends. Each line is copied into a string, as a view need not outlive the
        // call.
        int token = Engine::AddLogSink([&](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        // A working copy, so the case keeps the untouched level to compare with. A refused rewrite
        // must not leave half of its changes behind.
        GameChildLevelData l = c.level;
        EXPECT_FALSE(ChangeLevelData(l, c.colours, c.pre, c.post));
        Engine::RemoveLogSink(token);
        EXPECT_EQ(l, c.level);
        bool found = false;
        for (const auto& line : lines) found = found || line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found);
    }
}

TEST(LevelRewrite, AChainIdWithoutAScrewIsSkippedAndTheHoleTakesTheNext) {
    GameChildLevelData l = Level(1, 3);
    // Still three ids for three screws, so the count check passes and the unknown id is met only
    // while the holes are being filled.
    l.nailCollectChain = {"-1_0", "9_9", "-1_2"};  // "-1_1" is missing, "9_9" names nothing
    std::vector<std::string> lines;
    int token = Engine::AddLogSink([&](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    std::vector<std::string> taken;
    ASSERT_TRUE(ChangeLevelData(l, {7}, {1}, {1}, &taken));
    Engine::RemoveLogSink(token);
    // Two ids for three holes: hole 0 takes s1, hole 1 skips "9_9" and takes s3, and hole 2 finds
    // the chain used up. The list of taken screws can therefore be shorter than the number of
    // holes.
    EXPECT_EQ(taken, (std::vector<std::string>{"-1_0", "-1_2"}));
    ASSERT_EQ(l.gameNailBoxData[0].allNailHole.size(), 3u);
    EXPECT_EQ(l.gameNailBoxData[0].allNailHole[0], NailType::Cross);       // s1
    EXPECT_EQ(l.gameNailBoxData[0].allNailHole[1], NailType::Quadrangle);  // s3
    EXPECT_EQ(l.gameNailBoxData[0].allNailHole[2], NailType::Cross);       // nothing left: kept
    EXPECT_EQ(l.allUnderNailData[1].colorIndex, 0);                        // untaken screw keeps its colour
    bool logged = false;
    for (const auto& line : lines) logged = logged || line.find("\"9_9\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(LevelRewrite, PlankScrewsAreKeyedByBoardAndIndex) {
    GameChildLevelData l;
    GameNailData loose;
    loose.nailType = NailType::Hexagonal;
    l.allUnderNailData.push_back(loose);
    for (int b = 0; b < 2; ++b) {
        GameBoardData board;
        // Both boards carry the same id on purpose. The chain tells them apart as 0 and 1, so the
        // first half of a key is the board's place in the list and not its boardId.
        board.boardId = "1";
        for (int j = 0; j < 2; ++j) {
            GameNailData n;
            n.nailType = static_cast<NailType>((b * 2 + j) % 3);
            board.allNailData.push_back(n);
        }
        l.allGameBoard.push_back(board);
    }
    // The one loose screw and two on each board make five ids, deliberately out of order. The pre
    // list {1} takes them as they stand, so the taken list must equal the chain.
    l.nailCollectChain = {"1_1", "0_0", "-1_0", "1_0", "0_1"};
    l.gameNailBoxData = {{0, std::vector<NailType>(5, NailType::Cross)}};
    std::vector<std::string> taken;
    ASSERT_TRUE(ChangeLevelData(l, {2}, {1}, {1}, &taken));
    EXPECT_EQ(taken, l.nailCollectChain);
    // Shapes follow (b * 2 + j) % 3: "1_1" is 3 % 3 = 0, "0_0" is 0, "1_0" is 2 and "0_1" is 1.
    // The loose screw supplies the Hexagonal in the middle.
    EXPECT_EQ(l.gameNailBoxData[0].allNailHole,
              (std::vector<NailType>{NailType::Cross, NailType::Cross, NailType::Hexagonal, NailType::Quadrangle,
                                     NailType::Triangle}));
    for (const auto& b : l.allGameBoard)
        for (const auto& n : b.allNailData) EXPECT_EQ(n.colorIndex, 2);
}

}  // namespace
}  // namespace Tavol::Common
