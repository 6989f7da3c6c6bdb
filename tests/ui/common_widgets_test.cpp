// The game's common widgets: the press-scale button's timeline and click
// cool-down (also with the game paused), the safe-area adapter's anchor
// table and its repeated notices, prop icons for unknown ids, the sprite and
// colour switches' guards, the fade and the click trigger.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "engine/platform/time.h"
#include "framework/architecture.h"
#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"
#include "ui/widgets/anim_effect_utility.h"
#include "ui/widgets/load_sprite.h"
#include "ui/widgets/menu_safe_area.h"
#include "ui/widgets/on_pointer_click_event_trigger.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/sprite_switch.h"
#include "ui/widgets/system_font_text.h"
#include "ui/widgets/widget_types.h"
#include "framework/architecture_locator.h"

using Engine::GameObject;
using Engine::RectTransform;
using namespace Tavol::Common;

namespace {

// Drives the widgets through the harness as a game loop would: a test builds objects, steps frames
// or seconds by hand, presses or taps at one fixed screen point, then reads back transforms,
// colours, counters or captured log text. That point is the middle of a 720 x 1280 screen, so a
// widget to be hit sits at anchored position (0, 0). The two fixtures put back in TearDown the
// global state they touch: time scale, safe area and architecture locator. The font tests do this
// in their own bodies for the static font cache and font source.
constexpr glm::vec2 kCentre{360.0f, 640.0f};

// The harness is declared first and so destroyed last: the subscriptions in subs go away before
// the world that holds the button. A test that adds its own handlers pushes them into subs too,
// which keeps them alive for the whole test body.
struct ButtonFixture : ::testing::Test {
    Tavol::Testing::Harness h;
    ScaleAniBtn* btn = nullptr;
    int clicks = 0;
    std::vector<Engine::Subscription> subs;

    void SetUp() override {
        Engine::Canvas* canvas = h.MakeCanvas();
        GameObject* o = canvas->GetGameObject().CreateChild("Btn");
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta({200.0f, 100.0f});
        rt->SetAnchoredPosition({0.0f, 0.0f});  // centred on the canvas
        o->AddComponent<Engine::Image>();
        btn = o->AddComponent<ScaleAniBtn>();
        subs.push_back(btn->onClick.Add([this] { ++clicks; }));
        // One frame passes before any test body runs, so the new components have had their first
        // update when the pointer arrives.
        h.StepFrames(1);
    }
    // The time scale is global. Left at 0 or 0.5 it would slow down or freeze whatever test runs
    // next in the same process.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }
    float Scale() const { return btn->GetTransform().LocalScale().x; }
};

}  // namespace

TEST_F(ButtonFixture, PressAndReleasePlayTheScaleTimeline) {
    h.PointerDown(kCentre);
    // Three frames are half of the six that the press takes, so the scale must be strictly between
    // its two ends; a jump straight to 0.95 would fail here.
    h.StepFrames(3);
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_GT(Scale(), 0.95f);
    h.StepFrames(3);  // 0.1 s after the press
    EXPECT_NEAR(Scale(), 0.95f, 1e-4f);

    h.PointerUp(kCentre);
    h.StepFrames(6);  // 0.1 s to the overshoot
    EXPECT_NEAR(Scale(), 1.05f, 1e-4f);
    h.StepFrames(3);
    EXPECT_GT(Scale(), 1.0f);
    EXPECT_LT(Scale(), 1.05f);
    // Seven frames have now passed since the overshoot, about 0.117 s at 60 frames a second, and
    // the scale must have settled at 1.
    h.StepFrames(4);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, ScaleAnimationCanBeSwitchedOff) {
    btn->scaleAnim = false;
    h.PointerDown(kCentre);
    // Ten frames outlast the six-frame press, so a running animation would have reached 0.95 by
    // now.
    h.StepFrames(10);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    h.PointerUp(kCentre);
    // No frame is stepped after the release: the click has to be delivered inside PointerUp
    // itself, and it does not depend on the animation.
    EXPECT_EQ(clicks, 1);
}

struct CoolDownCase {
    const char* name;
    float timeScale;
    bool hasClickCD;
    double wait;      // seconds between the first and the second tap
    int expected;     // clicks accepted of the two
};

