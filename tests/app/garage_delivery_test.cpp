// The hand-over shot of a finished vehicle, played on the whole game: a
// player one step short of finishing vehicle 1 buys the last step in the
// refit panel. The garage entry has set the scene's quality (post-processing
// and FXAA flags on the main camera); the delivery plays the vehicle's own
// camera clip on the garage's delivery rig: the shot opens on the garage
// camera's view, moves round the vehicle while it bounces, comes back, and
// the delivery's end is announced only when the clip is over, after the
// vehicle's own delivery animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "devtools/profiler_test_panel.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/platform/time.h"
#include "garage/view/truck.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "garage/view/truck_root.h"
#include "hall/guide_model.h"
#include "puzzle/flow/game_data_model.h"
#include "tests/app/start_up_fixture.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;

class GarageDeliveryTest : public HallPlayerFixture {
protected:
    void SetUp() override {
        HallPlayerFixture::SetUp();
        MainCameraEffects::Current() = {};
    }
    static float Apart(const Engine::Transform& a, const Engine::Transform& b) {
        return glm::length(a.Position() - b.Position());
    }
    static float TurnedApart(const Engine::Transform& a, const Engine::Transform& b) {
        const float dot = std::min(1.0f, std::abs(glm::dot(glm::normalize(a.Rotation()), glm::normalize(b.Rotation()))));
        return glm::degrees(2.0f * std::acos(dot));
    }
};

TEST_F(GarageDeliveryTest, TheLastStepPlaysTheVehiclesDeliveryShotToItsEndBeforeTheHandOverGoesOn) {
    const int last = VehicleOneStepShort();
    Game()->GetModel<GuideModel>()->isShowGuide.Value(false);
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(StepUntil([this] { return MainPanel() && MainPanel()->IsContentShown(); }, 60 * 10));

    // The garage's entry set its quality.
    EXPECT_TRUE(MainCameraEffects::Current().renderPostProcessing);
    EXPECT_EQ(MainCameraEffects::Current().antialiasing, MainCameraEffects::AntialiasingMode::FastApproximateAntialiasing);

    TruckManager& garage = *TruckManager::Instance();
    TruckRoot* root = garage.GetTruckRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->truckCameraRoot, nullptr);
    Engine::Animation* rig = root->truckCameraRoot->GetComponent<Engine::Animation>();
    ASSERT_NE(rig, nullptr) << "the garage's delivery rig plays clips";
    ASSERT_NE(root->DeliverCamera, nullptr);
    Engine::Transform& shot = root->DeliverCamera->GetTransform();
    Engine::Transform& view = root->TruckCamera->GetTransform();
    Truck* truck = garage.CurTruck();
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(truck->ani_deliverCameraAni, nullptr) << "vehicle 1's template carries its delivery clip";
    const float clipSeconds = truck->ani_deliverCameraAni->length;
    EXPECT_GT(clipSeconds, truck->ClipLength("deliverAni").value_or(0.0f)) << "the shot outlasts the vehicle's clip";

    std::optional<double> endAt;
    Game()->RegisterEvent<TruckDeliverAniEndEvent>([&](const TruckDeliverAniEndEvent& e) {
        if (e.truckId == 1 && !endAt) endAt = Engine::Time::UnscaledTime();
    }).KeepForever();
    ASSERT_TRUE(BuyStep(last));

    const std::string clip = std::string(TruckManager::kDeliverClipPrefix) + "1";
    ASSERT_TRUE(StepUntil([&] { return rig->IsPlaying(clip); }, 60 * 5)) << "the delivery shot never played";
    const double startAt = Engine::Time::UnscaledTime();
    EXPECT_TRUE(root->DeliverCamera->GetGameObject().ActiveInHierarchy()) << "the shot's camera is on";
    EXPECT_LT(Apart(shot, view), 0.05f) << "the shot opens where the garage camera stands";
    EXPECT_LT(TurnedApart(shot, view), 1.0f) << "looking the same way";

    float farthest = 0.0f;
    while (!endAt && Engine::Time::UnscaledTime() - startAt < clipSeconds + 2.0) {
        h.StepFrame();
        if (rig->IsPlaying(clip)) farthest = std::max(farthest, Apart(shot, view));
    }
    ASSERT_TRUE(endAt.has_value()) << "the delivery never ended";
    EXPECT_GE(*endAt - startAt, clipSeconds - 0.05) << "announced before the shot was over";
    EXPECT_GT(farthest, 1.0f) << "the shot moves round the vehicle";
    h.StepFrames(2);  // the clip's last pose and the timer fall in the same frame or the next
    EXPECT_FALSE(root->DeliverCamera->GetGameObject().ActiveInHierarchy()) << "the garage camera takes over again";
    EXPECT_LT(Apart(shot, view), 0.05f) << "the shot ends where the garage camera stands";
}

}  // namespace
