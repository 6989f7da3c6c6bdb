/*
 * Loads assets out of bundles that the manifests list, either at once or through a queue.
 * Registering a manifest creates one AssetBundleRef per name, and every load goes through those
 * refs. The synchronous path opens the dependencies and the bundle inside the call. The queued
 * path works on one request at a time, and Update moves it through RunHandler with each opening or
 * decoding put off to a later frame. Both paths place holds on dependencies and count references
 * per asset. Init must run before any load, and running it again drops all bundles and all queued
 * work.
 */
#include "resources/load_asset_bundle.h"

#include <algorithm>

#include "engine/platform/files.h"
#include "framework/log_utils.h"
#include "resources/asset_bundle_utility.h"
#include "resources/bundle_manifest.h"

namespace Tavol::Framework::AssetBundles {

// Clearing the callback frees whatever it captured. The bundle pointers are only forgotten, since
// mBundlesDic owns the refs.
void LoadBundleVo::Dispose() {
    curState = State::Prepare;
    assetName.clear();
    abRef = nullptr;
    dependRefList.clear();
    assetLoadCompleteCall = nullptr;
}

LoadAssetBundle& LoadAssetBundle::Instance() {
    static LoadAssetBundle instance;
    return instance;
}

LoadAssetBundle::LoadAssetBundle() = default;

AssetBundleRef* LoadAssetBundle::Find(const std::string& bundleName) {
    auto it = mBundlesDic.find(bundleName);
    return it == mBundlesDic.end() ? nullptr : it->second.get();
}

const AssetBundleRef* LoadAssetBundle::FindBundle(const std::string& bundleName) const {
    auto it = mBundlesDic.find(bundleName);
    return it == mBundlesDic.end() ? nullptr : it->second.get();
}

// --- Manifests ---------------------------------------------------------------

void LoadAssetBundle::Init(const std::string& manifestName) {
    mNowManifestName = manifestName;
    // Operations already posted carry the old number and will not run. They hold raw
    // AssetBundleRef pointers, which dangle once the map below is cleared.
    ++mGeneration;
    mLater.clear();
    mLoadAssetBundleStep = LoadAssetStep::PreLoad;
    if (!mBundlesDic.empty()) {
        for (auto& [name, ref] : mBundlesDic) ref->UnloadSelf();
        mBundlesDic.clear();
        LogUtils::Log("UnLoadAllBundles");
    }
    mLoadingBundleQueue.clear();
    // A handler still on the stack compares its request with mCurLoadData, so resetting it makes
    // that handler stop.
    mCurLoadData.reset();
    ReadManifests();
}

// Nothing is cleared here: names already registered keep their ref and its state, so a new
// manifest can add bundles but not change the dependencies of known ones.
void LoadAssetBundle::UpdateManifest() { ReadManifests(); }

void LoadAssetBundle::ReadManifests() {
    std::filesystem::path persistent = AssetBundleUtility::GetPersistentFilePath(mNowManifestName + ".ab");
    std::filesystem::path streaming = AssetBundleUtility::GetStreamingAssetsFilePath(mNowManifestName);
    // The persistent copy is preferred when it exists. Its file name carries ".ab", while the
    // streaming one has no extension.
    std::filesystem::path first = !persistent.empty() && Engine::Files::Exists(persistent) ? persistent : streaming;
    if (!RegisterManifest(first)) LogUtils::LogWarning("AssetBundleManifest is not found! path : " + first.string());
    // The second pass only fills gaps, because names from the first manifest are already taken. If
    // the first was the streaming file itself, this pass adds nothing.
    RegisterManifest(streaming);
}

bool LoadAssetBundle::RegisterManifest(const std::filesystem::path& path) {
    // False means that no bundle file could be opened. A file that opens but holds no readable
    // list is logged as an error and still gives true, so the caller does not also report it as
    // not found.
    if (path.empty() || !Engine::Files::Exists(path)) return false;
    std::unique_ptr<Engine::AssetBundleFile> file = Engine::AssetBundleFile::Open(path, mDecryptKey);
    if (!file) return false;
    const Engine::AssetBundleFile::Entry* entry = file->Find(kManifestAssetName);
    std::string why = "no manifest asset";
    std::optional<BundleManifestText> manifest = entry ? ReadBundleManifest(file->Bytes(*entry), why) : std::nullopt;
    if (!manifest) {
        LogUtils::LogError("AssetBundleManifest has no bundle list (" + why + "), path : " + path.string());
        return true;
    }
    if (manifest->unnamed > 0)
        LogUtils::LogWarning("AssetBundleManifest: " + std::to_string(manifest->unnamed) +
                             " entries without a name skipped, path : " + path.string());
    for (ManifestEntry& item : manifest->bundles) {
        const std::string& name = item.name;
        if (mBundlesDic.count(name)) continue;
        const bool traced = std::find(debugBundleDependArr.begin(), debugBundleDependArr.end(), name) != debugBundleDependArr.end();
        std::vector<std::string> dependencies;
        for (const std::string& d : item.dependencies) {
            // For "ui.ab" the list "font.ab", "", "ui.ab", "font.ab" becomes just "font.ab".
            // Dropping its own name keeps a bundle from placing a hold on itself.
            if (d.empty() || d == name) continue;
            if (std::find(dependencies.begin(), dependencies.end(), d) == dependencies.end()) dependencies.push_back(d);
        }
        if (traced) {
            std::string line = "bundleName:" + name + ",denpends:\"";
            for (size_t i = 0; i < dependencies.size(); ++i) line += (i ? "\",\"" : "") + dependencies[i];
            LogUtils::Log(line + "\"");
        }
        // The callback keeps a raw this, and the ref calls it to give dependency holds back. The
        // dependency list is moved, so the trace above has to come first.
        mBundlesDic.emplace(name, std::make_unique<AssetBundleRef>(
                                      name, std::move(dependencies),
                                      [this](const std::vector<std::string>& deps, const std::string& bundle) {
                                          OnUnDependenciesBundle(deps, bundle);
                                      }));
    }
    return true;
}

void LoadAssetBundle::SetBundleResident(const std::string& bundleName) {
    LogUtils::Log(bundleName);
    if (AssetBundleRef* ref = Find(bundleName)) ref->SetResident();
}

// --- Opening -------------------------------------------------------------------

bool LoadAssetBundle::OpenFile(AssetBundleRef& ref) {
    // The path is looked up at each opening, so a file that appears after the manifest was read is
    // still found.
    std::filesystem::path path = AssetBundleUtility::GetAssetBundleFileUrl(ref.BundleName());
    if (path.empty() || !Engine::Files::Exists(path)) return false;
    std::unique_ptr<Engine::AssetBundleFile> file = Engine::AssetBundleFile::Open(path, mDecryptKey);
    if (!file) {
        // A downloaded copy that does not open (cut short, altered, another
        // key) must not hide the copy the game ships with.
        const std::filesystem::path builtin = AssetBundleUtility::GetStreamingAssetsFilePath(ref.BundleName());
        // If the lookup already gave the built-in copy there is nothing else to try, and the same
        // file is not opened twice.
        if (builtin == path || builtin.empty() || !Engine::Files::Exists(builtin)) return false;
        LogUtils::LogWarning("AssetBundle \"" + ref.BundleName() + "\": the downloaded copy " + path.string() +
                             " is refused; the built-in copy is used");
        file = Engine::AssetBundleFile::Open(builtin, mDecryptKey);
        if (!file) return false;
    }
    ref.SetOpened(std::move(file));
    return true;
}

// An open bundle holds each of its dependencies once; the hold goes back when
// it closes (OnUnDependenciesBundle), however often it was loaded from.
void LoadAssetBundle::TakeDependencyHolds(AssetBundleRef& ref) {
    for (const std::string& name : ref.Dependencies()) {
        AssetBundleRef* dep = Find(name);
        if (dep && dep->DependedCountFor(ref.BundleName()) == 0) dep->AddDependedBundle(ref.BundleName());
    }
}

// The walked list stops endless recursion when bundles depend on each other: with A needing B and
// B needing A, the second visit to A returns here.
void LoadAssetBundle::OpenDependencies(AssetBundleRef& ref, std::vector<std::string>& walked) {
    if (std::find(walked.begin(), walked.end(), ref.BundleName()) != walked.end()) return;
    walked.push_back(ref.BundleName());
    TakeDependencyHolds(ref);
    const std::vector<std::string> dependencies = ref.Dependencies();
    for (const std::string& name : dependencies) {
        AssetBundleRef* dep = Find(name);
        std::string path = AssetBundleUtility::GetAssetBundleFileUrl(name).string();
        if (!dep) {
            LogUtils::LogWarning(FillFormat("Depend AssetBundle \"{0}\" for this platform not found, path : {1}", name, path));
            continue;
        }
        // An open dependency ends the descent on this branch; its own dependencies are not looked
        // at again from here.
        if (dep->IsOpen()) continue;
        LogUtils::Log("Start sync loading depend bundle, name : " + name + "  depended : " + ref.BundleName());
        // A dependency is opened before its own dependencies are walked. One that fails is only
        // logged, and its siblings are still tried.
        if (OpenFile(*dep)) {
            LogUtils::Log("Sync load depend bundle done, name\xEF\xBC\x9A" + name + " depended : " + ref.BundleName());
            OpenDependencies(*dep, walked);
        } else {
            LogUtils::LogWarning(FillFormat("Depend AssetBundle \"{0}\" for this platform not found, path : {1}", name, path));
        }
    }
}

void LoadAssetBundle::PreLoadAssetBundle(const std::string& bundleName) {
    AssetBundleRef* ref = Find(bundleName);
    if (!ref) {
        LogUtils::LogWarning(FillFormat("AssetBundle {0} for this platform not found", bundleName));
        return;
    }
    std::vector<std::string> walked;
    // The walk happens even if the bundle is already open, so each synchronous load retries direct
    // dependencies that are closed. The bundle itself opens last.
    OpenDependencies(*ref, walked);
    if (!ref->IsOpen() && !OpenFile(*ref)) {
        LogUtils::Log(FillFormat("AssetBundle \"{0}\" for this platform not found, path : {1}", bundleName,
                                 AssetBundleUtility::GetAssetBundleFileUrl(bundleName).string()));
        // It never opened, so it gives its holds back at once.
        OnUnDependenciesBundle(ref->Dependencies(), bundleName);
    }
}

bool LoadAssetBundle::CheckBundleHasLoaded(const std::string& bundleName) const {
    const AssetBundleRef* ref = FindBundle(bundleName);
    return ref && ref->IsOpen();
}

// Names inside a bundle are kept as the packer found them: the full name
// matches exactly, or the path behind the package prefix does.
const Engine::AssetBundleFile::Entry* LoadAssetBundle::FindEntry(const AssetBundleRef& ref,
                                                                 const std::string& fullName) const {
    const Engine::AssetBundleFile* bundle = ref.Bundle();
    if (!bundle) return nullptr;
    if (const auto* entry = bundle->Find(fullName)) return entry;
    std::string_view prefix = AssetBundleUtility::assetStartPath;
    // The name must be longer than the prefix, so the prefix alone never turns into a search for
    // an empty name.
    if (fullName.size() > prefix.size() && std::string_view(fullName).substr(0, prefix.size()) == prefix)
        return bundle->Find(std::string_view(fullName).substr(prefix.size()));
    return nullptr;
}

// --- Synchronous loads ------------------------------------------------------------

std::shared_ptr<Asset> LoadAssetBundle::CachedAsset(const std::string& fullName) {
    auto it = mAssetsCaching.find(fullName);
    if (it == mAssetsCaching.end()) return nullptr;
    // A destroyed asset can still sit in the cache. Erasing it makes the next load decode the
    // bytes again instead of handing out a dead object.
    if (!it->second || it->second->IsDestroyed()) {
        mAssetsCaching.erase(it);
        return nullptr;
    }
    return it->second;
}

// Opens what is needed, then takes the asset from the cache or decodes it from the bundle. A
// texture can answer a sprite request by being wrapped in a whole-texture sprite. Every success,
// cached or not, adds one reference under the full name, to be matched by one ReleaseAsset; a
// failure adds none and returns null.
std::shared_ptr<Asset> LoadAssetBundle::GetAssetAs(const std::string& fullName, const std::string& bundleName,
                                                   const AssetRequest& request) {
    // The pointer stays valid across the preload, which opens bundles but adds or removes no map
    // entries.
    AssetBundleRef* ref = Find(bundleName);
    PreLoadAssetBundle(bundleName);
    if (!ref) return nullptr;
    if (!ref->IsOpen()) {
        LogUtils::Log(FillFormat("AssetBundle \"{0}\" for this platform not found", bundleName));
        return nullptr;
    }
    auto loadError = [&](std::string_view why) {
        LogUtils::LogError(FillFormat("AssetBundle LoadAsset err, bundleName:{0}, assetName:{1}, type:{2} msg{3}",
                                      bundleName, fullName, request.typeName, why));
    };
    std::shared_ptr<Asset> result;
    if (std::shared_ptr<Asset> cached = CachedAsset(fullName)) {
        if (request.matches(*cached)) {
            result = cached;
        } else if (auto* texture = request.wantsSprite ? dynamic_cast<TextureAsset*>(cached.get()) : nullptr) {
            result = MakeWholeTextureSprite(*texture);  // a new sprite each time; the cache keeps the texture
        } else {
            loadError("the cached object is of another type");
        }
    } else if (const auto* entry = FindEntry(*ref, fullName)) {
        std::shared_ptr<Asset> decoded = DecodeAsset(entry->type, fullName, ref->Bundle()->Bytes(*entry));
        if (!decoded) {
            loadError(std::string("the bytes do not decode as ") + std::string(Engine::AssetTypeName(entry->type)));
        } else if (request.matches(*decoded)) {
            result = decoded;
        } else if (auto* texture = request.wantsSprite ? dynamic_cast<TextureAsset*>(decoded.get()) : nullptr) {
            result = MakeWholeTextureSprite(*texture);
        }
        if (result) {
            mAssetsCaching[fullName] = result;
            ref->TrackLoaded(result);
        }
    }
    if (!result) {
        LogUtils::LogError(FillFormat("AssetBundle \"{0}\" don't contain \"{1}\" resources, type:{2}", bundleName,
                                      fullName, request.typeName));
        return nullptr;
    }
    ref->AddRef(fullName);
    return result;
}

// Asking opens the bundle and its dependencies as a side effect and leaves them open, but decodes
// nothing and adds no reference.
bool LoadAssetBundle::IsAssetBundleHaveTargetAsset(const std::string& fullName, const std::string& bundleName) {
    PreLoadAssetBundle(bundleName);
    AssetBundleRef* ref = Find(bundleName);
    return ref && ref->IsOpen() && FindEntry(*ref, fullName) != nullptr;
}

// --- Queued loads -------------------------------------------------------------------

void LoadAssetBundle::GetAssetAsync(const std::string& fullName, const std::string& bundleName, AssetCallback callback) {
    AssetBundleRef* ref = Find(bundleName);
    if (!ref) {
        LogUtils::Log(FillFormat("AssetBundle \"{0}\" for this platform not found", bundleName));
        // For an unknown bundle the callback runs inside this call, not on a later frame, so
        // callers must be ready for it before they call.
        if (callback) callback(nullptr);
        return;
    }
    auto vo = std::make_shared<LoadBundleVo>();
    vo->assetName = fullName;
    vo->abRef = ref;
    vo->assetLoadCompleteCall = std::move(callback);
    // Collects the closed dependencies at every depth. Each is listed before its own are visited,
    // which ends cycles: if ui needs font and common, and common needs font, the list is font,
    // common. Open ones are skipped together with what lies below them.
    std::function<void(const AssetBundleRef&)> gather = [&](const AssetBundleRef& of) {
        for (const std::string& name : of.Dependencies()) {
            AssetBundleRef* dep = Find(name);
            if (!dep || dep->IsOpen()) continue;
            if (std::find(vo->dependRefList.begin(), vo->dependRefList.end(), dep) != vo->dependRefList.end()) continue;
            vo->dependRefList.push_back(dep);
            gather(*dep);
        }
    };
    gather(*ref);
    mLoadingBundleQueue.push_back(std::move(vo));
    LogUtils::Log(FillFormat("Prepare load bundle data \"{0}\" ,assetName is \"{1}\"", bundleName, fullName));
}

void LoadAssetBundle::Later(std::function<void()> op) {
    // The number is captured at posting time, so an operation posted before an Init does nothing
    // after it.
    uint64_t generation = mGeneration;
    mLater.push_back([this, generation, op = std::move(op)] {
        if (generation == mGeneration) op();
    });
}

void LoadAssetBundle::Update() {
    // Completions started on earlier frames run after the queue step, so a
    // request that completes now lets the next one start on the next frame.
    std::vector<std::function<void()>> due;
    // Swapping leaves mLater empty, so what the operations post during this pass waits for the
    // next Update instead of extending this one.
    due.swap(mLater);
    // The step stays at Loading until the request completes, which keeps a single request in
    // progress, in the order of posting.
    if (!mLoadingBundleQueue.empty() && mLoadAssetBundleStep == LoadAssetStep::PreLoad) {
        mLoadAssetBundleStep = LoadAssetStep::Loading;
        mCurLoadData = mLoadingBundleQueue.front();
        mLoadingBundleQueue.pop_front();
        mCurLoadData->curState = LoadBundleVo::State::Prepare;
    }
    if (mCurLoadData && mCurLoadData->curState == LoadBundleVo::State::Prepare) RunHandler();
    const uint64_t generation = mGeneration;
    for (auto& op : due) {
        if (generation != mGeneration) break;  // Init ran inside a completion
        op();
    }
}

// Runs the current request through its states until it must wait, and each posted operation calls
// it again. With one closed dependency and a closed bundle, frame 1 posts the dependency, frame 2
// opens it, frame 3 opens the bundle, and frame 4 decodes and calls back. With everything open,
// the callback comes on frame 2.
void LoadAssetBundle::RunHandler() {
    using State = LoadBundleVo::State;
    // This copy keeps the request alive if a callback runs Init and mCurLoadData is reset.
    std::shared_ptr<LoadBundleVo> req = mCurLoadData;
    auto finish = [this](const std::shared_ptr<LoadBundleVo>& r, std::shared_ptr<Asset> asset) {
        if (!asset) {
            LogUtils::Log(FillFormat("AssetBundle \"{0}\" don't contain \"{1}\" resources", r->abRef->BundleName(),
                                     r->assetName));
        } else {
            r->abRef->AddRef(r->assetName);
            r->abRef->TrackLoaded(asset);
        }
        // The callback is moved out and the state set to Complete before the call, so code that
        // re-enters the loader from it finds the request already finished.
        AssetCallback callback = std::move(r->assetLoadCompleteCall);
        r->curState = State::Complete;
        if (callback) callback(std::move(asset));
        // This pass clears the completed request. If the callback ran Init, mCurLoadData is null
        // and the call does nothing.
        RunHandler();
    };
    while (req && req == mCurLoadData) {
        switch (req->curState) {
            case State::Prepare:
                req->curState = State::LoadDepend;
                break;
            case State::LoadDepend: {
                TakeDependencyHolds(*req->abRef);
                const size_t total = req->dependRefList.size();
                // The counter is shared by the posted operations and counts attempts, not
                // successes, so a dependency that fails to open does not stall the request. With
                // three dependencies and one opened meanwhile, it starts at 1 and the second
                // operation brings it to 3 and moves on.
                auto counter = std::make_shared<size_t>(0);
                for (AssetBundleRef* dep : req->dependRefList) {
                    if (dep->IsOpen()) {
                        ++*counter;
                        continue;
                    }
                    Later([this, req, dep, counter, total] {
                        // Checked again because a synchronous load may have opened the dependency
                        // between the two frames.
                        if (!dep->IsOpen()) {
                            if (OpenFile(*dep)) {
                                TakeDependencyHolds(*dep);
                            } else {
                                LogUtils::LogWarning(FillFormat(
                                    "AssetBundle \"{0}\" for this platform not found, path : {1}", dep->BundleName(),
                                    AssetBundleUtility::GetAssetBundleFileUrl(dep->BundleName()).string()));
                            }
                        }
                        if (++*counter == total && req->curState == State::LoadDepend && req == mCurLoadData) {
                            req->curState = State::LoadBundle;
                            RunHandler();
                        }
                    });
                }
                // With no dependencies, or all of them open by now, nothing was posted, so the
                // loop must go on by itself.
                if (*counter < total) return;
                req->curState = State::LoadBundle;
                break;
            }
            case State::LoadBundle:
                if (req->abRef->IsOpen()) {
                    req->curState = State::LoadAsset;
                    break;
                }
                Later([this, req] {
                    AssetBundleRef& ref = *req->abRef;
                    if (!ref.IsOpen() && !OpenFile(ref)) {
                        LogUtils::LogWarning(FillFormat("AssetBundle \"{0}\" for this platform not found, path : {1}",
                                                        ref.BundleName(),
                                                        AssetBundleUtility::GetAssetBundleFileUrl(ref.BundleName()).string()));
                        // The bundle stayed closed, so its holds go back. The request still moves
                        // to LoadAsset, where the closed bundle leads to a null result.
                        OnUnDependenciesBundle(ref.Dependencies(), ref.BundleName());
                    }
                    if (req != mCurLoadData) return;
                    req->curState = State::LoadAsset;
                    RunHandler();
                });
                return;
            case State::LoadAsset:
                // Here the callback gets null in the same pass, without another frame's wait.
                if (!req->abRef->IsOpen()) {
                    finish(req, nullptr);
                    return;
                }
                Later([this, req, finish] {
                    if (req != mCurLoadData) return;
                    std::shared_ptr<Asset> asset;
                    // A missing entry and bytes that do not decode both leave the asset null. The
                    // bytes are decoded for each request; this path does not use mAssetsCaching.
                    if (const auto* entry = FindEntry(*req->abRef, req->assetName))
                        asset = DecodeAsset(entry->type, req->assetName, req->abRef->Bundle()->Bytes(*entry));
                    finish(req, std::move(asset));
                });
                return;
            case State::Complete:
                // Dispose also drops the callback and the dependency pointers. Setting the step
                // back to PreLoad is what lets a later Update take the next request.
                req->Dispose();
                mCurLoadData.reset();
                mLoadAssetBundleStep = LoadAssetStep::PreLoad;
                return;
            case State::Waiting:
                return;
        }
    }
}

// --- Release and close -----------------------------------------------------------------

void LoadAssetBundle::ReleaseAsset(const std::string& bundleName, const std::string& fullName) {
    // Gives back one reference taken by a successful load; an unknown bundle name is ignored.
    if (AssetBundleRef* ref = Find(bundleName)) ref->RemoveRef(fullName);
}

void LoadAssetBundle::UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects) {
    if (AssetBundleRef* ref = Find(bundleName)) ref->UnloadBundle(unloadAllLoadedObjects);
}

