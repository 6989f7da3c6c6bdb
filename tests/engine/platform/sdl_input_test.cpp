// SDL's events turned into pointers: y flipped to the canvas's upward axis,
// fingers numbered from 0 in landing order, the mouse copies SDL makes of
// touches dropped, and a tap made of SDL events reaching a button.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/platform/input.h"
#include "engine/internal/sdl_seam.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;
using Tavol::Testing::MakeImage;

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;  // 0..1 across the window
    e.tfinger.y = y;  // 0..1 down the window
    return e;
}

SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(SdlInput, FingersBecomePointersWithSmallIdsAndUpwardY) {
    Harness h;
    h.EnableUi();
    for (const SDL_Event& e : {Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 12, 0.5f, 1.0f),
                               Finger(SDL_FINGERUP, 77, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 99, 0.0f, 0.0f),
                               // SDL's mouse copy of a touch must not count as a second pointer
                               MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 10)})
        TranslateSdlEvent(e, nullptr);
    const std::vector<PointerSample> samples = Input::BeginFrame();
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples[0].id, 0);
    EXPECT_EQ(samples[0].screenPos, glm::vec2(180, 960));
    EXPECT_EQ(samples[1].id, 1);
    EXPECT_EQ(samples[1].screenPos, glm::vec2(360, 0));
    EXPECT_EQ(samples[2].id, 0);
    EXPECT_EQ(samples[2].phase, PointerPhase::Up);
    EXPECT_EQ(samples[3].id, 0) << "a lifted finger's id is free again";
    EXPECT_EQ(samples[3].screenPos, glm::vec2(0, 1280));
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_FALSE(Input::IsPointerDown(Input::kMousePointerId));
}

TEST(SdlInput, TapFromSdlEventsClicksTheButtonUnderIt) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    auto* button = MakeImage(c, "button", {100, 1080, 200, 100})->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    Subscription sub = button->onClick.Add([&] { ++clicks; });
    // (200, 1130) on the canvas is 150 px from the top of the window.
    TranslateSdlEvent(Finger(SDL_FINGERDOWN, 5, 200.0f / 720.0f, 150.0f / 1280.0f), nullptr);
    h.StepFrame();
    TranslateSdlEvent(Finger(SDL_FINGERUP, 5, 200.0f / 720.0f, 150.0f / 1280.0f), nullptr);
    h.StepFrame();
    EXPECT_EQ(clicks, 1);
}

TEST(SdlInput, EscapeAndTextReachTheFrame) {
    Harness h;
    h.EnableUi();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    TranslateSdlEvent(key, nullptr);
    key.key.repeat = 1;  // held keys repeat; the back key fires once
    TranslateSdlEvent(key, nullptr);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ok", sizeof(text.text.text));
    TranslateSdlEvent(text, nullptr);
    h.StepFrame();
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_EQ(Input::InputString(), "ok");
    h.StepFrame();
    EXPECT_FALSE(Input::BackKeyDown());
    EXPECT_EQ(Input::InputString(), "");
}

}  // namespace
}  // namespace Engine
