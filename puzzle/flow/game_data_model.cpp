/*
 * Loads, changes and saves the stored and pending prop maps, and links the stored clocks to their
 * display mirrors. OnInit has to run before the counts are used: it reads both maps, adds what the
 * prop table has and they lack, and moves leftover pending counts over. After that mPropDic
 * decides which ids are known. A count change goes into the property first and SavePropMap then
 * rewrites the whole map from the properties, so that order matters. Rewards enter through
 * SavePropCatchCount and reach the stored part through FlushPropCatchData.
 */
#include "puzzle/flow/game_data_model.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "config/table_mgr.h"
#include "engine/platform/json_parse.h"
#include "engine/platform/kv_store.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::StoredIntProperty;

namespace {

// The longest 32-bit value, -2147483648, takes 11 characters, so 16 are enough and the error code
// needs no check. to_chars writes no terminator, which is why the string is built from the range.
std::string IdText(int id) {
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), id).ptr;
    return std::string(buffer, end);
}

void LogUnknownProp(int propId) { LogUtils::LogError("propDic !containsKey: " + IdText(propId)); }

// The wall-clock now, for the clocks whose default is "the time of this start".
int64_t StartUpTimeNum() { return Tavol::Framework::TimeUtility().GetCurTimeNum(); }

}  // namespace

// Some keys differ from their member names, such as freeCoinCountRecoveryTime for
// freeCoinCountRecoveryStartTime. Changing a key to match would lose the clock players already
// have saved.
GameDataModel::GameDataModel()
    : heartRecoveryStartTime("GameDataModel.heartRecoveryStartTime", StartUpTimeNum()),
      noLimitHeartStartTime("GameDataModel.noLimitHeartStartTime", StartUpTimeNum()),
      freeCoinCountRecoveryStartTime("GameDataModel.freeCoinCountRecoveryTime", StartUpTimeNum()),
      freeSpinCountRecoveryStartTime("GameDataModel.freeSpinCountRecoveryTime", StartUpTimeNum()),
      freeHeartCountRecoveryStartTime("GameDataModel.freeHeartCountRecoveryTime", StartUpTimeNum()) {}

std::string GameDataModel::PropKey(int propId) { return "GameDataModel." + IdText(propId); }
std::string GameDataModel::PropCatchKey(int propId) { return "GameDataModel." + IdText(propId) + "_catch"; }

StorageUtility& GameDataModel::Storage() {
    if (auto* architecture = GetArchitecture()) {
        if (auto* storage = architecture->GetUtility<StorageUtility>()) return *storage;
    }
    return mOwnStorage;
}

// A linear search over a vector, which keeps the map order the header promises. The returned
// pointer stays valid when the vector grows, since the properties are held by unique_ptr; it dies
// with its entry.
StoredIntProperty* GameDataModel::Find(const PropMap& map, int propId) {
    for (const auto& [id, property] : map)
        if (id == propId) return property.get();
    return nullptr;
}

// Bad data never stops the load: empty or unusable text gives an empty map, which OnInit then
// fills from the prop table, and a bad member is skipped while the others are kept.
GameDataModel::PropMap GameDataModel::LoadPropMap(std::string_view key, bool pending) {
    PropMap map;
    const std::string text = Engine::Prefs().GetString(key, {});
    if (text.empty()) return map;
    // This text is the reason given when the value parses but is not an object, for example an
    // array.
    std::string why = "not a JSON object of prop counts";
    const std::optional<nlohmann::ordered_json> json =
        Engine::ParseJson<nlohmann::ordered_json>(text, &why, "the stored value " + std::string(key));
    if (!json || !json->is_object()) {
        Tavol::Framework::KeepCorruptStoredText(key, text, why);
        return map;
    }
    for (const auto& [name, entry] : json->items()) {
        int id = 0;
        auto result = std::from_chars(name.data(), name.data() + name.size(), id);
        // The whole name has to be a number: "1001x" parses as 1001 but leaves the x unread, so it
        // is skipped.
        if (result.ec != std::errc() || result.ptr != name.data() + name.size()) {
            LogUtils::PlatformLogWarning(std::string(key) + ": member \"" + name + "\" is not a prop id; skipped");
            continue;
        }
        // The first entry for an id wins. Different names can give the same id, as "1001" and
        // "01001" do.
        if (Find(map, id)) continue;
        // contains comes first because operator[] on a const JSON object requires the key to
        // exist.
        const nlohmann::ordered_json* value = entry.is_object() && entry.contains("Value") ? &entry["Value"] : nullptr;
        if (!value || !value->is_number_integer()) {
            LogUtils::PlatformLogWarning(std::string(key) + ": prop " + name + " has no integer \"Value\"; skipped");
            continue;
        }
        // An unsigned number too large for int64_t would turn negative when converted and be
        // stored as 0. Anything above the int range is therefore replaced by 2147483648, one past
        // the limit, so the check below caps it at the largest int; the warning shows that
        // replacement, not the number read.
        int64_t count = value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                            ? int64_t{INT32_MAX} + 1
                            : value->get<int64_t>();
        if (count < 0 || count > INT32_MAX) {
            LogUtils::PlatformLogWarning(std::string(key) + ": prop " + name + " count " + std::to_string(count) +
                                         " is out of range; kept as " + (count < 0 ? "0" : "the largest int"));
            count = count < 0 ? 0 : INT32_MAX;
        }
        auto property = std::make_unique<StoredIntProperty>(pending ? PropCatchKey(id) : PropKey(id), 0);
        // The count from the map is assigned after construction, so it overrides whatever the
        // property's own key held.
        property->Value(static_cast<int>(count));
        map.emplace_back(id, std::move(property));
    }
    return map;
}

