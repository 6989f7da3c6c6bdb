// A picture of what one camera sees, cut to a rect: drawn on GL offscreen
// and read back in pixels.
#include "framework/camera_extension.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/engine/ui_test_support.h"
#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"

namespace Tavol::Framework {
namespace {

TEST(CameraExtensionTest, CaptureTakesTheRectOfWhatTheCameraAloneDraws) {
    Tavol::Testing::Harness h;
    ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
    h.EnableUi();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("CaptureCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor({0, 0, 1, 1});
    camera->SetEnabled(false);  // a camera that normally draws nothing still captures
    Engine::Canvas* seen = h.MakeCanvas("Seen");
    seen->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    seen->SetWorldCamera(camera);
    Tavol::Testing::MakeImage(&seen->GetGameObject(), "Square", {100, 100, 100, 100}, {1, 0, 0, 1});
    Engine::Canvas* overlay = h.MakeCanvas("Overlay", 5);
    Tavol::Testing::MakeImage(&overlay->GetGameObject(), "Square", {100, 300, 100, 100}, {0, 1, 0, 1});
    h.StepFrames(1);

    // A rect from (50, 50), 200 wide and 300 high: the red square, the blue
    // background, and no trace of the overlay's green square above it.
    std::shared_ptr<Engine::Texture> picture = CaptureCamera(*camera, {50, 50, 200, 300});
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 200);
    ASSERT_EQ(picture->Height(), 300);
    const Engine::Bitmap& pixels = picture->Pixels();
    auto at = [&](int x, int y) { return pixels.At(x, pixels.height - 1 - y); };  // y from the bottom
    EXPECT_GT(at(100, 100)[0], 200);  // inside the red square
    EXPECT_LT(at(100, 100)[2], 50);
    EXPECT_GT(at(20, 20)[2], 200);    // the background
    EXPECT_LT(at(100, 280)[1], 50);   // where the overlay's square lies on screen
    EXPECT_EQ(at(100, 100)[3], 255);

    Tavol::Testing::LogCapture log;
    EXPECT_EQ(CaptureCamera(*camera, {0, 0, 0, 10}), nullptr);
    EXPECT_TRUE(log.Contains("nothing to capture"));
}

}  // namespace
}  // namespace Tavol::Framework
