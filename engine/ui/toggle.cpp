/*
 * Keeps an on/off flag and mirrors it onto the check mark's active state before listeners are
 * told.
 */
#include "engine/ui/toggle.h"


namespace Engine {

void Toggle::SetIsOn(bool on) {
    if (mIsOn == on) return;
    mIsOn = on;
    ShowState();
    onValueChanged.Invoke(on);
}

// ShowState runs even if the flag is unchanged, bringing the graphic back in line.
void Toggle::SetIsOnWithoutNotify(bool on) {
    mIsOn = on;
    ShowState();
}

void Toggle::SetGraphic(GameObject* checkMark) {
    mGraphic = checkMark;
    ShowState();
}

void Toggle::ShowState() {
    if (GameObject* g = mGraphic.Get()) g->SetActive(mIsOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!mIsOn);
}

}  // namespace Engine
