// The garage camera: orbit, pinch and wheel zoom, slide mode and the
// smoothing pass on a two-level rig, fed with pointer data as the touch area
// delivers it, and once end to end through a real touch area.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/platform/input.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/rect_transform.h"
#include "garage/view/truck_camera_controller.h"
#include "garage/data/truck_func.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "tests/support/harness.h"
#include "ui/ui_root.h"

namespace {

using Tavol::Common::TruckCameraController;
using Tavol::Common::TruckFunc;

// Feeds hand-made pointer data to the controller of a rig whose target carries the camera as a
// child. Input changes only the wanted rotation, slide and distance; FixedStep then moves the
// transforms towards them until NeedTransCamera turns false. Tests can therefore read the wanted
// values right after a drag, but the transforms only after FixedStep or Settle. The limits come
// from the camera area in TruckFunc's process-wide tables, given in thousandths, and are taken
// over by RefreshCameraAreaData. The last test sends its input through a canvas and an event
// trigger instead.
class TruckCameraTest : public ::testing::Test {
protected:
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    void SetUp() override {
        target = Engine::GameObject::Create("CameraTarget");
        Engine::GameObject* cameraObject = target->CreateChild("Camera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        // Starts at the angle the smoothing pass returns to, so the field of view gives the pass
        // nothing to do unless a test changes it.
        camera->SetFieldOfView(78.0f);
        // Matches the area's default distance of 8000 thousandths; the expected pinch and wheel
        // values are counted from this -8.
        cameraObject->GetTransform().SetLocalPosition({0.0f, 0.0f, -8.0f});
        controller = Engine::GameObject::Create("Controller")->AddComponent<TruckCameraController>();
        // The camera area of the drive: home (y 0, z 0), slide range -8.9..1.94,
        // distances 6.8..10.13, default 8.
        SetArea({0, 0, -8900, 1940, 6800, 10130, 8000, 10000, 0});
        controller->Init(&target->GetTransform(), camera);
        // Reads the row just stored, so a test that changes the area has to call this again.
        controller->RefreshCameraAreaData(1);
        // False gives the plain orbit; true is the slide mode that its own test switches on.
        controller->SetCameraDoCircleState(false);
    }
    void SetArea(std::vector<int> area) {
        // VehicleTables installs story tables of its own, which is why the fixture holds
        // mStoryTables to restore them.
        auto tables = GarageTesting::VehicleTables({{1, "", 0}});
        tables.region.data[1].cameraArea = std::move(area);
        TruckFunc::Instance()->SetTables(std::move(tables));
    }
    // Moves the rig behind the controller's back, so call it before Down and Drag, which steer on
    // from the pose found there.
    void Pose(float pitch, float yaw, glm::vec3 position = glm::vec3(0.0f)) {
        target->GetTransform().SetLocalEulerAngles({pitch, yaw, 0.0f});
        target->GetTransform().SetLocalPosition(position);
    }
    // Position and delta are independent here: the orbit tests keep the position fixed and steer
    // by the delta alone.
    static Engine::PointerEventData Pointer(int id, glm::vec2 position, glm::vec2 delta = glm::vec2(0.0f)) {
        Engine::PointerEventData e;
        e.pointerId = id;
        e.position = position;
        e.delta = delta;
        return e;
    }
    void Down(int id, glm::vec2 position) {
        auto e = Pointer(id, position);
        controller->OnTouchDown(e);
    }
    void Drag(int id, glm::vec2 position, glm::vec2 delta) {
        auto e = Pointer(id, position, delta);
        controller->OnDrag(e);
    }
    // The limit keeps a pass that never ends from hanging the test. When it is reached
    // NeedTransCamera is still true, so callers check the flag, the step count or the final pose.
    int Settle(int limit = 400) {
        int steps = 0;
        while (controller->NeedTransCamera() && steps < limit) {
            controller->FixedStep();
            ++steps;
        }
        return steps;
    }

    Tavol::Testing::Harness h;
    Engine::GameObject* target = nullptr;
    Engine::Camera* camera = nullptr;
    TruckCameraController* controller = nullptr;
};

TEST_F(TruckCameraTest, DragOrbitsWithPitchKeptBetween6And75AndYawFolded) {
    struct Case {
        float pitch, yaw;
        std::vector<glm::vec2> drags;
        float wantPitch, wantYaw;
    };
    // A pixel turns the rig by 0.2 degrees. Dragging by y 10 gives 10 - 2 = 8, and a further 20
    // would give 4, which is held at 6. Dragging by y -400 gives 10 + 80 = 90, held at 75. A
    // sideways drag of 5 takes the yaw from 179.9 to 180.9, folded to -179.1.
    const Case cases[] = {
        {10.0f, 0.0f, {{0.0f, 10.0f}}, 8.0f, 0.0f},
        {10.0f, 0.0f, {{0.0f, 10.0f}, {0.0f, 20.0f}}, 6.0f, 0.0f},  // 4 is below the floor
        {10.0f, 0.0f, {{0.0f, -400.0f}}, 75.0f, 0.0f},
        {30.0f, 179.9f, {{5.0f, 0.0f}}, 30.0f, -179.1f},          // 180.9 folds over
        {30.0f, 0.0f, {{-100.0f, 0.0f}}, 30.0f, -20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw << " drags " << c.drags.size());
        Pose(c.pitch, c.yaw);
        Down(0, {300, 600});
        for (glm::vec2 d : c.drags) Drag(0, {300, 600}, d);
        // These are the steered angles, already final before any FixedStep has turned the target.
        EXPECT_NEAR(controller->CurrentRotation().x, c.wantPitch, 1e-3f);
        EXPECT_NEAR(controller->CurrentRotation().y, c.wantYaw, 1e-3f);
        EXPECT_TRUE(controller->NeedTransCamera());
        auto up = Pointer(0, {300, 600});
        // Lifted before settling, so that the next case can press the same pointer id afresh.
        controller->OnTouchUp(up);
        Settle();
        // The pass ends with the target turned exactly as steered.
        EXPECT_TRUE(TruckCameraController::IsCloseEnough(target->GetTransform().Rotation(), controller->TargetRotation()));
        EXPECT_FALSE(controller->NeedTransCamera());
    }
}

TEST_F(TruckCameraTest, PinchFromASpreadOf200MovesTheCameraAndClampsToTheArea) {
    struct Case {
        float spread, want;
    };
    // Each unit of spread beyond 200 brings the camera 0.015 nearer. 250 gives -8 + 50 * 0.015 =
    // -7.25 and 100 gives -9.5; 400 would give -5 and 0 would give -11, so they stop at the
    // nearest distance 6.8 and the farthest 10.13.
    const Case cases[] = {{250.0f, -7.25f}, {100.0f, -9.5f}, {400.0f, -6.8f}, {0.0f, -10.13f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        Pose(20.0f, 0.0f);
        Down(0, {100, 500});
        Down(1, {300, 500});  // a spread of 200 with the camera at -8
        // Finger 0 stays at x 100, so placing finger 1 at 100 + spread makes the gap exactly the
        // case's spread.
        Drag(1, {100 + c.spread, 500}, {c.spread - 200, 0});
        EXPECT_NEAR(controller->CameraTargetDistance(), c.want, 1e-4f);
        for (int id : {0, 1}) {
            auto up = Pointer(id, {0, 0});
            controller->OnTouchUp(up);
        }
        EXPECT_EQ(controller->PointerCount(), 0u);
        Settle();
        EXPECT_NEAR(camera->GetTransform().LocalPosition().z, c.want, 1e-4f);
        // A pinch starts from where the camera stands, so it goes back to -8 or the next case
        // would count from this one's result.
        camera->GetTransform().SetLocalPosition({0, 0, -8});
    }
}

TEST_F(TruckCameraTest, CrossedDistanceBoundsSettleOnTheFarthestDistance) {
    // A camera area whose farthest distance (5) is nearer than its nearest (9).
    SetArea({0, 0, -8900, 1940, 9000, 5000, 8000, 10000, 0});
    controller->RefreshCameraAreaData(1);
    ASSERT_GT(controller->CameraMinDistance(), controller->CameraMaxDistance());
    // With bounds the right way round these spreads would ask for about -11, -8 and 4. Here the
    // lower bound is -5 and the upper -9, and all three end on the lower one.
    for (float spread : {0.0f, 200.0f, 1000.0f}) {
        Down(0, {100, 500});
        Down(1, {300, 500});
        Drag(1, {100 + spread, 500}, {spread - 200, 0});
        EXPECT_FLOAT_EQ(controller->CameraTargetDistance(), -5.0f) << spread;
        for (int id : {0, 1}) {
            auto up = Pointer(id, {0, 0});
            controller->OnTouchUp(up);
        }
    }
    // The arguments are value, low and high. When low is above high the low bound wins, whatever
    // the value.
    EXPECT_FLOAT_EQ(TruckCameraController::Clamp(3.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(TruckCameraController::Clamp(1.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(TruckCameraController::Clamp(3.0f, 2.0f, 4.0f), 3.0f);
}

TEST_F(TruckCameraTest, WheelZoomsOnlyWhileAPointerIsDown) {
    auto scroll = Pointer(0, {300, 600});
    scroll.scrollDelta = {0.0f, 2.0f};
    const float before = controller->CameraTargetDistance();
    // No pointer is down yet, so the scroll must neither start a pass nor change the wanted
    // distance.
    controller->OnPointerScroll(scroll);
    EXPECT_FALSE(controller->NeedTransCamera());
    EXPECT_FLOAT_EQ(controller->CameraTargetDistance(), before);

    Down(0, {300, 600});
    controller->OnPointerScroll(scroll);
    EXPECT_TRUE(controller->NeedTransCamera());
    // One unit of scroll is worth 0.1: -8 + 2 * 0.1 = -7.8.
    EXPECT_NEAR(controller->CameraTargetDistance(), -7.8f, 1e-5f);
    scroll.scrollDelta = {0.0f, 50.0f};
    controller->OnPointerScroll(scroll);
    // 50 more units would reach -2.8, so the wheel obeys the same nearest distance as the pinch.
    EXPECT_FLOAT_EQ(controller->CameraTargetDistance(), -6.8f);
}

TEST_F(TruckCameraTest, SlideModeTurnsASideOnDragIntoASlideUntilTheEndOfTheRange) {
    controller->SetCameraDoCircleState(true);
    struct Case {
        float z;
        bool slides;
    };
    // The same drag is made twice: from the middle of the slide range, where it becomes a slide,
    // and from its far end at -8.9, where there is no room left and it stays a turn.
    for (const Case c : {Case{0.0f, true}, Case{-8.9f, false}}) {
        SCOPED_TRACE(c.z);
        controller->RefreshCameraAreaData(1);
        controller->SetCameraDoCircleState(true);
        Pose(20.0f, 70.0f, {0.0f, 0.0f, c.z});
        Down(0, {300, 600});
        // The yaw goes from 70 to 70 + 50 * 0.2 = 80, close enough to a side view for slide mode
        // to take over.
        Drag(0, {400, 600}, {50, 0});  // steered yaw 80
        controller->FixedStep();
        if (c.slides) {
            EXPECT_NEAR(controller->CurrentCameraRootMove().z, -1.0f, 1e-5f);
            EXPECT_FLOAT_EQ(controller->CurrentRotation().y, 90.0f);
            // The slide asks for a move of -1 and squares the yaw to 90; one step covers 0.3 of
            // the move.
            EXPECT_NEAR(target->GetTransform().LocalPosition().z, -0.3f, 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(controller->CurrentRotation().y, 80.0f);
            // At the end of the range the target must not move at all, and the yaw keeps its
            // steered 80.
            EXPECT_FLOAT_EQ(target->GetTransform().LocalPosition().z, -8.9f);
        }
        auto up = Pointer(0, {0, 0});
        controller->OnTouchUp(up);
        Settle();
    }
}

TEST_F(TruckCameraTest, ATargetJustPastTheLargestZGlidesHomeOneJustPastTheSmallestIsSnapped) {
    Pose(20.0f, 0.0f, {0.0f, 0.0f, 1.945f});
    // 1.945 is only 0.005 past the limit of 1.94, yet it already counts as outside.
    EXPECT_TRUE(controller->IsCameraRootZOrYOutArea());
    Down(0, {300, 600});
    // A drag with no movement steers nothing but still starts the pass, so what follows is the
    // glide alone.
    Drag(0, {300, 600}, {0, 0});
    controller->FixedStep();
    // Home is z 0 and a step covers 0.3 of the way, leaving 1.945 * 0.7 = 1.3615, which is inside
    // the range again.
    EXPECT_NEAR(target->GetTransform().LocalPosition().z, 1.945f * 0.7f, 1e-5f);
    Settle();  // back inside the range: the glide ends there
    EXPECT_NEAR(target->GetTransform().LocalPosition().z, 1.945f * 0.7f, 1e-5f);
    EXPECT_FALSE(controller->NeedTransCamera());

    Pose(20.0f, 0.0f, {0.0f, 0.0f, -8.905f});
    // The call does more than answer: past the smallest z it puts the target back on -8.9 itself
    // and then reports that it is not outside.
    EXPECT_FALSE(controller->IsCameraRootZOrYOutArea());
    EXPECT_FLOAT_EQ(target->GetTransform().LocalPosition().z, -8.9f);
    // A target left at another height by a camera move goes home as well.
    Pose(20.0f, 0.0f, {0.0f, 0.5f, 0.0f});
    // Here z is at home and only the height is off, 0.5 against the area's 0.
    EXPECT_TRUE(controller->IsCameraRootZOrYOutArea());
}

TEST_F(TruckCameraTest, ThePassBringsTheFieldOfViewBackTo78AndThenStops) {
    camera->SetFieldOfView(60.0f);
    Down(0, {300, 600});
    Drag(0, {300, 600}, {0, 0});
    controller->FixedStep();
    // One step closes 0.3 of the gap of 18 degrees, giving 65.4.
    EXPECT_NEAR(camera->FieldOfView(), 60.0f + 18.0f * 0.3f, 1e-4f);
    const int steps = Settle();
    // At that rate the gap is down to about 0.007 after 22 steps, so 100 leaves plenty of room and
    // still catches a pass that hardly moves.
    EXPECT_LT(steps, 100);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 78.0f);
}

TEST_F(TruckCameraTest, ABlockedUiCancelsThePassForgetsThePointersAndResetsTheDistance) {
    auto* ui = Engine::GameObject::Create("UIRoot")->AddComponent<Tavol::Framework::UIRoot>();
    // The controller is never handed the UI root, so the one blocked here has to be the one that
    // Instance returns.
    ASSERT_EQ(Tavol::Framework::UIRoot::Instance(), ui);
    Pose(20.0f, 0.0f);
    Down(0, {100, 500});
    Down(1, {300, 500});
    // Leaves a zoom pending: 100 more of spread asks for -6.5, held at -6.8. Without it the checks
    // below would pass even if nothing were cancelled.
    Drag(1, {400, 500}, {100, 0});
    ASSERT_TRUE(controller->NeedTransCamera());
    const glm::quat before = target->GetTransform().Rotation();
    ui->ChangeBlockClickCount(1);
    controller->FixedStep();
    EXPECT_FALSE(controller->NeedTransCamera());
    EXPECT_EQ(controller->PointerCount(), 0u);
    EXPECT_FLOAT_EQ(controller->CameraTargetDistance(), -8.0f);  // the area's default distance
    // Compared exactly, since a cancelled pass may not take even one small step.
    EXPECT_EQ(target->GetTransform().Rotation(), before);
    EXPECT_FLOAT_EQ(camera->GetTransform().LocalPosition().z, -8.0f);
    // Takes back the one block added above, so the count is balanced when the test ends.
    ui->ChangeBlockClickCount(-1);
}

TEST(TruckCameraHelpers, FoldingAndCloseness) {
    // 540 folds to 180 and not to -180, and -720.5 needs more than one full turn taken off.
    const std::pair<float, float> folds[] = {{180.9f, -179.1f}, {-190.0f, 170.0f}, {540.0f, 180.0f}, {45.0f, 45.0f},
                                            {-720.5f, -0.5f}};
    for (auto [in, out] : folds) EXPECT_NEAR(TruckCameraController::FixEulerRotation(in), out, 1e-3f) << in;
    EXPECT_TRUE(TruckCameraController::IsCloseEnough(1.0f, 1.01f));
    EXPECT_FALSE(TruckCameraController::IsCloseEnough(1.0f, 1.011f));
    const glm::quat a = Engine::Transform::EulerToQuat({0, 10, 0});
    // A quaternion and its negative describe the same rotation, so the sign of their dot product
    // must not matter.
    EXPECT_TRUE(TruckCameraController::IsCloseEnough(a, -a));  // the same turn
    // Nearly equal turns pass at once (|dot| > 0.999999, about 0.16 degrees).
    EXPECT_TRUE(TruckCameraController::IsCloseEnough(a, Engine::Transform::EulerToQuat({0, 10.1f, 0})));
    // One degree apart gives a dot product of about 0.99996, below the threshold.
    EXPECT_FALSE(TruckCameraController::IsCloseEnough(a, Engine::Transform::EulerToQuat({0, 11.0f, 0})));
    const glm::vec3 mid = TruckCameraController::SmoothStep({0, 0, 0}, {10, 0, 0}, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 5.0f);
    // SmoothStep holds its fraction at 1, so 2 still ends on the goal, while FloatLerp below runs
    // on past it: 1.5 gives 15.
    EXPECT_FLOAT_EQ(TruckCameraController::SmoothStep({0, 0, 0}, {10, 0, 0}, 2.0f).x, 10.0f);
    EXPECT_FLOAT_EQ(TruckCameraController::FloatLerp(0.0f, 10.0f, 1.5f), 15.0f);
}

// Pointer input through the event system onto a real touch area: a drag
// orbits, a second finger pinches, the wheel zooms while a finger is down.
TEST(TruckCameraTouchArea, InjectedDragPinchAndWheelMoveTheRig) {
    GarageTesting::StoryTablesRestore stories;  // VehicleTables installs its own
    Tavol::Testing::Harness h;
    h.SetScreenSize(720, 1280);
    Engine::Canvas* canvas = h.MakeCanvas();
    Engine::GameObject* area = canvas->GetGameObject().CreateChild("TouchArea");
    auto* rect = area->AddComponent<Engine::RectTransform>();
    // Anchored from corner to corner, the area fills the canvas, so the injected screen positions
    // fall on it.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    // The image is fully transparent but still gives the area a graphic for pointers to hit.
    area->AddComponent<Engine::Image>()->SetColor(Engine::Color{0, 0, 0, 0});
    auto* trigger = area->AddComponent<Engine::EventTrigger>();

    auto tables = GarageTesting::VehicleTables({{1, "", 0}});
    tables.region.data[1].cameraArea = {0, 0, -8900, 1940, 6800, 10130, 8000, 10000, 0};
    TruckFunc::Instance()->SetTables(std::move(tables));
    Engine::GameObject* target = Engine::GameObject::Create("CameraTarget");
    auto* camera = target->CreateChild("Camera")->AddComponent<Engine::Camera>();
    camera->GetTransform().SetLocalPosition({0, 0, -8});
    target->GetTransform().SetLocalEulerAngles({20, 0, 0});
    auto* controller = Engine::GameObject::Create("Controller")->AddComponent<TruckCameraController>();
    // The test calls none of the pointer handlers itself, so all input reaches the controller
    // through this trigger.
    controller->event_cameraTouchArea = trigger;
    controller->Init(&target->GetTransform(), camera);
    controller->RefreshCameraAreaData(1);
    controller->SetCameraDoCircleState(false);
    h.StepFrames(1);

    h.Drag({300, 600}, {400, 600}, 10);
    // Leaves the pass time to finish, so the angle read next is the settled one.
    h.StepSeconds(3.0);
    const glm::vec3 euler = target->GetTransform().LocalEulerAngles();
    EXPECT_GT(euler.y, 5.0f);  // turned by up to 100 px x 0.2
    EXPECT_LE(euler.y, 20.0f + 1e-3f);
    EXPECT_FALSE(controller->NeedTransCamera());

    h.PointerDown({200, 600}, 0);
    h.PointerDown({400, 600}, 1);
    // The gap grows from 200 to 300 in steps of 10, as moving fingers would report it, with the
    // camera still at -8 from before.
    for (int x = 410; x <= 500; x += 10) h.PointerMove({static_cast<float>(x), 600}, 1);
    EXPECT_GT(controller->CameraTargetDistance(), -8.0f);  // fingers apart: nearer
    const float pinched = controller->CameraTargetDistance();
    Engine::Input::QueueScroll({300, 600}, {0, 1});
    // The scroll is only queued above; stepping a frame delivers it while both fingers are still
    // down.
    h.StepFrame();
    // One unit adds 0.1, but the pinch may already have brought the distance to the nearest limit,
    // hence the minimum with -6.8.
    EXPECT_NEAR(controller->CameraTargetDistance(), std::min(pinched + 0.1f, -6.8f), 1e-4f);
    h.PointerUp({500, 600}, 1);
    h.PointerUp({200, 600}, 0);
    EXPECT_EQ(controller->PointerCount(), 0u);
    h.StepSeconds(3.0);
    // Lifting the fingers does not drop the wanted distance: the camera still travels to it.
    EXPECT_NEAR(camera->GetTransform().LocalPosition().z, controller->CameraTargetDistance(), 1e-4f);
}

}  // namespace