TEST_F(ButtonFixture, ClickCoolDownRunsOnScaledTime) {
    // The rows bracket a cool-down of 0.3 s of game time, which is the wait multiplied by the time
    // scale. 0.35 s at half speed gives 0.175 and the second tap is refused; 0.7 s at half speed
    // gives 0.35 and it counts; a full second at scale 0 gives 0 and it is refused.
    const CoolDownCase cases[] = {
        {"second tap inside the cool-down", 1.0f, true, 0.1, 1},
        {"second tap after the cool-down", 1.0f, true, 0.35, 2},
        {"half speed: 0.35 s is only 0.175 s of game time", 0.5f, true, 0.35, 1},
        {"half speed: past 0.3 s of game time", 0.5f, true, 0.7, 2},
        {"paused game: the cool-down waits", 0.0f, true, 1.0, 1},
        {"no cool-down", 1.0f, false, 0.0, 2},
    };
    for (const CoolDownCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The scale must be 1 before the half-second wait. At scale 0 that wait would add no game
        // time, and a cool-down left by the row before could swallow this row's first tap.
        Engine::Time::SetTimeScale(1.0f);
        h.StepSeconds(0.5);  // any earlier cool-down is over
        Engine::Time::SetTimeScale(c.timeScale);
        btn->HasClickCD = c.hasClickCD;
        clicks = 0;
        h.Tap(kCentre);
        h.StepSeconds(c.wait);
        h.Tap(kCentre);
        EXPECT_EQ(clicks, c.expected);
        Engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(ButtonFixture, LongPressFiresOnceAndSwallowsTheClick) {
    // The flag is a negative one: false turns long presses on.
    btn->UnSupportLongTouch = false;
    int longs = 0, starts = 0, ends = 0;
    subs.push_back(btn->onLongTouch.Add([&] { ++longs; }));
    subs.push_back(btn->onStartTouch.Add([&] { ++starts; }));
    subs.push_back(btn->onEndTouch.Add([&] { ++ends; }));
    h.PointerDown(kCentre);
    // The two checks place the long-press threshold between 0.9 s and 1.2 s of holding. The extra
    // second that follows keeps the finger down to show that the event does not repeat.
    h.StepSeconds(0.9);
    EXPECT_EQ(longs, 0);
    h.StepSeconds(0.3);
    h.StepSeconds(1.0);
    EXPECT_EQ(longs, 1);
    h.PointerUp(kCentre);
    // The release that ends a long press gives no click, while the start and end touch events
    // still fire once. A listener that pairs those two can therefore rely on the end arriving
    // after a long press as well.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    // The next ordinary tap clicks again.
    h.Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, LongPressIsOffByDefault) {
    int longs = 0;
    subs.push_back(btn->onLongTouch.Add([&] { ++longs; }));
    h.PointerDown(kCentre);
    // Two seconds are well past the threshold of the test above, so silence here comes from the
    // default setting and not from too short a press.
    h.StepSeconds(2.0);
    h.PointerUp(kCentre);
    EXPECT_EQ(longs, 0);
}

// --- Safe area

namespace {

// Supplies an event bus and nothing else, since Init registers nothing. Init is protected, so
// Start is the public way in; it runs Init first and InitPending after it.
class EventsOnlyArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    void Start() {
        Init();
        InitPending();
    }

protected:
    void Init() override {}
};

struct SafeAreaFixture : ::testing::Test {
    Tavol::Testing::Harness h;
    EventsOnlyArchitecture arch;
    Engine::Canvas* canvas = nullptr;

    void SetUp() override {
        // The architecture is started before the locator hands it out, so a widget that looks it
        // up never meets one that has not run Init.
        arch.Start();
        Tavol::Framework::ArchitectureLocator::Set(&arch);
        canvas = h.MakeCanvas();
        // 100 px kept clear at the top, of which the game ignores the first 20.
        Engine::Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(Engine::Screen::Width()),
                                     static_cast<float>(Engine::Screen::Height()) - 100.0f});
    }
    // The locator was given the address of a fixture member, so it must be reset before the
    // fixture goes. The safe area is global as well and returns to the full screen, an inset of
    // nothing.
    void TearDown() override {
        Tavol::Framework::ArchitectureLocator::Reset();
        Engine::Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(Engine::Screen::Width()),
                                     static_cast<float>(Engine::Screen::Height())});
    }
};

