// The profiler overlay: its switches in the garage scene, and nothing at all
// elsewhere; and the way a developer reaches it in the running game.
#include "devtools/profiler_test_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/app.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene.h"
#include "devtools/debug_panel.h"
#include "garage/view/truck.h"
#include "garage/view/truck_house.h"
#include "hall/setting_panel.h"
#include "tests/app/start_up_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/source_files.h"
#include "ui/ui_root.h"

namespace {

using namespace Tavol::Common;

class ProfilerPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the prefab is parsed and built, because Open() expects to find the
        // component on the built object.
        RegisterProfilerTestPanelType();
        const std::string file = "assets/common/UI/prefab/common/CommonProfilerTestPanel.prefab";
        prefab = Engine::Prefab::Parse(Tavol::Testing::ReadSource(file), file);
        ASSERT_NE(prefab, nullptr);
    }
    void TearDown() override {
        // The camera effects and the target frame rate are static state that outlives a test, so
        // both are put back for the next one.
        MainCameraEffects::Current() = {};
        Engine::Application::SetTargetFrameRate(60);
    }
    // A scene with a tagged vehicle (with or without its shadow) and house.
    void LoadScene(const std::string& name, bool withShadow) {
        // The flag is captured by value, so the registered builder does not depend on this call's
        // parameter still being there when it runs.
        h.App().Scenes().Register(name, [withShadow](Engine::Scene& scene) {
            Engine::GameObject* car = scene.CreateObject("Truck1");
            car->SetTag("Car");
            Engine::GameObject* body = car->CreateChild("body");
            // The shadow sits two levels below the tagged car, so looking only at the car's direct
            // children would miss it.
            if (withShadow) body->CreateChild("Truck1_head_shadow");
            scene.CreateObject("House")->SetTag("warehouse");
        });
        ASSERT_TRUE(h.App().Scenes().Load(name));
        h.StepFrames(1);
    }
    // Each call builds the panel on a new canvas. The result is null both when the prefab could
    // not be built and when it has no such component.
    CommonProfilerTestPanel* Open() {
        Engine::GameObject* built = Engine::Instantiate(*prefab, &h.MakeCanvas()->GetGameObject());
        return built ? built->GetComponent<CommonProfilerTestPanel>() : nullptr;
    }
    Engine::GameObject* Find(const char* path) { return h.App().Scenes().ActiveScene().Find(path); }
    static std::string Label(Engine::Button* b) {
        return CommonProfilerTestPanel::FindChildByName(b->GetGameObject(), "text")->GetComponent<Engine::Text>()->GetText();
    }

    Tavol::Testing::Harness h;
    std::shared_ptr<const Engine::Prefab> prefab;
};

TEST_F(ProfilerPanelTest, InTheGarageTheSwitchesFlipTheSceneAndTheCamera) {
    LoadScene("Truck", true);
    CommonProfilerTestPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The scene was loaded before the panel opened, so the panel already holds the car it found.
    ASSERT_EQ(panel->CarObj, Find("Truck1"));
    // The first labels reflect the state found on opening: the car is active, while
    // post-processing is off until someone switches it on.
    EXPECT_EQ(Label(panel->BtnCar), "Car(on)");
    EXPECT_EQ(Label(panel->BtnProcessing), "Processing(off)");

    // Invoking the event directly skips hit testing, so these tests cover what a switch does and
    // not whether it can be tapped.
    panel->BtnCar->onClick.Invoke();
    EXPECT_FALSE(Find("Truck1")->ActiveSelf());
    EXPECT_EQ(Label(panel->BtnCar), "Car(off)");
    panel->BtnHouse->onClick.Invoke();
    EXPECT_EQ(Label(panel->BtnHouse), "House(off)");
    panel->BtnCarShadow->onClick.Invoke();
    EXPECT_EQ(Label(panel->BtnCarShadow), "Car Shadow(off)");
    panel->BtnProcessing->onClick.Invoke();
    EXPECT_TRUE(MainCameraEffects::Current().renderPostProcessing);
    EXPECT_EQ(Label(panel->BtnProcessing), "Processing(on)");
    panel->BtnAntialiasing->onClick.Invoke();
    EXPECT_EQ(MainCameraEffects::Current().antialiasing,
              MainCameraEffects::AntialiasingMode::FastApproximateAntialiasing);
    EXPECT_EQ(Label(panel->BtnAntialiasing), "Antializasing(on)");

    // Set explicitly so that the toggle has a known start: the first click goes from 60 to 30, the
    // second back to 60.
    Engine::Application::SetTargetFrameRate(60);
    panel->BtnFrameLimit->onClick.Invoke();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);
    panel->BtnFrameLimit->onClick.Invoke();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);

    // Setting the value from code must also fire the slider's change handler, since that is what
    // updates the text.
    panel->SliderRenderScale->SetValue(0.5f);
    EXPECT_EQ(panel->TxtRenderScale->GetText(), "RenderScale(0.5)");

    // Closing keeps what was changed.
    panel->OnClickClose();
    // Gives the close a frame to take effect before the scene is checked again.
    h.StepFrames(1);
    EXPECT_FALSE(Find("Truck1")->ActiveSelf());
    EXPECT_TRUE(MainCameraEffects::Current().renderPostProcessing);
}

