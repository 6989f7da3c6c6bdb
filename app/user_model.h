#pragma once
// UserModel holds the player's profile for the run: the device identity, the
// launch count and first-launch time, the day and week first-login times and
// the counters that reset each day, the two device plans and the player group
// that pick configuration variants, the level at which each feature unlocked,
// and the session values the server login and the platform fill in. Stored
// fields write through to the key-value store on each change.
//
// The identity, the plans and the group are computed once, on the first start,
// from the platform's device identity, and never again: a stored value
// survives every later start (only the developer tools change a plan).
//
// The queries on the player group live here too: GetUserGroupIndexQuery (the
// group 1 to 12, 0 while unassigned), IsUserGroupMatchTargetGroupQuery and
// GetCurPlanTbUnLockList (the unlock table of the player's group).
//
// Frame loop only: the push SDK's token and message data arrive on its own
// thread and are handed to the frame loop before they are written here.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_config.h"
#include "config/device_plan.h"
#include "config/records.h"
#include "config/table.h"
#include "framework/architecture.h"
#include "framework/bindable_property.h"
#include "framework/storage_utility.h"
#include "framework/stored_property.h"

namespace Tavol::Common {

// What the profile needs of the host: the platform's device identity. When
// the first read is empty it is read once more.
struct UserPlatform {
    std::function<std::string()> deviceId;
};

class UserModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view kUnlockDicKey = "UserModel.unlockDic";
    static constexpr std::string_view kDeviceIdKey = "UserModel.DeviceId";
    static constexpr std::string_view kLaunchGameNumKey = "UserModel.LaunchGameNum";
    static constexpr std::string_view kDevicePlanKey = "UserModel.DevicePlan";
    static constexpr std::string_view kDevicePlan2Key = "UserModel.DevicePlan2";
    static constexpr std::string_view kUserGroupIndexKey = "UserModel.UserGroupIndex";
    static constexpr std::string_view kLastLoginTimeKey = "UserModel.LastLoginTime";

    // The host seam; the default makes a random identity on a desktop, which
    // the profile then keeps for good.
    static void SetPlatform(UserPlatform platform);
    static UserPlatform DefaultPlatform();

    // --- Unlocks ---
    // Sets the feature's level and saves the whole map.
    void SetFunUnlock(cfg::UnlockType type, int level);
    // The feature's level; a feature missing from the map is added locked (-1),
    // the map saved, and -1 answered.
    int GetFunUnlockLevel(cfg::UnlockType type);
    const std::map<cfg::UnlockType, int>& UnlockDic() const { return mUnlockDic; }
    // The row of a feature in an unlock list, which callers index by the
    // feature. A list too short for the feature (or none) gives nullptr,
    // logged: the caller treats the feature as locked.
    static std::shared_ptr<const cfg::TbUnlock> UnlockRowOf(const cfg::UnlockTable* table, cfg::UnlockType type);

    // --- Session and plans ---
    bool IsUserLogin() const { return !Sessionid.empty(); }

    // --- Delivered purchases ---
    // The transaction ids already delivered, stored as a JSON list under
    // "UserModel.DeliverOrderList" (kept by the web controller, which writes
    // it in the same store batch as the goods).
    std::vector<std::string> DeliverOrderList() const;
    bool CheckDeliverOrder(const std::string& transactionId) const;
    // Adds an id not in the list yet and saves the list.
    void AddDeliverOrder(const std::string& transactionId);
    // 1 stores DevicePlan, 2 stores DevicePlan2, anything else does nothing.
    void SaveDevicePlan(int planIndex);
    // DevicePlan x 10 + DevicePlan2, as the plans are now.
    int GetReportPlan() const { return static_cast<int>(DevicePlan) * 10 + static_cast<int>(DevicePlan2); }
    void AddTodayLoginCount() { TodayLoginCount.Value(TodayLoginCount.Value() + 1); }
    // The day rollover: +1 day, every daily counter back to 0.
    void ResetDataWhenNewDay();