// sizeDelta and anchoredPosition are the template values the menu starts with; the two expect
// fields are what the rect must read after the adapter has run.
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax;
    glm::vec2 sizeDelta, anchoredPosition;
    glm::vec2 expectSize, expectPosition;
};

}  // namespace

TEST_F(SafeAreaFixture, AnchorsDecideHowTheInsetIsApplied) {
    // 100 px are kept clear and the first 20 are ignored, which leaves an inset of 80.
    constexpr float a = 80.0f;
    // For the full stretch the height loses 80 (-20 becomes -100) and the centre drops by half of
    // that, 40: the top margin grows from 10 to 90 while the bottom margin stays 10. The centred
    // vertical stretch drops its own size and offset and gets (0, -80) and (0, -40). Top anchors
    // keep their size and move down, -45 to -125. The bottom anchor keeps its place and takes the
    // inset as its height, 80 instead of 90.
    const AnchorCase cases[] = {
        // full stretch with 10 px margins: the top edge comes down by a
        {"full stretch", {0, 0}, {1, 1}, {-20, -20}, {0, 0}, {-20, -20 - a}, {0, -a / 2}},
        {"vertical stretch at the centre", {0.5f, 0}, {0.5f, 1}, {300, -40}, {5, 5}, {0, -a}, {0, -a / 2}},
        {"top centre", {0.5f, 1}, {0.5f, 1}, {300, 90}, {0, -45}, {300, 90}, {0, -45 - a}},
        {"top stretch", {0, 1}, {1, 1}, {0, 90}, {0, -45}, {0, 90}, {0, -45 - a}},
        {"bottom centre becomes a bar", {0.5f, 0}, {0.5f, 0}, {300, 90}, {0, 45}, {300, a}, {0, 45}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* menu = canvas->GetGameObject().CreateChild(c.name);
        auto* rt = menu->AddComponent<RectTransform>();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        // The rect holds its template values before the frame that runs Start, because the adapter
        // works from the values it finds then.
        menu->AddComponent<MenuSafeArea>();
        h.StepFrames(1);  // Start applies it once
        EXPECT_NEAR(rt->SizeDelta().x, c.expectSize.x, 1e-4f);
        EXPECT_NEAR(rt->SizeDelta().y, c.expectSize.y, 1e-4f);
        EXPECT_NEAR(rt->AnchoredPosition().x, c.expectPosition.x, 1e-4f);
        EXPECT_NEAR(rt->AnchoredPosition().y, c.expectPosition.y, 1e-4f);
        // Start-up repeats the notice: the menu stays where the first one put it.
        arch.SendEvent(UpdateSafeArea{});
        arch.SendEvent(UpdateSafeArea{});
        // If a notice were applied to the current rect instead of the template, the top-centre row
        // would slide from -125 to -205 and then to -285.
        EXPECT_NEAR(rt->SizeDelta().y, c.expectSize.y, 1e-4f);
        EXPECT_NEAR(rt->AnchoredPosition().y, c.expectPosition.y, 1e-4f);
        Engine::Destroy(menu);
        // The frame lets the destroyed menu go before the next row sends its notices.
        h.StepFrames(1);
    }
}

TEST_F(SafeAreaFixture, NoticeAppliesANewInsetToTheTemplateRect) {
    GameObject* menu = canvas->GetGameObject().CreateChild("Top");
    auto* rt = menu->AddComponent<RectTransform>();
    rt->SetAnchorMin({0.5f, 1.0f});
    rt->SetAnchorMax({0.5f, 1.0f});
    rt->SetAnchoredPosition({0.0f, -50.0f});
    menu->AddComponent<MenuSafeArea>();
    h.StepFrames(1);
    // -50 from the template less the inset of 80.
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, -130.0f);
    // The inset grows: the menu moves from its template place, not from where it is.
    Engine::Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(Engine::Screen::Width()),
                                 static_cast<float>(Engine::Screen::Height()) - 60.0f});
    arch.SendEvent(UpdateSafeArea{});
    // With 60 px kept clear the inset is 60 - 20 = 40, so the place is -50 - 40 = -90. Counting
    // from the current -130 would have given -170.
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, -90.0f);
    // A destroyed menu no longer listens.
    Engine::Destroy(menu);
    h.StepFrames(1);
    // There is nothing left to compare: the send only has to return without reaching the destroyed
    // menu.
    arch.SendEvent(UpdateSafeArea{});
}

