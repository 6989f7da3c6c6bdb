// The hall's garage pieces: the tab bar, the vehicles tab, the new-vehicle
// button, the not-enough pop-up, and the preview and lets-do-it panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "engine/scene/rect_transform.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_events.h"
#include "garage/panels/truck_hall_hooks.h"
#include "garage/panels/truck_hall_navigation_panel.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/panels/truck_preview_panel.h"
#include "garage/panels/truck_vehicles_panel.h"
#include "garage/panels/widget_new_vehicle_button.h"
#include "garage/panels/wrench_token_not_enough_panel.h"
#include "resources/asset_bundle_download.h"
#include "resources/resource_paths.h"
#include "resources/template_asset.h"
#include "tests/garage/panels/garage_panel_fixture.h"
#include "ui/ui_kit.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

// --- Sizes from numbers

struct ProgressLookCase {
    // Progress as handed to NewVehicleProgressFor; the cases go outside 0 to 1 on purpose, to show
    // the clamping at both ends.
    float value;
    // Expected right inset of the fill. It runs from 465 when empty down to -20 when full, so a
    // smaller number means a longer fill.
    float right;
    int percent;
};

class NewVehicleProgressTest : public ::testing::TestWithParam<ProgressLookCase> {};

TEST_P(NewVehicleProgressTest, TheFillShowsFromTheLeftWithinZeroToOne) {
    const NewVehicleProgressLook look = NewVehicleProgressFor(GetParam().value, 465.0f);
    EXPECT_FLOAT_EQ(look.left, -20.0f);
    EXPECT_NEAR(look.right, GetParam().right, 0.001f);
    EXPECT_EQ(look.percent, GetParam().percent);
}

// The 0.999 case pins the rounding: the fill is at 465 - 484.515 = -19.515, yet the label says 99,
// because the percent is cut off and not rounded. 100 is kept for a full bar.
INSTANTIATE_TEST_SUITE_P(Values, NewVehicleProgressTest,
                         ::testing::Values(ProgressLookCase{-0.5f, 465.0f, 0}, ProgressLookCase{0.0f, 465.0f, 0},
                                           ProgressLookCase{0.5f, 222.5f, 50}, ProgressLookCase{0.999f, -19.515f, 99},
                                           ProgressLookCase{1.0f, -20.0f, 100}, ProgressLookCase{1.7f, -20.0f, 100}));

struct CanvasCase {
    float screenW, screenH, width;
};

// The design size is fixed at 720 x 1280 in the test body; a case varies only the screen.
class TabWidthTest : public ::testing::TestWithParam<CanvasCase> {};

// A screen narrower than the design, or of the same shape, keeps the design width of 720. A wider
// one keeps the design height and widens the canvas to 1280 * screenW / screenH.
TEST_P(TabWidthTest, TheCanvasWidthFollowsTheScreensShape) {
    const CanvasCase& c = GetParam();
    EXPECT_FLOAT_EQ(TruckNavigationCanvasWidth(720.0f, 1280.0f, c.screenW, c.screenH), c.width);
}

// 1080 x 2400 is narrower than 9:16, so the width stays 720. 1536 x 2048 is wider: 1280 * 0.75 =
// 960. The last two are exactly 9:16, at two resolutions, and show that the shape counts and not
// the pixel size.
INSTANTIATE_TEST_SUITE_P(Screens, TabWidthTest,
                         ::testing::Values(CanvasCase{1080.0f, 2400.0f, 720.0f}, CanvasCase{1536.0f, 2048.0f, 960.0f},
                                           CanvasCase{720.0f, 1280.0f, 720.0f}, CanvasCase{900.0f, 1600.0f, 720.0f}));

// The bar is 5.83 units per percent with a floor of 47.7. 5 percent would be 29.15 and is lifted
// to the floor, while 9 percent gives 52.47 and is already past it; 100 percent is the full 583.
TEST(VehicleBarTest, TheBarNeverShrinksBelowItsCap) {
    const std::vector<std::pair<int, float>> cases = {{0, 47.7f}, {5, 47.7f}, {9, 52.47f}, {50, 291.5f}, {100, 583.0f}};
    for (const auto& [percent, width] : cases) EXPECT_NEAR(TruckVehicleBarWidth(percent), width, 0.001f) << percent;
}

