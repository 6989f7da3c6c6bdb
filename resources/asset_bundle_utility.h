#pragma once
// Where bundle files live. Two folders named "AssetBundles": one in the
// persistent data folder (downloaded bundles, written by the downloader) and
// one in the built-in resources folder (bundles packed at build time). A
// bundle is read from the persistent copy whenever that file exists, else from
// the built-in one: a downloaded copy always wins, nothing else is compared.
//
// Bundle names may carry a folder ("truckasset/truck_3.ab"); such a name is a
// file in a subfolder. A name that would leave its folder (absolute, or with a
// ".." segment; a downloaded manifest is outside input) gives an empty path,
// with a logged error, and such a file never exists.
#include <filesystem>
#include <string>
#include <string_view>

namespace Tavol::Framework::AssetBundles {

class AssetBundleUtility {
public:
    // The prefix of every asset's full name inside a bundle.
    static constexpr std::string_view assetStartPath = "Assets/AssetsPackage/";
    static const std::string assetStartPathLower;  // "assets/assetspackage/"
    static constexpr std::string_view AssetBundlesFolderName = "AssetBundles";

    // "Assets/AssetsPackage/" + path.
    static std::string PackagePathToAssetsPath(std::string_view assetPath);
    // The part after "Assets/AssetsPackage/"; a path without that prefix is
    // logged and returned whole.
    static std::string AssetsPathToPackagePath(std::string_view assetPath);
    // A path's bundle name as the packaged asset map names them: the package
    // prefix dropped (for a path starting "Assets/"), blanks removed, "."
    // made "_", ".ab" appended, lower case ("Assets/AssetsPackage/AssetsMap.bytes"
    // gives "assetsmap_bytes.ab"). Empty for an empty path.
    static std::string AssetBundlePathToAssetBundleName(std::string_view assetPath);

    // The persistent bundle folder, combined with `relative` when one is given.
    static std::filesystem::path GetPersistentDataPath(std::string_view relative = {});
    static std::filesystem::path GetPersistentFilePath(std::string_view name);
    static bool CheckPersistentFileExsits(std::string_view name);
    // The built-in bundle folder, combined with the name when one is given.
    static std::filesystem::path GetStreamingAssetsFilePath(std::string_view name = {});
    // The persistent file when it exists, otherwise the built-in one.
    static std::filesystem::path GetAssetBundleFileUrl(std::string_view name);
};

}  // namespace Tavol::Framework::AssetBundles
