#include "services/config_controller.h"

#include <exception>
#include <memory>
#include <utility>

#include "config/config_model.h"
#include "config/config_utillity.h"
#include "config/global_config_func.h"
#include "config/table_mgr.h"
#include "engine/platform/json_parse.h"
#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "resources/asset_bundle_download.h"
#include "services/ad_sdk.h"
#include "services/server_def.h"
#include "services/web_command.h"
#include "services/web_manager.h"
#include "services/web_result.h"

namespace Tavol::Common {

using Tavol::Framework::Json;
using Tavol::Framework::JsonUtils;
using Tavol::Framework::LogUtils;

namespace {

ConfigLayerAppliers& Appliers() {
    static ConfigLayerAppliers appliers;
    return appliers;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

bool IsTableFamily(const std::string& fileName) {
    return StartsWith(fileName, "tbleveldifficulty") || StartsWith(fileName, "tbunlock");
}

// A map the server could not have meant: nothing to fetch, or no time stamp,
// which would rank it older than any build and drop every download at the
// next start.
bool IsUsableVersionMap(const VersionConfig& server) { return !server.brameloConfigs.empty() && server.timestamp > 0; }

// A reload runs inside an event handler: a failure there must not end the
// handler that sent it, nor leave the frame loop.
template <typename F>
void Guarded(const std::string& fileName, F&& apply) {
    try {
        apply();
    } catch (const std::exception& e) {
        LogUtils::LogError("ConfigController: applying " + fileName + " failed: " + e.what());
    } catch (...) {
        LogUtils::LogError("ConfigController: applying " + fileName + " failed");
    }
}

}  // namespace

// --- Reload commands: one per family of downloaded file ---

void UpdateTbUnlockCommand::HandleModelData() { TableMgr::Reload(FileName, Json); }
void UpdateTbLevelDifficultyCommand::HandleModelData() { TableMgr::Reload(FileName, Json); }
void UpdateTruckConfigDataCommand::HandleModelData() {
    if (Appliers().truckConfigData) Guarded(FileName, [&] { Appliers().truckConfigData(FileName, Json); });
}

class UpdateLevelCommands final : public ReloadConfigCommand {
protected:
    void HandleModelData() override {
        if (Appliers().levelFile) Guarded(FileName, [&] { Appliers().levelFile(FileName, Json); });
    }
};

class UpdateGlobalConfigCommand final : public ReloadConfigCommand {
protected:
    void HandleModelData() override {
        Guarded(FileName, [&] { GlobalConfigFunc::instance().UpdateConfigData(FileName); });
    }
};

class UpdateBoxColorConfigCommand final : public ReloadConfigCommand {
protected:
    void HandleModelData() override {
        if (Appliers().boxColor) Guarded(FileName, [&] { Appliers().boxColor(FileName); });
    }
};

class UpdateDDHeartConfigCommand final : public ReloadConfigCommand {
protected:
    void HandleModelData() override {
        if (Appliers().ddHeart) Guarded(FileName, [&] { Appliers().ddHeart(FileName); });
    }
};

// The vehicle files take effect at the next start.
class UpdateTruckConfigCommand final : public ReloadConfigCommand {
protected:
    void HandleModelData() override {}
};

class UpdateStoryConfigCommand final : public ReloadConfigCommand {
protected:
    void HandleModelData() override {
        if (Appliers().story) Guarded(FileName, [&] { Appliers().story(); });
    }
};

// --- Controller ---

void ConfigController::SetLayerAppliers(ConfigLayerAppliers appliers) { Appliers() = std::move(appliers); }
const ConfigLayerAppliers& ConfigController::LayerAppliers() { return Appliers(); }

void ConfigController::OnInit() {
    RegisterEvent<WebGetVersionConfigEvent>(this, &ConfigController::OnGetVersionConfig).KeepForever();
    RegisterEvent<WebGetConfigEvent>(this, &ConfigController::OnGetConfigText).KeepForever();
    RegisterEvent<WebGetClientConfigEvent>(this, &ConfigController::OnGetClientConfig).KeepForever();
}

void ConfigController::OnGetVersionConfig(const WebGetVersionConfigEvent&) {
    Tavol::Net::WebManager::Instance()->Get(Tavol::Net::WebCommand(
        std::string(kAppCfgPath), [this](const std::string& reply) { OnGetVersionConfigComplete(reply); }));
}

void ConfigController::OnGetClientConfig(const WebGetClientConfigEvent&) {
    Tavol::Net::WebManager::Instance()->Get(Tavol::Net::WebCommand(
        std::string(kClientConfigPath), [this](const std::string& reply) { OnGetClientConfigComplete(reply); }));
}

void ConfigController::SaveVersionMap() {
    ConfigModel* model = GetArchitecture()->GetModel<ConfigModel>();
    if (!model) return;
    if (!ConfigUtillity::SaveConfig(ConfigUtillity::VersionFileName, JsonUtils::ToJson(model->Version)))
        LogUtils::LogError("ConfigController: the version map could not be saved");
}

void ConfigController::OnGetVersionConfigComplete(const std::string& jsonResult) {
    Tavol::Net::WebResult<VersionConfig> result;
    if (!JsonUtils::FormJson(jsonResult, result, "the server's version map (" + std::string(kAppCfgPath) + ")")) {
        LogUtils::LogWarning("ConfigController: the version map reply does not parse; built-in versions stay");
        return;
    }
    if (result.code != 0) {
        LogUtils::LogWarning("ConfigController: no version map (" + std::to_string(result.code) + " " + result.reason +
                             "); built-in versions stay");
        return;
    }
    if (!IsUsableVersionMap(result.data)) {
        LogUtils::LogWarning("ConfigController: the server's version map lists " +
                             std::to_string(result.data.brameloConfigs.size()) + " files with time stamp " +
                             std::to_string(result.data.timestamp) + "; refused, the versions in use stay");
        return;
    }
    ConfigModel* model = GetArchitecture()->GetModel<ConfigModel>();
    if (!model) return;

    const VersionConfig old = model->Version;
    const VersionConfig server = std::move(result.data);
    VersionConfig base;
    base.version = server.version;
    base.host = server.host;
    base.levelBaseUrl = server.levelBaseUrl;
    base.commonBaseUrl = server.commonBaseUrl;
    base.timestamp = server.timestamp;
    base.brameloConfigs = old.brameloConfigs;
    base.common = old.common;
    model->Version = base;

    const std::string* manifest = server.common.Find("manifest");
    if (ConfigUtillity::GetNeedUpdate(old.common, server.common) && manifest) {
        namespace AB = Tavol::Framework::AssetBundles;
        AB::AssetBundleDownload* downloader = AB::AssetBundleDownload::Instance();
        if (!downloader) {
            LogUtils::LogWarning("ConfigController: no bundle downloader; no config file is fetched this run");
        } else {
            const std::string manifestVersion = *manifest;
            const std::string url = server.host + server.commonBaseUrl + "/manifest/" + manifestVersion;
            downloader->RequestAssetBundleAsync(
                std::string(AppConfig::PlatFromName), url, nullptr,
                [this, old, server, manifestVersion] {
                    ConfigModel* m = GetArchitecture()->GetModel<ConfigModel>();
                    if (!m) return;
                    m->Version.common.Set("manifest", manifestVersion);
                    SaveVersionMap();
                    CheckUpdateOtherConfig(old, server);
                },
                nullptr, nullptr, nullptr);
        }
    } else {
        CheckUpdateOtherConfig(old, server);
    }
    SaveVersionMap();
}

void ConfigController::CheckUpdateOtherConfig(const VersionConfig& oldConfig, const VersionConfig& server) {
    const auto list = ConfigUtillity::GetNeedUpdateList(oldConfig, server);
    bool any = false;
    for (const auto& [key, files] : list) any = any || !files.empty();
    if (!any) return;
    SaveVersionMap();
    for (const auto& [key, files] : list) {
        for (const auto& [name, version] : files) {
            GetArchitecture()->SendEvent(WebGetConfigEvent{key, name, version, server.host, server.levelBaseUrl,
                                                           server.commonBaseUrl});
        }
    }
}

std::string ConfigController::ConfigFileUrl(const WebGetConfigEvent& e) {
    const std::string host = e.Host.empty() ? Tavol::Net::ServerDef::GetServerHost() : e.Host;
    const std::string folder = e.BaseUrl.empty() ? std::string(kDefaultBaseUrl) : e.BaseUrl;
    return host + folder + "/" + e.Key + "Configs/" + e.ConfigName + "_" + e.Version + ".json";
}

void ConfigController::OnGetConfigText(const WebGetConfigEvent& e) {
    // The name comes from the server and becomes a file name on the device.
    if (!ConfigUtillity::IsValidConfigFileName(e.ConfigName) || !ConfigUtillity::IsValidConfigFileName(e.Key)) {
        LogUtils::LogWarning("ConfigController: refused config name from the server: " + e.Key + "/" + e.ConfigName);
        return;
    }
    Tavol::Net::WebManager::Instance()->GetText(
        ConfigFileUrl(e), [this, key = e.Key, name = e.ConfigName, version = e.Version](bool ok, const std::string& text) {
            OnGetConfigTextComplete(key, name, version, ok, text);
        });
}

bool ConfigController::IsAcceptableConfigText(const std::string& fileName, const std::string& text, std::string& why) {
    std::optional<Json> json = Engine::ParseJson<Json>(text, &why, "the downloaded " + fileName);
    if (!json) return false;
    // Design tables ("tb...") are arrays of rows, every other config file an object.
    const bool table = StartsWith(fileName, "tb");
    if (table ? json->is_array() : json->is_object()) return true;
    why = table ? "a table is a JSON array" : "a config file is a JSON object";
    return false;
}

void ConfigController::OnGetConfigTextComplete(const std::string& key, const std::string& fileName,
                                               const std::string& version, bool succeed, const std::string& text) {
    if (!succeed) return;  // fetched again at the next start
    if (std::string why; !IsAcceptableConfigText(fileName, text, why)) {
        LogUtils::LogWarning("ConfigController: downloaded " + fileName + " " + version +
                             " is not a valid config file (" + why + "); refused, the current copy stays");
        return;
    }
    // A table is checked the only sure way, by building it: the unlock and
    // level-difficulty tables replace the one in memory at once anyway, and a
    // failed build keeps the old table. Only a table that builds is saved.
    const bool table = IsTableFamily(fileName);
    if (table) {
        try {
            if (StartsWith(fileName, "tbleveldifficulty"))
                GetArchitecture()->SendCommand(UpdateTbLevelDifficultyCommand(fileName, text));
            else
                GetArchitecture()->SendCommand(UpdateTbUnlockCommand(fileName, text));
            ConfigUtillity::NoteAppliedInMemory(fileName, version);
        } catch (const std::exception& e) {
            LogUtils::LogWarning("ConfigController: downloaded " + fileName + " " + version +
                                 " is not a valid table (" + e.what() + "); refused, the current table stays");
            return;
        }
    }
    if (!ConfigUtillity::SaveConfig(key + "Configs/" + fileName, text)) {
        LogUtils::LogError("ConfigController: downloaded " + fileName + " could not be saved");
        return;
    }
    // Record before the command runs: the reloads that apply the version rule
    // must see the version just downloaded.
    std::unique_ptr<ReloadConfigCommand> command;
    auto make = [&](auto tag) { command = std::make_unique<decltype(tag)>(); };
    if (fileName == "boardLevelConfig") {
        make(UpdateLevelCommands{});
    } else if (table) {
        // built and so applied above
    } else if (StartsWith(fileName, "boardPuzzleCommonConfig")) {
        command = nullptr;  // handled below: its command lives with the model
    } else if (StartsWith(fileName, "GlobalConfig")) {
        make(UpdateGlobalConfigCommand{});
    } else if (StartsWith(fileName, "BoxColor")) {
        make(UpdateBoxColorConfigCommand{});
    } else if (StartsWith(fileName, "DDHeart")) {
        make(UpdateDDHeartConfigCommand{});
    } else if (fileName == "TruckColor" || fileName == "TruckPart" || fileName == "TruckRegion" ||
               fileName == "TruckStepConfig" || fileName == "TruckTheme") {
        make(UpdateTruckConfigCommand{});
    } else if (fileName == "story" || fileName == "role") {
        make(UpdateStoryConfigCommand{});
    } else {
        return;  // no reader: kept on disk, version not recorded
    }

    ConfigModel* model = GetArchitecture()->GetModel<ConfigModel>();
    if (!model) return;
    // The copy in memory until this download is applied: if its applier
    // refuses it, that copy stays in use and analytics keep its version.
    const std::optional<std::string> inUse = table ? std::nullopt : ConfigUtillity::VersionsInUse({fileName}).front();
    if (!table) ConfigUtillity::ForgetDownloadOutcome(fileName);
    model->Version.brameloConfigs.Set(fileName, version);
    SaveVersionMap();
    GetArchitecture()->SendEvent(DebugVersionTextRefresh{});

    if (table) return;  // already in memory: it was built as the check above
    if (!command) {
        Guarded(fileName, [&] { GetArchitecture()->SendCommand(UpdateBoardPuzzleCommonConfigCommand(fileName)); });
        return;
    }
    command->FileName = fileName;
    command->Json = text;
    Guarded(fileName, [&] { GetArchitecture()->SendCommand(*command); });
    if (ConfigUtillity::IsDownloadRefused(fileName) && inUse) ConfigUtillity::NoteAppliedInMemory(fileName, *inUse);
}

void ConfigController::OnGetClientConfigComplete(const std::string& jsonResult) {
    ClientConfig config;
    try {
        std::string why;
        const std::optional<Json> parsed =
            Engine::ParseJson<Json>(jsonResult, &why, "the server's client config (" + std::string(kClientConfigPath) + ")");
        if (!parsed) throw std::runtime_error(why);
        const Json& json = *parsed;
        if (!json.is_object()) throw std::runtime_error("not an object");
        const int code = json.value("code", 0);
        if (code != 0) {
            LogUtils::LogWarning("ConfigController: no client config (" + std::to_string(code) +
                                 "); built-in config stays");
            return;
        }
        const Json* data = JsonUtils::FindMember(json, "data");
        if (!data || !data->is_object()) return;
        if (const Json* ads = JsonUtils::FindMember(*data, "adstrategy"); ads && ads->is_object())
            config.adstrategy = ads->get<Tavol::Common::AdsConfig>();
        if (const Json* update = JsonUtils::FindMember(*data, "update"); update && update->is_number_integer())
            config.update = static_cast<UpdatePriority>(update->get<int32_t>());
        if (const Json* story = JsonUtils::FindMember(*data, "story"); story && story->is_object())
            config.story = story->get<StoryConfig>();
        if (const Json* funs = JsonUtils::FindMember(*data, "funs"); funs && funs->is_object())
            config.funs = funs->get<Tavol::Common::CommonConfig>();
    } catch (const std::exception& e) {
        LogUtils::LogWarning(std::string("ConfigController: the client config reply does not parse: ") + e.what());
        return;
    }

    ConfigModel* model = GetArchitecture()->GetModel<ConfigModel>();
    if (!model) return;
    if (config.adstrategy) {
        model->AdsConfig = *config.adstrategy;
        model->SaveAdsConfig();
        if (AdSdk* ads = AdSdk::Instance()) ads->SetInterstitialCoolCount(model->AdsConfig.cooldown);
    }
    if (config.funs && config.update != UpdatePriority::NoUpdate)
        GetArchitecture()->SendEvent(OpenUpdatePanelEvent{UpdateInfo{config.update}});
    if (config.funs) {
        model->CommonConfig = *config.funs;
        model->SaveCommonConfig();
    }
}

void ConfigController::RefreshCommonConfig(const std::string& fileName, const std::string&) {
    if (fileName == "theme/cardBack" || fileName == "theme/cardFace") return;
}

}  // namespace Tavol::Common
