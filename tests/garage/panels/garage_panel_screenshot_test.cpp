// The garage's panels drawn by the real renderer on the 720 x 1280 design
// screen: the choice panel over a previewed paint, the story panel and the
// vehicles tab. Each shot is saved in the build folder (its path is
// printed) and checked for the pieces that must stand out.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/render/bitmap.h"
#include "garage/data/story_func.h"
#include "garage/panels/story_panel.h"
#include "garage/panels/truck_choice_panel.h"
#include "garage/data/truck_commands.h"
#include "garage/panels/truck_vehicles_panel.h"
#include "resources/resource_paths.h"
#include "tests/garage/panels/garage_panel_fixture.h"
#include "tests/support/pixel_probe.h"
#include "ui/ui_kit.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;
using Tavol::Testing::PixelProbe;
using Tavol::Testing::Rgb;

class GaragePanelShotTest : public GarageTesting::GaragePanelFixture {
protected:
    bool Rendered() const override { return true; }
    Engine::Bitmap Shot(const std::string& name) {
        const std::filesystem::path path = std::filesystem::path(TAVOL_BINARY_DIR) / ("garage_" + name + ".png");
        EXPECT_TRUE(H().SaveScreenshot(path));
        std::cout << "screenshot: " << path.string() << "\n";
        std::optional<Engine::Bitmap> shot = Engine::LoadImageFile(path);
        EXPECT_TRUE(shot.has_value());
        return shot ? *shot : Engine::Bitmap{};
    }
};

TEST_F(GaragePanelShotTest, TheChoicePanelShowsItsOptionsWithTheFirstPicked) {
    auto data = std::make_shared<TruckMultiSelectOnePanelData>("step_2", 2, nullptr);
    ASSERT_NE(UIKit::OpenPanel(TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL, UILevel::Panel, PanelOpenAction::Normal,
                               "common.ab", data),
              nullptr);
    H().StepSeconds(0.8);
    Engine::Bitmap shot = Shot("choice_panel");
    ASSERT_EQ(shot.width, 720);
    const PixelProbe probe(shot);
    // One picked option (orange frame) and four others (grey frames), in the bottom box.
    EXPECT_GT(probe.Count(0, 780, 720, 1280, Rgb{245, 166, 35}, 12), 1500);
    EXPECT_GT(probe.Count(0, 780, 720, 1280, Rgb{140, 150, 163}, 12), 4 * 1500);
    // The title box has slid in at the top.
    EXPECT_GT(probe.Count(0, 0, 720, 200, Rgb{47, 111, 181}, 30), 20000);
}

TEST_F(GaragePanelShotTest, TheStoryPanelShowsTheSpeakerOverTheHalfBlackMask) {
    StoryConfigData story;
    story.data["7"] = StoryData{"7", {{"1", "1", "line"}}};
    RoleConfigData role;
    role.data["1"] = RoleData{"1", "role", 1, "common/texture/role/mechanic.png"};
    StoryFunc::instance().SetConfig(std::move(story), std::move(role));
    auto data = std::make_shared<StoryPanelData>();
    data->truckId = 1;
    data->storyId = "7";
    ASSERT_NE(UIKit::OpenPanel(TemplateRes::STORY_PANEL, UILevel::Guide, PanelOpenAction::Normal, "common.ab", data), nullptr);
    H().StepSeconds(0.6);
    Engine::Bitmap shot = Shot("story_panel");
    const PixelProbe probe(shot);
    // The words box (near white) at the bottom, the blue name plate above it.
    EXPECT_GT(probe.Count(0, 900, 720, 1280, Rgb{255, 255, 255}, 16), 50000);
    EXPECT_GT(probe.Count(0, 780, 400, 920, Rgb{47, 111, 181}, 20), 5000);
}

TEST_F(GaragePanelShotTest, TheVehiclesTabShowsTheCurrentVehicleAndTheOnesToCome) {
    Grant(10);
    world->SendCommand(CompleteCurTruckStepCommand(1, 0, 0));
    ASSERT_NE(UIKit::OpenPanel(TemplateRes::TRUCK_VEHICLES_PANEL, UILevel::NavigationPanelLower, PanelOpenAction::Normal),
              nullptr);
    H().StepSeconds(0.3);
    Engine::Bitmap shot = Shot("vehicles_tab");
    const PixelProbe probe(shot);
    // The first vehicle's card at the bottom above the tab bar's margin, the
    // next above it, the one to come whole under the title, and the current
    // vehicle's bar.
    EXPECT_GT(probe.Count(0, 763, 720, 1013, Rgb{255, 255, 255}, 6), 60000);
    EXPECT_GT(probe.Count(0, 483, 720, 733, Rgb{255, 255, 255}, 6), 60000);
    EXPECT_GT(probe.Count(0, 203, 720, 453, Rgb{255, 255, 255}, 6), 60000);
    EXPECT_LT(probe.Count(0, 140, 720, 200, Rgb{255, 255, 255}, 6), 1000) << "no card under the title";
    EXPECT_LT(probe.Count(0, 1030, 720, 1280, Rgb{255, 255, 255}, 6), 1000) << "the tab bar's margin stays clear";
    EXPECT_GT(probe.Count(0, 0, 720, 1280, Rgb{245, 166, 35}, 12), 2500);
}

}  // namespace