// --- Panels

class HallPanelsTest : public GarageTesting::GaragePanelFixture {
protected:
    // The listeners need the world, so the base SetUp, which builds it, has to run first. Each
    // listener writes one short line into trace, so a test can compare both which events came and
    // in what order.
    void SetUp() override {
        GaragePanelFixture::SetUp();
        world->RegisterEvent<TruckHallNavigationEvent>([this](const TruckHallNavigationEvent& e) {
            trace.push_back("tab " + std::to_string(static_cast<int>(e.navigationType)));
        }).KeepForever();
        world->RegisterEvent<TruckPreviewEvent>([this](const TruckPreviewEvent& e) {
            trace.push_back("preview " + std::to_string(e.truckId));
        }).KeepForever();
        world->RegisterEvent<TruckNewVehicleDisplayEvent>([this](const TruckNewVehicleDisplayEvent&) {
            trace.push_back("display");
        }).KeepForever();
        // Besides the game type, this line records whether the refit panel was still open at the
        // moment the event arrived. A check made after the click could not tell which of the two
        // happened first.
        world->RegisterEvent<TruckClickEnterLevelEvent>([this](const TruckClickEnterLevelEvent& e) {
            trace.push_back("play " + std::to_string(static_cast<int>(e.enterGameType)) + " refit " +
                            (UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL) ? "open" : "closed"));
        }).KeepForever();
        world->RegisterEvent<TruckNewVehicleDoItEvent>([this](const TruckNewVehicleDoItEvent&) { trace.push_back("doit"); })
            .KeepForever();
    }
    // The hooks sit behind a static accessor and may hold lambdas that capture this test object.
    // They are emptied before the base tears down, so none of them is called on a test that is
    // gone.
    void TearDown() override {
        TruckHallHooks::Get() = TruckHallHooks{};
        GaragePanelFixture::TearDown();
    }
    // Looks up a vehicle's cell by its id, or gives null when the list has none. The place-holder
    // is found the same way, under the id after the last vehicle.
    TruckVehicleItem* Cell(TruckVehiclesPanel& panel, int id) {
        auto found = panel.mTruckVehicleItemMap.find(id);
        return found == panel.mTruckVehicleItemMap.end() ? nullptr : found->second;
    }
    // What the listeners and the hooks of a test have seen, oldest first. Tests compare the whole
    // vector, so an unexpected extra entry fails them too.
    std::vector<std::string> trace;
};

