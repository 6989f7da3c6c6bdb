// The loading panel built from its built-in template: every part start-up
// drives is wired, the consent controls work through real taps, and closing
// fades the panel before it goes.
#include <gtest/gtest.h>

#include <memory>

#include "app/hall_storage_model.h"
#include "app/loading.h"
#include "app/start_up_scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "resources/template_asset.h"
#include "tests/support/harness.h"
#include "ui/ui_root.h"

namespace {

using namespace Tavol::Common;

// The smallest architecture the consent flow needs: storage and the hall model on top of it. Init
// is virtual, but the constructor call still reaches this override, and because the class is final
// no further override can be missed.
class ConsentArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    ConsentArchitecture() {
        Init();
        InitPending();
    }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<StorageUtility>());
        RegisterModel(std::make_shared<HallStorageModel>());
    }
};

class LoadingPanelTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends set-up and gtest skips the test body, so tests use panel without a
    // null check.
    void SetUp() override {
        h.EnableUi();
        RegisterGameComponentTypes();
        Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
        ASSERT_NE(root, nullptr);
        Engine::GameObject* built = Tavol::Framework::InstantiateTemplate(
            Loading::kTemplatePath, "", root->LevelContainer(Tavol::Framework::UILevel::AlwayTop));
        ASSERT_NE(built, nullptr);
        panel = built->GetComponent<Loading>();
        ASSERT_NE(panel, nullptr);
        // The panel and Consented() share this one architecture, so a test reads back exactly what
        // the panel stored.
        panel->architecture = &game;
        h.StepFrames(1);
    }
    bool Consented() { return game.GetModel<HallStorageModel>()->LoadPrivacyCheck(false); }

    // Declared before game, so the harness already exists when game's constructor registers its
    // storage.
    Tavol::Testing::Harness h;
    ConsentArchitecture game;
    Loading* panel = nullptr;
};

TEST_F(LoadingPanelTest, TemplateWiresEveryPartStartUpDrives) {
    EXPECT_TRUE(panel->Start);
    EXPECT_TRUE(panel->Toggle);
    EXPECT_TRUE(panel->Tip);
    EXPECT_TRUE(panel->BtnPrivacy);
    EXPECT_TRUE(panel->BtnTerms);
    EXPECT_TRUE(panel->ProgressObj);
    EXPECT_TRUE(panel->ProgressFgRect);
    EXPECT_TRUE(panel->ProgressText);
    EXPECT_TRUE(panel->text_download);
    EXPECT_NE(panel->GetComponent<Engine::CanvasGroup>(), nullptr) << "CloseLoading fades the group";
    // Hidden until start-up asks for consent.
    EXPECT_FALSE(panel->Start->ActiveSelf());
    // ActiveSelf reads the object's own flag, so an inactive parent could not make these checks
    // pass.
    EXPECT_FALSE(panel->Toggle->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel->Tip->ActiveSelf());
}

TEST_F(LoadingPanelTest, StartWithoutConsentShowsTheHintAndWithItStoresConsentAndGoesOn) {
    int continued = 0;
    // The callback runs on a later tap, after this call has returned, so the captured counter must
    // outlive the taps; counting also catches a second call.
    panel->CheckPrivacy([&] { ++continued; });
    h.StepFrames(1);
    ASSERT_TRUE(panel->Start->ActiveInHierarchy());
    ASSERT_TRUE(panel->Toggle->GetGameObject().ActiveInHierarchy());

    // Fixed tap points, as offsets from (360, 640): start is (360, 340) and box is (80, 220).
    // Moving these controls in the template means changing them here.
    const glm::vec2 start{360.0f, 640.0f - 300.0f};
    const glm::vec2 box{360.0f - 320.0f + 40.0f, 640.0f - 420.0f};
    h.Tap(start);
    EXPECT_TRUE(panel->Tip->ActiveSelf());
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(Consented());

    h.Tap(box);
    EXPECT_TRUE(panel->Toggle->IsOn());
    EXPECT_FALSE(panel->Tip->ActiveSelf()) << "changing the toggle hides the hint";

    h.Tap(start);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Consented());
    EXPECT_FALSE(panel->Start->ActiveSelf());
    EXPECT_FALSE(panel->Toggle->GetGameObject().ActiveSelf());
}

TEST_F(LoadingPanelTest, CloseLoadingFadesThenRunsTheActionAndDestroysThePanel) {
    // Taken before closing, because the raw panel pointer dangles once the panel is destroyed,
    // while the handle can still be asked.
    Engine::Handle<Loading> handle(panel);
    int closed = 0;
    panel->CloseLoading([&] { ++closed; });
    // Lands mid-fade: at 0.15 s alpha is strictly between 0 and 1 and the action has not run. The
    // next step brings the total to 0.40 s, so the fade must end between the two.
    h.StepSeconds(0.15);
    EXPECT_EQ(closed, 0);
    const float alpha = panel->GetComponent<Engine::CanvasGroup>()->alpha;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    h.StepSeconds(0.25);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(handle.IsAlive());
}

}  // namespace
