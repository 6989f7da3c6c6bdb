// The vehicle view on a small vehicle built in the test: every step type
// bought with its animation, the completion flow's camera paths, previews
// and their cancelling, part dependants, the renderer rules, the lift and the
// install bursts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "framework/game_simple_pool.h"
#include "garage/view/truck.h"
#include "garage/view/truck_effect_controller.h"
#include "garage/data/truck_func.h"
#include "garage/view/truck_lift_controller.h"
#include "garage/data/truck_model.h"
#include "garage/view/truck_view_components.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "tests/garage/view/truck_view_support.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;
using GarageTesting::RecordingTruckHost;

// Default decal material, handed out by the readText hook in SetUp. Its _Disso_Int starts at 0, so
// a decal slot that reads 1 shows that its dissolve has run or was skipped to its end.
constexpr const char* kDecalMat =
    R"({"shader": "Vehicle/Decal", "floats": {"_Disso_Int": 0, "_AlphaSwitch_AllOrCuthalf": 1},
        "textures": {"_MainTex1": "", "_MainTex2": ""}})";

// One vehicle with parts for every step type. Part objects carry a box mesh
// and a vehicle material; clips are a table of lengths.
class TruckViewTest : public ::testing::Test {
public:
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    // Component types are registered before BuildVehicle, whose prefab text names
    // TruckParticleBurst by string. The edits to tables here stay local to the fixture: each test
    // adds its steps and then calls Apply() before Init().
    void SetUp() override {
        RegisterTruckViewComponents();
        Truck::SetHost(host);
        tables = GarageTesting::VehicleTables({{1, "", 0}});
        tables.region.data[1].storyId = "";
        // One row per gloss option, in thousandths: option 1 takes {800, 900}, which the gloss
        // test reads back as 0.8 metal and 0.9 smoothness.
        tables.region.data[1].metallic = {{100, 200}, {800, 900}};
        tables.theme.data[1]["t1"] = TruckThemeConfigData{"t1", {"p_body", "p_door"}, {"t1_body", "t1_door"}, "t1", {10, 20, 30}};
        // t2 has a texture for p_door alone. Tests use it on p_body and p_glass to reach the path
        // where a part has nothing to apply.
        tables.theme.data[1]["t2"] = TruckThemeConfigData{"t2", {"p_door"}, {"t2_door"}, "t2", {}};
        // Channels run from 0 to 255 and the intensity is in thousandths: 255, 0, 0 becomes the
        // colour (1, 0, 0) and 500 becomes a _MainTex1_Int of 0.5.
        tables.color.data[1]["c2"] = TruckColorConfigData{"c2", {255, 0, 0, 500, 1000}, {255, 0, 0}, "c2"};
        AddPart("p_body", "", "");
        AddPart("p_door", "", "", {"p_handle"});
        AddPart("p_handle", "", "");
        AddPart("p_old", "", "p_old_off");
        AddPart("p_old2", "", "");
        AddPart("p_new", "p_new_on", "");
        AddPart("p_fly", "", "");
        AddPart("p_glass", "", "");
        TruckAssetSource source;
        // No asset is reported as present and a single text can be read, so the tests need no
        // files on disk and the material text decals can get is kDecalMat.
        source.hasAsset = [](const std::string&, const std::string&) { return false; };
        source.readText = [](const std::string& path, const std::string&) -> std::optional<std::string> {
            if (path.find("defaultMaterial.mat") != std::string::npos) return std::string(kDecalMat);
            return std::nullopt;
        };
        TruckFunc::Instance()->SetAssetSource(source);
        BuildVehicle();
        world.RegisterEvent<TruckRefitAniEffectEndEvent>([this](const TruckRefitAniEffectEndEvent& e) {
            ends.push_back(e.stepIndex);
        }).KeepForever();
    }
    // The host is static state of Truck, so it is cleared here to keep one test's recorder from
    // serving the next test.
    void TearDown() override { Truck::SetHost(nullptr); }

    // The row stores the removal clip before the install clip, the reverse of this argument order.
    // An empty name means the part has no clip for that direction, as with p_old2 or p_fly.
    void AddPart(const std::string& id, const std::string& installAni, const std::string& uninstallAni,
                 std::vector<std::string> children = {}) {
        tables.part.data[1][id] = TruckPartConfigData{id, std::move(children), id, uninstallAni, installAni};
    }
    // Adds or replaces a step row of vehicle 1 and returns it, so the caller can change further
    // fields such as camMoveType or StoryID before Apply(). Nothing reaches TruckFunc until then.
    TruckStepConfigData& Step(int id, TruckStepType type, std::vector<std::string> relate,
                              std::vector<std::string> operate = {}, std::vector<std::string> choice = {}) {
        TruckStepConfigData& s = tables.step.data[1][id];
        s.buildid = id;
        s.type = static_cast<int>(type);
        s.relateModel = std::move(relate);
        s.operate = std::move(operate);
        s.choice = std::move(choice);
        s.cameraData = {1000, 2000, 3000, 10000, 20000, 60000};
        // The step list is rebuilt from all rows on each call, as one group. Appending instead
        // would list a step twice when a test defines the same id again.
        tables.region.data[1].truckstep = {{}};
        for (const auto& [sid, row] : tables.step.data[1]) tables.region.data[1].truckstep[0].push_back(sid);
        return s;
    }
    // Hands the fixture's tables to TruckFunc. A test that adds a step after Init() has to call
    // this again before buying it.
    void Apply() { TruckFunc::Instance()->SetTables(tables); }

