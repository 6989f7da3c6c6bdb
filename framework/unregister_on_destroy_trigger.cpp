/*
 * Keeps registration handles on a scene object's component and unregisters them in the order they
 * were added. The engine's destroy call and the destructor drain the same list, so whichever runs
 * second finds only handles added in between.
 */
#include "framework/unregister_on_destroy_trigger.h"

#include <algorithm>

namespace Tavol::Framework {

UnRegisterOnDestroyTrigger::~UnRegisterOnDestroyTrigger() { UnRegisterAllNow(); }

void UnRegisterOnDestroyTrigger::AddUnRegister(UnRegisterHandle handle) {
    if (handle) mUnRegisters.push_back(std::move(handle));
}

UnRegisterHandle UnRegisterOnDestroyTrigger::RemoveUnRegister(const IUnRegister* registration) {
    auto found = std::find_if(mUnRegisters.begin(), mUnRegisters.end(),
                              [registration](const UnRegisterHandle& h) { return h.Get() == registration; });
    if (!registration || found == mUnRegisters.end()) return {};
    // Moved out before the erase, which would otherwise destroy the handle and so end the
    // registration the caller asked to keep.
    UnRegisterHandle taken = std::move(*found);
    mUnRegisters.erase(found);
    return taken;
}

void UnRegisterOnDestroyTrigger::OnDestroy() { UnRegisterAllNow(); }

void UnRegisterOnDestroyTrigger::UnRegisterAllNow() {
    // Taken out first: an unregister may run code that adds or removes handles.
    std::vector<UnRegisterHandle> handles = std::move(mUnRegisters);
    mUnRegisters.clear();
    for (UnRegisterHandle& handle : handles) handle.UnRegister();
}

IUnRegister* UnRegisterWhenSceneObjectDestroyed(UnRegisterHandle handle, Engine::GameObject& object) {
    auto* trigger = object.GetComponent<UnRegisterOnDestroyTrigger>();
    if (!trigger) trigger = object.AddComponent<UnRegisterOnDestroyTrigger>();
    // Read first, because the next line moves the handle into the trigger.
    IUnRegister* registration = handle.Get();
    trigger->AddUnRegister(std::move(handle));
    return registration;
}

}  // namespace Tavol::Framework
