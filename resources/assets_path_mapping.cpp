/*
 * Reads the packaged asset map and answers which bundle holds an asset and which assets a bundle
 * holds. Initialize checks the JSON and passes each valid name to AddPathLookup, which fills three
 * tables together so that they agree. The look-ups only read these tables and never add an entry
 * for an unknown name.
 */
#include "resources/assets_path_mapping.h"

#include <nlohmann/json.hpp>

#include "engine/platform/json_parse.h"
#include "framework/log_utils.h"
#include "resources/asset_bundle_utility.h"

namespace Tavol::Framework::AssetBundles {

// Both names are computed during static initialization. That works because the helpers read only
// the constexpr prefix and no other file's run-time constant, and because AssetName is defined
// before AssetBundleName, which is built from it.
const std::string AssetsPathMapping::AssetName = AssetBundleUtility::PackagePathToAssetsPath("AssetsMap.bytes");
const std::string AssetsPathMapping::AssetBundleName =
    AssetBundleUtility::AssetBundlePathToAssetBundleName(AssetsPathMapping::AssetName);
const std::vector<std::string> AssetsPathMapping::emptyList;

// Nothing is cleared first, so a second call adds to the existing map, and names already present
// keep their bundle.
void AssetsPathMapping::Initialize(std::string_view text) {
    if (text.empty()) {
        LogUtils::LogError("ResourceNameMap empty!!");
        return;
    }
    std::string why = "not an object";
    const std::optional<nlohmann::ordered_json> doc = Engine::ParseJson<nlohmann::ordered_json>(text, &why);
    if (!doc || !doc->is_object()) {
        LogUtils::LogError("ResourceNameMap is not a JSON object of bundle names and asset lists (" + why +
                           "); nothing mapped");
        return;
    }
    // ordered_json keeps members in text order, so the bundle written first wins a repeated name.
    // A sorted JSON type would decide by bundle name instead.
    for (const auto& [bundle, assets] : doc->items()) {
        if (!assets.is_array()) {
            LogUtils::LogError("ResourceNameMap: the assets of \"" + bundle + "\" are not a list; skipped");
            continue;
        }
        for (const auto& asset : assets) {
            if (!asset.is_string() || asset.get_ref<const std::string&>().empty()) {
                LogUtils::LogError("ResourceNameMap: \"" + bundle + "\" lists something that is no asset name; skipped");
                continue;
            }
            const std::string& name = asset.get_ref<const std::string&>();
            AddPathLookup(name, ResourcesMapItem{bundle, name});
        }
    }
}

bool AssetsPathMapping::AddPathLookup(const std::string& assetName, const ResourcesMapItem& item) {
    // try_emplace leaves an existing entry untouched. If "a.prefab" is under "x.ab" and comes
    // again under "y.ab", the call returns false before the other two tables change.
    auto [it, added] = pathLookup.try_emplace(assetName, item);
    if (!added) {
        LogUtils::LogError("ResourceNameMap: \"" + assetName + "\" is listed under \"" + item.AssetbundleName +
                           "\" but already belongs to \"" + it->second.AssetbundleName + "\"; the first is kept");
        return false;
    }
    assetBundleLookup[assetName] = item.AssetbundleName;
    assetsLookup[item.AssetbundleName].push_back(assetName);
    return true;
}

// The pointer stays valid when more assets are added, since unordered_map does not move its
// elements on a rehash.
const ResourcesMapItem* AssetsPathMapping::GetItem(const std::string& assetName) const {
    auto it = pathLookup.find(assetName);
    return it == pathLookup.end() ? nullptr : &it->second;
}

std::string AssetsPathMapping::GetAssetBundleName(const std::string& assetName) const {
    auto it = assetBundleLookup.find(assetName);
    return it == assetBundleLookup.end() ? std::string() : it->second;
}

const std::vector<std::string>& AssetsPathMapping::GetAllAssetNames(const std::string& assetbundleName) const {
    auto it = assetsLookup.find(assetbundleName);
    // The shared empty list gives the returned reference something lasting to refer to when the
    // bundle is unknown.
    return it == assetsLookup.end() ? emptyList : it->second;
}

}  // namespace Tavol::Framework::AssetBundles
