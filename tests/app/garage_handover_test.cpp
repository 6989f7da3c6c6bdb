// The hand-over from a finished vehicle to the next, played headless on the
// whole game: a profile one step short of finishing vehicle 1 buys that
// step, the delivery runs, the workshop empties behind the door, the
// new-vehicle button downloads vehicle 2's bundle from the local game
// server (on carrier data, so the download pop-up asks first), the next tap
// drives vehicle 2 in, and accepting it
// leads to its first refit group. A restart in the middle of the transit
// comes back to the new-vehicle button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "garage/view/truck.h"
#include "garage/data/truck_commands.h"
#include "garage/panels/truck_download_tip_panel.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "garage/data/truck_resource_load_controller.h"
#include "garage/view/truck_root.h"
#include "garage/panels/widget_new_vehicle_button.h"
#include "puzzle/flow/game_data_model.h"
#include "resources/asset_bundle_download.h"
#include "resources/resource_paths.h"
#include "services/engine_util.h"
#include "services/server_def.h"
#include "tests/app/start_up_fixture.h"
#include "tests/support/local_game_server.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;

class GarageHandOverTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        ASSERT_TRUE(server.Ready());
        ASSERT_FALSE(
            Engine::Files::ReadFile(std::filesystem::path(TAVOL_BINARY_DIR) / "download/truckasset/truck_2.ab")
                .value_or("")
                .empty())
            << "vehicle 2's download bundle is a build product";
        url = server.Url(kBundlePath);
    }
    void TearDown() override {
        TruckResourceLoadController::SetReachabilitySource(nullptr);
        Tavol::Net::ServerDef::SetBundleHost(std::nullopt);
        TruckFunc::Instance()->RefreshConfigData();
        StartUpFixture::TearDown();
    }
    // The tap a player gives the hall's new-vehicle button.
    void TapNewVehicle() {
        ASSERT_TRUE(Hall()->IsNewVehicleButtonShown());
        Click(Hall()->GetGameObject(), std::string(TruckMainPanel::kNewVehicleButtonPath) + "/ctn_newVehicle");
    }
    // Vehicle 2 comes from the local game server, at the path its row
    // names, over carrier data.
    void ServeVehicleTwo() {
        TruckResourceLoadController::SetReachabilitySource(
            [] { return NetworkReachability::ReachableViaCarrierDataNetwork; });
        Tavol::Net::ServerDef::SetBundleHost(server.Address());
        TruckFunc::Instance()->RefreshConfigData();
        ASSERT_EQ(TruckFunc::Instance()->GetTruckAssetBundleUrlByTruckId(2), url);
    }
    int Hits() { return server.Seen(kBundlePath); }
    TruckMainPanel* Hall() { return UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL); }
    bool HallShown() {
        if (UIKit::GetPanel(TemplateRes::STORY_PANEL)) UIKit::ClosePanel(TemplateRes::STORY_PANEL);
        return Hall() && Hall()->IsContentShown();
    }
    static void Click(Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        ASSERT_NE(node, nullptr) << path;
        node->GetComponent<ScaleAniBtn>()->onClick.Invoke();
    }
    bool Pump(const std::function<bool()>& done, double wallSeconds = 20.0) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= limit) return false;
            h.StepFrame();
            Engine::HttpClient::Shared().WaitForActivity(0.002);
        }
        return true;
    }

    static constexpr const char* kBundlePath = "/truckasset/truck_2_v1.ab";
    Tavol::Testing::LocalGameServer server{h.DataDir() / "server"};
    std::string url;
};

