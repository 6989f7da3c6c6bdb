/*
 * Loads bundle files a few per frame, decodes their assets into a cache by path, and closes each
 * bundle once its reference count and resident mark allow it. Requests go from a queue to a
 * running list; a finished cached request puts its bundle into the cache, where waiting loaders
 * notice it. Initialize must run first, because loads take their dependencies from the manifest it
 * reads, and it moves on only while Update is called each frame. ResLoad at the end offers the
 * same loads with a completion callback.
 */
#include "resources/asset_bundle_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/files.h"
#include "framework/log_utils.h"
#include "resources/asset_bundle_utility.h"
#include "resources/bundle_manifest.h"

namespace Tavol::Framework::AssetBundles {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The detour through unsigned char is needed because std::tolower is undefined for negative
    // char values, which bytes above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The cache key of a bundle entry: its path below the package folder, lower case.
std::string AssetKey(std::string_view entryName) {
    std::string key = Lower(entryName);
    const std::string& prefix = AssetBundleUtility::assetStartPathLower;
    // compare clamps its length to the key, so a key shorter than the prefix simply fails to match
    // and is kept whole.
    if (key.compare(0, prefix.size(), prefix) == 0) key.erase(0, prefix.size());
    return key;
}

// An entry by its full name, or by the name below the package folder.
const Engine::AssetBundleFile::Entry* FindPackageEntry(const Engine::AssetBundleFile& bundle, std::string_view fullName) {
    if (const auto* entry = bundle.Find(fullName)) return entry;
    std::string_view prefix = AssetBundleUtility::assetStartPath;
    // substr(0, n) is clamped too, so the second substr runs only on a name at least as long as
    // the prefix and cannot throw.
    if (fullName.substr(0, prefix.size()) == prefix) return bundle.Find(fullName.substr(prefix.size()));
    return nullptr;
}

// Text of blanks alone gives an empty string. For "  ab\r\n" first is 2 and the last non-blank is
// 3, so 3 - 2 + 1 = 2 characters are kept.
std::string Trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

}  // namespace

// --- Manifest -------------------------------------------------------------------------

const std::vector<std::string> Manifest::emptyStringArray;

namespace {
struct HotUpdateUrls {
    std::string release{BuildConfig::kDefaultHotUpdateUrl};
    std::string debug{BuildConfig::kDefaultHotUpdateUrlDebug};
};
// Built on first use, so the addresses can be read or set during static initialisation of other
// files without depending on the order of it.
HotUpdateUrls& Urls() {
    static HotUpdateUrls urls;
    return urls;
}
}  // namespace

std::string BuildConfig::HotUpdateUrl() { return Urls().release; }
std::string BuildConfig::HotUpdateUrlDebug() { return Urls().debug; }
// Replaces both addresses together. The getters return copies, so a string fetched before this
// call keeps the old address.
void BuildConfig::SetHotUpdateUrls(std::string release, std::string debug) {
    Urls().release = std::move(release);
    Urls().debug = std::move(debug);
}

Manifest::Manifest(std::string manifestBundleName) : mAssetBundleName(std::move(manifestBundleName)) {
    if (mAssetBundleName.empty()) LogUtils::LogError("You should set ManifestBundleName first!");
}

// Collects the lists in locals and moves them in at the end, so a null or unreadable bundle leaves
// the manifest as it was, including whether it counts as loaded.
void Manifest::LoadManifestFormAssetBundle(const Engine::AssetBundleFile* assetbundle) {
    if (!assetbundle) {
        LogUtils::LogError("Manifest LoadManifestFormAssetBundle assetbundle null!");
        return;
    }
    const auto* entry = assetbundle->Find(assetName);
    std::string why = "no manifest asset";
    std::optional<BundleManifestText> manifest = entry ? ReadBundleManifest(assetbundle->Bytes(*entry), why) : std::nullopt;
    if (!manifest) {
        LogUtils::LogError("Manifest \"" + mAssetBundleName + "\" holds no readable bundle list (" + why + ")");
        return;
    }
    std::vector<std::string> names;
    std::unordered_map<std::string, std::vector<std::string>> dependencies;
    for (ManifestEntry& item : manifest->bundles) {
        // The name is copied here because the next line moves it away. If a name comes twice,
        // emplace keeps the dependencies of its first entry.
        names.push_back(item.name);
        dependencies.emplace(std::move(item.name), std::move(item.dependencies));
    }
    mNames = std::move(names);
    mDependencies = std::move(dependencies);
    mLoaded = true;
}

