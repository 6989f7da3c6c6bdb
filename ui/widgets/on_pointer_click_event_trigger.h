#pragma once
// OnPointerClickEventTrigger: turns pointer clicks on its object into an
// event that code registers on, so a panel can listen for taps on any image
// without a button. OnPointerClickEventTriggerExtension::OnPointerClickEvent
// adds the trigger on demand and registers in one call.
#include "engine/scene/game_object.h"
#include "engine/ui/pointer_events.h"
#include "framework/easy_event.h"

namespace Tavol::Common {

class OnPointerClickEventTrigger : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Framework::EasyEvent<Engine::PointerEventData&> OnPointerClickEvent;

    void OnPointerClick(Engine::PointerEventData& e) override { OnPointerClickEvent.Trigger(e); }
};

namespace OnPointerClickEventTriggerExtension {

// Registers handler for clicks on target's object (adding the trigger when it
// has none); the handle removes it.
Framework::UnRegisterHandle OnPointerClickEvent(Engine::GameObject& target,
                                                Framework::EasyEvent<Engine::PointerEventData&>::Handler handler);
Framework::UnRegisterHandle OnPointerClickEvent(Engine::Component& target,
                                                Framework::EasyEvent<Engine::PointerEventData&>::Handler handler);

}  // namespace OnPointerClickEventTriggerExtension

}  // namespace Tavol::Common
