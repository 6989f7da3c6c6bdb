// The shipped vehicles: every step bought one by one with its animations ends
// in the same view as a fresh vehicle that replays the same records; the
// garage scene's hierarchy, scenery and hand-over; lightmap records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/app_config.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "framework/game_simple_pool.h"
#include "garage/data/story_func.h"
#include "garage/view/truck.h"
#include "garage/view/truck_effect_controller.h"
#include "garage/data/truck_func.h"
#include "garage/view/truck_house.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "garage/view/truck_root.h"
#include "garage/view/truck_view_components.h"
#include "resources/load_asset_bundle.h"
#include "resources/resources_load.h"
#include "resources/template_asset.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/view/truck_view_support.h"
#include "tests/support/download_bundles.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// The test parameter is the vehicle id. The TEST_F cases share this fixture without having a
// parameter, so GetParam may be called only from TEST_P bodies.
class ShippedVehiclesTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // A failed install ends SetUp at this line; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(Tavol::Testing::InstallDownloadedBundle("truckasset/truck_2.ab"));
        GarageTesting::LoadShippedGarageContent();
        TruckFunc::Instance()->SetAssetSource(TruckFunc::DefaultAssetSource());
        RegisterTruckViewComponents();
        Truck::SetHost(host);
        holder = Engine::GameObject::Create("Entity");
    }
    // The host is static on Truck, so it would outlive the fixture and reach the next test if it
    // were not cleared.
    void TearDown() override { Truck::SetHost(nullptr); }

    // Returns null when the template cannot be instantiated or its object carries no Truck, so
    // callers assert before use. InitTruck shows the step records found in the model at that
    // moment, which is why Vehicle has to run first.
    Truck* Build(int truckId) {
        Engine::GameObject* o = Tavol::Framework::InstantiateTemplate(
            TruckFunc::GetTruckAssetPath(truckId), TruckFunc::GetTruckAssetBundleName(truckId), holder);
        if (!o) return nullptr;
        Truck* view = o->GetComponent<Truck>();
        if (view) view->InitTruck(truckId);
        return view;
    }
    // Makes the vehicle the current one and hands out its record by reference, so a test can go on
    // adding step records while a view is alive.
    TruckPerVehicleData& Vehicle(int truckId) {
        TruckModel& model = world.Model<TruckModel>();
        model.TruckIndex = truckId;
        TruckPerVehicleData& v = model.TruckPerVehicleDatasDic[truckId];
        v.truckId = truckId;
        v.needEnterTruck = false;
        return v;
    }

    // Members are built in this order and destroyed in reverse: the harness is there before the
    // world and goes after it.
    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
    std::shared_ptr<GarageTesting::RecordingTruckHost> host = std::make_shared<GarageTesting::RecordingTruckHost>();
    // Parent for the vehicles that Build creates. It is filled in SetUp, once the harness exists,
    // and is not deleted through this pointer.
    Engine::GameObject* holder = nullptr;
};

TEST_P(ShippedVehiclesTest, BuyingEveryStepWithAnimationsEndsAsTheReplayShowsIt) {
    const int truckId = GetParam();
    TruckPerVehicleData& record = Vehicle(truckId);
    Truck* played = Build(truckId);
    ASSERT_NE(played, nullptr);
    // Baseline for the check after playing. Without it, two views that both ignored every step
    // would still compare equal and pass.
    const std::string untouched = GarageTesting::ViewState(played->GetGameObject());
    int ended = 0;
    world.RegisterEvent<TruckRefitAniEffectEndEvent>([&](const TruckRefitAniEffectEndEvent&) { ++ended; }).KeepForever();

    const auto& groups = TruckFunc::Instance()->GetTruckRefitStepListsByTruckId(truckId);
    int expectedEnds = 0;
    for (const auto& group : groups) {
        for (int stepId : group) {
            SCOPED_TRACE("step " + std::to_string(stepId));
            // The row decides what is bought. Two entries in choice give select 1, and so do two
            // entries in relateModel on a row of type 1; a type 1 row with one entry in each gives
            // 0.
            const TruckStepConfigData& row = TruckFunc::Instance()->GetTruckStepConfigData(truckId, stepId);
            // The second option where there is a choice; the lift halfway.
            const int select = row.choice.size() > 1 || (row.type == 1 && row.relateModel.size() > 1) ? 1 : 0;
            const int custom = row.type == static_cast<int>(TruckStepType::ChangeHeight) ? 500 : 0;
            // The record is stored before the event goes out, with the same select and custom
            // values. It stays in the model and is what the second vehicle is built from, so both
            // views work from the same input.
            record.truckPerStepDatasDic[stepId] = TruckPerStepData{truckId, stepId, row.type, select, custom, true, false};
            world.SendEvent(TruckStepCompleteEvent{truckId, stepId, select, custom});
            // A presentation must be over within these 3.2 seconds, or on closing its story,
            // because its end is counted right below.
            harness.StepSeconds(3.2);
            if (host->openStoryClose) {  // the step's dialogue is read and closed
                // The callback is moved out and the member cleared before the call. Clearing
                // afterwards would wipe a story that the callback itself opens, and that story
                // would never be closed.
                auto close = std::move(host->openStoryClose);
                host->openStoryClose = nullptr;
                close();
            }
            // The Finished step raises no end event: two ordinary steps followed by Finished leave
            // expectedEnds at 2. Both counters are running totals, so a missing or doubled event
            // fails at the step that caused it.
            if (row.type != static_cast<int>(TruckStepType::Finished)) ++expectedEnds;
            EXPECT_EQ(ended, expectedEnds) << "each step's presentation ends once";
        }
    }
    harness.StepSeconds(4.5);
    // The host sums the deltas, so zero means that every click block taken during play was given
    // back.
    EXPECT_EQ(host->blocks, 0);
    const std::string afterPlay = GarageTesting::ViewState(played->GetGameObject());
    EXPECT_NE(afterPlay, untouched);

    // Only the game object goes; the records in the model remain, and the next Build starts with
    // all steps already bought.
    Engine::Destroy(&played->GetGameObject());
    harness.StepFrames(1);
    Truck* replayed = Build(truckId);
    ASSERT_NE(replayed, nullptr);
    harness.StepFrames(3);  // the old-to-new layer copy waits for its 10 ms
    EXPECT_EQ(GarageTesting::ViewState(replayed->GetGameObject()), afterPlay);
}

