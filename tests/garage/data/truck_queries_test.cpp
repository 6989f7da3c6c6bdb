// Whether the current vehicle's bundle must be downloaded again, and the
// vehicle table's replacement from the server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <optional>
#include <string>

#include "engine/platform/kv_store.h"
#include "garage/data/truck_func.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/asset_bundle_utility.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "services/engine_util.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Common::EngineUtil;
using Tavol::Common::IsNeedTruckAssetBundleUpdateQuery;
using Tavol::Common::TruckFunc;
using Tavol::Common::TruckConfigError;
using Tavol::Common::TruckModel;

// The two addresses differ in a single character, which is enough to give different fingerprints.
const std::string kOldUrl = "https://cdn.example.test/truck_2_v1.ab";
const std::string kNewUrl = "https://cdn.example.test/truck_2_v2.ab";

// The two optionals keep "no value" apart from an empty text, since the query answers differently:
// an emptied address asks for an update, a missing row does not.
struct UpdateCase {
    const char* name;
    int truckId;
    std::optional<std::string> rowUrl;        // vehicle 2's abUrl; none: vehicle 2 has no row
    std::optional<std::string> downloadedFrom;  // what the model recorded for vehicle 2
    bool expected;
};

class TruckBundleUpdateTest : public ::testing::TestWithParam<UpdateCase> {
protected:
    // As the first member it is destroyed last, after the world and the harness are gone.
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
};

TEST_P(TruckBundleUpdateTest, AnswersFromTheRecordAndTheCurrentAddress) {
    const UpdateCase& c = GetParam();
    // Vehicle 2 gets a row here even when the case wants none, with an empty address in place of
    // the missing one. The row is taken out again below, before the tables are set.
    std::vector<GarageTesting::VehicleRow> rows{{1, "", 0}, {2, c.rowUrl.value_or(""), 40},
                                                {3, "https://cdn.example.test/truck_3.ab", 0}};
    Tavol::Common::TruckTables tables = GarageTesting::VehicleTables(rows);
    // Without a row vehicle 2 has no story either, so the trimming ends the tables at vehicle 1.
    if (!c.rowUrl) tables.region.data.erase(2);
    TruckFunc::Instance()->SetTables(tables);
    // The model records the MD5 of the address, not the address itself. A case without
    // downloadedFrom leaves no entry at all, which is not the same as the fingerprint of an empty
    // text.
    if (c.downloadedFrom) world.Model<TruckModel>().TruckAssetUrlDic[2] = EngineUtil::MD5Encrypt(*c.downloadedFrom);

    EXPECT_EQ(world.SendQuery(IsNeedTruckAssetBundleUpdateQuery(c.truckId)), c.expected);
}

// An update is due when a recorded fingerprint differs from that of the present address. With v1
// recorded and v2 in the row the answer is true; with nothing recorded it is false, as there is no
// earlier download to replace. Ids 0 and 4 lie outside the three vehicles and answer false.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruckBundleUpdateTest,
    ::testing::Values(UpdateCase{"SameAddress", 2, kOldUrl, kOldUrl, false},
                      UpdateCase{"AddressChanged", 2, kNewUrl, kOldUrl, true},
                      UpdateCase{"NeverDownloaded", 2, kNewUrl, std::nullopt, false},
                      UpdateCase{"NoRow", 2, std::nullopt, kOldUrl, false},
                      // An empty address is fingerprinted like any other text.
                      UpdateCase{"AddressEmptied", 2, std::string(""), kOldUrl, true},
                      UpdateCase{"EmptyBoth", 2, std::string(""), std::string(""), false},
                      UpdateCase{"BeyondTheVehicleCount", 4, kNewUrl, kOldUrl, false},
                      UpdateCase{"NoVehicleZero", 0, kNewUrl, kOldUrl, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Shares the fixture of the parameterised test but runs as a plain test, so GetParam() must not be
// called in it.
TEST_F(TruckBundleUpdateTest, ChangedTablesFromTheServerAreReadOrRefused) {
    TruckFunc& func = *TruckFunc::Instance();
    func.SetTables(GarageTesting::VehicleTables({{1, "", 0}, {2, kOldUrl, 40}}));
    // Records the download as made from the old address, which the last check of this test relies
    // on.
    world.Model<TruckModel>().TruckAssetUrlDic[2] = EngineUtil::MD5Encrypt(kOldUrl);

    // A text that does not parse leaves the table as it was.
    func.CheckConfigDataFromWeb("TruckRegion", "{not json");
    EXPECT_EQ(func.GetTruckAssetBundleUrlByTruckId(2), kOldUrl);
    // Another table's name does not touch the region rows.
    func.CheckConfigDataFromWeb("TruckPart", R"({"version":"1","data":{"2":{"id":2,"abUrl":"x"}}})");
    EXPECT_EQ(func.GetTruckAssetBundleUrlByTruckId(2), kOldUrl);

    func.CheckConfigDataFromWeb("TruckRegion", R"({"version":"2","data":{"1":{"id":1},"2":{"id":2,"storyId":"1","abUrl":")" +
                                                   kNewUrl + R"(","abSize":41}}})");
    EXPECT_EQ(func.GetTruckAssetBundleUrlByTruckId(2), kNewUrl);
    // The record still holds the fingerprint of kOldUrl while the table now gives kNewUrl, so
    // replacing the table is enough to make the update due.
    EXPECT_TRUE(world.SendQuery(IsNeedTruckAssetBundleUpdateQuery(2)));
}

