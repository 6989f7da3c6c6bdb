// Input fields and sliders driven through the input path: typed text with a
// character limit counted in code points, backspace over multi-byte
// characters, Return ending the edit, and slider values from presses.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/platform/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;
using Tavol::Testing::MakeImage;
using Tavol::Testing::MakeRect;

// One row of the typing test. Splitting the typed text over frames lets a row check what carries
// over between frames, such as a limit reached halfway through the second entry.
struct TypingCase {
    const char* name;
    // Zero leaves the length unlimited. A positive limit counts code points, so limit 3 keeps two
    // 2-byte characters and one 3-byte character, 7 bytes in all.
    int limit;
    std::vector<std::string> typed;  // one entry per frame; "\b" backspace, "\n" Return
    std::string expected;
    // Also decides the expected state of platform text input and whether onEndEdit ran: a field
    // that kept focus reports no end, one that lost it reports exactly one.
    bool stillFocused;
};

class InputFieldTest : public ::testing::TestWithParam<TypingCase> {};

// Runs one row: focuses the field with a tap, feeds one entry per frame, then compares the field,
// its label and the focus state with the row.
TEST_P(InputFieldTest, TypedTextEndsUpInTheField) {
    const TypingCase& p = GetParam();
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Image* box = MakeImage(c, "field", {100, 100, 400, 80});
    auto* field = box->GetGameObject().AddComponent<InputField>();
    field->characterLimit = p.limit;
    auto* label = MakeRect(&box->GetGameObject(), "label", {0, 0, 400, 80})->AddComponent<Text>();
    // Ties the label to the field, so the test can check the text shown as well as the text
    // stored.
    field->SetTextComponent(label);
    std::vector<std::string> ended;
    // Declared after the vector its callback writes to, so it is destroyed before that vector.
    Subscription sub = field->onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });

    // The centre of the field, which spans x 100..500 and y 100..180.
    h.Tap({300, 140});
    // Fatal on failure, since without focus the typed entries would have nowhere to land and the
    // later checks would only mislead.
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextInputActive());
    for (const std::string& t : p.typed) {
        // Backspace and Return travel as key presses, everything else as text input, so both input
        // queues are exercised.
        if (t == "\b") Input::QueueKeyDown(Key::Backspace);
        else if (t == "\n") Input::QueueKeyDown(Key::Return);
        else Input::QueueText(t);
        // One step per entry. In the Return row the text "more" therefore arrives a frame after
        // the edit has ended and must be dropped.
        h.StepFrame();
    }
    EXPECT_EQ(field->GetText(), p.expected);
    EXPECT_EQ(label->GetText(), p.expected);
    EXPECT_EQ(field->IsFocused(), p.stillFocused);
    EXPECT_EQ(Input::TextInputActive(), p.stillFocused);
    EXPECT_EQ(ended.size(), p.stillFocused ? 0u : 1u);
}

// In LimitCutsTheRest "abc" uses three of four places, so only the "d" of "def" fits. The euro
// sign in the backspace row is three bytes and must go in one press.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldTest,
    ::testing::Values(TypingCase{"Plain", 0, {"ab", "c"}, "abc", true},
                      TypingCase{"LimitCutsTheRest", 4, {"abc", "def"}, "abcd", true},
                      TypingCase{"LimitCountsCodePointsNotBytes", 3, {"\xC3\xA9\xC3\xA9", "\xE2\x82\xAC", "x"},
                                 "\xC3\xA9\xC3\xA9\xE2\x82\xAC", true},
                      TypingCase{"BackspaceRemovesAWholeCharacter", 0, {"a\xE2\x82\xAC", "\b"}, "a", true},
                      TypingCase{"BackspaceOnEmptyIsHarmless", 0, {"\b", "\b"}, "", true},
                      TypingCase{"ReturnEndsTheEdit", 0, {"hi", "\n", "more"}, "hi", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputField, PressElsewhereEndsTheEditAndTypingNoLongerLands) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    // Lies under the field as well, so the first tap must reach the field rather than this image,
    // and the later tap has something else to hit.
    MakeImage(c, "background", {0, 0, 720, 1280});
    Image* box = MakeImage(c, "field", {100, 100, 400, 80});
    auto* field = box->GetGameObject().AddComponent<InputField>();
    h.Tap({300, 140});
    Input::QueueText("x");
    h.StepFrame();
    // Inside the background but well above the field, whose top edge is at y 180.
    h.Tap({300, 800});
    EXPECT_FALSE(field->IsFocused());
    Input::QueueText("y");
    h.StepFrame();
    EXPECT_EQ(field->GetText(), "x");
}

