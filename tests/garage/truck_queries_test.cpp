// Whether the current vehicle's bundle must be downloaded again, and the
// vehicle table's replacement from the server.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/kv_store.h"
#include "garage/truck_func.h"
#include "garage/truck_model.h"
#include "garage/truck_queries.h"
#include "services/engine_util.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/truck_tables_fixture.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Common::EngineUtil;
using Tavol::Common::IsNeedTruckAssetBundleUpdateQuery;
using Tavol::Common::TruckFunc;
using Tavol::Common::TruckModel;

// Checks when a vehicle's bundle counts as outdated: the MD5 of its current address is compared
// with the one the model recorded at download. The addresses live in the tables of the
// process-wide TruckFunc, the records in the world's TruckModel, so an update case fills both
// before it sends the query. The other tests replace the region table with JSON text and drop the
// vehicles after the first from the model.
const std::string kOldUrl = "https://cdn.example.test/truck_2_v1.ab";
const std::string kNewUrl = "https://cdn.example.test/truck_2_v2.ab";

// The optionals keep "absent" apart from "empty": NeverDownloaded has no record at all, while
// EmptyBoth has the fingerprint of an empty text.
struct UpdateCase {
    const char* name;
    int truckId;
    std::optional<std::string> rowUrl;        // vehicle 2's abUrl; none: vehicle 2 has no row
    std::optional<std::string> downloadedFrom;  // what the model recorded for vehicle 2
    bool expected;
};

class TruckBundleUpdateTest : public ::testing::TestWithParam<UpdateCase> {
protected:
    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
};

TEST_P(TruckBundleUpdateTest, AnswersFromTheRecordAndTheCurrentAddress) {
    const UpdateCase& c = GetParam();
    // Vehicle 3 keeps its row in all cases, so NoRow leaves a gap between 1 and 3 and not merely a
    // shorter table.
    std::vector<GarageTesting::VehicleRow> rows{{1, "", 0}, {2, c.rowUrl.value_or(""), 40},
                                                {3, "https://cdn.example.test/truck_3.ab", 0}};
    Tavol::Common::TruckTables tables = GarageTesting::VehicleTables(rows);
    // Without a row vehicle 2 has no story either, so the trimming ends the tables at vehicle 1.
    if (!c.rowUrl) tables.region.data.erase(2);
    TruckFunc::Instance()->SetTables(tables);
    // The model holds the fingerprint, not the address. Without a record no key is created, and
    // the answer is then false even though an address exists.
    if (c.downloadedFrom) world.Model<TruckModel>().TruckAssetUrlDic[2] = EngineUtil::MD5Encrypt(*c.downloadedFrom);

    EXPECT_EQ(world.SendQuery(IsNeedTruckAssetBundleUpdateQuery(c.truckId)), c.expected);
}

// Ids 4 and 0 are asked while vehicle 2's record and address disagree, so a true answer would mean
// the wrong vehicle was looked at. The case names become part of the test names and must be
// unique, with letters and digits only.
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

// Runs on the parameterised fixture without a parameter, so GetParam must not be called here.
TEST_F(TruckBundleUpdateTest, ChangedTablesFromTheServerAreReadOrRefused) {
    TruckFunc& func = *TruckFunc::Instance();
    func.SetTables(GarageTesting::VehicleTables({{1, "", 0}, {2, kOldUrl, 40}}));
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
    // The record still holds the old address's fingerprint, so replacing the table alone turns the
    // answer to true.
    EXPECT_TRUE(world.SendQuery(IsNeedTruckAssetBundleUpdateQuery(2)));
}

TEST_F(TruckBundleUpdateTest, DroppingLaterVehiclesKeepsVehicleOneAndSaves) {
    TruckModel& model = world.Model<TruckModel>();
    model.TruckPerVehicleDatasDic[2].truckId = 2;
    model.TruckPerVehicleDatasDic[3].truckId = 3;
    model.TruckAssetUrlDic = {{1, "a"}, {2, "b"}, {3, "c"}};
    model.TruckIndex = 1;

    // Only vehicles 2 and 3 were given records above, yet vehicle 1's must be the one left.
    model.RefreshDataByCheckTruckRes();

    EXPECT_EQ(model.TruckPerVehicleDatasDic.size(), 1u);
    EXPECT_EQ(model.TruckPerVehicleDatasDic.count(1), 1u);
    // Read from the stored preferences and not from the model, which shows that the trimmed
    // dictionary was also saved.
    EXPECT_EQ(Engine::Prefs().GetString("TruckModel.TruckAssetUrlDic"), R"({"1":"a"})");
}

}  // namespace
