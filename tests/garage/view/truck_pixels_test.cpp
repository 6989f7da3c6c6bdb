// The garage drawn offscreen: vehicle 1 worn in its garage, a paint dissolve
// at 0, 0.5 and 1 (the glowing edge at 0.5), a decal, a part installed. Each
// shot is written to the test's temporary folder; the copies in
// tests/garage/view/images/ are the ones looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>
#include <string>

#include "config/app_config.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "garage/data/story_func.h"
#include "garage/view/truck.h"
#include "garage/data/truck_func.h"
#include "garage/view/truck_lift_controller.h"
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
#include "tests/support/pixel_probe.h"

namespace {

using namespace Tavol::Common;
using Tavol::Testing::PixelProbe;
using Tavol::Testing::Rgb;

class TruckPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
        h.SetScreenSize(360, 640);
        GarageTesting::LoadShippedGarageContent();
        TruckFunc::Instance()->SetAssetSource(TruckFunc::DefaultAssetSource());
        RegisterTruckViewComponents();
        Truck::SetHost(host);
        world.Model<TruckModel>().GetVehicle(1)->needEnterTruck = false;
    }
    void TearDown() override { Truck::SetHost(nullptr); }

    // The garage with vehicle 1 on its stand, seen from the default view.
    Truck* Garage() {
        root = TruckRoot::Build(h.App().Scenes().ActiveScene());
        root->TruckCamera->GetTransform().SetLocalPosition({0.0f, 2.6f, -7.0f});
        root->TruckCamera->GetTransform().SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
        h.StepFrames(5);
        Engine::GameObject* o = Tavol::Framework::InstantiateTemplate(TruckFunc::GetTruckAssetPath(1),
                                                                       TruckFunc::GetTruckAssetBundleName(1), root->CarEntity);
        Truck* truck = o ? o->GetComponent<Truck>() : nullptr;
        if (truck) truck->InitTruck(1);
        return truck;
    }
    Engine::Bitmap Shot(const std::string& name) {
        h.StepFrames(2);
        Engine::Bitmap shot = h.GetRenderer()->Screenshot();
        Engine::SavePng(shot, std::filesystem::path(::testing::TempDir()) / (name + ".png"));
        if (const char* keep = std::getenv("TAVOL_SHOT_DIR")) Engine::SavePng(shot, std::filesystem::path(keep) / (name + ".png"));
        return shot;
    }

    TruckRoot* root = nullptr;
    Tavol::Testing::Harness h;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
    std::shared_ptr<GarageTesting::RecordingTruckHost> host = std::make_shared<GarageTesting::RecordingTruckHost>();
};

// Pixels of a box that pass a test.
template <class F>
int CountIf(const Engine::Bitmap& shot, int x0, int y0, int x1, int y1, F&& is) {
    const PixelProbe probe(shot);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += is(probe.At(x, y)) ? 1 : 0;
    return n;
}
// Rust is a warm brown: red well above blue.
int Rusty(const Engine::Bitmap& shot, int x0, int y0, int x1, int y1) {
    return CountIf(shot, x0, y0, x1, y1, [](Rgb c) { return c.r > c.b + 40 && c.r > 70 && c.g < c.r; });
}
int Red(const Engine::Bitmap& shot) {
    return CountIf(shot, 60, 300, 330, 430, [](Rgb c) { return c.r > 170 && c.g < 60 && c.b < 60; });
}
// The dissolve's edge glows yellow-white.
int Glow(const Engine::Bitmap& shot) {
    return CountIf(shot, 60, 300, 330, 430, [](Rgb c) { return c.r > 220 && c.g > 200 && c.b < 140; });
}

