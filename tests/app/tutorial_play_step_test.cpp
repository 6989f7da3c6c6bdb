// The tutorial's Play step after the wheel step's dialogue, from a real
// start-up and taps: the dialogue makes the step pending while a refit is
// under way and the hall's buttons are hidden; it must point at Play once
// the hall shows them again, and end when Play is pressed. A step left
// pending unseen holds back every pop-up of the hall for good.
#include <gtest/gtest.h>

#include <string>

#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "hall/guide_manager.h"
#include "hall/guide_model.h"
#include "hall/guide_panel.h"
#include "hall/pop_panel_schedule.h"
#include "puzzle/flow/game_data_model.h"
#include "tests/app/start_up_fixture.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;

class TutorialPlayStepTest : public HallPlayerFixture {
protected:
    GuidePanel* Guide() { return UIKit::GetPanel<GuidePanel>(TemplateRes::GUIDE_PANEL); }
};

TEST_F(TutorialPlayStepTest, AfterTheWheelStepsDialogueTheTutorialPointsAtPlay) {
    // The first step whose completion tells a story that leads to Play.
    const TruckTables tables = TruckFunc::Instance()->Tables();
    int storyStep = 0;
    for (const auto& [id, row] : tables.step.data.at(1))
        if (!storyStep && row.StoryID == "10002") storyStep = id;
    ASSERT_NE(storyStep, 0) << "vehicle 1 has a step with the dialogue 10002";
    PlayerAt(storyStep + 1);
    // The tutorial's switch stays on, as for every player (nothing turns it off).
    Game()->GetModel<GuideModel>()->isShowGuide.Value(true);
    VehicleOneBoughtBefore(storyStep);
    Game()->GetModel<GameDataModel>()->SavePropCount(
        PropID::WrenchToken, TruckFunc::Instance()->GetCoinRequireByTruckIdAndBuildId(1, storyStep));
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());

    ASSERT_TRUE(BuyStep(storyStep));
    if (StepUntil([this] { return Choice() != nullptr; }, 30)) {
        // The step's options: the player keeps the first.
        ASSERT_TRUE(TapUntil(TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL, "ctn_operation/btn_confirm",
                             [this] { return Choice() == nullptr; }));
    }
    ASSERT_TRUE(StepUntil([this] { return UIKit::GetPanel(TemplateRes::STORY_PANEL) != nullptr; }, 60 * 20))
        << "the step's dialogue never opened";
    ASSERT_TRUE(TapUntil(TemplateRes::STORY_PANEL, "btn_skip",
                         [] { return UIKit::GetPanel(TemplateRes::STORY_PANEL) == nullptr; }));
    EXPECT_EQ(Game()->GetModel<GuideModel>()->curGuideId.Value(), GuideConst::GUIDE_1003);

    // The player closes the refit panel; the hall shows its buttons again.
    ASSERT_TRUE(StepUntil([this] {
        if (Engine::GameObject* close = Refit() ? Refit()->GetGameObject().Find("Frame/btn_close") : nullptr;
            close && close->ActiveInHierarchy() && OnTop(*close, TapPosOf(*close)))
            h.Tap(TapPosOf(*close));
        return Guide() != nullptr;
    }, 60 * 20)) << "the tutorial never pointed at Play" << OpenPanels();
    ASSERT_TRUE(StepUntil([this] { return Guide() && !Guide()->IsWaitingForDelay(); }, 120));
    ASSERT_EQ(Guide()->mGuidePanelData->guideId, GuideConst::GUIDE_1003);
    ASSERT_EQ(Guide()->mGuidePanelData->allBtn.size(), 1u);
    ScaleAniBtn* play = Guide()->mGuidePanelData->allBtn[0].Get();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetGameObject().Name(), "btn_play");

    // Pressing it starts a level and ends the step: the hall's pop-ups run again.
    ASSERT_TRUE(StepUntil([&] {
        if (Guide() && OnTop(play->GetGameObject(), TapPosOf(play->GetGameObject()))) h.Tap(TapPosOf(play->GetGameObject()));
        return PlayingScreen() != nullptr;
    }, 60 * 10)) << "Play under the tutorial started no level";
    EXPECT_FALSE(Game()->SendQuery(CheckIsHaveGuideNeedShow{}));
}

}  // namespace
