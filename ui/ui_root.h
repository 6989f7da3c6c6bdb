#pragma once
// The one canvas root every panel lives under. It holds a container per
// panel layer (stacked in ascending layer order, so a higher layer always
// draws above a lower one), a container where features park inactive objects,
// the full-screen click-block mask with its counter, and the roller door: the
// curtain that drops before a scene or vehicle switch and rises afterwards.
//
// The root is built from the built-in template "UIRoot" on first use and
// survives scene switches. Frame-loop only.
#include <array>
#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/anim/tween.h"
#include "ui/ui_kit_types.h"

namespace Engine {
class Camera;
class Canvas;
class CanvasScaler;
}  // namespace Engine

namespace Tavol::Framework {

class UIPanel;
class RollerDoorPanel;

// Creates the door under its container on first use and forwards to it.
class RollerDoorComponent : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> root;  // where the door is built

    // Drops the door over the screen; onComplete runs when it is down. Without
    // a door template the callback still runs (at once, the failure logged),
    // so nothing waits behind a curtain that cannot be shown.
    void Close(std::function<void()> onComplete);
    // Raises the door; onComplete (may be empty) runs when it is up.
    void Open(std::function<void()> onComplete);

    RollerDoorPanel* Door() const;

private:
    bool LoadRollerDoor();

    Engine::Handle<Engine::GameObject> mRollerDoor;
};

// On the door's template: the moving node and its two looks.
class RollerDoorPanel : public Engine::Component {
public:
    static constexpr float OpenDuration = 0.5f;
    static constexpr float CloseDuration = 0.35f;
    static constexpr float CloseCallbackDelay = 0.45f;

    Engine::Handle<Engine::GameObject> root;  // the moving door node
    Engine::Handle<Engine::GameObject> doorLight;
    Engine::Handle<Engine::GameObject> doorVague;

    // Shows the door node and drops it; raises it and puts it away (inactive)
    // once it is up.
    void Close(std::function<void()> onComplete);
    void Open(std::function<void()> onComplete);
    // Shows the blurred look when true, else the lit one; never both.
    void SetDoorIsVague(bool isVague);

private:
    float RaisedY() const;
    // Runs fn after `seconds` of unscaled time, bound to the door's object
    // (not the moving node, so stopping the node's tweens leaves it running).
    void AfterRealtime(float seconds, std::function<void()> fn);
};

class UIRoot : public Engine::Component {
public:
    // The live root: the one remembered, else one found in the loaded scenes,
    // else one built from the "UIRoot" template (which survives scene loads).
    // Null, logged, when the template cannot be had.
    static UIRoot* Instance();
    static Engine::Camera* UICamera();

    // --- Layers
    // Parents the panel into its layer's container as its last child; a value
    // outside the enumeration leaves it where it is.
    void SetLevelOfPanel(UILevel level, UIPanel& panel);
    Engine::GameObject* LevelContainer(UILevel level) const;

    // --- Click blocking
    // Adds delta to the counter (never below 0), shows the mask while it is
    // above 0, and schedules the safety release `duration` seconds of game
    // (scaled) time after this change.
    void ChangeBlockClickCount(int delta, int duration = 4);
    int GetCurBlockClickCount() const { return mBlockClickCount; }
    // The safety release: counter to 0, mask hidden.
    void DelayInActiveBlock();

    // --- Canvas settings (the template gives them; no game code changes them)
    void SetResolution(int width, int height, float matchOnWidthOrHeight);
    glm::vec2 GetResolution() const;
    float GetMatchOrWidthOrHeight() const;
    void ScreenSpaceOverlayRenderMode();
    void ScreenSpaceCameraRenderMode();

    // --- Set by the template
    std::array<Engine::Handle<Engine::GameObject>, 16> Levels;  // in kAllUILevels order
    Engine::Handle<Engine::GameObject> ObjectPool;
    Engine::Handle<Engine::GameObject> BlockClickMask;
    Engine::Handle<RollerDoorComponent> RollerDoor;

protected:
    void Awake() override;

private:
    Engine::Canvas* GetCanvas() const;
    Engine::CanvasScaler* GetScaler() const;

    int mBlockClickCount = 0;
    Engine::Tween mPendingRelease;
    static Engine::Handle<UIRoot> mInstance;
};

// Template names of the root, door and effect components.
void RegisterUIKitComponentTypes();

}  // namespace Tavol::Framework
