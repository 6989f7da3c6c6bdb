/*
 * Serves textures and asset bundles by URL as routines that try the cheapest source first. An
 * image request looks in imageDic, then in the cache folder, then goes to the HTTP client; the
 * bundle requests follow the same pattern with bundleDic. Downloads share one mechanism:
 * StartFetch fills an Exchange from the client's callbacks, AwaitFetch polls it every frame, and
 * FetchRelease cancels it if the waiting routine is destroyed early. Results travel back through
 * callbacks, so a failure shows up as a null, a false flag or no call, depending on the method.
 * The size limits are process-wide settings, not members of an instance.
 */
#include "resources/load_image_mgr.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/render/bitmap.h"
#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "engine/platform/http.h"
#include "framework/log_utils.h"
#include "resources/asset_bundle_utility.h"
#include "resources/encry_utils.h"
#include "resources/load_asset_bundle.h"
#include "resources/sprite_utility.h"

namespace Tavol::Common {

namespace fs = std::filesystem;
using Tavol::Framework::LogUtils;

namespace {

// Returned by reference so that Instance can fill the slot and SetInstance can replace it. The
// slot starts out null.
std::shared_ptr<LoadImageMgr>& Held() {
    static std::shared_ptr<LoadImageMgr> instance;
    return instance;
}

long long& MaxBytesSetting() {
    static long long bytes = LoadImageMgr::kDefaultMaxDownloadBytes;
    return bytes;
}

int& MaxSideSetting() {
    static int side = LoadImageMgr::kDefaultMaxImageSide;
    return side;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// One GET in flight, refused past maxBytes.
struct Exchange {
    // Stays 0 until Send returns. The progress callback reads it through the shared exchange,
    // which is why the id is stored here and not captured by value.
    Engine::HttpRequestId id = 0;
    // Set only by the completion callback, and the sole condition that ends AwaitFetch.
    bool done = false;
    bool tooLarge = false;
    Engine::HttpProgress progress;
    // Holds the server's answer only once done is true; before that it is default-constructed.
    Engine::HttpResponse response;
};

// Both callbacks hold the exchange by shared_ptr, so one that arrives after the waiting routine
// has gone still writes to live memory.
std::shared_ptr<Exchange> StartFetch(const std::string& url, double timeoutSeconds, long long maxBytes) {
    auto exchange = std::make_shared<Exchange>();
    Engine::HttpClient& client = Engine::HttpClient::Shared();
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    exchange->id = client.Send(
        std::move(request),
        [exchange](const Engine::HttpResponse& response) {
            exchange->response = response;
            exchange->done = true;
        },
        [exchange, maxBytes, &client](const Engine::HttpProgress& progress) {
            exchange->progress = progress;
            // Either number can trip the limit: an announced total stops the transfer before the
            // bytes arrive, and the received count catches a server that announces none. With a
            // limit of 1000, a total of 5000 cancels at the first report, while exactly 1000
            // passes. The tooLarge test keeps later reports from cancelling again.
            if (!exchange->tooLarge && (progress.received > maxBytes || progress.total > maxBytes)) {
                exchange->tooLarge = true;
                client.Cancel(exchange->id);
            }
        });
    return exchange;
}

// Cancels the request when the routine that waits for it ends early.
struct FetchRelease {
    std::shared_ptr<Exchange> exchange;
    ~FetchRelease() {
        // A finished request is left alone; only one still travelling is cancelled.
        if (!exchange->done) Engine::HttpClient::Shared().Cancel(exchange->id);
    }
};

// A total of 0 or less means the size is not known, and 0 is reported instead of dividing by it.
// For example, 5 of 20 bytes gives 0.25, and 30 of 20 is clamped to 1.
void ReportProgress(const Exchange& exchange, const LoadImageMgr::DownloadAction& downloadAction, int index) {
    if (!downloadAction) return;
    const auto& p = exchange.progress;
    const float progress =
        p.total > 0 ? std::clamp(static_cast<float>(p.received) / static_cast<float>(p.total), 0.0f, 1.0f) : 0.0f;
    downloadAction(progress, index);
}

// Waits for the request, reporting its progress every frame and 1 at its end.
Engine::Routine AwaitFetch(std::shared_ptr<Exchange> exchange, LoadImageMgr::DownloadAction downloadAction, int index) {
    // The routine suspends between checks, so the frame loop keeps running. A transfer cancelled
    // for its size also leaves this loop only through the completion callback.
    while (!exchange->done) {
        ReportProgress(*exchange, downloadAction, index);
        co_await Engine::NextFrame{};
    }
    // Sent for failed requests too, so 1 means that the request has ended, not that an image
    // arrived.
    if (downloadAction) downloadAction(1.0f, index);
}

// "file:///a/b" -> "/a/b"; any other text is taken as a path already.
std::string PathOfFileUrl(std::string_view url) {
    constexpr std::string_view kFileScheme = "file://";
    if (url.substr(0, kFileScheme.size()) == kFileScheme) url.remove_prefix(kFileScheme.size());
    return std::string(url);
}

void RemoveDamaged(const std::string& path) {
    // The error_code overload does not throw, and a file that is already gone counts as no error,
    // so only a real failure to delete is logged.
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) LogUtils::LogError("LoadImageMgr: could not delete the damaged cache file " + path + ": " + ec.message());
}

}  // namespace

// Created through make_shared because the routines call weak_from_this to keep the object alive. A
// reference obtained here does not own the object: after SetInstance it stays valid only while a
// running routine or another shared_ptr holds the old instance.
LoadImageMgr& LoadImageMgr::Instance() {
    if (!Held()) Held() = std::make_shared<LoadImageMgr>();
    return *Held();
}

void LoadImageMgr::SetInstance(std::shared_ptr<LoadImageMgr> instance) { Held() = std::move(instance); }

// Zero and negative values become 1, so the limit cannot be switched off this way.
void LoadImageMgr::SetMaxDownloadBytes(long long bytes) { MaxBytesSetting() = std::max(1LL, bytes); }
long long LoadImageMgr::MaxDownloadBytes() { return MaxBytesSetting(); }
void LoadImageMgr::SetMaxImageSide(int pixels) { MaxSideSetting() = std::clamp(pixels, 1, Engine::kMaxBitmapSide); }
int LoadImageMgr::MaxImageSide() { return MaxSideSetting(); }

std::string LoadImageMgr::CacheName(std::string_view url) { return Engine::Crypto::Md5Hex(url); }

// Upper-case digits are refused, so each digest has one accepted spelling. An accepted name
// contains no separator or dot, which lets callers append it to the cache folder and stay inside
// that folder.
bool LoadImageMgr::IsCacheName(std::string_view name) {
    return name.size() == 32 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The path is returned even when the folder could not be created; the failure is logged here, and
// reads or writes below it then fail on their own.
std::string LoadImageMgr::GetLocalPath() {
    const fs::path folder = Engine::Files::PersistentDataPath() / kFolder;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) LogUtils::LogError("LoadImageMgr: could not create " + folder.string() + ": " + ec.message());
    }
    return folder.string();
}