    // Creates a part's object and registers it with the truck under its id, so truck must already
    // exist. A null parent means the vehicle root, an empty id leaves the object unregistered, and
    // start is where a fly-in begins.
    Engine::GameObject* Part(const std::string& id, const std::string& name, Engine::GameObject* parent, bool active,
                             glm::vec3 start = glm::vec3(0.0f)) {
        Engine::GameObject* o = Mesh(name, parent ? parent : root);
        o->SetActive(active);
        if (!id.empty()) truck->modelIdToObjMap.Add(id, TruckPartViewData{Engine::Handle<Engine::GameObject>(o), start});
        return o;
    }
    // Each object gets a material of its own, so painting one part can't show up on another. The
    // preset white and zero values are what the tests compare against to see that a part was left
    // alone. The 2 x 1 x 1 box also fixes the burst count of 80 checked further down.
    static Engine::GameObject* Mesh(const std::string& name, Engine::GameObject* parent) {
        Engine::GameObject* o = parent->CreateChild(name);
        o->AddComponent<Engine::MeshFilter>()->sharedMesh = Engine::Mesh::Box({2.0f, 1.0f, 1.0f});
        auto* r = o->AddComponent<Engine::MeshRenderer>();
        auto m = std::make_shared<Engine::Material>(std::string(Engine::kVehicleShader));
        m->SetFloat("_Disso_Int", 0.0f);
        m->SetColor("_Color1", Engine::kWhite);
        m->SetColor("_Color2", Engine::kWhite);
        m->SetFloat("_MainTex1_Met_Int", 0.0f);
        m->SetFloat("_MainTex2_Met_Int", 0.0f);
        r->SetMaterial(m);
        return o;
    }
    // The order matters: Part() writes into truck, so the component is added first, and the effect
    // template is placed under the root before any test calls Init().
    void BuildVehicle() {
        root = Engine::GameObject::Create("truck_test");
        clips = root->AddComponent<TruckClipAnimator>();
        // Clip lengths in seconds. The waits in the tests are chosen around them, so changing one
        // means changing those: p_old_off at 1.2, for example, is checked at 1.15 and again at
        // 1.25.
        clips->clips = {{"enter", 2.0f}, {"deliverAni", 2.5f}, {"TruckShake", 0.4f}, {"p_old_off", 1.2f}, {"p_new_on", 1.0f}};
        truck = root->AddComponent<Truck>();
        // The burst template is built from a template, as the effects copy it.
        auto fx = Engine::Prefab::Parse(
            R"({"name": "Fx_install", "children": [{"name": "Burst", "components": [{"type": "TruckParticleBurst"}]}]})",
            "fx");
        Engine::Instantiate(*fx, root);
        body = Part("p_body", "Body", nullptr, true);
        door = Part("p_door", "Door", nullptr, true);
        // The handle is a child of the door twice over: in the object tree here and in the part
        // table row of p_door.
        handle = Part("p_handle", "Handle", door, true);
        old = Part("p_old", "Old", nullptr, true);
        old2 = Part("p_old2", "Old2", nullptr, true);
        fresh = Part("p_new", "New", nullptr, false);
        // This part has no install clip but a start two units up, so installing it with animation
        // moves it down to the origin.
        fly = Part("p_fly", "Fly", nullptr, false, {0, 2, 0});
        glass = Part("p_glass", "Glass_Front", nullptr, true);
        Engine::GameObject* liftBody = root->CreateChild("LiftBody");
        lift = root->AddComponent<TruckLiftController>();
        TruckLiftItem item;
        item.ctn_liftItem = Engine::Handle<Engine::GameObject>(liftBody);
        item.defaultPos = {0, 0, 0};
        item.maxPos = {0, 1, 0};
        // 350 to 10 is 20 degrees by the short way round but 340 degrees when the numbers are
        // blended. The pair is chosen so that the lift test can tell the two apart.
        item.defaultRotation = {0, 350, 0};
        item.maxRotation = {0, 10, 0};
        item.defaultScale = {1, 1, 1};
        item.maxScale = {2, 2, 2};
        lift->allLiftItem.Add("lift", item);
    }
    // Stores a step as already bought, without any event. Step() must have defined the id first,
    // because the type is read from its row and the lookup would otherwise create an empty one.
    // Clearing needEnterTruck keeps the drive-in out of the test.
    void Record(int stepId, int select = 0, int custom = 0) {
        TruckPerVehicleData* v = world.Model<TruckModel>().GetVehicle(1);
        v->needEnterTruck = false;
        v->truckPerStepDatasDic[stepId] = TruckPerStepData{1, stepId, tables.step.data[1][stepId].type, select, custom, true, false};
    }
    // Builds the view with the drive-in switched off. Records written before this call are
    // replayed by it; steps bought after it go through the completion flow.
    void Init() {
        world.Model<TruckModel>().GetVehicle(1)->needEnterTruck = false;
        truck->InitTruck(1);
    }
    // The record is written before the event is sent, so listeners find the step already stored in
    // the model.
    void Buy(int stepId, int select = 0, int custom = 0) {
        Record(stepId, select, custom);
        world.SendEvent(TruckStepCompleteEvent{1, stepId, select, custom});
    }
    // Slot 0 is the part's own material and slot 1 the decal laid over it. Both the renderer and
    // the slot must exist, since the results are dereferenced unchecked.
    static Engine::Material& Slot(Engine::GameObject* o, size_t i = 0) {
        return *o->GetComponent<Engine::MeshRenderer>()->MaterialAt(i);
    }

    // Members are built in this order and destroyed in reverse, so the harness outlives the world,
    // and mStoryTables, declared above, is destroyed after both.
    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
    std::shared_ptr<RecordingTruckHost> host = std::make_shared<RecordingTruckHost>();
    TruckTables tables;
    Engine::GameObject* root = nullptr;
    Truck* truck = nullptr;
    TruckClipAnimator* clips = nullptr;
    TruckLiftController* lift = nullptr;
    Engine::GameObject *body = nullptr, *door = nullptr, *handle = nullptr, *old = nullptr, *old2 = nullptr,
                       *fresh = nullptr, *fly = nullptr, *glass = nullptr;
    // Step ids in the order their end events arrived. A step that ended twice would appear twice,
    // which is how the tests tell one end from several.
    std::vector<int> ends;
};

// --- Every step type, bought with its animation ---------------------------------

