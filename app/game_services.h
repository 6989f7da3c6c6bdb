#pragma once
// The seams by which the services layer reads the game's own models, which
// live above it. InstallGameServices() points all of them at the game's
// architecture; start-up calls it once, before anything is sent or shown:
//
//   - the player-state source (ad gates, push hand-over, analytics
//     properties) reads and writes UserModel, LevelModel, SettingModel,
//     GameDataModel and TruckModel;
//   - the server client's header values come from UserModel and LevelModel;
//   - the architecture every scene component, panel and static helper reaches
//     (ArchitectureLocator), which also carries the platform's reports.
//
// Every seam looks the architecture up when it is used, not when installed,
// so installing creates nothing. A model that is not registered answers the
// services' own defaults (no level, ads on, nothing pending).
//
// Frame-loop only.
#include <functional>
#include <string>
#include <string_view>

#include "framework/architecture.h"
#include "devtools/debug_panel.h"
#include "services/player_state_source.h"
#include "services/web_manager.h"
#include "framework/architecture_locator.h"

namespace Tavol::Common {

class UserModel;

using GameArchitectureSource = std::function<Tavol::Framework::IArchitecture*()>;

// The player-state source over the models of an architecture.
class GamePlayerStateSource final : public IPlayerStateSource {
public:
    explicit GamePlayerStateSource(GameArchitectureSource architecture) : mArchitecture(std::move(architecture)) {}

    std::string DeviceId() const override;
    bool IsUserLogin() const override;
    std::string FirebaseMessiagingToken() const override;
    void SetFirebaseMessiagingToken(const std::string& token) override;
    std::string FirebaseNotifyData() const override;
    void SetFirebaseNotifyData(const std::string& json) override;

    int GetFunUnlockLevel(cfg::UnlockType type) override;
    void SetFunUnlock(cfg::UnlockType type, int level) override;
    int TableUnlockLevel(cfg::UnlockType type) const override;
    int LevelNum() const override;
    bool AdState() const override;
    // Only while the debug panel is open with its skip switched on.
    bool CanIgnoreRewardAd() const override;
    // No tip panel is built yet: the text is logged.
    void ShowTip(std::string_view text) override;

    PlayerAnalyticsSnapshot AnalyticsSnapshot() const override;
    std::vector<std::pair<int, int>> AllPropCounts() const override;
    float FirstLaunchTime() const override;

private:
    template <typename M>
    M* Model() const {
        Tavol::Framework::IArchitecture* architecture = mArchitecture ? mArchitecture() : nullptr;
        return architecture ? architecture->GetModel<M>() : nullptr;
    }

    GameArchitectureSource mArchitecture;
};

// The debug panel's view of the player's profile, over the UserModel of an architecture.
class GameDebugPlayerProfile final : public IDebugPlayerProfile {
public:
    explicit GameDebugPlayerProfile(GameArchitectureSource architecture) : mArchitecture(std::move(architecture)) {}

    int DevicePlan(int planIndex) const override;
    void FlipDevicePlan(int planIndex) override;
    int Userid() const override;
    int PlayerGroup() const override;
    void SetPlayerGroup(int group) override;
    void AddDay() override;

private:
    UserModel* User() const;

    GameArchitectureSource mArchitecture;
};

// The common-header values from the models of the architecture; the services'
// defaults for what is missing (no architecture: everything empty or 0).
Tavol::Net::WebClientIdentity GameWebClientIdentity(Tavol::Framework::IArchitecture* architecture);

// Installs the seams over the game's own architecture.
void InstallGameServices();
// The same over another architecture (a test's).
void InstallGameServices(GameArchitectureSource architecture);

}  // namespace Tavol::Common
