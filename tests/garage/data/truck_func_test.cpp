// The vehicle tables: trimming to a consistent set of vehicles, the reading
// of values stored x1000 and 0..255, the checks and their messages, and the
// replacement of a table by the server's newer copy.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "garage/data/story_func.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// --- Trimming ---------------------------------------------------------------

struct TrimCase {
    // Becomes the suffix of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique within the suite.
    const char* name;
    std::vector<int> counts;               // region, step, part, theme, colour
    // An empty id is a case of its own. Entries are copied only into region rows that exist.
    std::vector<std::string> storyOfVehicle;  // index 0 is vehicle 1
    int expected;
};

class TruckTrimTest : public ::testing::TestWithParam<TrimCase> {};

// Each case builds five tables of bare rows, gives the vehicles their stories and trims. The
// result must be one vehicle count shared by all five tables.
TEST_P(TruckTrimTest, KeepsVehiclesOneToNDescribedByAllFiveTables) {
    const TrimCase& c = GetParam();
    StoryFunc stories;
    StoryConfigData story;
    // "ok" is the only story that plays. "badrole" names r9, which the role table below lacks;
    // "short" has a line of two fields instead of three; "badside" has a word where the others
    // hold a number.
    story.data["ok"] = StoryData{"ok", {{"r1", "1", "a"}, {"r2", "2", "b"}}};
    story.data["badrole"] = StoryData{"badrole", {{"r1", "1", "a"}, {"r9", "2", "b"}}};
    story.data["short"] = StoryData{"short", {{"r1", "1"}}};
    story.data["badside"] = StoryData{"badside", {{"r1", "left", "a"}}};
    RoleConfigData role;
    role.data["r1"] = RoleData{"r1", "n1", 1, "common/a.png"};
    role.data["r2"] = RoleData{"r2", "n2", 2, "common/b.png"};
    stories.SetConfig(story, role);

    TruckTables tables;
    auto fill = [](auto& table, int count) {
        // operator[] inserts an empty row. That is enough here, because a vehicle counts as
        // described by a table as soon as its id is a key there.
        for (int id = 1; id <= count; ++id) table.data[id];
    };
    fill(tables.region, c.counts[0]);
    fill(tables.step, c.counts[1]);
    fill(tables.part, c.counts[2]);
    fill(tables.theme, c.counts[3]);
    fill(tables.color, c.counts[4]);
    // The lookup with count comes first because operator[] would add a region row for a vehicle
    // the case leaves out, which would change the count under test.
    for (size_t i = 0; i < c.storyOfVehicle.size(); ++i)
        if (tables.region.data.count(static_cast<int>(i) + 1)) tables.region.data[static_cast<int>(i) + 1].storyId = c.storyOfVehicle[i];

    // Trims the tables in place and returns the number of vehicles kept. The story check is passed
    // in as a callback, so this test decides which stories play through its own StoryFunc.
    const int n = TrimTruckTables(tables, [&](const std::string& id) { return stories.IsStoryPlayable(id); });

    EXPECT_EQ(n, c.expected);
    for (size_t size : {tables.region.data.size(), tables.step.data.size(), tables.part.data.size(),
                        tables.theme.data.size(), tables.color.data.size()}) {
        EXPECT_EQ(size, static_cast<size_t>(c.expected));
    }
    // rbegin() on an empty map must not be dereferenced, so the zero case stops at the sizes.
    // Otherwise, n distinct ids starting from 1 with n as the greatest leave no gap.
    if (c.expected > 0) {
        EXPECT_EQ(tables.region.data.rbegin()->first, c.expected);
        EXPECT_EQ(tables.color.data.rbegin()->first, c.expected);
    }
}

std::vector<std::string> Stories(int count, const std::string& each) { return std::vector<std::string>(count, each); }
// Takes the list by value and returns the changed copy, so calls can be nested to alter several
// vehicles. The vehicle number counts from 1 and must lie within the list.
std::vector<std::string> With(std::vector<std::string> stories, int vehicle, const std::string& story) {
    stories[vehicle - 1] = story;
    return stories;
}

