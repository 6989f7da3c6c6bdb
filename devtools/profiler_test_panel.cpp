/*
 * Connects an overlay's buttons and slider to switches that affect rendering cost. The registered
 * reader fills the widget fields from the template, and Awake then finds the scene objects, binds
 * the handlers and writes the first labels. Each labelled toggle flips its state and then builds
 * its text from the new state, so the label follows what was really set. The widget fields must be
 * filled before Awake, since it binds just those that are set. Effect flags live in one shared
 * object outside the panel.
 */
#include "devtools/profiler_test_panel.h"

#include <cstdio>
#include <functional>
#include <mutex>

#include "devtools/template_refs.h"
#include "engine/scene/app.h"
#include "engine/platform/application.h"
#include "engine/scene/prefab.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"

namespace Tavol::Common {
namespace {

// Accepts null so that a template without some label still works; callers pass their label
// pointers unchecked.
void SetText(Engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Finds the label by the object name "text" anywhere below the button. Null comes back for a
// missing button, a missing child or a child without a Text, and SetText takes all three.
Engine::Text* LabelOf(Engine::Button* button) {
    if (!button) return nullptr;
    Engine::GameObject* label = CommonProfilerTestPanel::FindChildByName(button->GetGameObject(), "text");
    return label ? label->GetComponent<Engine::Text>() : nullptr;
}

std::string OnOff(const char* name, bool on) { return std::string(name) + (on ? "(on)" : "(off)"); }

Engine::Renderer* CurrentRenderer() {
    Engine::RenderSystem* rs = Engine::RenderSystem::Current();
    return rs ? &rs->GetRenderer() : nullptr;
}

// Gives an empty name when no app is running, which Awake then treats like any scene other than
// the garage.
std::string ActiveSceneName() {
    Engine::App* app = Engine::App::TryCurrent();
    return app ? app->Scenes().ActiveScene().Name() : std::string();
}

// Tests the object itself before its children, unlike FindChildByName, so a tagged root is found
// too.
Engine::GameObject* FindTagBelow(Engine::GameObject& object, std::string_view tag) {
    if (object.Tag() == tag) return &object;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (Engine::GameObject* found = FindTagBelow(*object.Child(i), tag)) return found;
    }
    return nullptr;
}

}  // namespace

// One object for the whole program, made on first use. It outlives the panel, so a panel opened
// later shows the flags as they were left.
MainCameraEffects& MainCameraEffects::Current() {
    static MainCameraEffects effects;
    return effects;
}

// The parent's own name is not tested. When several objects share the name, the first in the walk
// wins, even if a later one lies nearer to the parent.
Engine::GameObject* CommonProfilerTestPanel::FindChildByName(Engine::GameObject& parent, std::string_view name) {
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        Engine::GameObject* child = parent.Child(i);
        if (child->Name() == name) return child;
        if (Engine::GameObject* found = FindChildByName(*child, name)) return found;
    }
    return nullptr;
}

// Roots are searched one after the other, each with its whole subtree, so a deep match under an
// early root comes before a later root that has the tag itself.
Engine::GameObject* CommonProfilerTestPanel::FindWithTag(std::string_view tag) {
    Engine::App* app = Engine::App::TryCurrent();
    if (!app) return nullptr;
    for (Engine::GameObject* root : app->Scenes().ActiveScene().Roots()) {
        if (Engine::GameObject* found = FindTagBelow(*root, tag)) return found;
    }
    return nullptr;
}

// A missing button is passed over. The handler captures this panel's address, so its subscription
// is kept in the panel's own list and is held no longer than the panel.
void CommonProfilerTestPanel::Bind(Engine::Button* button, void (CommonProfilerTestPanel::*handler)()) {
    if (button) mBindings.push_back(button->onClick.Add([this, handler] { (this->*handler)(); }));
}