void GameDataModel::SavePropMap(std::string_view key, const PropMap& map) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [id, property] : map) json[IdText(id)] = nlohmann::ordered_json{{"Value", property->Value()}};
    Storage().SaveString(key, json.dump());
}

void GameDataModel::OnInit() {
    mPropDic = LoadPropMap(kPropDicKey, false);
    mPropCatchDic = LoadPropMap(kPropCatchDicKey, true);

    std::shared_ptr<const cfg::TbProp> table = TableMgr::Tables().TbProp();
    // Ids found in the saved maps but not in the table stay in the maps; they are just not flushed
    // here. Both entries must exist before the flush, which does nothing if either is missing.
    for (const auto& row : table->DataList()) {
        const int id = row->Id;
        if (!Find(mPropDic, id)) mPropDic.emplace_back(id, std::make_unique<StoredIntProperty>(PropKey(id), row->DefaultCount));
        if (!Find(mPropCatchDic, id)) mPropCatchDic.emplace_back(id, std::make_unique<StoredIntProperty>(PropCatchKey(id), 0));
        // A pending part left by a run that ended mid-animation becomes stored.
        FlushPropCatchData(id);
    }

    // The bindings below carry later changes, so the mirrors first take the loaded values, without
    // an event because nothing has changed yet.
    displayNoLimitHeartNextTime.SetValueWithoutEvent(noLimitHeartNextTime.Value());
    displayFreeCoinCountNextTime.SetValueWithoutEvent(freeCoinCountNextTime.Value());
    displayFreeSpinCountNextTime.SetValueWithoutEvent(freeSpinCountNextTime.Value());
    displayFreeHeartCountNextTime.SetValueWithoutEvent(freeHeartCountNextTime.Value());

    HeartRecoveryTimer = Tavol::Framework::Timer::AddTimer(1.0f, "HeartRecovery", true, true);
    NoLimitHeartTimer = Tavol::Framework::Timer::AddTimer(1.0f, "NoLimitHeart", true, true);
    GainFreeCoinTimer = Tavol::Framework::Timer::AddTimer(1.0f, "FreeCoinRecovery", true, true);
    GainFreeSpinTimer = Tavol::Framework::Timer::AddTimer(1.0f, "FreeSpinRecovery", true, true);
    GainFreeHeartTimer = Tavol::Framework::Timer::AddTimer(1.0f, "FreeHeartRecovery", true, true);

    mMirrorBindings.push_back(noLimitHeartNextTime.Bind([this](const int64_t& value) {
        // The mirror is written before the flag, so a listener called from this write still reads
        // the previous IsNoLimitHeartState.
        displayNoLimitHeartNextTime.Value(value);
        IsNoLimitHeartState = value > 0;
    }));
    mMirrorBindings.push_back(
        freeCoinCountNextTime.Bind([this](const int64_t& value) { displayFreeCoinCountNextTime.Value(value); }));
    mMirrorBindings.push_back(
        freeSpinCountNextTime.Bind([this](const int64_t& value) { displayFreeSpinCountNextTime.Value(value); }));
    mMirrorBindings.push_back(
        freeHeartCountNextTime.Bind([this](const int64_t& value) { displayFreeHeartCountNextTime.Value(value); }));
}

