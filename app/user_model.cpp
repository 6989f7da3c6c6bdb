/*
 * Fills the player's profile at model start and answers the queries that pick configuration by
 * player group. OnInit runs in a fixed order: the group comes first, because the unlock table is
 * chosen by it, then the store, the unlock map, the device identity and the two plans, with the
 * report value last, since it is made from both plans. Values missing from the store are computed
 * and saved, while stored ones win. The unlock map lives in memory and is written back whole on
 * each change, as JSON keyed by feature name. The platform's identity source is shared by the
 * whole process.
 */
#include "app/user_model.h"

#include <algorithm>
#include <cstdio>

#include "config/global_config_func.h"
#include "config/table_mgr.h"
#include "engine/platform/clock.h"
#include "engine/platform/crypto.h"
#include "engine/platform/json_parse.h"
#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "puzzle/flow/level_flow_events.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {

UserPlatform& Platform() {
    // Built on first use, so SetPlatform may be called at any time. A replacement affects later
    // reads only; what OnInit has already stored stays.
    static UserPlatform platform = UserModel::DefaultPlatform();
    return platform;
}

// Answers 32 lowercase hex digits, two for each byte with the high half first: 0xA7 becomes "a7".
// Every call makes a new identity, so a value derived from it is stable only once it is stored.
std::string RandomDeviceId() {
    unsigned char bytes[16] = {};
    if (!Engine::Crypto::RandomBytes(bytes, sizeof(bytes))) {
        // No secure source: the clock still tells devices apart well enough.
        const int64_t now = Engine::GetClock().UtcMillis();
        // The modulo keeps the shift below 64 bits, the width of the clock value. Bytes 8 to 15
        // therefore repeat bytes 0 to 7: i = 9 shifts by 8, as i = 1 does.
        for (size_t i = 0; i < sizeof(bytes); ++i) bytes[i] = static_cast<unsigned char>(now >> ((i % 8) * 8));
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 0x0F]);
    }
    return id;
}

