/*
 * Turns asset paths into bundle names and bundle names into file locations. The name functions
 * work on text alone, while the path functions put the bundle folder in front of a name and let
 * Engine::Files resolve it in the persistent or built-in area. An unresolved name comes back as an
 * empty path, which callers must test for.
 */
#include "resources/asset_bundle_utility.h"

#include <cctype>
#include <optional>

#include "engine/platform/files.h"
#include "framework/log_utils.h"

namespace Tavol::Framework::AssetBundles {
namespace {

// "common.ab" gives "AssetBundles/common.ab"; an empty name gives the folder itself, without a
// trailing slash.
std::string Relative(std::string_view name) {
    std::string rel(AssetBundleUtility::AssetBundlesFolderName);
    if (!name.empty()) {
        rel += '/';
        rel += name;
    }
    return rel;
}

std::filesystem::path OrEmpty(std::optional<std::filesystem::path> path) {
    return path ? *path : std::filesystem::path();
}

}  // namespace

const std::string AssetBundleUtility::assetStartPathLower = "assets/assetspackage/";

std::string AssetBundleUtility::PackagePathToAssetsPath(std::string_view assetPath) {
    std::string full(assetStartPath);
    full += assetPath;
    return full;
}

std::string AssetBundleUtility::AssetsPathToPackagePath(std::string_view assetPath) {
    // The comparison is case-sensitive, and substr shortens itself for a path shorter than the
    // prefix, so such a path just fails to match.
    if (assetPath.substr(0, assetStartPath.size()) == assetStartPath)
        return std::string(assetPath.substr(assetStartPath.size()));
    LogUtils::LogError("Asset path is not a package path!");
    return std::string(assetPath);
}

std::string AssetBundleUtility::AssetBundlePathToAssetBundleName(std::string_view assetPath) {
    if (assetPath.empty()) return {};
    // A path under "Assets/" but outside the package folder is logged and keeps its whole text:
    // "Assets/Other/My Icon.png" becomes "assets/other/myicon_png.ab". Slashes stay, so the name
    // can point into a subfolder.
    std::string path = assetPath.substr(0, 7) == "Assets/" ? AssetsPathToPackagePath(assetPath) : std::string(assetPath);
    std::string name;
    for (char c : path) {
        if (c == ' ') continue;
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast to unsigned char.
        name += c == '.' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name + ".ab";
}

std::filesystem::path AssetBundleUtility::GetPersistentDataPath(std::string_view relative) {
    return OrEmpty(Engine::Files::PersistentFile(Relative(relative)));
}

std::filesystem::path AssetBundleUtility::GetPersistentFilePath(std::string_view name) {
    return OrEmpty(Engine::Files::PersistentFile(Relative(name)));
}

bool AssetBundleUtility::CheckPersistentFileExsits(std::string_view name) {
    std::filesystem::path path = GetPersistentFilePath(name);
    return !path.empty() && Engine::Files::Exists(path);
}

std::filesystem::path AssetBundleUtility::GetStreamingAssetsFilePath(std::string_view name) {
    return OrEmpty(Engine::Files::BuiltinFile(Relative(name)));
}

std::filesystem::path AssetBundleUtility::GetAssetBundleFileUrl(std::string_view name) {
    std::filesystem::path persistent = GetPersistentFilePath(name);
    // The empty test comes first, so a name that could not be resolved goes straight to the
    // built-in lookup.
    if (!persistent.empty() && Engine::Files::Exists(persistent)) return persistent;
    return GetStreamingAssetsFilePath(name);
}

}  // namespace Tavol::Framework::AssetBundles
