/*
 * Keeps the open or closed flag of each win-streak box in step with the configured tower and
 * writes it to storage as JSON. On init the stored text is parsed and checked against the
 * configured streak numbers, then adopted, merged by streak number or replaced by a fresh tower.
 * Opening a box changes the current copy of the flags alone, while loading and resetting set the
 * temporary copy to the same values, so a difference between the two marks a newly opened box.
 */
#include "liveops/win_streak_model.h"

#include <charconv>
#include <optional>
#include <string>

#include "config/win_streak_config.h"
#include "engine/platform/kv_store.h"
#include "framework/log_utils.h"
#include "framework/storage_utility.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

// The pointer leads into the vector itself, which lets SetTreasureItemState write the flag in
// place; adding an entry can make it stale.
bool* WinStreakPackageState::Find(int streakNumber) {
    for (auto& entry : StreakNumberPackageState) {
        if (entry.first == streakNumber) return &entry.second;
    }
    return nullptr;
}

const bool* WinStreakPackageState::Find(int streakNumber) const {
    return const_cast<WinStreakPackageState*>(this)->Find(streakNumber);
}

void to_json(Tavol::Framework::Json& json, const WinStreakPackageState& state) {
    Tavol::Framework::Json flags = Tavol::Framework::Json::object();
    for (const auto& [number, open] : state.StreakNumberPackageState) flags[std::to_string(number)] = open;
    json = Tavol::Framework::Json{{"PackageTotalCount", state.PackageTotalCount}, {"StreakNumberPackageState", flags}};
}

void from_json(const Tavol::Framework::Json& json, WinStreakPackageState& state) {
    state = {};
    if (!json.is_object()) throw Tavol::Framework::JsonError("WinStreakPackageState: not an object");
    // A missing or non-integer total stays 0, which cannot match a tower that has boxes, so
    // InitStorageConfig then rebuilds it by streak number.
    if (auto it = json.find("PackageTotalCount"); it != json.end() && it->is_number_integer()) {
        state.PackageTotalCount = it->get<int>();
    }
    auto flags = json.find("StreakNumberPackageState");
    if (flags == json.end() || !flags->is_object()) return;
    for (const auto& [key, value] : flags->items()) {
        int number = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
        // The key has to be used up to its end: "3x" parses as 3 but stops at the x and is
        // dropped. A number already present is dropped too, so "03" after "3" leaves the first
        // flag standing.
        if (ec != std::errc() || end != key.data() + key.size() || !value.is_boolean() || state.Find(number)) {
            LogUtils::LogWarning("WinStreakPackageState: stored box \"" + key + "\" skipped");
            continue;
        }
        state.StreakNumberPackageState.emplace_back(number, value.get<bool>());
    }
}

std::vector<int> WinStreakModel::ConfiguredStreakNumbers() {
    std::vector<int> numbers;
    try {
        for (const auto& [number, cfg] : WinStreakConfig::GetWinStreakConfig()) numbers.push_back(number);
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("WinStreakModel: the win-streak boxes cannot be read (") + e.what() + ")");
        // Numbers gathered before the failure are thrown away, so a failed read gives an empty
        // list and not a shortened tower.
        numbers.clear();
    }
    return numbers;
}

namespace {
WinStreakPackageState FreshState(const std::vector<int>& numbers) {
    WinStreakPackageState state;
    state.PackageTotalCount = static_cast<int>(numbers.size());
    for (int number : numbers) state.StreakNumberPackageState.emplace_back(number, false);
    return state;
}
StorageUtility Storage() { return StorageUtility(); }
}  // namespace

void WinStreakModel::OnInit() {
    TempWinStreakPackageState = {};
    InitStorageConfig();
}

void WinStreakModel::SaveStorageState() {
    Storage().SaveJson(WIN_STREAK_PACKAGE_STATE, CurWinStreakPackageStorageState);
}

void WinStreakModel::InitStorageConfig() {
    const std::vector<int> numbers = ConfiguredStreakNumbers();
    std::optional<WinStreakPackageState> stored;
    const std::string text = Engine::Prefs().GetString(WIN_STREAK_PACKAGE_STATE, {});
    if (!text.empty()) {
        try {
            stored = Tavol::Framework::JsonUtils::FormJson<WinStreakPackageState>(
                text, "the stored value " + std::string(WIN_STREAK_PACKAGE_STATE));
        } catch (const Tavol::Framework::JsonError& e) {
            LogUtils::LogError(std::string("WinStreakModel: the stored boxes do not read, a new tower starts (") +
                               e.what() + ")");
        }
    }
    if (!stored) {
        NextPhaseRefreshStorageConfig();
        return;
    }
    // An unreadable tower (logged) leaves the stored flags alone rather than
    // writing an empty tower over them.
    if (stored->PackageTotalCount == static_cast<int>(numbers.size()) || numbers.empty()) {
        CurWinStreakPackageStorageState = *stored;
        TempWinStreakPackageState = *stored;
        return;
    }
    WinStreakPackageState next = FreshState(numbers);
    for (auto& [number, open] : next.StreakNumberPackageState) {
        // With 3 open and 6 closed in storage and 3, 6 and 10 configured, the result is 3 open, 6
        // and 10 closed, and a total of 3.
        if (const bool* was = stored->Find(number)) open = *was;
    }
    CurWinStreakPackageStorageState = next;
    TempWinStreakPackageState = next;
    SaveStorageState();
}

void WinStreakModel::NextPhaseRefreshStorageConfig() {
    CurWinStreakPackageStorageState = FreshState(ConfiguredStreakNumbers());
    TempWinStreakPackageState = CurWinStreakPackageStorageState;
    SaveStorageState();
}

void WinStreakModel::SetTreasureItemState(int streakNumber, bool value) {
    // TempWinStreakPackageState is left alone here: the panel takes the box as newly opened as
    // long as the two copies differ.
    if (bool* flag = CurWinStreakPackageStorageState.Find(streakNumber)) *flag = value;
    SaveStorageState();
}

void WinStreakModel::ResetDataWhenTimeIsUp() {
    // The full clock is 216000 seconds, which is 60 hours.
    CurActivityRemainingTime.Value(DurationTimeWinStreakActivity);
    WinStreakLevelCount.Value(0);
    WinStreakActivityEnable.Value(false);
    NextPhaseRefreshStorageConfig();
}

}  // namespace Tavol::Common
