/*
 * Attaches click handlers to an object through a trigger component fetched or added on demand, so
 * that handlers registered on one object share one trigger and its event.
 */
#include "ui/widgets/on_pointer_click_event_trigger.h"

#include "framework/scene_object_extension.h"

namespace Tavol::Common::OnPointerClickEventTriggerExtension {

Framework::UnRegisterHandle OnPointerClickEvent(Engine::GameObject& target,
                                                Framework::EasyEvent<Engine::PointerEventData&>::Handler handler) {
    auto* trigger = Framework::GetOrAddComponent<OnPointerClickEventTrigger>(target);
    return trigger->OnPointerClickEvent.Register(std::move(handler));
}

Framework::UnRegisterHandle OnPointerClickEvent(Engine::Component& target,
                                                Framework::EasyEvent<Engine::PointerEventData&>::Handler handler) {
    // The handler is tied to the component's object, so it hears clicks on the object as a whole.
    return OnPointerClickEvent(target.GetGameObject(), std::move(handler));
}

}  // namespace Tavol::Common::OnPointerClickEventTriggerExtension