// The lambda turns the parameter into the suffix Vehicle1 or Vehicle2, so a failing run names the
// vehicle.
INSTANTIATE_TEST_SUITE_P(Both, ShippedVehiclesTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Vehicle" + std::to_string(info.param); });

// No step is bought here, so this looks at the templates as InitTruck leaves them. Each part row
// of the tables must have its object in the view, and each clip it names must exist there.
TEST_F(ShippedVehiclesTest, EachTemplateHoldsWhatTheViewNeeds) {
    for (int truckId : {1, 2}) {
        SCOPED_TRACE(truckId);
        Vehicle(truckId);
        Truck* view = Build(truckId);
        ASSERT_NE(view, nullptr);
        for (const char* clip : {"enter", "deliverAni", "TruckShake"}) EXPECT_TRUE(view->ClipLength(clip)) << clip;
        // The local value keeps the rows alive for the whole loop, which binds references into it.
        const TruckTables tables = TruckFunc::Instance()->Tables();
        for (const auto& [partId, row] : tables.part.data.at(truckId)) {
            const TruckPartViewData* entry = view->modelIdToObjMap.Find(partId);
            // This one is fatal because the next line dereferences the entry; the other checks in
            // the loop let it carry on and report more parts.
            ASSERT_NE(entry, nullptr) << partId;
            EXPECT_NE(entry->partObj.Get(), nullptr) << partId;
            // An empty name means that the part has no such animation, so it is passed over.
            for (const std::string* clip : {&row.installAni, &row.uninstallAni})
                if (!clip->empty()) EXPECT_TRUE(view->ClipLength(*clip)) << *clip;
        }
        EXPECT_NE(view->EffectController()->FxInstall(), nullptr);
        EXPECT_NE(view->ani_effect.Get(), nullptr);
        EXPECT_NE(view->particleSystem_painting.Get(), nullptr);
        auto* renderer = view->modelIdToObjMap.Find("body")->partObj.Get()->GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->GetMaterial(), nullptr);
        EXPECT_EQ(renderer->GetMaterial()->ShaderName(), Engine::kVehicleShader);
        EXPECT_NE(renderer->GetMaterial()->GetTexture("_MainTex1"), nullptr) << "the worn albedo";
        EXPECT_NE(renderer->GetMaterial()->GetTexture("_MainTex2"), nullptr) << "the new albedo";
        // The body starts with one slot, so two calls make 1 + 2 = 3, with the appended materials
        // in slots 1 and 2. They have to be separate objects, or a value set on one would show on
        // the other.
        TruckFunc::Instance()->TruckMeshAddCommonMaterial(truckId, *renderer);
        TruckFunc::Instance()->TruckMeshAddCommonMaterial(truckId, *renderer);
        ASSERT_EQ(renderer->MaterialCount(), 3u) << "each call appends one";
        EXPECT_EQ(renderer->MaterialAt(2)->ShaderName(), Engine::kVehicleDecalShader);
        EXPECT_NE(renderer->MaterialAt(1), renderer->MaterialAt(2));
        // Removed before the next pass, so the second vehicle is built without the first beside
        // it.
        Engine::Destroy(&view->GetGameObject());
        harness.StepFrames(1);
    }
}