TEST_F(TruckBundleUpdateTest, DroppingLaterVehiclesKeepsVehicleOneAndSaves) {
    TruckModel& model = world.Model<TruckModel>();
    model.TruckPerVehicleDatasDic[2].truckId = 2;
    model.TruckPerVehicleDatasDic[3].truckId = 3;
    // Vehicle 1 has a bundle entry here, and it must survive: the stored text at the end is
    // {"1":"a"}, not an empty object.
    model.TruckAssetUrlDic = {{1, "a"}, {2, "b"}, {3, "c"}};
    model.TruckIndex = 1;

    model.RefreshDataByCheckTruckRes();

    EXPECT_EQ(model.TruckPerVehicleDatasDic.size(), 1u);
    EXPECT_EQ(model.TruckPerVehicleDatasDic.count(1), 1u);
    // Read from the store with no Save() in the test, so dropping the vehicles also saves the
    // result.
    EXPECT_EQ(Engine::Prefs().GetString("TruckModel.TruckAssetUrlDic"), R"({"1":"a"})");
}

// --- The current refit group ----------------------------------------------

struct GroupCase {
    const char* name;
    std::vector<std::vector<int>> groups;
    // Bought steps in buying order: id, whether the refit panel animated it.
    std::vector<std::pair<int, bool>> bought;
    // When true, a bought step counts as done even if its animation has not finished. With step 3
    // bought but not animated, false stays on {1, 2, 3} and true moves on to {4, 5}.
    bool isIgnoreUIAnim;
    std::vector<int> expected;
};

// Needs neither harness nor world, because GetCurRefitGroup() works on the groups and the record
// it is handed.
class TruckRefitGroupTest : public ::testing::TestWithParam<GroupCase> {};

// The walk starts at the group holding the last bought step and moves on while a group is done,
// looking for the group with the last id plus one. With 4, 5, 1, 2, 3 bought it starts at {1, 2,
// 3}, goes through id 4 to {4, 5}, then through id 6 to {6}, which is not done and is returned.
TEST_P(TruckRefitGroupTest, WalksFromTheGroupOfTheLastBoughtStep) {
    const GroupCase& c = GetParam();
    Tavol::Common::TruckPerVehicleData record;
    record.truckId = 1;
    // Steps are inserted in the order of the list, and that order is what tells the function which
    // step was bought last.
    for (const auto& [id, animated] : c.bought)
        record.truckPerStepDatasDic[id] = Tavol::Common::TruckPerStepData{1, id, 2, 0, 0, true, animated};
    EXPECT_EQ(Tavol::Common::GetCurRefitGroup(c.groups, &record, c.isIgnoreUIAnim), c.expected);
}

// The groups chain by number: 3 + 1 opens the second group and 5 + 1 the third. Cases that need a
// broken chain bring their own groups.
const std::vector<std::vector<int>> kGroups{{1, 2, 3}, {4, 5}, {6}};

