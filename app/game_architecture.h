#pragma once
// GameArchitecture: the game's one architecture, created on the first read of
// GameArchitecture::Interface() early in start-up. It registers, in a fixed
// order, everything the game runs on, and then initialises the models in the
// order they were registered:
//
//   models      ConfigModel, LevelModel, GameDataModel, UserModel,
//               RevenueModel, ReportModel, SettingModel, NewbieModel,
//               WinStreakModel, NutsTreasureModel, NutsPassModel,
//               FreePackModel, TruckModel, GuideModel, DynamicDiffModel,
//               then the storage model HallStorageModel;
//   utilities   StorageUtility, ConfigUtillity, FileUtillity, TimeUtility,
//               AnimEffectUtility, SpriteUtility;
//   controllers ConfigController, then WebCommonController. A controller
//               initialises as it is registered, so both have subscribed
//               their handlers (the config controller's first) before any
//               model initialises, and every model and utility can already
//               be looked up from there.
//
// No system is registered. Each object is built just before its registration
// and lives until the process ends; nothing is registered after start-up.
//
// Beside the registry, and still before any model initialises, it installs
// the links through which lower layers reach what lives above them: the
// puzzle's view of the player (PuzzlePlayerProfile, read from the user model
// and the device-plan config), and the level flow's links to the win streak
// (WinStreakLevelLink) and the season pass (NutsPassLevelLink).
//
// The user profile's device identity comes from the platform bridge.
#include "framework/architecture.h"

namespace Tavol::Common {

class GameArchitecture : public Tavol::Framework::Architecture<GameArchitecture> {
public:
    using Tavol::Framework::IArchitecture::RegisterModel;
    using Tavol::Framework::IArchitecture::RegisterSystem;
    using Tavol::Framework::IArchitecture::RegisterUtility;
    using Tavol::Framework::IArchitecture::RegisterController;

public:
    ~GameArchitecture() override;

protected:
    GameArchitecture() = default;
    void Init() override;

private:
    friend class Tavol::Framework::Architecture<GameArchitecture>;

    void RegisterMemoryModel();
    void RegisterStorageModel();
    void RegisterUtility();
    void RegisterController();
    void InstallLayerLinks();
    // Kept for the shape of the registration; neither is called.
    void RegisterSystem() {}
    void RegisterModel() {
        RegisterMemoryModel();
        RegisterStorageModel();
    }
};

}  // namespace Tavol::Common
