/*
 * Routes asset loads by bundle name: an empty name reads a built-in file through LoadBuiltin, any
 * other name goes to the bundle loader under the path that PackagePathToAssetsPath returns.
 * Asynchronous built-in loads wait in the LoadResources queue and end in the same LoadBuiltin.
 * That queue is a small state machine that moves only when Update is called, which the hook from
 * AttachToFrameLoop does.
 */
#include "resources/resources_load.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/scene/app.h"
#include "engine/platform/files.h"
#include "resources/asset_bundle_utility.h"

namespace Tavol::Framework {

using AssetBundles::AssetBundleUtility;
using AssetBundles::LoadAssetBundle;

ResourcesLoad& ResourcesLoad::Instance() {
    static ResourcesLoad instance;
    return instance;
}

std::shared_ptr<Asset> ResourcesLoad::LoadBuiltin(const std::string& path, const AssetBundles::AssetRequest& request) {
    if (path.empty()) return nullptr;
    std::optional<std::filesystem::path> file = Engine::Files::BuiltinFile(path);
    if (!file) return nullptr;
    std::error_code ec;
    // The error_code form returns false for a missing file instead of throwing, so the search by
    // stem below gets its turn.
    if (!std::filesystem::is_regular_file(*file, ec)) {
        // Built-in resources may be named without their extension ("bg_music").
        if (file->has_extension()) return nullptr;
        std::vector<std::filesystem::path> matches;
        std::filesystem::path folder = file->parent_path();
        std::string stem = file->filename().string();
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().stem() == stem && it->is_regular_file(ec)) matches.push_back(it->path());
        if (matches.empty()) return nullptr;
        // Directory order is unspecified, so sorting makes the choice repeatable: of "icon.json"
        // and "icon.png" the first is taken. The requested type plays no part in the choice.
        std::sort(matches.begin(), matches.end());
        file = matches.front();
    }
    std::optional<std::string> bytes = Engine::Files::ReadFile(*file);
    if (!bytes) return nullptr;
    // The type comes from the file that was found, because path may carry no extension;
    // DecodeAsset still gets the path as the caller wrote it.
    std::shared_ptr<Asset> decoded = DecodeAsset(Engine::AssetTypeForPath(file->filename().string()), path, *bytes);
    if (!decoded) return nullptr;
    if (request.matches(*decoded)) return decoded;
    // A texture can still answer a request for a sprite: it is wrapped whole. Other mismatches end
    // in null.
    if (auto* texture = request.wantsSprite ? dynamic_cast<TextureAsset*>(decoded.get()) : nullptr)
        return MakeWholeTextureSprite(*texture);
    return nullptr;
}

std::shared_ptr<Asset> ResourcesLoad::GetAssetAs(const std::string& path, const std::string& bundleName,
                                                 const AssetBundles::AssetRequest& request) {
    if (bundleName.empty()) return LoadBuiltin(path, request);
    return LoadAssetBundle::Instance().GetAssetAs(AssetBundleUtility::PackagePathToAssetsPath(path), bundleName, request);
}

void ResourcesLoad::GetAssetAsyncUntyped(const std::string& path, const std::string& bundleName,
                                         AssetBundles::AssetCallback callback) {
    if (bundleName.empty()) {
        LoadResources::Instance().Enqueue(path, std::move(callback));
        return;
    }
    LoadAssetBundle::Instance().GetAssetAsync(AssetBundleUtility::PackagePathToAssetsPath(path), bundleName,
                                              std::move(callback));
}

// Pass the same path and bundle name as in the load, since the reference is given back under the
// same converted path.
void ResourcesLoad::ReleaseAsset(const std::string& path, const std::string& bundleName,
                                 const std::shared_ptr<Asset>& asset) {
    if (bundleName.empty()) return;
    LoadAssetBundle::Instance().ReleaseAsset(bundleName, AssetBundleUtility::PackagePathToAssetsPath(path));
}

void ResourcesLoad::Init(const std::string& manifestName) { LoadAssetBundle::Instance().Init(manifestName); }

bool ResourcesLoad::IsAssetBundleHaveTargetAsset(const std::string& path, const std::string& bundleName) {
    return LoadAssetBundle::Instance().IsAssetBundleHaveTargetAsset(AssetBundleUtility::PackagePathToAssetsPath(path),
                                                                    bundleName);
}

void ResourcesLoad::SetBundleResident(const std::string& bundleName) {
    LoadAssetBundle::Instance().SetBundleResident(bundleName);
}

void ResourcesLoad::UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects) {
    LoadAssetBundle::Instance().UnloadBundle(bundleName, unloadAllLoadedObjects);
}

Engine::Subscription ResourcesLoad::AttachToFrameLoop(Engine::App& app) {
    // The hook captures nothing and finds both loaders through their singletons, so it holds no
    // pointer that could dangle.
    return app.AddPhaseHook(Engine::Phase::Update, [] {
        LoadResources::Instance().Update();
        LoadAssetBundle::Instance().Update();
    });
}

LoadResources& LoadResources::Instance() {
    static LoadResources instance;
    return instance;
}

void LoadResources::Enqueue(const std::string& path, AssetBundles::AssetCallback callback) {
    mLoadQueue.push_back(LoadResourcesVo{path, std::move(callback)});
    // Wakes a routine that had run dry. In PreLoad or Loading the queue will be looked at anyway,
    // so the step stays as it is.
    if (mLoadAssetStep == LoadAssetStep::Complete) mLoadAssetStep = LoadAssetStep::PreLoad;
}

// With A and B queued in PreLoad, the first Update starts A, the second delivers A and starts B,
// and the third delivers B and sets Complete.
void LoadResources::Update() {
    if (mLoadAssetStep == LoadAssetStep::PreLoad) {
        mLoadAssetStep = LoadAssetStep::Loading;
        RoutineStep();
    } else if (mLoadAssetStep == LoadAssetStep::Loading) {
        RoutineStep();
    }
}

// One pass of the load routine: deliver what was started last frame, then
// start the next request (or finish when the queue is empty).
void LoadResources::RoutineStep() {
    if (mCurrent) {
        // The request is moved out and mCurrent cleared before the callback runs, so a callback
        // that throws or steps the loader again cannot have it delivered twice.
        LoadResourcesVo record = std::move(*mCurrent);
        mCurrent.reset();
        // The file is read here, in one blocking call on the delivering frame. A failed load still
        // reaches the callback, as null.
        std::shared_ptr<Asset> asset = ResourcesLoad::LoadBuiltin(record.path, AssetBundles::AssetRequest::Of<Asset>());
        if (record.callback) record.callback(std::move(asset));
    }
    // Going on would let the branch below overwrite the PreLoad set by Init with Complete; the
    // next Update picks up the queue instead.
    if (mLoadAssetStep != LoadAssetStep::Loading) return;  // Init ran inside the callback
    // Checked after the callback, so a request the callback has just queued is started in this
    // same pass.
    if (!mLoadQueue.empty()) {
        mCurrent = std::move(mLoadQueue.front());
        mLoadQueue.pop_front();
    } else {
        mLoadAssetStep = LoadAssetStep::Complete;
    }
}

}  // namespace Tavol::Framework
