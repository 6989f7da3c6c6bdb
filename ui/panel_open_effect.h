#pragma once
// Open and close effects of panels. An effect is a component on the panel's
// object; a template may carry its own (the shop, the season pass, the win
// streak), otherwise the manager adds the one PanelOpenEffectFactory picks
// for the panel's open action at its first open, and it stays for later opens
// and the close. Every effect runs on the engine tweens in scaled time.
//
// Close(callback) signals the end of the close through the callback; some
// effects signal more than once (the scale close ends two fades), and the
// panel acts on the first signal only.
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "ui/ui_kit_types.h"

namespace Engine {
class CanvasGroup;
}

namespace Tavol::Framework {

class IPanelOpenEffect {
public:
    virtual ~IPanelOpenEffect() = default;
    virtual void Open() = 0;
    virtual void Close(std::function<void()> callback) = 0;
};

// The panel object's canvas group, added when it has none.
Engine::CanvasGroup& EnsureCanvasGroup(Engine::GameObject& object);

// Scales the container up from almost nothing while the panel fades in.
class PanelOpenScale : public Engine::Component, public IPanelOpenEffect {
public:
    // The node to scale; the panel's own object when none is set.
    Engine::Handle<Engine::GameObject> Container;

    void Open() override;
    void Close(std::function<void()> callback) override;

private:
    Engine::GameObject& UseContainer();
};

// Fades the whole panel in and out.
class PanelOpenFade : public Engine::Component, public IPanelOpenEffect {
public:
    void Open() override;
    void Close(std::function<void()> callback) override;
};

// No animation: a close ends in the same call.
class PanelOpenNothing : public Engine::Component, public IPanelOpenEffect {
public:
    void Open() override {}
    void Close(std::function<void()> callback) override {
        if (callback) callback();
    }
};

// Quick fade in; at close a fade out while the container grows a little.
class PanelOpenShop : public Engine::Component, public IPanelOpenEffect {
public:
    Engine::Handle<Engine::GameObject> Container;

    void Open() override;
    void Close(std::function<void()> callback) override;
};

// Slides in from the left; closes like the shop.
class PanelOpenWinStreak : public PanelOpenShop {
public:
    void Open() override;
};

class PanelOpenNutsPass : public PanelOpenWinStreak {};

// Fades in while a top view slides down into place from above.
class PanelFadeMove : public Engine::Component, public IPanelOpenEffect {
public:
    Engine::Handle<Engine::GameObject> TopView;
    glm::vec3 posTopStart{0.0f};

    void Open() override;
    void Close(std::function<void()> callback) override;

protected:
    // Raises the top view so that the first open slides it into its place.
    void Awake() override;
};

// Which effect component an open action gets when its template carries none.
class PanelOpenEffectFactory {
public:
    struct EffectKind {
        std::string_view Name;  // the component's class name
        IPanelOpenEffect* (*AddTo)(Engine::GameObject& object);
    };

    static PanelOpenEffectFactory& Instance();
    EffectKind Create(PanelOpenAction type) const;
};

// Template names of the effect components ("PanelOpenScale" with "Container", ...).
void RegisterPanelOpenEffectTypes();

}  // namespace Tavol::Framework
