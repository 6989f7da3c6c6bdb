// The hall panels drawn on two portrait screens: the guide overlay on the
// garage's refit button, the add-heart, day-reward, spin and free-pack
// panels each with their frame, header and buttons inside the screen, a
// new feature's panel and its guide page with the feature's picture, and the
// shadow overlay with holes over the garage's buttons.
// TAVOL_SHOT_DIR, when set, keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/scene/prefab.h"
#include "garage/data/story_func.h"
#include "hall/day_reward_panel.h"
#include "hall/free_pack_panel.h"
#include "hall/shadow_rects.h"
#include "hall/spin_panel.h"
#include "hall/unlock_panels.h"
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

    struct Screen {
        int w, h;
    };
    // Runs `body` on each portrait screen in turn, with the screen's "WxH" name.
    void OnEachScreen(const std::function<void(const Screen&, const std::string&)>& body) {
        for (const Screen screen : {Screen{900, 1600}, Screen{900, 2000}}) {
            SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
            H().SetScreenSize(screen.w, screen.h);
            H().StepFrames(2);
            body(screen, std::to_string(screen.w) + "x" + std::to_string(screen.h));
        }
    }
};

TEST_F(HallPanelsShotTest, EachPanelDrawsInsideBothPortraitScreens) {
    DayRewardRecord::Install({[] { return 2; }, [](int) {}, [] { return int64_t{0}; }, [](int64_t) {}});
    world->Model<FreePackModel>().ResetDataWhenNewDay();
    world->Model<FreePackModel>().IsFirstRewardCanClaim.Value(true);
    const Rgb frame{0xF4, 0xEB, 0xDD}, header{0xE0, 0x66, 0x3A}, go{0x4C, 0xAF, 0x50};
    OnEachScreen([&](const Screen& screen, const std::string& size) {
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
    });
}

TEST_F(HallPanelsShotTest, ANewFeatureAndItsGuidePictureDrawInsideBothPortraitScreens) {
    OnEachScreen([&](const Screen& screen, const std::string& size) {
        // A new feature: its first page, then its guide page with the picture.
        auto* feature = dynamic_cast<GameUnlockNewFeaturePanel*>(
            UIKit::OpenPanel(TemplateRes::UNLOCK_NEW_FEATURE_PANEL, UILevel::Panel, PanelOpenAction::Normal, "common.ab",
                             std::make_shared<GameUnlockNewFeaturePanelData>(cfg::UnlockType::FEATURE_FROZEN)));
        ASSERT_NE(feature, nullptr);
        H().StepSeconds(1.5);
        ASSERT_TRUE(Shot("new_feature_" + size).has_value());
        feature->OnClickContinue();
        H().StepSeconds(2.0);
        {
            auto shot = Shot("new_feature_guide_" + size);
            ASSERT_TRUE(shot.has_value());
            const PixelProbe probe(*shot);
            // The picture's pale backdrop, its ice and its wood.
            EXPECT_GT(probe.Count(0, 0, screen.w, screen.h, {0xDB, 0xE8, 0xF2}, 6), screen.w * screen.h / 40) << "the picture";
            EXPECT_GT(probe.Count(0, 0, screen.w, screen.h, {0xD9, 0x9E, 0x5C}, 8), 2000) << "its planks";
        }
        UIKit::ClosePanel(TemplateRes::UNLOCK_NEW_FEATURE_PANEL);
        H().StepSeconds(0.6);
    });
}

// The shadow overlay over the garage: its holes over the refit and play
// buttons show them undimmed, the rest of the screen is dark.
TEST_F(HallPanelsShotTest, TheShadowOverlayLeavesItsHolesUndimmedOnBothPortraitScreens) {
    const Rgb header{0xE0, 0x66, 0x3A};
    OnEachScreen([&](const Screen& screen, const std::string& size) {
        TruckMainPanel* main = OpenMainPanel();
        ASSERT_NE(main, nullptr);
        const GuideTargets targets = GuideTargets::Defaults();
        const GuideTarget refit = targets.refitButton(), play = targets.playButton();
        ASSERT_TRUE(refit && play);
        auto prefab = Engine::Prefab::Parse(R"({"name": "shadow", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Image", "color": "#000000B3"}],
            "children": [{"name": "hole", "active": false, "rect": {"size": [10, 10]},
                          "components": [{"type": "Image", "color": "#FFFFFF"}]}]})", "shadow");
        ASSERT_NE(prefab, nullptr);
        Engine::GameObject* overlay =
            Engine::Instantiate(*prefab, Tavol::Framework::UIRoot::Instance()->LevelContainer(UILevel::Guide));
        ASSERT_NE(overlay, nullptr);
        overlay->GetRectTransform()->SetAnchoredPosition({0, 0});
        auto* shadows = overlay->AddComponent<ShadowRects>();
        shadows->unmaskRectTemplate = overlay->Find("hole");
        shadows->AddUnmask(*refit.rect, {12, 12}, 0, 0);
        shadows->AddUnmask(*play.rect, {12, 12}, 0, 0);
        H().StepFrames(2);
        auto shot = Shot("shadow_rects_" + size);
        ASSERT_TRUE(shot.has_value());
        const PixelProbe probe(*shot);
        // The refit button's orange shows at full strength only through its hole.
        EXPECT_GT(probe.Count(0, 0, screen.w, screen.h, header, 12), 1500) << "the refit button, undimmed";
        const Engine::RectF r = CanvasRect(*refit.rect);
        const float scale = refit.rect->GetComponentInParent<Engine::Canvas>()->RootCanvas()->ScaleFactor();
        const int x = static_cast<int>((r.x + r.w * 0.5f) * scale), y = screen.h - 1 - static_cast<int>((r.YMax() + 40) * scale);
        EXPECT_LT(probe.At(x, y).r + probe.At(x, y).g + probe.At(x, y).b, 3 * 90) << "dark just above the refit hole";
        Engine::Destroy(overlay);
        UIKit::ClosePanel(TemplateRes::TRUCK_MAIN_PANEL);
        H().StepSeconds(0.6);
    });
}

}  // namespace
