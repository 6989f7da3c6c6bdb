/*
 * Passes changes of a watched flag on to the background object's active state. Both the component
 * and that object are reached through handles checked on use, so either may be gone.
 */
#include "ui/bg_display.h"

#include "framework/unregister_on_destroy_trigger.h"

namespace Tavol::Common {

void BgDisplay::Watch(Framework::IReadonlyBindableProperty<bool>& isGaming) {
    Engine::Handle<BgDisplay> self(this);
    Framework::UnRegisterWhenSceneObjectDestroyed(isGaming.Register([self](const bool& gaming) {
        if (BgDisplay* display = self.Get()) display->OnGamingChanged(gaming);
    }), GetGameObject());
}

void BgDisplay::OnGamingChanged(const bool& gaming) {
    if (Engine::GameObject* bg = Bg_Game.Get()) bg->SetActive(gaming);
}

}  // namespace Tavol::Common