const std::vector<std::string>& Manifest::GetAllAssetBundleNames() const {
    return mLoaded ? mNames : emptyStringArray;
}

// Returns the list just as the manifest stores it for that name; it does not walk on into the
// dependencies of the dependencies. The reference points into this manifest, or to the shared
// empty list for an unknown name, so copy it if the manifest may be replaced meanwhile.
const std::vector<std::string>& Manifest::GetAllDependencies(const std::string& assetbundleName) const {
    if (!mLoaded) return emptyStringArray;
    auto it = mDependencies.find(assetbundleName);
    return it == mDependencies.end() ? emptyStringArray : it->second;
}

// --- Requests and loaders ---------------------------------------------------------------

void AssetBundleFileRequest::Update(const std::string& key) {
    // Does nothing before Start, then does the whole read in one call. Done is set ahead of the
    // work, so a missing or unreadable file also ends the request, with no bundle or text, and its
    // waiters are not left hanging.
    if (!mStarted || mDone) return;
    mDone = true;
    if (mPath.empty() || !Engine::Files::Exists(mPath)) {
        LogUtils::LogError("AssetBundleManager: no file for \"" + mName + "\"");
        return;
    }
    if (mIsAssetBundle) {
        mBundle = Engine::AssetBundleFile::Open(mPath, key);
    } else if (std::optional<std::string> text = Engine::Files::ReadFile(mPath)) {
        mText = std::move(*text);
    } else {
        LogUtils::LogError("AssetBundleManager: cannot read \"" + mName + "\"");
    }
}

// A reused loader keeps the sequence number it got when it was created; only a new one advances
// the counter. Its other state was cleared by Dispose and is set again by Init.
std::shared_ptr<AssetBundleAsyncLoader> AssetBundleAsyncLoader::Get() {
    if (!sPool.empty()) {
        std::shared_ptr<AssetBundleAsyncLoader> loader = std::move(sPool.front());
        sPool.pop_front();
        return loader;
    }
    auto loader = std::shared_ptr<AssetBundleAsyncLoader>(new AssetBundleAsyncLoader());
    loader->mSequence = ++sSequence;
    return loader;
}

// Lists what is still to come, the bundle itself first and then its dependencies. Even when
// nothing is missing the loader is not marked over: it needs one Update, so that StepLoaders sees
// it finish and does the caching and release that go with it.
void AssetBundleAsyncLoader::Init(AssetBundleManager& manager, std::string assetbundleName,
                                  const std::vector<std::string>& dependencies) {
    mManager = &manager;
    mAssetBundleName = std::move(assetbundleName);
    mAssetbundle.reset();
    mIsOver = false;
    load = false;
    mWaitingList.clear();
    if (manager.IsAssetBundleLoaded(mAssetBundleName)) mAssetbundle = manager.GetAssetBundleCache(mAssetBundleName);
    else mWaitingList.push_back(mAssetBundleName);
    for (const std::string& dependency : dependencies)
        if (!manager.IsAssetBundleLoaded(dependency)) mWaitingList.push_back(dependency);
    mWaitingCount = mWaitingList.size();
}

