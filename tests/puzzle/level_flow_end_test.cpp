// A level played to its ends on the stepped clock, with the real panels: a
// loss for want of free holes revived for coins, the win paid as pending
// counts that land after their fly-in, the multiplier through the desktop ad
// stand-in, the next level; a give-up, the fail panel and the replay that
// costs a heart; a timed level that runs out and gets half its time back.
#include <gtest/gtest.h>

#include <string>

#include "services/web_events.h"
#include "puzzle/flow/level_flow_events.h"
#include "services/sdk/desktop_ad_sdk.h"
#include "tests/puzzle/level_flow_fixture.h"

namespace LevelFlowTest {
namespace {

using namespace Tavol::Common;

class LevelFlow : public LevelFlowFixture {};

TEST_F(LevelFlow, ALossForWantOfHolesIsRevivedForCoinsAndTheBoardIsJudgedAgain) {
    StartWith(3, 2);
    Data().SavePropCount(PropID::CoinId, 200);
    StartLevel();
    ASSERT_NE(Screen(), nullptr);
    auto reviveReports = Record<WebLevelReviveReportEvent>();

    FillFreeHoles();
    Step(1);
    GameRevivePanel* revive = Revive();
    ASSERT_NE(revive, nullptr);
    EXPECT_EQ(revive->FailType, GameFailType::NoFreeHoleFail);
    EXPECT_EQ(revive->CoinText->GetText(), "150");
    EXPECT_EQ(revive->IconPath(), "common/texture/revive/revive_no_free_hole.png");
    EXPECT_EQ(revive->DesText->GetText(), "All holes are full. Add more holes and keep playing?");
    EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), 1);  // the level's clock stands still
    EXPECT_EQ(Level().GetHoleFailThisLevelCount(), 1);
    EXPECT_EQ(reviveReports->size(), 1u);

    revive->OnClickKeep();
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 50);
    EXPECT_EQ(mBoard.freeHoles, 7);  // the configured two more holes
    StepSeconds(1.0);
    // Judged again once the panel had closed: the new holes are empty, so
    // the level goes on with nothing more counted.
    EXPECT_EQ(Revive(), nullptr);
    EXPECT_FALSE(mJudge->IsWaitingForRevivePanel());
    EXPECT_EQ(Level().GetHoleFailThisLevelCount(), 1);
    EXPECT_EQ(reviveReports->size(), 1u);
    EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), 0);
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(LevelFlow, AReviveWithoutEnoughCoinsOpensTheShopAndChargesNothing) {
    StartWith(3, 2);
    Data().SavePropCount(PropID::CoinId, 149);
    StartLevel();
    FillFreeHoles();
    Step(1);
    ASSERT_NE(Revive(), nullptr);
    Revive()->OnClickKeep();
    Step(1);
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 149);
    EXPECT_EQ(mBoard.freeHoles, 5);
    EXPECT_EQ(UIKit::Stack().GetCount(), 1u);  // the revive panel waits behind the shop
}

TEST_F(LevelFlow, TheWinPaysPendingCountsThatLandAfterTheirFlyInThenTheMultiplierThenTheNextLevel) {
    StartWith(5, 2);
    Data().SavePropCount(PropID::CoinId, 100);
    Data().SavePropCount(PropID::WrenchToken, 0);
    StartLevel();

    Arch().SendCommand(GameVictoryCommand());
    Step(1);
    GameVictoryPanel* victory = Victory();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(victory->LevelText->GetText(), "Level 2");
    ASSERT_EQ(victory->RateTextList.size(), 7u);
    EXPECT_EQ(victory->RateTextList[0]->GetText(), "x1.5");
    EXPECT_EQ(victory->RateTextList[3]->GetText(), "x3.0");

    // The wrench tokens count at once but land only after the wrench's flight.
    EXPECT_EQ(Data().GetPropCount(PropID::WrenchToken), 10);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::WrenchToken), 0);
    StepSeconds(1.5);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::WrenchToken), 0);
    StepSeconds(0.5);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::WrenchToken), 10);
    EXPECT_TRUE(victory->ctn_victoryComponent->ActiveSelf());
    EXPECT_EQ(victory->text_singleCoin->GetText(), "10");

    StepSeconds(1.5);  // the feature bar fills; the pointer swings
    ASSERT_TRUE(victory->BarCanMove);
    EXPECT_LT(victory->BarCurAngle, 60.0f);

    // Pressed over x3.0; the pointer keeps swinging while the ad plays.
    victory->BarCurAngle = 0.0f;
    victory->StepPointer(0.0f);
    ASSERT_FLOAT_EQ(victory->ResultRate, 3.0f);
    victory->OnClickDoubleCoin();
    Step(2);
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 100);  // nothing before the reward
    StepSeconds(Tavol::Sdk::DesktopAdSdk::kDefaultPlaceholderSeconds + 0.5);
    EXPECT_EQ(Report().rewardGameVictoryMulti.Value(), 1);
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 130);
    EXPECT_FALSE(victory->BarCanMove);

    // The coins fly, land, and the next level starts (level 3: no reason to go home).
    StepSeconds(3.0);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::CoinId), 130);
    EXPECT_EQ(Victory(), nullptr);
    EXPECT_NE(Screen(), nullptr);
    EXPECT_EQ(Level().GetLevelNum(), 3);
    EXPECT_EQ(Level().GetEnterGameType(), EnterGameType::VictoryPlay);
}

