#pragma once
// The loading panel of the start-up scene and the consent command it sends.
//
// Loading is built by LoadingScene straight from the built-in template
// "loading/prefab_loading" (not through UIKit) under the AlwayTop container
// of the panel root. Besides its own consent controls (start button, consent
// toggle, hint, the privacy and terms links) it carries the progress bar and
// the download text that LoadingScene drives, so the start-up scene needs no
// objects of its own for them. The panel is destroyed by CloseLoading after
// its fade; the loading canvas behind it stays.
//
// Frame-loop only.
#include <functional>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/subscription.h"
#include "engine/ui/toggle.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

// Stores the player's consent to the privacy terms (always true).
class AgreePrivacyCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class Loading : public Tavol::Framework::UIPanel {
public:
    static constexpr const char* kTemplatePath = "loading/prefab_loading";

    // --- Consent
    // Shows the start button and the consent toggle; action runs once the
    // player has consented.
    void CheckPrivacy(std::function<void()> action);
    // Toggle off: shows the hint only. Toggle on: hides the controls, stores
    // the consent and runs the kept action.
    void OnClickStart();
    void OnClickTog();
    void OnClickPrivacy();
    void OnClickTermsOfService();

    // --- Closing
    // Fades the panel's group to 0 in 0.3 s, then runs action (may be empty)
    // and destroys the panel's object. Without a group the fade is skipped.
    void CloseLoading(std::function<void()> action);

    // Where the consent command goes; set by whoever builds the panel.
    Tavol::Framework::IArchitecture* architecture = nullptr;

    // --- Set by the template
    Engine::Handle<Engine::GameObject> Start;
    Engine::Handle<Engine::Toggle> Toggle;
    Engine::Handle<Engine::GameObject> Tip;
    Engine::Handle<Engine::Button> BtnPrivacy;
    Engine::Handle<Engine::Button> BtnTerms;
    Engine::Handle<Engine::GameObject> ProgressObj;
    Engine::Handle<Engine::RectTransform> ProgressFgRect;
    Engine::Handle<Engine::Text> ProgressText;
    Engine::Handle<Engine::Text> text_download;

    std::function<void()> callBack;

protected:
    void Awake() override;

private:
    Engine::Subscription mStartClick;
    Engine::Subscription mToggleChange;
    Engine::Subscription mPrivacyClick;
    Engine::Subscription mTermsClick;
    Engine::Tween mFade;
};

// Makes "Loading" known to templates (idempotent).
void RegisterLoadingTypes();

}  // namespace Tavol::Common
