// The panel root: its sixteen layer containers from the template, the
// click-block counter with its safety release on game time, and the roller door's
// timing on a stepped clock, including a door template that cannot be had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/time.h"
#include "tests/ui/ui_kit_fixture.h"

namespace {

using namespace UIKitTesting;
using Engine::GameObject;

// Cases reach the root through the fixture and move a stepped clock, so a delay can be bracketed
// between two checks a few hundredths of a second apart. Two kinds of time are told apart with
// SetTimeScale: the click-block release slows with game time, while the door and its callbacks
// keep going at scale zero. DoorNode expects a door to exist, so each case that uses it calls
// Close first. Door heights are local: y 0 is closed, the door's own height plus 100 is raised.
class UIRootTest : public UIKitFixture {
protected:
    // Needs a living mask; the case that destroys it reads the counter alone.
    bool MaskOn() { return Root().BlockClickMask.Get()->ActiveSelf(); }
    GameObject& DoorNode() { return *Root().RollerDoor->Door()->root.Get(); }
};

TEST_F(UIRootTest, TheRootHoldsOneContainerPerLayerInAscendingOrderAndSurvivesSceneLoads) {
    // One below the lowest index, so a first container at index 0 passes the comparison.
    int lastIndex = -1;
    for (UILevel level : kAllUILevels) {
        GameObject* container = Root().LevelContainer(level);
        ASSERT_NE(container, nullptr) << UILevelName(level);
        EXPECT_EQ(container->Name(), UILevelName(level));
        EXPECT_GT(container->SiblingIndex(), lastIndex);
        lastIndex = container->SiblingIndex();
    }
    EXPECT_EQ(Root().GetGameObject().Name(), "UIRoot");
    EXPECT_NE(Root().BlockClickMask.Get(), nullptr);
    EXPECT_NE(Root().ObjectPool.Get(), nullptr);
    EXPECT_FALSE(MaskOn());
    EXPECT_EQ(Root().GetResolution(), glm::vec2(720, 1280));
    EXPECT_EQ(UIRoot::Instance(), &Root()) << "one root, found again";

    UIRoot* before = &Root();
    Engine::Handle<UIRoot> handle(before);
    // The scene adds nothing of its own. What matters is the load, after which the same root
    // object must be alive and still be the one Instance finds.
    H().App().Scenes().Register("Other", [](Engine::Scene&) {});
    ASSERT_TRUE(H().App().Scenes().Load("Other"));
    H().StepFrames(2);
    EXPECT_TRUE(handle.IsAlive());
    EXPECT_EQ(UIRoot::Instance(), before);
}

TEST_F(UIRootTest, TheShippedRootAndDoorTemplatesBuildWithoutAnyLoggedProblem) {
    for (const std::string file : {"assets/resources/UIRoot.prefab", "assets/common/prefab/truck/RollerDoorPanel.prefab"}) {
        SCOPED_TRACE(file);
        mProblems.clear();
        auto prefab = Engine::Prefab::Parse(ReadSource(file), file);
        ASSERT_NE(prefab, nullptr);
        GameObject* built = Engine::Instantiate(*prefab);
        ASSERT_NE(built, nullptr);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(mProblems.empty()) << mProblems.front();
        Engine::Destroy(built);
        H().StepFrames(1);
    }
    // The door is there to inspect after a Close; its node and both looks must then be wired up.
    Root().RollerDoor->Close({});
    RollerDoorPanel* door = Root().RollerDoor->Door();
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->root && door->doorLight && door->doorVague);
}

TEST_F(UIRootTest, TheClickBlockCounterFollowsItsChangesAndNeverGoesBelowZero) {
    struct Step {
        int delta;
        int count;
        bool mask;
    };
    // The fifth step releases once more than was blocked and the count stays 0. The sixth then
    // gives 1, not 0, so a surplus release is not carried over as a debt.
    const Step steps[] = {{+1, 1, true}, {+1, 2, true}, {-1, 1, true}, {-1, 0, false}, {-1, 0, false}, {+1, 1, true}};
    for (const Step& s : steps) {
        Root().ChangeBlockClickCount(s.delta, 4);
        EXPECT_EQ(Root().GetCurBlockClickCount(), s.count);
        EXPECT_EQ(MaskOn(), s.mask);
    }
}

