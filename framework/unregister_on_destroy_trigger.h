#pragma once
// Ties event and property registrations to a scene object's life: the handles
// given to UnRegisterWhenSceneObjectDestroyed are unregistered when the object
// is destroyed (also when its scene is unloaded), so a component's handlers
// never outlive it. An object carries at most one trigger, added on demand.
//
//     UnRegisterWhenSceneObjectDestroyed(
//         RegisterEvent<CoinsChangedEvent>(this, &CoinWidget::OnCoinsChanged), GetGameObject());
//
// The trigger owns the handles it is given. They go when the trigger is
// destroyed or freed, whichever comes first: freeing also covers an object
// that was never active (the engine calls OnDestroy only on components that
// woke up), which would otherwise leave handlers pointing into freed components.
#include <vector>

#include "engine/scene/game_object.h"
#include "framework/easy_event.h"

namespace Tavol::Framework {

class UnRegisterOnDestroyTrigger : public Engine::Component {
public:
    UnRegisterOnDestroyTrigger() = default;
    ~UnRegisterOnDestroyTrigger() override;

    // Takes the handle over; an empty handle is not kept.
    void AddUnRegister(UnRegisterHandle handle);
    // Gives the registration back to the caller (empty when the trigger does not
    // hold it); the trigger no longer unregisters it.
    UnRegisterHandle RemoveUnRegister(const IUnRegister* registration);
    size_t Count() const { return mUnRegisters.size(); }

protected:
    void OnDestroy() override;

private:
    void UnRegisterAllNow();

    std::vector<UnRegisterHandle> mUnRegisters;
};

// Hands the registration to the object's trigger (adding the trigger when the
// object has none) and returns it, not owned, so the call can wrap a
// registration and the caller can still tell it apart (RemoveUnRegister).
IUnRegister* UnRegisterWhenSceneObjectDestroyed(UnRegisterHandle handle, Engine::GameObject& object);

}  // namespace Tavol::Framework
