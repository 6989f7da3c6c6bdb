// Whether leaving the current level costs a heart.
#include <gtest/gtest.h>

#include <string>

#include "config/global_config_func.h"
#include "hall/can_minus_user_heart.h"
#include "puzzle/flow/level_model.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Common::CanMinusUserHeart;
using Tavol::Common::GlobalConfigFunc;
using Tavol::Common::LevelModel;

struct HeartCase {
    const char* name;
    int levelAboveProtect;  // the level number minus the protect-heart level
    int effectiveSteps;
    int usedProp;  // a prop used in this level (0: none)
    bool expected;
    bool screenClosed = false;  // the level was won or left for the hall
};

class CanMinusUserHeartTest : public ::testing::TestWithParam<HeartCase> {
protected:
    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<LevelModel>(); }};
};

TEST_P(CanMinusUserHeartTest, OnlyAnActedLevelAboveTheProtectedOnesCosts) {
    const HeartCase& c = GetParam();
    const int protect = GlobalConfigFunc::instance().GetProtectHeartLevel();
    LevelModel& level = world.Model<LevelModel>();
    level.SetLevelNum(protect + c.levelAboveProtect);
    level.SetEffectiveStep(c.effectiveSteps);
    if (c.usedProp != 0) level.SetPropUseThisLevelCount(c.usedProp, 1);
    level.SetLevelEndTime(1000);  // the last level's screen closed
    level.SetLevelStartTime(1200);
    if (c.screenClosed) level.SetLevelEndTime(1300);

    EXPECT_EQ(world.SendQuery(CanMinusUserHeart{}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanMinusUserHeartTest,
                         ::testing::Values(HeartCase{"ScrewMovedAbove", 1, 3, 0, true},
                                           HeartCase{"ScrewMovedAtProtect", 0, 3, 0, false},
                                           HeartCase{"UntouchedAbove", 1, 0, 0, false},
                                           HeartCase{"ExtraHoleAbove", 5, 0, 1003, true},
                                           HeartCase{"HammerAbove", 5, 0, 1004, true},
                                           HeartCase{"ToolboxAbove", 5, 0, 1005, true},
                                           HeartCase{"OtherPropAbove", 5, 0, 1001, false},
                                           HeartCase{"HammerBelow", -1, 0, 1004, false},
                                           // A won level keeps its steps for the reports, but it is over.
                                           HeartCase{"ScrewMovedInAWonLevel", 1, 3, 0, false, true},
                                           HeartCase{"HammerInAWonLevel", 5, 0, 1004, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