std::string LoadImageMgr::GetPersistentFilePath(std::string_view url) {
    const std::string base = GetLocalPath() + "/" + CacheName(url);
    std::error_code ec;
    if (fs::is_regular_file(base + std::string(kPlainSuffix), ec)) return base + std::string(kPlainSuffix);
    if (fs::is_regular_file(base + std::string(kEncrySuffix), ec)) return base + std::string(kEncrySuffix);
    return {};
}

LoadImageMgr::TexturePtr LoadImageMgr::MakeTexture(std::string_view bytes, const std::optional<TextureInfo>& info,
                                                   std::string_view what) {
    // Our textures always take the picture's own size and RGBA8 layout, so the
    // requested size and format only matter until the bytes are decoded.
    (void)info;
    // The side limit is read at each decode, so a changed setting also applies to cache files
    // written under the old one.
    auto bitmap = Engine::DecodeImage(bytes, what, MaxImageSide());
    if (!bitmap) return nullptr;
    auto texture = Engine::Texture::FromBitmap(std::move(*bitmap), std::string(what));
    texture->SetFilter(Engine::TextureFilter::Linear);
    return texture;
}

void LoadImageMgr::Remember(const std::string& key, const TexturePtr& texture) {
    // Two overlapping requests for one URL can both reach this point, because requests in flight
    // are not joined. The first texture is kept for later requests, while the second caller still
    // holds its own.
    if (texture) imageDic.emplace(key, texture);  // an entry already there stays
}