void LoadAssetBundle::OnUnDependenciesBundle(const std::vector<std::string>& dependencies, const std::string& bundleName) {
    // Both arguments may refer to strings inside a bundle's own ref, so copies are used while the
    // holds are being reduced.
    const std::vector<std::string> names = dependencies;
    const std::string dependent = bundleName;
    for (const std::string& name : names)
        if (AssetBundleRef* dep = Find(name)) dep->ReduceDependedCount(dependent);
}

// --- Whole bundles -----------------------------------------------------------------

Engine::Routine LoadAssetBundle::LoadAllAssetAsync(std::string bundleName,
                                                   std::function<void(std::vector<std::shared_ptr<Asset>>, int)> callback,
                                                   int index) {
    // The name and callback are taken by value because the coroutine goes on after the caller's
    // arguments are gone. The generation tells after the wait whether Init ran meanwhile.
    const uint64_t generation = mGeneration;
    co_await Engine::NextFrame{};  // the assets arrive on a later frame, as every queued load does
    AssetBundleRef* ref = generation == mGeneration ? Find(bundleName) : nullptr;
    std::vector<std::shared_ptr<Asset>> assets;
    // The bundle must already be open; this routine does not open it and adds no asset references.
    if (!ref || !ref->IsOpen()) {
        LogUtils::LogWarning(FillFormat("AssetBundle \"{0}\"load all resources err!", bundleName));
    } else {
        for (const Engine::AssetBundleFile::Entry& entry : ref->Bundle()->Entries()) {
            std::shared_ptr<Asset> asset = DecodeAsset(entry.type, entry.name, ref->Bundle()->Bytes(entry));
            // Entries that do not decode are skipped, so the list can be shorter than the bundle's
            // entries.
            if (!asset) continue;
            ref->TrackLoaded(asset);
            assets.push_back(std::move(asset));
        }
    }
    // Called on failure too, with an empty list, and index is handed back unchanged so the caller
    // can tell its requests apart.
    if (callback) callback(std::move(assets), index);
}

}  // namespace Tavol::Framework::AssetBundles
