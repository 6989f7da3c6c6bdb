// The victory, revive and fail panels drawn with GL over the playing screen,
// read back at known pixels. Set TAVOL_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/bitmap.h"
#include "tests/puzzle/level_flow_fixture.h"
#include "tests/support/screen_shot.h"

namespace LevelFlowTest {
namespace {

using namespace Tavol::Common;

// Brings each end-of-level panel up on a 720x1280 screen, takes a picture and checks it in two
// ways: single pixels for flat areas such as headers and buttons, and counts of matching pixels
// for text and icons. A test sets the size, starts a level, steps the clock, asserts that the
// panel exists and only then shoots. The pixel helpers read the picture held by the fixture, so a
// shot has to succeed before anything is sampled. Positions and colours are absolute, so a change
// of layout or palette has to be followed here.
struct Rgb {
    int r, g, b;
};

class LevelFlowScreens : public LevelFlowFixture {
protected:
    bool Rendered() const override { return true; }

    // Renders, keeps a copy when asked, and loads the picture back.
    bool Shoot(const std::string& name) {
        mShot = Tavol::Testing::TakeShot(H(), name);
        // A picture of another size would put the absolute sample positions on the wrong spots, so
        // the size counts as part of success.
        return mShot.has_value() && mShot->width == 720 && mShot->height == 1280;
    }
    // Counted from the top left, as the picture stores them.
    Rgb At(int x, int y) const {
        const uint8_t* p = mShot->At(x, y);
        return Rgb{p[0], p[1], p[2]};
    }
    // Both ends are included and each channel must pass by itself: with the default of 12, a red
    // of 0xE0 (224) accepts 212 to 236.
    static bool Near(Rgb a, Rgb b, int tol = 12) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    // The right and bottom edges are left out, so 300 to 420 by 350 to 470 covers 120 x 120 =
    // 14400 pixels.
    int Count(int x0, int y0, int x1, int y1, Rgb colour, int tol = 40) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(At(x, y), colour, tol) ? 1 : 0;
        return n;
    }

    std::optional<Engine::Bitmap> mShot;
};

TEST_F(LevelFlowScreens, RevivePanel) {
    H().SetScreenSize(720, 1280);
    StartWith(3, 2);
    StartLevel();
    FillFreeHoles();
    H().StepSeconds(0.6);
    ASSERT_NE(Revive(), nullptr);
    ASSERT_TRUE(Shoot("revive_panel"));
    const Rgb header{0xE0, 0x66, 0x3A}, frame{0xF4, 0xEB, 0xDD}, keep{0x4C, 0xAF, 0x50}, coin{0xF2, 0xB3, 0x3D};
    const Rgb giveUp{0x8C, 0x96, 0xA3}, retry{0x5B, 0x8D, 0xEF}, white{255, 255, 255}, ink{0x3A, 0x3F, 0x47};
    EXPECT_TRUE(Near(At(100, 260), header)) << "header";
    EXPECT_TRUE(Near(At(100, 640), frame)) << "body";
    EXPECT_TRUE(Near(At(180, 710), keep)) << "keep button";
    EXPECT_TRUE(Near(At(449, 710), coin)) << "coin before the price";
    EXPECT_TRUE(Near(At(130, 870), giveUp)) << "give-up button";
    EXPECT_TRUE(Near(At(590, 870), retry)) << "retry button";
    EXPECT_GT(Count(300, 350, 420, 470, retry), 1500) << "the no-free-hole icon";
    // The box has to stay on the button: the cream frame is only 11, 20 and 34 away from white,
    // within the tolerance of 40, and would be counted too.
    EXPECT_GT(Count(480, 690, 565, 735, white), 150) << "the price is drawn";
    EXPECT_GT(Count(90, 535, 630, 605, ink), 800) << "the description is drawn";
    const Rgb below = At(360, 1000);  // the playing screen, dimmed
    EXPECT_LT(below.r + below.g + below.b, 120);
}

TEST_F(LevelFlowScreens, FailPanel) {
    H().SetScreenSize(720, 1280);
    StartWith(3, 2);
    StartLevel();
    FillFreeHoles();
    H().StepSeconds(0.6);
    ASSERT_NE(Revive(), nullptr);
    Revive()->OnClickGiveUp();
    H().StepSeconds(0.6);
    ASSERT_NE(Fail(), nullptr);
    ASSERT_TRUE(Shoot("fail_panel"));
    const Rgb header{0xE0, 0x66, 0x3A}, frame{0xF4, 0xEB, 0xDD}, button{0x4C, 0xAF, 0x50};
    const Rgb heart{0xC0, 0x39, 0x2B}, white{255, 255, 255};
    EXPECT_TRUE(Near(At(100, 290), header)) << "header";
    EXPECT_TRUE(Near(At(100, 700), frame)) << "body";
    EXPECT_TRUE(Near(At(200, 820), button)) << "try-again button";
    // The header's orange is not mistaken for the heart: its green differs by 45 (0x66 against
    // 0x39), just over the tolerance of 40.
    EXPECT_GT(Count(270, 380, 450, 540, heart), 800) << "the broken heart";
    EXPECT_GT(Count(270, 280, 450, 325, white), 300) << "the title is drawn";
    EXPECT_GT(Count(255, 800, 465, 845, white), 400) << "the button label is drawn";
}

TEST_F(LevelFlowScreens, VictoryPanel) {
    H().SetScreenSize(720, 1280);
    StartWith(30, 4);
    StartLevel();
    Arch().SendCommand(GameVictoryCommand());
    // Long enough for the bar to fill and the wrench to land, which are checked below in their
    // final state.
    H().StepSeconds(3.3);
    ASSERT_NE(Victory(), nullptr);
    ASSERT_TRUE(Shoot("victory_panel"));
    const Rgb title{0xF2, 0xB3, 0x3D}, fill{0x4C, 0xAF, 0x50}, top{0xE0, 0x66, 0x3A};
    const Rgb single{0x5B, 0x8D, 0xEF}, white{255, 255, 255};
    EXPECT_TRUE(Near(At(200, 130), title)) << "title bar";
    EXPECT_GT(Count(260, 145, 460, 195, white), 300) << "the level is drawn";
    EXPECT_TRUE(Near(At(300, 340), fill)) << "the feature bar has filled";
    EXPECT_TRUE(Near(At(360, 740), top)) << "the x3.0 segment";
    EXPECT_TRUE(Near(At(110, 1140), single)) << "plain-coin button";
    EXPECT_TRUE(Near(At(620, 1140), fill)) << "multiplier button";
    EXPECT_GT(Count(320, 650, 400, 685, white), 150) << "the segment labels are drawn";
    EXPECT_FALSE(Victory()->ctn_BigWrench->ActiveSelf()) << "the wrench has flown into its counter";
}

}  // namespace
}  // namespace LevelFlowTest
