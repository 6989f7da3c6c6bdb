// The garage's panels from their real templates in a packed "common.ab": the
// no-network pop-up's Retry and Exit, the set-up of the garage over frames,
// the main panel's Play button and the counters rewards fly to.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/scene/scene.h"
#include "garage/panels/download_truck_no_network_panel.h"
#include "garage/panels/prop_count_widget.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_garage_host.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "garage/view/truck_root.h"
#include "hall/prop_widgets.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/init_level_command.h"
#include "puzzle/flow/inventory_events.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/scene_manager_instance.h"
#include "tests/garage/garage_world.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/camera_controller.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_root.h"
#include "ui/widgets/scale_ani_btn.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;
using Tavol::Framework::PanelOpenAction;

// Drives the garage's panels against a small world that holds level, prop count and vehicle
// models. The fixture prepares templates, working directory and world. Tests of the main panel
// then switch to the garage scene, let TruckManager::Init work over several frames, and press
// buttons or send commands and events. Outcomes are read back from panel texts, models, cameras
// and open counts, while the pop-up tests read the order of callbacks from a shared trace. Frames
// must be stepped between cause and check wherever the work is spread over time.
class GaragePanelsTest : public UIKitTesting::UIKitFixture {
protected:
    void SetUp() override {
        RegisterHallTypes();
        UIKitFixture::SetUp();
        // The templates name their fonts, and the prop table is read, relative
        // to the built-in folder of the run.
        for (const char* folder : {"fonts", "luban_export", "config"}) {
            // With an error code the call does not throw, so a link that can't be made doesn't
            // stop the set-up here.
            std::error_code ec;
            fs::create_directory_symlink(fs::path(TAVOL_BINARY_DIR) / "builtin" / folder, mRoot / "builtin" / folder, ec);
        }
        // The old directory is saved before the switch so that TearDown can go back. The switch
        // comes before the world is built, so relative reads made from then on resolve inside the
        // run's own folder.
        mPreviousCwd = fs::current_path();
        fs::current_path(mRoot / "builtin");
        // The profile is installed before the models are added, and its user group is fixed at 1
        // so the tests don't depend on a stored player.
        world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
            auto profile = std::make_shared<PuzzlePlayerProfile>();
            profile->userGroupIndex = [] { return 1; };
            Tavol::Common::PuzzlePlayerProfile::Install(&w, profile);
            w.With<LevelModel>().With<GameDataModel>().With<TruckModel>();
        });
    }
    // The working directory is restored first, so the process no longer stands inside mRoot when
    // the base fixture tears down. The error code keeps a failed restore from throwing past the
    // two steps after it.
    void TearDown() override {
        std::error_code ec;
        fs::current_path(mPreviousCwd, ec);
        UIKitFixture::TearDown();  // the panels and counters go before the models they follow
        world.reset();
    }
    // Packs the real templates before the fixture packs its own.
    bool WithDoor() const override {
        // The hook is const, but adding a source changes the fixture. The cast is well defined
        // because the test object itself isn't a const object.
        auto* self = const_cast<GaragePanelsTest*>(this);
        for (const std::string* path : {&TemplateRes::DOWNLOAD_TRUCK_NO_NETWORK_PANEL, &TemplateRes::COMMON_TIP,
                                        &TemplateRes::TRUCK_MAIN_PANEL})
            self->Source(*path, UIKitTesting::ReadSource("assets/" + *path));
        return true;
    }

    // Both callbacks write to trace, so a test can check which ran and in what order. The bool
    // from retry tells the panel whether the retry could start. The cast gives null when no panel
    // opened or it has another type, so callers assert on the result before using it.
    DownloadTruckNoNetworkPanel* OpenNoNetwork(std::function<bool()> retry) {
        auto data = std::make_shared<DownloadTruckNoNetworkPanelData>([this] { trace.push_back("close"); },
                                                                      std::move(retry),
                                                                      [this] { trace.push_back("exit"); });
        return dynamic_cast<DownloadTruckNoNetworkPanel*>(
            UIKit::OpenPanel(TemplateRes::DOWNLOAD_TRUCK_NO_NETWORK_PANEL, UILevel::AlwayTop, PanelOpenAction::Normal,
                             "common.ab", data));
    }
    // Invokes the button's handler directly, without pointer input, so whatever would block or
    // miss a real touch plays no part. A failed ASSERT leaves just this helper; the calling test
    // goes on.
    static void Click(Engine::GameObject& panel, const std::string& path) {
        Engine::GameObject* node = panel.Find(path);
        ASSERT_NE(node, nullptr) << path;
        ScaleAniBtn* button = node->GetComponent<ScaleAniBtn>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    static std::string TextAt(Engine::GameObject& panel, const std::string& path) {
        Engine::GameObject* node = panel.Find(path);
        Engine::Text* text = node ? node->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // Switches to the garage scene and waits for the callback that marks it active. The wait is
    // capped at 30 frames, so a scene that doesn't load fails the test instead of hanging it.
    void EnterGarage() {
        RegisterTruckScene(H().App().Scenes());
        bool active = false;
        SceneManagerInstance::Instance()->SwitchSceneAsync("Truck", [&] { active = true; });
        for (int i = 0; i < 30 && !active; ++i) H().StepFrames(1);
        ASSERT_TRUE(active);
        H().StepFrames(1);  // the root's Start hands it over
    }

    // Held by pointer so that TearDown can destroy it at a chosen moment, after the base fixture's
    // own tear-down.
    std::unique_ptr<GarageTesting::World> world;
    // Entries are in call order, and tests compare the whole list, so an extra or repeated
    // callback fails too.
    std::vector<std::string> trace;
    fs::path mPreviousCwd;
};

// --- The no-network pop-up

struct RetryCase {
    const char* name;
    // When false, the panel is handed an empty std::function, and retryStarts has no effect.
    bool hasRetry;
    bool retryStarts;
    // Also decides the rest of the outcome: a pop-up that stays shows the toast and logs nothing,
    // one that goes logs "close" and shows no toast.
    bool staysOpen;
};

// WithParamInterface is used because the fixture already brings in ::testing::Test; TestWithParam
// would bring in a second one.
class NoNetworkRetryTest : public GaragePanelsTest, public ::testing::WithParamInterface<RetryCase> {};

// Runs the three outcomes of a Retry press. With StillOffline the retry is called once and returns
// false, so the pop-up stays and a toast explains why. With NoRetryGiven there is nothing to call,
// and the pop-up closes just as it does after a successful start.
TEST_P(NoNetworkRetryTest, RetryClosesOnlyWhenTheRetryCouldStart) {
    const RetryCase& c = GetParam();
    int retries = 0;
    std::function<bool()> retry;
    // The comma operator counts the call first and then returns the case's answer.
    if (c.hasRetry) retry = [&] { return ++retries, c.retryStarts; };
    DownloadTruckNoNetworkPanel* panel = OpenNoNetwork(retry);
    ASSERT_NE(panel, nullptr);
    Engine::GameObject& object = panel->GetGameObject();
    EXPECT_EQ(TextAt(object, "Frame/Retry/Label"), "Retry");

    Click(object, "Frame/Retry");
    H().StepFrames(2);

    EXPECT_EQ(retries, c.hasRetry ? 1 : 0);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::DOWNLOAD_TRUCK_NO_NETWORK_PANEL) != nullptr, c.staysOpen);
    // Comparing the full list also shows that Retry doesn't run the exit callback.
    EXPECT_EQ(trace, c.staysOpen ? std::vector<std::string>{} : std::vector<std::string>{"close"});
    auto* toast = UIKit::GetPanel<CommonTipPanel>(TemplateRes::COMMON_TIP);
    ASSERT_EQ(toast != nullptr, c.staysOpen);
    if (toast) EXPECT_EQ(toast->Text ? toast->Text->GetText() : "", "Network error. Please check your connection and try again.");
}

