#pragma once
// Selectable: the base of the widgets a player presses. It is interactable
// when its own switch is on and every canvas group above it allows it; its
// target graphic is tinted by state (normal, highlighted, pressed, disabled)
// when the colour transition is on. Button raises onClick on a click.
#include "engine/scene/game_object.h"
#include "engine/ui/pointer_events.h"
#include "engine/render/render_types.h"
#include "engine/scene/subscription.h"

namespace Engine {

class Graphic;

struct ColorBlock {
    Color normal = kWhite;
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class Transition { None, ColorTint };

class Selectable : public Component,
                   public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
public:
    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool on);
    // Its own switch and the groups above it.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool IsPressed() const { return mPressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }  // groups above may change at any time
    void ApplyTint();

private:
    Handle<Graphic> mTarget;
    bool mInteractable = true;
    bool mPressed = false;
    bool mHovered = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    CallbackList<> onClick;
    // A click from the player (ignored while not interactable).
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace Engine