struct StepCase {
    const char* name;
    TruckStepType type;
    std::vector<std::string> relate, operate, choice;
    // select is the index of the chosen option; custom is the lift height in thousandths, so 1000
    // is the full height.
    int select, custom;
    double seconds;  // how long the presentation runs
    // Runs once the presentation time has passed, on the fixture itself, hence its public members.
    std::function<void(TruckViewTest&)> check;
    // False for a step that is still in progress after the given seconds: no end event has come
    // and the truck still names it as the current step.
    bool ends = true;
};

class TruckStepTypes : public TruckViewTest, public ::testing::WithParamInterface<StepCase> {};

// Buys one step of the given type, lets its presentation run, then checks the picture, the end
// event and the current step.
TEST_P(TruckStepTypes, BuyingTheStepShowsItsResultAndEndsOnce) {
    const StepCase& c = GetParam();
    TruckStepConfigData& s = Step(1, c.type, c.relate, c.operate, c.choice);
    // For these four types operate holds part ids or stays empty. The others get a dissolve range
    // in thousandths and an effect name: "0" and "1000" run _Disso_Int from 0 to 1.
    if (c.type != TruckStepType::ModelInstallationMultiple && c.type != TruckStepType::ModelInstallationImmediately &&
        c.type != TruckStepType::Replace && c.type != TruckStepType::ModelDemolition)
        s.operate = {"0", "1000", "fx_test"};
    Apply();
    Init();
    Buy(1, c.select, c.custom);
    harness.StepSeconds(c.seconds);
    c.check(*this);
    EXPECT_EQ(ends, c.ends ? std::vector<int>{1} : std::vector<int>{});
    // The first value is the id of the step being shown, and -1 means none is.
    EXPECT_EQ(truck->CurRefitStepData().first, c.ends ? -1 : 1);
    // The extra time lets whatever still runs after the end event, or the unfinished delivery,
    // lower its click block before the count is read.
    harness.StepSeconds(4.5);
    EXPECT_EQ(host->blocks, 0) << "every raise of the click block is lowered again";
}

