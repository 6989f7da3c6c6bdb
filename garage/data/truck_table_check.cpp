/*
 * Walks the vehicles of the region table and turns each rule a row breaks into one line of text.
 * Checker holds references to the tables and stories and gathers the lines in mProblems, which Run
 * hands over at the end. Vehicle first makes sure the other four tables know the vehicle, then
 * passes the refit groups to Groups and each story to Story. TruckTextKeys is separate: it reads
 * the same tables but reports nothing, and gathers the text keys of one vehicle.
 */
#include "garage/data/truck_table_check.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace Tavol::Common {

namespace {

// The whole text must be one int: "12" and "-3" pass, while "", "+3", " 3" and "1.5" fail, the
// last because parsing stops at the dot before the end. A number beyond int fails through ec.
bool IsInteger(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

template <typename Map>
bool Has(const Map& map, const std::string& key) {
    return map.find(key) != map.end();
}

// Made for one run: it keeps references, so the tables and the stories must outlive it.
class Checker {
public:
    Checker(const TruckTables& tables, const StoryFunc& stories) : mTables(tables), mStories(stories) {}

    std::vector<std::string> Run() {
        for (const auto& [id, region] : mTables.region.data) Vehicle(id, region);
        // Moves the findings out, so a second Run would not start from this list.
        return std::move(mProblems);
    }

private:
    void Add(int truckId, const std::string& where, const std::string& what) {
        mProblems.push_back("vehicle " + std::to_string(truckId) + ", " + where + ": " + what);
    }

    // An unknown story gives one finding and its lines are not read. For a known one, each line
    // whose role is unknown gives its own finding, so a role missing from two lines is named
    // twice.
    void Story(int truckId, const std::string& where, const std::string& storyId) {
        if (!mStories.IsHaveStoryId(storyId)) {
            Add(truckId, where, "story \"" + storyId + "\" is not in the story table");
            return;
        }
        // A story whose lines cannot be read becomes a finding here, so the exception does not end
        // the check of the remaining steps and vehicles.
        try {
            for (const StoryViewData& line : mStories.GetStoryViewData(storyId))
                if (!mStories.IsHaveRoleId(line.roleId))
                    Add(truckId, where, "story \"" + storyId + "\" names the unknown role \"" + line.roleId + "\"");
        } catch (const TruckConfigError& e) {
            Add(truckId, where, e.what());
        }
    }

    // Reports everything wrong with one vehicle. A row missing from one of the four tables ends
    // its check after that finding, because the code below dereferences all four iterators.
    void Vehicle(int truckId, const TruckRegionConfigData& region) {
        const auto steps = mTables.step.data.find(truckId);
        const auto parts = mTables.part.data.find(truckId);
        const auto themes = mTables.theme.data.find(truckId);
        const auto colours = mTables.color.data.find(truckId);
        if (region.id != truckId) Add(truckId, "region row", "its id is " + std::to_string(region.id));
        if (steps == mTables.step.data.end()) return Add(truckId, "step table", "the vehicle has no steps");
        if (parts == mTables.part.data.end()) return Add(truckId, "part table", "the vehicle has no parts");
        if (themes == mTables.theme.data.end()) return Add(truckId, "theme table", "the vehicle has no themes");
        if (colours == mTables.color.data.end()) return Add(truckId, "colour table", "the vehicle has no colours");

        // Only vehicles with an id above 1 need an arrival story; vehicle 1 may leave it empty.
        if (region.storyId.empty()) {
            if (truckId > 1) Add(truckId, "region row", "no arrival story");
        } else {
            Story(truckId, "arrival", region.storyId);
        }
        // An empty cameraArea is a finding too, whereas cameraWaitData below may be empty and is
        // measured only when it holds something.
        if (region.cameraArea.size() != 9)
            Add(truckId, "region row", "cameraArea holds " + std::to_string(region.cameraArea.size()) + " values, not nine");
        if (!region.cameraWaitData.empty() && region.cameraWaitData.size() != 6)
            Add(truckId, "region row", "cameraWaitData holds " + std::to_string(region.cameraWaitData.size()) + " values");

        Groups(truckId, region.truckstep, steps->second);

        // Looks in this vehicle's own parts only, so a part that belongs to another vehicle counts
        // as missing.
        auto part = [&](const std::string& where, const std::string& id) {
            if (!Has(parts->second, id)) Add(truckId, where, "the part \"" + id + "\" is not in the part table");
        };
        for (const auto& [stepId, step] : steps->second) {
            const std::string where = "step " + std::to_string(stepId);
            if (step.buildid != stepId) Add(truckId, where, "its buildid is " + std::to_string(step.buildid));
            // An unknown type is reported but does not stop the step's other checks.
            if (step.type < 1 || step.type > 12) Add(truckId, where, "type " + std::to_string(step.type) + " is unknown");
            for (const std::string& id : step.relateModel) part(where, id);
            // Operands are read by type: for part steps each non-empty entry is a part id, for the
            // others the first two entries must be integers.
            if (IsPartOperandStepType(step.type)) {
                for (const std::string& id : step.operate)
                    if (!id.empty()) part(where, id);
            } else if (step.operate.size() >= 2 && (!IsInteger(step.operate[0]) || !IsInteger(step.operate[1]))) {
                Add(truckId, where, "the dissolve operands are not integers");
            }
            const auto type = static_cast<TruckStepType>(step.type);
            for (const std::string& choice : step.choice) {
                if ((type == TruckStepType::ChangeColor || type == TruckStepType::GlassChangeColor) &&
                    !Has(colours->second, choice))
                    Add(truckId, where, "the colour \"" + choice + "\" is not in the colour table");
                if ((type == TruckStepType::ApplyDecals || type == TruckStepType::GlassApplyDecals) &&
                    !Has(themes->second, choice))
                    Add(truckId, where, "the theme \"" + choice + "\" is not in the theme table");
            }
            if (type == TruckStepType::ChangeMetalMaterialProperties) {
                // Each option needs a metal row: three options with two rows are reported, two
                // options with three rows are not.
                if (region.metallic.size() < step.choice.size())
                    Add(truckId, where, "gloss options without metal values in the region row");
                for (const auto& values : region.metallic)
                    if (values.size() != 2) Add(truckId, "region row", "a metallic row is not [metalness, smoothness]");
            }
            // Part choices pick from relateModel and the lift from a slider; the others list their options.
            if (IsChoiceStepType(step.type) && type != TruckStepType::ModelInstallationMultiple &&
                type != TruckStepType::ChangeHeight && step.choice.empty())
                Add(truckId, where, "a choice step without options");
            if (type == TruckStepType::ModelInstallationMultiple && step.relateModel.empty())
                Add(truckId, where, "a part choice without parts");
            // Empty is allowed; otherwise exactly six values.
            if (!step.cameraData.empty() && step.cameraData.size() != 6)
                Add(truckId, where, "cameraData holds " + std::to_string(step.cameraData.size()) + " values");
            if (!step.StoryID.empty()) Story(truckId, where, step.StoryID);
        }
        // Parts may name child parts, which must be rows of the same vehicle. Only direct children
        // are looked up here, as each child has its own turn in this loop.
        for (const auto& [id, row] : parts->second)
            for (const std::string& child : row.childModel) part("part \"" + id + "\"", child);
        for (const auto& [id, theme] : themes->second) {
            for (const std::string& model : theme.relateModel) part("theme \"" + id + "\"", model);
            // The counts must match, so four parts with three textures are one finding.
            if (theme.textureName.size() != theme.relateModel.size())
                Add(truckId, "theme \"" + id + "\"", "textures and parts differ in number");
        }
        for (const auto& [id, colour] : colours->second)
            if (colour.rgb.size() < 3 || colour.rgb.size() > 5)
                Add(truckId, "colour \"" + id + "\"", "rgb holds " + std::to_string(colour.rgb.size()) + " values");
    }

    // Checks that the refit groups hold every step of the vehicle once and follow on from each
    // other. The set spans all groups, so it serves both the duplicate test and the search for
    // left-out steps at the end.
    void Groups(int truckId, const std::vector<std::vector<int>>& groups, const std::map<int, TruckStepConfigData>& steps) {
        std::set<int> grouped;
        for (size_t g = 0; g < groups.size(); ++g) {
            const std::string where = "refit group " + std::to_string(g);
            if (groups[g].empty()) {
                Add(truckId, where, "empty");
                // Must skip the rest of the round: back() on an empty group is undefined.
                continue;
            }
            for (int id : groups[g]) {
                if (!steps.count(id)) Add(truckId, where, "the step " + std::to_string(id) + " is not in the step table");
                // insert answers false for an id already seen, in this group or an earlier one.
                if (!grouped.insert(id).second) Add(truckId, where, "the step " + std::to_string(id) + " is in two groups");
            }
            if (g + 1 < groups.size()) {
                // The last id of a group plus one must be somewhere in the next group: after {1,
                // 2, 3} the group {5, 4} passes and {5, 6} does not. The sum is made in long long
                // so that the largest int does not overflow.
                const long long next = static_cast<long long>(groups[g].back()) + 1;
                if (std::find(groups[g + 1].begin(), groups[g + 1].end(), next) == groups[g + 1].end())
                    Add(truckId, where, "the next group does not hold step " + std::to_string(next));
            }
        }
        // Without groups each step is also reported by the loop below.
        if (groups.empty()) Add(truckId, "region row", "no refit groups");
        for (const auto& [id, step] : steps)
            if (!grouped.count(id)) Add(truckId, "step " + std::to_string(id), "in no refit group");
    }

    const TruckTables& mTables;
    const StoryFunc& mStories;
    std::vector<std::string> mProblems;
};

}  // namespace

std::vector<std::string> CheckTruckTables(const TruckTables& tables, const StoryFunc& stories) {
    return Checker(tables, stories).Run();
}

// Gathers step names first, then the stories' keys, the arrival story ahead of those of the steps.
// A vehicle in neither table gives an empty list.
std::vector<std::string> TruckTextKeys(const TruckTables& tables, const StoryFunc& stories, int truckId) {
    std::vector<std::string> keys;
    std::vector<std::string> storyIds;
    if (auto region = tables.region.data.find(truckId); region != tables.region.data.end() && !region->second.storyId.empty())
        storyIds.push_back(region->second.storyId);
    if (auto steps = tables.step.data.find(truckId); steps != tables.step.data.end()) {
        for (const auto& [id, step] : steps->second) {
            if (!step.name.empty()) keys.push_back(step.name);
            if (!step.StoryID.empty()) storyIds.push_back(step.StoryID);
        }
    }
    for (const std::string& storyId : storyIds) {
        // A story that is not playable adds no keys, and its lines and roles are not asked for.
        if (!stories.IsStoryPlayable(storyId)) continue;
        for (const StoryViewData& line : stories.GetStoryViewData(storyId)) {
            keys.push_back(stories.GetRoleData(line.roleId).nameKey);
            keys.push_back(line.textKey);
        }
    }
    // Drops repeats but keeps the first place of each key, which a sorted set would lose: role, a,
    // role, b becomes role, a, b.
    std::vector<std::string> unique;
    for (const std::string& key : keys)
        if (std::find(unique.begin(), unique.end(), key) == unique.end()) unique.push_back(key);
    return unique;
}

}  // namespace Tavol::Common