void AssetBundleAsyncLoader::Update() {
    if (mIsOver || !mManager) return;
    // Walks backwards so that erasing an item does not shift those still to be visited. An item is
    // dropped as soon as its bundle is seen loaded and is not checked again, even if that bundle
    // closes later.
    for (size_t i = mWaitingList.size(); i-- > 0;) {
        if (!mManager->IsAssetBundleLoaded(mWaitingList[i])) continue;
        if (mWaitingList[i] == mAssetBundleName) mAssetbundle = mManager->GetAssetBundleCache(mWaitingList[i]);
        mWaitingList.erase(mWaitingList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (mWaitingList.empty()) mIsOver = true;
}

// The share of awaited bundles that have arrived: with 4 awaited and 1 left, (4 - 1) / 4 = 0.75.
// With none awaited it is 1 although IsDone still waits for the next Update.
float AssetBundleAsyncLoader::Progress() const {
    if (mIsOver || mWaitingCount == 0) return 1.0f;
    return static_cast<float>(mWaitingCount - mWaitingList.size()) / static_cast<float>(mWaitingCount);
}

// Take the bundle out before this call, which drops it and sets the loader back to not done.
// Without a manager, Update then does nothing until the next Init.
void AssetBundleAsyncLoader::Dispose() {
    mAssetBundleName.clear();
    mAssetbundle.reset();
    mManager = nullptr;
    load = false;
    mWaitingList.clear();
    mWaitingCount = 0;
    mIsOver = false;
    for (const auto& pooled : sPool)
        if (pooled.get() == this) return;
    // The pool keeps its own owner; a loader disposed twice is pooled once.
    sPool.push_back(shared_from_this());
}


// --- AssetBundleManager: set-up -----------------------------------------------------------

Engine::Routine AssetBundleManager::Initialize() {
    // Runs four reads one after another: the channel file names the manifest bundle, then come the
    // manifest, the path mapping and the bundle table. A read that fails leaves its table empty
    // and the routine goes on, so progress reaches 1 in either case.
    mInitProgress = 0.0f;
    // The waits are named objects, not temporaries of the co_await: GCC 12 may
    // destroy a capturing lambda inside a co_await operand twice.
    std::shared_ptr<AssetBundleFileRequest> channel =
        RequestAssetFileAsync(std::string(BuildConfig::ChannelNameFileName), true);
    Engine::WaitUntil wait1([channel] { return channel->IsDone(); });
    co_await wait1;
    // Trimmed makes its own string, so the name outlives the Dispose below. The trimming matters
    // because a line break at the end of the file would otherwise become part of the bundle name.
    ManifestBundleName = Trimmed(channel->Text());
    channel->Dispose();
    mInitProgress = 0.1f;

    // Starts from a fresh manifest, so a repeated set-up whose read fails does not keep the old
    // list. With an empty name no request is made, and the null test in the wait lets the routine
    // pass.
    manifest = Manifest(ManifestBundleName);
    std::shared_ptr<AssetBundleFileRequest> manifestRequest;
    if (!ManifestBundleName.empty()) manifestRequest = RequestAssetBundleAsync(ManifestBundleName);
    Engine::WaitUntil wait2([manifestRequest] { return !manifestRequest || manifestRequest->IsDone(); });
    co_await wait2;
    if (manifestRequest) {
        manifest.LoadManifestFormAssetBundle(manifestRequest->AssetBundle().get());
        manifestRequest->Dispose();
    }
    mInitProgress = 0.3f;

    assetsPathMapping = AssetsPathMapping();
    std::shared_ptr<AssetBundleFileRequest> mapRequest = RequestAssetBundleAsync(AssetsPathMapping::AssetBundleName);
    Engine::WaitUntil wait3([mapRequest] { return mapRequest->IsDone(); });
    co_await wait3;
    // This plain pointer is valid only while the request holds the bundle, so the mapping is read
    // before Dispose.
    if (const Engine::AssetBundleFile* bundle = mapRequest->AssetBundle().get()) {
        if (const auto* entry = FindPackageEntry(*bundle, AssetsPathMapping::AssetName))
            assetsPathMapping.Initialize(bundle->Bytes(*entry));
    }
    mapRequest->Dispose();
    mInitProgress = 0.9f;

    assetBundlesInfo = AssetBundleInfos();
    std::shared_ptr<AssetBundleFileRequest> infoRequest =
        RequestAssetFileAsync(std::string(BuildConfig::AssetBundlesInfoFileName), false);
    Engine::WaitUntil wait4([infoRequest] { return infoRequest->IsDone(); });
    co_await wait4;
    // Empty text is passed over here; a missing file was already logged by the request.
    if (!infoRequest->Text().empty()) assetBundlesInfo.Initialize(infoRequest->Text());
    infoRequest->Dispose();
    mInitProgress = 1.0f;

    // Bundles that several others need stay loaded.
    std::unordered_map<std::string, int> dependents;
    // Counts how many bundles list each dependency. If "a.ab" and "b.ab" both list "common.ab",
    // its count is 2 and it is marked resident; with only one of them it would stay at 1 and be
    // unloaded normally. A bundle listing itself does not count.
    for (const std::string& name : manifest.GetAllAssetBundleNames())
        for (const std::string& dependency : manifest.GetAllDependencies(name))
            if (dependency != name) ++dependents[dependency];
    for (const std::string& name : manifest.GetAllAssetBundleNames())
        if (dependents[name] >= 2) SetAssetBundleResident(name, true);
}

// --- Loading ------------------------------------------------------------------------------

std::shared_ptr<AssetBundleFileRequest> AssetBundleManager::Enqueue(const std::string& name, std::filesystem::path path,
                                                                   bool isAssetBundle, bool noCache) {
    // A later request of the same name takes over the entry in webRequesting, while both stay in
    // the queue and both are carried out. StepRequests therefore compares the pointer before it
    // removes an entry.
    auto request = std::make_shared<AssetBundleFileRequest>(name, std::move(path), isAssetBundle, noCache);
    webRequesting[name] = request;
    webRequesterQueue.push_back(request);
    return request;
}

bool AssetBundleManager::CreateAssetBundleAsync(const std::string& assetbundleName) {
    // A load that failed is cached as null and counts as loaded, so it is not tried again until
    // that cache entry is removed.
    if (IsAssetBundleLoaded(assetbundleName) || webRequesting.count(assetbundleName)) return false;
    Enqueue(assetbundleName, AssetBundleUtility::GetAssetBundleFileUrl(assetbundleName), true, false);
    IncreaseReferenceCount(assetbundleName);  // the request's own
    return true;
}

// Meant for callers that read the file themselves: the result is not put into the bundle cache and
// no reference is counted. The caller disposes the request after reading it.
std::shared_ptr<AssetBundleFileRequest> AssetBundleManager::RequestAssetBundleAsync(const std::string& assetbundleName) {
    return Enqueue(assetbundleName, AssetBundleUtility::GetAssetBundleFileUrl(assetbundleName), true, true);
}

std::shared_ptr<AssetBundleFileRequest> AssetBundleManager::RequestStreamingAssetBundleAsync(
    const std::string& assetbundleName) {
    return Enqueue(assetbundleName, AssetBundleUtility::GetStreamingAssetsFilePath(assetbundleName), true, true);
}

std::shared_ptr<AssetBundleFileRequest> AssetBundleManager::RequestAssetFileAsync(const std::string& fileName,
                                                                                 bool streamingAssetsOnly) {
    // With streamingAssetsOnly just the built-in copy is looked at; otherwise the bundle file rule
    // applies, which prefers a downloaded copy.
    std::filesystem::path path = streamingAssetsOnly ? AssetBundleUtility::GetStreamingAssetsFilePath(fileName)
                                                     : AssetBundleUtility::GetAssetBundleFileUrl(fileName);
    return Enqueue(fileName, std::move(path), false, true);
}

// Counts one reference for the loader on the bundle and on each dependency, besides the one each
// new request takes. On a first load of "a.ab" that needs "b.ab", both stand at 2; their requests
// end and leave 1 each; the loader ends and brings "a.ab" to 0. If that closes it, CloseBundle
// gives back the reference on "b.ab" as well.
std::shared_ptr<AssetBundleAsyncLoader> AssetBundleManager::LoadAssetBundleAsync(const std::string& assetbundleName) {
    std::shared_ptr<AssetBundleAsyncLoader> loader = AssetBundleAsyncLoader::Get();
    prosessingAssetBundleAsyncLoader.push_back(loader);

    std::vector<std::string> dependencies;
    for (const std::string& dependency : manifest.GetAllDependencies(assetbundleName)) {
        if (dependency.empty() || dependency == assetbundleName) continue;
        CreateAssetBundleAsync(dependency);
        IncreaseReferenceCount(dependency);
        dependencies.push_back(dependency);
    }

    loader->Init(*this, assetbundleName, dependencies);

    CreateAssetBundleAsync(assetbundleName);
    IncreaseReferenceCount(assetbundleName);  // the loader's own
    return loader;
}

void AssetBundleManager::Update() {
    // On a frame where a no-cache request ends, the loaders are not stepped; they catch up on the
    // next frame.
    if (!StepRequests()) return;
    StepLoaders();
}

bool AssetBundleManager::StepRequests() {
    // Backwards again because of the erase. A request that is not done yet stays in the list and
    // is updated again next frame.
    for (size_t i = prosessingWebRequester.size(); i-- > 0;) {
        std::shared_ptr<AssetBundleFileRequest> request = prosessingWebRequester[i];
        request->Update(mDecryptKey);
        if (!request->IsDone()) continue;
        prosessingWebRequester.erase(prosessingWebRequester.begin() + static_cast<std::ptrdiff_t>(i));
        const std::string name = request->Name();
        auto registered = webRequesting.find(name);
        // Removes the entry only if it is still this request's; a newer request of the same name
        // keeps its own.
        if (registered != webRequesting.end() && registered->second == request) webRequesting.erase(registered);
        // Its owner reads and disposes it; the frame's work ends here.
        if (request->NoCache()) return false;
        // Only a cached request took a reference for itself (CreateAssetBundleAsync).
        UnloadAssetBundle(name);
        // The request's reference was given back before the bundle goes into the cache. In that
        // order UnloadAssetBundle finds nothing loaded and only counts down; the other way round,
        // a bundle held by nobody else would be closed the moment it arrived.
        LogUtils::PlatformLog("AssetBundleManager " + name);
        // A failed load is cached as none: it counts as loaded, so its waiters finish.
        AddAssetBundleCache(name, request->AssetBundle());
        request->Dispose();
    }
    // Fills the free places after the running requests were stepped, so a request started here
    // does its reading on a later frame, never on the one it starts in.
    while (prosessingWebRequester.size() < static_cast<size_t>(MAX_ASSETBUNDLE_CREATE_NUM) && !webRequesterQueue.empty()) {
        std::shared_ptr<AssetBundleFileRequest> next = std::move(webRequesterQueue.front());
        webRequesterQueue.pop_front();
        next->Start();
        prosessingWebRequester.push_back(std::move(next));
    }
    return true;
}

void AssetBundleManager::StepLoaders() {
    // A copy: finishing a loader may close bundles, and a caller may start new loads.
    const std::vector<std::shared_ptr<AssetBundleAsyncLoader>> loaders = prosessingAssetBundleAsyncLoader;
    for (const std::shared_ptr<AssetBundleAsyncLoader>& loader : loaders) {
        if (loader->IsDone()) continue;
        loader->Update();
        if (!loader->IsDone()) continue;
        const std::string name = loader->mAssetBundleName;
        // Decoding has to come before the release below, which may close the bundle and leave
        // nothing to read. Only the loader's own bundle is decoded here, not its dependencies.
        AddAssetBundleAssetsCache(name);
        UnloadAssetBundle(name);  // the loader's own reference
        auto it = std::find(prosessingAssetBundleAsyncLoader.begin(), prosessingAssetBundleAsyncLoader.end(), loader);
        if (it != prosessingAssetBundleAsyncLoader.end()) prosessingAssetBundleAsyncLoader.erase(it);
    }
}

void AssetBundleManager::AddAssetBundleAssetsCache(const std::string& assetbundleName) {
    if (!IsAssetBundleLoaded(assetbundleName)) {
        LogUtils::LogError("Try to add assets cache from unloaded assetbundle : " + assetbundleName);
        return;
    }
    std::shared_ptr<Engine::AssetBundleFile> bundle = GetAssetBundleCache(assetbundleName);
    if (!bundle) return;  // its file failed: nothing to cache
    std::vector<std::string>& keys = mBundleAssetKeys[assetbundleName];
    for (const Engine::AssetBundleFile::Entry& entry : bundle->Entries()) {
        const std::string key = AssetKey(entry.name);
        // The first bundle to bring a path keeps it. The key is not noted for this bundle, so
        // closing this one does not destroy an asset that came from another.
        if (assetsCaching.count(key)) continue;
        std::shared_ptr<Asset> asset =
            DecodeAsset(entry.type, AssetBundleUtility::PackagePathToAssetsPath(key), bundle->Bytes(entry));
        if (!asset) {
            LogUtils::LogError("AssetBundleManager: \"" + entry.name + "\" in \"" + assetbundleName +
                               "\" does not decode; not cached");
            continue;
        }
        assetsCaching[key] = std::move(asset);
        keys.push_back(key);
    }
}

// --- Counts and unloading ---------------------------------------------------------------

int AssetBundleManager::IncreaseReferenceCount(const std::string& assetbundleName) {
    return ++assetBundleRefCount[assetbundleName];
}

// Has no lower limit of its own; UnloadAssetBundle checks for a count above 0 before calling it.
int AssetBundleManager::DecreaseReferenceCount(const std::string& assetbundleName) {
    return --assetBundleRefCount[assetbundleName];
}

int AssetBundleManager::GetReferenceCount(const std::string& assetbundleName) const {
    auto it = assetBundleRefCount.find(assetbundleName);
    return it == assetBundleRefCount.end() ? 0 : it->second;
}

// Expects the caller to have checked the count and the resident mark. With unloadAllLoadedObjects
// the bundle's cached assets are marked destroyed, so that code still holding them can tell, and
// leave the cache; without it they stay available after the bundle is gone.
void AssetBundleManager::CloseBundle(const std::string& assetbundleName, bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects) {
        auto keys = mBundleAssetKeys.find(assetbundleName);
        if (keys != mBundleAssetKeys.end()) {
            for (const std::string& key : keys->second) {
                auto cached = assetsCaching.find(key);
                if (cached == assetsCaching.end()) continue;
                if (cached->second) cached->second->MarkDestroyed();
                assetsCaching.erase(cached);
            }
        }
    }
    mBundleAssetKeys.erase(assetbundleName);
    // The bundle leaves the cache before its dependencies are released. If two bundles list each
    // other, the way back then finds this one not loaded and the recursion stops.
    RemoveAssetBundleCache(assetbundleName);
    // Gives back one reference per dependency, matching what LoadAssetBundleAsync took. Resident
    // dependencies stay open, and the cached assets of those that do close are kept, whatever was
    // asked for this bundle.
    const std::vector<std::string> dependencies = manifest.GetAllDependencies(assetbundleName);
    for (const std::string& dependency : dependencies)
        if (dependency != assetbundleName) UnloadAssetBundle(dependency, false, false);
}

// Gives back one reference and returns true only if that closed the bundle. From 2 it goes to 1
// and returns false; from 1 it reaches 0 and closes, unless the bundle is not loaded yet or is
// kept as resident. At 0 it changes nothing, so surplus calls cannot push the count below zero.
bool AssetBundleManager::UnloadAssetBundle(const std::string& assetbundleName, bool unloadResident,
                                           bool unloadAllLoadedObjects) {
    if (GetReferenceCount(assetbundleName) <= 0) return false;
    if (DecreaseReferenceCount(assetbundleName) > 0) return false;
    if (!IsAssetBundleLoaded(assetbundleName)) return false;
    if (!unloadResident && IsAssetBundleResident(assetbundleName)) return false;
    CloseBundle(assetbundleName, unloadAllLoadedObjects);
    return true;
}

// Closes a bundle nobody holds without touching the count, for those that reached 0 while they
// were resident or still loading.
bool AssetBundleManager::TryUnloadAssetBundle(const std::string& assetbundleName, bool unloadAllLoadedObjects) {
    if (GetReferenceCount(assetbundleName) > 0 || !IsAssetBundleLoaded(assetbundleName) ||
        IsAssetBundleResident(assetbundleName))
        return false;
    CloseBundle(assetbundleName, unloadAllLoadedObjects);
    return true;
}

void AssetBundleManager::UnloadUnusedAssetBundles(bool unloadResident, bool unloadAllLoadedObjects) {
    // The names are copied first because closing erases from the map being walked, and sorted
    // because that map has no fixed order. A bundle skipped here as still in use can yet close in
    // this pass, when the last bundle that needs it does.
    std::vector<std::string> names;
    for (const auto& [name, bundle] : assetBundlesCaching) names.push_back(name);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // An earlier close may already have taken it.
        if (!IsAssetBundleLoaded(name) || GetReferenceCount(name) > 0) continue;
        if (!unloadResident && IsAssetBundleResident(name)) continue;
        CloseBundle(name, unloadAllLoadedObjects);
    }
}