TEST_F(ProfilerPanelTest, WithoutAShadowItsLabelKeepsTheTemplateText) {
    LoadScene("Truck", false);
    CommonProfilerTestPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // A missing shadow is a normal case: the reference stays null, the click does nothing, and the
    // label never gains an on or off suffix.
    EXPECT_EQ(panel->CarShadowObj, nullptr);
    panel->BtnCarShadow->onClick.Invoke();
    EXPECT_EQ(Label(panel->BtnCarShadow), "Car Shadow");
}

TEST_F(ProfilerPanelTest, OutsideTheGarageItHidesItsControlsAndChangesNothing) {
    // The same tagged objects are built here, shadow included, so the scene's name is the only
    // thing that can make the panel hold back.
    LoadScene("Hall", true);
    CommonProfilerTestPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    for (Engine::Button* b : {panel->BtnCar, panel->BtnHouse, panel->BtnCarShadow, panel->BtnProcessing,
                              panel->BtnAntialiasing, panel->BtnFrameLimit})
        EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    // The slider's parent is hidden rather than the slider itself, so whatever else sits under
    // that parent disappears with it.
    EXPECT_FALSE(panel->SliderRenderScale->GetGameObject().Parent()->ActiveSelf());
    EXPECT_EQ(panel->CarObj, nullptr);
    // An invoked event reaches even a hidden button, so its handler has to cope with the null car;
    // the scene's car stays active.
    panel->BtnCar->onClick.Invoke();
    EXPECT_TRUE(Find("Truck1")->ActiveSelf());
    // The control button is the one that remains visible outside the garage.
    EXPECT_TRUE(panel->BtnControl->GetGameObject().ActiveSelf());
}

#if TAVOL_DEBUG_ENTRY
// From the hall as a developer goes: the settings, ten taps and the access
// code on its hidden entry, the debug panel, its profiler button. In the
// garage the overlay must find the vehicle and the house the game built.
class ProfilerInTheGameTest : public StartUpTesting::HallPlayerFixture {
protected:
    // A failed ASSERT in a helper returns from the helper only, so the test carries on after the
    // failure is recorded.
    void TapOn(Engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        h.Tap(StartUpTesting::TapPosOf(*object));
    }
};

TEST_F(ProfilerInTheGameTest, OpenedFromTheSettingsItFindsTheGaragesVehicleAndHouse) {
    Boot();
    ASSERT_TRUE(ReachHall());
    // Taps must wait until the hall leaves play free, or the button tapped next might not respond.
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    TapOn(MainPanel()->GetGameObject().Find(TruckMainPanel::kSettingButtonPath));
    SettingPanel* settings = nullptr;
    // The condition also stores the panel it finds, so settings is set exactly when the wait
    // succeeds. The 120 keeps a panel that never opens from hanging the test.
    ASSERT_TRUE(StepUntil([&] { return (settings = UIKit::GetPanel<SettingPanel>(TemplateRes::SETTING_PANEL)); }, 120));
    h.StepSeconds(0.6);
    Engine::GameObject& root = settings->GetGameObject();
    for (int i = 0; i < 10; ++i) {
        TapOn(root.Find("Frame/ActiveTest"));
        h.StepSeconds(0.35);
    }
    // The field needs focus before text is queued, or the typed code would have nowhere to go. The
    // two frames below let it arrive before the button is tapped.
    TapOn(root.Find("Frame/debugObj/inputField"));
    // The code is asked for rather than written out, so the test keeps working when it changes.
    Engine::Input::QueueText(DebugAccessCode::Get());
    h.StepFrames(2);
    TapOn(root.Find("Frame/debugObj/BtnShow"));
    ASSERT_TRUE(StepUntil([] { return DebugPanel::OpenInstance() != nullptr; }, 120)) << "no debug panel";
    h.StepSeconds(0.5);
    TapOn(DebugPanel::OpenInstance()->GetGameObject().Find("Frame/Btn_OnClickProfiler"));
    h.StepFrames(2);

    // The overlay is looked up in the topmost level's container, which also checks that it was
    // placed above the other panels.
    Engine::GameObject* top = Tavol::Framework::UIKit::Root()->LevelContainer(Tavol::Framework::UILevel::AlwayTop);
    ASSERT_NE(top, nullptr);
    CommonProfilerTestPanel* profiler = top->GetComponentInChildren<CommonProfilerTestPanel>();
    ASSERT_NE(profiler, nullptr) << "no profiler overlay";
    ASSERT_NE(profiler->CarObj, nullptr) << "no vehicle found by its tag";
    // A tag alone could sit on another object; the component shows that the game's real vehicle
    // was found.
    EXPECT_NE(profiler->CarObj->GetComponent<Truck>(), nullptr);
    EXPECT_TRUE(profiler->CarObj->ActiveInHierarchy());
    ASSERT_NE(profiler->HouseObj, nullptr) << "no house found by its tag";
    EXPECT_NE(profiler->HouseObj->GetComponent<TruckHouse>(), nullptr);

    // Its switches act on those objects.
    TapOn(&profiler->BtnCar->GetGameObject());
    h.StepFrames(1);
    EXPECT_FALSE(profiler->CarObj->ActiveSelf());
    TapOn(&profiler->BtnHouse->GetGameObject());
    h.StepFrames(1);
    EXPECT_FALSE(profiler->HouseObj->ActiveSelf());
}
#endif  // TAVOL_DEBUG_ENTRY

}  // namespace
