/*
 * Checks a growable list whose buffer may be longer than its count of items in use, and whose
 * discarded arrays wait in a cache for reuse. The tests drive the list through its calls, then
 * look at contents, buffer lengths and cache counts. Tests of growth and caching give the list an
 * Item type with its own tag, because a leftover array would change the length a list receives;
 * the rest use plain ints or strings.
 */
#include "framework/better_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tavol::Framework {
namespace {

// The array cache is shared by every list of one item type, so each test
// that looks at growth uses an item type of its own.
template <int Tag>
struct Item {
    int v = 0;
    bool operator==(const Item&) const = default;
};

// Iteration stops at the last item in use, so spare slots don't show up: 33 items in a buffer of
// 64 give 33 values.
template <typename T>
std::vector<int> Values(const BetterList<T>& list) {
    std::vector<int> out;
    for (const T& item : list) out.push_back(item.v);
    return out;
}

std::vector<int> Ints(const BetterList<int>& list) { return std::vector<int>(list.begin(), list.end()); }

TEST(BetterListTest, GrowthDoublesFromThirtyTwo) {
    BetterList<Item<1>> list;
    list.Add({1});
    EXPECT_EQ(list.buffer.size(), 32u);
    const size_t cached32 = BetterList<Item<1>>::CachedBufferCount(32);
    for (int i = 2; i <= 32; ++i) list.Add({i});
    EXPECT_EQ(list.buffer.size(), 32u);
    list.Add({33});
    EXPECT_EQ(list.buffer.size(), 64u);
    EXPECT_EQ(list.size, 33);
    EXPECT_EQ(Values(list).back(), 33);
    EXPECT_EQ(BetterList<Item<1>>::CachedBufferCount(32), cached32 + 1);  // the outgoing array was cached
}

TEST(BetterListTest, AllocateMoreLengths) {
    struct Case {
        int start;  // items added first (0: no buffer)
        int min;
        bool precise;
        size_t length;
    };
    // Each row uses an empty cache of its own item type.
    auto run = [](auto item, const Case& c) {
        BetterList<decltype(item)> list;
        for (int i = 0; i < c.start; ++i) list.Add({i});
        list.AllocateMore(c.min, c.precise);
        EXPECT_EQ(list.buffer.size(), c.length) << c.start << " " << c.min << " " << c.precise;
        EXPECT_EQ(list.size, c.start);
    };
    // One item means a buffer of 32. Doubling gives 64, too short for 100, so the length comes
    // from 200: three whole blocks of 64 make 192.
    run(Item<10>{}, {1, 100, false, 192});  // 2 * max(100, 32) rounded down to 64s
    // A precise request gets its exact length, but not below 32: 40 stays 40, while the 10 in the
    // next row becomes 32.
    run(Item<11>{}, {0, 40, true, 40});
    run(Item<12>{}, {0, 10, true, 32});
    run(Item<13>{}, {1, 50, false, 64});     // doubling is enough
    run(Item<14>{}, {0, 1, false, 32});
    run(Item<15>{}, {1, 40, true, 40});
}

TEST(BetterListTest, GrowingTakesACachedArrayFirst) {
    {
        BetterList<Item<20>> big;
        big.AllocateMore(100, true);
        big.Release();  // files an array of 100
    }
    EXPECT_EQ(BetterList<Item<20>>::CachedBufferCount(100), 1u);
    BetterList<Item<20>> list;
    list.Add({1});  // the first cached array at least 32 long
    EXPECT_EQ(list.buffer.size(), 100u);
    EXPECT_EQ(BetterList<Item<20>>::CachedBufferCount(100), 0u);
    // Item 101 overflows the 100 slots and the length doubles to 200, with no rounding to 64s this
    // time.
    for (int i = 2; i <= 101; ++i) list.Add({i});
    EXPECT_EQ(list.buffer.size(), 200u);
    EXPECT_EQ(list.size, 101);
    EXPECT_EQ(Values(list).front(), 1);
    EXPECT_EQ(Values(list).back(), 101);
    EXPECT_EQ(BetterList<Item<20>>::CachedBufferCount(100), 1u);  // handed back on growth
}

TEST(BetterListTest, InsertRangeNeverReadsPastItsSource) {
    struct Case {
        const char* name;
        int index, start, rangeCount;
        std::vector<int> expected;
    };
    const std::vector<int> source{10, 11, 12, 13};
    // The copied count is the smaller of rangeCount and what the source has left after start. With
    // start 3 and count 4, min(4, 4 - 3) = 1, so just 13 goes in.
    const Case cases[] = {
        {"whole source appended", 2, 0, 4, {1, 2, 10, 11, 12, 13}},
        {"count above the source is cut", 2, 0, 99, {1, 2, 10, 11, 12, 13}},
        {"start index cuts what is left", 2, 3, 4, {1, 2, 13}},
        {"start plus count beyond the end", 0, 2, 5, {12, 13, 1, 2}},
        {"start at the end inserts nothing", 1, 4, 3, {1, 2}},
        {"zero count", 1, 0, 0, {1, 2}},
        {"negative count", 1, 0, -3, {1, 2}},
        {"middle", 1, 1, 2, {1, 11, 12, 2}},
    };
    for (const Case& c : cases) {
        BetterList<int> list;
        list.Add(1);
        list.Add(2);
        // A source that ends exactly at its last item: a read past it is out of bounds.
        std::vector<int> exact(source);
        list.InsertRange(c.index, c.start, std::span<const int>(exact), c.rangeCount);
        EXPECT_EQ(Ints(list), c.expected) << c.name;
    }
}

TEST(BetterListTest, InsertRangeRefusesIndicesOutsideTheListOrTheSource) {
    struct Case {
        int index, start;
    };
    // Each row breaks one bound of a list of 2 and a source of 4. The ends themselves, index 2 and
    // start 4, would be accepted.
    const Case cases[] = {{3, 0}, {-1, 0}, {0, -1}, {0, 5}};
    const std::vector<int> source{10, 11, 12, 13};
    for (const Case& c : cases) {
        BetterList<int> list;
        list.Add(1);
        list.Add(2);
        EXPECT_THROW(list.InsertRange(c.index, c.start, std::span<const int>(source), 2), std::out_of_range)
            << c.index << "," << c.start;
        // The refusal has to come before items are shifted or the size changes, or the list would
        // be left half edited.
        EXPECT_EQ(Ints(list), (std::vector<int>{1, 2}));
    }
    BetterList<int> list;
    list.InsertRange(0, 0, std::span<const int>(), 3);  // no collection: nothing
    EXPECT_EQ(list.size, 0);
}

TEST(BetterListTest, RangeCopiesFromItsOwnBufferStayIntact) {
    BetterList<int> list;
    for (int i = 1; i <= 4; ++i) list.Add(i);
    std::span<int> own = list.ToArray();  // exactly 4 long: growing replaces it
    // own views the very array that growth is about to replace, so its four items must be copied
    // before that array is given up.
    list.AddRange(std::span<const int>(own.data(), own.size()), 4);
    EXPECT_EQ(Ints(list), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));

