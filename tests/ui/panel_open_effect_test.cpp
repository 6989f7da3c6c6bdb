// Open and close effects: which effect an open action gets, what the scale,
// fade and sliding effects do on a stepped clock, how often a close signals,
// and that an effect a template carries wins over the chosen one.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/panel_open_effect.h"

namespace {

using namespace UIKitTesting;
using Engine::GameObject;

// Runs outside UIKitFixture and therefore brings its own harness for the objects it creates.
TEST(PanelOpenEffectFactoryTest, EachOpenActionGetsItsEffect) {
    Tavol::Testing::Harness h;
    struct Case {
        PanelOpenAction action;
        std::string_view name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        bool (*isKind)(IPanelOpenEffect*);
    };
    auto scale = [](IPanelOpenEffect* e) { return dynamic_cast<PanelOpenScale*>(e) != nullptr; };
    auto fade = [](IPanelOpenEffect* e) { return dynamic_cast<PanelOpenFade*>(e) != nullptr; };
    auto nothing = [](IPanelOpenEffect* e) { return dynamic_cast<PanelOpenNothing*>(e) != nullptr; };
    // Six actions share three effects: Normal, HallMove and FadeMove end up with the same fade as
    // Fade.
    const Case cases[] = {
        {PanelOpenAction::Normal, "PanelOpenFade", fade},     {PanelOpenAction::Scale, "PanelOpenScale", scale},
        {PanelOpenAction::Fade, "PanelOpenFade", fade},       {PanelOpenAction::HallMove, "PanelOpenFade", fade},
        {PanelOpenAction::FadeMove, "PanelOpenFade", fade},   {PanelOpenAction::Nothing, "PanelOpenNothing", nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        auto kind = PanelOpenEffectFactory::Instance().Create(c.action);
        // The name and the component that AddTo really attaches are checked apart, since one could
        // be changed without the other.
        EXPECT_EQ(kind.Name, c.name);
        GameObject* o = GameObject::Create("Panel");
        EXPECT_TRUE(c.isKind(kind.AddTo(*o)));
    }
}

class PanelOpenEffectTest : public UIKitFixture {};

TEST_F(PanelOpenEffectTest, ScaleOpensFromAlmostNothingAndItsCloseSignalsTwice) {
    GameObject* panel = GameObject::Create("P");
    panel->AddComponent<Engine::RectTransform>();
    // Gives the close a graphic to fade besides the group; the two signals expected below come
    // from these two fades.
    panel->CreateChild("Img")->AddComponent<Engine::Image>();
    auto* effect = panel->AddComponent<PanelOpenScale>();
    effect->Open();
    auto* group = panel->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "the effect brings its group";
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 0.03f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    H().StepSeconds(0.36);
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-4f);

    int signals = 0;
    // The callback runs more than once for one close, so whoever passes it must allow for repeats.
    effect->Close([&] { ++signals; });
    H().StepSeconds(0.2);
    EXPECT_EQ(signals, 0);
    // Brings the close to 0.32 s in total, by which time both fades have signalled. The scale ends
    // at 0.01, not at the 0.03 the opening starts from.
    H().StepSeconds(0.12);
    EXPECT_EQ(signals, 2) << "group fade and graphics fade";
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 0.01f, 1e-4f);
}

TEST_F(PanelOpenEffectTest, FadeRestartsFromTransparentAndNothingClosesInTheSameCall) {
    GameObject* panel = GameObject::Create("P");
    auto* fade = panel->AddComponent<PanelOpenFade>();
    fade->Open();
    H().StepSeconds(0.15);
    auto* group = panel->GetComponent<Engine::CanvasGroup>();
    EXPECT_GT(group->alpha, 0.2f);
    // Opening again halfway must drop alpha straight to 0 instead of going on from the value
    // reached.
    fade->Open();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    H().StepSeconds(0.31);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-4f) << "the earlier fade does not fight the new one";

    bool done = false;
    // No time is stepped after Close, so the callback must have run inside the call.
    GameObject::Create("Q")->AddComponent<PanelOpenNothing>()->Close([&] { done = true; });
    EXPECT_TRUE(done);
}