TEST_F(UIRootTest, TheSafetyReleaseLiftsFourSecondsOfGameTimeAfterTheLastChange) {
    // The first change alone would be released at 4.0 s. The second, at 2.0 s, moves that to 6.0
    // s: at 5.9 s the count is still 2, at 6.1 s it drops to 0 in one go, not by one.
    Root().ChangeBlockClickCount(+1, 4);
    H().StepSeconds(2.0);
    Root().ChangeBlockClickCount(+1, 4);  // restarts the four seconds
    H().StepSeconds(3.9);
    EXPECT_EQ(Root().GetCurBlockClickCount(), 2);
    EXPECT_TRUE(MaskOn());
    H().StepSeconds(0.2);
    EXPECT_EQ(Root().GetCurBlockClickCount(), 0);
    EXPECT_FALSE(MaskOn());

    // Game time is what counts: at half speed four seconds take eight.
    Engine::Time::SetTimeScale(0.5f);
    Root().ChangeBlockClickCount(+1, 4);
    // 7.8 s at half speed are 3.9 s of game time, just short of the four; 0.4 s more make 4.1.
    H().StepSeconds(7.8);
    EXPECT_TRUE(MaskOn());
    H().StepSeconds(0.4);
    EXPECT_FALSE(MaskOn());
    // The scale belongs to Engine::Time and not to the root, so it is put back before the case
    // ends.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(UIRootTest, AMissingMaskStillCountsButBlocksNothing) {
    // The mask is gone once a frame has passed, so the changes below run against a root without
    // one.
    Engine::Destroy(Root().BlockClickMask.Get());
    H().StepFrames(1);
    Root().ChangeBlockClickCount(+1, 4);
    Root().ChangeBlockClickCount(+1, 4);
    EXPECT_EQ(Root().GetCurBlockClickCount(), 2);
    // Longer than the four seconds asked for, so a release that had been scheduled would have
    // shown.
    H().StepSeconds(5.0);
    EXPECT_EQ(Root().GetCurBlockClickCount(), 2) << "no release is scheduled without a mask";
}

TEST_F(UIRootTest, TheDoorDropsIn035sCallsBackAt045sAndRisesIn05s) {
    bool closed = false;
    Root().RollerDoor->Close([&] { closed = true; });
    // The closing door starts at this height and ends at y 0; the rise has to bring it back to the
    // same value.
    const float raised = DoorNode().GetRectTransform()->Size().y + 100.0f;
    EXPECT_FLOAT_EQ(DoorNode().GetTransform().LocalPosition().y, raised);
    H().StepSeconds(0.35);
    EXPECT_NEAR(DoorNode().GetTransform().LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_FALSE(closed);
    // 0.43 s after the close began, still short of the callback; the next 0.03 s make 0.46 and
    // pass it. Together the two checks pin the callback between those times.
    H().StepSeconds(0.08);
    EXPECT_FALSE(closed);
    H().StepSeconds(0.03);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Root().RollerDoor->Door()->doorLight->ActiveSelf());

    bool opened = false;
    Root().RollerDoor->Open([&] { opened = true; });
    // About a third of the way up, where the blurred look has replaced the plain one. The checks
    // after it fall at 0.47 s and 0.52 s, on either side of the 0.5 s end.
    H().StepSeconds(0.17);
    EXPECT_TRUE(Root().RollerDoor->Door()->doorVague->ActiveSelf()) << "blurred while it rises";
    EXPECT_FALSE(Root().RollerDoor->Door()->doorLight->ActiveSelf());
    H().StepSeconds(0.3);
    EXPECT_FALSE(opened);
    H().StepSeconds(0.05);
    EXPECT_TRUE(opened);
    EXPECT_NEAR(DoorNode().GetTransform().LocalPosition().y, raised, 1e-3f);
}