// The case names become test name suffixes, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NoNetworkRetryTest,
                         ::testing::Values(RetryCase{"DownloadStarted", true, true, false},
                                           RetryCase{"StillOffline", true, false, true},
                                           RetryCase{"NoRetryGiven", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The retry given here would fail, which shows that Exit doesn't depend on it. The exact list pins
// the order: the pop-up's close callback runs before the one that leaves, and each runs once.
TEST_F(GaragePanelsTest, ExitClosesThePopUpAndThenLeaves) {
    DownloadTruckNoNetworkPanel* panel = OpenNoNetwork([] { return false; });
    ASSERT_NE(panel, nullptr);
    Click(panel->GetGameObject(), "Frame/Exit");
    H().StepFrames(2);

    EXPECT_EQ(trace, (std::vector<std::string>{"close", "exit"}));
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::DOWNLOAD_TRUCK_NO_NETWORK_PANEL), nullptr);
}

// --- Entering the garage

TEST_F(GaragePanelsTest, InitWaitsForTheGarageThenTakesOneStepPerFrame) {
    // Counts the enter event and the finish callback separately, because they are expected on
    // different frames.
    int entered = 0;
    world->RegisterEvent<TruckEnterEvent>([&](const TruckEnterEvent&) { ++entered; }).KeepForever();
    int finished = 0;
    // Called before the scene exists on purpose: Init must wait for the garage rather than fail or
    // open the panel early.
    TruckManager::Instance()->Init([&] { ++finished; });

    H().StepFrames(3);  // no garage scene yet: nothing happens
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_MAIN_PANEL), nullptr);
    EnterGarage();

    // The root hands itself over once its scenery is built (three frames),
    // the manager waits one frame more, then opens the panel.
    for (int i = 0; i < 8 && !UIKit::GetPanel(TemplateRes::TRUCK_MAIN_PANEL); ++i) H().StepFrames(1);
    auto* panel = UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
    ASSERT_NE(panel, nullptr);
    TruckRoot* root = TruckManager::Instance()->GetTruckRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->CarEntity->ChildCount(), 0u);
    // At this point the panel is open but its content is still hidden; entering is a later step,
    // so the checks must come before the next frame.
    EXPECT_FALSE(panel->HasEntered());
    EXPECT_FALSE(panel->GetGameObject().Find("AnimatedPanel/Content")->ActiveSelf());

    H().StepFrames(1);  // the vehicle (its template is not in this test's bundles) and the camera rig
    // Still empty because the vehicle's template can't be found, yet the sequence goes on to the
    // camera and the enter event.
    EXPECT_EQ(root->CarEntity->ChildCount(), 0u);
    EXPECT_EQ(entered, 0);
    ASSERT_NE(panel->GetCameraController(), nullptr);

    H().StepFrames(1);  // entered; the hall shows once the first vehicle's drive-in time is over
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(panel->HasEntered());
    EXPECT_FALSE(panel->IsContentShown());
    // The enter event comes one frame before the finish callback, so a listener sees it first.
    EXPECT_EQ(finished, 0);

    H().StepFrames(1);
    EXPECT_EQ(finished, 1);
    // Extra frames show that neither the callback nor the event fires again.
    H().StepFrames(5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(entered, 1);
    // Long enough to outlast the first vehicle's drive-in, after which the hall content appears.
    H().StepSeconds(3.0);
    EXPECT_TRUE(panel->IsContentShown());
}