// Vehicle 1 is under way, vehicle 2 waits behind it, and a third cell stands for the vehicle to
// come. The state has to be set up before the panel opens, since the cells are checked as first
// built.
TEST_F(HallPanelsTest, TheVehiclesTabListsEveryVehicleAndTheOneToCome) {
    // Exactly the price of step 1 in the fixture's table, so the command on the next line can pay
    // for it.
    Grant(10);
    world->SendCommand(CompleteCurTruckStepCommand(1, 0, 0));  // 1 of 4 steps
    auto* panel = dynamic_cast<TruckVehiclesPanel*>(
        UIKit::OpenPanel(TemplateRes::TRUCK_VEHICLES_PANEL, UILevel::NavigationPanelLower, PanelOpenAction::Normal));
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    // Two vehicles from the table plus the place-holder, which takes id 3.
    ASSERT_EQ(panel->mCustomTruckList->Cells().size(), 3u);
    TruckVehicleItem* current = Cell(*panel, 1);
    TruckVehicleItem* locked = Cell(*panel, 2);
    TruckVehicleItem* coming = Cell(*panel, 3);
    ASSERT_TRUE(current && locked && coming);

    // The current vehicle: its progress, and it can be viewed.
    EXPECT_EQ(current->mState, VehicleItemState::UnComplete);
    EXPECT_TRUE(current->ctn_unComplete->ActiveSelf());
    EXPECT_EQ(current->text_progress->GetText(), "25%");
    // One of four steps is 25 percent, and 25 * 5.83 = 145.75, well above the bar's floor of 47.7.
    EXPECT_NEAR(current->img_barColor->SizeDelta().x, 145.75f, 0.01f);
    EXPECT_EQ(current->text_carName->GetText(), "Vehicle 1");
    EXPECT_TRUE(current->GetGameObject().Find("btn_view")->ActiveSelf());

    // Vehicle 2 has no bundle file: the lock look, no driver, no View.
    EXPECT_EQ(locked->mState, VehicleItemState::UnDownload);
    // The state is UnDownload, yet the lock container shows and the download one stays hidden. The
    // look of a cell can't be read off its state alone.
    EXPECT_TRUE(locked->ctn_lock->ActiveSelf());
    EXPECT_FALSE(locked->ctn_unDownload->ActiveSelf());
    EXPECT_FALSE(locked->GetGameObject().Find("btn_view")->ActiveSelf());
    EXPECT_EQ(locked->text_licensePlate->GetText(), "No.2");

    // The place-holder.
    EXPECT_EQ(coming->mState, VehicleItemState::Forward);
    EXPECT_TRUE(coming->ctn_forward->ActiveSelf());
    EXPECT_EQ(coming->text_carName->GetText(), "Coming soon");
    EXPECT_EQ(coming->text_licensePlate->GetText(), "No.3");
    EXPECT_FALSE(coming->GetGameObject().Find("btn_view")->ActiveSelf());
    // Reverse order: the first vehicle at the bottom.
    EXPECT_LT(current->GetComponent<Engine::RectTransform>()->AnchoredPosition().y,
              coming->GetComponent<Engine::RectTransform>()->AnchoredPosition().y);

    // View: only a vehicle that can be viewed answers.
    locked->OnBtnViewClick();
    // Both handlers are called directly, past the hidden button of vehicle 2, so the refusal has
    // to come from the handler itself. A single "preview 1" in the trace proves it.
    current->OnBtnViewClick();
    EXPECT_EQ(trace, (std::vector<std::string>{"preview 1"}));
}

// Walks the bar through a real tab, the new-version tab and back to the workshop. The new-version
// tab only raises a frame for a while: the selected tab and its open panel must stay as they were.
TEST_F(HallPanelsTest, TheNewVersionTabFlashesWithoutChangingTheSelection) {
    auto* bar = dynamic_cast<TruckHallNavigationPanel*>(UIKit::OpenPanel(
        TemplateRes::TRUCK_HALL_NAVIGATION_PANEL, UILevel::NavigationPanel, PanelOpenAction::Normal));
    ASSERT_NE(bar, nullptr);
    H().StepFrames(1);
    ASSERT_EQ(bar->items.size(), 3u);
    EXPECT_TRUE(bar->Item(NavigationType::Workshop)->IsSelected());
    EXPECT_EQ(bar->Item(NavigationType::Vehicles)->text_name->GetText(), "Vehicles");

    // Selecting this tab opens the vehicles panel. It stays open through the next steps as the
    // witness that the new-version tab doesn't switch anything.
    bar->Item(NavigationType::Vehicles)->OnclicItemBtn();
    H().StepFrames(2);
    EXPECT_NE(UIKit::GetPanel(TemplateRes::TRUCK_VEHICLES_PANEL), nullptr);
    EXPECT_TRUE(bar->Item(NavigationType::Vehicles)->IsSelected());

    bar->Item(NavigationType::NewVersion)->OnclicItemBtn();
    H().StepFrames(2);
    Engine::GameObject* frame = bar->GetGameObject().Find("imgFrame");
    EXPECT_TRUE(frame->ActiveSelf());
    EXPECT_NE(UIKit::GetPanel(TemplateRes::TRUCK_VEHICLES_PANEL), nullptr);
    EXPECT_TRUE(bar->Item(NavigationType::Vehicles)->IsSelected());
    EXPECT_FALSE(bar->Item(NavigationType::NewVersion)->IsSelected());
    // A second tap restarts the 2 s.
    H().StepSeconds(1.5);
    bar->Item(NavigationType::NewVersion)->OnclicItemBtn();
    // Now about 3 s after the first tap but only 1.5 s after the second. The frame would be gone
    // if the first tap's timer still counted; 0.6 s more makes 2.1 s after the second tap, and it
    // hides.
    H().StepSeconds(1.5);
    EXPECT_TRUE(frame->ActiveSelf());
    H().StepSeconds(0.6);
    EXPECT_FALSE(frame->ActiveSelf());

    // Leaving the vehicles tab closes its panel, so the workshop tab is checked by both the
    // missing panel and the selection.
    bar->Item(NavigationType::Workshop)->OnclicItemBtn();
    H().StepFrames(2);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_VEHICLES_PANEL), nullptr);
    EXPECT_TRUE(bar->Item(NavigationType::Workshop)->IsSelected());
}