// With 4 and then 1 bought, the lower group is returned because step 1 came last. When the final
// group is done there is nowhere to move on to, so {6} itself is returned and not an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruckRefitGroupTest,
    ::testing::Values(GroupCase{"NothingBought", kGroups, {}, false, {1, 2, 3}},
                      GroupCase{"GroupHalfDone", kGroups, {{1, true}, {3, true}}, false, {1, 2, 3}},
                      GroupCase{"DoneGroupHandsOver", kGroups, {{1, true}, {2, true}, {3, true}}, false, {4, 5}},
                      GroupCase{"AnimationPendingKeepsTheGroup", kGroups, {{1, true}, {2, true}, {3, false}}, false,
                                {1, 2, 3}},
                      GroupCase{"AnimationIgnored", kGroups, {{1, true}, {2, true}, {3, false}}, true, {4, 5}},
                      GroupCase{"LastStepOrderDecides", kGroups, {{4, true}, {1, true}}, false, {1, 2, 3}},
                      GroupCase{"TwoGroupsDoneAtOnce", kGroups,
                                {{4, true}, {5, true}, {1, true}, {2, true}, {3, true}}, false, {6}},
                      GroupCase{"FinalGroupDone", kGroups,
                                {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}}, false, {6}},
                      // A last id + 1 that no later group holds: the walk ends with nothing.
                      GroupCase{"ChainBroken", {{1, 2}, {4, 5}}, {{1, true}, {2, true}}, false, {}},
                      GroupCase{"LastStepInNoGroup", kGroups, {{9, true}}, false, {}},
                      GroupCase{"NoGroups", {}, {}, false, {}},
                      // The id after the highest id there is does not exist: the done group stays.
                      GroupCase{"LastIdAtTheTopOfTheRange", {{1, 2147483647}, {2}}, {{1, true}, {2147483647, true}}, false,
                                {1, 2147483647}}),
    [](const auto& info) { return std::string(info.param.name); });

// A null record is valid input and gives the first group, also when animations are ignored.
TEST(TruckRefitGroupNoRecord, AVehicleWithoutARecordWorksOnGroupZero) {
    EXPECT_EQ(Tavol::Common::GetCurRefitGroup(kGroups, nullptr, true), (std::vector<int>{1, 2, 3}));
}

// --- Queries on a small world --------------------------------------------

class TruckQueriesTest : public ::testing::Test {
protected:
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    // Runs after the members are built, so the world and its models already exist when these
    // tables replace the ones before.
    void SetUp() override {
        // Vehicle 1: three steps in one group priced 5, 12 and 13; vehicle 2
        // with the wider view from step 7; vehicles 1..3 in all.
        Tavol::Common::TruckTables tables = GarageTesting::VehicleTables({{1, "", 0}, {2, "", 0}, {3, "", 0}});
        tables.region.data[1].truckstep = {{1, 2, 3}};
        // With -1 the wider view applies from the start. Vehicle 2 gets it once step 7 is in its
        // record.
        tables.region.data[1].needExpandViewStep = -1;
        tables.region.data[2].needExpandViewStep = 7;
        // The loop gives id 1 the price 5, id 2 the price 12 and id 3 the price 13. The id goes up
        // just once, at the end of the body, so buildid and the table key agree.
        int id = 1;
        for (int price : {5, 12, 13}) {
            Tavol::Common::TruckStepConfigData step;
            step.buildid = id;
            // Step 2 is of a type that offers several choices and the other two are not, which the
            // multiple-choice query is tested on.
            step.type = id == 2 ? 12 : 3;
            step.tokenCount = price;
            tables.step.data[1][id++] = step;
        }
        // Adds a second step to vehicle 2. It is a copy of step 1, so its buildid is still 1 and 7
        // is its key alone.
        tables.step.data[2][7] = tables.step.data[2][1];
        TruckFunc::Instance()->SetTables(tables);
    }
    TruckModel& Truck() { return world.Model<TruckModel>(); }
    // Writes the record directly and takes no tokens, so the token count stays put while steps are
    // bought. The record is created on first use, which is why truckId is set each time. The
    // animation flag is left false.
    void Buy(int truckId, int step) {
        Truck().TruckPerVehicleDatasDic[truckId].truckId = truckId;
        Truck().TruckPerVehicleDatasDic[truckId].truckPerStepDatasDic[step] =
            Tavol::Common::TruckPerStepData{truckId, step, 3, 0, 0, true, false};
    }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) {
        auto profile = std::make_shared<Tavol::Common::PuzzlePlayerProfile>();
        // A fixed user group keeps the results independent of any real player profile.
        profile->userGroupIndex = [] { return 1; };
        Tavol::Common::PuzzlePlayerProfile::Install(&w, profile);
        w.With<Tavol::Common::GameDataModel>().With<TruckModel>();
    }};
};

