#pragma once
// The bundles the game downloads at run time (vehicle 2 and later) are build
// products in TAVOL_BINARY_DIR/download. A test that needs one present, as
// if it had been downloaded, copies it into the persistent bundle folder.
#include <filesystem>
#include <string>

#include "resources/asset_bundle_utility.h"

namespace Tavol::Testing {

inline std::filesystem::path DownloadBundleFile(const std::string& bundleName) {
    return std::filesystem::path(TAVOL_BINARY_DIR) / "download" / bundleName;
}

// Copies the packed bundle (e.g. "truckasset/truck_2.ab") to where a finished
// download leaves it; answers whether it is there.
inline bool InstallDownloadedBundle(const std::string& bundleName) {
    const std::filesystem::path target =
        Tavol::Framework::AssetBundles::AssetBundleUtility::GetPersistentDataPath(bundleName);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::copy_file(DownloadBundleFile(bundleName), target,
                               std::filesystem::copy_options::overwrite_existing, ec);
    return !ec && std::filesystem::exists(target);
}

}  // namespace Tavol::Testing
