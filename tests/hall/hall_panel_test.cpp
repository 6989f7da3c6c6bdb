// The hall panel's level road: which levels the eight circles show around
// the current one, and the text past the last level.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "hall/hall_panel.h"

namespace {

using Tavol::Common::HallPanel;

TEST(HallPanelRoad, CirclesAroundTheCurrentLevel) {
    struct Case {
        int level;
        std::array<int, 8> circles;
    };
    const Case cases[] = {
        {1, {0, 0, 1, 2, 3, 4, 5, 6}},
        {2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {3, {1, 2, 3, 4, 5, 6, 7, 8}},
        {40, {38, 39, 40, 41, 42, 43, 44, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(HallPanel::CircleLevels(c.level), c.circles);
    }
}

TEST(HallPanelRoad, LevelsPastTheLastReadDashes) {
    struct Case {
        int level;
        int total;
        const char* text;
    };
    const Case cases[] = {{0, 40, "0"}, {1, 40, "1"}, {40, 40, "40"}, {41, 40, "---"}, {45, 40, "---"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(HallPanel::CircleText(c.level, c.total), c.text);
    }
}

}  // namespace