TEST_F(GaragePanelsTest, PlayStartsTheCurrentLevelAndThePanelLeavesWithTheLevel) {
    // The level file has to be loaded before Play is pressed; the next test leaves this out and
    // gets no level.
    world->SendCommand(InitLevelCommand());  // the built-in level file
    world->Model<LevelModel>().SetLevelNum(7);
    int started = 0;
    // Adds 1 just for events that carry level data, so a start without a level would leave the
    // count at 0.
    world->RegisterEvent<StartGameEvent>([&](const StartGameEvent& e) { started += e.levelData != nullptr; }).KeepForever();
    CameraController& cameras = *CameraController::Instance();
    cameras.BgCamera = Engine::Handle<Engine::Camera>(Engine::GameObject::Create("Bg")->AddComponent<Engine::Camera>());
    cameras.GameCamera =
        Engine::Handle<Engine::Camera>(Engine::GameObject::Create("Game")->AddComponent<Engine::Camera>());
    // Both cameras are created before EnterGarage switches scenes and are read after it, so they
    // must survive the switch.
    Engine::DontDestroyOnLoad(&cameras.BgCamera.Get()->GetGameObject());
    Engine::DontDestroyOnLoad(&cameras.GameCamera.Get()->GetGameObject());
    EnterGarage();
    TruckManager::Instance()->Init({});
    // With the scene already active, six frames are enough for Init to open the main panel and set
    // up the cameras.
    H().StepFrames(6);
    // The garage is drawn by its own camera alone.
    EXPECT_FALSE(cameras.BgCamera.Get()->Enabled());
    EXPECT_FALSE(cameras.GameCamera.Get()->Enabled());
    auto* panel = UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextAt(panel->GetGameObject(), std::string(TruckMainPanel::kLevelTextPath)), "Level 7");

    Click(panel->GetGameObject(), std::string(TruckMainPanel::kPlayButtonPath));
    // The second press must be ignored: an enter count of 1 and a single start event below would
    // both be 2 if it were taken.
    Click(panel->GetGameObject(), std::string(TruckMainPanel::kPlayButtonPath));  // while the door runs
    H().StepSeconds(1.0);  // the door comes down, the level starts behind it

    const LevelModel& level = world->Model<LevelModel>();
    EXPECT_EQ(level.GetLevelEnterCount(7), 1);
    EXPECT_EQ(level.GetEnterGameType(), EnterGameType::HallPlay);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_MAIN_PANEL), nullptr);
    EXPECT_TRUE(cameras.BgCamera.Get()->Enabled());
    EXPECT_TRUE(cameras.GameCamera.Get()->Enabled());
    // The root is still there behind the level; its camera is switched off, not destroyed, so the
    // garage can be drawn again later.
    EXPECT_FALSE(TruckManager::Instance()->GetTruckRoot()->TruckCamera->Enabled());

    // Back in the garage its own camera draws again.
    TruckManager::Instance()->Init({});
    // No second scene switch is needed: Init finds the garage still loaded and opens the panel
    // anew.
    H().StepFrames(6);
    EXPECT_TRUE(TruckManager::Instance()->GetTruckRoot()->TruckCamera->Enabled());
    EXPECT_NE(UIKit::GetPanel(TemplateRes::TRUCK_MAIN_PANEL), nullptr);
}

