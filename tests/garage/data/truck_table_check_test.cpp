// The vehicle table check on a small sound vehicle and on each kind of fault,
// and the check every built-in table must pass: loaded through the game's own
// loaders, trimmed, and with every text the vehicles show in English and French.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_table_check.h"
#include "resources/load_asset_bundle.h"
#include "resources/localization.h"
#include "resources/resources_load.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/view/truck_view_support.h"
#include "tests/support/download_bundles.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// Vehicle 2: groups [1, 2] and [3]; a removal, a paint choice, a decal choice.
TruckTables SoundTables() {
    // The baseline must pass the check without a single problem, as each fault case changes it in
    // one respect. A new rule in the check may need matching data here.
    TruckTables t;
    TruckRegionConfigData region;
    region.id = 2;
    // The groups chain: the first ends with step 2 and the second holds step 3. Each of the three
    // steps is in a group.
    region.truckstep = {{1, 2}, {3}};
    region.storyId = "s";
    // Parentheses give nine entries of 1000; braces would give a list of just the two numbers 9
    // and 1000.
    region.cameraArea = std::vector<int>(9, 1000);
    t.region.data[2] = region;
    // Takes the lists by value and moves them in, and uses the id both as buildid and as the table
    // key so the two cannot differ.
    auto step = [&](int id, int type, std::vector<std::string> relate, std::vector<std::string> choice) {
        TruckStepConfigData s;
        s.buildid = id;
        s.type = type;
        s.relateModel = std::move(relate);
        s.choice = std::move(choice);
        t.step.data[2][id] = s;
    };
    step(1, 3, {"door"}, {});
    // The choice names a row of another table: "red" must be in the colours here, and "stripes" in
    // the themes on the next line.
    step(2, 5, {"door"}, {"red"});
    step(3, 6, {"door"}, {"stripes"});
    t.part.data[2]["door"] = TruckPartConfigData{"door", {}, "door", "", ""};
    t.theme.data[2]["stripes"] = TruckThemeConfigData{"stripes", {"door"}, {"stripes_door"}, "", {}};
    t.color.data[2]["red"] = TruckColorConfigData{"red", {255, 0, 0}, {255, 0, 0}, "red"};
    return t;
}

StoryFunc SoundStories() {
    StoryFunc stories;
    StoryConfigData story;
    story.data["s"] = StoryData{"s", {{"r", "1", "hello"}}};
    // This story names a role that the role table lacks. It does no harm until a step refers to
    // it, so the baseline still passes, and a fault case can trigger it by setting StoryID to
    // "lost".
    story.data["lost"] = StoryData{"lost", {{"ghost", "1", "boo"}}};
    RoleConfigData role;
    role.data["r"] = RoleData{"r", "role_r", 1, "common/r.png"};
    stories.SetConfig(story, role);
    return stories;
}

// Each case spoils a fresh copy of the sound tables and names a piece of text that the report must
// contain.
struct FaultCase {
    const char* name;
    std::function<void(TruckTables&)> spoil;
    std::string mentioned;
};

class TruckTableFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TruckTableFaultTest, EachFaultIsReported) {
    const FaultCase& c = GetParam();
    TruckTables tables = SoundTables();
    const StoryFunc stories = SoundStories();
    // Without this, a problem already present in the baseline could be taken for the one the case
    // means to cause.
    ASSERT_TRUE(CheckTruckTables(tables, stories).empty());
    c.spoil(tables);
    const std::vector<std::string> problems = CheckTruckTables(tables, stories);
    ASSERT_FALSE(problems.empty());
    // One matching report is enough. A single fault may lead to several, as with the groups {1}
    // and {3}, which break the chain and also leave step 2 without a group.
    bool found = false;
    for (const std::string& p : problems) found = found || p.find(c.mentioned) != std::string::npos;
    EXPECT_TRUE(found) << c.mentioned << " in: " << ::testing::PrintToString(problems);
}

