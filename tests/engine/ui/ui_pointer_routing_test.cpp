// Pointer routing through the event system: which object a tap reaches, how a
// drag cancels a click, long presses on a stepped clock, multi-touch and
// focus loss. Input goes in through Input::Inject*, the same queue SDL's
// events use, so the screen-to-canvas conversion is exercised as well.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/platform/input.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;
using Tavol::Testing::MakeImage;
using Tavol::Testing::MakeRect;

// Records the pointer events that reach objects, as "name:event".
class Recorder {
public:
    // An object that already has a trigger keeps it, so watching it again adds listeners to the
    // same component. The object's name is copied when Watch is called, and the listeners hold
    // this, so the Recorder must stay where it is while events can arrive.
    void Watch(GameObject* object, std::vector<PointerEventType> types = {PointerEventType::PointerClick}) {
        auto* trigger = object->GetComponent<EventTrigger>();
        if (!trigger) trigger = object->AddComponent<EventTrigger>();
        for (PointerEventType t : types) {
            mSubs.push_back(trigger->AddListener(t, [this, name = object->Name(), t](PointerEventData&) {
                events.push_back(name + ":" + Name(t));
            }));
        }
    }
    // Entries are in order of arrival and across all watched objects, so comparing the whole list
    // checks order and stray events at once.
    std::vector<std::string> events;

    // A type without a case here is recorded as "?", so two such types could not be told apart in
    // an expected list.
    static std::string Name(PointerEventType t) {
        switch (t) {
            case PointerEventType::PointerDown: return "down";
            case PointerEventType::PointerUp: return "up";
            case PointerEventType::PointerClick: return "click";
            case PointerEventType::LongPress: return "long";
            case PointerEventType::BeginDrag: return "begin";
            case PointerEventType::Drag: return "drag";
            case PointerEventType::EndDrag: return "end";
            case PointerEventType::PointerEnter: return "enter";
            case PointerEventType::PointerExit: return "exit";
            default: return "?";
        }
    }

private:
    // Holds the subscriptions for as long as the recorder exists. The tests declare the recorder
    // after the harness, so it is destroyed first.
    std::vector<Subscription> mSubs;
};

struct RoutingCase {
    // Also becomes the suffix of the gtest name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // Builds the scene under the canvases and returns the tap position.
    std::function<glm::vec2(Harness&, Recorder&)> build;
    // The full list of recorded events; an empty one means that no watched object may be reached.
    std::vector<std::string> expected;
};

class PointerRoutingTest : public ::testing::TestWithParam<RoutingCase> {};

// The scene is built first, then one frame runs before the tap, so the tap meets objects that have
// been through an update.
TEST_P(PointerRoutingTest, TapReachesTheExpectedObject) {
    Harness h;
    Recorder rec;
    const glm::vec2 tap = GetParam().build(h, rec);
    h.StepFrames(1);
    h.Tap(tap);
    EXPECT_EQ(rec.events, GetParam().expected);
}

