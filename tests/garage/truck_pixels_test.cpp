// The garage drawn offscreen: vehicle 1 worn in its garage, a paint dissolve
// at 0, 0.5 and 1 (the glowing edge at 0.5), a decal, a part installed. Each
// shot is written to the test's temporary folder; the copies in
// tests/garage/images/ are the ones looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/app_config.h"
#include "engine/bitmap.h"
#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/mesh_renderer.h"
#include "engine/renderer.h"
#include "garage/story_func.h"
#include "garage/truck.h"
#include "garage/truck_func.h"
#include "garage/truck_model.h"
#include "garage/truck_root.h"
#include "garage/truck_view_components.h"
#include "resources/load_asset_bundle.h"
#include "resources/resources_load.h"
#include "resources/template_asset.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/truck_view_support.h"
#include "tests/support/harness.h"
#include "tests/support/pixel_probe.h"

namespace {

using namespace Tavol::Common;
using Tavol::Testing::PixelProbe;
using Tavol::Testing::Rgb;

// Draws the garage with the real renderer and judges each picture by counting pixels of a given
// colour in fixed boxes. A test first calls Garage, which builds the scene and sets up vehicle 1,
// then changes the truck or its material and calls Shot; CountIf and the colour helpers turn the
// bitmap into a number. The boxes are in screen pixels, so they fit only the 360 by 640 screen
// from SetUp and the camera pose from Garage. Change either and the boxes and thresholds have to
// be chosen again.
class TruckPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, though TearDown still runs.
        ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
        h.SetScreenSize(360, 640);
        GarageTesting::LoadShippedGarageContent();
        TruckFunc::Instance()->SetAssetSource(TruckFunc::DefaultAssetSource());
        RegisterTruckViewComponents();
        Truck::SetHost(host);
        world.Model<TruckModel>().GetVehicle(1)->needEnterTruck = false;
    }
    // The host is set through a static call and would outlive the fixture, so it is cleared before
    // the next test starts.
    void TearDown() override { Truck::SetHost(nullptr); }

    // The garage with vehicle 1 on its stand, seen from the default view.
    Truck* Garage() {
        TruckRoot* root = TruckRoot::Build(h.App().Scenes().ActiveScene());
        root->TruckCamera->GetTransform().SetLocalPosition({0.0f, 2.6f, -7.0f});
        root->TruckCamera->GetTransform().SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
        h.StepFrames(5);
        Engine::GameObject* o = Tavol::Framework::InstantiateTemplate(TruckFunc::GetTruckAssetPath(1),
                                                                       TruckFunc::GetTruckAssetBundleName(1), root->CarEntity);
        // Null when the template gives no object or the object carries no Truck; the tests assert
        // on it before going further.
        Truck* truck = o ? o->GetComponent<Truck>() : nullptr;
        if (truck) truck->InitTruck(1);
        return truck;
    }
    Engine::Bitmap Shot(const std::string& name) {
        // Frames are stepped first so that changes made since the last shot are in the picture
        // read back.
        h.StepFrames(2);
        Engine::Bitmap shot = h.GetRenderer()->Screenshot();
        Engine::SavePng(shot, std::filesystem::path(::testing::TempDir()) / (name + ".png"));
        return shot;
    }

    // Members are destroyed in reverse order, so the host and the world go before the harness.
    Tavol::Testing::Harness h;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
    std::shared_ptr<GarageTesting::RecordingTruckHost> host = std::make_shared<GarageTesting::RecordingTruckHost>();
};

// Pixels of a box that pass a test.
template <class F>
int CountIf(const Engine::Bitmap& shot, int x0, int y0, int x1, int y1, F&& is) {
    const PixelProbe probe(shot);
    int n = 0;
    // The right and bottom edges are left out: a box from 0, 140 to 360, 190 covers 360 * 50 =
    // 18000 pixels.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += is(probe.At(x, y)) ? 1 : 0;
    return n;
}
// Rust is a warm brown: red well above blue.
int Rusty(const Engine::Bitmap& shot, int x0, int y0, int x1, int y1) {
    // A pixel of 120, 80, 60 counts, since 120 is above 60 + 40; a grey never does, because its
    // red and blue are equal.
    return CountIf(shot, x0, y0, x1, y1, [](Rgb c) { return c.r > c.b + 40 && c.r > 70 && c.g < c.r; });
}
// Uses the same box as Glow, and no pixel counts for both: green must be below 60 here and above
// 200 there.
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
    // With no texture on the second layer its colour comes from _Color2, which is what Red looks
    // for.
    body->SetTexture("_MainTex2", nullptr);
    body->EnableKeyword(Engine::kDissolveKeyword);
    struct Stage {
        float value;
        const char* name;
    };
    int red[3] = {0, 0, 0}, glow[3] = {0, 0, 0};
    const Stage stages[] = {{0.0f, "paint_dissolve_0"}, {0.5f, "paint_dissolve_05"}, {1.0f, "paint_dissolve_1"}};
    // Only _Disso_Int differs between the three shots, so a difference in the counts comes from
    // the dissolve.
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
    // Counting the same box before and after cancels out any red that was there already; the decal
    // has to add more than 150 pixels.
    EXPECT_GT(PixelProbe(decal).Count(0, 200, 360, 560, flash, 50),
              PixelProbe(before).Count(0, 200, 360, 560, flash, 50) + 150);

    // The second argument is false to remove a part and true to install one; the old wheels go
    // before the new ones come.
    truck->InstallOrRemoveModel("wheel_old", false, false, nullptr, false, false);
    truck->InstallOrRemoveModel("wheel_a", true, false, nullptr, false, false);
    // Compared with the decal shot and not the first one, so the decal is in both pictures and
    // only the wheels differ.
    const Engine::Bitmap wheels = Shot("vehicle1_chrome_wheels");
    // The chrome wheels are a light grey where the rusty ones were.
    EXPECT_LT(Rusty(wheels, 0, 380, 360, 560), Rusty(decal, 0, 380, 360, 560) - 200);
}

}  // namespace
