#pragma once
// Shows the in-level background while a level is being played. The scene
// that holds it hands over the game-data model's "is gaming" flag with
// Watch (the model lives in a layer above this one); each change of the flag
// then switches Bg_Game on or off. The flag's value at registration is not
// applied: the scene's own state of Bg_Game stands until the first change.
// The listener goes away with the component's scene object.
#include "engine/scene/game_object.h"
#include "framework/bindable_property.h"

namespace Tavol::Common {

class BgDisplay : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> Bg_Game;

    void Watch(Framework::IReadonlyBindableProperty<bool>& isGaming);

private:
    void OnGamingChanged(const bool& gaming);
};

}  // namespace Tavol::Common