TEST_F(PanelOpenEffectTest, ATemplatesOwnEffectIsUsedInsteadOfTheChosenOne) {
    UIPanel* shop = UIKit::OpenPanel(kShopLike, UILevel::Panel, PanelOpenAction::Scale);
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(shop->GetGameObject().GetComponent<PanelOpenShop>(), nullptr);
    EXPECT_EQ(shop->GetGameObject().GetComponent<PanelOpenScale>(), nullptr);
    // The panel is destroyed during this test; the handle can be asked about that, where a raw
    // pointer would dangle.
    Engine::Handle<UIPanel> handle(shop);
    GameObject* frame = shop->GetGameObject().Find("Frame");
    UIKit::ClosePanel(kShopLike, false, true, false);
    // The two steps lie on either side of the 0.2 s fade: at 0.15 s the panel still exists, at
    // 0.25 s it is gone. The frame may only be touched after the first.
    H().StepSeconds(0.15);
    EXPECT_TRUE(handle.IsAlive());
    EXPECT_GT(frame->GetTransform().LocalScale().x, 1.0f) << "the container grows while it fades";
    H().StepSeconds(0.1);
    EXPECT_FALSE(handle.IsAlive()) << "destroyed when the 0.2 s fade ends";
}

TEST_F(PanelOpenEffectTest, HallMoveAndFadeMoveWithoutTemplateEffectFadeLikeFade) {
    for (PanelOpenAction action : {PanelOpenAction::HallMove, PanelOpenAction::FadeMove}) {
        UIPanel* p = UIKit::OpenPanel(kPanelA, UILevel::Panel, action);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->GetGameObject().GetComponent<PanelOpenFade>(), nullptr);
        // No frame has been stepped yet, so the fade has to set alpha to 0 while the panel is
        // being opened.
        EXPECT_FLOAT_EQ(p->GetGameObject().GetComponent<Engine::CanvasGroup>()->alpha, 0.0f);
        UIKit::ClosePanel(kPanelA, false, false, false);
        // Both rounds open the same template, so the first panel is closed and given a frame
        // before the second.
        H().StepFrames(1);
    }
}

TEST_F(PanelOpenEffectTest, SlidingEffectsComeInFromTheirSide) {
    GameObject* panel = GameObject::Create("Streak");
    auto* rect = panel->AddComponent<Engine::RectTransform>();
    // The height of 40 is there to show that the slide moves x only and leaves y alone.
    rect->SetAnchoredPosition({0.0f, 40.0f});
    auto* streak = panel->AddComponent<PanelOpenWinStreak>();
    streak->Open();
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, -1300.0f);
    H().StepSeconds(0.31);
    EXPECT_NEAR(rect->AnchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 40.0f);

    GameObject* holder = GameObject::Create("Holder");
    // Kept inactive while it is put together, because activation places the top view and needs
    // TopView to be set by then.
    holder->SetActive(false);
    GameObject* top = holder->CreateChild("Top");
    // The height decides how far the view waits above its place: 200 high puts it at y = 200, and
    // opening brings it down to 0.
    top->AddComponent<Engine::RectTransform>()->SetSizeDelta({100.0f, 200.0f});
    auto* move = holder->AddComponent<PanelFadeMove>();
    move->TopView = top;
    holder->SetActive(true);  // created: the top view waits above its place
    EXPECT_FLOAT_EQ(top->GetTransform().LocalPosition().y, 200.0f);
    move->Open();
    H().StepSeconds(0.31);
    EXPECT_NEAR(top->GetTransform().LocalPosition().y, 0.0f, 1e-3f);
    bool done = false;
    // Closing runs the way back: the view returns to y = 200 and the callback has come by 0.31 s.
    move->Close([&] { done = true; });
    H().StepSeconds(0.31);
    EXPECT_TRUE(done);
    EXPECT_NEAR(top->GetTransform().LocalPosition().y, 200.0f, 1e-3f);
}

}  // namespace
