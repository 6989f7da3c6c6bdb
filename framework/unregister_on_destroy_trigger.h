#pragma once
// Ties event and property registrations to a scene object's life: the handles
// given to UnRegisterWhenSceneObjectDestroyed are unregistered when the object
// is destroyed (also when its scene is unloaded), so a component's handlers
// never outlive it. An object carries at most one trigger, added on demand.
//
//     UnRegisterWhenSceneObjectDestroyed(
//         RegisterEvent<CoinsChangedEvent>(this, &CoinWidget::OnCoinsChanged), GetGameObject());
//
// The handles go when the trigger is destroyed or freed, whichever comes
// first: freeing also covers an object that was never active (the engine calls
// OnDestroy only on components that woke up), which would otherwise leave
// handlers pointing into freed components.
#include <unordered_set>

#include "engine/game_object.h"
#include "framework/easy_event.h"

namespace Tavol::Framework {

class UnRegisterOnDestroyTrigger : public Engine::Component {
public:
    UnRegisterOnDestroyTrigger() = default;
    ~UnRegisterOnDestroyTrigger() override;

    // Adding a handle already held keeps one copy.
    void AddUnRegister(const UnRegisterHandle& handle);
    void RemoveUnRegister(const UnRegisterHandle& handle);
    size_t Count() const { return mUnRegisters.size(); }

protected:
    void OnDestroy() override;

private:
    void UnRegisterAllNow();

    std::unordered_set<UnRegisterHandle> mUnRegisters;
};

// Adds the handle to the object's trigger (adding the trigger when the object
// has none) and returns the same handle, so the call can wrap a registration.
UnRegisterHandle UnRegisterWhenSceneObjectDestroyed(const UnRegisterHandle& handle, Engine::GameObject& object);

}  // namespace Tavol::Framework