void LoadImageMgr::LoadImage(std::string url, LoadEnd loadEnd, DownloadAction downloadAction, int index,
                             std::string uid, std::optional<TextureInfo> textureInfo) {
    Engine::StartRoutine(LoadImageIE(std::move(url), std::move(loadEnd), std::move(downloadAction), index,
                                     std::move(uid), std::move(textureInfo)));
}

Engine::Routine LoadImageMgr::LoadImageIE(std::string url, LoadEnd loadEnd, DownloadAction downloadAction, int index,
                                          std::string uid, std::optional<TextureInfo> textureInfo) {
    // The copy lives in the coroutine frame and keeps the object alive across suspensions. It is
    // null when no shared_ptr owns the object, and then the caller must keep the object alive
    // until the routine ends.
    auto keepAlive = weak_from_this().lock();
    if (!loadEnd) {
        LogUtils::LogError("LoadImageMgr LoadImage: no loadEnd callback for " + url);
        co_return;
    }
    if (auto found = imageDic.find(url); found != imageDic.end()) {
        // A memory hit calls back without suspending first, as does a disk hit further down; only
        // the download path waits for frames.
        loadEnd(found->second, index);
        co_return;
    }

    const std::string path = GetPersistentFilePath(url);
    if (!path.empty()) {
        const bool isEncry = path.find(kEncryMark) != std::string::npos;
        LogUtils::Log("LoadImageMgr LoadImage: path exist = " + path);
        std::optional<std::string> bytes = Engine::Files::ReadFile(path);
        // A file that cannot be read is reported but kept, since the failure says nothing about
        // its content. The checks below delete files whose content is bad, so that the next
        // request finds no path and downloads again.
        if (!bytes) {
            LogUtils::LogError("LoadImageMgr LoadImage: could not read " + path);
            loadEnd(nullptr, index);
            co_return;
        }
        if (bytes->empty()) {
            LogUtils::LogError(std::string("LoadImageMgr LoadImage: get image from persistentDataPath the file data is "
                                           "empty, url = ") +
                               url + ", is encry = " + TrueFalse(isEncry));
            RemoveDamaged(path);
            loadEnd(nullptr, index);
            co_return;
        }
        // The file's name alone decides whether it is deciphered; the plain suffix goes straight
        // to decoding.
        if (isEncry) {
            std::string error;
            std::optional<std::string> plain = EncryUtils::AESDecrypt(*bytes, &error);
            if (!plain) LogUtils::LogError("LoadImageMgr LoadImage: AESDecrypt error >>>> " + error);
            // Deciphering can fail outright or succeed with nothing in it, and both count as a
            // damaged file. Only the first has an error text to log.
            if (!plain || plain->empty()) {
                LogUtils::LogError(std::string("LoadImageMgr LoadImage: get image from persistentDataPath the encry "
                                               "file data is error, url = ") +
                                   url + ", is encry = " + TrueFalse(isEncry));
                RemoveDamaged(path);
                loadEnd(nullptr, index);
                co_return;
            }
            bytes = std::move(plain);
        }
        TexturePtr texture = MakeTexture(*bytes, textureInfo, url);
        if (!texture) {
            // Deciphered but not a picture (or past the size limit): as damaged
            // as an empty file, and downloaded again on the next request.
            LogUtils::LogError("LoadImageMgr LoadImage: the cache file is not a usable image, url = " + url);
            RemoveDamaged(path);
            loadEnd(nullptr, index);
            co_return;
        }
        // Stored before the callback, so a request for the same URL made inside loadEnd is already
        // answered from memory.
        Remember(url, texture);
        loadEnd(texture, index);
        co_return;
    }

    bool succeeded = false;
    TexturePtr downloaded;
    // The lambda writes to locals of this coroutine by reference. That holds because the frame,
    // and the locals in it, stay in place while the download is awaited.
    Engine::Routine download = DownloadImage(
        url,
        [&succeeded, &downloaded](bool ok, TexturePtr texture) {
            succeeded = ok;
            downloaded = std::move(texture);
        },
        downloadAction, index, textureInfo);
    co_await download;
    // DownloadImage has already logged the reason, so the routine ends quietly, without calling
    // loadEnd.
    if (!succeeded || !downloaded) co_return;
    // The caller gets its texture first; encoding, enciphering and writing the file follow in the
    // same frame. During this callback the URL is not yet in imageDic.
    loadEnd(downloaded, index);
    Remember(url, downloaded);
    // A failed save is only logged. The texture remains in memory for this run, and a later run
    // downloads the image again.
    Save2LocalPath(CacheName(url), downloaded);
}

