#pragma once
// Images that live behind URLs (the garage's vehicle photos). A request is
// answered from memory, else from the disk cache, else by downloading the
// image, which then goes into both. Every file the cache writes is an
// enciphered PNG (EncryUtils) named by the MD5 of the URL:
//   <persistent folder>/Local/Images/<32 lower-case hex digits>_encry.png
// so the folder holds no readable picture of the game's own making, and an
// image is downloaded at most once per installation while its file survives.
//
// One instance for the whole run (Instance, replaceable for tests), not tied
// to a scene. Its routines run on the frame loop as routines of whoever
// starts them; one held by a shared_ptr stays alive until its routines end. Downloads go through the shared HTTP client; a download is
// refused past a byte limit and a decoded image past a side limit, both
// settings, so a hostile server cannot make the game swallow a huge picture.
//
// Frame-loop only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/asset_bundle_file.h"
#include "engine/anim/routine.h"
#include "engine/render/texture.h"
#include "resources/asset.h"
#include "resources/resources_load.h"

namespace Tavol::Common {

// The texture to make before an image is decoded into it. Decoding gives the
// texture the image's own size; textures here are always RGBA8.
enum class TextureFormat { RGBA32, ETC2_RGBA8 };
struct TextureInfo {
    int Width = 4;
    int Height = 4;
    TextureFormat Format = TextureFormat::ETC2_RGBA8;
    bool MipChain = false;
};

class LoadImageMgr : public std::enable_shared_from_this<LoadImageMgr> {
public:
    using TexturePtr = std::shared_ptr<Engine::Texture>;
    // (texture or null, the caller's index)
    using LoadEnd = std::function<void(TexturePtr, int)>;
    // (progress 0..1, the caller's index)
    using DownloadAction = std::function<void(float, int)>;
    // (success, texture)
    using DownloadEnd = std::function<void(bool, TexturePtr)>;

    static constexpr std::string_view kFolder = "Local/Images";
    static constexpr std::string_view kPlainSuffix = ".png";
    static constexpr std::string_view kEncrySuffix = "_encry.png";
    static constexpr std::string_view kEncryMark = "_encry";
    static constexpr double kDownloadTimeoutSeconds = 10.0;
    // Defaults of the two limits on what a download may bring.
    static constexpr long long kDefaultMaxDownloadBytes = 16LL * 1024 * 1024;
    static constexpr int kDefaultMaxImageSide = 4096;

    LoadImageMgr() = default;
    LoadImageMgr(const LoadImageMgr&) = delete;
    LoadImageMgr& operator=(const LoadImageMgr&) = delete;

    // The cache of the run, made on first use; SetInstance replaces it (null
    // makes a fresh one on the next Instance).
    static LoadImageMgr& Instance();
    static void SetInstance(std::shared_ptr<LoadImageMgr> instance);

    // --- Images by URL
    // Starts LoadImageIE on the frame loop (a routine without an owner).
    void LoadImage(std::string url, LoadEnd loadEnd, DownloadAction downloadAction = {}, int index = -1,
                   std::string uid = {}, std::optional<TextureInfo> textureInfo = std::nullopt);
    // Memory, then disk, then download. loadEnd(null, index) for a damaged
    // cache file (which is deleted); no call at all when the download fails.
    // `uid` has no effect.
    Engine::Routine LoadImageIE(std::string url, LoadEnd loadEnd, DownloadAction downloadAction = {}, int index = -1,
                                std::string uid = {}, std::optional<TextureInfo> textureInfo = std::nullopt);
    // A plain "<name>.png" in the cache folder, by its cache name; loadEnd is
    // not called when it is missing or unreadable.
    Engine::Routine LoadImageByRealName(std::string name, std::function<void(TexturePtr)> loadEnd);
    // GET with a 10 s time-out; a URL holding "_encry" is deciphered first.
    Engine::Routine DownloadImage(std::string url, DownloadEnd downloadEnd, DownloadAction downloadAction = {},
                                  int index = -1, std::optional<TextureInfo> textureInfo = std::nullopt);

    // --- The disk cache
    // Writes the texture enciphered to "<name>_encry.png" in the cache folder.
    // `name` must be a cache name (CacheName); anything else is refused (logged).
    void Save2LocalPath(std::string_view name, const TexturePtr& texture);
    // The cache folder, created when missing.
    std::string GetLocalPath();
    // The plain file of the URL when it exists, else the enciphered one when
    // it exists, else "".
    std::string GetPersistentFilePath(std::string_view url);
    // The MD5 of the URL's bytes as 32 lower-case hex digits.
    static std::string CacheName(std::string_view url);
    static bool IsCacheName(std::string_view name);

