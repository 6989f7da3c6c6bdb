/*
 * Keeps one bundle open while something uses it and closes it when the last use ends. Uses are
 * counted in two maps, one by asset name and one by dependent bundle, and an entry is erased at
 * zero, so two empty maps mean no user is left. RemoveRef and ReduceDependedCount test for that
 * after a release and then call UnloadBundle, which closes the file and hands the dependency list
 * to the loader's callback.
 */
#include "resources/asset_bundle_ref.h"

#include <algorithm>

#include "framework/log_utils.h"

namespace Tavol::Framework::AssetBundles {

AssetBundleRef::AssetBundleRef(std::string bundleName, std::vector<std::string> dependencies,
                               UnDependenciesCallback onUnload)
    : mBundleName(std::move(bundleName)),
      mDependencies(std::move(dependencies)),
      mUnDependenciesBundle(std::move(onUnload)) {}

void AssetBundleRef::TrackLoaded(const std::shared_ptr<Asset>& asset) {
    if (!asset) return;
    // Expired entries are swept only when the list reaches the threshold, which then becomes twice
    // the survivors but at least 64. With 50 of 64 still alive the next sweep comes at 100
    // entries; with 10 alive it stays at 64.
    if (mLoadedObjects.size() >= mPruneAt) {
        std::erase_if(mLoadedObjects, [](const std::weak_ptr<Asset>& w) { return w.expired(); });
        mPruneAt = std::max<size_t>(64, mLoadedObjects.size() * 2);
    }
    mLoadedObjects.push_back(asset);
}

void AssetBundleRef::AddRef(const std::string& assetName) { ++mObjectRefDic[assetName]; }

void AssetBundleRef::RemoveRef(const std::string& assetName) {
    auto it = mObjectRefDic.find(assetName);
    if (it == mObjectRefDic.end()) {
        LogUtils::LogWarning(FillFormat("The bundle {0} does not have a refcounter for {1}, maybe deleted multiple times",
                                        mBundleName, assetName));
        return;
    }
    // An asset referenced twice needs two releases: 2 becomes 1 and stays, then 1 becomes 0 and
    // the entry goes. An entry left at 0 would keep the map from ever being empty.
    it->second = std::max(0, it->second - 1);
    if (it->second == 0) mObjectRefDic.erase(it);
    // A bundle that an open bundle still depends on stays open for it.
    if (mObjectRefDic.empty() && mDependedDic.empty()) {
        LogUtils::LogFormat("Remove Ref complete, Unload the bundle, bundle = {0}, obj = {1}", mBundleName, assetName);
        UnloadBundle(true);
    }
}

int AssetBundleRef::RefCount(const std::string& assetName) const {
    auto it = mObjectRefDic.find(assetName);
    return it == mObjectRefDic.end() ? 0 : it->second;
}

void AssetBundleRef::AddDependedBundle(const std::string& dependent) { ++mDependedDic[dependent]; }

void AssetBundleRef::ReduceDependedCount(const std::string& dependent) {
    auto it = mDependedDic.find(dependent);
    // No hold from that bundle: nothing was taken, so nothing is given back.
    if (it == mDependedDic.end()) return;
    --it->second;
    LogUtils::LogFormat("Reduce depended count, bundle = {0}, depended = {1}, number = {2}", mBundleName, dependent,
                        it->second);
    if (it->second <= 0) mDependedDic.erase(it);
    if (mDependedDic.empty() && mObjectRefDic.empty()) {
        LogUtils::LogFormat("Reduce depended complete, Unload the bundle, bundle = {0}, depended = {1}", mBundleName,
                            dependent);
        UnloadBundle(true);
    }
}

int AssetBundleRef::DependedCountFor(const std::string& dependent) const {
    auto it = mDependedDic.find(dependent);
    return it == mDependedDic.end() ? 0 : it->second;
}

void AssetBundleRef::Close(bool destroyLoadedObjects) {
    mAssetBundle.reset();
    if (destroyLoadedObjects) {
        // The weak pointers do not keep assets alive, so objects already freed elsewhere are
        // passed over.
        for (const std::weak_ptr<Asset>& w : mLoadedObjects)
            if (std::shared_ptr<Asset> asset = w.lock()) asset->MarkDestroyed();
        mLoadedObjects.clear();
    }
}

void AssetBundleRef::UnloadBundle(bool unloadAllLoadedObjects) {
    // Leaving here skips the callback too, so a resident bundle keeps the holds on its
    // dependencies.
    if (mResident) return;
    if (IsOpen()) {
        LogUtils::Log("AssetBundle unloaded " + mBundleName);
        Close(unloadAllLoadedObjects);
    }
    // This runs even if the bundle was not open, after any closing is done.
    if (mUnDependenciesBundle) mUnDependenciesBundle(mDependencies, mBundleName);
}

void AssetBundleRef::UnloadSelf() {
    if (IsOpen()) LogUtils::Log("AssetBundle unloadSelf " + mBundleName);
    Close(true);
    mObjectRefDic.clear();
    mDependedDic.clear();
}

}  // namespace Tavol::Framework::AssetBundles