TEST_F(TruckPixelsTest, TheWornVehicleStandsInItsGarage) {
    ASSERT_NE(Garage(), nullptr);
    const Engine::Bitmap shot = Shot("garage_vehicle1_worn");
    EXPECT_GT(Rusty(shot, 30, 250, 330, 430), 300) << "rust on the vehicle in the middle of the view";
    EXPECT_GT(CountIf(shot, 0, 140, 360, 190, [](Rgb c) { return c.r > 130 && c.r < 210 && c.r >= c.g && c.g > c.b; }),
              3000)
        << "the warm back wall behind";
    EXPECT_GT(CountIf(shot, 100, 190, 260, 260, [](Rgb c) { return c.b > 200 && c.b > c.r + 40; }), 300)
        << "sky through the door";
}

TEST_F(TruckPixelsTest, APaintDissolveGlowsAtItsEdgeHalfway) {
    Truck* truck = Garage();
    ASSERT_NE(truck, nullptr);
    // Everything but the body out of the way, the body red on its new layer.
    Engine::GameObject* bodyObj = truck->modelIdToObjMap.Find("body")->partObj.Get();
    Engine::Material* body = bodyObj->GetComponent<Engine::MeshRenderer>()->GetMaterial();
    body->SetColor("_Color2", Engine::Color{0.9f, 0.05f, 0.05f, 1.0f});
    body->SetTexture("_MainTex2", nullptr);
    body->EnableKeyword(Engine::kDissolveKeyword);
    struct Stage {
        float value;
        const char* name;
    };
    int red[3] = {0, 0, 0}, glow[3] = {0, 0, 0};
    const Stage stages[] = {{0.0f, "paint_dissolve_0"}, {0.5f, "paint_dissolve_05"}, {1.0f, "paint_dissolve_1"}};
    for (int i = 0; i < 3; ++i) {
        body->SetFloat("_Disso_Int", stages[i].value);
        const Engine::Bitmap shot = Shot(stages[i].name);
        red[i] = Red(shot);
        glow[i] = Glow(shot);
    }
    EXPECT_LT(red[0], 30) << "nothing of the new layer at 0";
    EXPECT_GT(red[1], 200);
    EXPECT_GT(red[2], red[1]) << "all of it at 1";
    EXPECT_GT(glow[1], 100) << "the glowing edge at 0.5";
    EXPECT_LT(glow[2], glow[1]);
}

TEST_F(TruckPixelsTest, ADecalAndAnInstalledPartShow) {
    Truck* truck = Garage();
    ASSERT_NE(truck, nullptr);
    const Engine::Bitmap before = Shot("vehicle1_before_decal");
    truck->ModelAddDecalTexture({"body", "door"}, "t3", 0.0f, 1.0f, false, false);
    const Engine::Bitmap decal = Shot("vehicle1_decal_t3");
    // Theme 3's decal is a red flash.
    const Rgb flash{242, 51, 51};
    EXPECT_GT(PixelProbe(decal).Count(0, 200, 360, 560, flash, 50),
              PixelProbe(before).Count(0, 200, 360, 560, flash, 50) + 150);

    truck->InstallOrRemoveModel("wheel_old", false, false, nullptr, false, false);
    truck->InstallOrRemoveModel("wheel_a", true, false, nullptr, false, false);
    const Engine::Bitmap wheels = Shot("vehicle1_chrome_wheels");
    // The chrome wheels are a light grey where the rusty ones were.
    EXPECT_LT(Rusty(wheels, 0, 380, 360, 560), Rusty(decal, 0, 380, 360, 560) - 200);
}

}  // namespace

namespace {

Engine::GameObject* FindNamed(Engine::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (parent->Name() == name) return parent;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (Engine::GameObject* found = FindNamed(parent->Child(i), name)) return found;
    return nullptr;
}

// An unturned, unscaled box's corners in the scene.
Engine::Bounds WorldBox(const Engine::GameObject& object) {
    const Engine::Bounds local = object.GetComponent<Engine::MeshFilter>()->GetBounds();
    const glm::vec3 a = object.GetTransform().TransformPoint(local.min), b = object.GetTransform().TransformPoint(local.max);
    return Engine::Bounds{glm::min(a, b), glm::max(a, b)};
}

}  // namespace

