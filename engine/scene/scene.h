#pragma once
// Scenes and switching between them. A Scene owns its root objects. The
// SceneManager (one per App) keeps the active scene, the scene of objects that
// survive switches (DontDestroyOnLoad), and the named scene builders.
//
// Load(name) switches at once between frames; asked for during a frame it
// happens in that frame's Destruction phase, so nothing is freed under a
// running Update. A switch destroys every root of the active scene
// (OnDisable, OnDestroy children first, freed), then makes a fresh active
// scene of that name and runs its builder. Objects created while a builder
// runs land in the new scene.
//
// LoadAsync is the same switch spread over frames: the load advances one step
// in each frame's Destruction phase, its progress climbing to 0.9 over
// AsyncLoadFrames() frames. An unheld load switches in the frame it reaches
// 0.9 (progress 1, done); a load whose activation is held stays at 0.9 until
// allowed and switches in the next frame's Destruction phase. Asynchronous
// loads run one at a time in the order asked, so a held load keeps the later
// ones waiting. Objects in the persistent scene survive either kind of switch.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class App;
class GameObject;

class Scene {
public:
    Scene(App& app, std::string name, bool persistent);
    ~Scene();  // frees what is left without callbacks (App tears down first)
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return mName; }
    bool IsPersistent() const { return mPersistent; }
    App& GetApp() const { return mApp; }

    GameObject* CreateObject(std::string name);
    size_t RootCount() const { return mRoots.size(); }
    GameObject* Root(size_t index) const;
    std::vector<GameObject*> Roots() const;  // a copy: safe to destroy while walking
    GameObject* FindRoot(std::string_view name) const;
    // "a/b/c": a root named a, then children (inactive objects count).
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class SceneManager;
    App& mApp;
    std::string mName;
    bool mPersistent;
    std::vector<std::unique_ptr<GameObject>> mRoots;
};

// One asynchronous load, shared between the SceneManager and whoever asked for it.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : mSceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return mSceneName; }
    // 0 to 0.9 while loading (0.9 while activation is held), 1 once the scene is active.
    float Progress() const { return mProgress; }
    bool IsDone() const { return mDone; }
    // True unless held; a held load waits at 0.9 until this is set again.
    bool AllowSceneActivation() const { return mAllowActivation; }
    void SetAllowSceneActivation(bool allow) { mAllowActivation = allow; }

private:
    friend class SceneManager;
    std::string mSceneName;
    int mStepsDone = 0;
    float mProgress = 0.0f;
    bool mAllowActivation = true;
    bool mDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(App& app);
    ~SceneManager();

    // A later Register of the same name replaces the builder.
    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    // False (logged) for a name nobody registered; nothing changes then.
    bool Load(std::string_view name);
    bool HasPendingLoad() const { return mPendingLoad.has_value(); }
    // Starts an asynchronous load replacing the active scene; null (logged)
    // for a name nobody registered.
    std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name);
    // Frames an asynchronous load needs to reach 0.9 (at least 1; 9 unless set).
    int AsyncLoadFrames() const { return mAsyncLoadFrames; }
    void SetAsyncLoadFrames(int frames) { mAsyncLoadFrames = frames < 1 ? 1 : frames; }
    bool HasAsyncLoad() const { return !mAsyncLoads.empty(); }

    Scene& ActiveScene() { return *mActive; }
    Scene& PersistentScene() { return *mPersistent; }
    // The active scene, then the persistent one.
    std::vector<Scene*> LoadedScenes();
    // Find in the active scene, then in the persistent one.
    GameObject* Find(std::string_view path);

private:
    friend class App;
    void ApplyPendingLoad();  // also steps the first asynchronous load
    void StepAsyncLoad();
    void SwitchNow(const std::string& name);
    static void DestroyAllRoots(Scene& scene);

    App& mApp;
    std::vector<std::pair<std::string, Builder>> mBuilders;
    std::unique_ptr<Scene> mActive;
    std::unique_ptr<Scene> mPersistent;
    std::optional<std::string> mPendingLoad;
    std::vector<std::shared_ptr<SceneLoadOperation>> mAsyncLoads;  // first one advances
    int mAsyncLoadFrames = 9;
    bool mSwitching = false;
};

// The running App's scene manager.
SceneManager& Scenes();

}  // namespace Engine
