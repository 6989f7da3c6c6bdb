// The hall panels drawn on two portrait screens: the guide overlay on the
// garage's refit button and the add-heart, day-reward, spin and free-pack
// panels each show their frame, header and buttons inside the screen.
// TAVOL_SHOT_DIR, when set, keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/bitmap.h"
#include "garage/story_func.h"
#include "hall/day_reward_panel.h"
#include "hall/free_pack_panel.h"
#include "hall/spin_panel.h"
#include "liveops/feature_timer_commands.h"
#include "tests/hall/hall_panels_fixture.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/screen_shot.h"

namespace {

using namespace HallPanelsTesting;
using Tavol::Testing::PixelProbe;
using Tavol::Testing::Rgb;

class HallPanelsShotTest : public HallPanelsFixture {
protected:
    bool Rendered() const override { return true; }
    void TearDown() override {
        DayRewardRecord::Install({});
        HallPanelsFixture::TearDown();
    }

    // Saves the screen and answers the share of pixels near `colour` in the
    // screen's middle band, where each panel's frame sits.
    std::optional<Engine::Bitmap> Shot(const std::string& name) {
        return Tavol::Testing::TakeShot(H(), name);
    }
};

TEST_F(HallPanelsShotTest, EachPanelDrawsInsideBothPortraitScreens) {
    DayRewardRecord::Install({[] { return 2; }, [](int) {}, [] { return int64_t{0}; }, [](int64_t) {}});
    world->Model<FreePackModel>().ResetDataWhenNewDay();
    world->Model<FreePackModel>().IsFirstRewardCanClaim.Value(true);
    const Rgb frame{0xF4, 0xEB, 0xDD}, header{0xE0, 0x66, 0x3A}, go{0x4C, 0xAF, 0x50};
    struct Screen {
        int w, h;
    };
    for (const Screen screen : {Screen{900, 1600}, Screen{900, 2000}}) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        H().SetScreenSize(screen.w, screen.h);
        H().StepFrames(2);
        const std::string size = std::to_string(screen.w) + "x" + std::to_string(screen.h);
        struct PanelShot {
            const char* name;
            const std::string* path;
        };
        const PanelShot panels[] = {{"add_heart", &TemplateRes::ADD_HEART_PANEL},
                                    {"day_reward", &TemplateRes::DAY_REWARD_PANEL},
                                    {"spin", &TemplateRes::SPIN_PANEL},
                                    {"free_pack", &TemplateRes::FREE_PACK_PANEL}};
        for (const PanelShot& p : panels) {
            SCOPED_TRACE(p.name);
            ASSERT_NE(UIKit::OpenPanel(*p.path, UILevel::Panel, PanelOpenAction::Scale, "common.ab"), nullptr);
            H().StepSeconds(1.0);
            auto shot = Shot(std::string(p.name) + "_" + size);
            ASSERT_TRUE(shot.has_value());
            ASSERT_EQ(shot->width, screen.w);
            const PixelProbe probe(*shot);
            const int band0 = screen.h / 4, band1 = screen.h * 3 / 4;
            EXPECT_GT(probe.Count(0, band0, screen.w, band1, frame, 12), screen.w * screen.h / 40) << "the frame";
            EXPECT_GT(probe.Count(0, 0, screen.w, screen.h, header, 12), 2000) << "the header";
            EXPECT_GT(probe.Count(0, 0, screen.w, screen.h, go, 12), 2000) << "a green button";
            // Nothing of the frame touches the screen's sides: the panel fits.
            EXPECT_EQ(probe.Count(0, 0, 3, screen.h, frame, 12), 0);
            EXPECT_EQ(probe.Count(screen.w - 3, 0, screen.w, screen.h, frame, 12), 0);
            UIKit::ClosePanel(*p.path);
            H().StepSeconds(0.6);
        }
        // The tutorial's first step over the garage's refit button.
        GuideManager::Instance()->OnDestroy();
        GuideManager::Instance()->Init();
        TruckMainPanel* main = OpenMainPanel();
        ASSERT_NE(main, nullptr);
        world->SendEvent(StoryEndEvent{"10001"});
        H().StepSeconds(1.2);
        auto* guide = UIKit::GetPanel<GuidePanel>(TemplateRes::GUIDE_PANEL);
        ASSERT_NE(guide, nullptr);
        auto shot = Shot("guide_refit_" + size);
        ASSERT_TRUE(shot.has_value());
        const PixelProbe probe(*shot);
        EXPECT_GT(probe.Count(0, 0, screen.w, screen.h, header, 20), 1500) << "the lifted refit button, undimmed";
        EXPECT_GT(probe.Count(0, 0, screen.w, screen.h, frame, 12), 3000) << "the hint";
        guide->OnClickClose();
        UIKit::ClosePanel(TemplateRes::TRUCK_MAIN_PANEL);
        H().StepSeconds(0.6);
    }
}

}  // namespace
