#pragma once
// Camera adapters: size cameras to the portrait design on screens of any
// shape. CameraResolutionAdapter fits an orthographic camera's size, or a
// perspective camera's distance, to the screen by height, by width, or by the
// larger (Expand) or smaller (Shrink) of the two fits, and publishes the scale
// it chose. MainCameraAdapter grows an orthographic camera's size on screens
// taller than its design so that the design's width stays in view. Both act
// once, when created (started); a zero-sized screen (minimised window) leaves
// the camera as it is.
#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "framework/bindable_property.h"

namespace Tavol::Common {

enum class AdapterType { Height = 0, Width = 1, Expand = 2, Shrink = 3 };

class CameraResolutionAdapter : public Engine::Component {
public:
    explicit CameraResolutionAdapter(AdapterType adapter = AdapterType::Height);

    glm::vec2 DesignResolution;
    AdapterType Adapter;

    // Published results of the last adaptation.
    static Framework::BindableProperty<float> ScaleFit;
    static bool IsWidthAdapter;
    static glm::vec2 ScreenSize;

    Engine::Camera* InitCamera();
    void UpdateAdapter(float screenWidth, float screenHeight);
    void OrthographicAdapter(float screenWidth, float screenHeight);
    void PerspectiveAdapter(float screenWidth, float screenHeight);
    float ScaleWidth(float screenWidth) const;
    float ScaleHeight(float screenHeight) const;

protected:
    void Awake() override;

private:
    // Publishes ScaleFit and IsWidthAdapter for the adapter type and puts the
    // chosen one of the two fits in `fit`. False for a type outside the four.
    bool ChooseFit(float screenWidth, float screenHeight, float widthFit, float heightFit, float& fit);

    Engine::Handle<Engine::Camera> curCamera;
};

class MainCameraAdapter : public Engine::Component {
public:
    float designWidth = 1080.0f;
    float designHeight = 1920.0f;
    static constexpr float kDesignOrthographicSize = 6.4f;

    void AdaptCameraSize();

protected:
    void Start() override { AdaptCameraSize(); }
};

}  // namespace Tavol::Common
