/*
 * Works out how large or how far away a camera must be for a design resolution to fit the screen.
 * On waking, the adapter finds its camera and passes the screen size to UpdateAdapter, which
 * branches on the projection. Each branch computes a width fit and a height fit, and ChooseFit
 * picks one and publishes the matching scale. The published values are static, so adapters share
 * them and the last one to run wins.
 */
#include "ui/camera_resolution_adapter.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/screen.h"
#include "engine/scene/transform.h"
#include "framework/log_utils.h"
#include "ui/game_config.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {

bool UsableScreen(float w, float h) { return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0; }

}  // namespace

Framework::BindableProperty<float> CameraResolutionAdapter::ScaleFit{1.0f};
bool CameraResolutionAdapter::IsWidthAdapter = false;
glm::vec2 CameraResolutionAdapter::ScreenSize{0.0f, 0.0f};

CameraResolutionAdapter::CameraResolutionAdapter(AdapterType adapter)
    : DesignResolution(GameConfig::DesignResolution), Adapter(adapter) {}

void CameraResolutionAdapter::Awake() {
    InitCamera();
    UpdateAdapter(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
}

Engine::Camera* CameraResolutionAdapter::InitCamera() {
    // Looks the camera up only while the handle is dead. UpdateAdapter does no lookup itself, so
    // this must run before it.
    if (!curCamera.IsAlive()) curCamera = GetGameObject().GetComponent<Engine::Camera>();
    return curCamera.Get();
}

float CameraResolutionAdapter::ScaleWidth(float screenWidth) const { return screenWidth / DesignResolution.x; }
float CameraResolutionAdapter::ScaleHeight(float screenHeight) const { return screenHeight / DesignResolution.y; }

void CameraResolutionAdapter::UpdateAdapter(float screenWidth, float screenHeight) {
    if (!curCamera.IsAlive()) {
        LogUtils::LogError("Camera is null!");
        return;
    }
    // A minimised window reports no size; fitting to it would give the camera an infinite size.
    if (!UsableScreen(screenWidth, screenHeight)) {
        LogUtils::PlatformLogWarning("screen has no size; the camera keeps its fit until the screen has one");
        return;
    }
    ScreenSize = {screenWidth, screenHeight};
    if (curCamera->Orthographic()) OrthographicAdapter(screenWidth, screenHeight);
    else PerspectiveAdapter(screenWidth, screenHeight);
}

bool CameraResolutionAdapter::ChooseFit(float w, float h, float widthFit, float heightFit, float& fit) {
    const float sw = ScaleWidth(w), sh = ScaleHeight(h);
    switch (Adapter) {
        case AdapterType::Height:
            ScaleFit.Value(sh);
            IsWidthAdapter = false;
            fit = heightFit;
            return true;
        case AdapterType::Width:
            ScaleFit.Value(sw);
            IsWidthAdapter = true;
            fit = widthFit;
            return true;
        case AdapterType::Expand: {
            // The smaller scale belongs to the larger fit. For example, a 1000 x 2000 design on a
            // 1000 x 1000 screen gives sw 1 and sh 0.5; 0.5 is published, and the orthographic
            // height fit (1000 / p) beats the width fit (500 / p).
            const float s = std::min(sw, sh);
            ScaleFit.Value(s);
            // std::min returns one of its arguments unchanged, so the exact comparison holds;
            // equal scales count as width.
            IsWidthAdapter = s == sw;
            fit = std::max(widthFit, heightFit);
            return true;
        }
        case AdapterType::Shrink: {
            const float s = std::max(sw, sh);
            ScaleFit.Value(s);
            IsWidthAdapter = s == sw;
            fit = std::min(widthFit, heightFit);
            return true;
        }
    }
    return false;
}

void CameraResolutionAdapter::OrthographicAdapter(float w, float h) {
    Engine::Camera* camera = curCamera.Get();
    if (!camera || !UsableScreen(w, h)) return;
    const float p = GameConfig::PixelsPerUnit;
    const float aspect = w / h;
    // Orthographic size is half the visible height, so the design width is divided by twice the
    // aspect. With a design width of 1000, p = 100 and aspect 0.5 the size is 10: a view 20 units
    // high and 10 wide.
    const float widthFit = DesignResolution.x / (aspect * 2.0f) / p;
    const float heightFit = DesignResolution.y * 0.5f / p;
    float fit = camera->OrthographicSize();
    // For an unknown adapter type nothing was published, and writing the current size back leaves
    // the camera unchanged.
    if (!ChooseFit(w, h, widthFit, heightFit, fit)) fit = camera->OrthographicSize();
    camera->SetOrthographicSize(fit);
}

void CameraResolutionAdapter::PerspectiveAdapter(float w, float h) {
    Engine::Camera* camera = curCamera.Get();
    if (!camera || !UsableScreen(w, h)) return;
    const float p = GameConfig::PixelsPerUnit;
    const float t = std::tan(camera->FieldOfView() * 0.017453292f * 0.5f);
    Engine::Transform& transform = camera->GetTransform();
    const float z0 = transform.LocalPosition().z;
    // Both fits divide by t. The negated comparison also catches NaN, which a plain t <= 0 would
    // let through.
    if (!(t > 0) || !std::isfinite(t)) {
        LogUtils::PlatformLogWarning("perspective camera has no usable field of view; its distance is kept");
        return;
    }
    // This reduces to DesignResolution.x * h / (2 * p * t * w), the distance at which the design
    // width fills the view.
    const float widthFit = (w * 0.5f / p) / ((w * 0.5f) * t / (h * 0.5f)) * (DesignResolution.x / w);
    // With t = 0.5, p = 100 and a design height of 2000 the distance is 20, where half the view is
    // 20 * 0.5 = 10 units, or 1000 design pixels.
    const float heightFit = (h * 0.5f / p) / t * (DesignResolution.y / h);
    float fit = std::abs(z0);
    if (!ChooseFit(w, h, widthFit, heightFit, fit)) fit = std::abs(z0);
    // The camera stays on its side of the origin; a z of exactly 0 goes to the negative side.
    const float d = z0 > 0 ? fit : -fit;
    transform.SetLocalPosition({0.0f, 0.0f, d});
}

void MainCameraAdapter::AdaptCameraSize() {
    Engine::Camera* camera = GetGameObject().GetComponent<Engine::Camera>();
    if (!camera) {
        LogUtils::LogError("MainCameraAdapter needs a Camera on its own object");
        return;
    }
    const float sw = static_cast<float>(Engine::Screen::Width());
    const float sh = static_cast<float>(Engine::Screen::Height());
    if (!UsableScreen(sw, sh) || !(designWidth > 0) || !(designHeight > 0)) return;
    const float design = designHeight / designWidth;
    const float screen = sh / sw;
    // A 1080 x 2400 screen has ratio 2.222 against the design's 1.778, so the size becomes 1.25 *
    // 6.4 = 8. The result starts from the constant, not the current size, so repeated calls do not
    // add up.
    if (design < screen) camera->SetOrthographicSize(screen / design * kDesignOrthographicSize);
}

}  // namespace Tavol::Common