// Differs from the test above in that InitLevelCommand isn't sent. Play is accepted and the door
// has time to run, but no level can start, so the main panel has to be there at the end.
TEST_F(GaragePanelsTest, APlayThatStartsNoLevelLeavesThePlayerInTheGarage) {
    EnterGarage();
    TruckManager::Instance()->Init({});
    H().StepFrames(6);
    auto* panel = UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
    ASSERT_NE(panel, nullptr);

    Click(panel->GetGameObject(), std::string(TruckMainPanel::kPlayButtonPath));  // no level file loaded
    H().StepSeconds(1.0);

    EXPECT_EQ(world->Model<LevelModel>().GetEnterGameType(), EnterGameType::HallPlay);
    EXPECT_NE(UIKit::GetPanel(TemplateRes::TRUCK_MAIN_PANEL), nullptr);
}

TEST_F(GaragePanelsTest, CountersShowTheirPropsAndRollOnTheFlightsEnd) {
    GameDataModel& data = world->Model<GameDataModel>();
    // The counter shows stored plus pending: 120 + 30 = 150 coins. Prop 1007 has nothing pending
    // and shows its plain 4.
    data.SavePropCount(1001, 120);
    data.SavePropCatchCount(1001, 30);  // pending: shown at creation
    data.SavePropCount(1007, 4);
    EnterGarage();
    TruckManager::Instance()->Init({});
    H().StepFrames(6);
    auto* panel = UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
    ASSERT_NE(panel, nullptr);
    Engine::GameObject& object = panel->GetGameObject();
    const std::string items = "AnimatedPanel/Content/NormalArea/weight_items/";

    // The places rewards fly to, as the fly animation finds them.
    EXPECT_EQ(GameFunc::Instance().FindWidgetCoin(), object.Find(items + "widget_coin/btn_shop"));
    EXPECT_NE(object.Find(items + "widget_coin/btn_shop/img_coin"), nullptr);
    EXPECT_NE(object.Find(items + "widget_heart/btn_heart/heart_img"), nullptr);
    EXPECT_NE(object.Find(items + "widget_wrench_token/img_wrench"), nullptr);

    EXPECT_EQ(TextAt(object, items + "widget_coin/btn_shop/text_count"), "150");
    EXPECT_EQ(TextAt(object, items + "widget_wrench_token/text_count"), "4");

    // The stored count is followed while no roll runs.
    data.SavePropCount(1007, 9);
    // No frame is stepped after the save, so the label must change within SavePropCount itself.
    EXPECT_EQ(TextAt(object, items + "widget_wrench_token/text_count"), "9");

    // The values are prop id, start, end and seconds. The label drops from 150 to the start value
    // 120 at once, before any frame.
    world->SendEvent(GamePropCountTextChangeEvent{1001, 120, 150, 0.8f});
    EXPECT_EQ(TextAt(object, items + "widget_coin/btn_shop/text_count"), "120");
    H().StepSeconds(0.4);
    const int midway = std::stoi(TextAt(object, items + "widget_coin/btn_shop/text_count"));
    // At 0.4 of 0.8 seconds the roll is under way. Strict bounds are used so the test doesn't fix
    // the easing curve.
    EXPECT_GT(midway, 120);
    EXPECT_LT(midway, 150);
    // Brings the total to 0.9 seconds, just past the 0.8 second roll, so the end value must be
    // reached exactly.
    H().StepSeconds(0.5);
    EXPECT_EQ(TextAt(object, items + "widget_coin/btn_shop/text_count"), "150");
    // Another prop's roll leaves the coins alone.
    world->SendEvent(GamePropCountTextChangeEvent{1002, 0, 3, 0.8f});
    EXPECT_EQ(TextAt(object, items + "widget_coin/btn_shop/text_count"), "150");
}