// Trimming starts at the smallest of the five counts and drops the top vehicle until one has a
// playable story. In UnknownRoleDropsAndTheNextIsTested, 11 fails on its role, 10 on its missing
// story, and 9 plays, so 9 remain. Once the top one plays, nothing below is looked at: vehicle 4
// keeps its missing story in OnlyTheTopIsTrimmed. Vehicle 1 stays whatever its story, and only an
// empty table brings the count to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruckTrimTest,
    ::testing::Values(
        TrimCase{"LowestCommonCountWins", {12, 12, 11, 12, 12}, Stories(12, "ok"), 11},
        TrimCase{"TopVehicleWithUnknownStoryDropped", {11, 11, 11, 11, 11}, With(Stories(11, "ok"), 11, "missing"), 10},
        TrimCase{"UnknownRoleDropsAndTheNextIsTested", {11, 11, 11, 11, 11},
                 With(With(Stories(11, "ok"), 11, "badrole"), 10, "missing"), 9},
        TrimCase{"EmptyStoryCountsAsUnknown", {3, 3, 3, 3, 3}, With(Stories(3, "ok"), 3, ""), 2},
        TrimCase{"MalformedLinesDoNotPlay", {4, 4, 4, 4, 4}, With(With(Stories(4, "ok"), 4, "short"), 3, "badside"), 2},
        TrimCase{"OnlyTheTopIsTrimmed", {5, 5, 5, 5, 5}, With(Stories(5, "ok"), 4, "missing"), 5},
        TrimCase{"VehicleOneIsNeverTested", {2, 2, 2, 2, 1}, Stories(2, "missing"), 1},
        TrimCase{"AllDownToVehicleOne", {3, 3, 3, 3, 3}, Stories(3, ""), 1},
        TrimCase{"AnEmptyTableLeavesNone", {2, 2, 0, 2, 2}, Stories(2, "ok"), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Lookups on a small world ---------------------------------------------

class TruckFuncTest : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last, after the world and the harness are gone.
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    void SetUp() override {
        // Each triple is a vehicle id, its bundle address and its size in megabytes. VehicleTables
        // also installs story tables of its own, which is why the fixture holds mStoryTables.
        TruckTables tables = GarageTesting::VehicleTables({{1, "", 0}, {2, "https://cdn.test/2.ab", 5}});
        // A reference into the table, so the edits land in vehicle 2's step 1 directly. Its six
        // camera values are stored x1000 and make a complete pose.
        TruckStepConfigData& dissolve = tables.step.data[2][1];
        dissolve.type = 4;
        dissolve.operate = {"200", "1000"};
        dissolve.cameraData = {1000, 2000, -9000, 12000, 30000, 60000};
        // Step 2 exists for vehicle 2 only, which lets tests tell the vehicles apart. Its five
        // camera values are one short of a pose.
        TruckStepConfigData choice;
        choice.buildid = 2;
        choice.type = 5;
        choice.choice = {"c1"};
        choice.cameraData = {1, 2, 3, 4, 5};
        choice.tokenCount = 7;
        tables.step.data[2][2] = choice;
        // Seven values, one more than a pose takes, so the length has to be compared for equality
        // and not just for a minimum.
        tables.region.data[2].cameraWaitData = {0, 0, 0, 0, 0, 0, 0};
        tables.theme.data[2]["t1"].effectColor = {10, 20, 30};
        // Two parts but a single texture, and no effect colour: p2 is listed without a texture of
        // its own.
        tables.theme.data[2]["t2"] = TruckThemeConfigData{"t2", {"p1", "p2"}, {"t2_p1"}, "", {}};
        // The edits above were made on a local set, so it is installed only once complete.
        TruckFunc::Instance()->SetTables(tables);
    }
    TruckFunc& Func() { return *TruckFunc::Instance(); }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
};

// Catches TruckConfigError alone; an exception of another type escapes and fails the test.
// Comparing the result with "no error" therefore checks the type thrown as well.
template <typename F>
std::string ErrorOf(F&& lookup) {
    try {
        lookup();
    } catch (const TruckConfigError& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(TruckFuncTest, ChecksFailWithTheirConditionText) {
    TruckFunc& f = Func();
    EXPECT_EQ(ErrorOf([&] { f.GetTruckStepCountByTruckId(9); }),
              "this.mTruckStepConfig != null && this.mTruckStepConfig.data.ContainsKey(truckId)");
    EXPECT_EQ(ErrorOf([&] { f.GetCameraDataByTruckIdAndStepId(9, 1); }),
              "this.mTruckStepConfig != null && this.mTruckStepConfig.data.ContainsKey(truckId)");
    // The vehicle is checked before the step: with vehicle 2 present, the second condition is the
    // one that fails, whereas vehicle 9 above never gets that far.
    EXPECT_EQ(ErrorOf([&] { f.GetCameraDataByTruckIdAndStepId(2, 9); }),
              "this.mTruckStepConfig.data[truckId] != null && this.mTruckStepConfig.data[truckId].ContainsKey(buildId)");
    EXPECT_EQ(ErrorOf([&] { f.GetTruckNameByTruckId(3); }),
              "this.mTruckRegionConfig != null && this.mTruckRegionConfig.data.ContainsKey(id)");
    EXPECT_EQ(ErrorOf([&] { f.GetIconPathByModelId(3, "p1"); }),
              "this.mTruckPartConfig != null && this.mTruckPartConfig.data.ContainsKey(truckId)");
    EXPECT_EQ(ErrorOf([&] { f.GetIconPathByModelId(2, "nope"); }),
              "this.mTruckPartConfig.data[truckId] != null && this.mTruckPartConfig.data[truckId].ContainsKey(modelId)");
    EXPECT_EQ(ErrorOf([&] { f.GetIconPathByThemeId("nope"); }),
              "this.mTruckThemeConfig.data[truckId] != null && this.mTruckThemeConfig.data[truckId].ContainsKey(themeId)");
    // Ids start at 1, so 0 fails the same check as an id past the last vehicle.
    EXPECT_EQ(ErrorOf([&] { f.GetTruckAssetBundleUrlByTruckId(0); }),
              "this.mTruckRegionConfig != null && this.mTruckRegionConfig.data.ContainsKey(id)");
    // Plain lookups throw the same type.
    EXPECT_NE(ErrorOf([&] { f.GetTruckStepConfigData(2, 42); }), "no error");
    EXPECT_NE(ErrorOf([&] { f.GetTruckColorByTruckIdAndColorId(2, "nope"); }), "no error");
    // The part id "0" needs no check at all.
    EXPECT_EQ(f.GetIconPathByModelId(99, "0"), "0");
}

TEST_F(TruckFuncTest, CurrentVehicleLookupsFollowTheModel) {
    EXPECT_EQ(Func().GetBuildTypeByBuildId(1), 2);
    // Vehicle 1 is current at this point and has no step 2. Searching for a fragment is enough,
    // since "no error" does not contain it and would fail too.
    EXPECT_NE(ErrorOf([&] { Func().GetBuildTypeByBuildId(2); }).find("ContainsKey(buildId)"), std::string::npos);
    // Changing the model is all it takes: the tables are not installed again, so the lookups must
    // read TruckIndex on each call.
    world.Model<TruckModel>().TruckIndex = 2;
    EXPECT_EQ(Func().GetBuildTypeByBuildId(1), 4);
    EXPECT_EQ(Func().GetColorIdByBuildId(2), (std::vector<std::string>{"c1"}));
    EXPECT_EQ(Func().GetCoinRequireByBuildId(2), 7);
}

// Unlike the checked lookups, these answer 0 or null for an unknown vehicle or step, so callers
// may ask without catching anything.
TEST_F(TruckFuncTest, PricesAndCountsAnswerZeroForWhatIsUnknown) {
    EXPECT_EQ(Func().GetCoinRequireByTruckIdAndBuildId(2, 2), 7);
    EXPECT_EQ(Func().GetCoinRequireByTruckIdAndBuildId(2, 3), 0);
    EXPECT_EQ(Func().GetCoinRequireByTruckIdAndBuildId(5, 1), 0);
    // The sum of the vehicle's tokenCount values: 7 from step 2 and 1 from step 1.
    EXPECT_EQ(Func().GetTotalNeedWrenchByTruckId(2), 8);
    EXPECT_EQ(Func().GetTotalNeedWrenchByTruckId(5), 0);
    EXPECT_EQ(Func().GetTruckStepCount(), 3);
    EXPECT_EQ(Func().GetTotalTruckCount(), 2);
    EXPECT_EQ(Func().GetAllTruckRegionDataToList().back().id, 2);
    EXPECT_EQ(Func().GetTruckRegionDataFromExcel(3), nullptr);
}

TEST_F(TruckFuncTest, PosesNeedExactlySixValues) {
    std::optional<TruckCameraData> pose = Func().GetCameraDataByTruckIdAndStepId(2, 1);
    // Asserted, not expected, because the lines below dereference the optional.
    ASSERT_TRUE(pose);
    EXPECT_FLOAT_EQ(pose->cameraTargetY, 1.0f);
    EXPECT_FLOAT_EQ(pose->cameraTargetZ, 2.0f);
    EXPECT_FLOAT_EQ(pose->mainCameraZ, -9.0f);
    EXPECT_FLOAT_EQ(pose->cameraTargetRotationX, 12.0f);
    EXPECT_FLOAT_EQ(pose->cameraTargetRotationY, 30.0f);
    EXPECT_FLOAT_EQ(pose->cameraTargetFov, 60.0f);
    EXPECT_FALSE(Func().GetCameraDataByTruckIdAndStepId(2, 2));       // five values
    EXPECT_FALSE(Func().GetTruckEnterWaitCameraDataByTruckId(2));     // seven values
    EXPECT_FALSE(Func().GetTruckEnterWaitCameraDataByTruckId(1));     // none
    const std::vector<float> area = Func().GetTruckCameraAreaData(1);
    ASSERT_EQ(area.size(), 9u);
    EXPECT_FLOAT_EQ(area[1], 1.0f);
    EXPECT_FLOAT_EQ(area[6], 8.0f);
}

struct DissolveCase {
    const char* name;
    int type;
    std::vector<std::string> operate;
    float start, end;
    std::string effect;
    // When set, start, end and effect are not compared.
    bool throws;
};

// TruckFuncTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base. SetUp runs anew for every case,
// so changes to the tables do not carry over.
class TruckDissolveTest : public TruckFuncTest, public ::testing::WithParamInterface<DissolveCase> {};

TEST_P(TruckDissolveTest, ReadsTheOperandsOfDissolveStepsOnly) {
    const DissolveCase& c = GetParam();
    // A copy: the change takes effect only when SetTables installs it again.
    TruckTables tables = Func().Tables();
    tables.step.data[2][1].type = c.type;
    tables.step.data[2][1].operate = c.operate;
    Func().SetTables(tables);
    if (c.throws) {
        EXPECT_THROW(Func().GetStepDissolveParam(2, 1), TruckConfigError);
        return;
    }
    const TruckDissolveParam p = Func().GetStepDissolveParam(2, 1);
    EXPECT_FLOAT_EQ(p.start, c.start);
    EXPECT_FLOAT_EQ(p.end, c.end);
    EXPECT_EQ(p.name, c.effect);
}

// Operands are divided by 1000, so "200" and "1000" give 0.2 to 1.0, and a third one names the
// effect. With fewer than two, both ends stay 0: a lone "300" does not become a start of 0.3.
// Types 1, 2 and 9 must be told apart before any number is read, since "wheel_old" would otherwise
// fail the way "abc" does for type 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruckDissolveTest,
    ::testing::Values(DissolveCase{"TwoValues", 4, {"200", "1000"}, 0.2f, 1.0f, "", false},
                      DissolveCase{"WithEffectName", 5, {"0", "1000", "fx_paint"}, 0.0f, 1.0f, "fx_paint", false},
                      DissolveCase{"OneValue", 6, {"300"}, 0.0f, 0.0f, "", false},
                      DissolveCase{"NoneAtAll", 3, {}, 0.0f, 0.0f, "", false},
                      // Installs and replacements list part ids: no dissolve, no failure.
                      DissolveCase{"InstallChoiceListsParts", 1, {"wheel_old", "wheel_old", ""}, 0.0f, 0.0f, "", false},
                      DissolveCase{"InstallListsParts", 2, {"hook_old", "bumper"}, 0.0f, 0.0f, "", false},
                      DissolveCase{"ReplaceListsParts", 9, {"grille_new", "grille_bar", "x"}, 0.0f, 0.0f, "", false},
                      DissolveCase{"TextWhereANumberBelongs", 7, {"abc", "1000"}, 0.0f, 0.0f, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ColourCase {
    const char* name;
    std::vector<int> rgb;
    // Expected results after division, not the stored integers.
    float r, g, b, texIntensity, coat;
};

class TruckColourTest : public TruckFuncTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TruckColourTest, ChannelsAreDividedAndTheCoatIsWhole) {
    const ColourCase& c = GetParam();
    TruckTables tables = Func().Tables();
    tables.color.data[2]["c1"].rgb = c.rgb;
    Func().SetTables(tables);
    const TruckColorData colour = Func().GetTruckColorByTruckIdAndColorId(2, "c1");
    // The tolerance covers the rounded expectation: 128 / 255 is 0.50196, written as 0.502 in the
    // case.
    EXPECT_NEAR(colour.r, c.r, 1e-3);
    EXPECT_NEAR(colour.g, c.g, 1e-3);
    EXPECT_NEAR(colour.b, c.b, 1e-3);
    EXPECT_FLOAT_EQ(colour.texIntensity, c.texIntensity);
    EXPECT_FLOAT_EQ(colour.coat, c.coat);
}

// The first three values are divided by 255 and the fourth by 1000, so 500 gives 0.5. The fifth is
// divided by 1000 as whole numbers: 999 gives 0, 1000 and 1999 both give 1. Values left out at the
// end count as 0.
INSTANTIATE_TEST_SUITE_P(Cases, TruckColourTest,
                         ::testing::Values(ColourCase{"ThreeChannels", {255, 128, 0}, 1.0f, 0.502f, 0.0f, 0.0f, 0.0f},
                                           ColourCase{"IntensityAndCoat", {255, 255, 255, 500, 1000}, 1, 1, 1, 0.5f, 1.0f},
                                           ColourCase{"CoatJustUnderOne", {0, 0, 0, 0, 999}, 0, 0, 0, 0.0f, 0.0f},
                                           ColourCase{"CoatOfNineteenNinetyNine", {0, 0, 0, 250, 1999}, 0, 0, 0, 0.25f, 1.0f},
                                           ColourCase{"IntensityOnly", {51, 102, 153, 800}, 0.2f, 0.4f, 0.6f, 0.8f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TruckFuncTest, ThemeAndEffectColours) {
    const Engine::Color theme = Func().GetThemColorByTruckIdAndThemeId(2, "t1");
    EXPECT_NEAR(theme.r, 10 / 255.0f, 1e-6);
    EXPECT_NEAR(theme.g, 20 / 255.0f, 1e-6);
    EXPECT_NEAR(theme.b, 30 / 255.0f, 1e-6);
    EXPECT_EQ(theme.a, 1.0f);
    const Engine::Color none = Func().GetThemColorByTruckIdAndThemeId(2, "t2");
    // Alpha is part of the sum: a theme without an effect colour yields a fully transparent
    // colour, not opaque black.
    EXPECT_EQ(none.r + none.g + none.b + none.a, 0.0f);
    EXPECT_EQ(Func().GetTruckColorEffectColorByTruckIdAndColorId(2, "c1").a, 1.0f);
    // A part listed past the end of the textures has no texture in the theme.
    EXPECT_TRUE(Func().IsModelHaveMatchThemeTexture(2, "t2", "p1"));
    // p2 is at index 1 while the textures end at index 0; p3 below is not listed at all. Both
    // answer false without an error.
    EXPECT_FALSE(Func().IsModelHaveMatchThemeTexture(2, "t2", "p2"));
    EXPECT_FALSE(Func().IsModelHaveMatchThemeTexture(2, "t2", "p3"));
    EXPECT_EQ(Func().GetTruckThemeTexturePath(2, "t2", "p1"), "truckAsset/truck_2/texture/modelTexture/t2_p1.png");
    // Asking for the path of a part without a texture throws, so IsModelHaveMatchThemeTexture has
    // to be asked first.
    EXPECT_THROW(Func().GetTruckThemeTexturePath(2, "t2", "p2"), TruckConfigError);
}

TEST_F(TruckFuncTest, ServerCopiesReplaceOneTableAndTheTrimmingRunsAgain) {
    TruckFunc& f = Func();
    // A step table for vehicle 1 only: vehicle 2 is no longer described by all five.
    f.CheckConfigDataFromWeb("TruckStepConfig",
                             R"({"version":"2","data":{"1":{"1":{"buildid":1,"type":3,"tokenCount":4}}}})");
    // Only the step table was replaced, yet vehicle 2 also leaves the region table, because
    // trimming cuts all five to the common count.
    EXPECT_EQ(f.GetTotalTruckCount(), 1);
    EXPECT_EQ(f.GetCoinRequireByTruckIdAndBuildId(1, 1), 4);
    EXPECT_EQ(f.GetTruckRegionDataFromExcel(2), nullptr);

    // Text that does not read, and a name that is not a vehicle table, replace nothing.
    f.CheckConfigDataFromWeb("TruckStepConfig", R"({"version":"3","data":{"1":{"1":{"type":"three"}}}})");
    f.CheckConfigDataFromWeb("TruckWheels", R"({"version":"3","data":{}})");
    // The price of 4 comes from the version 2 copy. The unreadable one carried a higher version,
    // so its content is what kept it out, and the table was left whole, not half replaced.
    EXPECT_EQ(f.GetCoinRequireByTruckIdAndBuildId(1, 1), 4);
    EXPECT_EQ(f.GetTruckStepCount(), 1);
}

}  // namespace
