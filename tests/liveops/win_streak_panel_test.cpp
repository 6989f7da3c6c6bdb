// The win-streak tower on its real template: the bar and the tower against
// the streak, the red plates, the box labels, the one reward pop-up for the
// boxes a hall entry opened, the bubbles, the opening scroll and the widget.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/table_mgr.h"
#include "engine/platform/kv_store.h"
#include "framework/architecture_locator.h"
#include "framework/timer.h"
#include "liveops/liveops_panel_types.h"
#include "liveops/win_streak_commands.h"
#include "liveops/win_streak_model.h"
#include "liveops/win_streak_panel.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "services/player_state_source.h"
#include "tests/support/test_architecture.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/common_pop_panel.h"
#include "ui/gain_reward_panel.h"
#include "ui/ui_kit.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

// Runs the win-streak panel against its real template and the exported config tables. SetUp packs
// the two templates into a test bundle and points the global loaders at them. Start then builds an
// architecture with the three models and sets the streak, and Open sends the command that shows
// the panel. The plain rule tests call the panel's static functions and need none of that setup.
// The fixture tests read positions, active flags and texts back from the scene objects, stepping
// the clock wherever a delay or an animation is involved.
constexpr int kUnlockLevel = 5;

class WinStreakPanelTest : public UIKitTesting::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        RegisterCommonPopupTypes();
        RegisterLiveOpsPanelTypes();
        for (const std::string* path : {&TemplateRes::WIN_STREAK_PANEL, &TemplateRes::GAIN_REWARD_PANEL})
            Source(*path, UIKitTesting::ReadSource("assets/" + *path));
        // The sources must be written before they are packed, and packed before the loader starts.
        // A failed pack leaves SetUp here and gtest skips the test body, but TearDown still runs,
        // so TearDown has to cope with an architecture that was never built.
        auto report = Tavol::Framework::AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(),
                                                                        BundleTest::kKey);
        ASSERT_TRUE(report.ok) << report.error;
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");
        TableTextSource tables;
        // The tables come from the exported JSON, so the box numbers and rewards expected below
        // (boxes at 3, 6 and 10, 30 coins in box 3) change with that data.
        tables.builtin = [](const std::string& file) {
            return UIKitTesting::ReadSource("assets/resources/luban_export/" + file + ".json");
        };
        TableMgr::SetTextSource(std::move(tables));
        auto source = std::make_shared<MemoryPlayerStateSource>();
        // The streak's unlock level is set here and not read from the tables. Start's default
        // level 10 is above it.
        source->tableUnlockLevels[cfg::UnlockType::WIN_STREAK] = kUnlockLevel;
        PlayerState::Install(source);
        Tavol::Framework::Timer::RemoveAll();
    }
    void TearDown() override {
        // Panels go first and get a frame to finish closing while the models still exist. The
        // locator is emptied before the architecture is freed, because it was given only a raw
        // pointer. The player state, timers and table source are global and would otherwise carry
        // over into the next test.
        UIKit::ClearUIPanelStack();
        H().StepFrames(1);
        Tavol::Framework::ArchitectureLocator::Reset();
        mArch.reset();
        PlayerState::Install(nullptr);
        Tavol::Framework::Timer::RemoveAll();
        TableMgr::SetTextSource(TableMgr::DefaultTextSource());
        UIKitFixture::TearDown();
    }
    bool WithDoor() const override { return false; }

    // The opening scroll counts as already shown by default, so that tests reading the tower's
    // position find it at rest. The values are written after the models have started and so
    // replace whatever they loaded.
    void Start(int streak, bool aniShowed = true, int levelNum = 10) {
        mArch = std::make_unique<Tavol::Testing::TestArchitecture>([](Tavol::Testing::TestArchitecture& a) {
            a.RegisterModel(std::make_shared<GameDataModel>());
            a.RegisterModel(std::make_shared<LevelModel>());
            a.RegisterModel(std::make_shared<WinStreakModel>());
        });
        mArch->Start();
        Tavol::Framework::ArchitectureLocator::Set(mArch.get());
        mArch->GetModel<LevelModel>()->SetLevelNum(levelNum);
        Streak().WinStreakActivityEnable.Value(true);
        Streak().WinStreakLevelCount.Value(streak);
        Streak().CurFirstAniShowed.Value(aniShowed);
    }
    WinStreakModel& Streak() { return *mArch->GetModel<WinStreakModel>(); }
    // Returns null after a failed expectation when the panel did not open. ASSERT cannot be used
    // in a function that returns a value, so callers assert on the result before they use it.
    WinStreakPanel* Open() {
        mArch->SendCommand(OpenWinStreakPanelCommand());
        auto* panel = dynamic_cast<WinStreakPanel*>(UIKit::GetPanel(TemplateRes::WIN_STREAK_PANEL));
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    static float ContentY(WinStreakPanel& p) { return p.Content->GetRectTransform()->AnchoredPosition().y; }
    static float BarHeight(WinStreakPanel& p) { return p.img_color->GetRectTransform()->SizeDelta().y; }
    // Counts the red plates, and on the way checks that each plate shows exactly one of its two
    // images: both on or both off fails with the plate's number, counted from 1.
    static int RedPlates(WinStreakPanel& p) {
        int red = 0;
        for (size_t i = 0; i < p.ctn_brand->ChildCount(); ++i) {
            Engine::GameObject* plate = p.ctn_brand->Child(i);
            const bool isRed = plate->Find("img_red")->ActiveSelf();
            EXPECT_NE(isRed, plate->Find("img_gray")->ActiveSelf()) << "plate " << i + 1;
            red += isRed ? 1 : 0;
        }
        return red;
    }
    // Boxes are found by the streak that opens them, not by their position: box_6 is the second
    // box. Ticked and the bubble test use the result unchecked, so the number must belong to a box
    // of the tower.
    static Engine::GameObject* Box(WinStreakPanel& p, int streakNumber) {
        return p.ctn_box->Find("box_" + std::to_string(streakNumber));
    }
    static bool Ticked(WinStreakPanel& p, int streakNumber) {
        return Box(p, streakNumber)->Find("img_check")->ActiveSelf();
    }
    static int OpenRewardPopups() {
        int n = 0;
        for (auto* panel : UIKit::Table().All()) n += dynamic_cast<GainRewardPanel*>(panel) ? 1 : 0;
        return n;
    }

    // Null until Start runs; Streak and Open dereference it. The locator points at the same
    // object, so it must be reset before this is.
    std::unique_ptr<Tavol::Testing::TestArchitecture> mArch;
};

