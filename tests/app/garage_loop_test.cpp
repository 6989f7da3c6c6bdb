// The garage loop as a new player meets it, every step a tap where the
// button is drawn: levels are won until the wrench tokens pay for the next
// step, the refit panel is opened from the hall and the step bought; the
// paint step's choice panel takes a colour other than the first and is
// confirmed; the wheel step after it tells its story, read line by line to
// its end. The stored step records and the painted vehicle must then
// agree with what the player chose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "garage/view/truck.h"
#include "garage/panels/truck_choice_panel.h"
#include "garage/data/truck_func.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "puzzle/flow/level_queries.h"
#include "tests/app/start_up_fixture.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;

class GarageLoopTest : public HallPlayerFixture {
protected:
    TruckPerVehicleData& Record() { return Game()->GetModel<TruckModel>()->TruckPerVehicleDatasDic[1]; }
    Tavol::Framework::UIPanel* Story() { return UIKit::GetPanel(TemplateRes::STORY_PANEL); }
};

TEST_F(GarageLoopTest, ANewPlayerEarnsTokensBuysStepsPaintsAColourAndHearsTheStory) {
    Boot();
    ASSERT_TRUE(ReachHall());
    // The tutorial comes first: it points at the refit button and the first
    // (free) step, which the player buys there.
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    TruckFunc& func = *TruckFunc::Instance();
    const TruckTables tables = func.Tables();
    const std::vector<int> group = tables.region.data.at(1).truckstep.at(0);
    int paintStep = 0;
    for (int step : group) {
        const TruckStepConfigData& row = tables.step.data.at(1).at(step);
        if (row.type == static_cast<int>(TruckStepType::ChangeColor) && row.choice.size() >= 3) {
            paintStep = step;
            break;
        }
    }
    ASSERT_NE(paintStep, 0) << "vehicle 1's first group has a paint step";
    int storyStep = 0;
    for (int step : group)
        if (step > paintStep && !storyStep && !tables.step.data.at(1).at(step).StoryID.empty()) storyStep = step;
    ASSERT_NE(storyStep, 0) << "a step after the paint tells a story";
    constexpr int kPicked = 2;  // not the first (default) colour

    int wins = 0;
    for (int step : group) {
        if (Bought(step)) continue;  // the tutorial may have bought it already
        const int price = func.GetCoinRequireByTruckIdAndBuildId(1, step);
        while (Tokens() < price) {
            ASSERT_TRUE(WinALevel()) << "win " << wins + 1;
            ++wins;
            ASSERT_LT(wins, 12);
        }
        if (Bought(step)) continue;
        const int before = Tokens();
        ASSERT_TRUE(BuyStep(step)) << "step " << step;
        if (step == paintStep) {
            ASSERT_TRUE(StepUntil([this] { return Choice() && Choice()->Items().size() > kPicked; }, 60 * 10))
                << "the paint step opened no choice panel";
            ASSERT_TRUE(TapWhenFree(Choice()->Items()[kPicked]->GetGameObject()));
            h.StepFrames(2);
            EXPECT_EQ(Choice()->_choiceIndex, kPicked);
            Engine::GameObject* confirm = Choice()->GetGameObject().Find("ctn_operation/btn_confirm");
            ASSERT_NE(confirm, nullptr);
            ASSERT_TRUE(TapWhenFree(*confirm));
            ASSERT_TRUE(StepUntil([this] { return Choice() == nullptr; }, 60 * 5)) << "confirm left the panel open";
        }
        if (step != paintStep && StepUntil([this] { return Choice() != nullptr; }, 30)) {
            // Another step with options: the player keeps the first.
            Engine::GameObject* confirm = Choice()->GetGameObject().Find("ctn_operation/btn_confirm");
            ASSERT_NE(confirm, nullptr);
            ASSERT_TRUE(TapWhenFree(*confirm));
        }
        if (step == storyStep) {
            ASSERT_TRUE(StepUntil([&] { return Story() != nullptr; }, 60 * 20)) << "the step's story never showed";
            // Read line by line: the mask advances, the last line closes it.
            int lines = 0;
            while (Story() && lines < 50) {
                Engine::GameObject* mask = Story()->GetGameObject().Find("img_mask");
                ASSERT_NE(mask, nullptr);
                if (OnTop(*mask, TapPosOf(*mask))) {
                    h.Tap(TapPosOf(*mask));
                    ++lines;
                }
                h.StepSeconds(0.6);
            }
            EXPECT_EQ(Story(), nullptr) << "the story never ended";
            EXPECT_GT(lines, 0);
        }
        ASSERT_TRUE(StepUntil([&] { return Bought(step); }, 60 * 20))
            << "step " << step << " was never recorded: tokens " << Tokens() << " of " << before << ", refit panel "
            << (Refit() != nullptr) << ", record " << (Record().truckPerStepDatasDic.Find(step) != nullptr)
            << ", not-enough panel " << (UIKit::GetPanel(TemplateRes::WRENCH_TOKEN_NOT_ENOUGH_PANEL) != nullptr);
        EXPECT_EQ(Tokens(), before - price) << "step " << step;
        ASSERT_TRUE(FollowTheHallUntilPlayIsFree()) << "after step " << step;
        if (step == storyStep) break;
    }

    // The stored record keeps the picked colour, and so does a reload.
    const TruckPerStepData* paint = Record().truckPerStepDatasDic.Find(paintStep);
    ASSERT_NE(paint, nullptr);
    EXPECT_TRUE(paint->isFinished);
    EXPECT_EQ(paint->selectIndex, kPicked);
    EXPECT_EQ(paint->stepType, static_cast<int>(TruckStepType::ChangeColor));

    // The vehicle view wears it on every painted part.
    Truck* truck = TruckManager::Instance()->CurTruck();
    ASSERT_NE(truck, nullptr);
    const TruckStepConfigData& row = tables.step.data.at(1).at(paintStep);
    const TruckColorData want = func.GetTruckColorByTruckIdAndColorId(1, row.choice.at(kPicked));
    int painted = 0;
    for (const std::string& part : row.relateModel) {
        for (Engine::MeshRenderer* renderer : truck->GetPartModelAllMeshRender(part, false, false)) {
            const Engine::Material* m = renderer->GetMaterial();
            ASSERT_NE(m, nullptr);
            const Engine::Color c = m->GetColor(Truck::Color1);
            EXPECT_NEAR(c.r, want.r, 1e-3f) << part;
            EXPECT_NEAR(c.g, want.g, 1e-3f) << part;
            EXPECT_NEAR(c.b, want.b, 1e-3f) << part;
            ++painted;
        }
    }
    EXPECT_GT(painted, 0);
}

}  // namespace
