/*
 * Checks the helpers that turn separated text into lists of integers, floats or strings, in a form
 * that returns new lists and a form that fills the caller's. Nested lists split at the comma first
 * and at the bar inside each piece. The filling form for nested lists takes its inner lists from
 * ListPool, so the caller has to hand them back.
 */
#include "config/str_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/object_pool.h"

namespace Tavol::Common {
namespace {

TEST(StrParserTest, ListsSplitAtCommaThenBarAndDropATrailingEmptyPiece) {
    struct Case {
        const char* text;
        std::vector<std::vector<int>> ints;
        std::vector<std::vector<std::string>> strings;
    };
    // Skipping a piece that is no number does not remove the list around it: "1|x|3,y" gives {1,
    // 3} and an empty list, so the integer and string results keep the same outer length.
    const Case cases[] = {
        {"", {}, {}},
        {"1|2,3|4", {{1, 2}, {3, 4}}, {{"1", "2"}, {"3", "4"}}},
        {"1|2,", {{1, 2}}, {{"1", "2"}}},        // trailing separator
        {"1|,3", {{1}, {3}}, {{"1"}, {"3"}}},    // an inner trailing separator
        {"1|x|3,y", {{1, 3}, {}}, {{"1", "x", "3"}, {"y"}}},  // pieces that are no number are skipped
        {",5", {{}, {5}}, {{}, {"5"}}},          // an empty first piece stays
        {"1.5|2", {{2}}, {{"1.5", "2"}}},        // a float is not an integer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrParser::GetIntListListFromStr(c.text), c.ints);
        EXPECT_EQ(StrParser::GetStrListListFromStr(c.text), c.strings);
    }
    EXPECT_EQ(StrParser::GetFloatListListFromStr("0.5|1,2.25"), (std::vector<std::vector<float>>{{0.5f, 1.0f}, {2.25f}}));
    EXPECT_EQ(StrParser::GetIntListFromStr("4|5|"), (std::vector<int>{4, 5}));
    EXPECT_EQ(StrParser::GetIntListFromStr("4,5"), (std::vector<int>{}));  // "4,5" is one piece, not a number
    EXPECT_EQ(StrParser::GetFloatListFromStr("1|e|2.5"), (std::vector<float>{1.0f, 2.5f}));
    // The separator is matched as a whole, both characters together, and an empty one leaves the
    // text in one piece.
    EXPECT_EQ(StrParser::GetStrListFromStr("a;;b;;", ";;"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(StrParser::GetStrListFromStr("a;b", ""), (std::vector<std::string>{"a;b"}));
}

TEST(StrParserTest, FillFormsClearTheListAndCycleInnerListsThroughThePool) {
    PooledLists<int> lists;
    StrParser::ParseStrToIntListList("1|2,3", lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(*lists[0], (std::vector<int>{1, 2}));
    // Counted while the two lists from the first call are still in use, so the difference below
    // belongs to the second call alone.
    const int inactiveBefore = ListPool<>::pCountInactive();
    StrParser::ParseStrToIntListList("7", lists);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(*lists[0], (std::vector<int>{7}));
    // Two lists went back and one came out again.
    EXPECT_EQ(ListPool<>::pCountInactive(), inactiveBefore + 1);

    // The old 9 must be gone afterwards, which shows that the list is cleared and not added to.
    std::vector<float> floats{9.0f};
    StrParser::ParseStrToFloatList("1|2", floats);
    EXPECT_EQ(floats, (std::vector<float>{1.0f, 2.0f}));
    std::vector<int> ints{9};
    StrParser::ParseStrToIntList("", ints);
    EXPECT_TRUE(ints.empty());
    PooledLists<std::string> strings;
    StrParser::ParseStrToStrListList("a|b", strings);
    EXPECT_EQ(*strings[0], (std::vector<std::string>{"a", "b"}));
    PooledLists<float> floatLists;
    StrParser::ParseStrToFloatListList("0.5", floatLists);
    EXPECT_EQ(*floatLists[0], (std::vector<float>{0.5f}));
    // Inner lists go back by hand, each to the pool of its own element type.
    for (auto& list : lists) ListPool<int>::Release(std::move(list));
    for (auto& list : strings) ListPool<std::string>::Release(std::move(list));
    for (auto& list : floatLists) ListPool<float>::Release(std::move(list));
}

}  // namespace
}  // namespace Tavol::Common
