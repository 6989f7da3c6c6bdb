/*
 * Turns pointer events into pressed and hovered flags, and those flags with the interactable state
 * into one tint on the target graphic. The handlers change a flag and call ApplyTint, which works
 * the tint out afresh, so a repeated call does no harm.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine {

void Selectable::SetInteractable(bool on) {
    mInteractable = on;
    if (!on) mPressed = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const { return mInteractable && GroupStateOf(GetGameObject()).interactable; }

Graphic* Selectable::TargetGraphic() const { return mTarget.Get(); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // ApplyTint reaches only the current target, so the old graphic must get white back here or it
    // would keep its last state colour.
    if (Graphic* old = mTarget.Get()) old->SetTint(kWhite);
    mTarget = graphic;
    ApplyTint();
}

void Selectable::Awake() {
    if (!mTarget.IsAlive()) mTarget = GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    mPressed = false;
    mHovered = false;
    if (Graphic* g = mTarget.Get()) g->SetTint(kWhite);
}

void Selectable::ApplyTint() {
    Graphic* g = mTarget.Get();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->SetTint(kWhite);
        return;
    }
    // The order is the priority: a hovered widget that is disabled shows the disabled colour.
    if (!IsInteractable()) g->SetTint(colors.disabled);
    else if (mPressed) g->SetTint(colors.pressed);
    else if (mHovered) g->SetTint(colors.highlighted);
    else g->SetTint(colors.normal);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    mPressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    mPressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    mHovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    mHovered = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