// The inverse of EnumText for stored names, found by trying each value in turn. On false, type is
// left untouched.
bool UnlockTypeFromName(std::string_view name, cfg::UnlockType& type) {
    for (int i = 0; i < cfg::kUnlockTypeCount; ++i) {
        if (cfg::EnumText(static_cast<cfg::UnlockType>(i)) == name) {
            type = static_cast<cfg::UnlockType>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

void UserModel::SetPlatform(UserPlatform platform) { Platform() = std::move(platform); }

UserPlatform UserModel::DefaultPlatform() { return UserPlatform{&RandomDeviceId}; }

// Falls back to the model's own storage until OnInit has fetched the registered utility, and for
// good when there is none.
StorageUtility& UserModel::Storage() { return mStorageUtility ? *mStorageUtility : mOwnStorage; }

// May still answer an empty string: when no source is set, or when both reads came back empty.
std::string UserModel::ReadPlatformDeviceId() const {
    const UserPlatform& platform = Platform();
    if (!platform.deviceId) return {};
    std::string id = platform.deviceId();
    if (id.empty()) id = platform.deviceId();
    return id;
}

void UserModel::OnInit() {
    // 1. The player group, once per device.
    if (playerGroup.Value() == 0) playerGroup.Value(DevicePlanMath::GetUserGroupIndex(ReadPlatformDeviceId()));
    // The global configuration sits below the profile and asks for the group
    // through this seam, afresh on every lookup.
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    // The lambda holds the architecture pointer, not this model, and answers group 0 when there is
    // none.
    GlobalConfigFunc::SetPlayerGroupSource([architecture] {
        return architecture ? architecture->SendQuery(GetUserGroupIndexQuery{}) : 0;
    });

    // 2.
    mStorageUtility = GetUtility<StorageUtility>();

    // 4. The unlock map: every feature of the group's table is present.
    LoadUnlockDic();
    if (architecture) {
        if (std::shared_ptr<const cfg::UnlockTable> table = architecture->SendQuery(GetCurPlanTbUnLockList{})) {
            // try_emplace leaves a stored level alone and adds only absent features as locked.
            // With a stored level 5 for one feature and a table naming two, the first stays 5 and
            // the second becomes -1.
            for (const auto& row : table->DataList()) mUnlockDic.try_emplace(row->UnlockType, -1);
        }
    }
    // Overwrites the stored text, which is why LoadUnlockDic passes an unreadable one to
    // KeepCorruptStoredText beforehand.
    SaveUnlockDic();

    // 5.
    LastLoginTime = Storage().LoadString(kLastLoginTimeKey, "");

    // 6. The device identity, fixed at the first start.
    DeviceId = Storage().LoadString(kDeviceIdKey, "");
    // An identity that was read as empty is stored empty, so the next start enters this branch and
    // asks the platform again.
    if (DeviceId.empty()) {
        DeviceId = ReadPlatformDeviceId();
        Storage().SaveString(kDeviceIdKey, DeviceId);
    }

    // 7-8. Launch count, and the first launch's time.
    LaunchGameNum = Storage().LoadInt(kLaunchGameNumKey, 0) + 1;
    Storage().SaveInt(kLaunchGameNumKey, LaunchGameNum);
    if (LaunchGameNum == 1) FirstLaunchTime.Value(static_cast<float>(Engine::GetClock().LocalSeconds()));

    // 10-11. The two plans, once per device.
    int plan = Storage().LoadInt(kDevicePlanKey, 0);
    // 0 means that no plan has been picked yet; any other stored number is kept as it is.
    if (plan == 0) {
        plan = DevicePlanMath::GetDevicePlan(ReadPlatformDeviceId());
        Storage().SaveInt(kDevicePlanKey, plan);
    }
    // Inside the class the member DevicePlan hides the enum of the same name, so the cast has to
    // spell out the namespace.
    DevicePlan = static_cast<Tavol::Common::DevicePlan>(plan);
    int plan2 = Storage().LoadInt(kDevicePlan2Key, 0);
    if (plan2 == 0) {
        plan2 = DevicePlanMath::GetDevicePlan2(ReadPlatformDeviceId());
        Storage().SaveInt(kDevicePlan2Key, plan2);
    }
    DevicePlan2 = static_cast<Tavol::Common::DevicePlan2>(plan2);
    // A snapshot: plans 2 and 3 give 23. Changing a plan later moves GetReportPlan() but not this
    // field.
    ReportPlan = GetReportPlan();

    // A win that moves the player on to the next level counts into today's
    // levels advanced, which the rate-us rule reads (more than 9 lets it show).
    if (architecture)
        mDailyPushLevelCountHandle = architecture->RegisterEvent<DailyPushLevelCountEvent>(
            [this](const DailyPushLevelCountEvent&) { dailyPushLevelCount.Value(dailyPushLevelCount.Value() + 1); });
}

// Writes the field's current value, so the caller sets DevicePlan or DevicePlan2 first.
void UserModel::SaveDevicePlan(int planIndex) {
    if (planIndex == 1) Storage().SaveInt(kDevicePlanKey, static_cast<int>(DevicePlan));
    else if (planIndex == 2) Storage().SaveInt(kDevicePlan2Key, static_cast<int>(DevicePlan2));
}

// Checks no date itself. The caller must run it once per new day, since each call adds a day to
// dayCount.
void UserModel::ResetDataWhenNewDay() {
    dayCount.Value(dayCount.Value() + 1);
    freeCoinTodayReceiveCount.Value(0);
    freeHeartTodayReceiveCount.Value(0);
    spinTodayUseCount.Value(0);
    TodayLoginCount.Value(0);
    dailyPopRatePanelCount.Value(0);
    dailyPushLevelCount.Value(0);
}

// --- Unlocks ---

void UserModel::SetFunUnlock(cfg::UnlockType type, int level) {
    mUnlockDic[type] = level;
    SaveUnlockDic();
}

int UserModel::GetFunUnlockLevel(cfg::UnlockType type) {
    auto found = mUnlockDic.find(type);
    if (found != mUnlockDic.end()) return found->second;
    // Asking about an unknown feature is also a write, which is why this method is not const.
    mUnlockDic.emplace(type, -1);
    SaveUnlockDic();
    return -1;
}

// Picks the row by position alone and does not compare the row's own UnlockType, so the table must
// list its rows in enum order.
std::shared_ptr<const cfg::TbUnlock> UserModel::UnlockRowOf(const cfg::UnlockTable* table, cfg::UnlockType type) {
    const int index = static_cast<int>(type);
    if (!table) {
        LogUtils::PlatformLogWarning("no unlock table for the player's group; " + cfg::EnumText(type) + " counts as locked");
        return nullptr;
    }
    const auto& list = table->DataList();
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // 12 rows, index 11 is the last that answers a row.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        LogUtils::LogError("the unlock table " + table->FileName() + " has " + std::to_string(list.size()) +
                           " rows, none for " + cfg::EnumText(type) + "; it counts as locked");
        return nullptr;
    }
    return list[static_cast<size_t>(index)];
}

void UserModel::LoadUnlockDic() {
    mUnlockDic.clear();
    const std::string text = Storage().LoadString(kUnlockDicKey, "");
    // Nothing stored yet: the map stays empty and OnInit fills it from the table.
    if (text.empty()) return;
    try {
        mUnlockDic = UnlockDicFromJson(text);
    } catch (const Tavol::Framework::JsonError& e) {
        Tavol::Framework::KeepCorruptStoredText(kUnlockDicKey, text, e.what());
        mUnlockDic.clear();
    }
}

void UserModel::SaveUnlockDic() { Storage().SaveString(kUnlockDicKey, UnlockDicToJson(mUnlockDic)); }

// Names rather than numbers are stored, so reordering the enum keeps the levels. Renaming a
// feature loses its level, because the old name is left out on the next load.
std::string UnlockDicToJson(const std::map<cfg::UnlockType, int>& dic) {
    Tavol::Framework::Json object = Tavol::Framework::Json::object();
    for (const auto& [type, level] : dic) object[cfg::EnumText(type)] = level;
    return object.dump();
}

std::map<cfg::UnlockType, int> UnlockDicFromJson(std::string_view text) {
    std::string why;
    std::optional<Tavol::Framework::Json> parsed =
        Engine::ParseJson<Tavol::Framework::Json>(text, &why, "the stored value " + std::string(UserModel::kUnlockDicKey));
    if (!parsed) throw Tavol::Framework::JsonError(why);
    const Tavol::Framework::Json& object = *parsed;
    if (!object.is_object()) throw Tavol::Framework::JsonError("the unlock map is not a JSON object");
    std::map<cfg::UnlockType, int> dic;
    for (const auto& [name, level] : object.items()) {
        // Checked before the name, so a non-integer level rejects the whole map even under a name
        // that is no feature.
        if (!level.is_number_integer()) throw Tavol::Framework::JsonError("the level of " + name + " is not an integer");
        cfg::UnlockType type{};
        if (!UnlockTypeFromName(name, type)) {
            LogUtils::PlatformLogWarning("the stored unlock map names \"" + name + "\", which is no feature; left out");
            continue;
        }
        // Read as 64 bits so that the range check sees the real number: 3000000000 would otherwise
        // narrow to -1294967296 and pass as a level.
        const int64_t value = level.get<int64_t>();
        if (value < INT32_MIN || value > INT32_MAX) throw Tavol::Framework::JsonError("the level of " + name + " is out of range");
        dic[type] = static_cast<int>(value);
    }
    return dic;
}

// --- Queries ---

int GetUserGroupIndexQuery::OnDo() {
    const UserModel* model = GetModel<UserModel>();
    return model ? model->playerGroup.Value() : 0;
}

bool IsUserGroupMatchTargetGroupQuery::OnDo() {
    int group = mServerGroupIndex;
    // 0 stands for the player's own group: with a player in group 3 and the ids 1 and 3, the
    // answer is true.
    if (group == 0) {
        const UserModel* model = GetModel<UserModel>();
        group = model ? model->playerGroup.Value() : 0;
    }
    return !mGroupIds.empty() && std::find(mGroupIds.begin(), mGroupIds.end(), group) != mGroupIds.end();
}

std::shared_ptr<const cfg::UnlockTable> GetCurPlanTbUnLockList::OnDo() {
    const int group = SendQuery(GetUserGroupIndexQuery{});
    // Callers must expect null, as for group 0; UnlockRowOf takes it as locked.
    return TableMgr::Tables().UnlockTableOfGroup(group);
}

}  // namespace Tavol::Common
