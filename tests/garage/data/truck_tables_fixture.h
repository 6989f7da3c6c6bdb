#pragma once
// Small vehicle tables for tests: vehicles described by all five tables, each
// with an arrival story that plays, so the trimming keeps them all.
#include <string>
#include <vector>

#include "garage/data/story_func.h"
#include "garage/data/truck_config.h"

namespace GarageTesting {

struct VehicleRow {
    int id = 1;
    std::string abUrl;
    int abSize = 0;
};

// The story tables live once per process (StoryFunc::instance()), and the
// vehicle tables are trimmed against them whenever they load. A fixture that
// installs tables of its own keeps one of these as its first member: it puts
// the tables it found back when the test ends.
class StoryTablesRestore {
public:
    StoryTablesRestore()
        : mStory(Tavol::Common::StoryFunc::instance().StoryConfig()),
          mRole(Tavol::Common::StoryFunc::instance().RoleConfig()) {}
    ~StoryTablesRestore() { Tavol::Common::StoryFunc::instance().SetConfig(std::move(mStory), std::move(mRole)); }
    StoryTablesRestore(const StoryTablesRestore&) = delete;
    StoryTablesRestore& operator=(const StoryTablesRestore&) = delete;

private:
    Tavol::Common::StoryConfigData mStory;
    Tavol::Common::RoleConfigData mRole;
};

// Story "1" spoken by role "1"; every test vehicle arrives with it. Installed
// for the whole process: keep a StoryTablesRestore around it.
inline void InstallPlayableStory() {
    Tavol::Common::StoryConfigData story;
    story.data["1"] = Tavol::Common::StoryData{"1", {{"1", "1", "story_1_line_1"}}};
    Tavol::Common::RoleConfigData role;
    role.data["1"] = Tavol::Common::RoleData{"1", "role_1_name", 1, "common/texture/role_1.png"};
    Tavol::Common::StoryFunc::instance().SetConfig(std::move(story), std::move(role));
}

// One step (type 2, price 1, in one refit group), part "p1", theme "t1" and
// colour "c1" per vehicle.
inline Tavol::Common::TruckTables VehicleTables(const std::vector<VehicleRow>& rows) {
    InstallPlayableStory();
    Tavol::Common::TruckTables tables;
    for (const VehicleRow& row : rows) {
        Tavol::Common::TruckRegionConfigData region;
        region.id = row.id;
        region.truckstep = {{1}};
        region.name = "Vehicle " + std::to_string(row.id);
        region.storyId = "1";
        region.abUrl = row.abUrl;
        region.abSize = row.abSize;
        region.cameraArea = {0, 1000, -2000, 2000, 4000, 12000, 8000, 15000, 0};
        tables.region.data[row.id] = region;
        Tavol::Common::TruckStepConfigData step;
        step.buildid = 1;
        step.type = 2;
        step.relateModel = {"p1"};
        step.tokenCount = 1;
        tables.step.data[row.id][1] = step;
        tables.part.data[row.id]["p1"] = Tavol::Common::TruckPartConfigData{"p1", {}, "p1", "", ""};
        tables.theme.data[row.id]["t1"] = Tavol::Common::TruckThemeConfigData{"t1", {"p1"}, {"t1_p1"}, "t1", {}};
        tables.color.data[row.id]["c1"] = Tavol::Common::TruckColorConfigData{"c1", {255, 255, 255}, {255, 255, 255}, "c1"};
    }
    return tables;
}

}  // namespace GarageTesting