// The refit panel is opened underneath first, as the go-play button has to close that one as well
// as its own pop-up. The order is read from the "play" line in the trace, which notes the refit
// panel's state when the event came.
TEST_F(HallPanelsTest, GoPlayClosesBothPanelsBeforeTheLevelIsAskedFor) {
    UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, UILevel::Panel, PanelOpenAction::Normal);
    auto* panel = dynamic_cast<WrenchTokenNotEnoughPanel*>(
        UIKit::OpenPanel(TemplateRes::WRENCH_TOKEN_NOT_ENOUGH_PANEL, UILevel::Panel, PanelOpenAction::Normal));
    ASSERT_NE(panel, nullptr);
    H().StepFrames(1);
    Click(panel->GetGameObject(), "Frame/btn_goGame");
    H().StepFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"play 6 refit closed"}));
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::WRENCH_TOKEN_NOT_ENOUGH_PANEL), nullptr);
}

// One state of vehicle 2's bundle: whether the file is on disk, whether the remembered address
// matches the table's, and whether a tap should then bring the vehicle in. The name becomes the
// test's suffix.
struct BundleCase {
    const char* name;
    bool fileThere;
    bool sameUrl;
    bool drivesIn;
};

// HallPanelsTest already derives from gtest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class NewVehicleButtonTest : public HallPanelsTest, public ::testing::WithParamInterface<BundleCase> {};

// A tap brings the vehicle in only if the file exists and the stored hash belongs to the current
// address. If either fails, the button turns to its download look instead and no display event is
// sent.
TEST_P(NewVehicleButtonTest, ATapDrivesInOnlyAPresentAndCurrentBundle) {
    const BundleCase& c = GetParam();
    // The table is changed and installed again before the button is created, so the button meets
    // vehicle 2 with an address to compare against.
    auto tables = Tables();
    tables.region.data[2].abUrl = "http://127.0.0.1:9/truck_2_v2.ab";
    TruckFunc::Instance()->SetTables(tables);
    const auto file = Tavol::Framework::AssetBundles::AssetBundleDownload::DownloadFilePath(TruckFunc::GetTruckAssetBundleName(2));
    if (c.fileThere) ASSERT_TRUE(Engine::Files::WriteFileAtomic(file, "bundle"));
    // The model remembers an MD5 of the address and not the address itself. Hashing the v1 address
    // stands for a bundle fetched before the table moved on to v2: the file is there but outdated.
    Truck().TruckAssetUrlDic[2] = Engine::Crypto::Md5Hex(c.sameUrl ? "http://127.0.0.1:9/truck_2_v2.ab" : "http://127.0.0.1:9/truck_2_v1.ab");
    Engine::GameObject* object = Tavol::Framework::InstantiateTemplate(GarageTesting::kNewVehicleButton, "common.ab");
    ASSERT_NE(object, nullptr);
    H().StepFrames(1);
    auto* button = object->GetComponent<WidgetNewVehicleButton>();
    ASSERT_NE(button, nullptr);
    // Before the tap the button looks the same in all three cases; the bundle is judged on the
    // tap.
    EXPECT_FALSE(button->IsDownloadLook());
    button->OnNewVehicleBtnClick();
    EXPECT_EQ(trace, c.drivesIn ? std::vector<std::string>{"display"} : std::vector<std::string>{});
    EXPECT_EQ(button->IsDownloadLook(), !c.drivesIn);
    // The tap is tracked once whether it drives the vehicle in or starts the download look.
    EXPECT_EQ(Tracked("TruckOpen").size(), 1u);
    // Progress of another vehicle is not this button's.
    world->SendEvent(TruckAbDownloadingEvent{3, 0.5f});
    // Progress for vehicle 2 switches the button to its download look even in the "Current" case,
    // where the tap did not. The 0.5 shows as "50%".
    world->SendEvent(TruckAbDownloadingEvent{2, 0.5f});
    EXPECT_TRUE(button->IsDownloadLook());
    EXPECT_EQ(button->text_progress->GetText(), "50%");
    // The end event carries the same vehicle id and takes the download look off again.
    world->SendEvent(TruckAbDownloadEndEvent{2, "", TruckDownloadType::UserClick});
    EXPECT_FALSE(button->IsDownloadLook());
    std::error_code ec;
    // The error_code form doesn't throw, so a failed removal can't end the test before the button
    // is destroyed.
    std::filesystem::remove(file, ec);
    // The button was instantiated directly and not opened as a panel, so the test destroys it
    // itself, while the world still exists.
    Engine::Destroy(object);
}