// Everywhere the garage camera can be put stays inside the room: each
// vehicle's farthest orbit at the lowest and the highest pitch, all the way
// round, with the target at either end of its slide, and its waiting pose.
TEST_F(TruckPixelsTest, TheCameraStaysInsideTheRoomAtItsFarthestOrbit) {
    ASSERT_NE(Garage(), nullptr);
    Engine::GameObject* top = &root->GetGameObject();
    const auto wall = [&](const char* name) -> std::optional<Engine::Bounds> {
        Engine::GameObject* o = FindNamed(top, name);
        if (!o || !o->GetComponent<Engine::MeshFilter>()) {
            ADD_FAILURE() << "the garage has no " << name;
            return std::nullopt;
        }
        return WorldBox(*o);
    };
    const auto left = wall("Wall_L"), right = wall("Wall_R"), front = wall("Wall_Front"), back = wall("Wall_Back_L"),
               ceiling = wall("Ceiling");
    ASSERT_TRUE(left && right && front && back && ceiling);
    // The camera's near plane (0.1) and its corners stay off the walls.
    constexpr float kClear = 0.3f;
    const glm::vec3 lo{left->max.x + kClear, kClear, front->max.z + kClear};
    const glm::vec3 hi{right->min.x - kClear, ceiling->min.y - kClear, back->min.z - kClear};
    const auto inside = [&](glm::vec3 p) { return glm::all(glm::greaterThan(p, lo)) && glm::all(glm::lessThan(p, hi)); };
    const auto cameraAt = [](glm::vec3 target, float pitch, float yaw, float distance) {
        return target + Engine::Transform::EulerToQuat({pitch, yaw, 0.0f}) * glm::vec3{0.0f, 0.0f, -std::abs(distance)};
    };

    const std::vector<TruckRegionConfigData> vehicles = TruckFunc::Instance()->GetAllTruckRegionDataToList();
    ASSERT_FALSE(vehicles.empty());
    for (const TruckRegionConfigData& vehicle : vehicles) {
        SCOPED_TRACE("vehicle " + std::to_string(vehicle.id));
        const std::vector<float> a = TruckFunc::Instance()->GetTruckCameraAreaData(vehicle.id);
        ASSERT_EQ(a.size(), 9u);
        int outside = 0;
        for (const float z : {a[2], a[0], a[3]})
            for (const float pitch : {6.0f, 75.0f})
                for (int yaw = -180; yaw < 180; yaw += 15) {
                    const glm::vec3 p = cameraAt({0.0f, a[1], z}, pitch, static_cast<float>(yaw), a[5]);
                    if (!inside(p) && outside++ < 3)
                        ADD_FAILURE() << "camera at (" << p.x << ", " << p.y << ", " << p.z << ") for target Z " << z
                                      << ", pitch " << pitch << ", yaw " << yaw;
                }
        EXPECT_EQ(outside, 0) << "farthest orbit positions outside the room";
        if (const auto wait = TruckFunc::Instance()->GetTruckEnterWaitCameraDataByTruckId(vehicle.id)) {
            const glm::vec3 p = cameraAt({0.0f, wait->cameraTargetY, wait->cameraTargetZ}, wait->cameraTargetRotationX,
                                         wait->cameraTargetRotationY, wait->mainCameraZ);
            EXPECT_TRUE(inside(p)) << "waiting pose at (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
    }

    // The pictures at vehicle 1's farthest distance: highest pitch, and lowest
    // pitch looking at the door and away from it.
    const std::vector<float> a = TruckFunc::Instance()->GetTruckCameraAreaData(1);
    Engine::Transform& target = *root->TruckCamera->GetTransform().Parent();
    struct View {
        float pitch, yaw;
        const char* name;
    };
    for (const View view : {View{75.0f, 25.0f, "garage_farthest_pitch75"}, View{6.0f, 0.0f, "garage_farthest_pitch6_door"},
                            View{6.0f, 180.0f, "garage_farthest_pitch6_front"}}) {
        target.SetLocalPosition({0.0f, a[1], a[0]});
        target.SetLocalEulerAngles({view.pitch, view.yaw, 0.0f});
        root->TruckCamera->GetTransform().SetLocalPosition({0.0f, 0.0f, -std::abs(a[5])});
        root->TruckCamera->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        Shot(view.name);
    }
}

// --- Every step type on the shipped vehicles --------------------------------
//
// The garage camera stands where the step's row puts it; the step is played
// as a purchase plays it (animated) and the picture taken once it is over.
// The region a step touches is where its renderers draw, found by drawing
// the same view once more with them switched off, before and after. Inside
// it the picture must change; outside it (the lamps and trim on a painted
// part, the wheels under a new body colour, the garage) it must not.

namespace {

struct StepShotCase {
    const char* name;
    int vehicle;
    int step;
    int select;
    int custom;
};

class TruckStepPixelsTest : public TruckPixelsTest, public ::testing::WithParamInterface<StepShotCase> {
protected:
    void SetUp() override {
        // Vehicle 2 is a download: there as after it, before the tables and texts are read.
        ASSERT_TRUE(Tavol::Testing::InstallDownloadedBundle("truckasset/truck_2.ab"));
        TruckPixelsTest::SetUp();
    }
    // Vehicle `vehicle` on its stand with every step before `step` bought.
    Truck* VehicleBefore(int vehicle, int step) {
        TruckModel& model = world.Model<TruckModel>();
        TruckPerVehicleData& record = model.TruckPerVehicleDatasDic[vehicle];
        record.truckId = vehicle;
        record.needEnterTruck = false;
        for (int earlier = 1; earlier < step; ++earlier) {
            const TruckStepConfigData* row = TruckFunc::Instance()->FindTruckStepConfigData(vehicle, earlier);
            if (!row) continue;
            TruckPerStepData bought;
            bought.truckId = vehicle;
            bought.buildId = earlier;
            bought.stepType = row->type;
            bought.isFinished = true;
            bought.isUiAnimFinished = true;
            if (row->type == static_cast<int>(TruckStepType::ChangeHeight)) bought.customValue = 500;
            record.truckPerStepDatasDic[earlier] = bought;
        }
        root = TruckRoot::Build(h.App().Scenes().ActiveScene());
        h.StepFrames(5);
        Engine::GameObject* o = Tavol::Framework::InstantiateTemplate(
            TruckFunc::GetTruckAssetPath(vehicle), TruckFunc::GetTruckAssetBundleName(vehicle), root->CarEntity);
        Truck* truck = o ? o->GetComponent<Truck>() : nullptr;
        if (truck) truck->InitTruck(vehicle);
        // The camera where the step's row puts it.
        if (const auto pose = TruckFunc::Instance()->GetCameraDataByTruckIdAndStepId(vehicle, step)) {
            Engine::Transform& target = *root->TruckCamera->GetTransform().Parent();
            target.SetLocalPosition({0.0f, pose->cameraTargetY, pose->cameraTargetZ});
            target.SetLocalEulerAngles({pose->cameraTargetRotationX, pose->cameraTargetRotationY, 0.0f});
            root->TruckCamera->GetTransform().SetLocalPosition({0.0f, 0.0f, -std::abs(pose->mainCameraZ)});
            root->TruckCamera->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
            root->TruckCamera->SetFieldOfView(pose->cameraTargetFov);
        }
        return truck;
    }

    // The renderers a step of this row acts on, as a player reads its name.
    // A look step (paint, decals, gloss, old-to-new) acts on the part's own
    // surface: the renderers at or below the part drawn with the part's own
    // material file, plus its windows where the step names glass (old-to-new
    // takes them along, the glass steps take only them); lamps, handles and
    // trim fitted on the part are not the part. An install, removal or lift
    // moves whole parts with everything on them.
    static std::vector<Engine::MeshRenderer*> Touched(Truck& truck, const TruckStepConfigData& row) {
        std::vector<Engine::MeshRenderer*> out;
        auto below = [&out](Engine::GameObject* o) {
            if (!o) return;
            for (Engine::MeshRenderer* r : o->GetComponentsInChildren<Engine::MeshRenderer>(true)) out.push_back(r);
        };
        auto matOf = [](const Engine::GameObject& o) {
            const TruckMaterial* m = o.GetComponent<TruckMaterial>();
            return m ? m->mat : std::string();
        };
        auto surfaces = [&](bool ownSurface, bool glass) {
            for (const std::string& id : row.relateModel) {
                const TruckPartViewData* part = truck.modelIdToObjMap.Find(id);
                Engine::GameObject* object = part ? part->partObj.Get() : nullptr;
                if (!object || !object->ActiveInHierarchy()) continue;
                const std::string own = matOf(*object);
                for (Engine::MeshRenderer* r : object->GetComponentsInChildren<Engine::MeshRenderer>()) {
                    const Engine::GameObject& o = r->GetGameObject();
                    const bool isGlass = o.Name().rfind("Glass_", 0) == 0;
                    if ((glass && isGlass) || (ownSurface && !isGlass && !own.empty() && matOf(o) == own)) out.push_back(r);
                }
            }
        };
        switch (static_cast<TruckStepType>(row.type)) {
            case TruckStepType::ChangeOldToNew: surfaces(true, true); break;
            case TruckStepType::ChangeColor:
            case TruckStepType::ApplyDecals:
            case TruckStepType::ChangeMetalMaterialProperties: surfaces(true, false); break;
            case TruckStepType::GlassChangeColor:
            case TruckStepType::GlassApplyDecals: surfaces(false, true); break;
            case TruckStepType::ChangeHeight:
                if (auto* lift = truck.GetGameObject().GetComponent<TruckLiftController>())
                    for (const auto& item : lift->allLiftItem.keyValuePairs) below(item.Value.ctn_liftItem.Get());
                break;
            default:
                for (const std::vector<std::string>* list : {&row.relateModel, &row.operate})
                    for (const std::string& id : *list)
                        if (const TruckPartViewData* part = truck.modelIdToObjMap.Find(id)) below(part->partObj.Get());
                break;
        }
        return out;
    }

    // The view, and where the renderers draw in it.
    struct Look {
        Engine::Bitmap shot;
        std::vector<bool> drawn;
    };
    Look LookAt(const std::vector<Engine::MeshRenderer*>& touched, const std::string& name) {
        Look look{Shot(name), {}};
        std::vector<Engine::MeshRenderer*> switched;
        for (Engine::MeshRenderer* r : touched)
            if (r->Enabled()) {
                r->SetEnabled(false);
                switched.push_back(r);
            }
        const Engine::Bitmap without = Shot(name + "_without");
        for (Engine::MeshRenderer* r : switched) r->SetEnabled(true);
        const PixelProbe a(look.shot), b(without);
        look.drawn.resize(static_cast<size_t>(look.shot.width * look.shot.height));
        for (int y = 0; y < look.shot.height; ++y)
            for (int x = 0; x < look.shot.width; ++x)
                look.drawn[static_cast<size_t>(y * look.shot.width + x)] = !PixelProbe::Near(a.At(x, y), b.At(x, y), 10);
        return look;
    }
};

TEST_P(TruckStepPixelsTest, TheStepChangesWhatItNamesAndNothingElse) {
    const StepShotCase& c = GetParam();
    Truck* truck = VehicleBefore(c.vehicle, c.step);
    ASSERT_NE(truck, nullptr);
    const TruckStepConfigData* row = TruckFunc::Instance()->FindTruckStepConfigData(c.vehicle, c.step);
    ASSERT_NE(row, nullptr);
    const std::vector<Engine::MeshRenderer*> touched = Touched(*truck, *row);
    ASSERT_FALSE(touched.empty()) << "the step names parts that draw";

    const std::string shot = std::string("step_") + c.name;
    const Look before = LookAt(touched, shot + "_before");
    truck->CheckMoveCameraRefreshViewByParam(c.step, c.select, false, true, false, 0.0f, c.custom);
    h.StepSeconds(3.5);  // the longest presentation (a dissolve, a drop-on clip) is over
    const Look after = LookAt(touched, shot + "_after");

    const PixelProbe a(before.shot), b(after.shot);
    int region = 0, changedInside = 0, changedOutside = 0;
    for (int y = 0; y < before.shot.height; ++y)
        for (int x = 0; x < before.shot.width; ++x) {
            const size_t i = static_cast<size_t>(y * before.shot.width + x);
            const bool inside = before.drawn[i] || after.drawn[i];
            const bool changed = !PixelProbe::Near(a.At(x, y), b.At(x, y), 24);
            region += inside ? 1 : 0;
            changedInside += inside && changed ? 1 : 0;
            changedOutside += !inside && changed ? 1 : 0;
        }
    ASSERT_GT(region, 300) << "the step's parts are in view";
    EXPECT_GT(changedInside, region / 10) << "a visible change where the step acts (" << changedInside << " of "
                                          << region << " pixels)";
    EXPECT_LT(changedOutside, 60) << "pixels changed outside the step's parts";
}

INSTANTIATE_TEST_SUITE_P(
    ShippedVehicles, TruckStepPixelsTest,
    ::testing::Values(StepShotCase{"Removal", 1, 1, 0, 0}, StepShotCase{"OldToNew", 1, 2, 0, 0},
                      StepShotCase{"Paint", 1, 3, 0, 0}, StepShotCase{"InstallOneOption", 1, 4, 0, 0},
                      StepShotCase{"Decals", 1, 5, 2, 0}, StepShotCase{"Gloss", 1, 6, 2, 0},
                      StepShotCase{"Lift", 1, 7, 0, 1000}, StepShotCase{"InstallAll", 2, 1, 0, 0},
                      StepShotCase{"Replace", 2, 2, 0, 0}, StepShotCase{"GlassPaint", 2, 3, 4, 0},
                      StepShotCase{"GlassDecals", 2, 4, 0, 0}, StepShotCase{"PaintWithFittings", 2, 5, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Stripping the rust leaves no rust on the vehicle's painted shell: every
// part drawn with the paint material the step's own parts use shows the
// clean primer afterwards, the cab as much as the body and the door.
TEST_F(TruckStepPixelsTest, StrippingTheRustLeavesNoRustOnThePaintedShell) {
    constexpr int kStrip = 2;
    Truck* truck = VehicleBefore(1, kStrip);
    ASSERT_NE(truck, nullptr);
    const TruckStepConfigData* row = TruckFunc::Instance()->FindTruckStepConfigData(1, kStrip);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->type, static_cast<int>(TruckStepType::ChangeOldToNew));
    const TruckPartViewData* body = truck->modelIdToObjMap.Find("body");
    ASSERT_NE(body, nullptr);
    const std::string paint = body->partObj->GetComponent<TruckMaterial>()->mat;
    std::vector<Engine::MeshRenderer*> shell;
    for (Engine::MeshRenderer* r : truck->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>())
        if (const TruckMaterial* m = r->GetGameObject().GetComponent<TruckMaterial>(); m && m->mat == paint)
            shell.push_back(r);
    truck->CheckMoveCameraRefreshViewByParam(kStrip, 0, false, true, false, 0.0f, 0);
    h.StepSeconds(3.5);
    const Look after = LookAt(shell, "strip_rust_shell");
    const PixelProbe probe(after.shot);
    int drawn = 0, rusty = 0;
    for (int y = 0; y < after.shot.height; ++y)
        for (int x = 0; x < after.shot.width; ++x) {
            if (!after.drawn[static_cast<size_t>(y * after.shot.width + x)]) continue;
            ++drawn;
            const Rgb c = probe.At(x, y);
            rusty += c.r > c.b + 40 && c.r > 70 && c.g < c.r ? 1 : 0;
        }
    ASSERT_GT(drawn, 1000) << "the shell is in view";
    EXPECT_LT(rusty, drawn / 50) << rusty << " rusty pixels of " << drawn << " left on the shell";
}

}  // namespace
