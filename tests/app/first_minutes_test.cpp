// A new player's first minutes, from a fresh profile through the real
// start-up and taps where things are drawn: the first vehicle drives in, its
// arrival dialogue is skipped, and the tutorial points at the hall's refit
// button and then at the first step's row. The player holds no wrench tokens
// yet, so the guided tap on that row must buy the step, not open the
// "Not enough wrenches" panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/truck_model.h"
#include "hall/guide_model.h"
#include "hall/guide_panel.h"
#include "puzzle/flow/level_queries.h"
#include "tests/app/start_up_fixture.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;

class FirstMinutesTest : public HallPlayerFixture {
protected:
    bool Completed(const std::string& step) {
        const auto& done = Game()->GetModel<GuideModel>()->completeGuideMap;
        const auto found = done.find(step);
        return found != done.end() && found->second;
    }
    bool StepBought(int step) {
        TruckPerVehicleData* record = Game()->GetModel<TruckModel>()->GetVehicle(1);
        const TruckPerStepData* s = record ? record->truckPerStepDatasDic.Find(step) : nullptr;
        return s && s->isFinished;
    }
};

TEST_F(FirstMinutesTest, TheFirstGuidedRefitTapBuysTheFirstStep) {
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_EQ(Game()->SendQuery(GetWrenchTokenCountQuery{}), 0) << "a new player holds no wrench tokens";

    // The player skips the dialogue and taps what each guide step points at.
    std::vector<std::string> guided;
    bool notEnough = false;
    for (int frame = 0; frame < 60 * 40 && !(Completed("1002") && StepBought(1)) && !notEnough; ++frame) {
        h.StepFrame();
        notEnough = UIKit::GetPanel(TemplateRes::WRENCH_TOKEN_NOT_ENOUGH_PANEL) != nullptr;
        if (Tavol::Framework::UIPanel* story = UIKit::GetPanel(TemplateRes::STORY_PANEL)) {
            Engine::GameObject* skip = story->GetGameObject().Find("btn_skip");
            if (skip && skip->ActiveInHierarchy() && OnTop(*skip, TapPosOf(*skip)) && frame % 10 == 0)
                h.Tap(TapPosOf(*skip));
            continue;
        }
        auto* guide = UIKit::GetPanel<GuidePanel>(TemplateRes::GUIDE_PANEL);
        if (!guide || guide->IsWaitingForDelay() || !guide->mGuidePanelData || frame % 10 != 0) continue;
        for (const auto& button : guide->mGuidePanelData->allBtn) {
            ScaleAniBtn* b = button.Get();
            if (!b || !b->GetGameObject().ActiveInHierarchy() || !OnTop(b->GetGameObject(), TapPosOf(b->GetGameObject())))
                continue;
            if (guided.empty() || guided.back() != guide->mGuidePanelData->guideId)
                guided.push_back(guide->mGuidePanelData->guideId);
            h.Tap(TapPosOf(b->GetGameObject()));
            break;
        }
    }
    EXPECT_FALSE(notEnough) << "the guided tap opened \"Not enough wrenches\"";
    EXPECT_EQ(guided, (std::vector<std::string>{"1001", "1002"}));
    EXPECT_TRUE(Completed("1001"));
    EXPECT_TRUE(Completed("1002"));
    EXPECT_TRUE(StepBought(1)) << "the first step was not bought";
    EXPECT_EQ(Game()->GetModel<GuideModel>()->curGuideId.Value(), "1003") << "next the tutorial points at Play";
}

}  // namespace