// --- The delayed refit panel

TEST_F(GaragePanelsTest, TheDelayedRefitPanelOpensOnlyWhileTheMainPanelIsThere) {
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    ASSERT_NE(root, nullptr);
    // No main panel: no click block, no timer.
    world->SendCommand(OpenRefitPanelCommand(TruckRefitPanelOpenType::FromGame, 500));
    EXPECT_EQ(root->GetCurBlockClickCount(), 0);

    EnterGarage();
    TruckManager::Instance()->Init({});
    H().StepFrames(6);
    auto* panel = UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
    ASSERT_NE(panel, nullptr);
    // The delay is in milliseconds: after 0.3 seconds the 500 have not passed, after 0.6 they
    // have. The click block goes up at once and covers the whole wait.
    world->SendCommand(OpenRefitPanelCommand(TruckRefitPanelOpenType::FromGame, 500));
    EXPECT_EQ(root->GetCurBlockClickCount(), 1);
    H().StepSeconds(0.3);
    EXPECT_EQ(panel->RefitPanelOpenCount(), 0);
    H().StepSeconds(0.3);
    EXPECT_EQ(panel->RefitPanelOpenCount(), 1);
    EXPECT_EQ(panel->LastRefitPanelOpenType(), TruckRefitPanelOpenType::FromGame);
    // The block is a count, so each raise needs its own lowering; a leftover 1 would keep the
    // screen blocked.
    EXPECT_EQ(root->GetCurBlockClickCount(), 0);

    // The main panel leaves while the timer runs: nothing opens and the block is lowered.
    world->SendCommand(OpenRefitPanelCommand(TruckRefitPanelOpenType::FromGame, 1000));
    // Closed right after the command, well before the 1000 ms are over, so the timer runs out with
    // no main panel to open from.
    UIKit::ClosePanel(TemplateRes::TRUCK_MAIN_PANEL);
    H().StepSeconds(1.2);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL), nullptr);
    EXPECT_EQ(root->GetCurBlockClickCount(), 0);
}

// --- What the progress commands and queries reach in the garage on screen