Engine::Routine LoadImageMgr::LoadImageByRealName(std::string name, std::function<void(TexturePtr)> loadEnd) {
    auto keepAlive = weak_from_this().lock();
    if (!loadEnd) co_return;
    // Memory is searched before the name is checked, so any key already in imageDic, a full URL
    // included, is answered here. An image loaded both by URL and by cache name occupies two
    // entries.
    if (auto found = imageDic.find(name); found != imageDic.end()) {
        loadEnd(found->second);
        co_return;
    }
    if (!IsCacheName(name)) {
        LogUtils::LogError("LoadImageMgr LoadImageByRealName: '" + name + "' is not a cache name; refused");
        co_return;
    }
    const std::string path = GetLocalPath() + "/" + name + std::string(kPlainSuffix);
    if (!Engine::Files::Exists(path)) co_return;
    // A plain file of our own folder: read it directly rather than through the
    // HTTP client, which fetches only http and https. The answer still comes
    // on a later frame, as a fetch would, never inside the call that asked.
    co_await Engine::NextFrame{};
    std::optional<std::string> bytes = Engine::Files::ReadFile(path);
    if (!bytes) co_return;
    TexturePtr texture = MakeTexture(*bytes, std::nullopt, name);
    if (!texture) co_return;
    loadEnd(texture);
    Remember(name, texture);
}

Engine::Routine LoadImageMgr::DownloadImage(std::string url, DownloadEnd downloadEnd, DownloadAction downloadAction,
                                            int index, std::optional<TextureInfo> textureInfo) {
    auto keepAlive = weak_from_this().lock();
    // The URL's text decides whether the body is deciphered; the response itself is not inspected
    // for it.
    const bool isEncry = url.find(kEncryMark) != std::string::npos;
    // Copied once, so changing the setting during a transfer does not affect this request, and the
    // log names the limit that was applied.
    const long long maxBytes = MaxDownloadBytes();

    auto exchange = StartFetch(url, kDownloadTimeoutSeconds, maxBytes);
    // The request is released however this routine ends, also when its owner
    // goes away while bytes are still travelling.
    FetchRelease release{exchange};
    co_await AwaitFetch(exchange, downloadAction, index);

    const Engine::HttpResponse& response = exchange->response;
    // The body is measured again because the progress callback sees only what was reported to it.
    // A body over the limit is refused even if no report ever crossed it.
    const bool tooLarge = exchange->tooLarge || static_cast<long long>(response.body.size()) > maxBytes;
    if (!response.Ok() || tooLarge) {
        downloadEnd(false, nullptr);
        const std::string reason = tooLarge ? "the image is larger than " + std::to_string(maxBytes) + " bytes"
                                            : response.errorText;
        LogUtils::LogError("download error >>>>" + reason);
        co_return;
    }

    // The view points into the exchange, or after deciphering into plain. Both belong to this
    // frame and outlive the decoding, so the body is not copied.
    std::string_view body = response.body;
    std::optional<std::string> plain;
    if (isEncry) {
        std::string error;
        plain = EncryUtils::AESDecrypt(body, &error);
        if (!plain) {
            LogUtils::LogError("LoadImageMgr DownloadImage: AESDecrypt error >>>> " + error);
            downloadEnd(false, nullptr);
            co_return;
        }
        if (plain->empty()) {
            downloadEnd(false, nullptr);
            co_return;
        }
        body = *plain;
    }
    TexturePtr texture = MakeTexture(body, textureInfo, url);
    if (!texture) {
        LogUtils::LogError("LoadImageMgr DownloadImage: the download is not a usable image, url = " + url);
        downloadEnd(false, nullptr);
        co_return;
    }
    downloadEnd(true, texture);
}