// The first step of the bar is 148 high and each later one 246: a streak of 5 gives 148 + 4 * 246
// = 1132. The tower stays put up to 5 and then drops 246 a step, so 40 gives 35 * 246 = 8610. A
// negative streak counts as zero in both.
TEST(WinStreakPanelRules, BarHeightAndTowerDropFollowTheStreak) {
    struct Case {
        int n;
        float bar;
        float drop;
    };
    const Case cases[] = {{0, 0, 0}, {1, 148, 0}, {5, 1132, 0}, {6, 1378, 246}, {40, 9742, 8610}, {-3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_FLOAT_EQ(WinStreakPanel::ColorBarHeight(c.n, 246, 148), c.bar);
        EXPECT_FLOAT_EQ(WinStreakPanel::TowerDrop(c.n, 246), c.drop);
    }
}

// Item 1006 is counted in units of time, the others as plain numbers. 11 units of 300 s are 55
// minutes, "55m". From an hour up only whole hours are shown: 13 units are 65 minutes and 3 units
// of 1800 s are 90, and both read "1h". A zero count gives an empty label.
TEST(WinStreakPanelRules, BoxLabelsAndTimeText) {
    struct Case {
        int id;
        int count;
        int secondsPerUnit;
        const char* text;
    };
    const Case cases[] = {
        {1006, 12, 300, "1h"},  {1006, 6, 300, "30m"}, {1006, 0, 300, ""},   {1006, 11, 300, "55m"},
        {1006, 13, 300, "1h"},  {1006, 3, 1800, "1h"}, {1001, 30, 300, "30"}, {1003, 2, 300, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " x" + std::to_string(c.count));
        EXPECT_EQ(WinStreakPanel::BoxPropText(c.id, c.count, c.secondsPerUnit), c.text);
    }
    EXPECT_EQ(WinStreakPanel::TimeText(0), "Finished");
    EXPECT_EQ(WinStreakPanel::TimeText(-4), "Finished");
    EXPECT_NE(WinStreakPanel::TimeText(3600), "Finished");
}

// Boxes 6 and 10 both changed from closed to open, and the lower one is returned. Box 3 was open
// in both states and does not count.
TEST(WinStreakPanelRules, TheFirstBoxClosedInTheCacheAndOpenNowIsTheNewOne) {
    WinStreakPackageState cache{3, {{3, true}, {6, false}, {10, false}}};
    WinStreakPackageState stored{3, {{3, true}, {6, true}, {10, true}}};
    EXPECT_EQ(WinStreakPanel::FirstNewlyOpened(cache, stored), 6);
    EXPECT_EQ(WinStreakPanel::FirstNewlyOpened(stored, stored), std::nullopt);
    // A box the stored state no longer has is not a new one.
    WinStreakPackageState shrunk{1, {{3, true}}};
    EXPECT_EQ(WinStreakPanel::FirstNewlyOpened(cache, shrunk), std::nullopt);
}

TEST_F(WinStreakPanelTest, TowerBarAndPlatesFollowTheStreakOnTheTemplate) {
    // 5 and 6 lie on either side of the point where the tower starts to drop, so both branches are
    // checked on the real layout.
    for (int n : {0, 1, 5, 6}) {
        SCOPED_TRACE(n);
        Start(n);
        WinStreakPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(BarHeight(*panel), WinStreakPanel::ColorBarHeight(n, 246, 148));
        EXPECT_FLOAT_EQ(ContentY(*panel), panel->ContentStartY() - WinStreakPanel::TowerDrop(n, 246));
        EXPECT_EQ(RedPlates(*panel), n);
        // Children count from 0, so child 39 is the fortieth plate.
        EXPECT_EQ(panel->ctn_brand->Child(39)->Find("text")->GetComponent<Engine::Text>()->GetText(), "40");
        panel->OnBtnCloseClick();
        // Each round needs its own panel and architecture: the close gets a second to finish, then
        // the locator lets go before the models are destroyed.
        H().StepSeconds(1.0);
        Tavol::Framework::ArchitectureLocator::Reset();
        mArch.reset();
    }
}

TEST_F(WinStreakPanelTest, AHallEntryThatOpensTwoBoxesPopsOneRewardAndTicksBoth) {
    // A streak of 6 reaches the boxes at 3 and 6 with neither granted yet.
    Start(6);
    const int coins = mArch->GetModel<GameDataModel>()->GetPropCount(1001);
    mArch->SendCommand(CheckIfOpenWinStreakCommand());
    WinStreakPanel* panel = dynamic_cast<WinStreakPanel*>(UIKit::GetPanel(TemplateRes::WIN_STREAK_PANEL));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(mArch->GetModel<GameDataModel>()->GetPropCount(1001), coins + 60) << "both boxes granted at once";
    // The grant is already in the model, but the panel draws the cached flags first, so that the
    // change to open can be seen.
    EXPECT_FALSE(Ticked(*panel, 3)) << "the panel first shows the boxes as they were";
    EXPECT_FALSE(Ticked(*panel, 6));
    EXPECT_EQ(OpenRewardPopups(), 0);
    H().StepSeconds(0.6);
    EXPECT_EQ(OpenRewardPopups(), 1);
    auto* popup = dynamic_cast<GainRewardPanel*>(UIKit::GetPanel(TemplateRes::GAIN_REWARD_PANEL));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Data());
    // Only the first newly opened box is listed, although the 60 coins granted came from both.
    EXPECT_EQ(popup->Data()->rewardList, (std::vector<std::pair<int, int>>{{1001, 30}})) << "box 3's reward";
    EXPECT_FALSE(popup->Data()->isNeedFlyCoin);
    EXPECT_TRUE(Ticked(*panel, 3));
    EXPECT_TRUE(Ticked(*panel, 6));
    EXPECT_FALSE(Ticked(*panel, 10));
    EXPECT_EQ(mArch->GetModel<GameDataModel>()->GetPropCount(1001), coins + 60) << "the pop-up grants nothing more";
    H().StepSeconds(2.0);
    EXPECT_EQ(OpenRewardPopups(), 1) << "one pop-up for one hall entry";
}

