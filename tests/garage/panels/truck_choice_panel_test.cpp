// The choice panel: how options are laid out, the preview each pick sends,
// the slider step, confirming, and the camera mask.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/layout_group.h"
#include "garage/panels/truck_choice_panel.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_events.h"
#include "garage/panels/truck_hall_hooks.h"
#include "resources/resource_paths.h"
#include "tests/garage/panels/garage_panel_fixture.h"
#include "ui/ui_kit.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

// Checks the choice panel at two levels: the function that turns an option count into a row
// layout, through a table of values, and the opened panel, through the garage fixture. The panel
// tests open it for a step number, step frames, then act on its items, slider or buttons directly.
// A listener set up beforehand turns each preview event into a string, so a test can compare the
// whole sequence of previews and notice extra ones. Purchases are judged by the step record, the
// token balance and the input blocks read back through the fixture.
struct LayoutCase {
    int count;
    int upper;
    // Empty means that the function gives no spacing for the row. It is not the same as a spacing
    // of 0, which would fail the comparison.
    std::optional<float> upperSpacing;
    bool lowerShown;
    std::optional<float> lowerSpacing;
    float scale;
};

class ChoiceLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The lower row's own count is not in the table but follows from the upper one: 7 options with 4
// above leave 3 below, and the lower spacing is then the 95 that a row of three gets.
TEST_P(ChoiceLayoutTest, RowsSpacingAndScaleFollowTheCount) {
    const LayoutCase& c = GetParam();
    const TruckChoiceRowLayout layout = TruckChoiceLayoutFor(c.count);
    EXPECT_EQ(layout.upperCount, c.upper);
    EXPECT_EQ(layout.upperSpacing, c.upperSpacing);
    EXPECT_EQ(layout.lowerShown, c.lowerShown);
    // Optionals compare both presence and exact value, which suits whole-number spacings; the
    // scale, with 0.92 in it, gets the tolerant float comparison instead.
    EXPECT_EQ(layout.lowerSpacing, c.lowerSpacing);
    EXPECT_FLOAT_EQ(layout.scale, c.scale);
}

// A row of one or two is spaced 150, of three 95, and of four -5, which makes neighbours overlap.
// The scale drops to 0.92 once a row holds four. Test names are built from the count, so two
// entries with the same count would clash.
INSTANTIATE_TEST_SUITE_P(Counts, ChoiceLayoutTest,
                         ::testing::Values(LayoutCase{1, 1, 150.0f, false, std::nullopt, 1.0f},
                                           LayoutCase{2, 2, 150.0f, false, std::nullopt, 1.0f},
                                           LayoutCase{3, 3, 95.0f, false, std::nullopt, 1.0f},
                                           LayoutCase{4, 4, -5.0f, false, std::nullopt, 0.92f},
                                           LayoutCase{5, 3, 95.0f, true, 150.0f, 1.0f},
                                           LayoutCase{6, 3, 95.0f, true, 95.0f, 1.0f},
                                           LayoutCase{7, 4, -5.0f, true, 95.0f, 0.92f},
                                           LayoutCase{8, 4, -5.0f, true, -5.0f, 0.92f},
                                           // Nine and more: all below, the design's spacing kept.
                                           LayoutCase{9, 0, std::nullopt, true, std::nullopt, 0.92f},
                                           LayoutCase{12, 0, std::nullopt, true, std::nullopt, 0.92f}),
                         [](const auto& info) { return "Options" + std::to_string(info.param.count); });

class ChoicePanelTest : public GarageTesting::GaragePanelFixture {
protected:
    void SetUp() override {
        GaragePanelFixture::SetUp();
        world->RegisterEvent<TruckChoicePreviewEvent>([this](const TruckChoicePreviewEvent& e) {
            // The parts are step, option, camera time and custom value. The time is cut to three
            // characters: 1.0 prints as "1.000000" and is kept as "1.0", so a pick of option 3 on
            // step 2 reads "2/3/1.0/0".
            previews.push_back(std::to_string(e.stepIndex) + "/" + std::to_string(e.selectIndex) + "/" +
                               std::to_string(e.CameraMoveDuration).substr(0, 3) + "/" + std::to_string(e.customValue));
        }).KeepForever();
    }
    // Returns null when the panel does not open or is of another type. The check here cannot end
    // the test, because a fatal assertion needs a void function, so callers assert the pointer
    // again before using it.
    TruckMultiSelectOnePanel* Open(int step) {
        auto data = std::make_shared<TruckMultiSelectOnePanelData>("step_" + std::to_string(step), step, [this] { ++closed; });
        auto* panel = dynamic_cast<TruckMultiSelectOnePanel*>(UIKit::OpenPanel(
            TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL, UILevel::Panel, PanelOpenAction::Normal, "common.ab", data));
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    std::vector<std::string> previews;
    // Runs of the close callback handed over in Open; a count rather than a flag, so that a double
    // close shows.
    int closed = 0;
};

// Step 2 has five options, which is the table's 5 entry seen on real objects: three above at 95,
// two below at 150.
TEST_F(ChoicePanelTest, FiveColoursShowThreeAboveTwoBelowWithTheFirstPreviewed) {
    TruckMultiSelectOnePanel* panel = Open(2);
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    ASSERT_EQ(panel->Items().size(), 5u);
    EXPECT_EQ(panel->content_up->ChildCount(), 3u);
    EXPECT_EQ(panel->content_down->ChildCount(), 2u);
    EXPECT_FLOAT_EQ(panel->content_up->GetComponent<Engine::HorizontalLayoutGroup>()->spacing, 95.0f);
    EXPECT_FLOAT_EQ(panel->content_down->GetComponent<Engine::HorizontalLayoutGroup>()->spacing, 150.0f);
    EXPECT_EQ(panel->_modelposID, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}));
    // The default pick: option 0, previewed with a camera move.
    EXPECT_EQ(panel->_choiceIndex, 0);
    // Comparing the whole list also proves that opening sends a single preview, not one per item.
    EXPECT_EQ(previews, (std::vector<std::string>{"2/0/1.0/0"}));
    EXPECT_TRUE(panel->Items()[0]->IsSelectedLook());
    EXPECT_FALSE(panel->Items()[1]->IsSelectedLook());
    // The step allows camera moves: no mask.
    EXPECT_FALSE(panel->Mask->ActiveSelf());
}

