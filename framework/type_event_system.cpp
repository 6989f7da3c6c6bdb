#include "framework/type_event_system.h"

namespace Tavol::Framework {

TypeEventSystem& TypeEventSystem::Global() {
    static TypeEventSystem global;
    return global;
}

void AddToUnregisterList(UnRegisterHandle handle, IUnRegisterList& owner) {
    owner.UnregisterList().push_back(std::move(handle));
}

void UnRegisterAll(IUnRegisterList& owner) {
    // Taken off the list first: an unregister may add to the list, and what it
    // adds belongs to the owner's next round.
    std::vector<UnRegisterHandle> handles;
    handles.swap(owner.UnregisterList());
    for (UnRegisterHandle& handle : handles) handle.UnRegister();
}

}  // namespace Tavol::Framework
