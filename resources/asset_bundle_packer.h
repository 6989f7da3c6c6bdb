#pragma once
// Builds the game's bundle files from the asset source folder; the build runs
// it through tools/packer (tavol_packer), and tests call it directly.
//
// Every folder assets/<name>/ becomes the bundle "<name>.ab" (the name in lower
// case), holding every file below it under its path from assets/ with case
// kept ("common/prefab/x.prefab", "truckAsset/truck_1/font.asset"). A folder
// listed in "folderGroups" of assets/bundles.json holds one bundle per
// subfolder instead ("truckAsset/truck_1/" becomes "truckasset/truck_1.ab").
// "dependencies" there maps a bundle to the bundles it needs; the manifest
// carries the full list of each, direct and through others. "remoteBundles"
// names bundles that are downloaded at run time (packed elsewhere): the
// manifest lists them, without dependencies, so a downloaded copy opens. The folder
// "resources" (copied as it stands by the build) and loose files are not packed.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "resources/bundle_manifest.h"

namespace Tavol::Framework::AssetBundles {

// The manifest bundle: one text asset "AssetBundleManifest" listing the bundles in order.
bool WriteBundleManifest(const std::filesystem::path& file, const std::vector<ManifestEntry>& bundles,
                         std::string_view key);

struct PackReport {
    bool ok = false;
    std::string error;                 // what stopped the packing
    std::vector<ManifestEntry> bundles;  // what was written, in name order
};

// Packs `assetsDir` into `outDir` (bundle files and the manifest file named
// `manifestName`, without extension). Nothing is written when the sources are
// inconsistent (unknown dependency, a cycle, two folders of one bundle name).
PackReport PackAssetFolders(const std::filesystem::path& assetsDir, const std::filesystem::path& outDir,
                            std::string_view key, std::string_view manifestName = "Android");

}  // namespace Tavol::Framework::AssetBundles
