/*
 * Answers the questions of the services layer and the debug panel from the game's models. A lookup
 * asks the stored architecture source for the current architecture, then that for the model, so no
 * model pointer outlives a call. When either is missing, reads give a fixed fallback. The
 * player-state setters then log what they dropped, while the debug profile's setters return
 * silently. InstallGameServices gives the same source to the player state, the debug panel, the
 * web client and the architecture locator, so that they all look at one set of models.
 */
#include "framework/architecture_locator.h"
#include "app/game_services.h"

#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "app/game_architecture.h"
#include "app/user_model.h"
#include "framework/log_utils.h"
#include "garage/data/truck_model.h"
#include "hall/setting_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "services/platform.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

std::string GamePlayerStateSource::DeviceId() const {
    const UserModel* user = Model<UserModel>();
    return user ? user->DeviceId : std::string();
}

// Without a profile the && stops early, so the player counts as not logged in.
bool GamePlayerStateSource::IsUserLogin() const {
    const UserModel* user = Model<UserModel>();
    return user && user->IsUserLogin();
}

std::string GamePlayerStateSource::FirebaseMessiagingToken() const {
    const UserModel* user = Model<UserModel>();
    return user ? user->FirebaseMessiagingToken : std::string();
}

// A token that arrives before there is a profile is not queued anywhere here: the caller has to
// set it again once the model exists.
void GamePlayerStateSource::SetFirebaseMessiagingToken(const std::string& token) {
    if (UserModel* user = Model<UserModel>()) {
        user->FirebaseMessiagingToken = token;
    } else {
        LogUtils::PlatformLogWarning("GamePlayerStateSource: no user profile, push token dropped");
    }
}

std::string GamePlayerStateSource::FirebaseNotifyData() const {
    const UserModel* user = Model<UserModel>();
    return user ? user->FirebaseNotifyData : std::string();
}

void GamePlayerStateSource::SetFirebaseNotifyData(const std::string& json) {
    if (UserModel* user = Model<UserModel>()) {
        user->FirebaseNotifyData = json;
    } else {
        LogUtils::PlatformLogWarning("GamePlayerStateSource: no user profile, push message data dropped");
    }
}

// Without a profile the answer is -1, the opposite extreme from TableUnlockLevel, which answers
// INT_MAX. Code that compares levels has to treat the two fallbacks differently.
int GamePlayerStateSource::GetFunUnlockLevel(cfg::UnlockType type) {
    UserModel* user = Model<UserModel>();
    return user ? user->GetFunUnlockLevel(type) : -1;
}

void GamePlayerStateSource::SetFunUnlock(cfg::UnlockType type, int level) {
    if (UserModel* user = Model<UserModel>()) {
        user->SetFunUnlock(type, level);
    } else {
        LogUtils::PlatformLogWarning("GamePlayerStateSource: no user profile, unlock not saved");
    }
}

// Asks the architecture for the unlock table and reads the level from the row of this type. With
// no architecture or no row the answer is INT_MAX, so a test such as levelNum >= result fails at
// level 50 as at any other level below INT_MAX.
int GamePlayerStateSource::TableUnlockLevel(cfg::UnlockType type) const {
    Tavol::Framework::IArchitecture* architecture = mArchitecture ? mArchitecture() : nullptr;
    if (!architecture) return INT_MAX;
    // The local shared pointer keeps the table alive while its row is looked up and read.
    const std::shared_ptr<const cfg::UnlockTable> table = architecture->SendQuery(GetCurPlanTbUnLockList{});
    const std::shared_ptr<const cfg::TbUnlock> row = UserModel::UnlockRowOf(table.get(), type);
    return row ? row->UnlockLevel : INT_MAX;
}

int GamePlayerStateSource::LevelNum() const {
    const LevelModel* level = Model<LevelModel>();
    return level ? level->GetLevelNum() : 0;
}

bool GamePlayerStateSource::AdState() const {
    const SettingModel* setting = Model<SettingModel>();
    return setting ? setting->adState.Value() : true;
}