    // The source overlaps the tail that moves up to make room. Positions 2 to 4 hold 3, 4, 1 at
    // the time of the call, and those values are due at index 1, not what the shift leaves there.
    list.InsertRange(1, 2, std::span<const int>(list.buffer.data(), 8), 3);
    EXPECT_EQ(Ints(list), (std::vector<int>{1, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));

    BetterList<int> twice;
    twice.Add(5);
    twice.Add(6);
    // The number of items to copy has to be fixed at 2 up front; a loop that reread the size would
    // chase its own end.
    twice.AddRange(twice);
    EXPECT_EQ(Ints(twice), (std::vector<int>{5, 6, 5, 6}));
}

TEST(BetterListTest, InsertAtOrAboveSizeAppends) {
    struct Case {
        int index;
        std::vector<int> expected;
    };
    // A negative index appends just like one past the end, whereas InsertRange throws for both.
    const Case cases[] = {{0, {9, 1, 2}}, {1, {1, 9, 2}}, {2, {1, 2, 9}}, {7, {1, 2, 9}}, {-1, {1, 2, 9}}};
    for (const Case& c : cases) {
        BetterList<int> list;
        list.Add(1);
        list.Add(2);
        list.Insert(c.index, 9);
        EXPECT_EQ(Ints(list), c.expected) << c.index;
    }
}

TEST(BetterListTest, SortOrdersAscendingAndASortedListTakesOnePass) {
    struct Case {
        std::vector<int> input;
        std::vector<int> expected;
        // An upper bound. 100 is generous; the rows with 4 and 0 are the ones that pin down the
        // cost.
        int maxComparisons;
    };
    const Case cases[] = {
        {{3, 1, 2}, {1, 2, 3}, 100},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 4},  // one pass of n - 1 comparisons
        {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, 100},
        {{2, 2, 1, 1}, {1, 1, 2, 2}, 100},
        {{}, {}, 0},
        {{7}, {7}, 0},
    };
    for (const Case& c : cases) {
        BetterList<int> list;
        for (int v : c.input) list.Add(v);
        int comparisons = 0;
        list.Sort([&comparisons](const int& a, const int& b) {
            ++comparisons;
            return a - b;
        });
        EXPECT_EQ(Ints(list), c.expected);
        EXPECT_LE(comparisons, c.maxComparisons);
    }
}

