/*
 * Implements the stored and transient level state, together with the integer count map behind the
 * start counts and prop uses. OnInit loads both maps from JSON text; afterwards reads come from
 * memory, and each change writes the whole map back under its key. Damaged text costs as little as
 * possible: a bad member is skipped alone, and only text that is not a JSON object gives an empty
 * map. The resets differ in scope: day, week or single level.
 */
#include "puzzle/flow/level_model.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/platform/json_parse.h"
#include "engine/platform/kv_store.h"
#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

// --- IntCountMap ---------------------------------------------------------------

int IntCountMap::Get(int key) const {
    for (const auto& [k, count] : mEntries)
        if (k == key) return count;
    return 0;
}

void IntCountMap::Set(int key, int count) {
    // An existing key is overwritten where it stands, so its position survives: setting 7 to 5 in
    // {"7":2,"3":1} gives {"7":5,"3":1}. This also keeps keys unique.
    for (auto& entry : mEntries) {
        if (entry.first == key) {
            entry.second = count;
            return;
        }
    }
    mEntries.emplace_back(key, count);
}

std::string IntCountMap::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, count] : mEntries) {
        // The longest int, -2147483648, takes 11 characters, so 16 are enough. to_chars writes no
        // terminator, hence the string is built from the end pointer.
        char buffer[16];
        auto end = std::to_chars(buffer, buffer + sizeof(buffer), key).ptr;
        json[std::string(buffer, end)] = count;
    }
    return json.dump();
}

std::optional<IntCountMap> IntCountMap::FromJson(std::string_view text, std::string_view source) {
    const std::optional<nlohmann::ordered_json> json = Engine::ParseJson<nlohmann::ordered_json>(text, nullptr, source);
    if (!json || !json->is_object()) return std::nullopt;
    IntCountMap map;
    for (const auto& [name, value] : json->items()) {
        int key = 0;
        auto result = std::from_chars(name.data(), name.data() + name.size(), key);
        // from_chars stops at the first character it cannot use, so the end pointer must be
        // checked as well: "12a" parses as 12 but is refused. "07" is accepted as 7, and when "7"
        // is also present the later member wins.
        const bool keyOk = result.ec == std::errc() && result.ptr == name.data() + name.size();
        if (!keyOk || !value.is_number_integer()) {
            LogUtils::PlatformLogWarning("count map: member \"" + name +
                                         "\" is not an integer key with an integer value; skipped");
            continue;
        }
        // Large unsigned values are caught before the signed read, where they could wrap into
        // range: 18446744073709551615 would read as -1 and pass the check below.
        const bool tooBig = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX);
        const auto wide = tooBig ? int64_t{0} : value.get<int64_t>();
        if (tooBig || wide < INT32_MIN || wide > INT32_MAX) {
            LogUtils::PlatformLogWarning("count map: value of \"" + name + "\" does not fit an int; skipped");
            continue;
        }
        map.Set(key, static_cast<int>(wide));
    }
    return map;
}

// --- LevelModel ----------------------------------------------------------------

void LevelModel::OnInit() {
    mEnterLevelDic = LoadCountMap(kEnterLevelDicKey);
    mPropUseThisLevelDic = LoadCountMap(kPropUseThisLevelDicKey);
}

StorageUtility& LevelModel::Storage() {
    if (auto* architecture = GetArchitecture()) {
        if (auto* storage = architecture->GetUtility<StorageUtility>()) return *storage;
    }
    // Without a registered utility the model saves through its own.
    return mOwnStorage;
}

IntCountMap LevelModel::LoadCountMap(std::string_view key) {
    const std::string text = Engine::Prefs().GetString(key, {});
    if (text.empty()) return {};
    if (auto map = IntCountMap::FromJson(text, "the stored value " + std::string(key))) return std::move(*map);
    // The unreadable text is handed over before the empty map is returned, because the next save
    // writes over the same key.
    Tavol::Framework::KeepCorruptStoredText(key, text, "not a JSON object of integer counts");
    return {};
}

void LevelModel::SaveCountMap(std::string_view key, const IntCountMap& map) {
    Storage().SaveString(key, map.ToJson());
}

int64_t LevelModel::GetLevelDuration() const {
    // Caps the read only: a stored 900 is returned as 600 and remains 900 in the store.
    return std::min(mLevelDuration.Value(), kLevelDurationReadCap);
}

int64_t LevelModel::GetTodayLevelTime() const {
    return std::min(mTodayLevelTime.Value(), kTodayLevelTimeReadCap);
}

void LevelModel::SetEffectiveStep(int steps) {
    mEffectiveStep.Value(steps);
    // The flag is only raised here; setting the steps back to 0 leaves it true.
    if (steps > 0) IsUserHasOperation.Value(true);
}

void LevelModel::SetLevelEnterCount(int levelNum, int count) {
    mEnterLevelDic.Set(levelNum, count);
    SaveCountMap(kEnterLevelDicKey, mEnterLevelDic);
}

void LevelModel::SetPropUseThisLevelCount(int propId, int count) {
    mPropUseThisLevelDic.Set(propId, count);
    SaveCountMap(kPropUseThisLevelDicKey, mPropUseThisLevelDic);
}

void LevelModel::ResetPropUseThisLevelCount() {
    mPropUseThisLevelDic.Clear();
    // Saves the emptied map as {}, so old prop uses do not return after a restart.
    SaveCountMap(kPropUseThisLevelDicKey, mPropUseThisLevelDic);
}

void LevelModel::ResetDataWhenNewDay() {
    mTodayLevelTime.Value(0);
    TodayGameVictoryCount.Value(0);
    TodayGameFailCount.Value(0);
}

void LevelModel::ResetDataWhenNewWeek() { WeekGameVictoryCount.Value(0); }

// Leaves the free-hole gap values alone, which ResetGapTimeDataCommand handles, as well as the
// start and end times and the all-time sums. Of the rescue counters, only the current level's goes
// back to 0.
void LevelModel::ResetLevelData() {
    mLevelDuration.Value(0);
    mEffectiveStep.Value(0);
    ResetPropUseThisLevelCount();
    mGamePlayFailThisLevelCount.Value(0);
    mHoleFailThisLevelCount.Value(0);
    mCurExtremeHandlingTimesSum.Value(0);
    MaxOccupiedHoleCount = 0;
    IsGameVictory = false;
    OpenPanelCountInGamingPanel.Value(0);
    // Needs its own reset, since a step count of 0 does not lower it.
    IsUserHasOperation.Value(false);
}

}  // namespace Tavol::Common