// --- Looking in ---------------------------------------------------------------------------

void AssetBundleManager::SetAssetBundleResident(const std::string& assetbundleName, bool resident) {
    // Changes only the mark. Setting it loads nothing, and clearing it does not close a bundle
    // already at 0; that takes a later unload call.
    LogUtils::Log("SetAssetBundleResident : " + assetbundleName + ", " + (resident ? "True" : "False"));
    if (resident) assetBundleResident.insert(assetbundleName);
    else assetBundleResident.erase(assetbundleName);
}

bool AssetBundleManager::IsAssetBundleResident(const std::string& assetbundleName) const {
    return assetBundleResident.count(assetbundleName) > 0;
}

// Tests for the entry, not for a usable bundle: a failed load has an entry holding null. Check
// GetAssetBundleCache for null before using the bundle.
bool AssetBundleManager::IsAssetBundleLoaded(const std::string& assetbundleName) const {
    return assetBundlesCaching.count(assetbundleName) > 0;
}

bool AssetBundleManager::IsAssetLoaded(const std::string& assetName) const {
    return assetsCaching.count(Lower(assetName)) > 0;
}

std::shared_ptr<Engine::AssetBundleFile> AssetBundleManager::GetAssetBundleCache(const std::string& assetbundleName) const {
    auto it = assetBundlesCaching.find(assetbundleName);
    return it == assetBundlesCaching.end() ? nullptr : it->second;
}

