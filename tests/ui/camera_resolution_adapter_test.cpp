// Camera adapters, the render-scale guard, the background fitter and the
// main camera stack on screens of several shapes, including none at all.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/backends/null_renderer.h"
#include "engine/platform/screen.h"
#include "tests/support/harness.h"
#include "ui/bg_display.h"
#include "ui/camera_controller.h"
#include "ui/camera_resolution_adapter.h"
#include "ui/fit_image_to_screen.h"
#include "ui/fit_render_scale_controller.h"

namespace Tavol::Common {
namespace {

using Testing::Harness;

// Starts off the axis at (3, 4) with an orthographic size of 5, a value none of the adapter's
// expected fits (6.4, 8.0 or 4.8) equals. A test can therefore tell a camera that was fitted from
// one that was left alone.
Engine::Camera* MakeCamera(const char* name, bool orthographic, float z = -10.0f) {
    auto* object = Engine::GameObject::Create(name);
    object->GetTransform().SetLocalPosition({3.0f, 4.0f, z});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographic(orthographic);
    camera->SetOrthographicSize(5.0f);
    return camera;
}

// One screen with the results expected from it. scaleFit is a screen side divided by the matching
// design side (720 wide, 1280 high), widthAdapter tells which side was used, and size is the
// screen height divided by scaleFit and then by 200, which is half the height at 100 pixels per
// unit.
struct OrthoCase {
    const char* name;
    float w, h;
    AdapterType type;
    float scaleFit;
    bool widthAdapter;
    float size;
};

TEST(CameraResolutionAdapter, OrthographicFitsByType) {
    // On 1080x2400 the side ratios are 1080/720 = 1.5 and 2400/1280 = 1.875. Expand takes the
    // smaller, giving 2400/1.5/200 = 8.0, and Shrink the larger, giving 6.4. On the tablet the
    // order flips, as width gives 2.133 and height 1.6, so Expand now fits by height and Shrink by
    // width.
    const OrthoCase cases[] = {
        {"HeightOnTallPhone", 1080, 2400, AdapterType::Height, 1.875f, false, 6.4f},
        {"WidthOnTallPhone", 1080, 2400, AdapterType::Width, 1.5f, true, 8.0f},
        {"ExpandOnTallPhone", 1080, 2400, AdapterType::Expand, 1.5f, true, 8.0f},
        {"ShrinkOnTallPhone", 1080, 2400, AdapterType::Shrink, 1.875f, false, 6.4f},
        {"WidthOnDesignShape", 720, 1280, AdapterType::Width, 1.0f, true, 6.4f},
        {"ExpandOnTablet", 1536, 2048, AdapterType::Expand, 1.6f, false, 6.4f},
        {"ShrinkOnTablet", 1536, 2048, AdapterType::Shrink, 1536.0f / 720.0f, true, 4.8f},
    };
    for (const OrthoCase& c : cases) {
        Harness h;
        Engine::Camera* camera = MakeCamera("cam", true);
        auto* adapter = camera->GetGameObject().AddComponent<CameraResolutionAdapter>(c.type);
        // The size is passed in explicitly, so the expected values don't depend on the screen the
        // harness starts with.
        adapter->UpdateAdapter(c.w, c.h);
        SCOPED_TRACE(c.name);
        // ScaleFit, IsWidthAdapter and ScreenSize belong to the class, not to one adapter, so they
        // hold the result of the latest update and survive from case to case.
        EXPECT_NEAR(CameraResolutionAdapter::ScaleFit.Value(), c.scaleFit, 1e-4f);
        EXPECT_EQ(CameraResolutionAdapter::IsWidthAdapter, c.widthAdapter);
        EXPECT_NEAR(camera->OrthographicSize(), c.size, 1e-4f);
        EXPECT_EQ(CameraResolutionAdapter::ScreenSize, glm::vec2(c.w, c.h));
    }
}

// A perspective camera is fitted by moving it along z until the design area fills its view. The
// starting z only decides on which side of the scene it ends up; its distance is replaced.
TEST(CameraResolutionAdapter, PerspectiveKeepsItsSideOfTheScene) {
    struct Case {
        float z0;
        AdapterType type;
        float w, h;
    };
    for (Case c : {Case{-10, AdapterType::Height, 1080, 2400}, Case{10, AdapterType::Height, 1080, 2400},
                   Case{-10, AdapterType::Width, 1080, 2400}, Case{-10, AdapterType::Expand, 1080, 2400}}) {
        Harness h;
        Engine::Camera* camera = MakeCamera("cam", false, c.z0);
        camera->SetFieldOfView(60.0f);
        auto* adapter = camera->GetGameObject().AddComponent<CameraResolutionAdapter>(c.type);
        adapter->UpdateAdapter(c.w, c.h);
        const float t = std::tan(60.0f * 0.017453292f * 0.5f);
        // The distance at which a view of this angle spans 1280 design pixels, or 12.8 units, in
        // height: 6.4 / tan(30°) is about 11.09. The width fit on 1080x2400 needs 16 units of
        // height and gives 8 / tan(30°), about 13.86.
        const float heightFit = 1280.0f / (2 * 100.0f * t);
        const float widthFit = 720.0f * c.h / (2 * 100.0f * c.w * t);
        // Expand must show the whole design area, so it takes the farther of the two distances,
        // here the width fit of 13.86.
        const float fit = c.type == AdapterType::Height ? heightFit
                          : c.type == AdapterType::Width ? widthFit
                                                         : std::max(widthFit, heightFit);
        const glm::vec3 p = camera->GetTransform().LocalPosition();
        // MakeCamera put the camera at x 3 and y 4, so zeros here prove that the fit also centres
        // it.
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_NEAR(p.z, c.z0 > 0 ? fit : -fit, 1e-3f) << "z0 " << c.z0 << " type " << static_cast<int>(c.type);
    }
}

TEST(CameraResolutionAdapter, ZeroSizedScreenLeavesTheCameraAlone) {
    // Each side is zero on its own as well as both together, since either one can end up as a
    // divisor or as a scale of zero.
    for (glm::vec2 screen : {glm::vec2(0, 0), glm::vec2(0, 1280), glm::vec2(720, 0)}) {
        for (bool ortho : {true, false}) {
            Harness h;
            h.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
            // The scale is shared by all adapters and may still hold a fit from an earlier test,
            // so it is set to a known value before the adapter is created.
            CameraResolutionAdapter::ScaleFit.Value(1.0f);
            Engine::Camera* camera = MakeCamera("cam", ortho);
            // Created on a minimised window, then asked again with the same size.
            auto* adapter = camera->GetGameObject().AddComponent<CameraResolutionAdapter>(AdapterType::Width);
            adapter->UpdateAdapter(screen.x, screen.y);
            EXPECT_EQ(camera->OrthographicSize(), 5.0f);
            EXPECT_EQ(camera->GetTransform().LocalPosition(), glm::vec3(3.0f, 4.0f, -10.0f));
            EXPECT_EQ(CameraResolutionAdapter::ScaleFit.Value(), 1.0f);
        }
    }
}

TEST(CameraResolutionAdapter, AdaptsToTheScreenWhenCreatedAndNeedsItsCamera) {
    Harness h;
    h.SetScreenSize(1080, 2400);
    Engine::Camera* camera = MakeCamera("cam", true);
    // Nothing calls UpdateAdapter here, so the size of 8.0 checked next can only come from the
    // component reading the screen as it is added.
    camera->GetGameObject().AddComponent<CameraResolutionAdapter>(AdapterType::Width);
    EXPECT_NEAR(camera->OrthographicSize(), 8.0f, 1e-4f);

    auto* bare = Engine::GameObject::Create("no camera");
    auto* adapter = bare->AddComponent<CameraResolutionAdapter>();
    EXPECT_EQ(adapter->InitCamera(), nullptr);
    adapter->UpdateAdapter(720, 1280);  // logs "Camera is null!" and does nothing
}

TEST(MainCameraAdapter, GrowsOnlyOnScreensTallerThanTheDesign) {
    struct Case {
        int w, h;
        float size;
    };
    // 1080x2400 is taller than 9:16 and gets the width fit, 2400 / 1.5 / 200 = 8.0. 1080x1920 has
    // exactly the design shape and 1536x2048 is wider, so both keep the camera's own 5.0 and are
    // not set to the design's 6.4. An empty screen keeps it too.
    for (Case c : {Case{1080, 2400, 8.0f}, Case{1080, 1920, 5.0f}, Case{1536, 2048, 5.0f}, Case{0, 0, 5.0f}}) {
        Harness h;
        h.SetScreenSize(c.w, c.h);
        Engine::Camera* camera = MakeCamera("main", true);
        camera->GetGameObject().AddComponent<MainCameraAdapter>();
        h.StepFrames(1);
        EXPECT_NEAR(camera->OrthographicSize(), c.size, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST(ScrewMainCamera, StacksBackgroundThenGameCameraOnce) {
    Harness h;
    Engine::Camera* main = MakeCamera("main", true);
    Engine::Camera* bg = MakeCamera("bg", true);
    Engine::Camera* game = MakeCamera("game", true);
    auto* controller = Engine::GameObject::Create("Cameras")->AddComponent<CameraController>();
    controller->BgCamera = bg;
    controller->GameCamera = game;
    main->OverlayCameras().emplace_back(game);  // already there: not added twice
    main->GetGameObject().AddComponent<ScrewMainCamera>();
    h.StepFrames(1);
    ASSERT_EQ(main->OverlayCameras().size(), 2u);
    // The game camera was in the list beforehand and keeps its place, so only the background
    // camera is appended. The order here is thus game, then background.
    EXPECT_EQ(main->OverlayCameras()[0].Get(), game);
    EXPECT_EQ(main->OverlayCameras()[1].Get(), bg);
}

TEST(FitRenderScaleController, OnlyItsCameraRendersAtFullScale) {
    Harness h;
    h.EnableUi();
    Engine::NullRenderer* renderer = h.GetNullRenderer();
    // The scale is a setting of the whole renderer, so the guard has to raise it for its own
    // camera and put 0.7 back before the next one renders.
    renderer->SetRenderScale(0.7f);
    Engine::Camera* first = MakeCamera("first", true);
    // Rising depths fix the drawing order, so the guarded camera sits between two others. The
    // first shows that the scale isn't raised too early, the last that it is restored afterwards.
    first->SetDepth(0);
    Engine::Camera* guarded = MakeCamera("guarded", true);
    guarded->SetDepth(1);
    Engine::Camera* last = MakeCamera("last", true);
    last->SetDepth(2);
    auto* guard = Engine::GameObject::Create("guard")->AddComponent<FitRenderScaleController>();
    guard->cachedCamera = guarded;
    h.StepFrames(2);
    ASSERT_EQ(renderer->Cameras().size(), 3u);
    EXPECT_FLOAT_EQ(renderer->Cameras()[0].renderScale, 0.7f);
    EXPECT_FLOAT_EQ(renderer->Cameras()[1].renderScale, 1.0f);
    EXPECT_FLOAT_EQ(renderer->Cameras()[2].renderScale, 0.7f);

    Engine::Destroy(&guard->GetGameObject());
    h.StepFrames(2);
    EXPECT_FLOAT_EQ(renderer->Cameras()[1].renderScale, 0.7f) << "the guard's listeners leave with it";
}

TEST(FitImageToScreen, GrowsTheImageToCoverTheScreen) {
    struct Case {
        int w, h;
        float factor;
    };
    // The factor is the larger of the screen's and the design's height-to-width ratios divided by
    // the smaller. 1080x2400 gives 2.222 / 1.778 = 1.25 and the tablet 1.778 / 1.333 = 1.333. Both
    // sides grow by it, so the picture keeps its shape: 900x1600 on the phone.
    for (Case c : {Case{1080, 2400, 1.25f}, Case{720, 1280, 1.0f}, Case{1536, 2048, (1280.0f / 720.0f) / (2048.0f / 1536.0f)},
                   Case{0, 0, 1.0f}}) {
        Harness h;
        h.SetScreenSize(c.w, c.h);
        Engine::Canvas* canvas = h.MakeCanvas();
        auto* bg = canvas->GetGameObject().CreateChild("bg");
        bg->AddComponent<Engine::RectTransform>()->SetSizeDelta({720, 1280});
        auto* fitter = bg->AddComponent<FitImageToScreen>();
        fitter->img = bg->AddComponent<Engine::Image>();
        h.StepFrames(1);
        const glm::vec2 size = bg->GetRectTransform()->Size();
        EXPECT_NEAR(size.x, 720 * c.factor, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(size.y, 1280 * c.factor, 0.01f) << c.w << "x" << c.h;
    }
}

TEST(BgDisplay, FollowsTheFlagFromItsFirstChangeAndStopsWithItsObject) {
    Harness h;
    Framework::BindableProperty<bool> isGaming(true);
    auto* bg = Engine::GameObject::Create("Bg_Game");
    // The object starts hidden while the flag is already true, so a listener that ran during Watch
    // would show it and fail the first check.
    bg->SetActive(false);
    auto* holder = Engine::GameObject::Create("Background");
    auto* display = holder->AddComponent<BgDisplay>();
    display->Bg_Game = bg;
    display->Watch(isGaming);
    EXPECT_FALSE(bg->ActiveSelf()) << "the current value is not applied at registration";
    // The flag is already true, so it goes to false first to make the following write of true a
    // real change.
    isGaming.Value(false);
    isGaming.Value(true);
    EXPECT_TRUE(bg->ActiveSelf());
    isGaming.Value(false);
    EXPECT_FALSE(bg->ActiveSelf());

    // Only the holder of the display is destroyed. The watched object is separate and remains, so
    // it can still be checked after the flag changes once more.
    Engine::Destroy(holder);
    h.StepFrames(1);
    isGaming.Value(true);
    EXPECT_FALSE(bg->ActiveSelf()) << "no listener outlives its object";
}

}  // namespace
}  // namespace Tavol::Common
