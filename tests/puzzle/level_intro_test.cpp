// The boss banner and the time-limit tip that announce special levels when
// the playing screen opens, on a stepped clock with the real templates: when
// each shows and closes, the tip waiting for the Panel layer to be free, and
// both dropped when the level is left (or restarted) before they show.
#include <gtest/gtest.h>

#include <string>

#include "puzzle/panels/add_prop_panel.h"
#include "puzzle/panels/boss_level_panel.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/flow/level_intro_commands.h"
#include "puzzle/panels/time_limit_tip_panel.h"
#include "tests/puzzle/playing_screen_fixture.h"

namespace Tavol::Common {
namespace {

using Framework::UIKit;
using PlayingScreenTest::LevelRow;

class LevelIntros : public PlayingScreenTest::PlayingScreenFixture {
protected:
    static bool BannerShown() { return IsOpen(TemplateRes::BOSS_LEVEL_PANEL); }
    static bool TipShown() { return IsOpen(TemplateRes::LIMIT_TIME_TIP_PANEL); }
    // Seconds from now until the predicate holds; a large number when it never does.
    template <class Pred>
    double SecondsUntil(Pred pred, double limit = 10) {
        double elapsed = 0;
        while (!pred() && elapsed < limit) {
            H().StepFrame();
            elapsed += Testing::Harness::kFrameSeconds;
        }
        return pred() ? elapsed : 1e9;
    }
};

TEST_F(LevelIntros, BossBannerShowsHalfASecondInForThreeSeconds) {
    StartWith({{0, 2}});
    ASSERT_NE(StartLevel(), nullptr);
    EXPECT_NEAR(SecondsUntil(BannerShown), 0.5, 0.05);
    EXPECT_NEAR(SecondsUntil([] { return !BannerShown(); }), 3.0 + 0.5, 0.6) << "3 s, then its fade out";
    EXPECT_FALSE(TipShown()) << "no time limit, no tip";
}

TEST_F(LevelIntros, PlainLevelAnnouncesNothing) {
    StartWith({{}});
    ASSERT_NE(StartLevel(), nullptr);
    H().StepSeconds(5.0);
    EXPECT_FALSE(BannerShown());
    EXPECT_FALSE(TipShown());
}

TEST_F(LevelIntros, TimeTipShowsTheLimitOfTheLevel) {
    StartWith({{150}});
    ASSERT_NE(StartLevel(), nullptr);
    EXPECT_NEAR(SecondsUntil(TipShown), 0.6, 0.05);
    auto* tip = UIKit::GetPanel<GameLimitTimeTipPanel>(TemplateRes::LIMIT_TIME_TIP_PANEL);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Seconds(), 150);
    EXPECT_EQ(tip->text_time->GetText(), "02:30");
}

TEST_F(LevelIntros, TimeTipOfABossLevelWaitsForTheBanner) {
    StartWith({{90, 2}});
    ASSERT_NE(StartLevel(), nullptr);
    H().StepSeconds(1.0);
    EXPECT_TRUE(BannerShown());
    EXPECT_FALSE(TipShown());
    const double tipAt = 1.0 + SecondsUntil(TipShown);
    EXPECT_GT(tipAt, 3.5);
    EXPECT_LT(tipAt, 4.5);
    EXPECT_FALSE(BannerShown());
}

TEST_F(LevelIntros, TimeTipWaitsForAPanelInTheWay) {
    StartWith({{90}});
    ASSERT_NE(StartLevel(), nullptr);
    OpenAddPropPanel(PropID::HoleId);
    H().StepSeconds(3.0);
    EXPECT_FALSE(TipShown());
    UIKit::ClosePanel(TemplateRes::ADD_PROP_PANEL);
    EXPECT_LT(SecondsUntil(TipShown), 1.5);
}

TEST_F(LevelIntros, TapAnywhereClosesTheTimeTip) {
    StartWith({{90}});
    H().EnableUi();
    ASSERT_NE(StartLevel(), nullptr);
    ASSERT_LT(SecondsUntil(TipShown), 1.0);
    H().StepSeconds(0.5);  // past its open effect
    H().Tap({40, 1200});
    EXPECT_LT(SecondsUntil([] { return !TipShown(); }), 1.0);
}

TEST_F(LevelIntros, LeavingTheLevelFirstDropsTheIntros) {
    struct Case {
        const char* name;
        double leaveAt;  // seconds after the start
    };
    // Before anything shows, and while the banner is up (the tip still waits).
    for (const Case c : {Case{"before", 0.3}, Case{"during the banner", 1.5}}) {
        SCOPED_TRACE(c.name);
        StartWith({{90, 2}});
        GamingPanel* screen = StartLevel();
        ASSERT_NE(screen, nullptr);
        H().StepSeconds(c.leaveAt);
        ASSERT_TRUE(screen->Intros().HasPending());
        UIKit::ClosePanel(TemplateRes::GAMING_PANEL);
        H().StepFrame();
        double bannerSeen = BannerShown() && c.leaveAt < 0.5 ? 1 : 0;
        double tipSeen = 0;
        for (int i = 0; i < 8 * 60; ++i) {
            H().StepFrame();
            if (i > 60 && BannerShown()) bannerSeen = 1;  // its fade out may take a moment
            if (TipShown()) tipSeen = 1;
        }
        EXPECT_EQ(bannerSeen, 0);
        EXPECT_EQ(tipSeen, 0);
        UIKit::CloseAllPanel();
        H().StepSeconds(1.0);
    }
}

TEST_F(LevelIntros, RestartStartsTheIntrosAfresh) {
    StartWith({{0, 2}});
    ASSERT_NE(StartLevel(), nullptr);
    H().StepSeconds(0.3);
    ASSERT_NE(StartLevel(), nullptr);  // the replay re-opens the screen
    H().StepSeconds(0.3);
    EXPECT_FALSE(BannerShown()) << "the first opening's banner was dropped";
    EXPECT_NEAR(SecondsUntil(BannerShown), 0.2 - Testing::Harness::kFrameSeconds, 0.05);
}

TEST_F(LevelIntros, SentWithoutAScheduleTheyRunOnTheirOwn) {
    StartWith({{0, 2}});
    Arch().SendCommand(EnterBossLevelCommand());
    EXPECT_LT(SecondsUntil(BannerShown), 0.6);
    EXPECT_LT(SecondsUntil([] { return !BannerShown(); }), 4.0);
}

}  // namespace
}  // namespace Tavol::Common