std::shared_ptr<AssetBundleFileRequest> AssetBundleManager::GetAssetBundleAsyncCreater(
    const std::string& assetbundleName) const {
    // Finds the newest request of that name while it is queued or running; once it ends this gives
    // null.
    auto it = webRequesting.find(assetbundleName);
    return it == webRequesting.end() ? nullptr : it->second;
}

std::shared_ptr<Asset> AssetBundleManager::GetAssetCache(const std::string& assetName) const {
    // Lowers the name but does not strip the package folder, so pass the path below that folder,
    // in any case.
    auto it = assetsCaching.find(Lower(assetName));
    return it == assetsCaching.end() ? nullptr : it->second;
}

void AssetBundleManager::AddAssetCache(const std::string& assetName, std::shared_ptr<Asset> asset) {
    // Stores the key as given, so it must already be in lower case for the lookups to find it. An
    // asset already under that key is replaced in the cache.
    assetsCaching[assetName] = std::move(asset);
}

void AssetBundleManager::AddAssetBundleCache(const std::string& assetbundleName,
                                             std::shared_ptr<Engine::AssetBundleFile> bundle) {
    assetBundlesCaching[assetbundleName] = std::move(bundle);
}

void AssetBundleManager::RemoveAssetBundleCache(const std::string& assetbundleName) {
    assetBundlesCaching.erase(assetbundleName);
}

}  // namespace Tavol::Framework::AssetBundles

