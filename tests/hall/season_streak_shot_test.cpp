// The season pass, the win-streak tower and the hall panel drawn by the real
// renderer on two portrait screens, driven by taps: the pass panel in the
// middle of its gain animation, the unclaimed-rewards pop-up, the tower with
// its first boxes open and the level road. TAVOL_SHOT_DIR, when set, keeps
// the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/records.h"
#include "engine/render/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/platform/input.h"
#include "engine/platform/kv_store.h"
#include "framework/architecture_locator.h"
#include "framework/timer.h"
#include "hall/hall_panel.h"
#include "hall/nuts_pass_panel.h"
#include "hall/nuts_pass_pop_panels.h"
#include "hall/pop_panel_schedule.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/liveops_panel_types.h"
#include "liveops/nuts_pass_commands.h"
#include "liveops/win_streak_commands.h"
#include "liveops/win_streak_model.h"
#include "liveops/win_streak_panel.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/resource_paths.h"
#include "services/player_state_source.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/screen_shot.h"
#include "tests/support/test_architecture.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_kit.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;
using Tavol::Testing::PixelProbe;
using Tavol::Testing::Rgb;

class SeasonStreakShotTest : public UIKitTesting::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        // The panel types have to be registered before a panel is opened, because opening one by
        // its template path must yield the matching class for the dynamic casts and typed lookups
        // below.
        RegisterCommonPopupTypes();
        RegisterLiveOpsPanelTypes();
        RegisterNutsPassPanelTypes();
        HallPanel::RegisterTypes();
        for (const std::string* path :
             {&TemplateRes::NUTS_PASS_PANEL, &TemplateRes::NUTS_PASS_DES_PANEL, &TemplateRes::NUTS_PASS_UNCLAIMED_REWARD_POP_PANEL,
              &TemplateRes::GAIN_REWARD_PANEL, &TemplateRes::WIN_STREAK_PANEL, &TemplateRes::HALL_PANEL})
            Source(*path, UIKitTesting::ReadSource("assets/" + *path));
        // Packs the templates staged just above, so a template this test opens has to be in that
        // list. Packing must come before the resource loader is initialised, which then works from
        // the finished bundles.
        auto report = Tavol::Framework::AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(),
                                                                        BundleTest::kKey);
        ASSERT_TRUE(report.ok) << report.error;
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");
        for (const char* folder : {"fonts", "luban_export", "config"}) {
            std::error_code ec;
            // The built fonts and tables are linked rather than copied. The error code keeps a
            // failed link from throwing, so it would first show up later, as missing data.
            std::filesystem::create_directory_symlink(std::filesystem::path(TAVOL_BINARY_DIR) / "builtin" / folder,
                                                      mRoot / "builtin" / folder, ec);
        }
        // Remembered before the change so that TearDown can put it back. The working directory
        // belongs to the whole process, and relative paths now resolve inside this test's own
        // folder.
        mPreviousCwd = std::filesystem::current_path();
        std::filesystem::current_path(mRoot / "builtin");
        Tavol::Framework::Timer::RemoveAll();
        auto source = std::make_shared<MemoryPlayerStateSource>();
        // Both features unlock at level 5, here and in the unlock row below, and the level set at
        // the end of SetUp is 10, so both are open.
        source->tableUnlockLevels[cfg::UnlockType::WIN_STREAK] = 5;
        PlayerState::Install(source);
        PopUpHooks hooks;
        hooks.unlockRows = [] {
            // The vector is one longer than the enum's value, so back() is the slot whose index
            // equals NUTS_PASS. For a value of 3 there would be four slots with the row at index
            // 3. The other slots stay null.
            std::vector<std::shared_ptr<const cfg::TbUnlock>> rows(static_cast<size_t>(cfg::UnlockType::NUTS_PASS) + 1);
            const int type = static_cast<int>(cfg::UnlockType::NUTS_PASS);
            rows.back() = std::make_shared<const cfg::TbUnlock>(nlohmann::json{
                {"key", type}, {"unlock_type", type}, {"unlock_level", 5}, {"unlock_pos", 0}, {"order", 1}});
            return rows;
        };
        PopUpHooks::Install(hooks);
        auto profile = std::make_shared<PuzzlePlayerProfile>();
        profile->userGroupIndex = [] { return 1; };
        // The models are registered inside this callback so that they exist before Start. The
        // level link is installed last, after the pass model it belongs with.
        mArch = std::make_unique<Tavol::Testing::TestArchitecture>([profile](Tavol::Testing::TestArchitecture& a) {
            Tavol::Testing::RegisterPuzzleModels(a, profile);
            a.RegisterModel(std::make_shared<NutsPassModel>());
            a.RegisterModel(std::make_shared<WinStreakModel>());
            NutsPassLevelLink::Install(&a);
        });
        mArch->Start();
        // The locator is handed a raw pointer while mArch keeps the ownership, so TearDown resets
        // the locator before it frees the architecture.
        Tavol::Framework::ArchitectureLocator::Set(mArch.get());
        mArch->GetModel<NutsPassModel>()->IsFirstPopPlayTip.Value(false);
        mArch->GetModel<LevelModel>()->SetLevelNum(10);
    }
    void TearDown() override {
        // The panels go first, with a frame to finish their removal, while the architecture they
        // may still ask for models is in place. Reversing the order would leave them closing
        // against a freed object.
        UIKit::ClearUIPanelStack();
        H().StepFrames(1);
        Tavol::Framework::ArchitectureLocator::Reset();
        mArch.reset();
        // The hooks, the player state and the timers are global to the process, so each is emptied
        // here to keep them from reaching the next test.
        PopUpHooks::Install({});
        PlayerState::Install(nullptr);
        Tavol::Framework::Timer::RemoveAll();
        std::error_code ec;
        std::filesystem::current_path(mPreviousCwd, ec);
        UIKitFixture::TearDown();
    }
    bool WithDoor() const override { return false; }
    bool Rendered() const override { return true; }

    std::optional<Engine::Bitmap> Shot(const std::string& name) {
        return Tavol::Testing::TakeShot(H(), name);
    }

    // Game time in tenth-of-a-second frames: each rendered frame costs.
    void Run(double seconds) {
        // The small tolerance absorbs rounding in the sum. Ten additions of 0.1 give slightly less
        // than 1.0, so without it Run(1.0) would step an eleventh frame. A length that is not a
        // multiple of 0.1 is rounded up: 0.25 steps three frames.
        for (double t = 0; t < seconds - 1e-6; t += 0.1) H().StepFrame(0.1);
    }

    std::unique_ptr<Tavol::Testing::TestArchitecture> mArch;
    std::filesystem::path mPreviousCwd;
};