    // --- Limits (settings of the run; the defaults above until set)
    static void SetMaxDownloadBytes(long long bytes);
    static long long MaxDownloadBytes();
    static void SetMaxImageSide(int pixels);
    static int MaxImageSide();

    // The memory cache holds the URL.
    bool IsInMemory(std::string_view url) const { return imageDic.count(std::string(url)) > 0; }

    // --- Bundles by URL (nothing in the game calls these)
    // A bundle is kept as downloaded, "<cache name>.ab" in the cache folder,
    // and opened with the bundle key.
    using BundlePtr = std::shared_ptr<const Engine::AssetBundleFile>;
    static constexpr std::string_view kBundleSuffix = ".ab";
    static constexpr double kBundleDownloadTimeoutSeconds = 15.0;
    // bundleDic, else the bundle file, else a download; loadEnd only on success.
    Engine::Routine LoadBundle(std::string url, std::function<void(BundlePtr)> loadEnd,
                               DownloadAction downloadAction = {}, int index = -1);
    // bundleDic, else the bundle at the file URL or path; loadEnd only on success.
    Engine::Routine LoadBundleLocal(std::string url, std::function<void(BundlePtr)> loadEnd);
    // GET with a 15 s time-out, written to the file assetName, then opened
    // from the URL's bundle file. downloadEnd(false, null) on a failed download.
    Engine::Routine DownloadAssetBundle(std::string url, std::string assetName,
                                        std::function<void(bool, BundlePtr)> downloadEnd,
                                        DownloadAction downloadAction = {}, int index = -1);
    // Opens the bundle at a "file://" URL (or a plain path) on the next frame:
    // downloadEnd(true, bundle), the bundle null when it did not open.
    Engine::Routine LoadAbFromLocal(std::string path, std::function<void(bool, BundlePtr)> downloadEnd);
    // The file a URL's bundle is kept in ("" without a cache folder).
    std::string BundleFilePath(std::string_view url);
    // Makes the bundle the background bundle; a different one held before
    // leaves bundleDic (its first entry) and is let go.
    void UpdateBgRes(BundlePtr bundle);
    const std::map<std::string, BundlePtr, std::less<>>& Bundles() const { return bundleDic; }

    // --- Sprites of the background and card-face bundles
    // The asset through ResourcesLoad, as a T; a texture asked for as a
    // sprite becomes a new whole-texture sprite. Null otherwise.
    template <typename T>
    std::shared_ptr<T> GetAssetType(const std::string& assetName, const std::string& assetBundleName) {
        auto asset = Tavol::Framework::ResourcesLoad::Instance().GetAsset(assetName, assetBundleName);
        return std::dynamic_pointer_cast<T>(AsRequested(std::move(asset), std::is_same_v<T, Tavol::Framework::SpriteAsset>));
    }
    // The asset from the background bundle (by its path, with or without the
    // package prefix).
    template <typename T>
    std::shared_ptr<T> GetBgSprite(const std::string& asset) const {
        return std::dynamic_pointer_cast<T>(AsRequested(LoadFromBgBundle(asset), std::is_same_v<T, Tavol::Framework::SpriteAsset>));
    }
    template <typename T>
    std::shared_ptr<T> GetCardFaceSprite(const std::string& asset) {
        return GetAssetType<T>(CardFaceName + "/" + asset, CardFaceName + ".ab");
    }
    template <typename T>
    std::shared_ptr<T> GetPreCardFaceSprite(const std::string& asset) {
        return GetAssetType<T>(PreCardFaceName + "/" + asset, PreCardFaceName + ".ab");
    }

    BundlePtr BgAB;
    std::string CardFaceName;     // without ".ab"; nothing sets it
    std::string PreCardFaceName;  // without ".ab"; nothing sets it

private:
    static std::shared_ptr<Tavol::Framework::Asset> AsRequested(std::shared_ptr<Tavol::Framework::Asset> asset,
                                                                bool wantsSprite);
    std::shared_ptr<Tavol::Framework::Asset> LoadFromBgBundle(const std::string& asset) const;
    TexturePtr MakeTexture(std::string_view bytes, const std::optional<TextureInfo>& info, std::string_view what);
    void Remember(const std::string& key, const TexturePtr& texture);

    // URL (or bare name) -> texture; entries are added, never replaced or removed.
    std::map<std::string, TexturePtr, std::less<>> imageDic;
    // URL -> bundle loaded from it.
    std::map<std::string, BundlePtr, std::less<>> bundleDic;
};

}  // namespace Tavol::Common
