#pragma once
// The one door to every asset: a path inside the package folder and the name
// of the bundle that holds it. An empty bundle name reads the built-in
// resources folder (nothing counted); any other name asks the bundle loader for
// the full name "Assets/AssetsPackage/" + path, which counts one reference per
// successful load, so whoever loads through a bundle releases through here.
//
// Templates come back as TemplateAsset (still readable as TextAsset bytes);
// InstantiateTemplate in resources/template_asset.h loads and builds one.
//
// LoadResources is the queued loader of built-in resources behind the
// asynchronous form: one request per frame, in the order queued.
//
// Both loaders and the bundle loader step once per frame: start-up attaches
// them to the frame loop with AttachToFrameLoop.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/subscription.h"
#include "resources/asset.h"
#include "resources/load_asset_bundle.h"

namespace Engine {
class App;
}

namespace Tavol::Framework {

class ResourcesLoad {
public:
    static ResourcesLoad& Instance();

    // --- Synchronous loads (null when missing; bundle failures are logged) ---
    template <typename T>
    std::shared_ptr<T> GetAsset(const std::string& path, const std::string& bundleName) {
        return std::dynamic_pointer_cast<T>(GetAssetAs(path, bundleName, AssetBundles::AssetRequest::Of<T>()));
    }
    std::shared_ptr<Asset> GetAsset(const std::string& path, const std::string& bundleName) {
        return GetAsset<Asset>(path, bundleName);
    }
    std::shared_ptr<Asset> GetAssetAs(const std::string& path, const std::string& bundleName,
                                      const AssetBundles::AssetRequest& request);

    // --- Queued load: the callback runs once on the frame loop; an object of
    // another type than T arrives as null ---
    template <typename T>
    void GetAssetAsync(const std::string& path, const std::string& bundleName,
                       std::function<void(std::shared_ptr<T>)> callback) {
        GetAssetAsyncUntyped(path, bundleName, [callback = std::move(callback)](std::shared_ptr<Asset> asset) {
            if (callback) callback(std::dynamic_pointer_cast<T>(std::move(asset)));
        });
    }
    void GetAssetAsyncUntyped(const std::string& path, const std::string& bundleName, AssetBundles::AssetCallback callback);

    // One reference less on a bundle asset (may close its bundle). Built-in
    // objects need no release: they go when their last holder lets go.
    void ReleaseAsset(const std::string& path, const std::string& bundleName, const std::shared_ptr<Asset>& asset);

    // --- Pass-through to the bundle loader (start-up, the garage) ---
    void Init(const std::string& manifestName);
    bool IsAssetBundleHaveTargetAsset(const std::string& path, const std::string& bundleName);
    void SetBundleResident(const std::string& bundleName);
    void UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects);

    // Steps LoadResources and the bundle loader once per frame (Update phase)
    // while the subscription lives.
    [[nodiscard]] static Engine::Subscription AttachToFrameLoop(Engine::App& app);

    // Reads one built-in resource: the file at the path, or, for a path
    // without extension, the first file (by name) in its folder with that stem.
    static std::shared_ptr<Asset> LoadBuiltin(const std::string& path, const AssetBundles::AssetRequest& request);
};

struct LoadResourcesVo {
    std::string path;
    AssetBundles::AssetCallback callback;
};

class LoadResources {
public:
    static LoadResources& Instance();
    LoadResources() { OnSingletonInit(); }

    template <typename T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(ResourcesLoad::LoadBuiltin(path, AssetBundles::AssetRequest::Of<T>()));
    }
    template <typename T>
    void LoadAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> callback) {
        Enqueue(path, [callback = std::move(callback)](std::shared_ptr<Asset> asset) {
            if (callback) callback(std::dynamic_pointer_cast<T>(std::move(asset)));
        });
    }
    void Enqueue(const std::string& path, AssetBundles::AssetCallback callback);

    void Init() { mLoadAssetStep = LoadAssetStep::PreLoad; }
    void OnSingletonInit() { mLoadAssetStep = LoadAssetStep::PreLoad; }
    // Once per frame.
    void Update();
    LoadAssetStep Step() const { return mLoadAssetStep; }

private:
    void RoutineStep();

    LoadAssetStep mLoadAssetStep = LoadAssetStep::PreLoad;
    std::deque<LoadResourcesVo> mLoadQueue;
    std::optional<LoadResourcesVo> mCurrent;  // started last frame, delivered this frame
};

}  // namespace Tavol::Framework
