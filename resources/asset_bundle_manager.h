#pragma once
// The second, self-contained bundle manager beside the live loader
// (load_asset_bundle.h), with its facade ResLoad. The game loads every asset
// through the live loader; this one is carried complete but nothing starts it.
//
// It counts references per bundle (not per asset), opens bundles only through
// its own queue of file requests (one running at a time, each finishing on
// the frame after it starts), puts every asset of a bundle into its asset
// cache as soon as the bundle is in, and derives the resident bundles from the
// manifest: a bundle that at least two others depend on. Initialize reads the
// three description files in turn:
//   1. the channel file "channel_name.bytes" (built-in bundle folder only):
//      its whole text names the manifest bundle;
//   2. the manifest bundle (the live loader's manifest format);
//   3. the asset map (assets_path_mapping.h) from "assetsmap_bytes.ab";
//   4. the bundle table "assetbundls_Info.bytes" (asset_bundle_infos.h).
// Files are found by the bundle file rule: the downloaded copy, else the
// built-in one (asset_bundle_utility.h).
//
// Reference counts: one per loader that needs a bundle (as itself or as a
// dependency) and one per request in flight; a bundle closes when its count
// returns to 0 unless it is resident, and closing releases one reference on
// each of its dependencies. Asset cache keys are the asset's path below the
// package folder in lower case ("common/prefab/a.prefab").
//
// A scene singleton stepped once per frame (Update). Frame-loop only.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/platform/asset_bundle_file.h"
#include "engine/anim/routine.h"
#include "framework/scene_singleton.h"
#include "resources/asset.h"
#include "resources/asset_bundle_download.h"
#include "resources/asset_bundle_infos.h"
#include "resources/assets_path_mapping.h"

namespace Tavol::Framework::AssetBundles {

struct AssetBundleConfig {
    static constexpr std::string_view AssetsFolderName = "AssetsPackage";
    static constexpr std::string_view AssetBundleSuffix = ".ab";
    static constexpr std::string_view ChannelFolderName = "Channel";
    static constexpr std::string_view AssetsPathMapFileName = "AssetsMap.bytes";
    static constexpr std::string_view AssetBundlesFolderName = "AssetBundles";
};

// The names of the files the bundle build writes beside the bundles. (The
// version comparison of the config files lives with the config layer.)
struct BuildConfig {
    static constexpr std::string_view ChannelNameFileName = "channel_name.bytes";
    static constexpr std::string_view AssetBundlesInfoFileName = "assetbundls_Info.bytes";
    static constexpr std::string_view AppVersionFileName = "app_version.bytes";
    static constexpr std::string_view ResVersionFileName = "res_version.bytes";
    // The base addresses of resource updates (release and debug builds);
    // settings whose defaults are these, read by nothing yet.
    static constexpr std::string_view kDefaultHotUpdateUrl = "https://cdn.tornaval.test/hotupdate/";
    static constexpr std::string_view kDefaultHotUpdateUrlDebug = "https://cdn-inner.tornaval.test/hotupdate/";
    static std::string HotUpdateUrl();
    static std::string HotUpdateUrlDebug();
    static void SetHotUpdateUrls(std::string release, std::string debug);
};

// The bundle list and each bundle's full dependency list, from the manifest bundle.
class Manifest {
public:
    static constexpr std::string_view assetName = "AssetBundleManifest";

    Manifest() = default;  // no bundle yet: what the manager holds before Initialize
    // Made by Initialize with AssetBundleManager::ManifestBundleName ("You
    // should set ManifestBundleName first!" when that is empty).
    explicit Manifest(std::string manifestBundleName);
    const std::string& AssetBundleName() const { return mAssetBundleName; }
    // The manifest's own bytes; nothing fills them (the manifest object is
    // read straight from its bundle).
    std::vector<uint8_t> manifestBytes;

    // Reads the manifest asset out of the bundle; logged when there is no
    // bundle or the asset is missing or malformed (the lists stay empty).
    void LoadManifestFormAssetBundle(const Engine::AssetBundleFile* assetbundle);
    bool IsLoaded() const { return mLoaded; }
    // Empty while no manifest is loaded.
    const std::vector<std::string>& GetAllAssetBundleNames() const;
    const std::vector<std::string>& GetAllDependencies(const std::string& assetbundleName) const;

private:
    std::string mAssetBundleName;
    bool mLoaded = false;
    std::vector<std::string> mNames;
    std::unordered_map<std::string, std::vector<std::string>> mDependencies;
    static const std::vector<std::string> emptyStringArray;
};

// One request of the manager's queue: a bundle file or a raw file.
class AssetBundleFileRequest {
public:
    AssetBundleFileRequest(std::string name, std::filesystem::path path, bool isAssetBundle, bool noCache)
        : mName(std::move(name)), mPath(std::move(path)), mIsAssetBundle(isAssetBundle), mNoCache(noCache) {}

