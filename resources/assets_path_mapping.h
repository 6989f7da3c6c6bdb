#pragma once
// The packaged asset map of the second bundle manager (asset_bundle_manager.h):
// which bundle holds which asset. Its text is the asset "AssetsMap.bytes" of
// the bundle "assetsmap_bytes.ab", a JSON object whose members name a bundle
// and list the asset names it holds:
//
//     {"common.ab": ["common/prefab/a.prefab", "common/sound/coin.mp3"], ...}
//
// An asset name belongs to one bundle only: a name listed again (under the
// same or another bundle) keeps its first bundle and is logged.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tavol::Framework::AssetBundles {

struct ResourcesMapItem {
    std::string AssetbundleName;
    std::string AssetName;
};

class AssetsPathMapping {
public:
    // The map's own asset and the bundle that carries it.
    static const std::string AssetName;        // "Assets/AssetsPackage/AssetsMap.bytes"
    static const std::string AssetBundleName;  // "assetsmap_bytes.ab"

    // Reads the map text. Empty text ("ResourceNameMap empty!!") and text that
    // is not such an object register nothing (logged); a malformed member is
    // skipped (logged) and the rest is kept.
    void Initialize(std::string_view text);
    // Registers one asset; false (logged) when the name is already mapped.
    bool AddPathLookup(const std::string& assetName, const ResourcesMapItem& item);

    // --- Look-ups ---
    const ResourcesMapItem* GetItem(const std::string& assetName) const;  // null when unknown
    // The asset's bundle; empty when unknown.
    std::string GetAssetBundleName(const std::string& assetName) const;
    // The bundle's asset names in map order; empty for an unknown bundle.
    const std::vector<std::string>& GetAllAssetNames(const std::string& assetbundleName) const;
    size_t Count() const { return pathLookup.size(); }

private:
    std::unordered_map<std::string, ResourcesMapItem> pathLookup;
    std::unordered_map<std::string, std::vector<std::string>> assetsLookup;
    std::unordered_map<std::string, std::string> assetBundleLookup;
    static const std::vector<std::string> emptyList;
};

}  // namespace Tavol::Framework::AssetBundles