TEST(BetterListTest, RemoveAndPopKeepTheItemsInUseConsistent) {
    BetterList<std::string> list;
    EXPECT_EQ(list.Pop(), "");
    EXPECT_FALSE(list.Remove("a"));
    list.RemoveAt(0);  // no buffer: nothing
    for (const char* s : {"a", "b", "c", "b"}) list.Add(s);
    EXPECT_TRUE(list.Remove("b"));  // the first one
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), (std::vector<std::string>{"a", "c", "b"}));
    // Closing the gap moves "c" and the last "b" down one place, which leaves slot 3 out of use;
    // clearing it drops the stale copy.
    EXPECT_EQ(list.buffer[3], "");  // freed slot cleared
    list.RemoveAt(-1);
    list.RemoveAt(3);
    EXPECT_EQ(list.size, 3);
    EXPECT_EQ(list.Pop(), "b");
    EXPECT_EQ(list.buffer[2], "");
    EXPECT_TRUE(list.Contains("c"));
    EXPECT_EQ(list.IndexOf("z"), -1);
    // Two items are in use here, yet index 31 is accepted: the limit is the buffer length of 32,
    // not size.
    EXPECT_THROW(list[32], std::out_of_range);  // bounded by the array
    EXPECT_NO_THROW(list[31]);
}

TEST(BetterListTest, TrimAndToArray) {
    BetterList<Item<30>> list;
    EXPECT_TRUE(list.ToArray().empty());
    list.Add({1});
    list.Add({2});
    const size_t cached32 = BetterList<Item<30>>::CachedBufferCount(32);
    const size_t cached2 = BetterList<Item<30>>::CachedBufferCount(2);
    std::span<Item<30>> array = list.ToArray();
    ASSERT_EQ(array.size(), 2u);
    // The span is a view into the list's own buffer, now cut to two slots, so it holds good only
    // until that buffer is replaced or released.
    EXPECT_EQ(array.data(), list.buffer.data());
    EXPECT_EQ(BetterList<Item<30>>::CachedBufferCount(32), cached32 + 1);
    list.Clear();
    list.Trim();  // empty: the buffer goes to the cache
    EXPECT_TRUE(list.buffer.empty());
    EXPECT_EQ(BetterList<Item<30>>::CachedBufferCount(2), cached2 + 1);
}

}  // namespace
}  // namespace Tavol::Framework
