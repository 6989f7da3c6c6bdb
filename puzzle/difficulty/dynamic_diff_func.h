#pragma once
// The dynamic-difficulty files and their lookups. The player's capability is
// a two-digit code: its units digit picks an order list of "PreDifficulty"
// (0 to 9), its tens digit one of "PostDifficulty" (0 to 34). Each player
// group N has a box-colour file "BoxColor<N>" (colour lists by level key) and
// a heart-loss file "DDHeart<N>" (rules by the player's day count).
//
// DynamicDiffFunc is one holder, created on first use through instance(),
// which loads all 26 files by the versioned-file rule (a downloaded copy when
// it is newer and parses, else the built-in "config/<name>"). The box-colour
// and heart-loss files of one group can be reloaded after a download; the two
// order files are read once per run. Frame loop only.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/architecture.h"
#include "framework/json_utils.h"

namespace Tavol::Common {

struct DifficultyData {
    // Entry k is a 1-based position in the part of the collect chain no box
    // hole has taken yet; holes past the end use the last entry.
    std::vector<int> diffData;
};
TAVOL_JSON_RECORD(DifficultyData, diffData)

struct DifficultyConfig {
    std::string version;
    std::map<int, DifficultyData> data;
};
TAVOL_JSON_RECORD(DifficultyConfig, version, data)

struct BoxColorData {
    std::vector<int> colorList;  // colour indices given to a level's boxes in order
};
TAVOL_JSON_RECORD(BoxColorData, colorList)

struct BoxColorConfig {
    std::string version;
    std::map<int, BoxColorData> data;  // level key 1..count
};
TAVOL_JSON_RECORD(BoxColorConfig, version, data)

struct DDHeartData {
    int todayPassLevelCount = 0;             // applies only while today's wins are fewer
    std::vector<int> triggerHeartCountList;  // heart counts (after the spend) that fire it
    int triggerCount = 0;                    // firings allowed per heart count per run
    int normalMinus = 0;
    int hardMinus = 0;
    int superHandMinus = 0;
};
TAVOL_JSON_RECORD(DDHeartData, todayPassLevelCount, triggerHeartCountList, triggerCount, normalMinus, hardMinus,
                  superHandMinus)

struct DDHeartConfig {
    std::string version;
    std::map<int, DDHeartData> data;  // day 1..count
};
TAVOL_JSON_RECORD(DDHeartConfig, version, data)

class DynamicDiffFunc {
public:
    static constexpr int kGroupCount = 12;
    static constexpr int kMaxCapability = 349;

    // The holder; the first call loads all 26 files.
    static DynamicDiffFunc& instance();

    // An empty holder (tests fill the records themselves).
    DynamicDiffFunc() = default;

    // --- Loading ---
    void LoadDifficultyConfig();  // "PreDifficulty", then "PostDifficulty"
    void LoadBoxColorConfig();    // "BoxColor1" .. "BoxColor12", appended in order
    void LoadDDHeartConfig();     // "DDHeart1" .. "DDHeart12", appended in order
    // Reloads the file of group N when the name is exactly "BoxColor<N>" with
    // N in 1..12 and the list holds that group; any other name does nothing.
    void UpdateBoxColorConfig(std::string_view fileName);
    void UpdateDDHeartConfig(std::string_view fileName);

    // --- Lookups ---
    // (pre index, post index) of a capability: clamped to 0..349, then
    // (units digit, tens digit).
    static std::pair<int, int> DiffIndexOfCapability(int capability);
    // The same for the player's capability in the level's difficulty type.
    std::pair<int, int> GetCurrentDynamicDiff(Tavol::Framework::IArchitecture& architecture, int levelNum) const;
    // The order lists of the two indices; nullopt for an index a file lacks.
    std::pair<std::optional<std::vector<int>>, std::optional<std::vector<int>>> GetCurrentDynamicDiffList(
        int preIndex, int postIndex) const;
    // The colour list of a level for a player group: levels 1..count use keys
    // 1..count and later levels start again at key 1. nullopt for a group
    // without a file or a key the file lacks.
    std::optional<std::vector<int>> GetBoxColorList(int group, int levelNum) const;
    std::optional<std::vector<int>> GetBoxColorList(Tavol::Framework::IArchitecture& architecture, int levelNum) const;
    // The heart-loss rule of a day for a player group: day 0 and 1 use day 1,
    // days past the file's end its last day. nullopt when there is none.
    std::optional<DDHeartData> GetDDHeartDataByDay(int group, int day) const;

    // --- Records (slot N-1 holds group N) ---
    DifficultyConfig PreDifficulty;
    DifficultyConfig PostDifficulty;
    std::vector<BoxColorConfig> BoxColorConfigList;
    std::vector<DDHeartConfig> DDHeartConfigList;

private:
    // N when name is prefix + decimal N with N in 1..12, else 0.
    static int GroupOfFileName(std::string_view fileName, std::string_view prefix);
};

}  // namespace Tavol::Common
