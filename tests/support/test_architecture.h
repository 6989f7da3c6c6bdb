#pragma once
// The architecture a test builds for itself: the storage and time utilities
// every model reads, then whatever the test registers, initialised by Start
// the way the game's own is (models, then systems). The test owns it and
// installs it where the code under test looks (ArchitectureLocator) itself.
#include <functional>
#include <memory>
#include <utility>

#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "hall/nuts_pass_pop_panels.h"
#include "liveops/win_streak_commands.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"

namespace Tavol::Testing {

class TestArchitecture final : public Framework::ArchitectureBase {
public:
    using Registrations = std::function<void(TestArchitecture&)>;

    explicit TestArchitecture(Registrations registrations = {}) : mRegistrations(std::move(registrations)) {}
    // Links a test installed for this architecture go with it.
    ~TestArchitecture() override {
        Common::PuzzlePlayerProfile::UninstallFor(this);
        Common::WinStreakLevelLink::UninstallFor(this);
        Common::NutsPassLevelLink::UninstallFor(this);
    }

    // Makes the registrations, then initialises what they registered.
    void Start() {
        Init();
        InitPending();
    }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<Common::StorageUtility>());
        RegisterUtility(std::make_shared<Framework::TimeUtility>());
        if (mRegistrations) mRegistrations(*this);
    }

private:
    Registrations mRegistrations;
};

// The level's models over a player profile, in the game's order. The
// profile is installed for the architecture; its owner takes it out again
// (TestArchitecture does so itself).
inline void RegisterPuzzleModels(Framework::IArchitecture& architecture,
                                 std::shared_ptr<Common::PuzzlePlayerProfile> profile) {
    Common::PuzzlePlayerProfile::Install(&architecture, std::move(profile));
    architecture.RegisterModel(std::make_shared<Common::LevelModel>());
    architecture.RegisterModel(std::make_shared<Common::GameDataModel>());
    architecture.RegisterModel(std::make_shared<Common::DynamicDiffModel>());
}

}  // namespace Tavol::Testing