TEST_F(GaragePanelsTest, OnTheLastVehicleTheHandOverTurnsTheCameraHomeAndThenOpensTheRefitPanel) {
    TruckModel& model = world->Model<TruckModel>();
    const int last = TruckFunc::Instance()->GetTotalTruckCount();
    // With a single vehicle the last would also be the first, and the test would prove nothing
    // about the end of the list.
    ASSERT_GT(last, 1);
    // The model is set before the garage is entered, so the manager starts on the last vehicle.
    model.TruckIndex = last;
    model.TruckPerVehicleDatasDic[last].truckId = last;
    EnterGarage();
    TruckManager& garage = *TruckManager::Instance();
    garage.Init({});
    H().StepFrames(6);
    auto* panel = UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
    ASSERT_NE(panel, nullptr);
    Engine::Transform* target = garage.CameraTarget();
    ASSERT_NE(target, nullptr);
    // Moves the target off its home pose, so the camera has a way to go and the final pose check
    // can't pass by accident.
    target->SetLocalPosition({0.0f, garage.DefaultHigh + 2.0f, garage.DefaultZ - 1.0f});  // looked around
    // Taken as a baseline, so the checks count just the openings caused by the hand-over.
    const int opened = panel->RefitPanelOpenCount();

    world->SendCommand(StartConvertTruckOldToNewCommand{});
    // One second is too short for the camera to get home; the further 1.2 seconds let it arrive,
    // and then the panel opens once.
    H().StepSeconds(1.0);
    EXPECT_EQ(panel->RefitPanelOpenCount(), opened) << "the camera is still on its way home";
    H().StepSeconds(1.2);
    EXPECT_EQ(panel->RefitPanelOpenCount(), opened + 1);
    EXPECT_EQ(panel->LastRefitPanelOpenType(), TruckRefitPanelOpenType::Unknown);
    const TruckCameraData pose = world->SendQuery(GetCurTruckSceneCameraSixDataQuery{});
    EXPECT_NEAR(pose.cameraTargetY, garage.DefaultHigh, 1e-3f);
    EXPECT_NEAR(pose.cameraTargetZ, garage.DefaultZ, 1e-3f);
    EXPECT_NEAR(pose.cameraTargetFov, TruckManager::DefaultFov, 1e-3f);
    EXPECT_EQ(model.IsTruckTransiting, 0) << "no hand-over after the last vehicle";
}

TEST_F(GaragePanelsTest, TheGarageAnswersTheProgressSideOnlyWhileItsManagerLives) {
    EXPECT_EQ(world->SendQuery(GetCurTruckSceneCameraSixDataQuery{}).cameraTargetFov, 0.0f) << "no garage: the zero pose";

    EnterGarage();
    TruckManager* garage = TruckManager::Instance();
    garage->Init({});
    H().StepFrames(6);
    ASSERT_NE(TruckGarageHost::Current(), nullptr);
    const TruckCameraData pose = world->SendQuery(GetCurTruckSceneCameraSixDataQuery{});
    EXPECT_NEAR(pose.cameraTargetY, garage->DefaultHigh, 1e-3f);
    EXPECT_NEAR(pose.cameraTargetFov, TruckManager::DefaultFov, 1e-3f);

    // Accepting the next vehicle moves the garage's own current vehicle along.
    ASSERT_EQ(garage->CurTruckId(), 1);
    // The command acts on the model, and the manager must follow at once, since no frame is
    // stepped before the check.
    world->SendCommand(AddTruckIndexCommand{});
    EXPECT_EQ(garage->CurTruckId(), 2);

    // Once the manager is gone its host goes with it: the model still advances.
    garage->Dispose();
    H().StepFrames(1);
    EXPECT_EQ(TruckGarageHost::Current(), nullptr);
    world->SendCommand(AddTruckIndexCommand{});
    // The index goes from 1 to 2 with the garage and from 2 to 3 without it, so progress doesn't
    // depend on a host.
    EXPECT_EQ(world->Model<TruckModel>().TruckIndex, 3);
    world->SendCommand(OpenRefitPanelCommand(TruckRefitPanelOpenType::FromGame, 500));
    EXPECT_EQ(Tavol::Framework::UIRoot::Instance()->GetCurBlockClickCount(), 0);
    // Instance() makes a new manager here, which in turn installs a host, so this line must stay
    // ahead of the check on Current().
    EXPECT_NE(TruckManager::Instance(), nullptr);
    EXPECT_NE(TruckGarageHost::Current(), nullptr) << "a new manager installs its own";
}

}  // namespace