const RoutingCase kRoutingCases[] = {
    {"TopSiblingWins",
     [](Harness& h, Recorder& rec) {
         // The tap at (200, 200) lies inside both images, so their order decides: the sibling made
         // later is on top.
         GameObject* c = &h.MakeCanvas()->GetGameObject();
         rec.Watch(&MakeImage(c, "under", {100, 100, 300, 300})->GetGameObject());
         rec.Watch(&MakeImage(c, "over", {150, 150, 100, 100})->GetGameObject());
         return glm::vec2(200, 200);
     },
     {"over:click"}},
    {"RaycastOffGraphicIsSkipped",
     [](Harness& h, Recorder& rec) {
         GameObject* c = &h.MakeCanvas()->GetGameObject();
         rec.Watch(&MakeImage(c, "under", {100, 100, 300, 300})->GetGameObject());
         Image* over = MakeImage(c, "over", {150, 150, 100, 100});
         over->SetRaycastTarget(false);
         // The image that should be passed over is watched too. A wrong hit then shows up as
         // "over:click" and not just as a missing event.
         rec.Watch(&over->GetGameObject());
         return glm::vec2(200, 200);
     },
     {"under:click"}},
    {"ClickGoesUpToTheParentHandler",
     [](Harness& h, Recorder& rec) {
         GameObject* c = &h.MakeCanvas()->GetGameObject();
         // The panel has a rect and a trigger but no graphic. The icon is placed relative to it
         // and covers 110 to 160 on the canvas, so the tap hits the icon, which has no handler,
         // and the click climbs to the panel.
         GameObject* panel = MakeRect(c, "panel", {100, 100, 300, 300});
         rec.Watch(panel);
         MakeImage(panel, "icon", {10, 10, 50, 50});
         return glm::vec2(120, 120);
     },
     {"panel:click"}},
    {"GroupThatBlocksNothingLetsThePointerThrough",
     [](Harness& h, Recorder& rec) {
         GameObject* c = &h.MakeCanvas()->GetGameObject();
         rec.Watch(&MakeImage(c, "under", {100, 100, 300, 300})->GetGameObject());
         GameObject* group = MakeRect(c, "group", {0, 0, 720, 1280});
         // The switch is set on the group, yet it is the image below it that must let the pointer
         // through.
         group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         rec.Watch(&MakeImage(group, "over", {150, 150, 100, 100})->GetGameObject());
         return glm::vec2(200, 200);
     },
     {"under:click"}},
    {"GroupIgnoringParentsStillObeysItsOwnSwitch",
     [](Harness& h, Recorder& rec) {
         GameObject* c = &h.MakeCanvas()->GetGameObject();
         rec.Watch(&MakeImage(c, "under", {100, 100, 300, 300})->GetGameObject());
         GameObject* outer = MakeRect(c, "outer", {0, 0, 720, 1280});
         outer->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         GameObject* inner = MakeRect(outer, "inner", {0, 0, 720, 1280});
         // The inner group leaves its own blocksRaycasts untouched and cuts itself off from the
         // outer one. The outer group's false therefore no longer reaches the image, which takes
         // the tap again.
         inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         rec.Watch(&MakeImage(inner, "over", {150, 150, 100, 100})->GetGameObject());
         return glm::vec2(200, 200);
     },
     {"over:click"}},
    {"MaskClipsHitsOutsideIt",
     [](Harness& h, Recorder& rec) {
         GameObject* c = &h.MakeCanvas()->GetGameObject();
         rec.Watch(&MakeImage(c, "under", {0, 0, 720, 1280})->GetGameObject());
         // On the canvas the mask covers 100 to 300 and the child 100 to 600. A tap at (400, 400)
         // is inside the child's rect but outside the mask, and falls to the image behind.
         GameObject* view = MakeRect(c, "view", {100, 100, 200, 200});
         view->AddComponent<RectMask>();
         // The child reaches far outside the mask; the tap lands on the part that is cut away.
         rec.Watch(&MakeImage(view, "clipped", {0, 0, 500, 500})->GetGameObject());
         return glm::vec2(400, 400);
     },
     {"under:click"}},
    {"MaskKeepsHitsInsideIt",
     [](Harness& h, Recorder& rec) {
         GameObject* c = &h.MakeCanvas()->GetGameObject();
         rec.Watch(&MakeImage(c, "under", {0, 0, 720, 1280})->GetGameObject());
         // The same scene as in the case before, tapped at a point inside both the mask and the
         // child. Together the two cases show that the mask cuts hits by position and does not
         // block its children altogether.
         GameObject* view = MakeRect(c, "view", {100, 100, 200, 200});
         view->AddComponent<RectMask>();
         rec.Watch(&MakeImage(view, "clipped", {0, 0, 500, 500})->GetGameObject());
         return glm::vec2(150, 150);
     },
     {"clipped:click"}},
    {"HigherSortingOrderCanvasWinsWhateverTheCreationOrder",
     [](Harness& h, Recorder& rec) {
         // The canvas with the higher order is made first, so a rule that went by creation order
         // would pick the other one.
         GameObject* top = &h.MakeCanvas("Top", 5)->GetGameObject();
         GameObject* low = &h.MakeCanvas("Low", 0)->GetGameObject();
         rec.Watch(&MakeImage(top, "topImage", {100, 100, 300, 300})->GetGameObject());
         rec.Watch(&MakeImage(low, "lowImage", {100, 100, 300, 300})->GetGameObject());
         return glm::vec2(200, 200);
     },
     {"topImage:click"}},
    {"OverlayCanvasLiesOverCameraCanvasesWhateverTheirOrder",
     [](Harness& h, Recorder& rec) {
         auto* camera = GameObject::Create("ui camera")->AddComponent<Camera>();
         // The camera canvas has sorting order 10 against 0, so the expected result shows that the
         // render mode is compared before the sorting order.
         Canvas* onCamera = h.MakeCanvas("OnCamera", 10);
         onCamera->SetRenderMode(RenderMode::ScreenSpaceCamera);
         onCamera->SetWorldCamera(camera);
         GameObject* overlay = &h.MakeCanvas("Overlay", 0)->GetGameObject();
         rec.Watch(&MakeImage(&onCamera->GetGameObject(), "cameraImage", {100, 100, 300, 300})->GetGameObject());
         rec.Watch(&MakeImage(overlay, "overlayImage", {100, 100, 300, 300})->GetGameObject());
         return glm::vec2(200, 200);
     },
     {"overlayImage:click"}},
    {"LaterCameraCanvasLiesOverEarlierOne",
     [](Harness& h, Recorder& rec) {
         auto* late = GameObject::Create("late camera")->AddComponent<Camera>();
         late->SetDepth(5);
         auto* early = GameObject::Create("early camera")->AddComponent<Camera>();
         // Sorting order (-5 against 5) and creation order both speak for the other canvas here.
         // Only the camera's depth of 5 speaks for this one, so the depth has to be what decides.
         Canvas* onLate = h.MakeCanvas("OnLate", -5);
         onLate->SetRenderMode(RenderMode::ScreenSpaceCamera);
         onLate->SetWorldCamera(late);
         Canvas* onEarly = h.MakeCanvas("OnEarly", 5);
         onEarly->SetRenderMode(RenderMode::ScreenSpaceCamera);
         onEarly->SetWorldCamera(early);
         rec.Watch(&MakeImage(&onLate->GetGameObject(), "lateImage", {100, 100, 300, 300})->GetGameObject());
         rec.Watch(&MakeImage(&onEarly->GetGameObject(), "earlyImage", {100, 100, 300, 300})->GetGameObject());
         return glm::vec2(200, 200);
     },
     {"lateImage:click"}},
    {"InactiveObjectIsNotHit",
     [](Harness& h, Recorder& rec) {
         GameObject* c = &h.MakeCanvas()->GetGameObject();
         rec.Watch(&MakeImage(c, "under", {100, 100, 300, 300})->GetGameObject());
         GameObject* over = &MakeImage(c, "over", {150, 150, 100, 100})->GetGameObject();
         rec.Watch(over);
         // Switched off after it was watched, so its listener is still in place and would record a
         // hit.
         over->SetActive(false);
         return glm::vec2(200, 200);
     },
     {"under:click"}},
    {"TapOutsideEveryGraphicReachesNobody",
     [](Harness& h, Recorder& rec) {
         GameObject* c = &h.MakeCanvas()->GetGameObject();
         rec.Watch(&MakeImage(c, "under", {100, 100, 300, 300})->GetGameObject());
         // The image ends at 400 on both axes, so nothing lies under this point.
         return glm::vec2(600, 1000);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PointerRoutingTest, ::testing::ValuesIn(kRoutingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Taps at design positions land on the same graphics whatever the screen's size.
TEST(PointerRouting, DesignPositionsFollowTheCanvasScaleOnOtherScreens) {
    // The sizes cover the design size itself, a larger and a smaller screen of the same shape, and
    // a taller one whose aspect differs.
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{720, 1280}, Screen{1080, 1920}, Screen{1080, 2400}, Screen{360, 640}}) {
        Harness h;
        h.SetScreenSize(s.w, s.h);
        Recorder rec;
        GameObject* c = &h.MakeCanvas()->GetGameObject();
        rec.Watch(&MakeImage(c, "target", {100, 100, 50, 50})->GetGameObject());
        h.StepFrames(1);
        // The target spans 100 to 150, so 125 is inside and 175 is 25 units past its edge. At 1080
        // x 1920 the scale is 1.5: the target covers pixels 150 to 225 and the first tap goes in
        // at 187.5. Without the conversion back to canvas units, the first tap would miss.
        h.Tap({125, 125});
        h.Tap({175, 125});
        EXPECT_EQ(rec.events, std::vector<std::string>{"target:click"}) << s.w << "x" << s.h;
    }
}

TEST(PointerRouting, ButtonClicksOnlyWhenInteractable) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Image* image = MakeImage(c, "button", {100, 100, 200, 100});
    auto* button = image->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    Subscription sub = button->onClick.Add([&] { ++clicks; });
    h.Tap({200, 150});
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    h.Tap({200, 150});
    EXPECT_EQ(clicks, 1);

    // The button's own switch is turned back on first, so the group on the canvas above it is the
    // one thing that can stop the third tap.
    button->SetInteractable(true);
    c->AddComponent<CanvasGroup>()->interactable = false;
    h.Tap({200, 150});
    EXPECT_EQ(clicks, 1) << "a group that is not interactable disables the buttons under it";
}

TEST(PointerRouting, PressedButtonIsTintedUntilReleased) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Image* image = MakeImage(c, "button", {100, 100, 200, 100});
    auto* button = image->GetGameObject().AddComponent<Button>();
    h.PointerDown({200, 150});
    // Read while the pointer is still down. After the release the test asks for any colour but the
    // pressed one, as the pointer may still count as being over the button.
    EXPECT_EQ(image->Tint(), button->colors.pressed);
    h.PointerUp({200, 150});
    EXPECT_NE(image->Tint(), button->colors.pressed);
    button->SetInteractable(false);
    // No frame is stepped after the switch, so the disabled colour has to be applied by
    // SetInteractable itself.
    EXPECT_EQ(image->Tint(), button->colors.disabled);
}

