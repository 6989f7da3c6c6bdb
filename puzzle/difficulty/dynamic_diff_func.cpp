/*
 * Loads the difficulty, box-colour and heart-loss records into one shared holder and answers
 * lookups from memory. A capability is split into two indices that pick the two order lists, while
 * colours and heart rules are found by group first, then by level or day. The position in a list
 * carries the group number, so each appending loader has to run once, on an empty list; a reload
 * then replaces a single slot. Lookups hand out copies, so a list fetched earlier keeps its
 * content after a reload.
 */
#include "puzzle/difficulty/dynamic_diff_func.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "config/config_utillity.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/puzzle_player_profile.h"

namespace Tavol::Common {

DynamicDiffFunc& DynamicDiffFunc::instance() {
    static std::unique_ptr<DynamicDiffFunc> holder;
    // The holder is set only after the three loaders have returned. If one throws, it stays empty
    // and the next call starts again with a new object, so no half-filled list is appended to
    // twice.
    if (!holder) {
        auto loaded = std::make_unique<DynamicDiffFunc>();
        loaded->LoadDifficultyConfig();
        loaded->LoadBoxColorConfig();
        loaded->LoadDDHeartConfig();
        holder = std::move(loaded);
    }
    return *holder;
}

void DynamicDiffFunc::LoadDifficultyConfig() {
    PreDifficulty = ConfigUtillity::LoadConfig<DifficultyConfig>("PreDifficulty");
    PostDifficulty = ConfigUtillity::LoadConfig<DifficultyConfig>("PostDifficulty");
}

void DynamicDiffFunc::LoadBoxColorConfig() {
    for (int n = 1; n <= kGroupCount; ++n)
        BoxColorConfigList.push_back(ConfigUtillity::LoadConfig<BoxColorConfig>("BoxColor" + std::to_string(n)));
}

void DynamicDiffFunc::LoadDDHeartConfig() {
    for (int n = 1; n <= kGroupCount; ++n)
        DDHeartConfigList.push_back(ConfigUtillity::LoadConfig<DDHeartConfig>("DDHeart" + std::to_string(n)));
}

int DynamicDiffFunc::GroupOfFileName(std::string_view fileName, std::string_view prefix) {
    if (fileName.size() <= prefix.size() || fileName.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = fileName.substr(prefix.size());
    if (digits.front() == '0') return 0;  // "BoxColor03" is not a file of group 3
    int n = 0;
    // from_chars stops at the first non-digit, so "BoxColor3x" yields 3 but leaves the pointer
    // short of the end and is refused. A number too large for int sets ec, and "-3" parses but
    // fails the range check below.
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return 0;
    return n >= 1 && n <= kGroupCount ? n : 0;
}

void DynamicDiffFunc::UpdateBoxColorConfig(std::string_view fileName) {
    const int n = GroupOfFileName(fileName, "BoxColor");
    // The size test covers a holder whose lists were not loaded; without it the index below would
    // run past the end.
    if (n == 0 || static_cast<int>(BoxColorConfigList.size()) < n) return;
    BoxColorConfigList[n - 1] = ConfigUtillity::LoadConfig<BoxColorConfig>(std::string(fileName));
}

void DynamicDiffFunc::UpdateDDHeartConfig(std::string_view fileName) {
    const int n = GroupOfFileName(fileName, "DDHeart");
    if (n == 0 || static_cast<int>(DDHeartConfigList.size()) < n) return;
    DDHeartConfigList[n - 1] = ConfigUtillity::LoadConfig<DDHeartConfig>(std::string(fileName));
}

std::pair<int, int> DynamicDiffFunc::DiffIndexOfCapability(int capability) {
    const int c = std::min(std::max(capability, 0), kMaxCapability);
    // 127 gives {7, 12}; 500 is first cut to 349 and gives {9, 34}.
    return {c % 10, c / 10};
}

std::pair<int, int> DynamicDiffFunc::GetCurrentDynamicDiff(Tavol::Framework::IArchitecture& architecture,
                                                           int levelNum) const {
    return DiffIndexOfCapability(architecture.SendQuery(GetUserDDCapabilityInLevelQuery(levelNum)));
}

std::pair<std::optional<std::vector<int>>, std::optional<std::vector<int>>> DynamicDiffFunc::GetCurrentDynamicDiffList(
    int preIndex, int postIndex) const {
    std::pair<std::optional<std::vector<int>>, std::optional<std::vector<int>>> lists;
    // The two indices are looked up independently, so one list can be present while the other is
    // nullopt.
    if (auto it = PreDifficulty.data.find(preIndex); it != PreDifficulty.data.end()) lists.first = it->second.diffData;
    if (auto it = PostDifficulty.data.find(postIndex); it != PostDifficulty.data.end()) lists.second = it->second.diffData;
    return lists;
}

std::optional<std::vector<int>> DynamicDiffFunc::GetBoxColorList(int group, int levelNum) const {
    const int slot = group - 1;
    if (slot < 0 || slot >= static_cast<int>(BoxColorConfigList.size())) return std::nullopt;
    const auto& data = BoxColorConfigList[slot].data;
    const int count = static_cast<int>(data.size());
    const int base = levelNum < 2 ? 0 : levelNum - 1;
    // With 50 keys, level 50 gives 49 % 50 + 1 = 50 and level 51 gives 50 % 50 + 1 = 1. The count
    // test avoids a modulo by zero; an empty map then simply finds nothing.
    const int key = count > 0 ? base % count + 1 : base + 1;
    if (auto it = data.find(key); it != data.end()) return it->second.colorList;
    return std::nullopt;
}

std::optional<std::vector<int>> DynamicDiffFunc::GetBoxColorList(Tavol::Framework::IArchitecture& architecture,
                                                                 int levelNum) const {
    return GetBoxColorList(PlayerProfileOf(&architecture).UserGroupIndex(), levelNum);
}

std::optional<DDHeartData> DynamicDiffFunc::GetDDHeartDataByDay(int group, int day) const {
    const int slot = group - 1;
    if (slot < 0 || slot >= static_cast<int>(DDHeartConfigList.size())) return std::nullopt;
    const auto& data = DDHeartConfigList[slot].data;
    const int count = static_cast<int>(data.size());
    int key = day < 2 ? 1 : day;
    // With 7 days on file, day 9 reads key 7. An empty file makes the key 0, which the lookup
    // below does not find.
    if (key >= count) key = count;
    if (auto it = data.find(key); it != data.end()) return it->second;
    return std::nullopt;
}

}  // namespace Tavol::Common
