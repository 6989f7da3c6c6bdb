// The debug panel's "previous vehicle" as a developer uses it in the running
// game: on vehicle 2, with vehicle 1 finished, the control is tapped in the
// debug panel reached through the hall's settings. The records go back to
// vehicle 1 with its steps cleared, and behind the roller door the workshop
// swaps to vehicle 1 and the hall's main view shows again.
#include <gtest/gtest.h>

#include "garage/data/truck_func.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "garage/view/truck_root.h"
#include "hall/guide_model.h"
#include "tests/app/start_up_fixture.h"
#include "tests/support/download_bundles.h"
#include "ui/ui_root.h"

#if TAVOL_DEBUG_ENTRY
namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;

class DebugVehicleBackTest : public HallPlayerFixture {
protected:
    void TearDown() override {
        DebugAccessCode::Set(std::nullopt);
        HallPlayerFixture::TearDown();
    }
    // Vehicle 1 finished and handed over, vehicle 2 current with one step.
    void OnVehicleTwo() {
        ASSERT_TRUE(Tavol::Testing::InstallDownloadedBundle(TruckFunc::GetTruckAssetBundleName(2)));
        TruckModel& model = *Game()->GetModel<TruckModel>();
        const TruckTables tables = TruckFunc::Instance()->Tables();
        for (int vehicle : {1, 2}) {
            TruckPerVehicleData& record = model.TruckPerVehicleDatasDic[vehicle];
            record.truckId = vehicle;
            record.needEnterTruck = false;
            for (const auto& [id, row] : tables.step.data.at(vehicle)) {
                if (vehicle == 2 && id > 1) break;
                TruckPerStepData step;
                step.truckId = vehicle;
                step.buildId = id;
                step.stepType = row.type;
                step.isFinished = true;
                step.isUiAnimFinished = true;
                record.truckPerStepDatasDic[id] = step;
            }
        }
        model.TruckIndex = 2;
        model.Save();
        Game()->GetModel<GuideModel>()->isShowGuide.Value(false);
    }
    bool DoorDown() {
        Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
        Tavol::Framework::RollerDoorPanel* door = root && root->RollerDoor ? root->RollerDoor->Door() : nullptr;
        return door && door->root.Get() && door->root->ActiveInHierarchy();
    }
};

TEST_F(DebugVehicleBackTest, PreviousVehicleSwapsTheWorkshopBehindTheDoorAndShowsTheHall) {
    ASSERT_TRUE(DebugAccessCode::Set("devcode12345"));
    OnVehicleTwo();
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    TruckManager& garage = *TruckManager::Instance();
    ASSERT_EQ(garage.CurTruckId(), 2);

    DebugPanel* panel = OpenDebugPanelFromTheHall("devcode12345");
    ASSERT_NE(panel, nullptr);
    Engine::GameObject* back = panel->GetGameObject().Find("Frame/Btn_OnNewToOldCar");
    ASSERT_NE(back, nullptr);
    h.Tap(TapPosOf(*back));

    TruckModel& model = *Game()->GetModel<TruckModel>();
    EXPECT_EQ(model.TruckIndex, 1);
    EXPECT_EQ(model.GetVehicle(2), nullptr) << "vehicle 2's record is gone";
    ASSERT_NE(model.GetVehicle(1), nullptr);
    EXPECT_TRUE(model.GetVehicle(1)->truckPerStepDatasDic.empty());

    // The door comes down first; the swap happens behind it.
    bool sawDoorDown = false, swappedWhileOpen = false;
    ASSERT_TRUE(StepUntil([&] {
        sawDoorDown |= DoorDown();
        if (garage.CurTruckId() == 1 && !DoorDown() && !sawDoorDown) swappedWhileOpen = true;
        return sawDoorDown && !DoorDown() && garage.CurTruckId() == 1;
    }, 60 * 5)) << "the door never went down and up again round the swap";
    EXPECT_FALSE(swappedWhileOpen);
    ASSERT_NE(garage.CurTruck(), nullptr);
    EXPECT_EQ(garage.GetTruckRoot()->CarEntity->ChildCount(), 1u) << "vehicle 1 alone in the workshop";
    EXPECT_TRUE(MainPanel()->IsContentShown());
    EXPECT_FALSE(MainPanel()->IsNewVehicleButtonShown());
}

}  // namespace
#endif  // TAVOL_DEBUG_ENTRY