INSTANTIATE_TEST_SUITE_P(Bundles, NewVehicleButtonTest,
                         ::testing::Values(BundleCase{"Current", true, true, true},
                                           BundleCase{"AddressChanged", true, false, false},
                                           BundleCase{"Missing", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PreviewCase {
    const char* name;
    bool transiting;
    bool rebuilds;
};

class PreviewCloseTest : public HallPanelsTest, public ::testing::WithParamInterface<PreviewCase> {};

// Closing the preview clears the workshop, loads the current vehicle again, resets the view and
// the camera area and then switches the tab. While a finished vehicle is in transit the load is
// left out, and the other steps stay the same.
TEST_P(PreviewCloseTest, TheCurrentVehicleComesBackUnlessAFinishedOneWaits) {
    const PreviewCase& c = GetParam();
    world->SendCommand(SetIsTruckTransitingCommand(c.transiting));
    // Get() returns a reference, so these lambdas go into the shared hooks the panel reads. Each
    // one only writes to the trace; TearDown empties them.
    TruckHallHooks& hooks = TruckHallHooks::Get();
    hooks.ShowMainUI = [this] { trace.push_back("show main"); };
    hooks.ClearTruckWorkShop = [this] { trace.push_back("clear"); };
    hooks.LoadOneVehicleByTruckId = [this](int id) { trace.push_back("load " + std::to_string(id)); };
    hooks.SetDefaultViewImmediately = [this] { trace.push_back("default view"); };
    hooks.RefreshCameraAreaData = [this](int id) { trace.push_back("area " + std::to_string(id)); };
    TruckPreviewPanel::ReturnToCurrentVehicle();
    std::vector<std::string> expected = {"clear"};  // the main panel is not open: its UI stays as it is
    // The load has to sit between clearing and resetting the view. For "CurrentVehicle" the full
    // trace is clear, load 1, default view, area 1, tab 2.
    if (c.rebuilds) expected.push_back("load 1");
    expected.insert(expected.end(), {"default view", "area 1", "tab 2"});
    EXPECT_EQ(trace, expected);
}

INSTANTIATE_TEST_SUITE_P(States, PreviewCloseTest,
                         ::testing::Values(PreviewCase{"CurrentVehicle", false, true}, PreviewCase{"FinishedOneWaits", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both panels take their text from the data object passed on opening, so the names used here need
// not match the table. "Old Tow Truck" appears in no vehicle row.
TEST_F(HallPanelsTest, PreviewNamesTheVehicleAndDoItAcceptsTheNextOne) {
    auto preview = std::make_shared<TruckPreviewPanelData>();
    preview->truckName = "Old Tow Truck";
    auto* panel = UIKit::OpenPanel(TemplateRes::TRUCK_PREVIEW_PANLE, UILevel::Panel, PanelOpenAction::Normal, "common.ab", preview);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextAt(panel->GetGameObject(), "Frame/text_title"), "Old Tow Truck");

    auto lets = std::make_shared<TruckNewVehicleLetsDoItPanelData>();
    lets->newVehicleName = "Vehicle 2";
    auto* greet = UIKit::OpenPanel(TemplateRes::TRUCK_NEW_VEHICLE_LETS_DO_IT_PANEL, UILevel::Panel, PanelOpenAction::Normal,
                                   "common.ab", lets);
    ASSERT_NE(greet, nullptr);
    EXPECT_EQ(TextAt(greet->GetGameObject(), "Frame/text_newVehicle"), "Vehicle 2");
    // One click must do three things: send the do-it event, track "Repair" once and close the
    // panel. The frames stepped afterwards give the closing time to finish.
    Click(greet->GetGameObject(), "Frame/btn_doIt");
    H().StepFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"doit"}));
    EXPECT_EQ(Tracked("Repair").size(), 1u);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::TRUCK_NEW_VEHICLE_LETS_DO_IT_PANEL), nullptr);
}

}  // namespace