// An interstitial asked for behind the closing door (the way home from a
// lost level) stops game time while it shows: the door still drops, calls
// back and rises on real time, so the ad is not left under a closed door.
TEST_F(UIRootTest, TheDoorKeepsMovingWhileGameTimeIsStopped) {
    Engine::Time::SetTimeScale(0.0f);
    bool closed = false;
    Root().RollerDoor->Close([&] { closed = true; });
    const float raised = DoorNode().GetRectTransform()->Size().y + 100.0f;
    // Game time stands still, so reaching y 0 and the callback within this half second can only
    // come from unscaled time.
    H().StepSeconds(0.5);
    EXPECT_NEAR(DoorNode().GetTransform().LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_TRUE(closed);
    bool opened = false;
    Root().RollerDoor->Open([&] { opened = true; });
    H().StepSeconds(0.55);
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(opened);
    EXPECT_NEAR(DoorNode().GetTransform().LocalPosition().y, raised, 1e-3f);
}

// Phone shapes from 3:4 to 9:21 and a narrower one: the door drops over the
// whole screen, slats from top to bottom, and once it has risen nothing of it
// is left on screen, also when the screen has grown since.
TEST_F(UIRootTest, TheDoorCoversEveryScreenShapeAndLeavesNoSlatBehindWhenRaised) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{960, 1280}, {1080, 1920}, {1080, 2340}, {1080, 2400}, {1080, 2520}, {400, 1280}};
    H().EnableUi();  // the canvases follow the screen each frame
    for (const Case& c : cases) {
        const std::string shape = std::to_string(c.width) + "x" + std::to_string(c.height);
        H().SetScreenSize(c.width, c.height);
        Root().RollerDoor->Close({});
        // Past the drop and its callback, so the rects below are those of a door at rest.
        H().StepSeconds(0.5);
        Engine::Canvas* canvas = Root().GetGameObject().GetComponent<Engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        const glm::vec2 size = canvas->CanvasSize();
        const Engine::RectF door = Engine::CanvasRectOf(*DoorNode().GetRectTransform());
        EXPECT_LE(door.x, 0.5f) << shape;
        EXPECT_LE(door.y, 0.5f) << shape;
        EXPECT_GE(door.XMax(), size.x - 0.5f) << shape;
        EXPECT_GE(door.YMax(), size.y - 0.5f) << shape;
        GameObject* light = Root().RollerDoor->Door()->doorLight.Get();
        // Canvas rects count y upwards: the first slat's upper edge must meet the canvas height,
        // and the last slat's lower edge must lie within 2% of it from the bottom, 25.6 units on a
        // canvas 1280 high.
        const Engine::RectF top = Engine::CanvasRectOf(*light->Find("Slat0")->GetRectTransform());
        const Engine::RectF bottom = Engine::CanvasRectOf(*light->Find("Slat7")->GetRectTransform());
        EXPECT_GE(top.YMax(), size.y - 0.5f) << shape << ": the slats start at the top";
        EXPECT_LE(bottom.y, 0.02f * size.y) << shape << ": and reach the bottom";

        // Raised on the design screen, then the screen grows to this shape.
        H().SetScreenSize(720, 1280);
        H().StepFrames(1);
        Root().RollerDoor->Open({});
        H().StepSeconds(0.6);
        H().SetScreenSize(c.width, c.height);
        H().StepFrames(1);
        const Engine::RectF screen{0, 0, canvas->CanvasSize().x, canvas->CanvasSize().y};
        // Walks the door and everything below it with an explicit stack. Children are pushed
        // before the part itself is judged, so those of a part without a rect are still looked at.
        std::vector<GameObject*> open{&DoorNode()};
        while (!open.empty()) {
            GameObject* part = open.back();
            open.pop_back();
            for (size_t i = 0; i < part->ChildCount(); ++i) open.push_back(part->Child(i));
            // ActiveInHierarchy takes the parents into account, so parts under a switched-off look
            // are skipped as well.
            if (!part->ActiveInHierarchy() || !part->GetRectTransform()) continue;
            EXPECT_TRUE(Engine::CanvasRectOf(*part->GetRectTransform()).Intersect(screen).Empty())
                << shape << ": " << part->Name() << " of the raised door is on screen";
        }
    }
}

TEST_F(UIRootTest, AnOpenDuringTheCloseRisesAtOnceAndTheCloseCallbackStillRunsAt045s) {
    Engine::Time::SetTimeScale(1.0f);
    int closed = 0;
    Root().RollerDoor->Close([&] { ++closed; });
    H().StepSeconds(0.2);
    // At 0.2 s the door is still on its way down. Open does not rise from there: it puts the door
    // at y 0 first, which the next check reads.
    Root().RollerDoor->Open({});
    EXPECT_FLOAT_EQ(DoorNode().GetTransform().LocalPosition().y, 0.0f);
    H().StepSeconds(0.1);
    EXPECT_GT(DoorNode().GetTransform().LocalPosition().y, 0.0f) << "rising";
    EXPECT_EQ(closed, 0);
    // 0.2 + 0.1 + 0.17 make 0.47 s since Close, so its callback has come on its own schedule,
    // once, although the door was rising by then.
    H().StepSeconds(0.17);
    EXPECT_EQ(closed, 1);
}

TEST_F(UIRootTest, TheDoorCallbacksRunOnUnscaledTimeAtTimeScaleZero) {
    Engine::Time::SetTimeScale(0.0f);
    bool closed = false;
    Root().RollerDoor->Close([&] { closed = true; });
    H().StepSeconds(0.5);
    EXPECT_TRUE(closed);
}

class UIRootWithoutDoorTest : public UIKitFixture {
protected:
    // Makes this fixture come up without a door template; UIRootTest leaves the default in place.
    bool WithDoor() const override { return false; }
};

TEST_F(UIRootWithoutDoorTest, WithoutADoorTemplateCloseAndOpenStillCallBackAndLog) {
    int calls = 0;
    // No time is stepped here: the callback runs inside the call, so a caller waiting for the door
    // is not left hanging.
    Root().RollerDoor->Close([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    Root().RollerDoor->Open([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    Root().RollerDoor->Open({});  // an empty callback is fine too
    EXPECT_GE(LinesContaining("RollerDoor: no door"), 2);
}

}  // namespace
