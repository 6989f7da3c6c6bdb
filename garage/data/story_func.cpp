/*
 * Holds the story and role tables in one instance made on first use, and answers lookups from
 * them. RefreshConfigData and SetConfig replace whole tables; the lookups only read.
 * GetStoryViewData converts raw string lines into typed ones, and IsStoryPlayable runs that same
 * conversion to turn its throw into false. GetRoleData hands out a reference into the role table,
 * so callers must not keep it across a replacement.
 */
#include "garage/data/story_func.h"

#include <charconv>

#include "config/config_utillity.h"
#include "framework/log_utils.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

StoryFunc& StoryFunc::instance() {
    static StoryFunc* sInstance = [] {
        auto* made = new StoryFunc();
        made->RefreshConfigData();
        return made;
    }();
    return *sInstance;
}

void StoryFunc::RefreshConfigData() {
    // Each file has its own try, so a bad story file does not stop the roles from loading. A throw
    // from LoadConfig comes before the assignment, which leaves the old table whole.
    try {
        mStoryConfig = ConfigUtillity::LoadConfig<StoryConfigData>(std::string(STORY));
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("StoryFunc: \"story\" not loaded, the stories stay as they were: ") + e.what());
    }
    try {
        mRoleConfig = ConfigUtillity::LoadConfig<RoleConfigData>(std::string(ROLE));
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("StoryFunc: \"role\" not loaded, the roles stay as they were: ") + e.what());
    }
}

void StoryFunc::SetConfig(StoryConfigData story, RoleConfigData role) {
    mStoryConfig = std::move(story);
    mRoleConfig = std::move(role);
}

std::vector<StoryViewData> StoryFunc::GetStoryViewData(const std::string& storyId) const {
    auto found = mStoryConfig.data.find(storyId);
    if (found == mStoryConfig.data.end()) throw TruckConfigError("story \"" + storyId + "\" is not in the story table");
    std::vector<StoryViewData> lines;
    lines.reserve(found->second.storyData.size());
    for (const std::vector<std::string>& line : found->second.storyData) {
        if (line.size() < 3) throw TruckConfigError("story \"" + storyId + "\": a line has fewer than three entries");
        StoryViewData view;
        view.roleId = line[0];
        const std::string& side = line[1];
        auto [end, ec] = std::from_chars(side.data(), side.data() + side.size(), view.direction);
        // from_chars stops at the first character it cannot use, so the end check is what refuses
        // "1a"; "1" gives 1, "-1" passes, and "+1", " 1" or a number too big for int is refused.
        if (ec != std::errc() || end != side.data() + side.size() || side.empty()) {
            throw TruckConfigError("story \"" + storyId + "\": the side \"" + side + "\" is not a number");
        }
        view.textKey = line[2];
        lines.push_back(std::move(view));
    }
    return lines;
}

const RoleData& StoryFunc::GetRoleData(const std::string& roleId) const {
    auto found = mRoleConfig.data.find(roleId);
    if (found == mRoleConfig.data.end()) throw TruckConfigError("role \"" + roleId + "\" is not in the role table");
    return found->second;
}

bool StoryFunc::IsHaveStoryId(const std::string& storyId) const { return mStoryConfig.data.count(storyId) > 0; }

bool StoryFunc::IsHaveRoleId(const std::string& roleId) const { return mRoleConfig.data.count(roleId) > 0; }

bool StoryFunc::IsStoryPlayable(const std::string& storyId) const {
    if (storyId.empty() || !IsHaveStoryId(storyId)) return false;
    try {
        for (const StoryViewData& line : GetStoryViewData(storyId))
            if (!IsHaveRoleId(line.roleId)) return false;
    } catch (const TruckConfigError&) {
        return false;
    }
    // A story with no lines at all also gets here and counts as playable.
    return true;
}

}  // namespace Tavol::Common
