// Where a won level leads, from a real start-up: the victory counts into
// today's levels advanced (which the rate-us prompt reads), and past the early
// levels the coin button takes a player who can pay a refit step back to the
// garage, whose refit panel opens, unless that player has just closed the refit
// panel with a step still affordable: then the next level starts at once.
#include <gtest/gtest.h>

#include <string>

#include "app/user_model.h"
#include "engine/platform/kv_store.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/data/truck_queries.h"
#include "garage/panels/truck_refit_panel.h"
#include "hall/guide_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/panels/game_victory_panel.h"
#include "tests/app/start_up_fixture.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;

class VictoryWayOnTest : public HallPlayerFixture {
protected:
    UserModel& User() { return *Game()->GetModel<UserModel>(); }

    // Plays the level on the board to its win and waits for the victory
    // panel's buttons.
    ::testing::AssertionResult WinTheLevelOnTheBoard() {
        if (!StepUntil([this] { return Board() && !Board()->Logical().AllGameNail().empty(); }, 600))
            return ::testing::AssertionFailure() << "no board was built";
        h.StepFrames(2);
        PlayToTheEnd();
        if (!Board()->IsVictory())
            return ::testing::AssertionFailure() << "the level was not won (fail type "
                                                 << static_cast<int>(Board()->LastFailType()) << ")";
        if (!StepUntil([this] { return Victory() && Victory()->ctn_btn && Victory()->ctn_btn->ActiveInHierarchy(); },
                       60 * 20))
            return ::testing::AssertionFailure() << "no victory panel";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(VictoryWayOnTest, AWinThatMovesTheLevelOnCountsIntoTodaysLevelsAdvanced) {
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_EQ(User().dailyPushLevelCount.Value(), 0);
    ASSERT_TRUE(WinALevel());
    EXPECT_EQ(Levels()->GetLevelNum(), 2);
    EXPECT_EQ(User().dailyPushLevelCount.Value(), 1);
    ASSERT_TRUE(WinALevel());
    EXPECT_EQ(User().dailyPushLevelCount.Value(), 2);
    // Stored, so a restart later today keeps counting from here.
    EXPECT_EQ(Engine::Prefs().GetInt("DailyPushLevelCount", 0), 2);
}

struct WayOnCase {
    const char* name;
    // Off once the player closed the refit panel with a step still affordable.
    bool helpReturnHall;
    bool backToTheGarage;
};

class VictoryWayOnPastTheEarlyLevels : public VictoryWayOnTest, public ::testing::WithParamInterface<WayOnCase> {};

TEST_P(VictoryWayOnPastTheEarlyLevels, AnAffordableRefitStepTakesThePlayerBackToTheGarage) {
    const WayOnCase& c = GetParam();
    constexpr int kLevel = 12;  // past "begin_to_return_hall" (10), so no fixed return
    PlayerAt(kLevel);
    // A device on the A/B side whose wins do not all lead back to the hall.
    User().DevicePlan = DevicePlan::planA;
    User().DevicePlan2 = DevicePlan2::planA;
    User().SaveDevicePlan(1);
    User().SaveDevicePlan(2);
    ASSERT_FALSE(Game()->SendQuery(IsNeedToReturnHallAfterVictoryABTestQuery{}));
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    // The arrival dialogue left its tutorial step pending (the tutorial is
    // off here): the player is past it.
    Game()->GetModel<GuideModel>()->curGuideId.Value("");
    GameDataModel& data = *Game()->GetModel<GameDataModel>();
    data.SavePropCount(PropID::WrenchToken, 100000);
    data.IsHelpPlayerReturnHall.Value(c.helpReturnHall);
    ASSERT_TRUE(TapPlay());
    ASSERT_TRUE(WinTheLevelOnTheBoard());
    ASSERT_TRUE(Game()->SendQuery(TruckDataQueryIsHaveStepCanRefitQuery{}));

    Engine::GameObject* collect = Victory()->ctn_btn->Find("btn_single_coin");
    ASSERT_NE(collect, nullptr);
    ASSERT_TRUE(StepUntil([&] {
        if (Victory() && collect->ActiveInHierarchy() && OnTop(*collect, TapPosOf(*collect))) h.Tap(TapPosOf(*collect));
        return Victory() == nullptr;
    }, 60 * 20)) << "the coin button never led on";

    if (c.backToTheGarage) {
        ASSERT_TRUE(StepUntil([] { return UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL) != nullptr; }, 60 * 30))
            << "the hall opened no refit panel" << OpenPanels() << " level " << Levels()->GetLevelNum();
        ASSERT_NE(MainPanel(), nullptr);
        EXPECT_EQ(Levels()->GetLevelNum(), kLevel + 1);
    } else {
        ASSERT_TRUE(StepUntil([this] { return PlayingScreen() != nullptr && !Board()->Logical().AllGameNail().empty(); },
                              60 * 20))
            << "the next level did not start";
        EXPECT_EQ(MainPanel(), nullptr) << "straight on, without the hall";
        EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL), nullptr);
    }
}

const WayOnCase kWayOnCases[] = {
    {"HelpOn", true, true},
    {"HelpOffAfterTheRefitPanelWasClosed", false, false},
};

INSTANTIATE_TEST_SUITE_P(Refit, VictoryWayOnPastTheEarlyLevels, ::testing::ValuesIn(kWayOnCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
