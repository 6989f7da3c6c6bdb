// Fades and colour tweens on UI objects: they drive the value and stop,
// without touching freed memory, when the object goes mid-tween.
#include <gtest/gtest.h>

#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;
using Tavol::Testing::MakeImage;

TEST(UiTweenTargets, FadeDrivesAlphaAndDiesWithTheImage) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Image* image = MakeImage(c, "img", {0, 0, 10, 10});
    Tween fade = Tweens::Fade(FadableOf(image), 0.0f, 1.0f).SetEase(Ease::Linear);
    h.StepSeconds(0.5);
    EXPECT_NEAR(image->Alpha(), 0.5f, 0.02f);
    Destroy(&image->GetGameObject());
    h.StepFrame(0.1);  // the flush frees the image at the end of this frame
    h.StepFrame(0.1);
    EXPECT_FALSE(fade.IsActive());
}

TEST(UiTweenTargets, GroupFadeAndColourTween) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    auto* group = c->AddComponent<CanvasGroup>();
    Image* image = MakeImage(c, "img", {0, 0, 10, 10}, kBlack);
    Tweens::Fade(FadableOf(group), 0.25f, 0.5f).SetEase(Ease::Linear);
    Tweens::ColorTo(ColorableOf(image), kWhite, 0.5f).SetEase(Ease::Linear);
    h.StepSeconds(0.6);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4f);
    EXPECT_EQ(image->GetColor(), kWhite);
}

}  // namespace
}  // namespace Engine