TEST_F(SeasonStreakShotTest, PassTowerAndHallDrawInsideBothPortraitScreens) {
    // The colours the probes look for. The last argument of Count is the tolerance per probe, and
    // the pixel minimums are low floors: they show that a part was drawn at a fair size, not that
    // it matches a picture.
    const Rgb gold{0xF2, 0xB3, 0x3D}, red{0xE0, 0x46, 0x3A}, green{0x4C, 0xAF, 0x50}, cream{0xF4, 0xEB, 0xDD};
    struct Screen {
        int w, h;
    };
    // The models outlive the loop, so the second screen carries on from the first one's progress.
    // Checks inside the loop must not assume a fresh pass.
    NutsPassModel& pass = *mArch->GetModel<NutsPassModel>();
    mArch->SendCommand(InitNutsPassTimerCommand());
    mArch->SendCommand(BeginNutsPassActivityCommand());
    // Same width, two heights: 9:16 and the taller 9:20. Only the vertical layout has to adapt
    // between the two rounds.
    for (const Screen screen : {Screen{900, 1600}, Screen{900, 2000}}) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        H().SetScreenSize(screen.w, screen.h);
        // Gives the layout frames to take up the new size before a panel is opened in it.
        H().StepFrames(2);
        const std::string size = std::to_string(screen.w) + "x" + std::to_string(screen.h);

        // The hall: the road and its feature column; the pass widget opens the pass.
        auto* hall = dynamic_cast<HallPanel*>(
            UIKit::OpenPanel(TemplateRes::HALL_PANEL, UILevel::Menu, PanelOpenAction::Normal, "common.ab"));
        ASSERT_NE(hall, nullptr);
        Run(0.5);
        auto hallShot = Shot("hall_panel_" + size);
        ASSERT_TRUE(hallShot.has_value());
        EXPECT_GT(PixelProbe(*hallShot).Count(0, 0, screen.w, screen.h, green, 12), 3000) << "Play";

        // Wins, each adding its nut; the cache holds the state of the last opening.
        for (int i = 0; i < 5; ++i) mArch->SendEvent(AddNutsPassScrewNutCountEvent{});
        mArch->SendCommand(UpdateNutsPassCacheCommand());
        // These four nuts come after the cache update, so the pass opens with a gain of four still
        // to show. Without them there would be no new progress for the check in mid-animation to
        // catch.
        for (int i = 0; i < 4; ++i) mArch->SendEvent(AddNutsPassScrewNutCountEvent{});
        Engine::GameObject* widget = hall->GetGameObject().Find("ctn_feature_widgets/widget_nuts_pass/btn");
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->ActiveInHierarchy()) << "the phase was put before the player when it began";
        TapOn(widget);
        auto* panel = UIKit::GetPanel<NutsPassPanel>(TemplateRes::NUTS_PASS_PANEL);
        ASSERT_NE(panel, nullptr) << "the widget's tap opens the pass";
        // Chosen to fall inside the gain animation. The later 6.0 s brings the total to 7.9 s, by
        // which time it must be over, so a change to the animation's length may need both numbers
        // moved.
        Run(1.9);
        EXPECT_TRUE(panel->IsAnimating());
        auto passShot = Shot("nuts_pass_mid_animation_" + size);
        ASSERT_TRUE(passShot.has_value());
        EXPECT_GT(PixelProbe(*passShot).Count(0, 0, screen.w, screen.h, gold, 14), 3000) << "badges and the bar";
        Run(6.0);
        EXPECT_FALSE(panel->IsAnimating());
        // Compared with the model's level at this moment and not with a constant, because the nuts
        // of the first screen still count on the second.
        EXPECT_EQ(panel->ctn_horizontalBar->Find("text_nextLevel")->GetComponent<Engine::Text>()->GetText(),
                  std::to_string(pass.NutsPassLevel.Value() + 1));
        TapOn(panel->GetGameObject().Find("Frame/btn_close"));
        Run(0.6);
        EXPECT_EQ(UIKit::GetPanel(TemplateRes::NUTS_PASS_PANEL), nullptr);

        // The rewards collected for the player at a phase's end.
        mArch->SendCommand(PopNutsPassUnclaimedRewardPanelCommand(
            {{1001, 120}, {1003, 1}, {1004, 2}, {1005, 1}, {1006, 6}, {1002, 3}}, false));
        Run(0.6);
        auto unclaimedShot = Shot("nuts_pass_unclaimed_" + size);
        ASSERT_TRUE(unclaimedShot.has_value());
        EXPECT_GT(PixelProbe(*unclaimedShot).Count(0, 0, screen.w, screen.h, cream, 12), 20000) << "the frame";
        auto* unclaimed =
            UIKit::GetPanel<NutsPassUnclaimedRewardPopPanel>(TemplateRes::NUTS_PASS_UNCLAIMED_REWARD_POP_PANEL);
        ASSERT_NE(unclaimed, nullptr);
        // Six rewards were sent, and the pop-up must split them evenly over its two rows.
        EXPECT_EQ(unclaimed->RewardRow1->ChildCount(), 3u);
        EXPECT_EQ(unclaimed->RewardRow2->ChildCount(), 3u);
        TapOn(unclaimed->GetGameObject().Find("Frame/Hint"));
        Run(0.6);
        EXPECT_EQ(UIKit::GetPanel(TemplateRes::NUTS_PASS_UNCLAIMED_REWARD_POP_PANEL), nullptr) << "a tap closes it";

        // The tower with its first two boxes just opened.
        WinStreakModel& streak = *mArch->GetModel<WinStreakModel>();
        // Comes before the values below, so that the flag and the streak are set on top of the new
        // phase and are not replaced by it. It runs for each screen, as the tower is opened anew
        // in each round.
        streak.NextPhaseRefreshStorageConfig();
        streak.WinStreakActivityEnable.Value(true);
        streak.CurFirstAniShowed.Value(true);
        streak.WinStreakLevelCount.Value(7);
        mArch->SendCommand(CheckIfOpenWinStreakCommand());
        Run(0.3);
        auto* tower = UIKit::GetPanel<WinStreakPanel>(TemplateRes::WIN_STREAK_PANEL);
        ASSERT_NE(tower, nullptr);
        Run(0.5);
        // The opened boxes bring up the reward panel over the tower. It is closed so that the
        // picture shows the tower and the later tap reaches its close button.
        UIKit::ClosePanel(TemplateRes::GAIN_REWARD_PANEL);
        Run(0.5);
        // Child indices start at 0, so index 5 is step 6.
        Engine::GameObject* plate = tower->ctn_brand->Child(5);
        const Engine::RectF plateRect = Engine::CanvasRectOf(*plate->GetRectTransform());
        const Engine::RectF view = Engine::CanvasRectOf(*tower->GetGameObject().Find("Frame/Viewport")->GetRectTransform());
        // Both rectangles are in canvas coordinates and so can be compared directly. With a view
        // from 200 to 1200, a plate at 300 with height 100 has its middle at 350 and passes, even
        // if an edge of a plate were cut off elsewhere.
        const float plateMiddle = plateRect.y + plateRect.h * 0.5f;
        EXPECT_GT(plateMiddle, view.y);
        EXPECT_LT(plateMiddle, view.y + view.h) << "step 6 is in view at a streak of 7";
        auto towerShot = Shot("win_streak_tower_" + size);
        ASSERT_TRUE(towerShot.has_value());
        EXPECT_GT(PixelProbe(*towerShot).Count(0, 0, screen.w, screen.h, red, 14), 3000) << "the bar and red plates";
        TapOn(tower->GetGameObject().Find("Frame/btn_close"));
        Run(0.6);
        // The hall is closed too, so that the next round opens a new one laid out for its own
        // screen size.
        UIKit::ClosePanel(TemplateRes::HALL_PANEL);
        Run(0.6);
    }
}

}  // namespace
