// The playing screen of a time-limited level rendered with GL from its real
// template, read back at a few known pixels: the buttons, the clock with its
// bar part-way down, and the prop row. TAVOL_KEEP_SHOT=<file> keeps the PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/render/bitmap.h"
#include "engine/scene/prefab.h"
#include "puzzle/panels/add_prop_panel.h"
#include "puzzle/panels/game_playing_panel.h"
#include "tests/puzzle/playing_screen_fixture.h"
#include "tests/support/pixel_probe.h"

namespace Tavol::Common {
namespace {

namespace fs = std::filesystem;

// Switches the shared fixture to real rendering, which the screenshots below need. Starting
// levels, stepping time and opening panels still come from the fixture.
class PlayingScreenShot : public PlayingScreenTest::PlayingScreenFixture {
protected:
    bool Rendered() const override { return true; }
};

using Tavol::Testing::PixelProbe;
using Tavol::Testing::Rgb;

TEST_F(PlayingScreenShot, ClockPartWayDown) {
    H().SetScreenSize(720, 1280);
    std::vector<PlayingScreenTest::LevelRow> levels(12);
    // Rows are indexed from 0 and levels numbered from 1, so index 11 is the level 12 started on
    // the next line.
    levels[11].limitSeconds = 36;
    StartWith(levels, 12);
    // A plain page where the board would be, so the screen's own pixels stand out.
    auto page = Engine::Prefab::Parse(R"({"name": "Page", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [{"type": "Image", "color": "#DDE6F0"}]})", "page");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(Engine::Instantiate(*page, Framework::UIRoot::Instance()->Levels[1].Get()), nullptr);
    Data().SavePropCount(PropID::HoleId, 3);
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    H().StepSeconds(1.0);
    Framework::UIKit::ClosePanel(TemplateRes::LIMIT_TIME_TIP_PANEL);
    // The countdown is held until the first move. This flag stands in for that move, and without
    // it the loop below would never reach 24.
    Level().IsUserHasOperation.Value(true);
    while (screen->CurLimitTimeSeconds() > 24) H().StepFrame();
    // Half a second is also shorter than a tick, so the clock still reads 24 when the picture is
    // taken.
    H().StepSeconds(0.5);  // the bar's colour eases in

    const fs::path path = H().DataDir() / "playing_screen.png";
    ASSERT_TRUE(H().SaveScreenshot(path));
    // Overwriting lets a repeated run replace the kept picture, where a plain copy would throw
    // because the file exists.
    if (const char* keep = std::getenv("TAVOL_KEEP_SHOT")) fs::copy_file(path, keep, fs::copy_options::overwrite_existing);
    const auto shot = Engine::LoadImageFile(path);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, 720);
    ASSERT_EQ(shot->height, 1280);
    const PixelProbe probe(*shot);
    auto at = [&](int x, int y) { return probe.At(x, y); };
    auto near = [](Rgb a, Rgb b, int tol = 10) { return PixelProbe::Near(a, b, tol); };
    // Text and icons have no single pixel that is sure to be filled, so they are checked by a
    // minimum number of matching pixels inside a box. The time, for example, needs more than 150
    // of the 120 x 40 = 4800 in its box.
    auto count = [&](int x0, int y0, int x1, int y1, Rgb colour) { return probe.Count(x0, y0, x1, y1, colour, 40); };
    const Rgb pageColour{0xDD, 0xE6, 0xF0}, button{0x4A, 0x90, 0xD9}, trough{0x1E, 0x2A, 0x3A};
    const Rgb hole{0x3F, 0xA3, 0x4D}, hammer{0xE0, 0x8A, 0x2E}, toolbox{0x8A, 0x5B, 0xD6}, white{255, 255, 255};
    // 24 of 36 seconds is about 0.667, just above the 0.66 stop of the bar's gradient, whose green
    // of 0.87 gives 0.87 * 255 = 222. The small distance from the stop is one reason the check
    // below allows a wider tolerance.
    const Rgb yellow{255, 222, 0};  // two thirds of the limit left
    EXPECT_TRUE(near(at(360, 640), pageColour)) << "the board area is left clear";
    EXPECT_TRUE(near(at(40, 50), button)) << "pause button";
    EXPECT_TRUE(near(at(680, 50), button)) << "replay button";
    EXPECT_TRUE(near(at(336, 80), yellow, 24)) << "the bar's filled part";
    EXPECT_TRUE(near(at(571, 80), trough)) << "the bar's spent part";
    EXPECT_GT(count(376, 60, 496, 100, white), 150) << "the time is written on the bar";
    EXPECT_GT(count(226, 40, 306, 120, white), 1500) << "the clock face";
    EXPECT_TRUE(near(at(105, 1140), hole)) << "extra-hole button";
    EXPECT_TRUE(near(at(305, 1140), hammer)) << "hammer button";
    EXPECT_TRUE(near(at(505, 1140), toolbox)) << "toolbox button";
    EXPECT_EQ(screen->mTextLevel->GetText(), "Level 12");
}

TEST_F(PlayingScreenShot, AddPropPanelOverTheScreen) {
    H().SetScreenSize(720, 1280);
    StartWith(std::vector<PlayingScreenTest::LevelRow>(3));
    ASSERT_NE(StartLevel(), nullptr);
    Data().SavePropCount(PropID::HammerId, 0);
    OpenAddPropPanel(PropID::HammerId);
    H().StepSeconds(1.0);

    const fs::path path = H().DataDir() / "add_prop_panel.png";
    ASSERT_TRUE(H().SaveScreenshot(path));
    // This shot has its own variable, so one run can keep both pictures without the second
    // replacing the first.
    if (const char* keep = std::getenv("TAVOL_KEEP_SHOT_ADD_PROP"))
        fs::copy_file(path, keep, fs::copy_options::overwrite_existing);
    const auto shot = Engine::LoadImageFile(path);
    ASSERT_TRUE(shot.has_value());
    const PixelProbe probe(*shot);
    auto at = [&](int x, int y) { return probe.At(x, y); };
    auto near = [](Rgb a, Rgb b, int tol = 10) { return PixelProbe::Near(a, b, tol); };
    auto count = [&](int x0, int y0, int x1, int y1, Rgb colour) { return probe.Count(x0, y0, x1, y1, colour, 40); };
    const Rgb frame{0xF4, 0xEB, 0xDD}, coinButton{0x4C, 0xAF, 0x50}, adButton{0x4A, 0x90, 0xD9};
    const Rgb hammer{0xE0, 0x8A, 0x2E}, ink{0x3A, 0x3F, 0x47};
    // Black at 70 % leaves three tenths of each channel. Integer division turns the pause button's
    // 74, 144, 217 into 22, 43, 65.
    const Rgb dimmedPause{0x4A * 3 / 10, 0x90 * 3 / 10, 0xD9 * 3 / 10};  // under black at 70 %
    EXPECT_TRUE(near(at(40, 50), dimmedPause, 14)) << "the playing screen is dimmed";
    EXPECT_TRUE(near(at(80, 400), frame)) << "panel body";
    EXPECT_GT(count(280, 420, 440, 580, hammer), 1500) << "the hammer icon";
    EXPECT_GT(count(150, 330, 570, 400, ink), 200) << "the title is written";
    EXPECT_TRUE(near(at(110, 890), coinButton)) << "coin button";
    // The ad button has the same blue as the pause button, but lies on the panel, so it is
    // expected at full brightness while the pause button is dimmed.
    EXPECT_TRUE(near(at(610, 890), adButton)) << "ad button";
}

}  // namespace
}  // namespace Tavol::Common