void GamePlayerStateSource::ShowTip(std::string_view text) {
    // append takes a string_view directly; operator+ between std::string and std::string_view does
    // not exist before C++26.
    LogUtils::PlatformLog(std::string("Tip: ").append(text));
}

std::vector<std::pair<int, int>> GamePlayerStateSource::AllPropCounts() const {
    const GameDataModel* data = Model<GameDataModel>();
    return data ? data->GetAllPropCountDic() : std::vector<std::pair<int, int>>{};
}

float GamePlayerStateSource::FirstLaunchTime() const {
    const UserModel* user = Model<UserModel>();
    return user ? user->FirstLaunchTime.Value() : 0.0f;
}

// Gathers the values from four models independently. A missing model leaves its own group of
// fields at the snapshot's initial values while the other groups are still filled, so a partly
// filled snapshot is a normal result.
PlayerAnalyticsSnapshot GamePlayerStateSource::AnalyticsSnapshot() const {
    PlayerAnalyticsSnapshot s;
    if (const UserModel* user = Model<UserModel>()) {
        s.deviceId = user->DeviceId;
        s.reportPlan = user->ReportPlan;
        s.playerGroup = user->playerGroup.Value();
        s.dayCount = user->dayCount.Value();
        s.launchGameNum = user->LaunchGameNum;
        s.userId = user->Userid;
        s.loginNaturalDay = user->LoginNaturalDay.Value();
        s.todayLoginCount = user->TodayLoginCount.Value();
        s.isReturnUser = user->IsReturnUser.Value();
        s.freeCoinTodayReceiveCount = user->freeCoinTodayReceiveCount.Value();
    }
    if (const LevelModel* level = Model<LevelModel>()) {
        s.levelNum = level->GetLevelNum();
        s.totalPlayCount = level->GetTotalPlayCount();
        s.todayGameVictoryCount = level->TodayGameVictoryCount.Value();
        s.extremeHandlingTimesSum = level->GetExtremeHandlingTimesSum();
        s.extremeHandlingLevelWinSum = level->GetExtremeHandlingLevelWinSum();
        s.extremeHandlingFailSum = level->GetExtremeHandlingFailSum();
    }
    if (const GameDataModel* data = Model<GameDataModel>()) {
        s.coins = data->GetPropCount(PropID::CoinId);
        s.hearts = data->GetPropCount(PropID::HeartId);
        s.holes = data->GetPropCount(PropID::HoleId);
        s.hammers = data->GetPropCount(PropID::HammerId);
        s.toolboxes = data->GetPropCount(PropID::ToolboxId);
        s.wrenchTokens = data->GetPropCount(PropID::WrenchToken);
        s.noLimitHeart = data->IsNoLimitHeartState;
    }
    if (const TruckModel* truck = Model<TruckModel>()) {
        int steps = 0;
        // Adds up the step entries of all vehicles: three vehicles with 3, 5 and 0 entries report
        // 8.
        for (const auto& [id, vehicle] : truck->TruckPerVehicleDatasDic) {
            steps += static_cast<int>(vehicle.truckPerStepDatasDic.size());
        }
        s.truckCompleteSteps = steps;
        // maxRefitStepValue can itself be unset although the truck model exists, so it is tested
        // before Value() is read; 0 is reported then.
        s.truckStepMax = truck->maxRefitStepValue ? truck->maxRefitStepValue->Value() : 0;
    }
    return s;
}

// Takes an architecture that the caller has already looked up. The level number comes from a
// different model than the other values, so it can be filled while they are still at their
// defaults, and the other way round.
Tavol::Net::WebClientIdentity GameWebClientIdentity(Tavol::Framework::IArchitecture* architecture) {
    Tavol::Net::WebClientIdentity identity;
    if (!architecture) return identity;
    if (const UserModel* user = architecture->GetModel<UserModel>()) {
        identity.deviceId = user->DeviceId;
        identity.sessionid = user->Sessionid;
        identity.reportPlan = user->ReportPlan;
        identity.launchGameNum = user->LaunchGameNum;
        identity.adId = user->AdID;
    }
    if (const LevelModel* level = architecture->GetModel<LevelModel>()) identity.levelNum = level->GetLevelNum();
    return identity;
}