// Scene objects are looked up once, here; a vehicle or house created later is not picked up by
// this panel.
void CommonProfilerTestPanel::Awake() {
    const bool inTruck = ActiveSceneName() == kTruckScene;
    if (inTruck) {
        CarObj = FindWithTag("Car");
        HouseObj = FindWithTag("warehouse");
        // Searched below the vehicle alone, so without a vehicle there is no shadow object and its
        // button does nothing.
        if (CarObj) CarShadowObj = FindChildByName(*CarObj, "Truck1_head_shadow");
        BtnCarTxt = LabelOf(BtnCar);
        BtnHourseTxt = LabelOf(BtnHouse);
        BtnCarShadowTxt = LabelOf(BtnCarShadow);
        BtnProcessingTxt = LabelOf(BtnProcessing);
        BtnAntialiasingTxt = LabelOf(BtnAntialiasing);
        Bind(BtnCar, &CommonProfilerTestPanel::ClickCar);
        Bind(BtnHouse, &CommonProfilerTestPanel::ClickHouse);
        Bind(BtnCarShadow, &CommonProfilerTestPanel::ClickCarShadow);
        Bind(BtnProcessing, &CommonProfilerTestPanel::ClickProcessing);
        Bind(BtnAntialiasing, &CommonProfilerTestPanel::ClickAntialiasing);
        Bind(BtnFrameLimit, &CommonProfilerTestPanel::ClickFrameLimit);
        if (SliderRenderScale)
            mBindings.push_back(SliderRenderScale->onValueChanged.Add([this](float v) { OnRenderScaleValueChg(v); }));
    }
    Bind(BtnControl, &CommonProfilerTestPanel::ClickControl);
    if (!inTruck) {
        for (Engine::Button* b : {BtnCar, BtnHouse, BtnCarShadow, BtnProcessing, BtnAntialiasing, BtnFrameLimit})
            if (b) b->GetGameObject().SetActive(false);
        if (SliderRenderScale) {
            // Hides the slider's parent rather than the slider, so whatever shares that parent
            // disappears with it.
            if (Engine::GameObject* parent = SliderRenderScale->GetGameObject().Parent()) parent->SetActive(false);
        }
        return;
    }
    // The labels start from the real state, because an earlier panel may have left an object
    // switched off. A button whose object was not found keeps the template's text.
    if (CarObj) SetText(BtnCarTxt, OnOff("Car", CarObj->ActiveSelf()));
    if (HouseObj) SetText(BtnHourseTxt, OnOff("House", HouseObj->ActiveSelf()));
    if (CarShadowObj) SetText(BtnCarShadowTxt, OnOff("Car Shadow", CarShadowObj->ActiveSelf()));
    const MainCameraEffects& effects = MainCameraEffects::Current();
    SetText(BtnProcessingTxt, OnOff("Processing", effects.renderPostProcessing));
    SetText(BtnAntialiasingTxt,
            OnOff("Antializasing", effects.antialiasing != MainCameraEffects::AntialiasingMode::None));
    if (SliderRenderScale) {
        // The change handler is already bound at this point. Setting the value without notice
        // keeps this first read from being sent back to the renderer as a change.
        if (Engine::Renderer* renderer = CurrentRenderer()) SliderRenderScale->SetValueWithoutNotify(renderer->RenderScale());
        char buffer[64];
        // Reads the value back from the slider, so the text agrees with the handle even without a
        // renderer. %g drops trailing zeros: 0.75 shows as RenderScale(0.75) and 1 as
        // RenderScale(1).
        std::snprintf(buffer, sizeof buffer, "RenderScale(%g)", static_cast<double>(SliderRenderScale->Value()));
        SetText(TxtRenderScale, buffer);
    }
}

// Flips the object's own flag, not its effective state: under an inactive parent the label can
// read "(on)" while nothing is drawn.
void CommonProfilerTestPanel::ClickCar() {
    if (!CarObj) return;
    CarObj->SetActive(!CarObj->ActiveSelf());
    SetText(BtnCarTxt, OnOff("Car", CarObj->ActiveSelf()));
}

void CommonProfilerTestPanel::ClickHouse() {
    if (!HouseObj) return;
    HouseObj->SetActive(!HouseObj->ActiveSelf());
    SetText(BtnHourseTxt, OnOff("House", HouseObj->ActiveSelf()));
}

