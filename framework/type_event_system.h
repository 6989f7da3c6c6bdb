#pragma once
// The event bus: plain event records sent by their type to the handlers
// registered for exactly that type (a handler for a base type does not receive
// a derived record). Delivery is a synchronous fan-out in registration order;
// the sender continues once every handler has run. The architecture owns one
// bus and forwards SendEvent / RegisterEvent / UnRegisterEvent to it.
//
// Owner-bound unregistering: a registration's handle unregisters when it is
// destroyed, so an owner keeps it as a member; it can also be put on an owner's
// IUnRegisterList (emptied by the owner with UnRegisterAll), or tied to a scene
// object with UnRegisterWhenSceneObjectDestroyed (unregister_on_destroy_trigger.h).
#include <concepts>
#include <vector>

#include "framework/easy_event.h"

namespace Tavol::Framework {

class TypeEventSystem {
public:
    template <typename T>
    using Handler = EventHandler<const T&>;

    // A bus nothing in the game sends through; the architecture has its own.
    static TypeEventSystem& Global();

    // The first registration for a type creates its event, which then lives as
    // long as the bus.
    template <typename T>
    UnRegisterHandle Register(Handler<T> handler) {
        return mEvents.GetOrAddEvent<EasyEvent<const T&>>().Register(std::move(handler));
    }
    template <typename T, typename C, typename Op>
    UnRegisterHandle Register(C* receiver, Op operation) {
        return Register<T>(Handler<T>(receiver, operation));
    }

    // Removes the last registration equal to the handler; nothing when none.
    template <typename T>
    void UnRegister(const Handler<T>& handler) {
        if (auto* event = mEvents.GetEvent<EasyEvent<const T&>>()) event->UnRegister(handler);
    }
    template <typename T, typename C, typename Op>
    void UnRegister(C* receiver, Op operation) {
        UnRegister<T>(Handler<T>(receiver, operation));
    }

    // Delivers e to the handlers of its static type; nothing when none registered.
    template <typename T>
    void Send(const T& e) {
        if (auto* event = mEvents.GetEvent<EasyEvent<const T&>>()) event->Trigger(e);
    }
    // Constructs the record only when someone is registered for T.
    template <std::default_initializable T>
    void Send() {
        if (auto* event = mEvents.GetEvent<EasyEvent<const T&>>()) {
            const T e{};
            event->Trigger(e);
        }
    }

private:
    EasyEvents mEvents;
};

// An owner that keeps its registrations' handles and empties them itself
// (when it is destroyed or closed).
class IUnRegisterList {
public:
    virtual ~IUnRegisterList() = default;
    virtual std::vector<UnRegisterHandle>& UnregisterList() = 0;
};

// Moves the handle onto the end of the owner's list.
void AddToUnregisterList(UnRegisterHandle handle, IUnRegisterList& owner);
// Unregisters every handle of the owner's list in list order, then empties it.
// Handles added while this runs stay on the list.
void UnRegisterAll(IUnRegisterList& owner);

}  // namespace Tavol::Framework