void InstallGameServices() {
    // The lambda converts to a GameArchitectureSource and so selects the overload with a
    // parameter; this function does not call itself.
    InstallGameServices([] { return GameArchitecture::Interface(); });
}

bool GamePlayerStateSource::CanIgnoreRewardAd() const { return DebugPanel::IsIgnoringRewardAds(); }

// --- The debug panel's profile

UserModel* GameDebugPlayerProfile::User() const {
    // Calling an empty std::function throws, so the source is tested before it is called. Both an
    // empty source and a null architecture end up as a null profile.
    Tavol::Framework::IArchitecture* architecture = mArchitecture ? mArchitecture() : nullptr;
    return architecture ? architecture->GetModel<UserModel>() : nullptr;
}

// Index 1 reads the first plan and any other index the second. The two plans are cast separately
// so that both branches yield an int.
int GameDebugPlayerProfile::DevicePlan(int planIndex) const {
    const UserModel* user = User();
    if (!user) return 0;
    return planIndex == 1 ? static_cast<int>(user->DevicePlan) : static_cast<int>(user->DevicePlan2);
}

// Swaps planA and planB in the chosen plan, 1 or 2, then has the model save it. A plan that holds
// neither value stays as it is.
void GameDebugPlayerProfile::FlipDevicePlan(int planIndex) {
    UserModel* user = User();
    if (!user) return;
    if (planIndex == 1) {
        // The else is needed: two separate ifs would turn planA into planB and straight back
        // again.
        if (user->DevicePlan == Tavol::Common::DevicePlan::planA) user->DevicePlan = Tavol::Common::DevicePlan::planB;
        else if (user->DevicePlan == Tavol::Common::DevicePlan::planB) user->DevicePlan = Tavol::Common::DevicePlan::planA;
    } else if (planIndex == 2) {
        if (user->DevicePlan2 == DevicePlan2::planA) user->DevicePlan2 = DevicePlan2::planB;
        else if (user->DevicePlan2 == DevicePlan2::planB) user->DevicePlan2 = DevicePlan2::planA;
    }
    // Comes after the swap, so that the model holds the new plan when it saves.
    user->SaveDevicePlan(planIndex);
}

int GameDebugPlayerProfile::Userid() const {
    const UserModel* user = User();
    return user ? user->Userid : 0;
}

int GameDebugPlayerProfile::PlayerGroup() const {
    const UserModel* user = User();
    return user ? user->playerGroup.Value() : 0;
}

void GameDebugPlayerProfile::SetPlayerGroup(int group) {
    if (UserModel* user = User()) user->playerGroup.Value(group);
}

// Moves the day count up and the reward time back in the same call, so the two stay in step: a
// count of 3 with a time of 200000 becomes 4 with 113600.
void GameDebugPlayerProfile::AddDay() {
    UserModel* user = User();
    if (!user) return;
    user->dayCount.Value(user->dayCount.Value() + 1);
    user->dayRewardTime.Value(user->dayRewardTime.Value() - 86400);
}

// The source is taken by value and copied for the first three receivers. Only the last step may
// move it, because a moved-from function can no longer be relied on to hold its target.
void InstallGameServices(GameArchitectureSource architecture) {
    PlayerState::Install(std::make_shared<GamePlayerStateSource>(architecture));
    DebugPanel::SetPlayerProfile(std::make_shared<GameDebugPlayerProfile>(architecture));
    // The lambda keeps its own copy, since the parameter is gone once this function returns. The
    // identity is built anew on each call, so a changed user or level number shows up in the next
    // one.
    Tavol::Net::WebManager::SetIdentitySource(
        [architecture] { return GameWebClientIdentity(architecture ? architecture() : nullptr); });
    Tavol::Framework::ArchitectureLocator::Set(std::move(architecture));
}

}  // namespace Tavol::Common