void CommonProfilerTestPanel::ClickCarShadow() {
    if (!CarShadowObj) return;
    CarShadowObj->SetActive(!CarShadowObj->ActiveSelf());
    SetText(BtnCarShadowTxt, OnOff("Car Shadow", CarShadowObj->ActiveSelf()));
}

// Changes the shared flag and the label; nothing is sent to the renderer from here.
void CommonProfilerTestPanel::ClickProcessing() {
    MainCameraEffects& effects = MainCameraEffects::Current();
    effects.renderPostProcessing = !effects.renderPostProcessing;
    SetText(BtnProcessingTxt, OnOff("Processing", effects.renderPostProcessing));
}

void CommonProfilerTestPanel::ClickAntialiasing() {
    MainCameraEffects& effects = MainCameraEffects::Current();
    using Mode = MainCameraEffects::AntialiasingMode;
    effects.antialiasing = effects.antialiasing == Mode::None ? Mode::FastApproximateAntialiasing : Mode::None;
    SetText(BtnAntialiasingTxt, OnOff("Antializasing", effects.antialiasing != Mode::None));
}

void CommonProfilerTestPanel::ClickFrameLimit() {
    // Any rate other than 30 goes to 30 first, so from 60 the clicks give 30, 60, 30, and from 120
    // they give 30, 60, 30 as well.
    Engine::Application::SetTargetFrameRate(Engine::Application::TargetFrameRate() == 30 ? 60 : 30);
}

// The text is updated before the renderer is looked up, so it follows the slider even when there
// is no renderer.
void CommonProfilerTestPanel::OnRenderScaleValueChg(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "RenderScale(%g)", static_cast<double>(value));
    SetText(TxtRenderScale, buffer);
    if (Engine::Renderer* renderer = CurrentRenderer()) renderer->SetRenderScale(value);
}

// Destroys the object that carries this component, not just the component.
void CommonProfilerTestPanel::OnClickClose() { Engine::Destroy(&GetGameObject()); }

void RegisterProfilerTestPanelType() {
    // Later calls do nothing, so each user of the panel can register it without knowing whether
    // another already has.
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::RegisterComponentType<CommonProfilerTestPanel>(
            "CommonProfilerTestPanel", [](CommonProfilerTestPanel& c, Engine::PropertyReader& p) {
                // Each key is spelled like the field it fills. A renamed key in the template
                // leaves its field null, and the panel then works without that widget.
                DevTools::ReadRefInto(p, "BtnCar", c.BtnCar);
                DevTools::ReadRefInto(p, "BtnHouse", c.BtnHouse);
                DevTools::ReadRefInto(p, "BtnHalfHouse", c.BtnHalfHouse);
                DevTools::ReadRefInto(p, "BtnGarage", c.BtnGarage);
                DevTools::ReadRefInto(p, "BtnContent", c.BtnContent);
                DevTools::ReadRefInto(p, "BtnCarShadow", c.BtnCarShadow);
                DevTools::ReadRefInto(p, "BtnProcessing", c.BtnProcessing);
                DevTools::ReadRefInto(p, "BtnAntialiasing", c.BtnAntialiasing);
                DevTools::ReadRefInto(p, "BtnFrameLimit", c.BtnFrameLimit);
                DevTools::ReadRefInto(p, "TxtRenderScale", c.TxtRenderScale);
                DevTools::ReadRefInto(p, "SliderRenderScale", c.SliderRenderScale);
                DevTools::ReadRefInto(p, "InputField", c.InputField);
                DevTools::ReadRefInto(p, "BtnControl", c.BtnControl);
                // The close callbacks hold a handle instead of the panel's address and look it up
                // at each use, so a call that comes after the panel is gone does nothing. The
                // close button is wired here and not in Awake, and so has no field of its own for
                // the button.
                Engine::Handle<CommonProfilerTestPanel> self(&c);
                p.ReadReference("BtnClose", std::function<void(Engine::Button&)>([self](Engine::Button& b) {
                    if (CommonProfilerTestPanel* panel = self.Get())
                        panel->mCloseClick = b.onClick.Add([self] {
                            if (CommonProfilerTestPanel* q = self.Get()) q->OnClickClose();
                        });
                }));
            });
    });
}

}  // namespace Tavol::Common
