#include "resources/scene_manager_instance.h"

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "framework/log_utils.h"
#include "resources/resource_paths.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

constexpr float kHeldProgress = 0.9f;

std::string ActiveSceneName() { return Engine::Scenes().ActiveScene().Name(); }

}  // namespace

void SceneManagerInstance::SwitchSceneAsync(const std::string& sceneName, Callback onComplete) {
    if (ActiveSceneName() == sceneName) {
        // Nothing to load; the caller still waits behind its closed door.
        LogUtils::LogWarning("SwitchSceneAsync: \"" + sceneName + "\" is already the active scene; nothing to load");
        if (onComplete) onComplete();
        return;
    }
    mSceneSwitchOnComplete = std::move(onComplete);
    StartRoutine(LoadRoutine(sceneName));
}

void SceneManagerInstance::SwitchSceneWithUnload(const std::string& sceneName, Callback onComplete) {
    mSceneSwitchOnComplete = std::move(onComplete);
    StartRoutine(UnloadThenLoadRoutine(sceneName));
}

void SceneManagerInstance::SwitchScene(const std::string& sceneName) {
    if (ActiveSceneName() == sceneName) return;
    Engine::Scenes().Load(sceneName);
}

void SceneManagerInstance::SetTruckSceneAsyncOperation(std::shared_ptr<Engine::SceneLoadOperation> operation) {
    mTruckScene = std::move(operation);
}

int64_t SceneManagerInstance::GetCurrentTimestamp() { return Engine::GetClock().UtcMillis(); }

void SceneManagerInstance::CallBack() {
    // A copy: the callback may start the next switch, which replaces the stored one.
    Callback callback = mSceneSwitchOnComplete;
    if (callback) callback();
}

// The waits are named objects, not temporaries of the co_await: GCC 12 may
// destroy a capturing lambda inside a co_await operand twice.
Engine::Routine SceneManagerInstance::LoadRoutine(std::string sceneName) {
    if (mTruckScene && sceneName == SceneRes::Truck) {
        std::shared_ptr<Engine::SceneLoadOperation> held = mTruckScene;
        if (held->Progress() < kHeldProgress) {
            Engine::WaitUntil wait1([held] { return held->Progress() >= kHeldProgress; });
            co_await wait1;
        }
        held->SetAllowSceneActivation(true);
        Engine::WaitUntil wait2([held] { return held->IsDone(); });
        co_await wait2;
        mTruckScene.reset();
        CallBack();
        co_return;
    }
    std::shared_ptr<Engine::SceneLoadOperation> op = Engine::Scenes().LoadAsync(sceneName);
    if (!op) {
        LogUtils::LogError("SwitchSceneAsync: no scene named \"" + sceneName + "\"; calling back without a switch");
        CallBack();
        co_return;
    }
    Engine::WaitUntil wait3([op] { return op->IsDone(); });
    co_await wait3;
    CallBack();
}

Engine::Routine SceneManagerInstance::UnloadThenLoadRoutine(std::string sceneName) {
    // Unloading the active scene on its own would leave no scene at all, which
    // the engine refuses; the load that follows replaces it anyway.
    co_await LoadRoutine(std::move(sceneName));
}

}  // namespace Tavol::Common
