#include "framework/unregister_on_destroy_trigger.h"

#include <vector>

namespace Tavol::Framework {

UnRegisterOnDestroyTrigger::~UnRegisterOnDestroyTrigger() { UnRegisterAllNow(); }

void UnRegisterOnDestroyTrigger::AddUnRegister(const UnRegisterHandle& handle) {
    if (handle) mUnRegisters.insert(handle);
}

void UnRegisterOnDestroyTrigger::RemoveUnRegister(const UnRegisterHandle& handle) { mUnRegisters.erase(handle); }

void UnRegisterOnDestroyTrigger::OnDestroy() { UnRegisterAllNow(); }

void UnRegisterOnDestroyTrigger::UnRegisterAllNow() {
    // Taken out first: an unregister may run code that adds or removes handles.
    std::vector<UnRegisterHandle> handles(mUnRegisters.begin(), mUnRegisters.end());
    mUnRegisters.clear();
    for (const UnRegisterHandle& handle : handles) handle->UnRegister();
}

UnRegisterHandle UnRegisterWhenSceneObjectDestroyed(const UnRegisterHandle& handle, Engine::GameObject& object) {
    auto* trigger = object.GetComponent<UnRegisterOnDestroyTrigger>();
    if (!trigger) trigger = object.AddComponent<UnRegisterOnDestroyTrigger>();
    trigger->AddUnRegister(handle);
    return handle;
}

}  // namespace Tavol::Framework