struct DragCase {
    const char* name;
    // The limit is 10 units, and reaching it already counts as a drag: 9.5 still clicks, 10 does
    // not.
    float distance;     // design units moved before the release
    bool dragHandler;   // a scroll view above the button takes drags
    bool clicked;
};

// Each case drags across one button and asks whether a click came out. The limit matters when
// something above the button takes drags; with no taker, even a move of 60 still ends in a click.
class ClickVsDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(ClickVsDragTest, ClickSurvivesOnlyMovesUnderTheThreshold) {
    const DragCase& p = GetParam();
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    GameObject* holder = MakeRect(c, "holder", {0, 0, 720, 1280});
    // No content is set, as the scroll view is needed here just to take the drag.
    if (p.dragHandler) holder->AddComponent<ScrollRect>();
    Recorder rec;
    GameObject* button = &MakeImage(holder, "button", {100, 100, 300, 300})->GetGameObject();
    // Watching the click alone matters. A trigger with drag listeners would make the button a drag
    // taker itself, as the pad in the drag order test is, and the case without a taker would no
    // longer be one.
    rec.Watch(button, {PointerEventType::PointerClick});
    // The longest move ends at x 260, still over the button, which spans 100 to 400. A lost click
    // is therefore due to the drag and not to leaving the button.
    h.Drag({200, 200}, {200 + p.distance, 200}, 4);
    const bool clicked = !rec.events.empty();
    EXPECT_EQ(clicked, p.clicked);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickVsDragTest,
                         ::testing::Values(DragCase{"Still", 0, true, true}, DragCase{"Jitter", 5, true, true},
                                           DragCase{"JustUnder", 9.5f, true, true},
                                           DragCase{"AtThreshold", 10, true, false},
                                           DragCase{"Swipe", 60, true, false},
                                           DragCase{"SlideWithNoDragTaker", 60, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointerRouting, DragEventsGoToTheDragTakerInOrder) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Recorder rec;
    GameObject* pad = &MakeImage(c, "pad", {100, 100, 300, 300})->GetGameObject();
    // The drag listeners make the pad the drag taker. Drag itself is not watched, so the expected
    // list does not depend on how many moves the gesture is cut into.
    rec.Watch(pad, {PointerEventType::PointerDown, PointerEventType::BeginDrag, PointerEventType::EndDrag,
                    PointerEventType::PointerUp, PointerEventType::PointerClick});
    h.Drag({150, 150}, {250, 150}, 3);
    // The release is reported before the end of the drag. No click follows, although it is watched
    // and the pointer comes up over the pad.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"pad:down", "pad:begin", "pad:up", "pad:end"}));
}

TEST(PointerRouting, LongPressFiresOnceAfterItsTimeAndSwallowsTheClick) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Recorder rec;
    GameObject* target = &MakeImage(c, "target", {100, 100, 300, 300})->GetGameObject();
    rec.Watch(target, {PointerEventType::LongPress, PointerEventType::PointerClick});
    h.PointerDown({200, 200});  // pressed at the start of this frame
    h.StepFrames(59);           // 59/60 s later: not yet a second
    EXPECT_TRUE(rec.events.empty());
    // The sixtieth frame brings the hold to one second, which is when the event is due. Checking
    // one frame earlier and again here pins the time to a single frame.
    h.StepFrames(1);
    EXPECT_EQ(rec.events, std::vector<std::string>{"target:long"});
    // Two more seconds of holding must not fire it again, and the release that follows must not
    // add a click.
    h.StepFrames(120);
    h.PointerUp({200, 200});
    EXPECT_EQ(rec.events, std::vector<std::string>{"target:long"});
}