TEST_F(WinStreakPanelTest, BubblesOfClosedBoxesShowAndHideOpenBoxesOnlyHideOthers) {
    Start(4);
    Streak().SetTreasureItemState(3, true);
    // Refreshing the cache after box 3 is set makes it agree with the stored flags, so the panel
    // has no newly opened box to announce during the test.
    mArch->SendCommand(CacheTempWinStreakPackageStateCommand());
    WinStreakPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    auto* box6 = Box(*panel, 6)->GetComponent<WinStreakBoxItem>();
    auto* box3 = Box(*panel, 3)->GetComponent<WinStreakBoxItem>();
    ASSERT_NE(box6, nullptr);
    Engine::GameObject* bubble6 = Box(*panel, 6)->Find("ctn_bubble");
    EXPECT_EQ(Box(*panel, 6)->Find("ctn_bubble/img_bubble")->ChildCount(), 2u) << "two rewards listed";
    box6->OnBoxClick();
    EXPECT_TRUE(bubble6->ActiveSelf());
    EXPECT_TRUE(box6->IsBubbleShow);
    H().StepSeconds(1.0);
    box6->OnBoxClick();  // a second tap restarts the bubble
    EXPECT_TRUE(bubble6->ActiveSelf());
    // The second tap came at 1.0 s, so the bubble is now 2.2 s old by that tap and 3.2 s by the
    // first. It is gone at 2.7 s after the second tap, so a timer left over from the first would
    // have hidden it before this check.
    H().StepSeconds(2.2);
    EXPECT_TRUE(bubble6->ActiveSelf()) << "restarted: still up 3.2 s after the first tap";
    H().StepSeconds(0.5);
    EXPECT_FALSE(bubble6->ActiveSelf());
    EXPECT_FALSE(box6->IsBubbleShow);

    box6->OnBoxClick();
    box3->OnBoxClick();  // open: hides the others, shows nothing
    EXPECT_FALSE(bubble6->ActiveSelf());
    EXPECT_FALSE(Box(*panel, 3)->Find("ctn_bubble")->ActiveSelf());
    EXPECT_TRUE(Ticked(*panel, 3));
}

