#pragma once
// MenuSafeArea: keeps a menu clear of the top inset of the screen (notch,
// status bar). It applies the inset when it starts and again on every
// UpdateSafeArea, which start-up sends once the platform knows the inset.
//
// The inset is always applied to the rectangle the template gave the menu,
// remembered when the component wakes, so a second notice with the same
// inset leaves the menu where the first put it.
//
// The event bus is the game architecture's, reached through ArchitectureLocator
// (start-up installs it before the first menu wakes). Without one the menu still
// applies the inset when it starts and logs that it cannot follow notices.
#include <glm/glm.hpp>

#include "framework/architecture_locator.h"
#include "engine/scene/game_object.h"
#include "framework/architecture.h"
#include "framework/easy_event.h"

namespace Tavol::Common {

// Sent when the top safe inset may have changed.
struct UpdateSafeArea {};

class MenuSafeArea : public Engine::Component, public Framework::ICanRegisterEvent {
public:
    Framework::IArchitecture* GetArchitecture() const override { return Framework::ArchitectureLocator::Get(); }

    // Applies the current inset (CanvasInset) to the template's rectangle.
    void OnUpdateView();
    // The top inset (Platform::GetSafeAreaMaxY, screen pixels) in the units
    // of the canvas `inside` is drawn on: what a menu there comes down by.
    static float CanvasInset(const Engine::GameObject& inside);
    // The same with a given inset in canvas units.
    void ApplyInset(float inset);

protected:
    void Awake() override;
    void Start() override { OnUpdateView(); }
    void OnDestroy() override;

private:
    void OnUpdateSafeArea(const UpdateSafeArea&) { OnUpdateView(); }


    bool mHasTemplate = false;
    glm::vec2 mTemplateAnchoredPosition{0.0f};
    glm::vec2 mTemplateSizeDelta{0.0f};
    float mTemplateWidth = 0;
    Framework::UnRegisterHandle mRegistration;
};

}  // namespace Tavol::Common