// The names being looked for include their quotation marks, so they match the quoted name in a
// report and not a longer word that contains it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruckTableFaultTest,
    ::testing::Values(
        FaultCase{"DanglingPart", [](TruckTables& t) { t.step.data[2][1].relateModel = {"hood"}; }, "\"hood\""},
        FaultCase{"DanglingInstalledPart",
                  [](TruckTables& t) {
                      // For type 9 the part name is read from operate, so the type has to change
                      // together with the list for this fault to be seen.
                      t.step.data[2][1].type = 9;
                      t.step.data[2][1].operate = {"bonnet"};
                  },
                  "\"bonnet\""},
        FaultCase{"DanglingChildPart", [](TruckTables& t) { t.part.data[2]["door"].childModel = {"handle"}; },
                  "\"handle\""},
        FaultCase{"DanglingColour", [](TruckTables& t) { t.step.data[2][2].choice = {"red", "blue"}; }, "\"blue\""},
        FaultCase{"DanglingTheme", [](TruckTables& t) { t.step.data[2][3].choice = {"dots"}; }, "\"dots\""},
        FaultCase{"UnknownArrivalStory", [](TruckTables& t) { t.region.data[2].storyId = "gone"; }, "\"gone\""},
        FaultCase{"UnknownRoleInAStepStory", [](TruckTables& t) { t.step.data[2][1].StoryID = "lost"; }, "\"ghost\""},
        FaultCase{"GroupsDoNotChain", [](TruckTables& t) { t.region.data[2].truckstep = {{1}, {3}}; },
                  "does not hold step 2"},
        FaultCase{"StepInNoGroup", [](TruckTables& t) { t.region.data[2].truckstep = {{1, 2}}; }, "in no refit group"},
        FaultCase{"GroupNamesAMissingStep", [](TruckTables& t) { t.region.data[2].truckstep = {{1, 2}, {3, 4}}; },
                  "step 4 is not in the step table"},
        FaultCase{"GlossWithoutMetalValues",
                  [](TruckTables& t) {
                      // The type changes first because "matte" and "gloss" are choices of type 7.
                      // Under the type 6 of the baseline they would be looked up as themes and
                      // give a different report.
                      t.step.data[2][3].type = 7;
                      t.step.data[2][3].choice = {"matte", "gloss"};
                  },
                  "without metal values"},
        FaultCase{"DissolveOperandsNotNumbers", [](TruckTables& t) { t.step.data[2][2].operate = {"a", "b"}; },
                  "not integers"},
        FaultCase{"CameraAreaOfEight", [](TruckTables& t) { t.region.data[2].cameraArea.pop_back(); }, "not nine"},
        FaultCase{"VehicleWithoutColours", [](TruckTables& t) { t.color.data.clear(); }, "no colours"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The built-in tables ---------------------------------------------------

class BuiltinTruckTablesTest : public ::testing::Test {
protected:
    // The bundle is installed before the content is loaded, so the texts of vehicle 2 can be
    // found. If the installation fails, the assertion ends SetUp() and the test body does not run.
    void SetUp() override {
        // Vehicle 2 is a download; its texts are read as after the download.
        ASSERT_TRUE(Tavol::Testing::InstallDownloadedBundle("truckasset/truck_2.ab"));
        GarageTesting::LoadShippedGarageContent();
    }
    // The language is shared by the whole process, and one test below ends in French. Resetting it
    // here also covers a test that stopped early.
    void TearDown() override { Tavol::Framework::Localization::SwitchLanguage(Tavol::Framework::LanguageType::en); }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
};

TEST_F(BuiltinTruckTablesTest, EveryVehicleSurvivesTheTrimmingAndPassesTheCheck) {
    const TruckTables tables = TruckFunc::Instance()->Tables();
    // A vehicle that the loading had trimmed away would lower this count, so the check that
    // follows would otherwise pass on fewer vehicles.
    EXPECT_EQ(TruckFunc::Instance()->GetTotalTruckCount(), 2);
    // Comparing with an empty list, and not just asking whether it is empty, makes a failure print
    // the problems themselves.
    EXPECT_EQ(CheckTruckTables(tables, StoryFunc::instance()), std::vector<std::string>{});
    // Between them the vehicles use every step type.
    std::set<int> types;
    // The types are gathered over the vehicles together, so no single vehicle has to use all
    // twelve.
    for (const auto& [truckId, steps] : tables.step.data)
        for (const auto& [id, step] : steps) types.insert(step.type);
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Vehicle 1 ships with the game; vehicle 2 is downloaded.
    EXPECT_TRUE(tables.region.data.at(1).abUrl.empty());
    EXPECT_FALSE(tables.region.data.at(2).abUrl.empty());
}

TEST_F(BuiltinTruckTablesTest, EveryTextShownHasAnEnglishAndAFrenchText) {
    const TruckTables tables = TruckFunc::Instance()->Tables();
    for (Tavol::Framework::LanguageType language :
         {Tavol::Framework::LanguageType::en, Tavol::Framework::LanguageType::fr}) {
        // The language must be set before the lookup below, because the text returned depends on
        // the current one.
        Tavol::Framework::Localization::SwitchLanguage(language);
        for (const auto& [truckId, region] : tables.region.data) {
            const std::vector<std::string> keys = TruckTextKeys(tables, StoryFunc::instance(), truckId);
            // With no keys the loop below would check nothing and the test would pass without
            // having looked at a text.
            EXPECT_FALSE(keys.empty());
            for (const std::string& key : keys) {
                // An expectation and not an assertion, so one run lists the missing texts
                // together, with vehicle, language and key.
                EXPECT_FALSE(TruckFunc::Instance()->GetTruckRelatedText(truckId, key).empty())
                    << "vehicle " << truckId << ", " << Tavol::Framework::LanguageTypeName(language) << ": " << key;
            }
        }
    }
}

}  // namespace
