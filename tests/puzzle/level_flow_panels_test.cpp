// What the victory, revive and fail panels show and decide, from their real
// templates: the revive price and look of each fail type, the one-time
// win-streak reminder, the fail panel's entry types, and the victory panel's
// pointer, feature bar, tall-screen layout and next-level rules.
#include <gtest/gtest.h>

#include <string>

#include "services/web_events.h"
#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "puzzle/difficulty/dynamic_diff_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "tests/puzzle/level_flow_fixture.h"

namespace LevelFlowTest {
namespace {

using namespace Tavol::Common;

class LevelFlowPanels : public LevelFlowFixture {
protected:
    // The services are shared static state, so the lambdas a test put there are cleared before the
    // base fixture dismantles the world.
    void TearDown() override {
        LevelEndServices::Current() = {};
        LevelFlowFixture::TearDown();
    }
    // Sends the failure straight to the flow, past the judge and the board, so every fail type can
    // be shown without staging its cause. Returns null if no revive panel is open after one frame.
    GameRevivePanel* OpenRevive(GameFailType type) {
        Arch().SendCommand(GameFailCommand(type));
        Step(1);
        return Revive();
    }
    // Opens the panel directly with the entry type as its data, with no failure or revive before
    // it, so a test starts from any entry it likes.
    GameFailPanel* OpenFail(GameFailPanelEntryType entry) {
        UIKit::OpenPanel(TemplateRes::GAME_FAIL_PANEL, Tavol::Framework::UILevel::AlwayTop,
                         Tavol::Framework::PanelOpenAction::Scale, "common.ab", std::make_shared<GameFailPanelData>(entry));
        Step(1);
        return Fail();
    }
    // The first active glyph under the icon.
    static std::string ActiveGlyph(Engine::GameObject* icon) {
        // Child order decides when several glyphs are active, and the result is an empty string
        // when none is. ActiveSelf reads the child's own flag, not whether its parents are shown.
        for (size_t i = 0; i < icon->ChildCount(); ++i)
            if (icon->Child(i)->ActiveSelf()) return icon->Child(i)->Name();
        return "";
    }
    // The values are captured by copy because the services call these lambdas long after this
    // helper has returned. They stay in force across StartWith, until they are overwritten or
    // TearDown clears them.
    void WinStreakOf(int count, bool atMax) {
        LevelEndServices& s = LevelEndServices::Current();
        s.isCanShowWinStreak = [] { return true; };
        s.winStreakCount = [count] { return count; };
        s.isArriveMaxWinStreakNumber = [atMax] { return atMax; };
    }
};

// --- Revive panel

TEST_F(LevelFlowPanels, TheRevivePanelShowsThePriceItChargesForEveryFailType) {
    struct Case {
        GameFailType type;
        std::string price, glyph, icon, description;
        float raise;
    };
    const std::string templateText = "";  // the template's own description is empty
    const Case cases[] = {
        {GameFailType::NoFreeHoleFail, "150", "1", "common/texture/revive/revive_no_free_hole.png",
         "All holes are full. Add more holes and keep playing?", 0.0f},
        {GameFailType::FrozenNailFail, "100", "2", "common/texture/revive/revive_frozen.png",
         "The screws are frozen. Melt the ice and keep playing?", 0.0f},
        // No art of their own: the template's icon and text, but the real price.
        {GameFailType::ConnectedNailFail, "100", "0", "", templateText, 0.0f},
        {GameFailType::ChainedNailFail, "100", "0", "", templateText, 0.0f},
        {GameFailType::ShiftNailFail, "100", "4", "common/texture/revive/revive_shift.png",
         "The screws are shut. Open them and keep playing?", 0.0f},
        {GameFailType::TimeOutFail, "100", "8", "common/texture/new_feature/new_feature_limit_time.png",
         "Time is up! Get more time and keep playing?", 0.0f},
        {GameFailType::NailBoomFail, "100", "9", "common/texture/revive/revive_boom.png",
         "A bomb went off! Defuse the bombs and keep playing?", 30.0f},
    };
    // A single level serves all the cases, so each pass has to close its panel completely before
    // the next failure is sent.
    StartWith(3, 2);
    StartLevel();
    for (const Case& c : cases) {
        GameRevivePanel* revive = OpenRevive(c.type);
        ASSERT_NE(revive, nullptr) << static_cast<int>(c.type);
        EXPECT_EQ(revive->CoinText->GetText(), c.price) << static_cast<int>(c.type);
        // The label and the amount to be charged are checked against the same price, so the two
        // cannot drift apart unnoticed.
        EXPECT_EQ(revive->CoinConsumeCount(), std::stoi(c.price)) << static_cast<int>(c.type);
        EXPECT_EQ(ActiveGlyph(revive->IconContent), c.glyph) << static_cast<int>(c.type);
        EXPECT_EQ(revive->IconPath(), c.icon) << static_cast<int>(c.type);
        EXPECT_EQ(revive->DesText->GetText(), c.description) << static_cast<int>(c.type);
        // The icon normally rests at y 190; the bomb case expects it 30 higher, at 220.
        EXPECT_FLOAT_EQ(revive->IconContent->GetRectTransform()->AnchoredPosition().y, 190.0f + c.raise);
        // The level played here is 2, and ctn_afterTenLevel is still the block expected to show.
        EXPECT_TRUE(revive->ctn_afterTenLevel->ActiveSelf());
        EXPECT_FALSE(revive->ctn_beforeTenLevel->ActiveSelf());
        EXPECT_FALSE(revive->img_hole->ActiveSelf());
        revive->OnClickClose();
        // Half a second of frames lets the panel finish closing. If it were still open, the next
        // OpenRevive could return the old panel and check the wrong texts.
        Step(30);
        ASSERT_EQ(Revive(), nullptr);
    }
    // Zero after seven openings shows that each one was matched by a close; a missed one would
    // leave the level's clock standing still.
    EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), 0);
}