INSTANTIATE_TEST_SUITE_P(
    All, TruckStepTypes,
    ::testing::Values(
        StepCase{"InstallOneOption", TruckStepType::ModelInstallationMultiple, {"p_fly", "p_new"}, {"p_old2", "p_old"}, {}, 1, 0, 1.2,
                 [](TruckViewTest& t) {
                     // Option 1 pairs relate[1] with operate[1]: p_new appears and p_old goes. The
                     // entries at index 0, p_fly and p_old2, must stay as they were.
                     EXPECT_TRUE(t.fresh->ActiveSelf());
                     EXPECT_FALSE(t.old->ActiveSelf()) << "the option's replaced part";
                     EXPECT_TRUE(t.old2->ActiveSelf());
                     EXPECT_FALSE(t.fly->ActiveSelf()) << "the other option";
                 }},
        StepCase{"InstallAll", TruckStepType::ModelInstallationImmediately, {"p_fly", "p_new"}, {"p_old"}, {}, 0, 0, 1.2,
                 [](TruckViewTest& t) {
                     EXPECT_TRUE(t.fly->ActiveSelf());
                     EXPECT_TRUE(t.fresh->ActiveSelf());
                     EXPECT_FALSE(t.old->ActiveSelf());
                     EXPECT_EQ(t.fly->GetTransform().LocalPosition(), glm::vec3(0.0f)) << "a fly-in rests at the origin";
                 }},
        StepCase{"Removal", TruckStepType::ModelDemolition, {"p_old"}, {}, {}, 0, 0, 1.3,
                 [](TruckViewTest& t) { EXPECT_FALSE(t.old->ActiveSelf()); }},
        StepCase{"OldToNew", TruckStepType::ChangeOldToNew, {"p_body", "p_glass"}, {}, {}, 0, 0, 2.1,
                 [](TruckViewTest& t) {
                     EXPECT_FLOAT_EQ(TruckViewTest::Slot(t.body).GetFloat("_Disso_Int"), 1.0f);
                     EXPECT_FLOAT_EQ(TruckViewTest::Slot(t.glass).GetFloat("_Disso_Int"), 1.0f) << "old-to-new includes glass";
                     // The keyword is off again once the dissolve has reached 1, so a finished
                     // part doesn't go on drawing with the dissolve variant.
                     EXPECT_FALSE(TruckViewTest::Slot(t.body).IsKeywordEnabled(Engine::kDissolveKeyword));
                 }},
        StepCase{"Paint", TruckStepType::ChangeColor, {"p_body", "p_glass"}, {}, {"c1", "c2"}, 1, 0, 2.1,
                 [](TruckViewTest& t) {
                     const Engine::Color red{1, 0, 0, 1};
                     EXPECT_EQ(TruckViewTest::Slot(t.body).GetColor("_Color1"), red);
                     EXPECT_FLOAT_EQ(TruckViewTest::Slot(t.body).GetFloat("_CoatMask"), 1.0f);
                     EXPECT_EQ(TruckViewTest::Slot(t.glass).GetColor("_Color1"), Engine::kWhite) << "plain paint leaves glass";
                     EXPECT_FLOAT_EQ(TruckViewTest::Slot(t.body).GetFloat("_MainTex1_Int"), 0.5f)
                         << "the intensity lands with the colour, as a replay shows it";
                 }},
        StepCase{"Decals", TruckStepType::ApplyDecals, {"p_body", "p_door"}, {}, {"t1"}, 0, 0, 2.1,
                 [](TruckViewTest& t) {
                     // Two materials mean the part's own one plus a decal slot. Theme t1 has a
                     // texture for both parts, so both grow by one.
                     EXPECT_EQ(t.body->GetComponent<Engine::MeshRenderer>()->MaterialCount(), 2u);
                     EXPECT_EQ(t.door->GetComponent<Engine::MeshRenderer>()->MaterialCount(), 2u);
                     EXPECT_FLOAT_EQ(TruckViewTest::Slot(t.door, 1).GetFloat("_Disso_Int"), 1.0f);
                 }},
        StepCase{"Gloss", TruckStepType::ChangeMetalMaterialProperties, {"p_body"}, {}, {"matte", "gloss"}, 1, 0, 2.1,
                 [](TruckViewTest& t) {
                     EXPECT_FLOAT_EQ(TruckViewTest::Slot(t.body).GetFloat("_MainTex1_Met_Int"), 0.8f);
                     EXPECT_FLOAT_EQ(TruckViewTest::Slot(t.body).GetFloat("_SmoothSideA_Int"), 0.9f);
                 }},
        StepCase{"Finished", TruckStepType::Finished, {}, {}, {}, 0, 0, 1.0,
                 [](TruckViewTest& t) {
                     // After one second the 2.5 second delivery clip can't have finished, which is
                     // why this case expects no end event.
                     EXPECT_TRUE(t.host->Called("deliver camera  1"));
                     EXPECT_EQ(t.clips->played.back(), "deliverAni");
                 },
                 false},
        StepCase{"Replace", TruckStepType::Replace, {"p_old"}, {"p_new"}, {}, 0, 0, 2.4,
                 [](TruckViewTest& t) {
                     EXPECT_FALSE(t.old->ActiveSelf());
                     EXPECT_TRUE(t.fresh->ActiveSelf());
                 }},
        StepCase{"GlassDecals", TruckStepType::GlassApplyDecals, {"p_glass"}, {}, {"t2"}, 0, 0, 0.1,
                 [](TruckViewTest& t) {
                     EXPECT_EQ(t.glass->GetComponent<Engine::MeshRenderer>()->MaterialCount(), 1u)
                         << "a theme without a texture for the part adds nothing and ends at once";
                 }},
        StepCase{"GlassPaint", TruckStepType::GlassChangeColor, {"p_glass", "p_body"}, {}, {"c2"}, 0, 0, 2.1,
                 [](TruckViewTest& t) {
                     EXPECT_EQ(TruckViewTest::Slot(t.glass).GetColor("_Color1"), (Engine::Color{1, 0, 0, 1}));
                     EXPECT_EQ(TruckViewTest::Slot(t.body).GetColor("_Color1"), Engine::kWhite) << "glass paint leaves the body";
                 }},
        StepCase{"Lift", TruckStepType::ChangeHeight, {}, {}, {}, 0, 1000, 0.1,
                 [](TruckViewTest& t) {
                     EXPECT_EQ(t.root->Find("LiftBody")->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// 13 is one past the last known type. The whole view is compared as text before and after, so a
// change to any state that ViewState writes out would show.
TEST_F(TruckViewTest, AStepTypeOutsideTheTwelveChangesNothing) {
    Step(1, static_cast<TruckStepType>(13), {"p_old"});
    Apply();
    Init();
    const std::string before = GarageTesting::ViewState(*root);
    truck->RefreshViewByParam(1, 0, true, false, 0);
    EXPECT_EQ(GarageTesting::ViewState(*root), before);
}

// --- The completion flow's camera --------------------------------------------------

TEST_F(TruckViewTest, CameraMoveTypeChoosesAGlideOrACutBehindTheDarkScreen) {
    // Type 0 moves the camera over 1 second. Type 1 darkens the screen first and then moves it in
    // 0 seconds, so the jump isn't seen.
    Step(1, TruckStepType::ModelDemolition, {"p_old"}).camMoveType = 0;
    Step(2, TruckStepType::ModelDemolition, {"p_old2"}).camMoveType = 1;
    Apply();
    Init();
    Buy(1);
    // The clock hasn't been stepped since the purchase, so this also shows that the camera call is
    // made while the event is being handled.
    EXPECT_EQ(host->calls.front(), "camera move 1");
    host->calls.clear();
    Buy(2);
    ASSERT_GE(host->calls.size(), 2u);
    EXPECT_EQ(host->calls[0], "dark 0.2 0.01 0.01");
    EXPECT_EQ(host->calls[1], "camera move 0");
}

// Two routes for a paint step: with the camera still where the preview put it, the purchase needs
// no dark screen; with the camera turned away, the screen darkens before the cut.
TEST_F(TruckViewTest, AChoiceStepAppliesAtOnceWhereThePreviewLeftTheCameraElseDarkensFirst) {
    Step(1, TruckStepType::ChangeColor, {"p_body"}, {"0", "1000", ""}, {"c1", "c2"});
    Apply();
    Init();
    world.SendEvent(TruckChoicePreviewEvent{1, 1, 0.5f, 0});
    EXPECT_EQ(host->calls.back(), "camera move 0.5");
    host->calls.clear();
    Buy(1, 1);
    EXPECT_EQ(host->calls.front(), "camera move 0") << "the camera is still at the step's pose";

    Step(2, TruckStepType::ChangeColor, {"p_door"}, {"0", "1000", ""}, {"c1", "c2"});
    Apply();
    // Lets the first paint finish, so that step 2 doesn't start on top of a running step.
    harness.StepSeconds(2.2);
    // Both steps carry the same cameraData from Step(), so this turn makes the current pose differ
    // from the one step 2 asks for.
    host->pose.cameraTargetRotationY += 1.0f;  // the player orbited away
    host->calls.clear();
    Buy(2, 0);
    EXPECT_EQ(host->calls.front(), "dark 0.2 0.01 0.01");
}

// Empty cameraData means there is no pose to move to. The paint and its end event must not depend
// on a camera move having taken place.
TEST_F(TruckViewTest, AChoiceStepWithoutACameraPoseIsStillShownAndEnds) {
    Step(1, TruckStepType::ChangeColor, {"p_body"}, {"0", "1000", ""}, {"c1", "c2"}).cameraData.clear();
    Apply();
    Init();
    Buy(1, 1);
    harness.StepSeconds(2.2);
    EXPECT_EQ(Slot(body).GetColor("_Color1"), (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(ends, std::vector<int>{1}) << "the player is never left with tokens spent and no end";
    EXPECT_FALSE(host->Called("camera move 1"));
}

TEST_F(TruckViewTest, AStepWithAStoryEndsWhenTheDialogueCloses) {
    // The removal clip takes 1.2 seconds. At 1.3 the part's animation is over and the story has
    // opened, but the end event is held back until the dialogue's close callback runs.
    Step(1, TruckStepType::ModelDemolition, {"p_old"}).StoryID = "7";
    Apply();
    Init();
    Buy(1);
    harness.StepSeconds(1.3);
    EXPECT_TRUE(host->Called("guide 7"));
    EXPECT_TRUE(host->Called("story 7"));
    EXPECT_TRUE(ends.empty());
    ASSERT_TRUE(host->openStoryClose);
    // Plays the player closing the dialogue. The end event follows within this call, without a
    // clock step.
    host->openStoryClose();
    EXPECT_EQ(ends, std::vector<int>{1});
}

// --- Replay ------------------------------------------------------------------------

TEST_F(TruckViewTest, ReplayShowsEveryRecordAtOnceAndAFinishedRecordAsNothing) {
    // The records exist before InitTruck, and the clock is never stepped, so each result checked
    // below must be in place when that call returns.
    Step(1, TruckStepType::ModelDemolition, {"p_old"});
    Step(2, TruckStepType::Replace, {"p_old2"}, {"p_new"});
    Step(3, TruckStepType::ChangeHeight, {});
    Step(4, TruckStepType::Finished, {});
    Step(5, TruckStepType::ChangeColor, {"p_body"}, {"0", "1000", ""}, {"c1", "c2"});
    Apply();
    Record(1);
    Record(2);
    // 500 thousandths puts the lift halfway between heights 0 and 1, which gives the 0.5 expected
    // below.
    Record(3, 0, 500);
    Record(4);
    Record(5, 1);
    truck->InitTruck(1);
    EXPECT_FALSE(old->ActiveSelf());
    EXPECT_FALSE(old2->ActiveSelf());
    EXPECT_TRUE(fresh->ActiveSelf());
    EXPECT_EQ(root->Find("LiftBody")->GetTransform().LocalPosition(), glm::vec3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(Slot(body).GetFloat("_MainTex1_Int"), 0.5f) << "a replayed colour sets its intensity";
    EXPECT_TRUE(clips->played.empty()) << "no drive-in, no delivery clip";
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(host->blocks, 0);
    EXPECT_TRUE(ends.empty());
}

TEST_F(TruckViewTest, ANewRecordDrivesInClearsTheFlagAndOpensTheArrivalStory) {
    // The "enter" clip lasts 2 seconds. At 1.9 the flag is still set and at 2.1 it is cleared, so
    // a record counts as entered when the drive-in has run through, not when it starts.
    tables.region.data[1].storyId = "1";
    Step(1, TruckStepType::ModelDemolition, {"p_old"});
    Apply();
    truck->InitTruck(1);  // the record's needEnterTruck is true
    EXPECT_EQ(clips->played, std::vector<std::string>{"enter"});
    // The click block is raised for the length of the drive-in and must be back at 0 when it ends.
    EXPECT_EQ(host->blocks, 1);
    harness.StepSeconds(1.9);
    EXPECT_TRUE(world.Model<TruckModel>().GetVehicle(1)->needEnterTruck);
    harness.StepSeconds(0.2);
    EXPECT_FALSE(world.Model<TruckModel>().GetVehicle(1)->needEnterTruck);
    EXPECT_TRUE(host->Called("story 1"));
    EXPECT_EQ(host->blocks, 0);
}

// --- Install and removal -------------------------------------------------------------

TEST_F(TruckViewTest, AnimatedRemovalKeepsThePartUntilItsClipEndsAndLongerBehindTheDarkScreen) {
    Step(1, TruckStepType::ModelDemolition, {"p_old"});
    Apply();
    Init();
    // Without the dark screen the part goes with its 1.2 second clip: still there at 1.15, gone at
    // 1.25.
    truck->InstallOrRemoveModel("p_old", false, true, nullptr, false, false);
    harness.StepSeconds(1.15);
    EXPECT_TRUE(old->ActiveSelf());
    harness.StepSeconds(0.1);
    EXPECT_FALSE(old->ActiveSelf());

    // The first removal hid the part, so it is shown again by hand for the second run.
    old->SetActive(true);
    truck->InstallOrRemoveModel("p_old", false, true, nullptr, false, true);
    EXPECT_TRUE(host->Called("dark 0.5 0.3 0.7"));
    // Behind the dark screen the part is still there at 1.45 and gone at 1.55, about 0.3 seconds
    // later than in the plain run.
    harness.StepSeconds(1.45);
    EXPECT_TRUE(old->ActiveSelf());
    harness.StepSeconds(0.1);
    EXPECT_FALSE(old->ActiveSelf());
}

TEST_F(TruckViewTest, AnAnimatedRemovalWithoutAClipEndsAtOnce) {
    // The order of the parts is the point. p_old has a 1.2 second clip, but p_old2 comes first and
    // has none, and the step's end follows the first part, so it arrives without any clock step.
    Step(1, TruckStepType::ModelDemolition, {"p_old2", "p_old"});
    Apply();
    Init();
    Buy(1);
    EXPECT_FALSE(old2->ActiveSelf());
    EXPECT_EQ(ends, std::vector<int>{1}) << "the first part has no removal clip: nothing to wait for";
}

TEST_F(TruckViewTest, AFlyInMovesFromItsStartAndTheListFormEndsOnce) {
    Step(1, TruckStepType::ModelInstallationImmediately, {"p_fly", "p_new"});
    Apply();
    Init();
    int endActions = 0;
    // The callback must run once for the whole list, although p_fly moves and p_new plays a clip,
    // each with an end of its own.
    truck->InstallOrRemoveModel(std::vector<std::string>{"p_fly", "p_new"}, true, true, [&] { ++endActions; }, false, false);
    // The part is put at its start at once, before the clock moves, so it never flashes at its
    // resting place.
    EXPECT_EQ(fly->GetTransform().LocalPosition(), glm::vec3(0, 2, 0));
    harness.StepSeconds(0.8);
    EXPECT_NEAR(fly->GetTransform().LocalPosition().y, 0.5f, 0.05f);
    EXPECT_EQ(endActions, 0);
    harness.StepSeconds(0.25);
    EXPECT_EQ(fly->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(endActions, 1);
    // Another second passes to show that neither part triggers the callback again later.
    harness.StepSeconds(1.0);
    EXPECT_EQ(endActions, 1);

    // Already at its start: no move, done at once.
    fly->GetTransform().SetLocalPosition({0, 2, 0});
    truck->InstallOrRemoveModel("p_fly", true, true, [&] { ++endActions; }, false, false);
    EXPECT_EQ(endActions, 2);
}

// A child named with _BelongTo_ lists its owner ids, split at underscores, and is shown while a
// known owner is shown. ChangeModelShowStateById on the parent part applies this to its children.
TEST_F(TruckViewTest, DependentChildrenFollowTheirOwners) {
    Apply();
    Init();
    Engine::GameObject* rack = Mesh("Rack", body);
    Engine::GameObject* rackForNew = Mesh("Rack_BelongTo_p_new", body);  // owners "p" and "new": neither known
    Engine::GameObject* lamp = Mesh("Lamp_BelongTo_99", body);
    // Ids are split at underscores, so an owner like p_new can't be named. The part is registered
    // a second time under "7" to give the rule an id it can find.
    truck->modelIdToObjMap.Add("7", TruckPartViewData{Engine::Handle<Engine::GameObject>(fresh), {}});
    Engine::GameObject* rack7 = Mesh("Rack_BelongTo_7_99", body);
    // This dependant starts hidden and the lamp starts shown, so "unchanged" is tested in both
    // directions.
    rackForNew->SetActive(false);

    fresh->SetActive(true);
    truck->ChangeModelShowStateById("p_body", true);
    EXPECT_TRUE(rack7->ActiveSelf());
    EXPECT_FALSE(rack->ActiveSelf()) << "a shown dependant hides the plain children";
    EXPECT_FALSE(rackForNew->ActiveSelf()) << "unknown owners: unchanged";
    EXPECT_TRUE(lamp->ActiveSelf()) << "unknown owners: unchanged";

    // With its one known owner hidden, the dependant goes too, and a plain child that is already
    // on is then left on.
    fresh->SetActive(false);
    rack->SetActive(true);
    truck->ChangeModelShowStateById("p_body", true);
    EXPECT_FALSE(rack7->ActiveSelf());
    EXPECT_TRUE(rack->ActiveSelf()) << "plain children are never shown, only kept";

    truck->ChangeModelShowStateById("p_door", false);
    EXPECT_FALSE(door->ActiveSelf());
    // ActiveSelf reads the object's own flag, which a hidden parent doesn't change. False here
    // means the handle was switched off itself, through the child list of p_door.
    EXPECT_FALSE(handle->ActiveSelf()) << "child parts follow";
}

// --- Renderer rules ------------------------------------------------------------------

struct RendererCase {
    const char* name;
    std::vector<std::string> chain;  // names from the part object down to the renderer
    // forGlass asks for glass meshes alone; includeGlass lets glass in beside the plain ones;
    // expected tells whether the one renderer is returned.
    bool forGlass, includeGlass, expected;
};

class TruckRendererRules : public TruckViewTest, public ::testing::WithParamInterface<RendererCase> {};

TEST_P(TruckRendererRules, GlassAndFixedMeshNames) {
    const RendererCase& c = GetParam();
    Apply();
    // The chain is built outside the vehicle and registered as part "x", with the renderer on its
    // last object, so exactly one renderer can be found or filtered out.
    Engine::GameObject* top = Engine::GameObject::Create(c.chain.front());
    Engine::GameObject* at = top;
    for (size_t i = 1; i < c.chain.size(); ++i) at = at->CreateChild(c.chain[i]);
    at->AddComponent<Engine::MeshRenderer>()->SetMaterial(std::make_shared<Engine::Material>());
    truck->modelIdToObjMap.Add("x", TruckPartViewData{Engine::Handle<Engine::GameObject>(top), {}});
    Init();
    EXPECT_EQ(truck->GetPartModelAllMeshRender("x", c.forGlass, c.includeGlass).size(), c.expected ? 1u : 0u);
}

// A DCM_ name on the renderer or up to three parents above it excludes the mesh. In FixedThreeUp
// the parents are B, A, DCM_Set, so it is dropped; in FixedFourUpIgnored they are C, B, A and
// DCM_Set comes fourth, out of reach. The part object at the top never counts, even as the direct
// parent.
INSTANTIATE_TEST_SUITE_P(
    All, TruckRendererRules,
    ::testing::Values(RendererCase{"Plain", {"Part", "Mesh"}, false, false, true},
                      RendererCase{"GlassSkippedByPaint", {"Part", "Glass_Win"}, false, false, false},
                      RendererCase{"GlassTakenWhenIncluded", {"Part", "Glass_Win"}, false, true, true},
                      RendererCase{"GlassOnlyForGlass", {"Part", "Glass_Win"}, true, false, true},
                      RendererCase{"PlainNotForGlass", {"Part", "Mesh"}, true, false, false},
                      RendererCase{"FixedItself", {"Part", "DCM_Tyre"}, false, false, false},
                      RendererCase{"FixedParent", {"Part", "DCM_Set", "Mesh"}, false, false, false},
                      RendererCase{"FixedThreeUp", {"Part", "DCM_Set", "A", "B", "Mesh"}, false, false, false},
                      RendererCase{"FixedFourUpIgnored", {"Part", "DCM_Set", "A", "B", "C", "Mesh"}, false, false, true},
                      RendererCase{"FixedTopIgnored", {"DCM_Part", "Mesh"}, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TruckViewTest, AHiddenPartIsNotRepaintedAndKeepsItsLook) {
    Step(1, TruckStepType::ChangeColor, {"p_body"}, {"0", "1000", ""}, {"c1", "c2"});
    Apply();
    Init();
    body->SetActive(false);
    // Option 1 would paint the body red, so white shows that the hidden part was skipped.
    truck->RefreshViewByParam(1, 1, false, false, 0);
    EXPECT_EQ(Slot(body).GetColor("_Color1"), Engine::kWhite);
}

// The normal end comes from a dissolve, and hidden parts offer nothing to dissolve. Both steps
// therefore have to end by another way, within 0.1 seconds instead of about 2.
TEST_F(TruckViewTest, APaidPaintOrGlossStepOnHiddenPartsStillEnds) {
    Step(1, TruckStepType::ChangeColor, {"p_body"}, {"0", "1000", ""}, {"c1", "c2"});
    Step(2, TruckStepType::ChangeMetalMaterialProperties, {"p_body"}, {"0", "1000", ""}, {"matte", "gloss"});
    Apply();
    Init();
    body->SetActive(false);
    Buy(1, 1);
    harness.StepSeconds(0.1);
    Buy(2, 1);
    harness.StepSeconds(0.1);
    EXPECT_EQ(ends, (std::vector<int>{1, 2})) << "no renderer to dissolve: the step ends at once";
}

// --- Decals, gloss and previews ---------------------------------------------------------

TEST_F(TruckViewTest, TwoDecalPartsSendTheCameraBackOnceAndADecalWithoutTextureAtOnce) {
    // Both parts of t1 run a dissolve of their own, yet the step must end and return the camera
    // once, not once per part.
    Step(1, TruckStepType::ApplyDecals, {"p_body", "p_door"}, {"0", "1000", ""}, {"t1"});
    Apply();
    Init();
    int backs = 0;
    world.RegisterEvent<TruckRefitAniEffectEndEvent>([&](const TruckRefitAniEffectEndEvent&) { ++backs; }).KeepForever();
    Buy(1);
    harness.StepSeconds(2.2);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "default view 2"), 1);

    Step(2, TruckStepType::ApplyDecals, {"p_body", "p_door"}, {"0", "1000", ""}, {"t2"});
    Apply();
    // p_door does have a texture in t2, but p_body comes first and has none, so the end arrives in
    // the same call.
    Buy(2);
    EXPECT_EQ(backs, 2) << "the first part has no texture in the theme: back at once";
}

TEST_F(TruckViewTest, PreviewingColoursPaintsWhiteFirstAndConfirmingTakesThePreviewBack) {
    Step(1, TruckStepType::ChangeColor, {"p_body"}, {"0", "1000", ""}, {"c1", "c2"});
    Apply();
    Init();
    // The preview event carries the step, the option, the camera's travel time and the lift
    // height. The paint shows at once, without a clock step.
    world.SendEvent(TruckChoicePreviewEvent{1, 1, 0.5f, 0});
    EXPECT_EQ(Slot(body).GetColor("_Color1"), (Engine::Color{1, 0, 0, 1}));
    // Holds the previewed step and option; -1, -1 stands for no preview.
    EXPECT_EQ(truck->CurPreViewStepData(), (std::pair<int, int>{1, 1}));
    host->calls.clear();
    world.SendEvent(TruckChoicePreviewEvent{1, 0, 0.5f, 0});
    EXPECT_TRUE(host->calls.empty()) << "later previews keep the camera";
    EXPECT_EQ(Slot(body).GetColor("_Color1"), Engine::kWhite);
    EXPECT_FLOAT_EQ(Slot(body).GetFloat("_MainTex1_Int"), 0.5f) << "the earlier preview's intensity stays";
    truck->CancelStepPreView();
    EXPECT_EQ(truck->CurPreViewStepData(), (std::pair<int, int>{-1, -1}));
}

TEST_F(TruckViewTest, CancellingAGlossPreviewKeepsTheDecalOnTheSamePart) {
    Step(1, TruckStepType::ApplyDecals, {"p_body"}, {"0", "1000", ""}, {"t1"});
    // The range starts at "200", so a cancelled preview goes back to 0.2. That differs from the
    // material's own 0 and from the decal's 1, so the checks below can tell which slot was
    // written.
    Step(2, TruckStepType::ChangeMetalMaterialProperties, {"p_body"}, {"200", "1000", ""}, {"matte", "gloss"});
    Apply();
    // The decal is recorded before Init() and so comes from the replay, already at 1.
    Record(1);
    Init();
    ASSERT_EQ(body->GetComponent<Engine::MeshRenderer>()->MaterialCount(), 2u);
    EXPECT_FLOAT_EQ(Slot(body, 1).GetFloat("_Disso_Int"), 1.0f);
    world.SendEvent(TruckChoicePreviewEvent{2, 1, 0.5f, 0});
    // A preview jumps to the end of the dissolve rather than playing it, and option 1 takes its
    // 0.8 from the second gloss row.
    EXPECT_FLOAT_EQ(Slot(body).GetFloat("_Disso_Int"), 1.0f);
    EXPECT_FLOAT_EQ(Slot(body).GetFloat("_MainTex2_Met_Int"), 0.8f);
    truck->CancelStepPreView();
    EXPECT_FLOAT_EQ(Slot(body).GetFloat("_Disso_Int"), 0.2f) << "slot 0, where gloss wrote, goes back";
    EXPECT_FLOAT_EQ(Slot(body, 1).GetFloat("_Disso_Int"), 1.0f) << "the decal stays";
}

TEST_F(TruckViewTest, ADecalPreviewIsRemovedAndALiftPreviewStays) {
    Step(1, TruckStepType::ApplyDecals, {"p_door"}, {"0", "1000", ""}, {"t1", "t2"});
    Step(2, TruckStepType::ChangeHeight, {});
    Apply();
    Init();
    // Option 1 is t2, which does have a texture for p_door, so a second material appears and
    // cancelling must take it off again.
    world.SendEvent(TruckChoicePreviewEvent{1, 1, 0.5f, 0});
    EXPECT_EQ(door->GetComponent<Engine::MeshRenderer>()->MaterialCount(), 2u);
    truck->CancelStepPreView();
    EXPECT_EQ(door->GetComponent<Engine::MeshRenderer>()->MaterialCount(), 1u);
    // The last value is the height, 1000 for the top pose. Cancelling leaves the lift there,
    // unlike paint slots and decals.
    world.SendEvent(TruckChoicePreviewEvent{2, 0, 0.5f, 1000});
    truck->CancelStepPreView();
    EXPECT_EQ(root->Find("LiftBody")->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
}

// --- Lift ------------------------------------------------------------------------------

TEST_F(TruckViewTest, LiftHeightsPlaceEveryItemBetweenItsPoses) {
    struct Case {
        int custom;
        glm::vec3 pos, scale;
        float yaw;  // expected yaw in degrees (as a turn)
    };
    // Every value is blended by custom / 1000. For the yaw from 350 to 10, 500 gives 350 - 170 =
    // 180, and 1500 gives 350 - 510 = -160. Heights above 1000 run on past the top pose, hence
    // position 1.5 and scale 2.5.
    const Case cases[] = {{0, {0, 0, 0}, {1, 1, 1}, 350.0f}, {500, {0, 0.5f, 0}, {1.5f, 1.5f, 1.5f}, 180.0f},
                          {1000, {0, 1, 0}, {2, 2, 2}, 10.0f}, {1500, {0, 1.5f, 0}, {2.5f, 2.5f, 2.5f}, -160.0f}};
    Step(1, TruckStepType::ChangeHeight, {});
    Apply();
    Init();
    Engine::GameObject* item = root->Find("LiftBody");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom);
        truck->RefreshViewByParam(1, 0, false, false, c.custom);
        EXPECT_FLOAT_EQ(lift->mHeightValue, c.custom / 1000.0f);
        EXPECT_NEAR(glm::distance(item->GetTransform().LocalPosition(), c.pos), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(item->GetTransform().LocalScale(), c.scale), 0.0f, 1e-5f);
        const glm::quat expected = glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0));
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
        // its absolute value is compared.
        EXPECT_NEAR(std::fabs(glm::dot(item->GetTransform().LocalRotation(), expected)), 1.0f, 1e-4f)
            << "rotations run as numbers, through 180 from 350 to 10";
    }
}

// --- Install bursts ----------------------------------------------------------------------

TEST_F(TruckViewTest, BurstsGrowWithTheMeshAndParkedEffectsAreReused) {
    // The three results fit 40 particles per unit of volume with a floor of 10: 0.1 gives 4,
    // raised to 10; 2.0 gives 80; 0.3 gives 12.
    EXPECT_EQ(TruckEffectController::BurstCountFor({1.0f, 0.5f, 0.2f}), 10);
    EXPECT_EQ(TruckEffectController::BurstCountFor({2.0f, 1.0f, 1.0f}), 80);
    EXPECT_EQ(TruckEffectController::BurstCountFor({1.0f, 1.0f, 0.3f}), 12);
    // The pool is shared by the whole process. Effects parked by an earlier test could be reused
    // here and upset the child counts.
    Tavol::Framework::GameSimplePool::Instance().ClearAllCache();
    Apply();
    Init();
    TruckEffectController* fx = truck->EffectController();
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->FxInstall(), nullptr);
    EXPECT_FALSE(fx->FxInstall()->ActiveSelf());
    auto* filter = body->GetComponent<Engine::MeshFilter>();
    const size_t children = root->ChildCount();
    fx->ShowInstallEffect({filter});
    // No time passes between the two calls, so the first effect is still playing and can't be
    // taken again.
    fx->ShowInstallEffect({filter});
    EXPECT_EQ(root->ChildCount(), children + 2) << "two bursts within a second use two effects";
    Engine::GameObject* first = root->Child(children);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->Child(0)->GetComponent<TruckParticleBurst>()->burstCount, 80);
    // Just over a second later the effect has been switched off and parked for reuse, still a
    // child of the vehicle.
    harness.StepSeconds(1.1);
    EXPECT_FALSE(first->ActiveSelf());
    fx->ShowInstallEffect({filter});
    // Either of the two parked effects may be handed out, so the test accepts both and checks that
    // no third one was created.
    EXPECT_TRUE(first->ActiveSelf() || root->Child(children + 1)->ActiveSelf()) << "a parked effect is reused";
    EXPECT_LE(root->ChildCount(), children + 2);
}

TEST_F(TruckViewTest, WithoutFxInstallTheBurstIsSkipped) {
    Apply();
    // The template goes, and a frame passes, before Init(), so the effect controller is set up on
    // a vehicle without it. A burst must then add no object and not fail.
    Engine::Destroy(root->Find("Fx_install"));
    harness.StepFrames(1);
    Tavol::Framework::GameSimplePool::Instance().ClearAllCache();
    Init();
    const size_t children = root->ChildCount();
    truck->EffectController()->ShowInstallEffect({body->GetComponent<Engine::MeshFilter>()});
    EXPECT_EQ(root->ChildCount(), children);
}

// The search climbs from the mesh through its parents and takes the first rotation it meets, here
// the holder's 90 degrees. With none on the way the result is zero.
TEST_F(TruckViewTest, TheBurstTakesTheFirstRotationOnTheWayUp) {
    Apply();
    Init();
    Engine::GameObject* holder = root->CreateChild("Holder");
    holder->GetTransform().SetLocalEulerAngles({0, 90, 0});
    Engine::GameObject* mesh = holder->CreateChild("Mesh");
    const glm::vec3 a = truck->EffectController()->GetFartherLocalEulerAngles(mesh->GetTransform());
    EXPECT_NEAR(a.y, 90.0f, 1e-3f);
    Engine::GameObject* plain = root->CreateChild("Plain")->CreateChild("Mesh");
    EXPECT_EQ(truck->EffectController()->GetFartherLocalEulerAngles(plain->GetTransform()), glm::vec3(0.0f));
    Engine::GameObject* loose = Engine::GameObject::Create("Loose")->CreateChild("Mesh");
    EXPECT_EQ(truck->EffectController()->GetFartherLocalEulerAngles(loose->GetTransform()), glm::vec3(0.0f))
        << "the walk stops at the top of a tree outside the vehicle";
}

}  // namespace