// What is stored is the decoded picture encoded again as PNG, not the downloaded bytes. The file
// therefore has the same format whatever the server sent, and it is enciphered even when the
// download was plain.
void LoadImageMgr::Save2LocalPath(std::string_view name, const TexturePtr& texture) {
    if (!IsCacheName(name)) {
        LogUtils::LogError("LoadImageMgr Save2LocalPath: '" + std::string(name) + "' is not a cache name; not saved");
        return;
    }
    if (!texture) return;
    const std::string png = Engine::EncodePng(texture->Pixels());
    if (png.empty()) {
        LogUtils::LogError("LoadImageMgr Save2LocalPath: the image could not be encoded; not saved");
        return;
    }
    std::optional<std::string> sealed = EncryUtils::AESEncrypt(png);
    if (!sealed) {
        LogUtils::LogError("LoadImageMgr Save2LocalPath: the image could not be enciphered; not saved");
        return;
    }
    const std::string path = GetLocalPath() + "/" + std::string(name) + std::string(kEncrySuffix);
    std::string error;
    // The full content is prepared before this single write, so an encoding or enciphering failure
    // leaves an existing cache file untouched.
    if (!Engine::Files::WriteFileAtomic(path, *sealed, error)) {
        LogUtils::LogError("LoadImageMgr Save2LocalPath: " + path + ": " + error);
    }
}

// --- Bundles by URL ---------------------------------------------------------------

Engine::Routine LoadImageMgr::LoadBundle(std::string url, std::function<void(BundlePtr)> loadEnd,
                                         DownloadAction downloadAction, int index) {
    auto keepAlive = weak_from_this().lock();
    if (auto it = bundleDic.find(url); it != bundleDic.end()) {
        if (loadEnd) loadEnd(it->second);
        co_return;
    }
    BundlePtr bundle;
    const std::string file = BundleFilePath(url);
    if (!file.empty() && Engine::Files::Exists(file)) {
        // The flag is ignored because LoadAbFromLocal passes true even when nothing opened. A null
        // bundle is the real sign of failure, and it leads on to the download below, which writes
        // to the same path.
        co_await LoadAbFromLocal("file://" + file, [&bundle](bool, BundlePtr loaded) { bundle = std::move(loaded); });
    }
    if (!bundle) {
        co_await DownloadAssetBundle(url, file, [&bundle](bool ok, BundlePtr loaded) { if (ok) bundle = std::move(loaded); },
                                     std::move(downloadAction), index);
    }
    if (!bundle) co_return;
    bundleDic.emplace(url, bundle);
    if (loadEnd) loadEnd(bundle);
}

Engine::Routine LoadImageMgr::LoadBundleLocal(std::string url, std::function<void(BundlePtr)> loadEnd) {
    auto keepAlive = weak_from_this().lock();
    if (auto it = bundleDic.find(url); it != bundleDic.end()) {
        if (loadEnd) loadEnd(it->second);
        co_return;
    }
    BundlePtr bundle;
    co_await LoadAbFromLocal(url, [&bundle](bool, BundlePtr loaded) { bundle = std::move(loaded); });
    if (!bundle) co_return;
    bundleDic.emplace(url, bundle);
    if (loadEnd) loadEnd(bundle);
}

