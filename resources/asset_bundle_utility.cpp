#include "resources/asset_bundle_utility.h"

#include <optional>

#include "engine/files.h"

namespace Tavol::Framework::AssetBundles {
namespace {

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
    if (!persistent.empty() && Engine::Files::Exists(persistent)) return persistent;
    return GetStreamingAssetsFilePath(name);
}

}  // namespace Tavol::Framework::AssetBundles