    const std::string& Name() const { return mName; }
    bool NoCache() const { return mNoCache; }
    bool IsDone() const { return mDone; }
    float Progress() const { return mDone ? 1.0f : 0.0f; }
    // The opened bundle (null when the file is missing or refused).
    const std::shared_ptr<Engine::AssetBundleFile>& AssetBundle() const { return mBundle; }
    // The raw file's text (empty when missing).
    const std::string& Text() const { return mText; }
    void Dispose() {
        mBundle.reset();
        mText.clear();
    }

private:
    friend class AssetBundleManager;
    void Start() { mStarted = true; }
    void Update(const std::string& key);  // reads the file on the first update after Start

    std::string mName;
    std::filesystem::path mPath;
    bool mIsAssetBundle;
    bool mNoCache;
    bool mStarted = false;
    bool mDone = false;
    std::shared_ptr<Engine::AssetBundleFile> mBundle;
    std::string mText;
};

// An operation that ends with a bundle (or without one, when its file failed).
class BaseAssetBundleAsyncLoader : public ResourceAsyncOperation {
public:
    const std::string& assetBundleName() const { return mAssetBundleName; }
    // The bundle once in (null when its file failed).
    const std::shared_ptr<Engine::AssetBundleFile>& assetbundle() const { return mAssetbundle; }

protected:
    std::string mAssetBundleName;
    std::shared_ptr<Engine::AssetBundleFile> mAssetbundle;
};

// Waits for a bundle and its dependencies; done when all are in. The manager
// steps it (Update) once per frame.
class AssetBundleAsyncLoader final : public BaseAssetBundleAsyncLoader,
                                     public std::enable_shared_from_this<AssetBundleAsyncLoader> {
public:
    // Drops the names of the waiting list that the manager now holds, taking
    // the bundle when its own name arrives; done when none is left.
    void Update() override;
    bool IsDone() const override { return mIsOver; }
    float Progress() const override;
    int Sequence() const { return mSequence; }
    // Clears the loader and returns it to the pool (the manager never does).
    void Dispose() override;

    bool load = false;  // cleared by the set-up and by Dispose; nothing reads it

private:
    friend class AssetBundleManager;
    static std::shared_ptr<AssetBundleAsyncLoader> Get();
    // The set-up: the names still to come are the bundle (when not in yet)
    // and the dependencies not in yet.
    void Init(class AssetBundleManager& manager, std::string assetbundleName,
              const std::vector<std::string>& dependencies);

    class AssetBundleManager* mManager = nullptr;
    bool mIsOver = false;
    std::vector<std::string> mWaitingList;
    size_t mWaitingCount = 0;
    int mSequence = 0;

    static inline std::deque<std::shared_ptr<AssetBundleAsyncLoader>> sPool;
    static inline int sSequence = 0;
};

class AssetBundleManager final : public SceneSingleton<AssetBundleManager> {
public:
    static constexpr int MAX_ASSETBUNDLE_CREATE_NUM = 1;
    static inline std::string ManifestBundleName;

    // The bundle key (16 characters). Never logged.
    void SetDecryptKey(std::string key) { mDecryptKey = std::move(key); }

    // --- Set-up ---
    // Reads the description files one after another; start it as a routine of
    // the manager (manager->StartRoutine(manager->Initialize())).
    Engine::Routine Initialize();
    float InitProgress() const { return mInitProgress; }
    const Manifest& GetManifest() const { return manifest; }
    const AssetsPathMapping& GetAssetsPathMapping() const { return assetsPathMapping; }
    const AssetBundleInfos& GetAssetBundleInfos() const { return assetBundlesInfo; }

    // --- Loading ---
    // Loads the bundle and its dependencies; the loader is done when all are
    // in, and the bundle's assets are then in the asset cache.
    std::shared_ptr<AssetBundleAsyncLoader> LoadAssetBundleAsync(const std::string& assetbundleName);
    // Queues a request of the bundle (with one reference for it) unless it is
    // cached or already requested.
    bool CreateAssetBundleAsync(const std::string& assetbundleName);
    // Requests whose owner reads the result and disposes them; no reference taken.
    std::shared_ptr<AssetBundleFileRequest> RequestAssetBundleAsync(const std::string& assetbundleName);
    std::shared_ptr<AssetBundleFileRequest> RequestStreamingAssetBundleAsync(const std::string& assetbundleName);
    std::shared_ptr<AssetBundleFileRequest> RequestAssetFileAsync(const std::string& fileName, bool streamingAssetsOnly);

