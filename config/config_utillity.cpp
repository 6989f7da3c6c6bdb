/*
 * Finds and reads the built-in and downloaded copies of config files and compares their version
 * maps to decide which copy counts. A design-table load goes from LoadLubanTextAsset to
 * LoadDownloadedLubanText, which asks IsVersionLocalMoreThanVersionPFile, and falls back to
 * ReadBuiltinText. Two records, the versions applied in memory and the downloads refused, sit in
 * function-local statics and last until they are forgotten or the process ends. VersionsInUse
 * combines them with both maps, so ForgetDownloadOutcome has to run before a fresh download is
 * applied, or entries of the previous copy keep answering.
 */
#include "config/config_utillity.h"

#include <map>
#include <set>

#include "config/build_config.h"
#include "engine/platform/files.h"
#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {

using Tavol::Framework::FileUtils;

// Used for a file that a map does not list. When neither map lists it, "1.0.0" meets "1.0.0" and
// the built-in copy stays in use.
constexpr std::string_view kAbsentVersion = "1.0.0";

std::string PersistentConfigPath(std::string_view relative) {
    return FileFunc::instance().GetPersistentPath(std::string(ConfigUtillity::ConfigPath) + std::string(relative));
}

// The returned view points into the map's own string or at `absent`, so it must not outlive either
// of them.
std::string_view VersionOf(const VersionMap& map, std::string_view name, std::string_view absent) {
    const std::string* found = map.Find(name);
    return found ? std::string_view(*found) : absent;
}

std::map<std::string, std::string>& AppliedInMemory() {
    static std::map<std::string, std::string> applied;
    return applied;
}

std::set<std::string>& RefusedDownloads() {
    static std::set<std::string> refused;
    return refused;
}