TEST_F(LevelFlow, PlainCoinsFlyInAndGoingHomeSendsASecondLevelEndReport) {
    StartWith(5, 2);
    Data().SavePropCount(PropID::CoinId, 0);
    StartLevel();
    std::vector<ExitGameType> endReports;  // the exit type each report reads
    auto handle = Arch().RegisterEvent<WebLevelEndReportEvent>(
        [&](const WebLevelEndReportEvent&) { endReports.push_back(Level().GetExitGameType()); });
    Arch().SendCommand(GameVictoryCommand());
    StepSeconds(4.0);
    ASSERT_NE(Victory(), nullptr);
    EXPECT_EQ(endReports, std::vector<ExitGameType>{ExitGameType::Win});

    Victory()->OnClickSingleCoin();
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 10);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::CoinId), 0);
    Victory()->OnClickDoubleCoin();  // blocked once paid
    Victory()->OnClickGoHome();
    StepSeconds(3.0);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::CoinId), 10);
    EXPECT_EQ(endReports, (std::vector<ExitGameType>{ExitGameType::Win, ExitGameType::GoHome}));
    handle.UnRegister();
}

TEST_F(LevelFlow, GivingUpLeadsToTheFailPanelWhoseRetrySpendsAHeartAndReplays) {
    StartWith(3, 2);
    Data().SavePropCount(PropID::HeartId, 5);
    StartLevel();
    FillFreeHoles();
    Step(1);
    ASSERT_NE(Revive(), nullptr);

    Revive()->OnClickGiveUp();
    Step(1);
    GameFailPanel* fail = Fail();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(Revive(), nullptr);
    EXPECT_EQ(UIKit::Stack().GetCount(), 1u);
    EXPECT_EQ(fail->mEntryType, GameFailPanelEntryType::GiveUp);
    EXPECT_EQ(fail->Btn_text->GetText(), "Try again");
    EXPECT_EQ(fail->Title_text->GetText(), "Level 2");
    EXPECT_EQ(fail->IconPath(), "common/texture/pop/break_heart.png");

    // A second failure of the frozen board is the same loss.
    Arch().SendCommand(GameFailCommand(GameFailType::NailBoomFail));
    EXPECT_EQ(Level().GetGamePlayFailThisLevelCount(), 0);

    const int failsToday = Level().TodayGameFailCount.Value();
    fail->OnClickRetry();
    Step(30);
    EXPECT_EQ(Data().GetPropCount(PropID::HeartId), 4);
    EXPECT_EQ(Level().TodayGameFailCount.Value(), failsToday + 1);
    EXPECT_EQ(Fail(), nullptr);
    EXPECT_EQ(UIKit::Stack().GetCount(), 0u);
    EXPECT_NE(Screen(), nullptr);
    EXPECT_EQ(Level().GetLevelNum(), 2);
    EXPECT_EQ(Level().GetEnterGameType(), EnterGameType::FailReplay);
    EXPECT_EQ(Level().GetHoleFailThisLevelCount(), 0);  // a new play
    EXPECT_EQ(mBoard.parked, 0);
}

TEST_F(LevelFlow, ARetryRefusedForWantOfAHeartLeavesThePanelAndTheLevelAsTheyWere) {
    StartWith(3, 2);
    Data().SavePropCount(PropID::HeartId, 0);
    StartLevel();
    FillFreeHoles();
    Step(1);
    ASSERT_NE(Revive(), nullptr);
    Revive()->OnClickRetry();
    Step(30);
    EXPECT_NE(Revive(), nullptr);
    EXPECT_EQ(Level().GetHoleFailThisLevelCount(), 1);
    EXPECT_EQ(Level().GetExitGameType(), ExitGameType::FailHole);
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(LevelFlow, ATimedLevelThatRunsOutFailsWithTheClockAndTheReviveGivesHalfTheTimeBack) {
    StartWith(3, 2, {0, 40, 0});
    Data().SavePropCount(PropID::CoinId, 100);
    StartLevel();
    ASSERT_NE(Screen(), nullptr);
    Level().IsUserHasOperation.Value(true);  // the clock runs from the first move
    StepSeconds(42.0);
    GameRevivePanel* revive = Revive();
    ASSERT_NE(revive, nullptr);
    EXPECT_EQ(revive->FailType, GameFailType::TimeOutFail);
    EXPECT_EQ(revive->CoinText->GetText(), "100");
    EXPECT_EQ(Level().GetExitGameType(), ExitGameType::FailMethod);

    revive->OnClickKeep();
    StepSeconds(1.0);
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 0);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->MaxLimitTimeSeconds(), 40);
    EXPECT_NEAR(Screen()->CurLimitTimeSeconds(), 20, 1);
}

}  // namespace
}  // namespace LevelFlowTest
