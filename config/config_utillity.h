#pragma once
// Every config file of the game ships built in and may be replaced on the
// device by a newer copy the config controller downloaded. ConfigUtillity
// owns where the two copies live, picks one each time a file is loaded (the
// version rule below), reads the version map to use at start-up, saves
// downloaded files and tells which files the server holds newer copies of.
//
// Where the copies lie:
//   object config <name>   built in "config/<name>"        downloaded "config/brameloConfigs/<name>.json"
//   design table <table>   built in "luban_export/<table>" downloaded "config/brameloConfigs/<table>.json"
//   version map            built in "config/configVersion" persisted  "config/configVersion.json"
// Built-in paths are resources (the built-in folder, ".json" added); the other
// paths lie under the persistent data folder.
//
// The version rule (IsVersionLocalMoreThanVersionPFile): a downloaded copy is
// used only when the persisted map records a version for it that is newer than
// the built-in map's, or equal in number but written differently. The rule
// reads the persisted map from disk on every call, so a version recorded
// during the run counts for every later load.
//
// File names are our own or come from the server's version map; only names of
// letters, digits and underscores are accepted, so no name can reach outside
// "config/brameloConfigs/". The only other file written is the persisted map.
//
// The utility keeps no state; its operations are static so code outside the
// architecture (the table manager's text source) uses the same rule.
// Frame loop only.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/version_config.h"
#include "framework/architecture.h"
#include "framework/file_utillity.h"
#include "framework/file_utils.h"
#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "framework/singleton.h"

namespace Tavol::Common {

// A built-in config file that is missing or does not parse. Loaders let it
// reach their caller: the game cannot run on a broken build.
class ConfigFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True means "use the built-in copy of this file"; false, "the downloaded copy
// may be used".
class IsVersionLocalMoreThanVersionPFile : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit IsVersionLocalMoreThanVersionPFile(std::string versionName) : mVersionName(std::move(versionName)) {}

protected:
    bool OnDo() override;

private:
    std::string mVersionName;
};

class ConfigUtillity : public Tavol::Framework::Singleton<ConfigUtillity>, public Tavol::Framework::IUtility {
public:
    // The architecture constructs the utility; the new object becomes the
    // singleton instance.
    ConfigUtillity() { mInstance = this; }
    ~ConfigUtillity() override {
        if (mInstance == this) mInstance = nullptr;
    }

    static constexpr std::string_view ConfigPath = "config/";
    static constexpr std::string_view ConfigSuffix = ".json";
    static constexpr std::string_view LubanPath = "luban_export/";
    static constexpr std::string_view DownloadFolder = "brameloConfigs/";
    static constexpr std::string_view VersionFileName = "configVersion";
    // The key of GetNeedUpdateList's single group (the product map's name).
    static constexpr std::string_view ProductMapName = "bramelo";

    // Letters, digits and underscores, at least one.
    static bool IsValidConfigFileName(std::string_view fileName);
    // "config/brameloConfigs/<fileName>.json" under the persistent folder, or
    // "" (logged) for a name that is not valid.
    static std::string DownloadedPath(std::string_view fileName);
    // "config/configVersion.json" under the persistent folder.
    static std::string PersistedVersionPath();

    // --- Loading ---
    // The object of a config file: the downloaded copy when the rule lets it
    // and it parses, else the built-in configPath + fileName (ConfigFileError
    // when that is missing or broken, or the name is not valid).
    template <typename T>
    static T LoadConfig(const std::string& fileName, const std::string& configPath = std::string(ConfigPath));
    // The same with readers of its own: each answers the object for
    // `(text, why, path)`, or nothing with the reason in `why`. `readDownloaded`
    // reads the downloaded copy (it may ask more of a file that came from
    // outside), `readBuiltin` the built-in one. A downloaded copy that is
    // refused is logged with the reason and the built-in copy is read instead.
    template <typename T, typename ReadDownloaded, typename ReadBuiltin>
    static T LoadConfigWith(const std::string& fileName, ReadDownloaded&& readDownloaded, ReadBuiltin&& readBuiltin,
                            const std::string& configPath = std::string(ConfigPath));
    // The JSON text of a design table, unparsed: the downloaded copy when the
    // rule lets it and it is not empty, else the built-in one (ConfigFileError
    // when that cannot be read).
    static std::string LoadLubanTextAsset(const std::string& fileName);
    // Only the downloaded half of the above: the text to prefer, or nothing.
    static std::optional<std::string> LoadDownloadedLubanText(const std::string& fileName);
    // The version map to use in this run; see the .cpp for the steps.
    static VersionConfig LoadVersionConfig();
    // The built-in resource at filePath parsed as T (ConfigFileError).
    template <typename T>
    static T GetLocalFile(const std::string& filePath);
    // The text of the built-in resource at path (".json" added), else ConfigFileError.
    static std::string ReadBuiltinText(const std::string& path);
    // The persisted version map, when it exists and parses.
    static std::optional<VersionConfig> ReadPersistedVersionConfig();