// Prices are compared with the tokens one at a time and not added up: 5 and 12 together cost 17,
// yet both count with 12 tokens. Once steps 1 and 2 are bought, the 13 that remains is too dear,
// so no step can be refitted.
TEST_F(TruckQueriesTest, CountsWhatTheTokensBuyInTheCurrentGroup) {
    world.SendCommand(Tavol::Common::IncreasePropCountCommand(Tavol::Common::PropID::WrenchToken, 12,
                                                              Tavol::Common::PropProduceType::Unknown));
    EXPECT_EQ(world.SendQuery(Tavol::Common::TruckDataQueryGetCurCanRefitCount(true)), 2);  // 5 and 12
    Buy(1, 1);
    EXPECT_EQ(world.SendQuery(Tavol::Common::TruckDataQueryGetCurCanRefitCount(true)), 1);  // 12 of 12 counts
    EXPECT_TRUE(world.SendQuery(Tavol::Common::TruckDataQueryIsHaveStepCanRefitQuery{}));
    Buy(1, 2);
    EXPECT_FALSE(world.SendQuery(Tavol::Common::TruckDataQueryIsHaveStepCanRefitQuery{}));
}

// One step of three is 33.3 percent and shows as 33; two are 66.7 and show as 66, not 67.
TEST_F(TruckQueriesTest, ProgressCountsAndPercentCutTowardZero) {
    using namespace Tavol::Common;
    EXPECT_EQ(world.SendQuery(TruckDataQueryGetTruckCurTruckCompleteStepPercent{}), 0);
    Buy(1, 1);
    EXPECT_EQ(world.SendQuery(TruckDataQueryGetTruckCurTruckCompleteStepPercent{}), 33);
    // Step 3 is bought before step 2, so the percentage depends on how many steps are done and not
    // on their order.
    Buy(1, 3);
    EXPECT_EQ(world.SendQuery(TruckDataQueryGetTruckCurTruckCompleteStepPercent{}), 66);
    EXPECT_FALSE(world.SendQuery(TruckDataQueryIsCurTruckIsAllStepRefitCompleted{}));
    Buy(1, 2);
    // A step for another vehicle must not move the current vehicle's figures: its count stays 3,
    // while the count over the vehicles becomes 4.
    Buy(2, 1);
    EXPECT_EQ(world.SendQuery(TruckDataQueryGetTruckCurTruckCompleteStepPercent{}), 100);
    EXPECT_TRUE(world.SendQuery(TruckDataQueryIsCurTruckIsAllStepRefitCompleted{}));
    EXPECT_EQ(world.SendQuery(TruckDataQueryGetTruckCurTruckCompleteStepCount{}), 3);
    EXPECT_EQ(world.SendQuery(TruckDataQueryGetAllTruckCompleteStepCount{}), 4);
    EXPECT_TRUE(world.SendQuery(TruckDataQueryCheckCurStepIndexIsComplete(2)));
    EXPECT_FALSE(world.SendQuery(TruckDataQueryGetStepIsUiAnimFinished(2)));
    EXPECT_TRUE(world.SendQuery(TruckDataQueryIsStepHasMultipleChoice(2)));   // a lift
    EXPECT_FALSE(world.SendQuery(TruckDataQueryIsStepHasMultipleChoice(1)));  // a removal
    // A step id that is not in the table throws instead of answering false, so callers must pass
    // an id that exists.
    EXPECT_THROW(world.SendQuery(TruckDataQueryIsStepHasMultipleChoice(8)), TruckConfigError);
    // Buy() does not set needEnterTruck, so the true seen here is the default of a new record.
    EXPECT_TRUE(world.SendQuery(TruckDataQueryNeedEnterTruck(1)));
    EXPECT_FALSE(world.SendQuery(TruckDataQueryNeedEnterTruck(3)));  // no record
    EXPECT_FALSE(world.SendQuery(TruckDataQueryGetTruckUserData(3)).has_value());
}

