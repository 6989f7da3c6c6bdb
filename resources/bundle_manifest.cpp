/*
 * Parses the manifest in two stages: a document without a usable "bundles" list gives nothing and
 * a reason, while a bad entry inside a good list costs only that entry.
 */
#include "resources/bundle_manifest.h"

#include <unordered_set>

#include "engine/platform/json_parse.h"

namespace Tavol::Framework::AssetBundles {

std::optional<BundleManifestText> ReadBundleManifest(std::string_view text, std::string& why) {
    std::optional<nlohmann::json> doc = Engine::ParseJson<nlohmann::json>(text, &why);
    if (!doc) return std::nullopt;
    // A document that is no object yields end(), so it fails the same check as a missing list.
    const auto list = doc->is_object() ? doc->find("bundles") : doc->end();
    if (list == doc->end() || !list->is_array()) {
        why = "no \"bundles\" list";
        return std::nullopt;
    }
    BundleManifestText manifest;
    std::unordered_set<std::string> seen;
    for (const nlohmann::json& item : *list) {
        const auto name = item.is_object() ? item.find("name") : item.end();
        if (name == item.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            ++manifest.unnamed;
            continue;
        }
        // The first entry with a name wins; a later one is dropped whole, its dependencies
        // included, and is not counted in unnamed.
        if (!seen.insert(name->get<std::string>()).second) continue;
        ManifestEntry entry{name->get<std::string>(), {}};
        if (const auto deps = item.find("dependencies"); deps != item.end() && deps->is_array())
            for (const nlohmann::json& d : *deps)
                if (d.is_string()) entry.dependencies.push_back(d.get<std::string>());
        manifest.bundles.push_back(std::move(entry));
    }
    return manifest;
}

}  // namespace Tavol::Framework::AssetBundles