TEST_F(LevelFlowPanels, GivingUpWithAWinStreakFirstShowsTheReminderOnce) {
    struct Case {
        int streak;
        bool atMax;
        bool reminder;
    };
    // A streak of 5 below the maximum brings the reminder. A streak of 40 at the maximum and a
    // streak of 0 both go straight to the fail panel.
    for (const Case& c : {Case{5, false, true}, Case{40, true, false}, Case{0, false, false}}) {
        StartWith(3, 2);
        StartLevel();
        WinStreakOf(c.streak, c.atMax);
        GameRevivePanel* revive = OpenRevive(GameFailType::FrozenNailFail);
        ASSERT_NE(revive, nullptr);
        revive->OnClickGiveUp();
        Step(30);
        // The first press only swaps the content of the revive panel, so no fail panel may exist
        // yet. By the end of the 30 frames the reminder has faded in fully and the original box
        // has slid to x 600. The second press then gives up for real.
        if (c.reminder) {
            ASSERT_EQ(Fail(), nullptr) << c.streak;
            EXPECT_TRUE(revive->box_winStreak->ActiveSelf());
            EXPECT_NEAR(revive->box_winStreak->GetComponent<Engine::CanvasGroup>()->alpha, 1.0f, 1e-3f);
            EXPECT_NEAR(revive->box_ori->GetRectTransform()->AnchoredPosition().x, 600.0f, 1e-3f);
            Revive()->OnClickGiveUp();
            Step(30);
        }
        ASSERT_NE(Fail(), nullptr) << c.streak;
        // The stack is emptied before the panels are closed, so that no panel waiting in it is
        // brought back and carried into the next case.
        UIKit::ClearUIPanelStack();
        UIKit::CloseAllPanel();
        Step(30);
    }
}

TEST_F(LevelFlowPanels, OnlyAGiveUpForWantOfHolesCountsTowardTheDifficultyStreak) {
    // Both cases make the same give-up, and only the fail type differs: a loss for want of holes
    // must raise one capability change, frozen screws none.
    for (auto [type, counted] : {std::pair{GameFailType::NoFreeHoleFail, 1u}, std::pair{GameFailType::FrozenNailFail, 0u}}) {
        StartWith(3, 2);
        StartLevel();
        // Recording starts after the level has started, so changes raised by the start itself are
        // not counted. Each pass gets a list of its own.
        auto changes = Record<DDUserCapabilityChangeEvent>();
        GameRevivePanel* revive = OpenRevive(type);
        ASSERT_NE(revive, nullptr);
        revive->OnClickGiveUp();
        // One frame suffices because no win streak is set up in this test, so the reminder does
        // not come between the press and the fail panel.
        Step(1);
        EXPECT_NE(Fail(), nullptr);
        EXPECT_EQ(changes->size(), counted) << static_cast<int>(type);
        UIKit::ClearUIPanelStack();
        UIKit::CloseAllPanel();
        Step(30);
    }
}

