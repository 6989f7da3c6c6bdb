#pragma once
// CommonProfilerTestPanel: a small overlay for measuring rendering cost in
// the garage ("Truck"). It switches the vehicle, the house around it and the
// vehicle's shadow on and off, the main camera's post-processing and
// anti-aliasing, the target frame rate between 30 and 60, and the render
// scale. Outside the garage it hides those controls and changes nothing.
//
// The renderer has no post-processing or anti-aliasing pass: both are kept
// as the camera's flags (MainCameraEffects), which a pass can read once one
// exists. Everything the overlay changes stays after it is closed. Not a
// managed panel: it closes by destroying itself. Frame loop only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/scene/subscription.h"

namespace Tavol::Common {

// The main camera's effect switches.
struct MainCameraEffects {
    enum class AntialiasingMode : int { None = 0, FastApproximateAntialiasing = 1 };
    bool renderPostProcessing = false;
    AntialiasingMode antialiasing = AntialiasingMode::None;

    static MainCameraEffects& Current();
};

class CommonProfilerTestPanel : public Engine::Component {
public:
    static constexpr std::string_view kTruckScene = "Truck";

    Engine::Button* BtnCar = nullptr;
    Engine::Button* BtnHouse = nullptr;
    Engine::Button* BtnHalfHouse = nullptr;
    Engine::Button* BtnGarage = nullptr;
    Engine::Button* BtnContent = nullptr;
    Engine::Button* BtnCarShadow = nullptr;
    Engine::Button* BtnProcessing = nullptr;
    Engine::Button* BtnAntialiasing = nullptr;
    Engine::Button* BtnFrameLimit = nullptr;
    Engine::Text* TxtRenderScale = nullptr;
    Engine::Slider* SliderRenderScale = nullptr;
    Engine::InputField* InputField = nullptr;
    Engine::Button* BtnControl = nullptr;
    Engine::GameObject* CarObj = nullptr;
    Engine::GameObject* HouseObj = nullptr;
    Engine::GameObject* CarShadowObj = nullptr;
    Engine::Text* BtnCarTxt = nullptr;
    Engine::Text* BtnHourseTxt = nullptr;
    Engine::Text* BtnCarShadowTxt = nullptr;
    Engine::Text* BtnProcessingTxt = nullptr;
    Engine::Text* BtnAntialiasingTxt = nullptr;

    void ClickCar();
    void ClickHouse();
    void ClickCarShadow();
    void ClickProcessing();
    void ClickAntialiasing();
    void ClickFrameLimit();
    void OnRenderScaleValueChg(float value);
    void ClickControl() {}
    void OnClickClose();
    Engine::Subscription mCloseClick;  // the template's close button

    // Depth first in child order, each child tested before its own children.
    static Engine::GameObject* FindChildByName(Engine::GameObject& parent, std::string_view name);
    // The first object of the active scene (roots and all below) with the tag.
    static Engine::GameObject* FindWithTag(std::string_view tag);

protected:
    void Awake() override;

private:
    void Bind(Engine::Button* button, void (CommonProfilerTestPanel::*handler)());
    std::vector<Engine::Subscription> mBindings;
};

// Makes CommonProfilerTestPanel known to templates (idempotent).
void RegisterProfilerTestPanelType();

}  // namespace Tavol::Common
