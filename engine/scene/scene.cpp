/*
 * Builds scenes and replaces the active one. Load and LoadAsync both end in SwitchNow, which
 * empties the old scene, installs a new one and runs the registered builder on it. Load gets there
 * directly between frames; during a frame it leaves a name for ApplyPendingLoad, which also moves
 * the asynchronous queue on by one step. The persistent scene is made once with the manager and no
 * switch touches it.
 */
#include "engine/scene/scene.h"

#include "engine/scene/app.h"
#include "engine/scene/game_object.h"
#include "engine/platform/log.h"
#include "engine/scene/usage_error.h"

namespace Engine {

// --- Scene

Scene::Scene(App& app, std::string name, bool persistent)
    : mApp(app), mName(std::move(name)), mPersistent(persistent) {}

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name) {
    // A null parent makes it a root. The scene owns the object; the returned pointer stays good
    // when mRoots grows, because only the unique_ptrs move.
    mRoots.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), *this, nullptr)));
    return mRoots.back().get();
}

GameObject* Scene::Root(size_t index) const { return index < mRoots.size() ? mRoots[index].get() : nullptr; }

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(mRoots.size());
    for (const auto& r : mRoots) out.push_back(r.get());
    return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : mRoots)
        if (r->Name() == name) return r.get();
    return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    // "a/b/c" looks up root "a" and hands "b/c" to it; without a slash the whole path is the
    // root's name. If two roots share a name, only the first is searched.
    const size_t slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

// --- SceneManager

SceneManager::SceneManager(App& app)
    : mApp(app),
      mActive(std::make_unique<Scene>(app, "", false)),
      mPersistent(std::make_unique<Scene>(app, "DontDestroyOnLoad", true)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) {
    for (auto& [n, b] : mBuilders) {
        if (n == name) {
            b = std::move(builder);
            return;
        }
    }
    mBuilders.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) const {
    for (const auto& [n, b] : mBuilders)
        if (n == name) return true;
    return false;
}

bool SceneManager::Load(std::string_view name) {
    if (!IsRegistered(name)) {
        LogError("Load of scene '" + std::string(name) + "': no such scene; register its builder first");
        return false;
    }
    // Checked before InFrame, so a request made inside a switch is refused rather than queued or
    // nested: a nested switch would destroy the scene still being built.
    if (mSwitching) FailUsage("Load of scene '" + std::string(name) +
                              "' while a switch runs (from a builder or OnDestroy); load it from the new scene's Start");
    if (mApp.InFrame()) {
        // One slot: of several loads asked for in a frame, the last name wins.
        mPendingLoad = std::string(name);  // switched in this frame's Destruction phase
        return true;
    }
    SwitchNow(std::string(name));
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (mPendingLoad) {
        // Emptied before the switch, so a builder that throws is not run again by the next frame's
        // call.
        std::string name = std::move(*mPendingLoad);
        mPendingLoad.reset();
        SwitchNow(name);
    }
    // Runs after the plain load, so an asynchronous load finishing in the same call replaces the
    // scene just loaded.
    StepAsyncLoad();
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(std::string_view name) {
    if (!IsRegistered(name)) {
        LogError("LoadAsync of scene '" + std::string(name) + "': no such scene; register its builder first");
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
    mAsyncLoads.push_back(operation);
    return operation;
}

void SceneManager::StepAsyncLoad() {
    if (mAsyncLoads.empty()) return;
    // A shared copy keeps the operation alive after it leaves the list, even if the caller dropped
    // theirs.
    std::shared_ptr<SceneLoadOperation> op = mAsyncLoads.front();
    if (op->mStepsDone < mAsyncLoadFrames) {
        ++op->mStepsDone;
        // With 9 frames the steps give 0.1, 0.2 and so on up to 0.9.
        op->mProgress = 0.9f * static_cast<float>(op->mStepsDone) / static_cast<float>(mAsyncLoadFrames);
        if (op->mStepsDone == mAsyncLoadFrames) op->mProgress = 0.9f;  // exact, whatever the rounding
        // Loaded and allowed: it activates in this same step, as an unheld load does.
        if (op->mStepsDone < mAsyncLoadFrames || !op->mAllowActivation) return;
    } else if (!op->mAllowActivation) {
        return;  // held at 0.9
    }
    // Off the list before the switch: a builder may ask for the next load.
    mAsyncLoads.erase(mAsyncLoads.begin());
    SwitchNow(op->mSceneName);
    op->mProgress = 1.0f;
    op->mDone = true;
}

void SceneManager::DestroyAllRoots(Scene& scene) {
    // OnDestroy may create new roots; they go too, within reason.
    for (int round = 0; round < 100 && !scene.mRoots.empty(); ++round)
        for (GameObject* root : scene.Roots()) GameObject::DestroyNow(*root);
    if (!scene.mRoots.empty())
        LogError("scene '" + scene.Name() + "' kept making objects from OnDestroy; the rest is freed without callbacks");
}

void SceneManager::SwitchNow(const std::string& name) {
    Builder builder;
    for (const auto& [n, b] : mBuilders)
        if (n == name) builder = b;  // a copy: the builder may register scenes
    mSwitching = true;
    // The old scene is still the active one while its callbacks run. The new one is in place
    // before its builder starts, so ActiveScene() there gives the scene being built.
    DestroyAllRoots(*mActive);
    mActive = std::make_unique<Scene>(mApp, name, false);
    try {
        if (builder) builder(*mActive);
    } catch (...) {
        // Without this, one throwing builder would make every later Load of a registered name
        // fail. The partly built scene stays active.
        mSwitching = false;
        throw;
    }
    mSwitching = false;
}

std::vector<Scene*> SceneManager::LoadedScenes() { return {mActive.get(), mPersistent.get()}; }

GameObject* SceneManager::Find(std::string_view path) {
    if (GameObject* o = mActive->Find(path)) return o;
    return mPersistent->Find(path);
}

SceneManager& Scenes() { return App::Current().Scenes(); }

}  // namespace Engine