    // --- Fields, in the order they are built ---
    Tavol::Framework::StoredIntProperty playerGroup{"UserModel.UserGroupIndex", 0};
    Tavol::Framework::StoredFloatProperty everyDayFirstLoginTime{"UserModel.EveryDayFirstLoginTime", 0.0f};
    Tavol::Framework::StoredFloatProperty everyWeekFirstLoginTime{"UserModel.EveryWeekFirstLoginTime", 0.0f};
    Tavol::Framework::StoredIntProperty dayCount{"UserModel.DayCount", 0};
    Tavol::Framework::StoredIntProperty dayRewardCount{"UserModel.DayRewardCount", 0};
    Tavol::Framework::StoredBindableLongProperty dayRewardTime{"UserModel.DayRewardTime", 0};
    Tavol::Framework::StoredIntProperty freeCoinTodayReceiveCount{"UserModel.freeCoinTodayReceiveCount", 0};
    Tavol::Framework::StoredIntProperty freeHeartTodayReceiveCount{"UserModel.freeHeartTodayReceiveCount", 0};
    Tavol::Framework::StoredBindableIntProperty spinTodayUseCount{"UserModel.spinTodayUseCount", 0};
    Tavol::Framework::StoredBooleanProperty hasCompleteRate{"UserModel.hasCompleteRate", false};
    Tavol::Framework::StoredIntProperty dailyPopRatePanelCount{"UserModel.dailyPopRatePanelCount", 0};
    // Declared with its key and never created: nothing reads or writes it,
    // so a fresh store never gets the row.
    static constexpr std::string_view kLastPopRatePanelLevelKey = "UserModel.lastPopRatePanelLevel";
    std::unique_ptr<Tavol::Framework::StoredIntProperty> lastPopRatePanelLevel;
    Tavol::Framework::StoredIntProperty dailyPushLevelCount{"DailyPushLevelCount", 0};
    Tavol::Framework::BindableProperty<bool> btnFreeCoinUnlock{false};
    Tavol::Framework::BindableProperty<bool> btnFreeSpinUnlock{false};
    Tavol::Framework::BindableProperty<bool> btnFreeHeartUnlock{false};
    std::string Sessionid;
    int Userid = 0;
    std::string LastLoginTime;
    Tavol::Framework::StoredIntProperty LoginNaturalDay{"UserModel.LoginNaturalDay", 0};
    Tavol::Framework::StoredIntProperty TodayLoginCount{"UserModel.TodayLoginCount", 0};
    Tavol::Framework::StoredBooleanProperty IsReturnUser{"UserModel.IsReturnUser", false};
    std::string DeviceId;
    int LaunchGameNum = 0;
    Tavol::Framework::StoredFloatProperty FirstLaunchTime{"UserModel.FirstLaunchTime", 0.0f};
    Tavol::Framework::StoredStringProperty RegisterVersionCode{"UserModel.RegisterVersionCode",
                                                               std::string(AppConfig::ClientVersion)};
    Tavol::Common::DevicePlan DevicePlan = Tavol::Common::DevicePlan::unKown;
    Tavol::Common::DevicePlan2 DevicePlan2 = Tavol::Common::DevicePlan2::unKown;
    int ReportPlan = 0;  // fixed when the model starts
    std::string FirebaseNotifyData;
    std::string FirebaseMessiagingToken;
    std::string AdID;
    std::string feedBackContent_tip;
    std::string feedBackContent_email;

protected:
    void OnInit() override;

private:
    StorageUtility& Storage();
    std::string ReadPlatformDeviceId() const;
    void LoadUnlockDic();
    void SaveUnlockDic();

    std::map<cfg::UnlockType, int> mUnlockDic;
    // Today's levels advanced follow the level flow's wins for as long as the profile lives.
    Tavol::Framework::UnRegisterHandle mDailyPushLevelCountHandle;
    StorageUtility* mStorageUtility = nullptr;
    StorageUtility mOwnStorage;  // when the architecture has none registered
};

// The unlock map's stored text: an object of feature member names to levels.
std::string UnlockDicToJson(const std::map<cfg::UnlockType, int>& dic);
// Throws Tavol::Framework::JsonError when the text is not such an object.
// Names that are no feature are left out (logged).
std::map<cfg::UnlockType, int> UnlockDicFromJson(std::string_view text);

// The player group 1 to 12 (0 while unassigned).
class GetUserGroupIndexQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// Whether groupIds holds the group (serverGroupIndex, or the player's own
// when it is 0); false for an empty list.
class IsUserGroupMatchTargetGroupQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    IsUserGroupMatchTargetGroupQuery(int serverGroupIndex, std::vector<int> groupIds)
        : mServerGroupIndex(serverGroupIndex), mGroupIds(std::move(groupIds)) {}

protected:
    bool OnDo() override;

private:
    int mServerGroupIndex;
    std::vector<int> mGroupIds;
};

// The unlock table of the player's group ("tbunlocka" ... "tbunlock12"), whose
// DataList row i describes unlock type i; null for a group outside 1 to 12.
// The table is shared, so the list stays valid while the caller holds it.
class GetCurPlanTbUnLockList : public Tavol::Framework::AbstractQuery<std::shared_ptr<const cfg::UnlockTable>> {
protected:
    std::shared_ptr<const cfg::UnlockTable> OnDo() override;
};

}  // namespace Tavol::Common
