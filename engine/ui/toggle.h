#pragma once
// Toggle: a switch the player flips by clicking. Its graphic (the check mark)
// is shown while it is on. onValueChanged runs on every change, from a click
// or from SetIsOn; SetIsOnWithoutNotify changes it silently.
#include "engine/ui/button.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return mIsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Shown (active) while on.
    void SetGraphic(GameObject* checkMark);
    CallbackList<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;

private:
    void ShowState();
    Handle<GameObject> mGraphic;
    bool mIsOn = false;
};

}  // namespace Engine