TEST_F(TruckQueriesTest, TheLastVehicleAndTheWiderView) {
    using namespace Tavol::Common;
    Truck().TruckIndex = 2;
    EXPECT_FALSE(world.SendQuery(TruckDataQueryIsLastTruck{}));
    // The argument 0 means the current vehicle. TruckIndex is 2, so the answer turns true as soon
    // as vehicle 2 has step 7.
    EXPECT_FALSE(world.SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(0)));
    Buy(2, 7);
    EXPECT_TRUE(world.SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(0)));
    EXPECT_TRUE(world.SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(1)));   // -1: always
    EXPECT_FALSE(world.SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(3)));  // step 0, no record
    // The flag in the record is enough by itself: vehicle 3 has no step bought and still gets the
    // wider view.
    Truck().TruckPerVehicleDatasDic[3].needExpandViewArea = true;
    EXPECT_TRUE(world.SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(3)));
    Truck().TruckIndex = 3;
    EXPECT_TRUE(world.SendQuery(TruckDataQueryIsLastTruck{}));
}

// Takes vehicle 2 through its states in order: no bundle file, file but no record, record with a
// step still open, then both steps done.
TEST_F(TruckQueriesTest, ListStatesFollowTheBundleTheRecordAndTheSteps) {
    using Tavol::Common::VehicleItemState;
    auto state = [&](int id) { return world.SendQuery(Tavol::Common::TruckDataQueryGetTruckListItemState(id)); };
    // There are three vehicles, so id 4 lies past the end of the table.
    EXPECT_EQ(state(4), VehicleItemState::Forward);
    EXPECT_EQ(state(2), VehicleItemState::UnDownload);
    EXPECT_EQ(state(1), VehicleItemState::UnComplete);  // vehicle 1 ships: never UnDownload
    const auto file = Tavol::Framework::AssetBundles::AssetBundleUtility::GetPersistentFilePath(
        TruckFunc::GetTruckAssetBundleName(2));
    // An output stream does not create folders. Without this the file would silently not be
    // written and the state would stay UnDownload.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the next query. Its content is no real bundle, so the presence of the file is what
    // changes the state.
    std::ofstream(file) << "bundle";
    EXPECT_EQ(state(2), VehicleItemState::Lock);
    Buy(2, 1);
    EXPECT_EQ(state(2), VehicleItemState::UnComplete);
    // Vehicle 2 has steps 1 and 7 in its table, and this buys the second of them.
    Buy(2, 7);
    EXPECT_EQ(state(2), VehicleItemState::Completed);
}

// The six numbers follow the member order of TruckCameraData. The cases show the third compared
// without its sign, and the fourth and fifth compared as angles on a circle.
struct CameraCase {
    const char* name;
    Tavol::Common::TruckCameraData excel;
    Tavol::Common::TruckCameraData real;
    bool expected;
};

// The world holds no models, because the query is answered from the two cameras passed to it.
class TruckCameraResetTest : public ::testing::TestWithParam<CameraCase> {
protected:
    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World&) {}};
};

// The differences are added up before the comparison, so several small ones can pass the limit
// together although none does alone.
TEST_P(TruckCameraResetTest, MovesWhenTheSummedDifferenceIsAboveHalf) {
    const CameraCase& c = GetParam();
    EXPECT_EQ(world.SendQuery(Tavol::Common::CheckIsNeedResetCameraViewQuery(c.excel, c.real)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TruckCameraResetTest,
    ::testing::Values(CameraCase{"Same", {1, 2, 9, 10, 20, 60}, {1, 2, 9, 10, 20, 60}, false},
                      CameraCase{"FovAndHeightSumToPointFour", {1, 2, 9, 10, 20, 60}, {1.2f, 2, 9, 10, 20, 60.2f}, false},
                      CameraCase{"ExactlyHalf", {1, 2, 9, 10, 20, 60}, {1.25f, 2, 9, 10, 20, 60.25f}, false},
                      CameraCase{"PitchPointSix", {1, 2, 9, 10, 20, 60}, {1, 2, 9, 10.6f, 20, 60}, true},
                      CameraCase{"DistanceSignIgnored", {1, 2, 5, 10, 20, 60}, {1, 2, -5, 10, 20, 60}, false},
                      CameraCase{"PitchReadTheOtherWayRound", {1, 2, 9, -30, 20, 60}, {1, 2, 9, 330, 20, 60}, false},
                      CameraCase{"YawAcrossTheSeam", {1, 2, 9, 10, 179.9f, 60}, {1, 2, 9, 10, -179.9f, 60}, false},
                      CameraCase{"YawHalfTurn", {1, 2, 9, 10, 0, 60}, {1, 2, 9, 10, 180, 60}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
