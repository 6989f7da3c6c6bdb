#pragma once
// The version map: which version of each config file the device is to use,
// plus the download addresses the server sent with it. The same JSON object is
// the built-in "config/configVersion", the persisted
// "config/configVersion.json" and the data of the server's config reply.
//
// Members are written in declaration order and read by name; a map member
// that is absent (or null) reads as an empty map. The file-name maps keep the
// order of the text, because the files to fetch are walked in the server's
// order.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/json_utils.h"

namespace Tavol::Common {

// File name (without extension) to version text, in insertion order.
class VersionMap {
public:
    using Entry = std::pair<std::string, std::string>;

    // The version under name, or nullptr. Valid until the next Set or Remove.
    const std::string* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Changes the version of a listed name in place, else appends the name.
    void Set(std::string_view name, std::string_view version);
    bool Remove(std::string_view name);

    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }

    bool operator==(const VersionMap&) const = default;

private:
    std::vector<Entry> mEntries;
};

struct VersionConfig {
    std::string version;        // informational; no decision reads it
    std::string host;           // base address for config downloads; "" = the game server
    std::string levelBaseUrl;   // folder prefix of the product-map downloads
    std::string baseUrl;        // kept for the format only
    int64_t timestamp = 0;      // larger is newer; compared at start-up
    std::string commonBaseUrl;  // folder prefix of the bundle manifest download
    VersionMap brameloConfigs;  // file name -> version of the copy to use
    VersionMap common;          // "manifest" -> version of the bundle manifest

    bool operator==(const VersionConfig&) const = default;
};

void to_json(Tavol::Framework::Json& json, const VersionMap& map);
// Throws JsonError when the value is neither null nor an object of strings.
void from_json(const Tavol::Framework::Json& json, VersionMap& map);

TAVOL_JSON_RECORD(VersionConfig, version, host, levelBaseUrl, baseUrl, timestamp, commonBaseUrl, brameloConfigs,
                  common)

}  // namespace Tavol::Common