TEST(PointerRouting, LongPressIsCancelledByMovingAway) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Recorder rec;
    GameObject* target = &MakeImage(c, "target", {100, 100, 300, 300})->GetGameObject();
    rec.Watch(target, {PointerEventType::LongPress});
    h.PointerDown({200, 200});
    // A move of 40 is past the drag limit of 10, but x 240 is still on the target, so it is the
    // movement that cancels the press and not leaving the object.
    h.PointerMove({240, 200});
    // Two seconds, twice the time a still finger would need.
    h.StepFrames(120);
    EXPECT_TRUE(rec.events.empty());
}

TEST(PointerRouting, MultiTouchSwitchRefusesASecondFinger) {
    for (bool multi : {true, false}) {
        Harness h;
        // The switch is static and not part of a scene, so it is set explicitly on each pass,
        // after the harness is made.
        Input::SetMultiTouchEnabled(multi);
        GameObject* c = &h.MakeCanvas()->GetGameObject();
        Recorder rec;
        rec.Watch(&MakeImage(c, "left", {0, 0, 300, 300})->GetGameObject());
        rec.Watch(&MakeImage(c, "right", {400, 0, 300, 300})->GetGameObject());
        // Finger 0 stays down while finger 1 presses and releases, so with multi-touch on the
        // right image clicks first. With it off, both events of finger 1 have to be ignored
        // without disturbing the press that finger 0 still holds.
        h.PointerDown({100, 100}, 0);
        h.PointerDown({500, 100}, 1);
        h.PointerUp({500, 100}, 1);
        h.PointerUp({100, 100}, 0);
        const std::vector<std::string> expected =
            multi ? std::vector<std::string>{"right:click", "left:click"} : std::vector<std::string>{"left:click"};
        EXPECT_EQ(rec.events, expected) << "multi-touch " << multi;
    }
}

