/*
 * Reads the bundle table from JSON text and answers size and type queries from it. Initialize
 * checks each entry separately and copies the good ones into three maps keyed by bundle name, plus
 * a list that keeps the table's order, which the hash maps lose. It clears nothing first, so a
 * second call adds to or overwrites what is there. Until it has run, lookups answer 0 or
 * LocalBundle.
 */
#include "resources/asset_bundle_infos.h"

#include <nlohmann/json.hpp>

#include "engine/platform/json_parse.h"
#include "framework/log_utils.h"

namespace Tavol::Framework::AssetBundles {

void AssetBundleInfos::Initialize(std::string_view text) {
    if (text.empty()) {
        LogUtils::LogError("AssetBundleInfos empty!!");
        return;
    }
    // The preset text is for JSON that parses but is, say, an array; the parser gets the string to
    // put its own reason in.
    std::string why = "not an object";
    const std::optional<nlohmann::ordered_json> doc = Engine::ParseJson<nlohmann::ordered_json>(text, &why);
    if (!doc || !doc->is_object()) {
        LogUtils::LogError("AssetBundleInfos is not a JSON object of bundle names (" + why + "); the table stays empty");
        return;
    }
    for (const auto& [name, entry] : doc->items()) {
        const nlohmann::ordered_json* size = entry.is_object() && entry.contains("size") ? &entry["size"] : nullptr;
        const nlohmann::ordered_json* type = entry.is_object() && entry.contains("abType") ? &entry["abType"] : nullptr;
        // The integer test refuses 12.0 and "12" alike. An unsigned value too big for int64_t
        // turns negative in the conversion, so the lower bound refuses it too.
        const bool sizeOk = size && size->is_number_integer() && size->get<int64_t>() >= 0;
        const bool typeOk = type && type->is_number_integer() && type->get<int64_t>() >= 0 && type->get<int64_t>() <= 2;
        if (name.empty() || !sizeOk || !typeOk) {
            LogUtils::LogError("AssetBundleInfos: the entry \"" + name +
                               "\" needs a size in bytes and an abType of 0, 1 or 2; skipped");
            continue;
        }
        AssetBundleInfo info{size->get<int64_t>(), static_cast<AssetBundleType>(type->get<int>())};
        // A name already known from an earlier call keeps its place in the order and only has its
        // values replaced.
        if (!bundleInfo.count(name)) mOrder.push_back(name);
        bundleInfo[name] = info;
        bundleSize[name] = info.size;
        bundleTypes[name] = info.abType;
    }
}

int64_t AssetBundleInfos::GetBundleSize(const std::string& bundleName) const {
    if (bundleName.empty()) {
        LogUtils::LogError("GetBundleSize bundleName empty!");
        return 0;
    }
    auto it = bundleSize.find(bundleName);
    return it == bundleSize.end() ? 0 : it->second;
}

int64_t AssetBundleInfos::GetBundlesSize(const std::vector<std::string>& bundleNames) const {
    int64_t total = 0;
    for (const std::string& name : bundleNames) total += GetBundleSize(name);
    return total;
}

AssetBundleType AssetBundleInfos::GetBundleType(const std::string& bundleName) const {
    if (bundleName.empty()) {
        LogUtils::LogError("GetBundleType bundleName empty!");
        return AssetBundleType::LocalBundle;
    }
    auto it = bundleTypes.find(bundleName);
    return it == bundleTypes.end() ? AssetBundleType::LocalBundle : it->second;
}

std::vector<std::string> AssetBundleInfos::GetBundlesByType(AssetBundleType type) const {
    std::vector<std::string> out;
    // at() cannot throw here: a name enters mOrder only together with its bundleTypes entry.
    for (const std::string& name : mOrder)
        if (bundleTypes.at(name) == type) out.push_back(name);
    return out;
}

}  // namespace Tavol::Framework::AssetBundles