// The bytes go to assetName, but the bundle is opened from BundleFilePath(url). The two must be
// the same path for the new download to be the one opened, as they are when LoadBundle calls this.
Engine::Routine LoadImageMgr::DownloadAssetBundle(std::string url, std::string assetName,
                                                  std::function<void(bool, BundlePtr)> downloadEnd,
                                                  DownloadAction downloadAction, int index) {
    auto keepAlive = weak_from_this().lock();
    const long long maxBytes = MaxDownloadBytes();
    auto exchange = StartFetch(url, kBundleDownloadTimeoutSeconds, maxBytes);
    FetchRelease release{exchange};
    co_await AwaitFetch(exchange, downloadAction, index);
    const Engine::HttpResponse& response = exchange->response;
    if (!response.Ok() || exchange->tooLarge) {
        if (downloadEnd) downloadEnd(false, nullptr);
        LogUtils::LogError("download error >>>>" +
                           (exchange->tooLarge ? "the bundle is larger than " + std::to_string(maxBytes) + " bytes"
                                               : response.errorText));
        co_return;
    }
    if (assetName.empty() || !Engine::Files::WriteFileAtomic(assetName, response.body)) {
        LogUtils::LogError("LoadImageMgr DownloadAssetBundle: the bundle could not be written to '" + assetName + "'");
    }
    co_await LoadAbFromLocal("file://" + BundleFilePath(url), std::move(downloadEnd));
}

Engine::Routine LoadImageMgr::LoadAbFromLocal(std::string path, std::function<void(bool, BundlePtr)> downloadEnd) {
    auto keepAlive = weak_from_this().lock();
    co_await Engine::NextFrame{};  // the file is read off the calling frame, as the bundle request reads it
    const std::string file = PathOfFileUrl(path);
    BundlePtr bundle;
    if (!file.empty() && Engine::Files::Exists(file)) {
        // The key is fetched at the moment of opening, so it has to be installed in
        // LoadAssetBundle before this frame, not before the request was made.
        bundle = Engine::AssetBundleFile::Open(file, Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().DecryptKey());
    }
    if (downloadEnd) downloadEnd(true, bundle);
}

std::string LoadImageMgr::BundleFilePath(std::string_view url) {
    const std::string folder = GetLocalPath();
    if (folder.empty()) return {};
    return folder + "/" + CacheName(url) + std::string(kBundleSuffix);
}

// Passing the current bundle changes nothing, and passing null just lets the old one go. The
// parameter is held by value, so the new bundle stays alive while the old entry is erased.
void LoadImageMgr::UpdateBgRes(BundlePtr bundle) {
    if (BgAB && BgAB != bundle) {
        for (auto it = bundleDic.begin(); it != bundleDic.end(); ++it) {
            if (it->second != BgAB) continue;
            bundleDic.erase(it);
            // erase invalidates the iterator, so the loop must stop here and not advance.
            break;
        }
        // Assets already taken from it keep their own copies of its bytes.
        BgAB.reset();
    }
    BgAB = std::move(bundle);
}

// A sprite passes unchanged and a texture is wrapped in a new sprite on each call. Anything else
// is returned as it is, and the cast in the calling template turns it into null.
std::shared_ptr<Tavol::Framework::Asset> LoadImageMgr::AsRequested(std::shared_ptr<Tavol::Framework::Asset> asset,
                                                                   bool wantsSprite) {
    if (!asset || !wantsSprite || dynamic_cast<Tavol::Framework::SpriteAsset*>(asset.get())) return asset;
    auto* texture = dynamic_cast<Tavol::Framework::TextureAsset*>(asset.get());
    if (!texture) return asset;
    return std::make_shared<Tavol::Framework::SpriteAsset>(
        texture->Name(), Tavol::Framework::SpriteUtility().Texture2Sprite(texture->Texture()));
}

std::shared_ptr<Tavol::Framework::Asset> LoadImageMgr::LoadFromBgBundle(const std::string& asset) const {
    if (!BgAB) return nullptr;
    // The name is tried exactly as given first, so a full path is not prefixed twice; only a miss
    // is retried with assetStartPath in front.
    const Engine::AssetBundleFile::Entry* entry = BgAB->Find(asset);
    if (!entry) entry = BgAB->Find(std::string(Tavol::Framework::AssetBundles::AssetBundleUtility::assetStartPath) + asset);
    if (!entry) return nullptr;
    return Tavol::Framework::DecodeAsset(entry->type, entry->name, BgAB->Bytes(*entry));
}

}  // namespace Tavol::Common