TEST_F(GarageHandOverTest, AFinishedVehicleIsDeliveredAndTheNextOneDownloadedAndDrivenIn) {
    const int lastStep = VehicleOneStepShort();
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(StepUntil([this] { return HallShown(); }));
    ServeVehicleTwo();
    TruckManager& garage = *TruckManager::Instance();
    ASSERT_NE(garage.CurTruck(), nullptr) << "vehicle 1 stands in the workshop";
    std::vector<std::string> seen;
    Game()->RegisterEvent<TruckDeliverAniEndEvent>([&](const TruckDeliverAniEndEvent& e) {
        seen.push_back("delivered " + std::to_string(e.truckId));
    }).KeepForever();
    Game()->RegisterEvent<TruckConvertOldToNewEvent>([&](const TruckConvertOldToNewEvent&) {
        seen.push_back("convert");
    }).KeepForever();
    std::vector<std::string> progressTexts;

    // The last step: the delivery plays, the finished list shows 3 s, then
    // behind the door the workshop empties and the new-vehicle button shows.
    Game()->SendCommand(CompleteCurTruckStepCommand(lastStep, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return !seen.empty(); }, 60 * 30)) << "the delivery never ended";
    EXPECT_EQ(seen.front(), "delivered 1");
    EXPECT_TRUE(Game()->SendQuery(TruckDataQueryIsTruckTransiting{}));
    ASSERT_TRUE(StepUntil([&] { return seen.size() >= 2; }, 60 * 5));
    EXPECT_EQ(seen[1], "convert");
    ASSERT_TRUE(StepUntil([&] { return Hall()->IsNewVehicleButtonShown() && !garage.CurTruck(); }, 60 * 3));
    EXPECT_EQ(garage.GetTruckRoot()->CarEntity->ChildCount(), 0u);
    EXPECT_FALSE(Hall()->RefitBtn()->GetGameObject().ActiveSelf());

    // The new-vehicle button: vehicle 2 is not on the device and the player
    // is on carrier data, so the download pop-up asks first.
    ASSERT_TRUE(TruckResourceLoadController::Instance()->CheckTruckAssetBundleIsNeedDownloadByTruckId(2));
    WidgetNewVehicleButton* button = Hall()->NewVehicleButton();
    ASSERT_NE(button, nullptr);
    TapNewVehicle();
    EXPECT_EQ(garage.CurTruck(), nullptr) << "nothing drives in before the bundle is there";
    auto* tip = UIKit::GetPanel<TruckDownLoadTipPanel>(TemplateRes::TRUCK_RESOURCE_DOWNLOADPANEL);
    ASSERT_NE(tip, nullptr);
    Engine::GameObject& tipObject = tip->GetGameObject();
    auto detail = [&tipObject] {
        Engine::GameObject* node = tipObject.Find("Frame/textDetailInfo");
        return node ? node->GetComponent<Engine::Text>()->GetText() : std::string();
    };
    progressTexts.push_back(detail());
    Game()->RegisterEvent<TruckAbDownloadingEvent>([&](const TruckAbDownloadingEvent&) {
        if (UIKit::GetPanel(TemplateRes::TRUCK_RESOURCE_DOWNLOADPANEL)) progressTexts.push_back(detail());
    }).KeepForever();
    Click(tipObject, "Frame/btnOk");
    EXPECT_TRUE(button->IsDownloadLook()) << "the button turns into the progress bar";
    ASSERT_TRUE(Pump([this] { return !UIKit::GetPanel(TemplateRes::TRUCK_RESOURCE_DOWNLOADPANEL); }));
    EXPECT_TRUE(Pump([this] { return Hits() == 1; })) << "the server answered one download";
    EXPECT_EQ(progressTexts.front(), "0.00MB/1.00MB");
    EXPECT_GE(progressTexts.size(), 2u);
    EXPECT_FALSE(button->IsDownloadLook());
    TruckModel& model = *Game()->GetModel<TruckModel>();
    ASSERT_NE(model.TruckAssetUrlDic.Find(2), nullptr);
    EXPECT_EQ(*model.TruckAssetUrlDic.Find(2), EngineUtil::MD5Encrypt(url));
    EXPECT_FALSE(TruckResourceLoadController::Instance()->CheckTruckAssetBundleIsNeedDownloadByTruckId(2));
    EXPECT_FALSE(Game()->SendQuery(IsNeedTruckAssetBundleUpdateQuery(2)));

    // The next tap finds the bundle there: behind the door vehicle 2 is loaded and drives in; the index has not moved yet.
    h.StepFrames(2);
    EXPECT_EQ(garage.CurTruck(), nullptr) << "a finished download drives nothing in by itself";
    TapNewVehicle();
    ASSERT_TRUE(StepUntil([&] { return garage.CurTruck() && garage.CurTruckId() == 2; }, 60 * 3));
    EXPECT_EQ(Game()->SendQuery(GetCurTruckIndexQuery{}), 1);
    EXPECT_FALSE(Hall()->IsContentShown());
    h.StepSeconds(6.0);  // the drive-in

    // Accepting it: the index advances and the hall shows vehicle 2's first group.
    Game()->SendCommand(TruckNewVehicleDoItCommand{});
    h.StepFrames(2);
    EXPECT_EQ(Game()->SendQuery(GetCurTruckIndexQuery{}), 2);
    EXPECT_FALSE(Game()->SendQuery(TruckDataQueryIsTruckTransiting{}));
    EXPECT_EQ(garage.GetCurRefitGroup(false), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(StepUntil([this] { return HallShown(); }, 60 * 5));
    EXPECT_FALSE(Hall()->IsNewVehicleButtonShown());
    EXPECT_TRUE(Hall()->RefitBtn()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Hits(), 1) << "nothing fetched vehicle 2 again";
}

TEST_F(GarageHandOverTest, ARestartDuringTheTransitComesBackToTheNewVehicleButton) {
    VehicleOneStepShort();
    TruckModel& model = *Game()->GetModel<TruckModel>();
    // Every step bought (the delivery included), the transit flag stored.
    TruckPerStepData delivery;
    delivery.truckId = 1;
    delivery.buildId = 8;
    delivery.stepType = 8;
    delivery.isFinished = true;
    delivery.isUiAnimFinished = true;
    model.TruckPerVehicleDatasDic[1].truckPerStepDatasDic[8] = delivery;
    model.IsTruckTransiting = 1;
    model.Save();

    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(StepUntil([this] { return HallShown(); }));
    EXPECT_TRUE(Hall()->IsNewVehicleButtonShown());
    EXPECT_FALSE(Hall()->RefitBtn()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Game()->SendQuery(GetCurTruckIndexQuery{}), 1);
}

}  // namespace
