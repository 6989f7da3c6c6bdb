// The refit panel from its template: the bar and rows it opens with, the
// completion animation of steps bought since it last showed, buying a step
// by its row, and closing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/rect_transform.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_events.h"
#include "garage/panels/truck_refit_panel.h"
#include "puzzle/flow/level_queries.h"
#include "resources/resource_paths.h"
#include "tests/garage/panels/garage_panel_fixture.h"
#include "ui/ui_kit.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

// --- The bar's count from the step records

struct ProgressCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores only.
    const char* name;
    std::vector<bool> animated;  // one bought step per entry, in buying order
    int done;
    float width;
    // Rounded down: one step of eight is 12.5 percent and is expected as 12.
    int percent;
};

class RefitProgressTest : public ::testing::TestWithParam<ProgressCase> {};

// Each entry becomes a finished step, and only the animated ones count towards the bar. With
// {true, true, false} that is 2 of 8, so 768 * 2 / 8 = 192 wide and 25 percent.
TEST_P(RefitProgressTest, TheLastBoughtStepCountsOnlyOnceAnimated) {
    const ProgressCase& c = GetParam();
    TruckPerVehicleData record;
    for (size_t i = 0; i < c.animated.size(); ++i) {
        TruckPerStepData step;
        // Step ids start at 1 while the loop starts at 0, and the same id serves as the key in the
        // record.
        step.buildId = static_cast<int>(i) + 1;
        step.isFinished = true;
        step.isUiAnimFinished = c.animated[i];
        record.truckPerStepDatasDic[step.buildId] = step;
    }
    // An empty list stands for a vehicle with no record at all, passed as null. The result must
    // then still carry the total of 8.
    const TruckRefitProgress p = ComputeTruckRefitProgress(c.animated.empty() ? nullptr : &record, 8, 768.0f);
    EXPECT_EQ(p.done, c.done);
    EXPECT_FLOAT_EQ(p.width, c.width);
    EXPECT_EQ(p.percent, c.percent);
    EXPECT_EQ(p.total, 8);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefitProgressTest,
                         ::testing::Values(ProgressCase{"NoRecord", {}, 0, 0.0f, 0},
                                           ProgressCase{"OneNotAnimated", {false}, 0, 0.0f, 0},
                                           ProgressCase{"OneAnimated", {true}, 1, 96.0f, 12},
                                           ProgressCase{"LastOfThreePending", {true, true, false}, 2, 192.0f, 25},
                                           // Counted once, when the display sequence flies it in.
                                           ProgressCase{"AnEarlierStepStillWaits", {false, true}, 1, 96.0f, 12},
                                           ProgressCase{"TwoWaiting", {true, false, false}, 1, 96.0f, 12},
                                           ProgressCase{"AllEightAnimated", {true, true, true, true, true, true, true, true},
                                                        8, 768.0f, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The panel

class RefitPanelTest : public GarageTesting::GaragePanelFixture {
protected:
    // Without a callback the panel gets an empty function, so most tests here also cover closing
    // with nothing to call.
    TruckRefitPanel* Open(TruckRefitPanelOpenType type = TruckRefitPanelOpenType::Unknown,
                          std::function<void()> onClose = {}) {
        auto data = std::make_shared<TruckRefitPanelData>();
        data->OpenType = type;
        data->CloseCallback = std::move(onClose);
        auto* panel = dynamic_cast<TruckRefitPanel*>(UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, UILevel::Panel,
                                                                      PanelOpenAction::Normal, "common.ab", data));
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Buys the step the way a finished step animation leaves it: recorded,
    // not yet animated in the panel.
    void Buy(int step) {
        // Tops the balance up when it is below 100, whatever the test granted before. A test that
        // compares balances must therefore read its starting value after calling Buy.
        Grant(Tokens() >= 100 ? 0 : 100);
        world->SendCommand(CompleteCurTruckStepCommand(step, 0, 0));
        // A fatal assertion leaves only this helper, not the test that called it; the test goes on
        // with the failure already recorded.
        ASSERT_NE(StepRecord(step), nullptr);
    }
    static float BarWidth(TruckRefitPanel& panel) { return panel.img_progressBar->SizeDelta().x; }
};

// The vehicle has four steps, shown in groups of two. With nothing bought, the first group is
// complete and no row has an animation waiting.
TEST_F(RefitPanelTest, AFreshVehicleShowsAnEmptyBarAndItsFirstGroupWithPrices) {
    TruckRefitPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    Engine::GameObject& object = panel->GetGameObject();
    EXPECT_EQ(panel->mRiftStepGroup, (std::vector<int>{1, 2}));
    EXPECT_EQ(panel->ShownSteps(), (std::vector<int>{1, 2}));
    EXPECT_EQ(TextAt(object, "Frame/ctn_progress/text_progress"), "0%");
    EXPECT_FLOAT_EQ(BarWidth(*panel), 0.0f);
    // The bar grows in width only; its height must stay as designed even at width 0.
    EXPECT_FLOAT_EQ(panel->img_progressBar->SizeDelta().y, 55.0f);
    EXPECT_EQ(TextAt(object, "Frame/text_title"), "Vehicle 1");
    // Rows are named by their place in the group, from 0, so item_0 is step 1 at 10 tokens and
    // item_1 is step 2 at 15.
    const std::string row = "Frame/Viewport/scrollContent/item_";
    EXPECT_EQ(TextAt(object, row + "0/ctn_content/buttonArea/btn_refit/price"), "10");
    EXPECT_EQ(TextAt(object, row + "1/ctn_content/buttonArea/btn_refit/price"), "15");
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_EQ(Blocks(), 0);
}

// Follows one row through its sequence: show clip, finish clip, fly-off, and then the growth of
// the bar. The waits between the checks are tied to the lengths of those phases, so a change of
// timing in the panel has to be matched here.
TEST_F(RefitPanelTest, AfterABuyTheBarLeavesTheStepOutUntilItsRowHasFlown) {
    Buy(1);
    TruckRefitPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    H().StepFrames(1);
    // 4 steps in all: the bought one is not counted yet, its row shows without its button.
    EXPECT_EQ(TextAt(panel->GetGameObject(), "Frame/ctn_progress/text_progress"), "0%");
    // A bought step stays in the list until its row has flown, so that there is something to
    // animate.
    EXPECT_EQ(panel->ShownSteps(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(panel->RefitContentItems[0]->Btn_refit()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->IsAnimating());
    EXPECT_EQ(Blocks(), 1);
    EXPECT_EQ(panel->RefitContentItems[0]->ani_refit->CurrentStateName(), TruckRefitPanelContentItem::kShowClip);

    H().StepSeconds(0.75);  // flash done, finish playing
    EXPECT_EQ(panel->RefitContentItems[0]->ani_refit->CurrentStateName(), TruckRefitPanelContentItem::kFinishClip);
    // The step is marked as animated at the end of the row's sequence, not when the sequence
    // starts.
    EXPECT_FALSE(StepRecord(1)->isUiAnimFinished);
    H().StepSeconds(0.7);  // finish, fly-off and the gap closed
    EXPECT_TRUE(StepRecord(1)->isUiAnimFinished);
    EXPECT_FALSE(panel->IsAnimating());
    // Input comes back when the row is done; the bar is still growing at this point, without a
    // block.
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(panel->ShownSteps(), (std::vector<int>{2}));
    EXPECT_EQ(panel->ani_refit->CurrentStateName(), TruckRefitPanel::kFlyClip);

    H().StepSeconds(1.1);  // the bar's growth
    EXPECT_EQ(TextAt(panel->GetGameObject(), "Frame/ctn_progress/text_progress"), "25%");
    // One step of four: 768 / 4 = 192, reached only when the growth has ended.
    EXPECT_NEAR(BarWidth(*panel), 192.0f, 0.01f);
    EXPECT_EQ(panel->nowProgressFinishedStepNumber, 1);
}

// The order of the animations follows the group, not the order of buying. Once the last row of the
// group has flown, the panel moves on to steps 3 and 4 by itself.
TEST_F(RefitPanelTest, TwoPendingRowsAnimateInGroupOrderAndTheNextGroupRisesIn) {
    Buy(2);
    Buy(1);  // bought later, but first in the group
    TruckRefitPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Long enough for the first row's sequence and too short for the second's, which shows that
    // they run one after the other.
    H().StepSeconds(1.4);
    EXPECT_TRUE(StepRecord(1)->isUiAnimFinished);
    EXPECT_FALSE(StepRecord(2)->isUiAnimFinished);
    // Stops on the very frame the animation ends, because the next checks want the new group at
    // the start of its slide. The limit of 120 frames turns an animation that never ends into a
    // failed check instead of a hang.
    for (int frame = 0; frame < 120 && panel->IsAnimating(); ++frame) H().StepFrames(1);
    EXPECT_TRUE(StepRecord(2)->isUiAnimFinished);
    EXPECT_FALSE(panel->IsAnimating());
    // The whole group is done and its last row flew: the next group slides up from below.
    EXPECT_EQ(panel->mRiftStepGroup, (std::vector<int>{3, 4}));
    EXPECT_EQ(panel->ShownSteps(), (std::vector<int>{3, 4}));
    // The slide starts 500 below the resting place and has reached 0 after a further 0.6 s.
    EXPECT_NEAR(panel->scrollContent->GetTransform().LocalPosition().y, -500.0f, 0.01f);
    H().StepSeconds(0.6);
    EXPECT_NEAR(panel->scrollContent->GetTransform().LocalPosition().y, 0.0f, 0.01f);
    H().StepSeconds(1.0);
    // Two of four steps, each counted once.
    EXPECT_EQ(TextAt(panel->GetGameObject(), "Frame/ctn_progress/text_progress"), "50%");
}

struct PriceCase {
    const char* name;
    int tokens;
    bool buys;
};

// The panel fixture already derives from the test base class, so the parameter comes in through
// the interface class; TestWithParam would bring in a second test base.
class RefitPriceTest : public RefitPanelTest, public ::testing::WithParamInterface<PriceCase> {};

// Step 1 costs 10. A purchase closes the panel and records the step; one token short opens the
// notice instead and leaves panel, record and balance as they were.
TEST_P(RefitPriceTest, ARowBuysWhenTheTokensCoverThePrice) {
    const PriceCase& c = GetParam();
    Grant(c.tokens);
    TruckRefitPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    Click(panel->GetGameObject(), "Frame/Viewport/scrollContent/item_0/ctn_content/buttonArea/btn_refit");
    H().StepSeconds(0.1);
    H().StepFrames(2);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::WRENCH_TOKEN_NOT_ENOUGH_PANEL) != nullptr, !c.buys);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL) == nullptr, c.buys);
    EXPECT_EQ(StepRecord(1) != nullptr, c.buys);
    // With 10 tokens 0 remain, with 40 there are 30, and the refused case keeps its 9.
    EXPECT_EQ(Tokens(), c.buys ? c.tokens - 10 : c.tokens);
    // The purchase's block is given back 500 ms after the flight, although
    // the row that raised it has gone with its panel.
    H().StepSeconds(0.6);
    EXPECT_EQ(Blocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefitPriceTest,
                         ::testing::Values(PriceCase{"ExactPrice", 10, true}, PriceCase{"OneShort", 9, false},
                                           PriceCase{"Plenty", 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// For a step with options, the row only leads on to the choice panel; tokens are spent on
// confirming there.
TEST_F(RefitPanelTest, AChoiceRowOpensTheChoicePanelInsteadOfBuying) {
    Grant(15);
    Buy(1);
    // Marking step 1 as animated takes its row away before the panel opens, so no animation or
    // block gets in the way and step 2 is the only row shown.
    world->SendCommand(SetStepIsUiAnimFinishedCommand(1, true));
    // Read after Buy, which changes the balance itself.
    const int before = Tokens();
    TruckRefitPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    ASSERT_EQ(panel->ShownSteps(), (std::vector<int>{2}));
    // Items are indexed by place in the group, not among the rows shown: step 2 is item 1 even
    // though it is the only one visible.
    panel->FlyWrenchToken(*panel->RefitContentItems[1]);
    H().StepFrames(2);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL), nullptr);
    EXPECT_NE(UIKit::GetPanel(TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL), nullptr);
    EXPECT_EQ(StepRecord(2), nullptr);
    EXPECT_EQ(Tokens(), before);
}

TEST_F(RefitPanelTest, ClosingMidAnimationGivesTheBlockBackAndRunsTheCallback) {
    Buy(1);
    int closed = 0;
    TruckRefitPanel* panel = Open(TruckRefitPanelOpenType::Unknown, [&] { ++closed; });
    ASSERT_NE(panel, nullptr);
    // Falls inside the row's sequence, which is still running after 0.75 s. The check for one
    // block makes sure the close really interrupts something.
    H().StepSeconds(0.3);
    ASSERT_EQ(Blocks(), 1);
    Click(panel->GetGameObject(), "Frame/btn_close");
    H().StepFrames(2);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL), nullptr);
}

struct CloseCase {
    const char* name;
    TruckRefitPanelOpenType type;
    int tokens;
    // The expected flag after closing; it is set to true before each case, so false means that the
    // panel cleared it.
    bool flagAfter;
};

class RefitCloseTest : public RefitPanelTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(RefitCloseTest, ClosingClearsTheReturnToHallHelpOnlyFromTheSchedulerWithAStepAffordable) {
    const CloseCase& c = GetParam();
    Grant(c.tokens);
    // A reference to the model's own value, so the last check reads what the panel has written and
    // not a copy.
    auto& flag = world->Model<GameDataModel>().IsHelpPlayerReturnHall;
    flag.Value(true);
    TruckRefitPanel* panel = Open(c.type);
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    panel->OnClickCloseBtn();
    H().StepFrames(2);
    EXPECT_EQ(flag.Value(), c.flagAfter);
}

// The second and third cases each change one condition of the first: 9 tokens instead of 10, the
// price of step 1, or another opening type. Either change alone must keep the flag.
INSTANTIATE_TEST_SUITE_P(Cases, RefitCloseTest,
                         ::testing::Values(CloseCase{"FromGameAffordable", TruckRefitPanelOpenType::FromGame, 10, false},
                                           CloseCase{"FromGameNothingAffordable", TruckRefitPanelOpenType::FromGame, 9, true},
                                           CloseCase{"OtherwiseAffordable", TruckRefitPanelOpenType::Unknown, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Vehicle 2 has a single step here, so buying it and marking it as animated brings the vehicle to
// 100 percent before the panel opens.
TEST_F(RefitPanelTest, TheLastVehicleFinishedAnnouncesTheNextOneOnEveryOpen) {
    Grant(20);
    world->SendCommand(AddTruckIndexCommand{});
    ASSERT_EQ(Truck().TruckIndex, 2);
    world->SendCommand(CompleteCurTruckStepCommand(1, 0, 0));
    world->SendCommand(SetStepIsUiAnimFinishedCommand(1, true));
    // The second round shows that the announcement is not used up by the first opening.
    for (int open = 0; open < 2; ++open) {
        TruckRefitPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        H().StepFrames(3);
        ASSERT_TRUE(panel->ctn_unlockNewCar->ActiveSelf());
        // The number announced is the one after the current vehicle: index 2 gives "No.3".
        EXPECT_EQ(TextAt(*panel->ctn_unlockNewCar, "img_nextCarBg/ctn_carIndex/text_carIndex"), "No.3");
        EXPECT_EQ(panel->GetComponent<Engine::Animator>()->CurrentStateName(), TruckRefitPanel::kPanelClip);
        EXPECT_EQ(TextAt(panel->GetGameObject(), "Frame/ctn_progress/text_progress"), "100%");
        panel->CloseSelf();
        // Lets the closed panel go before the next round opens it again.
        H().StepFrames(2);
    }
}

}  // namespace