// --- Fail panel

TEST_F(LevelFlowPanels, TheFailPanelsTextsFollowItsEntryType) {
    struct Case {
        GameFailPanelEntryType entry;
        std::string button, title, description, glyph;
    };
    // A give-up reports a loss that has happened, under the level's title. The other two entries
    // ask first, and differ from each other only in the button.
    const Case cases[] = {
        {GameFailPanelEntryType::GiveUp, "Try again", "Level 2", "You lost a heart.", "break_heart"},
        {GameFailPanelEntryType::Replay, "Retry", "Are you sure?", "You will lose one heart.", "heart"},
        {GameFailPanelEntryType::GoHome, "Leave", "Are you sure?", "You will lose one heart.", "heart"},
    };
    StartWith(3, 2);
    StartLevel();
    for (const Case& c : cases) {
        GameFailPanel* fail = OpenFail(c.entry);
        ASSERT_NE(fail, nullptr);
        EXPECT_EQ(fail->Btn_text->GetText(), c.button);
        EXPECT_EQ(fail->Title_text->GetText(), c.title);
        EXPECT_EQ(fail->Des_text->GetText(), c.description);
        EXPECT_EQ(ActiveGlyph(fail->Icon_prop), c.glyph);
        // The count is 1 on every pass instead of climbing to 2 and 3, which shows that the panel
        // of the pass before was counted out again.
        EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), 1);
        fail->OnClickClose();
        Step(30);
    }
}

TEST_F(LevelFlowPanels, LeavingFromTheFailPanelSpendsAHeartAndReportsTheLevelEndOnce) {
    struct Case {
        GameFailPanelEntryType entry;
        bool byClose;
    };
    // Two different buttons lead to the same exit: confirming a GoHome entry, and closing the
    // panel of a GiveUp entry, where the level is already lost and closing is no way back.
    for (const Case& c : {Case{GameFailPanelEntryType::GoHome, false}, Case{GameFailPanelEntryType::GiveUp, true}}) {
        StartWith(3, 2);
        Data().SavePropCount(PropID::HeartId, 5);
        StartLevel();
        // Both recorders are attached after StartLevel, so the single events expected below come
        // from leaving the level.
        auto endReports = Record<WebLevelEndReportEvent>();
        auto streakBreaks = Record<WinStreakInterruptEvent>();
        GameFailPanel* fail = OpenFail(c.entry);
        ASSERT_NE(fail, nullptr);
        if (c.byClose)
            fail->OnClickClose();
        else
            fail->OnClickRetry();
        Step(60);
        // One heart is gone, 5 to 4, by either route; a second charge or a second report from the
        // closing panel would show up in these counts.
        EXPECT_EQ(Data().GetPropCount(PropID::HeartId), 4) << c.byClose;
        EXPECT_EQ(endReports->size(), 1u) << c.byClose;
        EXPECT_EQ(streakBreaks->size(), 1u) << c.byClose;
        EXPECT_EQ(Fail(), nullptr);
        EXPECT_EQ(Screen(), nullptr);  // back to the hall
    }
}

TEST_F(LevelFlowPanels, ClosingTheConfirmationOnlyClosesIt) {
    StartWith(3, 2);
    Data().SavePropCount(PropID::HeartId, 5);
    StartLevel();
    // For a Replay entry the close button is a cancel: the heart stays and the playing screen
    // remains, unlike the GiveUp entry, where the same button leaves the level.
    GameFailPanel* fail = OpenFail(GameFailPanelEntryType::Replay);
    ASSERT_NE(fail, nullptr);
    fail->OnClickClose();
    Step(30);
    EXPECT_EQ(Fail(), nullptr);
    EXPECT_EQ(Data().GetPropCount(PropID::HeartId), 5);
    EXPECT_NE(Screen(), nullptr);
}