// With 200 stored and 50 pending this answers 250, and it answers the same after a flush has made
// that 250 and 0.
int GameDataModel::GetPropCount(int propId) const {
    const StoredIntProperty* stored = Find(mPropDic, propId);
    if (!stored) {
        LogUnknownProp(propId);
        return 0;
    }
    const StoredIntProperty* pending = Find(mPropCatchDic, propId);
    return stored->Value() + (pending ? pending->Value() : 0);
}

StoredIntProperty* GameDataModel::GetPropIntProperty(int propId) {
    StoredIntProperty* stored = Find(mPropDic, propId);
    if (!stored) LogUnknownProp(propId);
    return stored;
}

// Unlike GetPropCount and GetPropIntProperty, this lookup and the pending one below stay silent
// for an unknown id.
int GameDataModel::GetStoredPropCount(int propId) const {
    const StoredIntProperty* stored = Find(mPropDic, propId);
    return stored ? stored->Value() : 0;
}

int GameDataModel::GetPropCatchCount(int propId) const {
    const StoredIntProperty* pending = Find(mPropCatchDic, propId);
    return pending ? pending->Value() : 0;
}

// Replaces the stored count rather than adding to it, and leaves the pending part alone; a caller
// that starts from GetPropCount would count the pending part twice once it is flushed.
void GameDataModel::SavePropCount(int propId, int count) {
    StoredIntProperty* stored = Find(mPropDic, propId);
    if (!stored) {
        LogUnknownProp(propId);
        return;
    }
    if (count < 0) {
        LogUtils::PlatformLogWarning("SavePropCount: prop " + IdText(propId) + " count " + IdText(count) + " kept at 0");
        count = 0;
    }
    stored->Value(count);
    SavePropMap(kPropDicKey, mPropDic);
}

void GameDataModel::SavePropCatchCount(int propId, int changeCount) {
    StoredIntProperty* pending = Find(mPropCatchDic, propId);
    if (!pending) {
        // A pending entry is created only for an id that has a stored part, because without one it
        // could be neither counted nor flushed.
        if (!Find(mPropDic, propId)) {
            LogUnknownProp(propId);
            return;
        }
        mPropCatchDic.emplace_back(propId, std::make_unique<StoredIntProperty>(PropCatchKey(propId), 0));
        pending = mPropCatchDic.back().second.get();
    }
    // Added in 64 bits so that a large grant cannot overflow before it is capped. A negative
    // change is allowed: 5 pending with -8 gives -3, kept at 0.
    int64_t next = static_cast<int64_t>(pending->Value()) + changeCount;
    if (next < 0) {
        LogUtils::PlatformLogWarning("SavePropCatchCount: pending count of prop " + IdText(propId) + " kept at 0");
        next = 0;
    }
    pending->Value(static_cast<int>(std::min<int64_t>(next, INT32_MAX)));
    SavePropMap(kPropCatchDicKey, mPropCatchDic);
}

void GameDataModel::FlushPropCatchData(int propId) {
    StoredIntProperty* stored = Find(mPropDic, propId);
    StoredIntProperty* pending = Find(mPropCatchDic, propId);
    // With nothing pending it returns before the two map saves, so flushing every prop costs
    // writes just for those that changed.
    if (!stored || !pending || pending->Value() == 0) return;
    // A sum beyond the largest int is capped there and the excess is dropped, as the pending part
    // is cleared in full.
    const int64_t sum = static_cast<int64_t>(stored->Value()) + pending->Value();
    stored->Value(static_cast<int>(std::min<int64_t>(sum, INT32_MAX)));
    pending->Value(0);
    SavePropMap(kPropDicKey, mPropDic);
    SavePropMap(kPropCatchDicKey, mPropCatchDic);
}

void GameDataModel::FlushAllPropCatchData() {
    // PropIds returns a copy, so the loop does not depend on mPropDic staying unchanged while
    // properties are written.
    for (int id : PropIds()) FlushPropCatchData(id);
}

std::vector<std::pair<int, int>> GameDataModel::GetAllPropCountDic() const {
    std::vector<std::pair<int, int>> counts;
    counts.reserve(mPropDic.size());
    // Totals come from GetPropCount; the ids are taken from mPropDic itself, so the unknown-prop
    // error cannot be logged here.
    for (const auto& [id, property] : mPropDic) counts.emplace_back(id, GetPropCount(id));
    return counts;
}

std::vector<int> GameDataModel::PropIds() const {
    std::vector<int> ids;
    ids.reserve(mPropDic.size());
    for (const auto& entry : mPropDic) ids.push_back(entry.first);
    return ids;
}

}  // namespace Tavol::Common