// --- ResLoad --------------------------------------------------------------------------------

namespace Tavol::Framework {

using AssetBundles::AssetBundleManager;

std::shared_ptr<Asset> ResLoad::GetAssetCache(const std::string& assetName) {
    return AssetBundleManager::Instance()->GetAssetCache(assetName);
}

bool ResLoad::IsLoadAssetBundle(const std::string& assetbundleName) {
    // Tells about the bundle, not its assets: after a finished load the bundle may be closed again
    // while its assets are still cached, so ask GetAssetCache for those.
    return AssetBundleManager::Instance()->IsAssetBundleLoaded(assetbundleName);
}

std::shared_ptr<AssetBundles::AssetBundleAsyncLoader> ResLoad::LoaderAssetBundleAsync(const std::string& assetbundleName) {
    return AssetBundleManager::Instance()->LoadAssetBundleAsync(assetbundleName);
}

void ResLoad::LoadAssetBundleAsync(const std::string& assetbundleName, std::function<void()> onComplete) {
    // The load is queued right here, as the argument is evaluated; the routine only waits for it
    // and then calls back.
    StartRoutine(LoadRoutine(LoaderAssetBundleAsync(assetbundleName), std::move(onComplete)));
}

// Both parameters are taken by value so that they live in the coroutine's own frame; references
// could dangle after the first wait.
Engine::Routine ResLoad::LoadRoutine(std::shared_ptr<AssetBundles::AssetBundleAsyncLoader> loader,
                                     std::function<void()> onComplete) {
    // When this wait ends the assets are already cached, since StepLoaders marks the loader over
    // and decodes its bundle within one call.
    Engine::WaitUntil wait5([loader] { return loader->IsDone(); });
    co_await wait5;
    if (!onComplete) co_return;
    co_await Engine::EndOfFrame();
    // Also called when the file could not be loaded, with nothing to tell the difference; the
    // callback finds out by looking for its asset.
    onComplete();
}

}  // namespace Tavol::Framework
