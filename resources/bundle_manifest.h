#pragma once
// The bundle manifest's text: the asset "AssetBundleManifest" of the manifest
// bundle, a JSON object whose "bundles" list names every bundle in order with
// the full list of bundles it needs:
//
//     {"bundles": [{"name": "common.ab", "dependencies": ["font.ab", ...]}, ...]}
//
// The packer writes it (WriteBundleManifest); the bundle loader and the second
// bundle manager read it here. The manifest may be a download, so the text
// goes through the guarded reader (engine/platform/json_parse.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavol::Framework::AssetBundles {

struct ManifestEntry {
    std::string name;                       // "common.ab"
    std::vector<std::string> dependencies;  // every bundle it needs
};

struct BundleManifestText {
    // Named bundles in manifest order; a name listed again is left out. The
    // dependencies are the strings listed, as listed (callers drop what they
    // do not want); members that are no string are left out.
    std::vector<ManifestEntry> bundles;
    int unnamed = 0;  // entries without a name (or not objects), left out
};

// The bundle list, or nothing with the reason (not JSON, over the reader's
// limits, no "bundles" list).
std::optional<BundleManifestText> ReadBundleManifest(std::string_view text, std::string& why);

}  // namespace Tavol::Framework::AssetBundles