TEST_F(WinStreakPanelTest, TheOpeningScrollRunsOncePerPeriod) {
    Start(2, false);
    WinStreakPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The flag is set on opening, not when the scroll ends, so closing the panel midway still uses
    // up the period's one scroll.
    EXPECT_TRUE(Streak().CurFirstAniShowed.Value());
    H().StepSeconds(0.5);
    // After half a second the tower still waits at the scroll's start; by 3.5 s it has arrived.
    EXPECT_FLOAT_EQ(ContentY(*panel), WinStreakPanel::kOpenScrollFrom);
    H().StepSeconds(3.0);
    EXPECT_FLOAT_EQ(ContentY(*panel), WinStreakPanel::kOpenScrollTo);
    // Read before the panel closes. A streak of 2 causes no drop, so the second opening must rest
    // exactly at this height.
    const float start = panel->ContentStartY();
    panel->OnBtnCloseClick();
    H().StepSeconds(1.0);
    panel = Open();
    ASSERT_NE(panel, nullptr);
    H().StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ContentY(*panel), start) << "no scroll on the second opening";
}

TEST_F(WinStreakPanelTest, TheTimeTextReadsFinishedAtTheEnd) {
    Start(1);
    WinStreakPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The panel is already open: writing the remaining time must change the text at once, in both
    // directions.
    Streak().CurActivityRemainingTime.Value(0);
    EXPECT_EQ(panel->text_time->GetText(), "Finished");
    Streak().CurActivityRemainingTime.Value(7200);
    EXPECT_EQ(panel->text_time->GetText(), WinStreakPanel::TimeText(7200));
}

TEST_F(WinStreakPanelTest, TheWidgetShowsWhileTheStreakCanBeShownAndReadsTheStreakOnce) {
    Start(7);
    Engine::GameObject* host =
        Engine::GameObject::Create("widget", Root().LevelContainer(Tavol::Framework::UILevel::Panel));
    // The host stays inactive until its text field is assigned, because the widget reads the
    // streak when it first becomes active.
    host->SetActive(false);
    Engine::GameObject* number = Engine::GameObject::Create("text_number", host);
    auto* widget = host->AddComponent<WinStreakWidget>();
    widget->text_number = number->AddComponent<Engine::Text>();
    host->SetActive(true);
    EXPECT_TRUE(host->ActiveSelf());
    EXPECT_EQ(widget->text_number->GetText(), "7");
    Streak().WinStreakLevelCount.Value(8);
    // The widget has to keep listening while its host is hidden, or turning the period on again
    // could not bring it back.
    Streak().WinStreakActivityEnable.Value(false);
    EXPECT_FALSE(host->ActiveSelf()) << "the period is off";
    Streak().WinStreakActivityEnable.Value(true);
    EXPECT_TRUE(host->ActiveSelf());
    EXPECT_EQ(widget->text_number->GetText(), "7") << "read when it first became active";
    Engine::Destroy(host);
    // Gives the destroyed widget a frame to go while the models it listens to still exist.
    H().StepFrames(1);
}

}  // namespace
