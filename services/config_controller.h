#pragma once
// ConfigController asks the game server for the client configuration
// ("/clientconfig": ad strategy, feature switches, update prompt) and the
// version map ("/appcfg") at start-up, downloads every config file the server
// lists newer, saves it as the downloaded copy, records its version and hands
// the text to the reload command of its family so the running game picks it
// up. Registered in the game architecture, it subscribes its three handlers
// when it initialises (before any model does) and keeps them for the run.
//
// A downloaded file is parsed and checked before anything is written: a text
// that is not JSON of the family's shape counts as a failed download (nothing
// saved, no version recorded, fetched again next start). A reload that throws
// is caught and logged; the game keeps what it had.
//
// Some families are read by layers above this one (the level file, the
// dynamic-difficulty files, the story files); the application installs their
// appliers with SetLayerAppliers. Without one the file is still saved and
// recorded and takes effect at the next start.
//
// Frame loop only; nothing is locked.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "config/app_config.h"
#include "config/version_config.h"
#include "framework/architecture.h"
#include "framework/json_utils.h"

namespace Tavol::Common {

// Ask for the version map ("/appcfg").
struct WebGetVersionConfigEvent {};
// Ask for the client configuration ("/clientconfig").
struct WebGetClientConfigEvent {};
// Download one config file of the version map.
struct WebGetConfigEvent {
    std::string Key;         // the map's name, "bramelo"
    std::string ConfigName;  // the file name without extension
    std::string Version;     // the version to fetch
    std::string Host;
    std::string BaseUrl;
    std::string CommonBaseUrl;
};
// Sent after a downloaded file's version was recorded, for the debug view.
struct DebugVersionTextRefresh {};

enum class UpdatePriority : int32_t { NoUpdate = 0, ForcedUpdate = 1, PromptUpdate = 2 };

// The data of the update panel.
struct UpdateInfo {
    UpdatePriority Priority = UpdatePriority::NoUpdate;
};
// Asks the panel layer to open the update panel
// ("common/prefab/prefab_update_panel.prefab" in "common.ab", top layer,
// scale effect, reported, with sounds).
struct OpenUpdatePanelEvent {
    UpdateInfo Info;
};

struct StoryConfig {
    std::string version;
    std::string storyPath;
};
TAVOL_JSON_RECORD(StoryConfig, version, storyPath)

// `data` of the client-config reply.
struct ClientConfig {
    std::optional<Tavol::Common::AdsConfig> adstrategy;
    UpdatePriority update = UpdatePriority::NoUpdate;
    std::optional<StoryConfig> story;
    std::optional<Tavol::Common::CommonConfig> funs;
};

// Who applies the families read above this layer. Each gets the file name
// and the checked text; an empty one leaves the family to the next start.
struct ConfigLayerAppliers {
    std::function<void(const std::string& fileName, const std::string& json)> levelFile;  // "boardLevelConfig"
    std::function<void(const std::string& fileName)> boxColor;                            // "BoxColor..."
    std::function<void(const std::string& fileName)> ddHeart;                             // "DDHeart..."
    std::function<void()> story;                                                          // "story", "role"
    // A vehicle table's text ("TruckColor", "TruckPart", "TruckRegion", ...).
    std::function<void(const std::string& fileName, const std::string& text)> truckConfigData;
};

// --- Reload commands: one per family of downloaded file. Each carries the
// file name and its text; HandleEvent does nothing.
class ReloadConfigCommand : public Tavol::Framework::AbstractCommand {
public:
    ReloadConfigCommand() = default;
    ReloadConfigCommand(std::string fileName, std::string json) : FileName(std::move(fileName)), Json(std::move(json)) {}
    std::string FileName;
    std::string Json;

protected:
    void HandleEvent() override {}
};

// The unlock tables ("tbunlock...") and level-difficulty tables
// ("tbleveldifficulty..."): the table in memory is replaced by the text,
// whatever the version rule says. A text that does not build throws
// (cfg::TableError) and keeps the old table.
class UpdateTbUnlockCommand final : public ReloadConfigCommand {
public:
    using ReloadConfigCommand::ReloadConfigCommand;

protected:
    void HandleModelData() override;
};
class UpdateTbLevelDifficultyCommand final : public ReloadConfigCommand {
public:
    using ReloadConfigCommand::ReloadConfigCommand;

protected:
    void HandleModelData() override;
};
// Hands a vehicle table's text to the garage (its installed applier); the
// controller itself does not send it.
class UpdateTruckConfigDataCommand final : public ReloadConfigCommand {
public:
    using ReloadConfigCommand::ReloadConfigCommand;

protected:
    void HandleModelData() override;
};

class ConfigController : public Tavol::Framework::AbstractController {
public:
    static constexpr std::string_view kAppCfgPath = "/appcfg";
    static constexpr std::string_view kClientConfigPath = "/clientconfig";
    static constexpr std::string_view kDefaultBaseUrl = "/static/level/dorvanith_collection";

    static void SetLayerAppliers(ConfigLayerAppliers appliers);
    static const ConfigLayerAppliers& LayerAppliers();

    void OnGetVersionConfig(const WebGetVersionConfigEvent& e);
    void OnGetClientConfig(const WebGetClientConfigEvent& e);
    void OnGetConfigText(const WebGetConfigEvent& e);

    void OnGetVersionConfigComplete(const std::string& jsonResult);
    void OnGetClientConfigComplete(const std::string& jsonResult);
    void OnGetConfigTextComplete(const std::string& key, const std::string& fileName, const std::string& version,
                                 bool succeed, const std::string& text);

    // The URL of one file: host + folder + "/" + key + "Configs/" + name + "_" + version + ".json".
    static std::string ConfigFileUrl(const WebGetConfigEvent& e);
    // Whether a downloaded text is fit to be saved as fileName: it parses,
    // and a design table ("tb...") is an array, any other file an object.
    // The unlock and level-difficulty tables are further built before saving.
    static bool IsAcceptableConfigText(const std::string& fileName, const std::string& text, std::string& why);
    // Has no caller; kept for the names it knows.
    void RefreshCommonConfig(const std::string& fileName, const std::string& text);

protected:
    void OnInit() override;

private:
    void CheckUpdateOtherConfig(const VersionConfig& oldConfig, const VersionConfig& server);
    // Sends the reload command of fileName's family; false when none matches.
    bool SendReloadCommand(const std::string& fileName, const std::string& text);
    void SaveVersionMap();
};

}  // namespace Tavol::Common