// --- Victory panel

TEST(VictoryPanelRules, FeatureProgressAgainstTheUnlockPlan) {
    // Each number is the level at which the next feature unlocks, in rising order; progress is
    // counted inside the span between two neighbours.
    const std::array<int, 8> u{5, 9, 13, 17, 21, 25, 29, 33};
    struct Case {
        int won, first, second;
        std::string icon;
        bool hidden;
    };
    // Inside a span, first is won minus the span's start plus 1, and second is the span's length.
    // For 8 wins the span is 5 to 9, giving 8 - 5 + 1 = 4 of 4; at 9 a new span would begin. The
    // first span counts from 1, so 4 wins give 4 of 4. At 33 the plan is used up and the bar is
    // hidden.
    const Case cases[] = {
        {1, 1, 4, "common/texture/new_feature/new_feature_symbol.png", false},
        {4, 4, 4, "common/texture/new_feature/new_feature_symbol.png", false},
        {5, 1, 4, "common/texture/new_feature/new_feature_frozen.png", false},
        {8, 4, 4, "common/texture/new_feature/new_feature_frozen.png", false},
        {25, 1, 4, "common/texture/new_feature/new_feature_boom.png", false},
        {32, 4, 4, "common/texture/new_feature/new_feature_limit_time.png", false},
        {33, 1, 1, "", true},
    };
    for (const Case& c : cases) {
        const FeatureProgress p = ComputeFeatureProgress(c.won, u);
        EXPECT_EQ(p.first, c.first) << c.won;
        EXPECT_EQ(p.second, c.second) << c.won;
        EXPECT_EQ(p.icon, c.icon) << c.won;
        EXPECT_EQ(p.hidden, c.hidden) << c.won;
    }
}

TEST(VictoryPanelRules, ThePointerPicksTheSegmentStrictlyUnderIt) {
    struct Case {
        float angle;
        int segment;
    };
    // Seven equal segments cover -68 to 68 degrees, about 19.43 each, so the first border lies
    // near -48.57. The cases probe 0.1 to either side of it. Angle 0 is 68 / 19.43 = 3.5 segments
    // in, hence index 3, and 60 is about 6.59 in, hence 6.
    const float step = 136.0f / 7.0f;
    // At the ends of the bar no segment is under the pointer: the last one stays.
    const Case cases[] = {{-68.0f, -1}, {-67.0f, 0},  {-68.0f + step - 0.1f, 0}, {-68.0f + step + 0.1f, 1},
                          {0.0f, 3},    {60.0f, 6},   {68.0f, -1}};
    for (const Case& c : cases) EXPECT_EQ(GameVictoryPanel::SegmentAt(c.angle), c.segment) << c.angle;
}

TEST_F(LevelFlowPanels, ThePointerSwingsFromSixtyDegreesAndTheLabelFollowsTheSegment) {
    StartWith(5, 2);
    StartLevel();
    Arch().SendCommand(GameVictoryCommand());
    Step(1);
    GameVictoryPanel* v = Victory();
    ASSERT_NE(v, nullptr);
    // The pointer is not allowed to move by itself yet, so the calls to StepPointer below are the
    // only thing that changes the angle, and the sums stay exact.
    EXPECT_FLOAT_EQ(v->BarCurAngle, 60.0f);
    EXPECT_FALSE(v->BarCanMove);
    // At 90 degrees a second toward -68 first, reversing at each end.
    v->StepPointer(1.0f);
    // 60 - 90 * 1 = -30, still within the bar, so the direction is kept.
    EXPECT_FLOAT_EQ(v->BarCurAngle, -30.0f);
    v->StepPointer(1.0f);
    // -30 - 90 would be -120, so the angle is clamped to the end at -68 and the speed changes
    // sign. The overshoot is dropped, not reflected, which is why the next second ends at -68 + 90
    // = 22.
    EXPECT_FLOAT_EQ(v->BarCurAngle, -68.0f);
    EXPECT_FLOAT_EQ(v->PointerSpeed, 90.0f);
    v->StepPointer(1.0f);
    EXPECT_FLOAT_EQ(v->BarCurAngle, 22.0f);
    // With the default reward of 10 the label reads 15 20 25 30 25 20 15 across the bar.
    const char* expected[] = {"15", "20", "25", "30", "25", "20", "15"};
    // Each pass puts the pointer on the middle of a segment, well away from the borders: i = 0
    // gives about -58.29 and i = 3 gives 0.
    for (int i = 0; i < 7; ++i) {
        v->BarCurAngle = -68.0f + 136.0f * (i + 0.5f) / 7.0f;
        // With no speed and no elapsed time the step leaves the angle alone and just refreshes the
        // label and lastIndex.
        v->PointerSpeed = 0.0f;
        v->StepPointer(0.0f);
        EXPECT_EQ(v->text_doubleCoin->GetText(), expected[i]) << i;
        EXPECT_EQ(v->lastIndex, i);
    }
}