    // --- Saving ---
    // Writes "config/" + fileName + ".json" under the persistent folder with
    // the safe writer (a failed write keeps the old file). fileName is
    // "brameloConfigs/<name>" or "configVersion"; anything else is refused
    // (logged, false).
    static bool SaveConfig(std::string_view fileName, std::string_view json);

    // --- What is in use ---
    // The version of the copy of each file the game is using, as its loads
    // pick it: a copy put in memory during this run (NoteAppliedInMemory),
    // else the downloaded copy when it exists, the version rule lets it win
    // and no load of this run refused it (NoteDownloadRefused), else the
    // built-in copy. Nothing for a file neither map names.
    static std::vector<std::optional<std::string>> VersionsInUse(const std::vector<std::string>& fileNames);
    // A downloaded copy that replaced the one in memory whatever the version
    // rule says (the unlock and level-difficulty tables), for the rest of the run.
    static void NoteAppliedInMemory(const std::string& fileName, const std::string& version);
    // A load of this run found the downloaded copy unusable and took the
    // built-in one instead.
    static void NoteDownloadRefused(const std::string& fileName);
    // Whether a load or an apply of this run refused the downloaded copy.
    static bool IsDownloadRefused(const std::string& fileName);
    // Forgets both records above for one file: a new download of it is about
    // to be applied.
    static void ForgetDownloadOutcome(const std::string& fileName);
    // Forgets both records above.
    static void ForgetAppliedInMemory();

    // --- What to fetch ---
    // The files to fetch, grouped under the single key "bramelo".
    static std::map<std::string, VersionMap> GetNeedUpdateList(const VersionConfig& oldConfig,
                                                               const VersionConfig& newConfig);
    // Every name of newConfig, in its order, that oldConfig does not list or
    // whose new version wins, with the new version. Names that are not valid
    // file names are left out (logged).
    static VersionMap GetNeedUpdateList(const VersionMap& oldConfig, const VersionMap& newConfig);
    // Adds to list every name both maps list whose new version wins.
    static void GetNeedUpdateList(VersionMap& list, const VersionMap& oldConfig, const VersionMap& newConfig);
    // Whether the bundle manifest is to be fetched; both are `common` maps.
    static bool GetNeedUpdate(const VersionMap& oldVersion, const VersionMap& newVersion);

private:
    static void RequireValidName(std::string_view fileName);
    template <typename T>
    static T ParseBuiltin(const std::string& path, const std::string& text);
    template <typename T>
    static std::optional<T> ReadJsonRecord(std::string_view text, std::string& why, std::string_view path);
};

// --- Templates ---

template <typename T>
std::optional<T> ConfigUtillity::ReadJsonRecord(std::string_view text, std::string& why, std::string_view path) {
    try {
        return Tavol::Framework::JsonUtils::FormJson<T>(text, path);
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

template <typename T>
T ConfigUtillity::ParseBuiltin(const std::string& path, const std::string& text) {
    std::string why;
    std::optional<T> data = ReadJsonRecord<T>(text, why, path);
    if (!data) throw ConfigFileError("the built-in config " + path + " does not parse: " + why);
    return std::move(*data);
}

template <typename T>
T ConfigUtillity::LoadConfig(const std::string& fileName, const std::string& configPath) {
    return LoadConfigWith<T>(fileName, &ReadJsonRecord<T>, &ReadJsonRecord<T>, configPath);
}

template <typename T, typename ReadDownloaded, typename ReadBuiltin>
T ConfigUtillity::LoadConfigWith(const std::string& fileName, ReadDownloaded&& readDownloaded, ReadBuiltin&& readBuiltin,
                                 const std::string& configPath) {
    RequireValidName(fileName);
    const std::string downloaded = DownloadedPath(fileName);
    const std::string builtin = configPath + fileName;
    if (Tavol::Framework::FileUtils::FileExists(downloaded) && !IsVersionLocalMoreThanVersionPFile(fileName).Do()) {
        if (std::optional<std::string> text = Tavol::Framework::FileUtils::SafeReadAllText(downloaded)) {
            std::string why;
            if (std::optional<T> data = readDownloaded(std::string_view(*text), why, downloaded)) return std::move(*data);
            Framework::LogUtils::PlatformLogWarning("LoadConfig: the downloaded " + downloaded + " is refused (" +
                                                    why + "); the built-in " +
                                                    builtin + " is used");
        } else {
            Framework::LogUtils::PlatformLogWarning("LoadConfig: the downloaded " + downloaded +
                                                    " cannot be read; the built-in " + builtin + " is used");
        }
        NoteDownloadRefused(fileName);
    }
    Framework::LogUtils::PlatformLog("LoadConfig: " + builtin);
    const std::string text = ReadBuiltinText(builtin);
    std::string why;
    std::optional<T> data = readBuiltin(std::string_view(text), why, builtin);
    if (!data) throw ConfigFileError("the built-in config " + builtin + " does not parse: " + why);
    return std::move(*data);
}

template <typename T>
T ConfigUtillity::GetLocalFile(const std::string& filePath) {
    Framework::LogUtils::PlatformLog("LoadConfig: " + filePath);
    return ParseBuiltin<T>(filePath, ReadBuiltinText(filePath));
}

}  // namespace Tavol::Common
