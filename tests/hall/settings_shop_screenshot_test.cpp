// The settings, shop, rate-us and treasure panels drawn by the GL renderer on
// two phone shapes; the pictures are kept in the build folder. Each must show
// its frame (or the shop's background) over a good part of the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/scene/rect_transform.h"
#include "hall/shop_panel.h"
#include "tests/hall/settings_shop_fixture.h"
#include "tests/support/pixel_probe.h"

namespace {

using namespace SettingsShopTesting;

struct ShotCase {
    const char* name;
    const std::string* path;
    int width;
    int height;
};

class HallPanelShotTest : public SettingsShopFixture, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(HallPanelShotTest, ThePanelIsDrawnOnThePhoneShape) {
    const ShotCase& c = GetParam();
    if (!H().UseRealRenderer()) GTEST_SKIP() << "no GL";
    H().SetScreenSize(c.width, c.height);
    player->tableUnlockLevels[cfg::UnlockType::REMOVE_AD_POP] = 12;
    player->tableUnlockLevels[cfg::UnlockType::NUTS_TREASURE] = 15;
    Level().SetLevelNum(30);
    world->Model<NutsTreasureModel>().NutsTreasureActivityEnable.Value(true);
    ASSERT_NE(UIKit::OpenPanel(*c.path, UILevel::Panel, PanelOpenAction::Scale, "common.ab"), nullptr);
    H().StepSeconds(1.0);
    const auto file = std::filesystem::path(TAVOL_BINARY_DIR) / ("panel_" + std::string(c.name) + ".png");
    ASSERT_TRUE(H().SaveScreenshot(file));
    const auto shot = Engine::LoadImageFile(file);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, c.width);
    ASSERT_EQ(shot->height, c.height);
    // The cream of the frames, their rows and the shop's background covers a
    // good part of the screen whatever its shape.
    Tavol::Testing::PixelProbe probe(*shot);
    const int cream = probe.Count(0, 0, c.width, c.height, {0xF4, 0xEB, 0xDD}, 12) +
                      probe.Count(0, 0, c.width, c.height, {0xFF, 0xF8, 0xEC}, 12);
    EXPECT_GT(cream, c.width * c.height / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HallPanelShotTest,
    ::testing::Values(ShotCase{"settings_900x1600", &TemplateRes::SETTING_PANEL, 900, 1600},
                      ShotCase{"settings_900x2000", &TemplateRes::SETTING_PANEL, 900, 2000},
                      ShotCase{"shop_900x1600", &TemplateRes::SHOP_PANEL, 900, 1600},
                      ShotCase{"shop_900x2000", &TemplateRes::SHOP_PANEL, 900, 2000},
                      ShotCase{"rate_us_900x1600", &TemplateRes::RATE_US_PANEL, 900, 1600},
                      ShotCase{"rate_us_900x2000", &TemplateRes::RATE_US_PANEL, 900, 2000},
                      ShotCase{"treasure_900x1600", &TemplateRes::NUTS_TREASURE_PANEL, 900, 1600},
                      ShotCase{"treasure_900x2000", &TemplateRes::NUTS_TREASURE_PANEL, 900, 2000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The close button is anchored on the bar's right edge: all of it must lie
// inside the bar, or the screen's edge cuts it.
TEST_F(SettingsShopFixture, TheShopsCloseButtonLiesInsideItsBar) {
    H().SetScreenSize(900, 2000);
    Tavol::Framework::UIPanel* panel =
        UIKit::OpenPanel(TemplateRes::SHOP_PANEL, UILevel::Panel, PanelOpenAction::Nothing, "common.ab");
    ASSERT_NE(panel, nullptr);
    H().StepSeconds(1.0);
    Engine::GameObject* close = panel->GetGameObject().Find("ctn_shop/top_bar/Close");
    ASSERT_TRUE(close && close->GetRectTransform());
    const Engine::Rect bar = close->GetRectTransform()->ParentRect();
    const Engine::Rect button = close->GetRectTransform()->RectInParent(bar);
    EXPECT_GE(button.min.x, bar.min.x);
    EXPECT_LE(button.Max().x, bar.Max().x);
    EXPECT_GE(button.min.y, bar.min.y);
    EXPECT_LE(button.Max().y, bar.Max().y);
}

}  // namespace
