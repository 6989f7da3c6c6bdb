#pragma once
// One bundle named in a manifest, with its reference counts.
//
// Two kinds of users keep a bundle open: assets loaded from it (counted per
// full asset name) and open bundles that depend on it (one hold per dependent,
// taken when the dependent opens and given back when it closes, so every take
// has exactly one release). A bundle closes when its last user goes, unless it
// is resident. The loader owns every AssetBundleRef; the callback runs when the
// bundle is unloaded, so the loader can release the holds on its dependencies.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/asset_bundle_file.h"
#include "resources/asset.h"

namespace Tavol::Framework::AssetBundles {

class AssetBundleRef {
public:
    using UnDependenciesCallback =
        std::function<void(const std::vector<std::string>& dependencies, const std::string& bundleName)>;

    AssetBundleRef(std::string bundleName, std::vector<std::string> dependencies, UnDependenciesCallback onUnload);

    // --- What the manifest says ---
    const std::string& BundleName() const { return mBundleName; }
    // Every bundle this one needs, directly or through others.
    const std::vector<std::string>& Dependencies() const { return mDependencies; }

    // --- Open state (the loader opens; the counts close) ---
    bool IsOpen() const { return mAssetBundle != nullptr; }
    const Engine::AssetBundleFile* Bundle() const { return mAssetBundle.get(); }
    void SetOpened(std::unique_ptr<Engine::AssetBundleFile> bundle) { mAssetBundle = std::move(bundle); }
    // Remembers an object loaded from this bundle, so closing "with its
    // objects" can mark it destroyed.
    void TrackLoaded(const std::shared_ptr<Asset>& asset);

    bool Resident() const { return mResident; }
    void SetResident() { mResident = true; }

    // --- Asset references ---
    void AddRef(const std::string& assetName);
    // One reference less; the last reference of the last asset closes the
    // bundle when no dependent holds it either.
    void RemoveRef(const std::string& assetName);
    int RefCount(const std::string& assetName) const;
    size_t RefEntryCount() const { return mObjectRefDic.size(); }

    // --- Dependent holds ---
    void AddDependedBundle(const std::string& dependent);
    // Releases the dependent's hold; with no user left the bundle closes.
    void ReduceDependedCount(const std::string& dependent);
    int DependedCountFor(const std::string& dependent) const;
    size_t DependedCount() const { return mDependedDic.size(); }

    // --- Closing ---
    // Closes (a resident bundle stays as it is) and releases the holds on the
    // dependencies. The asset counts stay as they were.
    void UnloadBundle(bool unloadAllLoadedObjects);
    // Closes, destroys the loaded objects and clears both count maps, ignoring
    // residency and telling no dependency. Only a fresh start of the loader uses it.
    void UnloadSelf();

private:
    void Close(bool destroyLoadedObjects);

    std::string mBundleName;
    std::unique_ptr<Engine::AssetBundleFile> mAssetBundle;
    std::vector<std::string> mDependencies;
    bool mResident = false;
    std::map<std::string, int> mObjectRefDic;
    std::map<std::string, int> mDependedDic;
    UnDependenciesCallback mUnDependenciesBundle;
    std::vector<std::weak_ptr<Asset>> mLoadedObjects;
    size_t mPruneAt = 64;
};

}  // namespace Tavol::Framework::AssetBundles