// Tapping a second field moves the edit there: the first one ends its edit
// and typing lands in the second alone, also when the press and its release
// reach the game in one frame (a quick tap, a fast mouse click) and the
// pointer is up again before the first field looks at it.
TEST(InputField, TappingAnotherFieldMovesTheEditThereHoweverQuickTheTap) {
    struct Case {
        const char* name;
        // When set, press and release are both queued before a single frame is stepped, so no
        // frame sees the pointer held down.
        bool pressAndReleaseInOneFrame;
    };
    for (const Case& c : {Case{"press and release in two frames", false}, Case{"press and release in one frame", true}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        GameObject* canvas = &h.MakeCanvas()->GetGameObject();
        MakeImage(canvas, "background", {0, 0, 720, 1280});
        auto* first = MakeImage(canvas, "first", {100, 100, 400, 80})->GetGameObject().AddComponent<InputField>();
        auto* second = MakeImage(canvas, "second", {100, 400, 400, 80})->GetGameObject().AddComponent<InputField>();
        auto tap = [&](glm::vec2 at) {
            if (!c.pressAndReleaseInOneFrame) return h.Tap(at);
            Input::InjectPointerDown(Input::kMousePointerId, at);
            Input::InjectPointerUp(Input::kMousePointerId, at);
            h.StepFrame();
        };
        tap({300, 140});
        ASSERT_TRUE(first->IsFocused());
        Input::QueueText("ab");
        h.StepFrame();
        // The centre of the second field, which spans y 400..480.
        tap({300, 440});
        EXPECT_FALSE(first->IsFocused());
        EXPECT_TRUE(second->IsFocused());
        Input::QueueText("7");
        h.StepFrame();
        // Text typed after the move must not be appended here: "ab7" would mean that both fields
        // were still listening.
        EXPECT_EQ(first->GetText(), "ab");
        EXPECT_EQ(second->GetText(), "7");
        // And a quick tap on nothing ends the edit as well.
        tap({300, 900});
        // The tap at y 900 is above both fields and meets only the background.
        EXPECT_FALSE(second->IsFocused());
    }
}

// The value follows the press as a fraction of the track. At x 200 that is (200 - 100) / 400 =
// 0.25, giving 2.5 from the left and 7.5 from the right. With whole numbers x 230 gives 3.25,
// rounded to 3.
TEST(Slider, PressAndDragSetTheValueAlongItsDirection) {
    struct Case {
        SliderDirection direction;
        bool whole;
        glm::vec2 press;
        float expected;
    };
    // The slider spans x 100..500 and y 100..500, values 0..10.
    const Case cases[] = {
        {SliderDirection::LeftToRight, false, {200, 300}, 2.5f},
        {SliderDirection::RightToLeft, false, {200, 300}, 7.5f},
        {SliderDirection::BottomToTop, false, {300, 400}, 7.5f},
        {SliderDirection::LeftToRight, true, {230, 300}, 3.0f},
        {SliderDirection::LeftToRight, false, {700, 300}, 10.0f},
    };
    for (const Case& c : cases) {
        Harness h;
        GameObject* canvas = &h.MakeCanvas()->GetGameObject();
        Image* track = MakeImage(canvas, "slider", {100, 100, 400, 400});
        auto* slider = track->GetGameObject().AddComponent<Slider>();
        slider->maxValue = 10;
        slider->direction = c.direction;
        slider->wholeNumbers = c.whole;
        std::vector<float> seen;
        Subscription sub = slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
        // A press at x 700 would miss the track, so this case starts on it at x 400 and drags out
        // past the end.
        if (c.press.x > 500) h.Drag({400, 300}, c.press, 3);  // dragged off the end: pinned at the maximum
        else h.Tap(c.press);
        EXPECT_NEAR(slider->Value(), c.expected, 1e-4f);
        // Must be fatal, because calling back() on an empty vector is undefined.
        ASSERT_FALSE(seen.empty());
        EXPECT_NEAR(seen.back(), c.expected, 1e-4f);
    }
}

// Checks input outside the range: NaN falls back to the minimum, 9 is clamped to the maximum, and
// a range of zero width normalises to 0.
TEST(Slider, BadValuesAreCleaned) {
    Harness h;
    GameObject* canvas = &h.MakeCanvas()->GetGameObject();
    auto* slider = MakeImage(canvas, "slider", {100, 100, 400, 40})->GetGameObject().AddComponent<Slider>();
    slider->minValue = 2;
    slider->maxValue = 4;
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->Value(), 2.0f);
    slider->SetValue(9);
    EXPECT_EQ(slider->Value(), 4.0f);
    slider->maxValue = 2;
    EXPECT_EQ(slider->NormalizedValue(), 0.0f) << "an empty range must not divide by zero";
}

}  // namespace
}  // namespace Engine
