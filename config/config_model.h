#pragma once
// ConfigModel holds the configuration the running game reads between
// downloads: the version map in use, the ad strategy and feature switches the
// server last sent (kept on the device as JSON under "ConfigModel.AdsConfig"
// and "ConfigModel.CommonConfig") and the four device-variant parameter sets.
// It is the first model the game registers; the config controller fills it
// from the server's replies and saves the two stored records with
// SaveAdsConfig / SaveCommonConfig.
//
// The start-up commands that fill it live here too: LoadVersionConfigCommand
// (the version map) and InitBoardPuzzleCommonConfigCommand (the four sets,
// two frames later). Until they run, Version is empty and the sets are null.
#include <memory>
#include <string>

#include "config/app_config.h"
#include "config/board_puzzle_common_config.h"
#include "config/version_config.h"
#include "framework/architecture.h"
#include "framework/storage_utility.h"

namespace Tavol::Common {

class ConfigModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view kAdsConfigKey = "ConfigModel.AdsConfig";
    static constexpr std::string_view kCommonConfigKey = "ConfigModel.CommonConfig";

    void SaveAdsConfig();
    void SaveCommonConfig();

    // The set of a variant: 1 A, 2 B, 3 C, 4 D; null for any other or while unloaded.
    std::shared_ptr<const BoardPuzzleCommonConfig> SetOfVariant(int variant) const;

    VersionConfig Version;
    Tavol::Common::AdsConfig AdsConfig = AppConfig::AdsConfigDefault;
    Tavol::Common::CommonConfig CommonConfig = AppConfig::CommonConfig;
    std::shared_ptr<Tavol::Common::BoardPuzzleCommonConfigA> BoardPuzzleCommonConfigA;
    std::shared_ptr<Tavol::Common::BoardPuzzleCommonConfigB> BoardPuzzleCommonConfigB;
    std::shared_ptr<Tavol::Common::BoardPuzzleCommonConfigC> BoardPuzzleCommonConfigC;
    std::shared_ptr<Tavol::Common::BoardPuzzleCommonConfigD> BoardPuzzleCommonConfigD;

protected:
    void OnInit() override;

private:
    StorageUtility& Storage();

    StorageUtility* mStorageUtility = nullptr;
    StorageUtility mOwnStorage;  // when the architecture has none registered (tests)
};

// Puts the version map of this run (ConfigUtillity::LoadVersionConfig) in ConfigModel.Version.
class LoadVersionConfigCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// Loads the four variant sets, A, B, C, D in that order, into ConfigModel. A
// broken built-in set file lets ConfigFileError through.
class InitBoardPuzzleCommonConfigCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// Reloads one set after its file was downloaded; the version rule decides
// whether the download or the built-in copy is read. Other names do nothing.
class UpdateBoardPuzzleCommonConfigCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit UpdateBoardPuzzleCommonConfigCommand(std::string fileName) : mFileName(std::move(fileName)) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    std::string mFileName;
};

}  // namespace Tavol::Common