// --- The garage scene ----------------------------------------------------------------

TEST_F(ShippedVehiclesTest, TheGarageRootHandsItselfOverOnlyOnceItsSceneryIsBuilt) {
    TruckManager* manager = TruckManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Build returns with the hierarchy complete, so the named objects are checked before any frame
    // is stepped; the scenery arrives later.
    TruckRoot* root = TruckRoot::Build(harness.App().Scenes().ActiveScene());
    ASSERT_NE(root->CarEntity, nullptr);
    EXPECT_EQ(root->CarEntity->Name(), "Entity");
    EXPECT_EQ(root->truckHouseCameraObj->Name(), "TruckCamera");
    ASSERT_NE(root->truckHouseCameraObj->Find("CameraTarget"), nullptr);
    EXPECT_NE(root->truckHouseCameraObj->Find("CameraTarget")->Child(0)->GetComponent<Engine::Camera>(), nullptr);
    EXPECT_EQ(root->mCarParticle->Name(), "Particle");
    EXPECT_EQ(root->mCarLight->Name(), "Light");
    EXPECT_EQ(root->mWarehouseDecoration->Name(), "Environment");
    // The manager is asked after 0, 1 and 2 frames and must not have the root yet. The loop makes
    // the third step and the line after it the fourth, by which time the hand-over must have
    // happened.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NE(manager->GetTruckRoot(), root) << "frame " << frame;
        harness.StepFrames(1);
    }
    harness.StepFrames(1);
    EXPECT_EQ(manager->GetTruckRoot(), root);
    EXPECT_EQ(root->HandOvers(), 1);
    EXPECT_EQ(root->mWarehouseDecoration->ChildCount(), 1u) << "envRoot";
    EXPECT_EQ(root->warehouseOutSideRoot->ChildCount(), 1u) << "Out.prefab";
    EXPECT_NE(root->mWarehouseDecoration->Child(0)->Find("Stand"), nullptr);
    EXPECT_NE(root->warehouseOutSideRoot->Child(0)->Find("Sky"), nullptr);

    // The manager keeps the root while the scenery is rebuilt. The new scenery is added beside the
    // old, so the child count goes from 1 to 2, and the root is handed over a second time.
    world.SendEvent(TruckLoadEvent{});
    EXPECT_EQ(manager->GetTruckRoot(), root);
    harness.StepFrames(5);
    EXPECT_EQ(root->HandOvers(), 2);
    EXPECT_EQ(root->mWarehouseDecoration->ChildCount(), 2u) << "the load event builds the scenery again";
}

// Runs on its own harness without the fixture: the prefab is written inline, so neither bundles
// nor tables are needed.
TEST(TruckLightmapTest, TheHouseAppliesActiveRecordsToActiveRenderers) {
    Tavol::Testing::Harness harness;
    RegisterTruckViewComponents();
    // Four cases in one tree: Brick takes the record of its parent Wall, Hidden is itself
    // inactive, Tile sits under an inactive record, and Floor sits under a record with no values
    // given.
    auto prefab = Engine::Prefab::Parse(R"({"name": "House", "components": [{"type": "TruckHouse"}], "children": [
        {"name": "Wall", "components": [{"type": "TruckLightmapData", "lightmapIndex": 2, "lightmapScaleOffset": [0.5, 0.5, 0.25, 0]}],
         "children": [{"name": "Brick", "components": [{"type": "MeshRenderer"}]},
                      {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "TruckLightmapData", "lightmapIndex": 5}],
         "children": [{"name": "Tile", "components": [{"type": "MeshRenderer"}]}]},
        {"name": "Unset", "components": [{"type": "TruckLightmapData"}],
         "children": [{"name": "Floor", "components": [{"type": "MeshRenderer"}]}]}]})",
                                        "house");
    ASSERT_TRUE(prefab);
    Engine::GameObject* house = Engine::Instantiate(*prefab);
    house->GetComponent<TruckHouse>()->SetLightmap();
    auto* brick = house->Find("Wall/Brick")->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(brick->lightmapIndex, 2);
    // Exact comparison works because 0.5, 0.25 and 0 have exact binary forms.
    EXPECT_EQ(brick->lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0.25f, 0.0f));
    // An index of -1 marks a renderer that no record has touched.
    auto* hidden = house->Find("Wall/Hidden")->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(hidden->lightmapIndex, -1) << "a renderer on an inactive object keeps its lighting";
    EXPECT_EQ(house->Find("Off/Tile")->GetComponent<Engine::MeshRenderer>()->lightmapIndex, -1)
        << "a record on an inactive object is skipped";
    EXPECT_EQ(house->Find("Unset/Floor")->GetComponent<Engine::MeshRenderer>()->lightmapScaleOffset, glm::vec4(0.0f))
        << "a record never set gives (0, 0, 0, 0)";
}

}  // namespace
