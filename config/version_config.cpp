#include "config/version_config.h"

namespace Tavol::Common {

const std::string* VersionMap::Find(std::string_view name) const {
    for (const Entry& entry : mEntries)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

void VersionMap::Set(std::string_view name, std::string_view version) {
    for (Entry& entry : mEntries) {
        if (entry.first == name) {
            entry.second = std::string(version);
            return;
        }
    }
    mEntries.emplace_back(std::string(name), std::string(version));
}

bool VersionMap::Remove(std::string_view name) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->first == name) {
            mEntries.erase(it);
            return true;
        }
    }
    return false;
}

void to_json(Tavol::Framework::Json& json, const VersionMap& map) {
    json = Tavol::Framework::Json::object();
    for (const auto& [name, version] : map) json[name] = version;
}

void from_json(const Tavol::Framework::Json& json, VersionMap& map) {
    map = VersionMap{};
    if (json.is_null()) return;
    if (!json.is_object())
        throw Tavol::Framework::JsonError("expected an object of file versions, got " + std::string(json.type_name()));
    for (const auto& [name, version] : json.items()) {
        if (!version.is_string())
            throw Tavol::Framework::JsonError("the version of \"" + name + "\" is not a string");
        map.Set(name, version.get<std::string>());
    }
}

}  // namespace Tavol::Common