// Answers nothing instead of throwing, unlike GetLocalFile: a report of the versions in use can do
// without the map, a start-up load cannot.
std::optional<VersionConfig> ReadBuiltinVersionConfig() {
    const std::string path = std::string(ConfigUtillity::ConfigPath) + std::string(ConfigUtillity::VersionFileName);
    try {
        return Tavol::Framework::JsonUtils::FormJson<VersionConfig>(ConfigUtillity::ReadBuiltinText(path), path);
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("the built-in version map is unusable: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

std::vector<std::optional<std::string>> ConfigUtillity::VersionsInUse(const std::vector<std::string>& fileNames) {
    // Both maps are read once per call rather than once per name, so the whole answer rests on one
    // state of the disk.
    const std::optional<VersionConfig> builtin = ReadBuiltinVersionConfig();
    const std::optional<VersionConfig> persisted = ReadPersistedVersionConfig();
    std::vector<std::optional<std::string>> versions;
    versions.reserve(fileNames.size());
    for (const std::string& name : fileNames) {
        // Checked before the maps, because a copy put in memory counts even where the version rule
        // would prefer the built-in one.
        if (auto applied = AppliedInMemory().find(name); applied != AppliedInMemory().end()) {
            versions.emplace_back(applied->second);
            continue;
        }
        const std::string* shipped = builtin ? builtin->brameloConfigs.Find(name) : nullptr;
        const std::string* recorded = persisted ? persisted->brameloConfigs.Find(name) : nullptr;
        // The name is checked before DownloadedPath, which would log an invalid one. With "1.0.2"
        // shipped and "1.0.3" recorded the answer is "1.0.3", but only while the downloaded file
        // exists and no load has refused it; otherwise it is "1.0.2".
        const bool downloadWins =
            builtin && recorded && !RefusedDownloads().contains(name) && IsValidConfigFileName(name) &&
            FileUtils::FileExists(DownloadedPath(name)) &&
            BuildConfig::CheckIsNewVersion(shipped ? std::string_view(*shipped) : kAbsentVersion, *recorded) == 2;
        if (downloadWins) versions.emplace_back(*recorded);
        else if (shipped) versions.emplace_back(*shipped);
        else versions.emplace_back(std::nullopt);
    }
    // One entry per requested name, in the same order, so callers can match the two lists by
    // index.
    return versions;
}

void ConfigUtillity::NoteAppliedInMemory(const std::string& fileName, const std::string& version) {
    AppliedInMemory()[fileName] = version;
}

void ConfigUtillity::NoteDownloadRefused(const std::string& fileName) { RefusedDownloads().insert(fileName); }

bool ConfigUtillity::IsDownloadRefused(const std::string& fileName) { return RefusedDownloads().contains(fileName); }

void ConfigUtillity::ForgetDownloadOutcome(const std::string& fileName) {
    AppliedInMemory().erase(fileName);
    RefusedDownloads().erase(fileName);
}

void ConfigUtillity::ForgetAppliedInMemory() {
    AppliedInMemory().clear();
    RefusedDownloads().clear();
}

// Every doubtful case answers true, so a downloaded copy is used only when both maps could be read
// and the comparison favours it.
bool IsVersionLocalMoreThanVersionPFile::OnDo() {
    std::optional<VersionConfig> persisted = ConfigUtillity::ReadPersistedVersionConfig();
    if (!persisted) return true;
    VersionConfig builtin;
    try {
        // Read on every call, like the persisted map; not logged, since every
        // load of a file with a downloaded copy passes here.
        const std::string path = std::string(ConfigUtillity::ConfigPath) + std::string(ConfigUtillity::VersionFileName);
        builtin = Tavol::Framework::JsonUtils::FormJson<VersionConfig>(ConfigUtillity::ReadBuiltinText(path), path);
    } catch (const std::exception& e) {
        // Without the built-in map nothing says the download is newer.
        LogUtils::LogError(std::string("the built-in version map is unusable: ") + e.what());
        return true;
    }
    const std::string_view versionA = VersionOf(builtin.brameloConfigs, mVersionName, kAbsentVersion);
    const std::string_view versionB = VersionOf(persisted->brameloConfigs, mVersionName, kAbsentVersion);
    // Only the result 2 lets the download win; an equal version written the same way keeps the
    // built-in copy.
    return BuildConfig::CheckIsNewVersion(versionA, versionB) < 2;
}

// Plain ASCII ranges keep the result independent of the locale. Dots and slashes fail, so "../x"
// is refused before it can become part of a path.
bool ConfigUtillity::IsValidConfigFileName(std::string_view fileName) {
    if (fileName.empty()) return false;
    for (char c : fileName) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Throws where DownloadedPath merely returns an empty path, for loads that have to deliver an
// object or fail.
void ConfigUtillity::RequireValidName(std::string_view fileName) {
    if (IsValidConfigFileName(fileName)) return;
    std::string message = "config file name \"" + std::string(fileName) + "\" is refused: only letters, digits and "
                          "underscores are allowed";
    LogUtils::LogError(message);
    throw ConfigFileError(message);
}

std::string ConfigUtillity::DownloadedPath(std::string_view fileName) {
    if (!IsValidConfigFileName(fileName)) {
        LogUtils::LogError("config file name \"" + std::string(fileName) + "\" is refused: only letters, digits and "
                           "underscores are allowed");
        return {};
    }
    return PersistentConfigPath(std::string(DownloadFolder) + std::string(fileName) + std::string(ConfigSuffix));
}

std::string ConfigUtillity::PersistedVersionPath() {
    return PersistentConfigPath(std::string(VersionFileName) + std::string(ConfigSuffix));
}

// A resource that is not found and one that cannot be read end in the same ConfigFileError. The
// suffix is added here, so callers pass the path without ".json".
std::string ConfigUtillity::ReadBuiltinText(const std::string& path) {
    std::optional<std::filesystem::path> file = Engine::Files::BuiltinFile(path + std::string(ConfigSuffix));
    std::optional<std::string> text;
    if (file) text = Engine::Files::ReadFile(*file);
    if (!text) throw ConfigFileError("cannot read the built-in config " + path);
    return std::move(*text);
}

std::optional<VersionConfig> ConfigUtillity::ReadPersistedVersionConfig() {
    const std::string path = PersistedVersionPath();
    if (path.empty() || !FileUtils::FileExists(path)) return std::nullopt;
    VersionConfig persisted;
    // A file that does not load counts as no map at all, which sends the version rule back to the
    // built-in copies.
    if (!FileFunc::instance().LoadData(path, persisted)) return std::nullopt;
    return persisted;
}

std::optional<std::string> ConfigUtillity::LoadDownloadedLubanText(const std::string& fileName) {
    const std::string path = DownloadedPath(fileName);
    // Looking for the file first spares the version rule, which reads both maps from disk on each
    // call.
    if (path.empty() || !FileUtils::FileExists(path)) return std::nullopt;
    if (IsVersionLocalMoreThanVersionPFile(fileName).Do()) return std::nullopt;
    std::optional<std::string> text = FileUtils::SafeReadAllText(path);
    // An empty file is treated like a missing one, so the caller falls back to the built-in text
    // instead of parsing nothing.
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::string ConfigUtillity::LoadLubanTextAsset(const std::string& fileName) {
    if (std::optional<std::string> downloaded = LoadDownloadedLubanText(fileName)) return std::move(*downloaded);
    return ReadBuiltinText(std::string(LubanPath) + fileName);
}

VersionConfig ConfigUtillity::LoadVersionConfig() {
    // Read first because the later steps compare against it. A broken built-in map throws
    // ConfigFileError from here, even when a good persisted map exists.
    VersionConfig builtin = GetLocalFile<VersionConfig>(std::string(ConfigPath) + std::string(VersionFileName));
    std::optional<VersionConfig> persisted = ReadPersistedVersionConfig();
    if (!persisted) return builtin;
    if (persisted->brameloConfigs.empty() && !builtin.brameloConfigs.empty()) {
        // Nothing the server sends is saved so: the file was damaged or
        // written by hand, and would hide every downloaded copy.
        LogUtils::PlatformLogWarning("LoadVersionConfig: the saved version map " + PersistedVersionPath() +
                                     " lists no files; it is ignored and the built-in map is used");
        return builtin;
    }
    // One missing name is enough: if the built-in map lists a and b and the persisted one only a,
    // the built-in map is returned whole. The two are never merged.
    for (const auto& [name, version] : builtin.brameloConfigs) {
        // A map from an older build that does not know a file keeps the
        // built-in map in memory; the persisted file stays as it is.
        if (!persisted->brameloConfigs.Contains(name)) return builtin;
    }
    // Equal timestamps keep the persisted map; only a strictly older one is dropped.
    if (persisted->timestamp < builtin.timestamp) {
        // The installed build is newer than every download: drop them all.
        const std::string folder = FileFunc::instance().GetPersistentPath("config");
        // The persisted map lies in this folder too, so the next start finds neither it nor the
        // downloaded copies. The check for an empty path keeps the delete from running without a
        // folder.
        if (!folder.empty()) FileUtils::SafeDeleteDir(folder);
        return builtin;
    }
    return std::move(*persisted);
}

bool ConfigUtillity::SaveConfig(std::string_view fileName, std::string_view json) {
    std::string_view name = fileName;
    const bool inDownloads = name.starts_with(DownloadFolder);
    if (inDownloads) name.remove_prefix(DownloadFolder.size());
    // "brameloConfigs/levels" and "configVersion" pass, while a bare "levels" is refused for
    // lacking the folder and "brameloConfigs/" for leaving an empty name.
    if (!IsValidConfigFileName(name) || (!inDownloads && name != VersionFileName)) {
        LogUtils::LogError("SaveConfig refused \"" + std::string(fileName) + "\": only \"" + std::string(DownloadFolder) +
                           "<name>\" (letters, digits, underscores) and \"" + std::string(VersionFileName) +
                           "\" are written");
        return false;
    }
    // Built from fileName, not from the shortened name, so the download folder stays in the path.
    const std::string path = PersistentConfigPath(std::string(fileName) + std::string(ConfigSuffix));
    if (path.empty()) return false;
    return FileUtils::SafeWriteAllText(path, json);  // creates the folder; logs its own failure
}

std::map<std::string, VersionMap> ConfigUtillity::GetNeedUpdateList(const VersionConfig& oldConfig,
                                                                    const VersionConfig& newConfig) {
    std::map<std::string, VersionMap> result;
    // The group is present even when its list is empty, so callers can look it up without checking
    // for it.
    result.emplace(std::string(ProductMapName), GetNeedUpdateList(oldConfig.brameloConfigs, newConfig.brameloConfigs));
    return result;
}

VersionMap ConfigUtillity::GetNeedUpdateList(const VersionMap& oldConfig, const VersionMap& newConfig) {
    VersionMap result;
    for (const auto& [name, version] : newConfig) {
        if (!IsValidConfigFileName(name)) {
            LogUtils::LogError("the server's version map names \"" + name + "\", which is not a valid config file "
                               "name; it is not fetched");
            continue;
        }
        const std::string* old = oldConfig.Find(name);
        // A file the old map lacks is fetched whatever its version. With "1.0.1" in both maps it
        // is left out; "1.0.2" in the new one adds it.
        if (!old || BuildConfig::CheckIsNewVersion(*old, version) == 2) result.Set(name, version);
    }
    return result;
}

void ConfigUtillity::GetNeedUpdateList(VersionMap& list, const VersionMap& oldConfig, const VersionMap& newConfig) {
    // Walks the old map, so a file only the server lists is not added here, unlike in the overload
    // that returns a list. Entries already in the list for other files stay.
    for (const auto& [name, version] : oldConfig) {
        const std::string* fresh = newConfig.Find(name);
        if (!fresh || !IsValidConfigFileName(name)) continue;
        if (BuildConfig::CheckIsNewVersion(version, *fresh) == 2) list.Set(name, *fresh);
    }
}

bool ConfigUtillity::GetNeedUpdate(const VersionMap& oldVersion, const VersionMap& newVersion) {
    return BuildConfig::CheckIsNewVersion(VersionOf(oldVersion, "manifest", ""), VersionOf(newVersion, "manifest", "")) ==
           2;
}

}  // namespace Tavol::Common