namespace {

// The hall opens the preview of another vehicle with that vehicle's name.
TEST_F(HallPanelsTest, TheHallsPreviewNamesThePreviewedVehicle) {
    auto* main = dynamic_cast<TruckMainPanel*>(
        UIKit::OpenPanel(TemplateRes::TRUCK_MAIN_PANEL, UILevel::Menu, PanelOpenAction::Normal, "common.ab"));
    ASSERT_NE(main, nullptr);
    // Vehicle 2 comes first because it is not the current one: a title taken from the current
    // vehicle would read "Vehicle 1" and fail. Vehicle 1 then shows that the title changes with
    // each event.
    for (int truckId : {2, 1}) {
        SCOPED_TRACE(truckId);
        world->SendEvent(TruckPreviewEvent{truckId});
        H().StepSeconds(1.5);  // behind the door
        auto* preview = UIKit::GetPanel(TemplateRes::TRUCK_PREVIEW_PANLE);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(TextAt(preview->GetGameObject(), "Frame/text_title"), "Vehicle " + std::to_string(truckId));
        UIKit::ClosePanel(TemplateRes::TRUCK_PREVIEW_PANLE);
        // Gives the close time to finish, so the second round finds the preview opened by its own
        // event and not the one from the first.
        H().StepSeconds(1.5);
    }
}

// Every hook the garage panels ask the hall for is there while the hall is
// open, and none outlives it.
TEST_F(HallPanelsTest, TheHallInstallsEveryHookWhileOpen) {
    // Reads the hooks afresh on every call, so the same list serves for the open and the closed
    // hall. Each entry is paired with its name, which tells the failed hook in the message. A hook
    // added to TruckHallHooks needs a row here to be covered.
    const auto installed = [] {
        const TruckHallHooks& h = TruckHallHooks::Get();
        return std::vector<std::pair<const char*, bool>>{
            {"HideMainUI", bool(h.HideMainUI)},
            {"ShowMainUI", bool(h.ShowMainUI)},
            {"ScreenDark", bool(h.ScreenDark)},
            {"CheckAndShowWeakGuide", bool(h.CheckAndShowWeakGuide)},
            {"HideWeakGuide", bool(h.HideWeakGuide)},
            {"TruckCameraMove", bool(h.TruckCameraMove)},
            {"OpenDownloadTip", bool(h.OpenDownloadTip)},
            {"ClearTruckWorkShop", bool(h.ClearTruckWorkShop)},
            {"LoadOneVehicleByTruckId", bool(h.LoadOneVehicleByTruckId)},
            {"SetDefaultViewImmediately", bool(h.SetDefaultViewImmediately)},
            {"RefreshCameraAreaData", bool(h.RefreshCameraAreaData)},
        };
    };
    ASSERT_NE(UIKit::OpenPanel(TemplateRes::TRUCK_MAIN_PANEL, UILevel::Menu, PanelOpenAction::Normal, "common.ab"), nullptr);
    for (const auto& [name, set] : installed()) EXPECT_TRUE(set) << name;
    UIKit::ClosePanel(TemplateRes::TRUCK_MAIN_PANEL);
    // Closing may take several frames, so the hooks are checked only after 40 of them.
    H().StepFrames(40);
    for (const auto& [name, set] : installed()) EXPECT_FALSE(set) << name << " outlives the hall";
}

}  // namespace