TEST(PointerRouting, FocusLostMidPressCancelsTheClick) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Recorder rec;
    // The up event is watched as well, since a cancelled press still has to tell its object that
    // it is over.
    rec.Watch(&MakeImage(c, "target", {100, 100, 300, 300})->GetGameObject(),
              {PointerEventType::PointerUp, PointerEventType::PointerClick});
    h.PointerDown({200, 200});
    Application::NotifyPause();
    Application::NotifyResume();
    h.PointerUp({200, 200});
    // Exactly one up for the whole sequence: the pause and the later release must not each report
    // one. Which of the two sends it is left open.
    EXPECT_EQ(rec.events, std::vector<std::string>{"target:up"});
    h.Tap({200, 200});
    EXPECT_EQ(rec.events.back(), "target:click") << "input works again after the resume";
}

TEST(PointerRouting, HandlerDestroyingItsObjectDuringTheClickIsSafe) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Image* image = MakeImage(c, "button", {100, 100, 200, 100});
    auto* button = image->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    Subscription sub = button->onClick.Add([&] {
        ++clicks;
        // Both calls run while the click is still being delivered, so the event system has to
        // finish the tap with its target inactive and marked for destruction.
        image->GetGameObject().SetActive(false);
        Destroy(&image->GetGameObject());
    });
    h.Tap({200, 150});
    // The object is no longer there to be hit, so the count stays at 1.
    h.Tap({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, ToggleFlipsOnClickAndShowsItsMark) {
    Harness h;
    GameObject* c = &h.MakeCanvas()->GetGameObject();
    Image* box = MakeImage(c, "toggle", {100, 100, 100, 100});
    auto* toggle = box->GetGameObject().AddComponent<Toggle>();
    // The mark covers the middle of the box, where the taps land. The first tap hits the box, as
    // the mark is still hidden; the second hits the mark lying over it, and the click has to climb
    // to the toggle.
    GameObject* mark = &MakeImage(&box->GetGameObject(), "mark", {10, 10, 80, 80})->GetGameObject();
    toggle->SetGraphic(mark);
    std::vector<bool> seen;
    Subscription sub = toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    // No frame has run since SetGraphic, so the mark of a toggle that is off has to be hidden
    // straight away.
    EXPECT_FALSE(mark->ActiveSelf());
    h.Tap({150, 150});
    h.Tap({150, 150});
    // One report per tap, each carrying the new state, so two taps end where they began.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mark->ActiveSelf());
}

TEST(Input, BackKeyIsDownForOneFrame) {
    Harness h;
    // No canvas is made here, as the key is read straight from Input and not through any object.
    h.EnableUi();
    // Queued input takes effect in the next frame, so a step is needed before the key reads as
    // down.
    Input::QueueKeyDown(Key::Escape);
    h.StepFrame();
    EXPECT_TRUE(Input::BackKeyDown());
    // No key-up was queued, so the flag has to clear by itself with the new frame even though the
    // key still counts as held.
    h.StepFrame();
    EXPECT_FALSE(Input::BackKeyDown());
}

}  // namespace
}  // namespace Engine
