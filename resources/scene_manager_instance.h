#pragma once
// Switches between the game's scenes ("GameStart", "Truck", "Game") with the
// engine's asynchronous loads and calls the caller back once the new scene is
// active. It also completes the one load start-up prepares ahead: the garage
// scene, loaded while the loading screen runs and held at 0.9 until start-up
// hands it over here and asks for the switch.
//
// A scene singleton on an object that survives switches, so its routines keep
// running across them. Callers close the roller door, switch, and open the
// door in the callback; every switch therefore calls back exactly once, also
// when there is nothing to load (the scene is already active) or the scene
// does not exist (both logged), so no caller waits behind a closed door.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/routine.h"
#include "engine/scene/scene.h"
#include "framework/scene_singleton.h"

namespace Tavol::Common {

class SceneManagerInstance final : public Tavol::Framework::SceneSingleton<SceneManagerInstance> {
public:
    using Callback = std::function<void()>;

    // --- Switching (every loaded scene is replaced) ---
    // The callback runs on the frame loop once the scene is active; at once
    // when the scene is already active or unknown.
    void SwitchSceneAsync(const std::string& sceneName, Callback onComplete);
    // The same switch; the engine keeps a single active scene, so there is no
    // separate unload step before the load.
    void SwitchSceneWithUnload(const std::string& sceneName, Callback onComplete);
    // Loads the scene at once (at the end of the frame when asked during one)
    // unless it is already the active scene.
    void SwitchScene(const std::string& sceneName);

    // --- Start-up's held garage load ---
    // Used by the first switch to "Truck", which lets it activate; later
    // switches to "Truck" load the scene anew.
    void SetTruckSceneAsyncOperation(std::shared_ptr<Engine::SceneLoadOperation> operation);
    const std::shared_ptr<Engine::SceneLoadOperation>& TruckSceneOperation() const { return mTruckScene; }

    // --- Helpers ---
    // UTC milliseconds since 1970-01-01 00:00:00 UTC, from the engine clock.
    static int64_t GetCurrentTimestamp();
    void RemoveCurSceneUIForms() {}

private:
    Engine::Routine LoadRoutine(std::string sceneName);
    Engine::Routine UnloadThenLoadRoutine(std::string sceneName);
    void CallBack();

    Callback mSceneSwitchOnComplete;
    std::shared_ptr<Engine::SceneLoadOperation> mTruckScene;
};

}  // namespace Tavol::Common
