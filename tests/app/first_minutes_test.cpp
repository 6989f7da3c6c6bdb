// A new player's first minutes, from a fresh profile through the real
// start-up and taps where things are drawn: the first vehicle drives in, its
// arrival dialogue is skipped, and the tutorial points at the hall's refit
// button and then at the first step's row. The player holds no wrench tokens
// yet, so the guided tap on that row must buy the step, not open the
// "Not enough wrenches" panel. Back from the first won level the tutorial
// lights the next step's row where that row ends up.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "garage/data/truck_model.h"
#include "garage/panels/truck_refit_panel.h"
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
    // The open guide step, once it shows its hand (past its delay).
    GuidePanel* ShownGuide() {
        auto* guide = UIKit::GetPanel<GuidePanel>(TemplateRes::GUIDE_PANEL);
        return guide && !guide->IsWaitingForDelay() && guide->mGuidePanelData ? guide : nullptr;
    }
    // Skips the dialogue and taps what each guide step points at until done().
    void FollowTheGuideUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 60 * 40 && !done(); ++frame) {
            h.StepFrame();
            if (frame % 10 != 0) continue;
            SkipTheStory();
            GuidePanel* guide = ShownGuide();
            if (!guide) continue;
            for (const auto& button : guide->mGuidePanelData->allBtn)
                if (ScaleAniBtn* b = button.Get(); b && OnTop(b->GetGameObject(), TapPosOf(b->GetGameObject()))) {
                    h.Tap(TapPosOf(b->GetGameObject()));
                    break;
                }
        }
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

// The first won level sends the player back to the garage with a step
// affordable: the refit panel opens by itself and flies the first bought row
// up to its bar while the rows below move up into its place. The tutorial
// then lifts the next step's refit button onto its dim layer; lifted before
// the rows had settled, it stayed a row too low, over the wrong step, with
// the next step's own row showing the bought mark where its button was.
TEST_F(FirstMinutesTest, AfterTheFirstWinTheGuideLightsTheNextStepWhereItsRowEndsUp) {
    Boot();
    ASSERT_TRUE(ReachHall());
    FollowTheGuideUntil([this] { return Completed("1002") && StepBought(1); });
    ASSERT_TRUE(StepBought(1));
    ASSERT_TRUE(WinALevelAndGoHome());

    auto lit = [this]() -> ScaleAniBtn* {
        GuidePanel* guide = ShownGuide();
        if (!guide || guide->mGuidePanelData->guideId != GuideConst::GUIDE_1004 || guide->mGuidePanelData->allBtn.empty())
            return nullptr;
        return guide->mGuidePanelData->allBtn.front().Get();
    };
    ASSERT_TRUE(StepUntil([&] {
        SkipTheStory();
        return lit() != nullptr;
    }, 60 * 20)) << "no guide on the refit panel after the win" << OpenPanels();
    h.StepSeconds(1.5);  // whatever still moves has stopped
    ASSERT_NE(Refit(), nullptr);
    ASSERT_NE(lit(), nullptr);
    const TruckRefitPanelContentItem* next = nullptr;
    for (const TruckRefitPanelContentItem* row : Refit()->RefitContentItems)
        if (row->StepIndex() == 2 && row->GetGameObject().ActiveInHierarchy()) next = row;
    ASSERT_NE(next, nullptr) << "the next step's row is not shown";
    const glm::vec2 button = TapPosOf(lit()->GetGameObject());
    const glm::vec2 name = TapPosOf(next->name->GetGameObject());
    const float halfRow = next->ctn_content->GetRectTransform()->Size().y / 2;
    EXPECT_LT(std::abs(button.y - name.y), halfRow)
        << "the lit button is at y " << button.y << ", the next step's row at " << name.y;

    // The player taps what is lit: the next step is bought.
    h.Tap(button);
    EXPECT_TRUE(StepUntil([this] { return StepBought(2); }, 60 * 5)) << "the lit button did not buy the next step";
}

}  // namespace
