#pragma once
// StoryFunc: the dialogue tables. "story" maps a story id to its lines, each
// line three strings (role id, side, text key; side "1" is the left); "role"
// maps a role id to its name key, name-plate look and avatar picture. Both
// load through the config loader (a newer downloaded copy wins) when the
// instance is first made, and again whenever the server delivers a new copy
// of either file.
//
// The texts are keys into the vehicle's own texts (TruckFunc). An unknown
// story or role id, a line of fewer than three entries and a side that is not
// a number are content faults: the lookups throw TruckConfigError, and the
// vehicle tables' trimming drops a top vehicle whose arrival story has one.
//
// Frame loop only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json_utils.h"
#include "garage/data/truck_config.h"

namespace Tavol::Common {

struct StoryData {
    std::string id;
    std::vector<std::vector<std::string>> storyData;  // [role id, side, text key] per line
};
TAVOL_JSON_RECORD(StoryData, id, storyData)

struct StoryConfigData {
    std::string version;
    std::map<std::string, StoryData> data;
};
TAVOL_JSON_RECORD(StoryConfigData, version, data)

struct RoleData {
    std::string id;
    std::string nameKey;
    int nameColor = 0;  // 1-based look of the name plate
    std::string avatarPath;
};
TAVOL_JSON_RECORD(RoleData, id, nameKey, nameColor, avatarPath)

struct RoleConfigData {
    std::string version;
    std::map<std::string, RoleData> data;
};
TAVOL_JSON_RECORD(RoleConfigData, version, data)

// One line as the dialogue panel shows it.
struct StoryViewData {
    std::string roleId;
    int direction = 0;  // 1 left, anything else right
    std::string textKey;
};

// The dialogue panel opened and closed.
struct StoryStartEvent {
    std::string storyId;
};
struct StoryEndEvent {
    std::string storyId;
};

class StoryFunc {
public:
    static constexpr std::string_view STORY = "story";
    static constexpr std::string_view ROLE = "role";

    // Made, and both files loaded, on first use.
    static StoryFunc& instance();

    // Loads both files again. A file that cannot be read leaves its table as
    // it was (logged).
    void RefreshConfigData();

    // The story's lines in order (TruckConfigError for an unknown id or a
    // malformed line).
    std::vector<StoryViewData> GetStoryViewData(const std::string& storyId) const;
    // TruckConfigError for an unknown id.
    const RoleData& GetRoleData(const std::string& roleId) const;
    bool IsHaveStoryId(const std::string& storyId) const;
    bool IsHaveRoleId(const std::string& roleId) const;
    // The story exists, its lines read and every line's role exists: what a
    // vehicle's arrival needs to play.
    bool IsStoryPlayable(const std::string& storyId) const;

    // Puts tables in place directly (tests and tools).
    void SetConfig(StoryConfigData story, RoleConfigData role);
    const StoryConfigData& StoryConfig() const { return mStoryConfig; }
    const RoleConfigData& RoleConfig() const { return mRoleConfig; }

private:
    StoryConfigData mStoryConfig;
    RoleConfigData mRoleConfig;
};

}  // namespace Tavol::Common