TEST_F(LevelFlowPanels, TheNextLevelRulesSendThePlayerHomeAtTheSetMoments) {
    struct Case {
        int won;
        bool refitAffordable, helpFlag;
        VictoryNextStep step;
    };
    // Group 1 unlocks the rate-us pop-up at level 6; "begin_to_return_hall" is 10.
    const Case cases[] = {
        {1, false, true, VictoryNextStep::ReturnHall},
        {2, true, true, VictoryNextStep::StartNextLevel},
        {5, false, true, VictoryNextStep::ReturnHall},
        {9, true, true, VictoryNextStep::StartNextLevel},
        {10, false, true, VictoryNextStep::ReturnHall},
        {11, false, true, VictoryNextStep::StartNextLevel},
        {11, true, false, VictoryNextStep::StartNextLevel},
        {11, true, true, VictoryNextStep::ReturnHallWithRefitPanel},
    };
    // The plan has 30 levels so that a next level exists even after 11 wins, and the end of the
    // plan cannot influence the decision.
    for (const Case& c : cases) {
        StartWith(30, c.won);
        // The flag is set after StartWith because Data() belongs to the architecture that
        // StartWith has just built.
        Data().IsHelpPlayerReturnHall.Value(c.helpFlag);
        LevelEndServices::Current().truckHasStepCanRefit = [c] { return c.refitAffordable; };
        StartLevel();
        Arch().SendCommand(GameVictoryCommand());
        Step(1);
        ASSERT_NE(Victory(), nullptr) << c.won;
        // Winning 5 leads home because level 6 comes next, and 10 is the configured return itself.
        // An affordable refit changes nothing at 2 or 9; at 11 it does, but only together with the
        // help flag, as the last two cases show.
        EXPECT_EQ(Victory()->DecideNextStep(), c.step) << c.won << " " << c.refitAffordable << c.helpFlag;
        UIKit::CloseAllPanel();
        Step(30);
    }
}

TEST_F(LevelFlowPanels, OnATallScreenTheBlocksGrowAndTheButtonsMoveDown) {
    // The size is set before the panel opens, so its layout is worked out for the tall screen from
    // the start.
    Engine::Screen::SetSize(1080, 2400);
    StartWith(5, 2);
    LevelEndServices::Current().isCanShowWinStreak = [] { return true; };
    StartLevel();
    Arch().SendCommand(GameVictoryCommand());
    Step(1);
    GameVictoryPanel* v = Victory();
    ASSERT_NE(v, nullptr);
    // Both values are read one frame after opening, before the layout change has played, and serve
    // as the baseline for the differences below.
    const float feature = v->ctn_feature->GetRectTransform()->SizeDelta().y;
    const float buttons = v->ctn_btn->GetRectTransform()->AnchoredPosition().y;
    StepSeconds(2.0);
    // The feature block grows by 120 and the buttons drop by the same 120, so they make room for
    // it; y points up, so lower means a smaller value.
    EXPECT_FLOAT_EQ(v->ctn_feature->GetRectTransform()->SizeDelta().y, feature + 120.0f);
    EXPECT_FLOAT_EQ(v->ctn_btn->GetRectTransform()->AnchoredPosition().y, buttons - 120.0f);
    EXPECT_TRUE(v->ctn_winStreak->ActiveSelf());
}

}  // namespace
}  // namespace LevelFlowTest