// The 15 tokens are exactly the price of step 2, so the balance must end at 0.
TEST_F(ChoicePanelTest, APickPreviewsOnceAndConfirmBuysThePickedOption) {
    Grant(15);
    TruckMultiSelectOnePanel* panel = Open(2);
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    // Drops the preview of the default pick, so that what follows is caused by the clicks alone.
    previews.clear();
    panel->Items()[0]->OnButtonClick();  // already picked
    EXPECT_TRUE(previews.empty());
    panel->Items()[3]->OnButtonClick();
    EXPECT_EQ(previews, (std::vector<std::string>{"2/3/1.0/0"}));
    EXPECT_TRUE(panel->Items()[3]->IsSelectedLook());
    EXPECT_FALSE(panel->Items()[0]->IsSelectedLook());
    // Clicking the new pick again must stay silent too: the list keeps its one entry.
    panel->Items()[3]->OnButtonClick();
    EXPECT_EQ(previews.size(), 1u);

    Click(panel->GetGameObject(), "ctn_operation/btn_confirm");
    ASSERT_NE(StepRecord(2), nullptr);
    EXPECT_EQ(StepRecord(2)->selectIndex, 3);
    EXPECT_EQ(Tokens(), 0);
    // The panel holds one input block while it slides out, and gives it back once it has gone.
    EXPECT_EQ(Blocks(), 1);
    // A second confirm during the slide-out buys nothing more.
    Click(panel->GetGameObject(), "ctn_operation/btn_confirm");
    // Two checks bracket the slide-out: the panel is still there after 0.3 s and gone after 0.6 s.
    // The close callback has then run once, in spite of two confirms.
    H().StepSeconds(0.3);
    EXPECT_NE(UIKit::GetPanel(TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL), nullptr);
    H().StepSeconds(0.3);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Blocks(), 0);
}

TEST_F(ChoicePanelTest, TheSliderStepPreviewsEachMoveAndBuysWithItsValue) {
    Grant(5);
    TruckMultiSelectOnePanel* panel = Open(3);
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    EXPECT_TRUE(panel->Items().empty());
    EXPECT_TRUE(panel->ctn_slider->ActiveSelf());
    EXPECT_FALSE(panel->Content->ActiveSelf());
    // Its view cuts through black: the default pick moves the camera in no time.
    EXPECT_EQ(previews, (std::vector<std::string>{"3/0/0.0/0"}));
    // No camera moves on this step: the mask keeps touches off the camera.
    EXPECT_TRUE(panel->Mask->ActiveSelf());
    // Each change sends its preview at once, without a frame in between, and the value is rounded
    // to a whole number: 420.6 arrives as 421. Unlike the default pick, these previews carry a
    // camera time of 1.0.
    panel->slider->SetValue(420.6f);
    panel->slider->SetValue(730.0f);
    EXPECT_EQ(previews, (std::vector<std::string>{"3/0/0.0/0", "3/0/1.0/421", "3/0/1.0/730"}));
    Click(panel->GetGameObject(), "ctn_operation/btn_confirm");
    ASSERT_NE(StepRecord(3), nullptr);
    EXPECT_EQ(StepRecord(3)->selectIndex, 0);
    // The purchase stores the slider's last value, not the first one previewed; the option index
    // stays 0 because this step has no items.
    EXPECT_EQ(StepRecord(3)->customValue, 730);
}

TEST_F(ChoicePanelTest, ResetViewIsIgnoredWithoutAPoseForTheStep) {
    TruckMultiSelectOnePanel* panel = Open(2);
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    int moves = 0;
    // The hook lives in a shared object and holds a reference to the local counter, so it must be
    // cleared before the test returns, or a later camera move would write to a dead variable.
    TruckHallHooks::Get().TruckCameraMove = [&](const TruckCameraData&, float, Engine::Ease, std::function<void()>) { ++moves; };
    Click(panel->GetGameObject(), "ctn_operation/btn_resetView");
    EXPECT_EQ(moves, 0);
    TruckHallHooks::Get().TruckCameraMove = nullptr;
}

}  // namespace