TEST_F(SafeAreaFixture, FullStretchWithNoInsetChangesNothing) {
    Engine::Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(Engine::Screen::Width()),
                                 static_cast<float>(Engine::Screen::Height())});
    GameObject* menu = canvas->GetGameObject().CreateChild("Full");
    auto* rt = menu->AddComponent<RectTransform>();
    rt->SetAnchorMin({0.0f, 0.0f});
    rt->SetAnchorMax({1.0f, 1.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    menu->AddComponent<MenuSafeArea>();
    h.StepFrames(1);
    // With nothing kept clear, taking off the ignored 20 px would give -20 and stretch the menu
    // past the top edge. The zeros here rule out such a negative inset.
    EXPECT_EQ(rt->SizeDelta(), glm::vec2(0.0f));
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(0.0f));
}

// --- Prop icons

TEST(LoadPropSprite, UnknownIdGivesTheDefaultSprite) {
    Tavol::Testing::Harness h;
    Tavol::Testing::LogCapture log;
    Engine::Sprite sprite = LoadSprite::LoadPropSprite(987654);
    // The fallback is a sprite without a texture, so a caller has to expect a null texture; the
    // log names the id that was asked for.
    EXPECT_EQ(sprite.texture, nullptr);
    EXPECT_TRUE(log.Contains("987654"));
}

// --- Switches

TEST(SpriteSwitches, GuardsLogAndKeepTheLook) {
    Tavol::Testing::Harness h;
    Tavol::Testing::LogCapture log;
    GameObject* o = GameObject::Create("Gem");
    auto* image = o->AddComponent<Engine::Image>();
    auto* sw = o->AddComponent<SpriteSwitch>();

    // No sprites are set yet. Note that SpriteSwitch logs under the name SpriteAndColorSwitch too,
    // so search the log for that name with either component.
    sw->SwitchSpriteByIndex(0);
    EXPECT_TRUE(log.Contains("SpriteAndColorSwitch Gem 该组件没有配置 sprites ！"));

    auto texture = Engine::Texture::White();
    // Both sprites share one texture and differ only in their rects, 1 and 2 wide, so the width
    // tells which one the image shows.
    Engine::Sprite first{texture, {0, 0, 1, 1}, {}};
    Engine::Sprite second{texture, {0, 0, 2, 2}, {}};
    sw->sprites = {first, second};
    // Just outside both ends of a list of two, whose valid indices are 0 and 1. The image has no
    // sprite so far, and a refused index must leave it that way.
    for (int bad : {-1, 2}) {
        sw->SwitchSpriteByIndex(bad);
        EXPECT_TRUE(log.Contains("SpriteAndColorSwitch switch sprite Gem 下标 " + std::to_string(bad) + " 越界！"));
        EXPECT_FALSE(image->HasSprite());
    }
    sw->SwitchSpriteByIndex(1);
    EXPECT_FLOAT_EQ(image->GetSprite().rect.w, 2.0f);

    GameObject* bare = GameObject::Create("Bare");
    auto* colour = bare->AddComponent<SpriteAndColorSwitch>();
    // One colour and index 0 make the request valid, so the missing Image and Text are the one
    // thing left to complain about.
    colour->colors = {Engine::kWhite};
    colour->SwitchColor(0);
    EXPECT_TRUE(log.Contains("SpriteAndColorSwitch Bare 该组件没有 Image 和 Text 组件！"));
    // No sprites were given either, yet the log must name the missing Image: that check comes
    // before the one for the list.
    colour->SwitchSpriteByIndex(0);
    EXPECT_TRUE(log.Contains("SpriteAndColorSwitch Bare 该组件没有 Image 组件！"));

    // The Text arrives after SwitchColor has already failed once. The calls below must find it, so
    // a failed lookup must not be remembered.
    auto* text = bare->AddComponent<Engine::Text>();
    colour->colors = {};
    colour->SwitchColor(0);
    EXPECT_TRUE(log.Contains("SpriteAndColorSwitch Bare 该组件没有配置颜色！"));
    const Engine::Color red{1, 0, 0, 1};
    colour->colors = {Engine::kWhite, red};
    // Index 2 is the size of the list, the first value past its end.
    colour->SwitchColor(2);
    EXPECT_TRUE(log.Contains("SpriteAndColorSwitch switch color Bare 下标 2 越界！"));
    colour->SwitchColor(1);
    EXPECT_EQ(text->GetColor(), red);
}

