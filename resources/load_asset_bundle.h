#pragma once
// The live bundle layer under ResourcesLoad. It learns the bundles and their
// dependencies from the manifest, opens a bundle file (downloaded copy first,
// else built-in) after its dependencies, loads assets synchronously through a
// per-asset cache or through a queue of requests served one at a time, counts
// references, and closes bundles whose users are gone unless they are resident.
//
// The manifest is itself a bundle file named after the platform (built-in copy
// "<name>", downloaded copy "<name>.ab") holding one text asset,
// "AssetBundleManifest": {"bundles": [{"name": ..., "dependencies": [...]}]}.
// A downloaded manifest is read first; the built-in one then adds only the
// bundles the downloaded one does not name.
//
// Bundle files are deciphered with the key start-up installs (SetDecryptKey)
// before Init. A downloaded copy that is refused (cut short, altered) gives
// way to the built-in copy of the same bundle, with a warning. Everything runs on the frame loop: Update() once per frame
// drives the queue; files that the queue opens and assets it loads are
// delivered on a later frame, never inside the call that asked for them.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/anim/routine.h"
#include "resources/asset.h"
#include "resources/asset_bundle_ref.h"

namespace Tavol::Framework {

// State of the two queued loaders (bundles here, built-in resources in LoadResources).
enum class LoadAssetStep { PreLoad = 0, Loading = 1, Complete = 2 };

}  // namespace Tavol::Framework

namespace Tavol::Framework::AssetBundles {

using AssetCallback = std::function<void(std::shared_ptr<Asset>)>;

// What a typed load asks for: an Asset subclass, by its type name and a test.
struct AssetRequest {
    std::string_view typeName;
    bool (*matches)(const Asset&);
    bool wantsSprite;

    template <typename T>
    static AssetRequest Of() {
        static_assert(std::is_base_of_v<Asset, T>, "assets are Asset subclasses");
        return AssetRequest{T::kTypeName, &Matches<T>, std::is_same_v<T, SpriteAsset>};
    }

private:
    template <typename T>
    static bool Matches(const Asset& a) {
        if constexpr (std::is_same_v<T, Asset>) return true;
        else return dynamic_cast<const T*>(&a) != nullptr;
    }
};

// One queued request.
struct LoadBundleVo {
    enum class State { Prepare = 0, LoadDepend = 1, LoadBundle = 2, LoadAsset = 3, Complete = 4, Waiting = 5 };

    State curState = State::Prepare;
    std::string assetName;                    // full name
    AssetBundleRef* abRef = nullptr;          // the requested bundle
    std::vector<AssetBundleRef*> dependRefList;  // dependencies closed when it was queued
    AssetCallback assetLoadCompleteCall;

    void Dispose();
};

class LoadAssetBundle {
public:
    static constexpr std::string_view kManifestAssetName = "AssetBundleManifest";

    // The game's one loader, made on first use.
    static LoadAssetBundle& Instance();
    LoadAssetBundle();
    LoadAssetBundle(const LoadAssetBundle&) = delete;
    LoadAssetBundle& operator=(const LoadAssetBundle&) = delete;

    // --- Set-up ---
    // The bundle key (16 characters). Never logged.
    void SetDecryptKey(std::string key) { mDecryptKey = std::move(key); }
    // For the other readers of bundle files (bundle requests, the image cache).
    const std::string& DecryptKey() const { return mDecryptKey; }
    // Forgets every bundle and request, then reads the manifests of that name.
    void Init(const std::string& manifestName);
    // Reads the manifests again, adding bundles not yet known.
    void UpdateManifest();
    // Marks a bundle that is never closed by counts or unloads.
    void SetBundleResident(const std::string& bundleName);

    // --- Synchronous loads ---
    // Opens the bundle (and its dependencies), serves the asset from the cache
    // or loads it, counts one reference. Null (logged) when anything fails.
    template <typename T>
    std::shared_ptr<T> GetAsset(const std::string& fullName, const std::string& bundleName) {
        return std::dynamic_pointer_cast<T>(GetAssetAs(fullName, bundleName, AssetRequest::Of<T>()));
    }
    std::shared_ptr<Asset> GetAssetAs(const std::string& fullName, const std::string& bundleName,
                                      const AssetRequest& request);
    // Opens the bundle with its dependencies and tells whether it holds the asset.
    bool IsAssetBundleHaveTargetAsset(const std::string& fullName, const std::string& bundleName);
    void PreLoadAssetBundle(const std::string& bundleName);

    // --- Queued loads ---
    // The callback runs once on the frame loop when the request completes, or
    // at once with null when the bundle is unknown.
    void GetAssetAsync(const std::string& fullName, const std::string& bundleName, AssetCallback callback);
    // Once per frame.
    void Update();

    // Every asset of an open bundle, decoded on the next frame and handed to
    // the callback with the caller's index; none (and the warning "AssetBundle
    // "<name>"load all resources err!") when the bundle is unknown or closed.
    // The assets are not cached or counted. Start it as a routine.
    Engine::Routine LoadAllAssetAsync(std::string bundleName,
                                      std::function<void(std::vector<std::shared_ptr<Asset>>, int)> callback,
                                      int index);

    // Bundles whose dependencies get one information line when a manifest
    // names them ("bundleName:<name>,denpends:"<a>","<b>"").
    std::vector<std::string> debugBundleDependArr;

    // --- Release and close ---
    void ReleaseAsset(const std::string& bundleName, const std::string& fullName);
    void UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects);
    void OnUnDependenciesBundle(const std::vector<std::string>& dependencies, const std::string& bundleName);

    // --- Looking in ---
    bool CheckBundleHasLoaded(const std::string& bundleName) const;
    // Null for a bundle no manifest names.
    const AssetBundleRef* FindBundle(const std::string& bundleName) const;
    LoadAssetStep Step() const { return mLoadAssetBundleStep; }
    size_t QueuedCount() const { return mLoadingBundleQueue.size() + (mCurLoadData ? 1 : 0); }
    const std::string& ManifestName() const { return mNowManifestName; }

private:
    AssetBundleRef* Find(const std::string& bundleName);
    void ReadManifests();
    bool RegisterManifest(const std::filesystem::path& path);
    bool OpenFile(AssetBundleRef& ref);
    void TakeDependencyHolds(AssetBundleRef& ref);
    void OpenDependencies(AssetBundleRef& ref, std::vector<std::string>& walked);
    const Engine::AssetBundleFile::Entry* FindEntry(const AssetBundleRef& ref, const std::string& fullName) const;
    std::shared_ptr<Asset> CachedAsset(const std::string& fullName);
    void RunHandler();
    // Runs `op` on the next Update, unless Init runs first.
    void Later(std::function<void()> op);

    std::string mDecryptKey;
    LoadAssetStep mLoadAssetBundleStep = LoadAssetStep::PreLoad;
    std::unordered_map<std::string, std::unique_ptr<AssetBundleRef>> mBundlesDic;
    std::shared_ptr<LoadBundleVo> mCurLoadData;
    std::deque<std::shared_ptr<LoadBundleVo>> mLoadingBundleQueue;
    std::unordered_map<std::string, std::shared_ptr<Asset>> mAssetsCaching;
    std::string mNowManifestName;
    std::vector<std::function<void()>> mLater;
    uint64_t mGeneration = 0;  // moves on at Init, so stale completions do nothing
};

}  // namespace Tavol::Framework::AssetBundles
