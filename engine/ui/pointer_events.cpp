#include "engine/ui/pointer_events.h"

namespace Engine {

Subscription EventTrigger::AddListener(PointerEventType type, Listener listener) {
    return mLists[static_cast<size_t>(type)].Add(std::move(listener));
}

bool EventTrigger::WantsPointerEvent(PointerEventType type) const {
    auto has = [this](PointerEventType t) { return !mLists[static_cast<size_t>(t)].Empty(); };
    switch (type) {
        // A drag is claimed as a whole, so the end reaches whoever saw the beginning.
        case PointerEventType::BeginDrag:
        case PointerEventType::Drag:
        case PointerEventType::EndDrag:
            return has(PointerEventType::BeginDrag) || has(PointerEventType::Drag) || has(PointerEventType::EndDrag);
        default: return has(type);
    }
}

void EventTrigger::Raise(PointerEventType type, PointerEventData& e) { mLists[static_cast<size_t>(type)].Invoke(e); }

}  // namespace Engine