// --- Fade

TEST(AnimEffectUtility, FadeEndsWhiteAndCallsBackOnceForTheFirstGraphic) {
    Tavol::Testing::Harness h;
    GameObject* o = GameObject::Create("Panel");
    auto* tinted = o->CreateChild("A")->AddComponent<Engine::Image>();
    auto* other = o->CreateChild("B")->AddComponent<Engine::Image>();
    tinted->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    other->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    AnimEffectUtility fx;
    int done = 0;
    // A negative start means that a graphic begins at its own alpha, here 0.5 for one and 1 for
    // the other.
    fx.DoFade({tinted, other}, -1.0f, 0.0f, 0.3f, [&] { ++done; });
    h.StepFrames(1);
    EXPECT_GT(tinted->Alpha(), 0.0f);  // started from its own alpha
    EXPECT_LT(tinted->Alpha(), 0.5f);
    h.StepSeconds(0.4);
    // The fade ends on white with the target alpha: the red and green tints are gone. A caller
    // that needs its tint has to set it again.
    EXPECT_EQ(tinted->GetColor(), (Engine::Color{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(other->GetColor(), (Engine::Color{1.0f, 1.0f, 1.0f, 0.0f}));
    // Two graphics were faded, but the callback ran once for the whole call.
    EXPECT_EQ(done, 1);

    fx.DoFade({tinted}, 0.0f, 1.0f, 0.3f);
    EXPECT_FLOAT_EQ(tinted->Alpha(), 0.0f);  // the given start is set at once
    // An empty list never calls back, so nothing that must happen may wait on it. It also leaves
    // the fade started just above running, which still reaches 1.
    fx.DoFade({}, -1.0f, 1.0f, 0.3f, [&] { ++done; });
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(tinted->Alpha(), 1.0f);
    EXPECT_EQ(done, 1);
}

// --- Click trigger

TEST(OnPointerClickEventTrigger, TapReachesHandlersUntilUnregistered) {
    Tavol::Testing::Harness h;
    Engine::Canvas* canvas = h.MakeCanvas();
    GameObject* o = canvas->GetGameObject().CreateChild("Icon");
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta({100.0f, 100.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    auto* image = o->AddComponent<Engine::Image>();
    int taps = 0;
    auto handle = OnPointerClickEventTriggerExtension::OnPointerClickEvent(
        *image, [&](Engine::PointerEventData&) { ++taps; });
    // Registering through the Image and through its object must end at the same trigger component,
    // which is why one trigger is counted after two registrations.
    auto second = OnPointerClickEventTriggerExtension::OnPointerClickEvent(
        *o, [&](Engine::PointerEventData&) { taps += 10; });
    EXPECT_EQ(o->GetComponents<OnPointerClickEventTrigger>().size(), 1u);
    h.StepFrames(1);
    h.Tap(kCentre);
    // The handlers add 1 and 10, so the sum shows who ran: 11 is both of them once. After the
    // first is unregistered, the next tap adds 10 and gives 21.
    EXPECT_EQ(taps, 11);
    handle.UnRegister();
    h.Tap(kCentre);
    EXPECT_EQ(taps, 21);
}

// --- Templates

TEST(CommonWidgetTypes, TemplatesBuildTheWidgetsWithTheirSettings) {
    Tavol::Testing::Harness h;
    // The types are registered before the template is built, so that names such as ScaleAniBtn can
    // be resolved. The log capture starts after this and counts what parsing and building report.
    RegisterCommonWidgetTypes();
    Tavol::Testing::LogCapture log;
    // targetGraphic, text and obj refer to children by name, and those children stand further down
    // in the template. The checks below need the references resolved all the same.
    auto prefab = Engine::Prefab::Parse(R"({
        "name": "Shop", "rect": {"size": [200, 80]},
        "components": [
            {"type": "Image"},
            {"type": "ScaleAniBtn", "eventName": "shop_open", "HasClickCD": false,
             "maxScale": [1.1, 1.1, 1.1], "targetGraphic": "Icon"},
            {"type": "SpriteAndColorSwitch", "colors": ["#FF0000", "#00FF00"], "text": "Label"},
            {"type": "SceneObjTweenScale", "obj": "Icon"}
        ],
        "children": [
            {"name": "Icon", "rect": {}, "components": [{"type": "Image"}]},
            {"name": "Label", "rect": {}, "components": [{"type": "Text"}]}
        ]
    })", "shop_test");
    ASSERT_NE(prefab, nullptr);
    GameObject* shop = Engine::Instantiate(*prefab);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(log.Size(), 0u) << "every property is known";

    auto* btn = shop->GetComponent<ScaleAniBtn>();
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->eventName, "shop_open");
    EXPECT_FALSE(btn->HasClickCD);
    EXPECT_FLOAT_EQ(btn->maxScale.y, 1.1f);
    EXPECT_FLOAT_EQ(btn->clickDownScale.x, 0.95f);  // untouched settings keep their defaults
    EXPECT_EQ(btn->TargetGraphic(), shop->Find("Icon")->GetComponent<Engine::Image>());

    auto* sw = shop->GetComponent<SpriteAndColorSwitch>();
    ASSERT_NE(sw, nullptr);
    ASSERT_EQ(sw->colors.size(), 2u);
    sw->SwitchColor(1);
    // A six-digit colour carries no alpha; it must come out opaque.
    EXPECT_EQ(shop->Find("Label")->GetComponent<Engine::Text>()->GetColor(), (Engine::Color{0, 1, 0, 1}));

    // The pop starts from nothing when the object is enabled.
    EXPECT_FLOAT_EQ(shop->Find("Icon")->GetTransform().LocalScale().x, 0.0f);
    h.StepSeconds(0.6);
    EXPECT_NEAR(shop->Find("Icon")->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

// --- System fonts

TEST(SystemFontText, PicksTheFirstFontHoldingEveryCharacterAndCachesIt) {
    Tavol::Testing::Harness h;
    const std::string dir = std::string(std::getenv("TAVOL_BUILTIN_DIR")) + "/fonts/";
    const std::string icons = dir + "fontawesome-webfont.ttf";
    const std::string latin = dir + "DejaVuSans.ttf";
    int listed = 0;
    // The cache is static, so fonts left by another test could answer in place of the source
    // installed below.
    SystemFontText::SystemFonts().clear();
    SystemFontText::SetInstalledFontSource([&] {
        ++listed;
        // The icon font comes first, so choosing the other one cannot be an accident of order.
        return std::vector<std::string>{icons, latin};
    });
    auto make = [&](const std::string& text) {
        auto* t = GameObject::Create("T")->AddComponent<SystemFontText>();
        // A marker path: it is still there afterwards when ChooseFont found nothing.
        t->SetFont("keep.ttf");
        t->SetText(text);
        return t;
    };

    SystemFontText* word = make("Hello\nWorld");  // the line break does not count
    EXPECT_TRUE(word->ChooseFont());
    EXPECT_EQ(word->style.fontPath, latin);
    ASSERT_EQ(SystemFontText::SystemFonts().size(), 1u);

    SystemFontText* again = make("Bye");  // served from the cache
    EXPECT_TRUE(again->ChooseFont());
    EXPECT_EQ(again->style.fontPath, latin);
    // Still one listing after two texts: the cached font was tried first and held every letter of
    // the second.
    EXPECT_EQ(listed, 1);

    // The cached text font lacks this character, so the search goes back to the installed fonts,
    // and the icon font joins the cache as the second entry.
    SystemFontText* icon = make("\xEF\x80\x87");  // U+F007, only the icon font has it
    EXPECT_TRUE(icon->ChooseFont());
    EXPECT_EQ(icon->style.fontPath, icons);
    EXPECT_EQ(SystemFontText::SystemFonts().size(), 2u);

    SystemFontText* mixed = make("A\xEF\x80\x87");  // no font holds both
    EXPECT_FALSE(mixed->ChooseFont());
    EXPECT_EQ(mixed->style.fontPath, "keep.ttf");

    SystemFontText* empty = make("");  // the first cached font
    EXPECT_TRUE(empty->ChooseFont());
    EXPECT_EQ(empty->style.fontPath, latin);

    // Without a font the answer is false, even for an empty text that has no character to miss.
    EXPECT_FALSE(SystemFontText::ContainsAllCharacter(nullptr, ""));
    // The source is static and captures locals of this test by reference, so it has to be removed
    // before they go out of scope.
    SystemFontText::SetInstalledFontSource({});
    SystemFontText::SystemFonts().clear();
}

// The device lists its icon font before its text fonts, and the icon font
// holds a space, "®" and "©"-like marks: ordinary text must still get a text
// font, and icon code points only the icon font.
struct FontPickCase {
    const char* name;
    const char* text;
    bool iconsCached;   // an icon text has already taken the icon font
    const char* picks;  // "icons", "latin" or "keep"
};

class SystemFontPickTest : public ::testing::TestWithParam<FontPickCase> {};

TEST_P(SystemFontPickTest, OrdinaryTextTakesATextFontAndIconsTheIconFont) {
    const FontPickCase& c = GetParam();
    Tavol::Testing::Harness h;
    const std::string dir = std::string(std::getenv("TAVOL_BUILTIN_DIR")) + "/fonts/";
    const std::string icons = dir + "fontawesome-webfont.ttf";
    const std::string latin = dir + "DejaVuSans.ttf";
    SystemFontText::SystemFonts().clear();
    // Puts the icon font at the front of the cache, where a plain first-cached-font rule would
    // pick it for ordinary text.
    if (c.iconsCached) SystemFontText::SystemFonts().emplace_back(icons, Engine::Font::Get(icons));
    SystemFontText::SetInstalledFontSource([&] { return std::vector<std::string>{icons, latin}; });
    auto* text = GameObject::Create("T")->AddComponent<SystemFontText>();
    text->SetFont("keep.ttf");
    text->SetText(c.text);
    // As a std::string the comparisons below look at the letters; two const char pointers would be
    // compared by address.
    const std::string picks = c.picks;
    // "keep" stands for no font found: ChooseFont returns false and the path set above stays.
    EXPECT_EQ(text->ChooseFont(), picks != "keep");
    EXPECT_EQ(text->style.fontPath, picks == "icons" ? icons : picks == "latin" ? latin : "keep.ttf");
    SystemFontText::SetInstalledFontSource({});
    SystemFontText::SystemFonts().clear();
}

// The last argument names each test after its row. Such names may hold letters, digits and
// underscores and must be unique, hence no spaces. In the marks row the cached icon font holds the
// whole text and must still lose to the text font; in the row of two icons the space between them
// must not push the choice the other way.
INSTANTIATE_TEST_SUITE_P(
    Texts, SystemFontPickTest,
    ::testing::Values(FontPickCase{"Word", "Hello", false, "latin"},
                      FontPickCase{"SpacesOnly", "   ", false, "latin"},
                      FontPickCase{"EmptyWithTheIconFontCached", "", true, "latin"},
                      FontPickCase{"MarksTheIconFontAlsoHolds", "\xC2\xAE \xC2\xA9", true, "latin"},
                      FontPickCase{"OneIcon", "\xEF\x80\x87", false, "icons"},
                      FontPickCase{"IconsApartBySpaces", "\xEF\x80\x87 \xEF\x80\x88", true, "icons"},
                      FontPickCase{"LetterAndIcon", "A\xEF\x80\x87", false, "keep"}),
    [](const auto& info) { return std::string(info.param.name); });