    // --- Counts and unloading ---
    int IncreaseReferenceCount(const std::string& assetbundleName);
    int DecreaseReferenceCount(const std::string& assetbundleName);
    int GetReferenceCount(const std::string& assetbundleName) const;
    // One reference less; at 0 a cached bundle closes unless it is resident
    // (or unloadResident is set). True when it closed the bundle.
    bool UnloadAssetBundle(const std::string& assetbundleName, bool unloadResident = false,
                           bool unloadAllLoadedObjects = false);
    // Closes the bundle when nothing counts on it and it is not resident.
    bool TryUnloadAssetBundle(const std::string& assetbundleName, bool unloadAllLoadedObjects = false);
    // Closes every cached bundle nothing counts on (resident ones only when asked).
    void UnloadUnusedAssetBundles(bool unloadResident = false, bool unloadAllLoadedObjects = false);

    // --- Looking in ---
    void SetAssetBundleResident(const std::string& assetbundleName, bool resident);
    bool IsAssetBundleResident(const std::string& assetbundleName) const;
    bool IsAssetBundleLoaded(const std::string& assetbundleName) const;
    bool IsAssetLoaded(const std::string& assetName) const;
    std::shared_ptr<Engine::AssetBundleFile> GetAssetBundleCache(const std::string& assetbundleName) const;
    std::shared_ptr<AssetBundleFileRequest> GetAssetBundleAsyncCreater(const std::string& assetbundleName) const;
    // The cached object under the key in lower case, or null.
    std::shared_ptr<Asset> GetAssetCache(const std::string& assetName) const;
    void AddAssetCache(const std::string& assetName, std::shared_ptr<Asset> asset);
    void AddAssetBundleCache(const std::string& assetbundleName, std::shared_ptr<Engine::AssetBundleFile> bundle);
    void RemoveAssetBundleCache(const std::string& assetbundleName);
    // Loads every asset of a cached bundle into the asset cache.
    void AddAssetBundleAssetsCache(const std::string& assetbundleName);
    size_t RunningRequestCount() const { return prosessingWebRequester.size(); }
    size_t WaitingRequestCount() const { return webRequesterQueue.size(); }

protected:
    void Update() override;

private:
    std::shared_ptr<AssetBundleFileRequest> Enqueue(const std::string& name, std::filesystem::path path,
                                                   bool isAssetBundle, bool noCache);
    bool StepRequests();  // false when a request's owner takes over the rest of the frame
    void StepLoaders();
    void CloseBundle(const std::string& assetbundleName, bool unloadAllLoadedObjects);

    std::string mDecryptKey;
    float mInitProgress = 0.0f;
    Manifest manifest;
    AssetsPathMapping assetsPathMapping;
    AssetBundleInfos assetBundlesInfo;
    std::set<std::string> assetBundleResident;
    std::unordered_map<std::string, std::shared_ptr<Engine::AssetBundleFile>> assetBundlesCaching;
    std::unordered_map<std::string, int> assetBundleRefCount;
    std::unordered_map<std::string, std::shared_ptr<Asset>> assetsCaching;
    std::unordered_map<std::string, std::shared_ptr<AssetBundleFileRequest>> webRequesting;
    std::deque<std::shared_ptr<AssetBundleFileRequest>> webRequesterQueue;
    std::vector<std::shared_ptr<AssetBundleFileRequest>> prosessingWebRequester;
    std::vector<std::shared_ptr<AssetBundleAsyncLoader>> prosessingAssetBundleAsyncLoader;
    std::unordered_map<std::string, std::vector<std::string>> mBundleAssetKeys;  // what each bundle cached
};

}  // namespace Tavol::Framework::AssetBundles

namespace Tavol::Framework {

// The facade over the second bundle manager.
class ResLoad final : public SceneSingleton<ResLoad> {
public:
    // The cached object as T, or null; a cached texture asked for as a sprite
    // comes back as a new whole-texture sprite.
    template <typename T>
    std::shared_ptr<T> GetAssetCache(const std::string& assetName) {
        std::shared_ptr<Asset> asset = GetAssetCache(assetName);
        if constexpr (std::is_same_v<T, SpriteAsset>) {
            if (auto* texture = dynamic_cast<TextureAsset*>(asset.get())) return MakeWholeTextureSprite(*texture);
        }
        return std::dynamic_pointer_cast<T>(asset);
    }
    std::shared_ptr<Asset> GetAssetCache(const std::string& assetName);
    bool IsLoadAssetBundle(const std::string& assetbundleName);
    std::shared_ptr<AssetBundles::AssetBundleAsyncLoader> LoaderAssetBundleAsync(const std::string& assetbundleName);
    // Waits for the manager's loader, then (when there is a callback) for the
    // end of that frame, and calls it.
    void LoadAssetBundleAsync(const std::string& assetbundleName, std::function<void()> onComplete);
    static std::shared_ptr<SpriteAsset> ChangeTexture2Sprite(const TextureAsset& texture) {
        return MakeWholeTextureSprite(texture);
    }

private:
    Engine::Routine LoadRoutine(std::shared_ptr<AssetBundles::AssetBundleAsyncLoader> loader,
                                std::function<void()> onComplete);
};

}  // namespace Tavol::Framework
