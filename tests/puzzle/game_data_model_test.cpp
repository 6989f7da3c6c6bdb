// The inventory: stored and pending parts, the durable JSON maps, the grant,
// spend and counter-roll commands with their reports, and the floor at 0.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/table_mgr.h"
#include "engine/platform/kv_store.h"
#include "puzzle/difficulty/dynamic_diff_commands.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "tests/framework/log_capture.h"
#include "tests/puzzle/puzzle_models_fixture.h"

namespace Tavol::Common {
namespace {

// Fixture for the inventory tests. A test that checks loading writes its saved text into
// Engine::Prefs() before calling Start(), because Start() is what reads it. Tests of commands call
// Start() first, then set the parts of a prop, then send the command.
class GameDataModelTest : public PuzzleTest::PuzzleModelsTest {
protected:
    // Sets the two parts of a prop directly.
    void SetParts(int propId, int stored, int pending) {
        // The two setters differ: this one takes the new absolute count, while SavePropCatchCount
        // takes a change to add. The wanted pending count is therefore turned into a difference,
        // so going from 50 pending to 30 passes -20.
        Data().SavePropCount(propId, stored);
        Data().SavePropCatchCount(propId, pending - Data().GetPropCatchCount(propId));
        // A failed ASSERT here leaves only this helper, not the calling test. The test then runs
        // on with the wrong starting parts, so the first failure in the output is the one to read.
        ASSERT_EQ(Data().GetStoredPropCount(propId), stored);
        ASSERT_EQ(Data().GetPropCatchCount(propId), pending);
    }
};

TEST_F(GameDataModelTest, FreshInstallCountsAreTheTableDefaults) {
    Start();
    const auto table = TableMgr::Tables().TbProp();
    // Without this guard an empty table would skip the loop below and the test would pass without
    // comparing a single count.
    ASSERT_FALSE(table->DataList().empty());
    std::vector<int> ids;
    for (const auto& row : table->DataList()) {
        SCOPED_TRACE(row->Id);
        ids.push_back(row->Id);
        EXPECT_EQ(Data().GetPropCount(row->Id), row->DefaultCount);
        EXPECT_EQ(Data().GetPropCatchCount(row->Id), 0);
    }
    // Compares order as well as content: PropIds() has to list the props in the order of the table
    // rows.
    EXPECT_EQ(Data().PropIds(), ids);
    // Reading default counts must not create the saved map; a fresh install has no such key after
    // Start().
    EXPECT_FALSE(Engine::Prefs().HasKey("GameDataModel.propDic"));
    EXPECT_TRUE(Data().IsHelpPlayerReturnHall.Value());
}

TEST_F(GameDataModelTest, StoredMapWinsOverThePerPropKey) {
    // Prop 1001 is given two conflicting values, 77 in the map and 5 under its own key, so the
    // result shows which source wins.
    Engine::Prefs().SetString("GameDataModel.propDic", R"({"1001":{"Value":77}})");
    Engine::Prefs().SetInt("GameDataModel.1001", 5);
    Engine::Prefs().SetInt("GameDataModel.1007", 12);  // not in the map: its own key counts
    Start();
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 77);
    EXPECT_EQ(Data().GetPropCount(PropID::WrenchToken), 12);
    // Start() also brings the prop's own key into line with the map, replacing the old 5 with 77.
    EXPECT_EQ(Engine::Prefs().GetInt("GameDataModel.1001"), 77);
}

// A pending part left over when the app was killed mid-animation is stored at the next start.
TEST_F(GameDataModelTest, LeftOverPendingPartIsStoredAtStart) {
    Engine::Prefs().SetString("GameDataModel.propDic", R"({"1001":{"Value":100}})");
    Engine::Prefs().SetString("GameDataModel.propCatchDic", R"({"1001":{"Value":30}})");
    Start();
    // 100 stored plus 30 pending gives 130, and the pending part drops to 0 so that the next start
    // can't add it again.
    EXPECT_EQ(Data().GetStoredPropCount(PropID::CoinId), 130);
    EXPECT_EQ(Data().GetPropCatchCount(PropID::CoinId), 0);
    // Written when the flush happened, as the prop table was being walked.
    EXPECT_EQ(Engine::Prefs().GetString("GameDataModel.propDic"), R"({"1001":{"Value":130}})");
    // The pending entry stays in its map with the value 0; it is not removed.
    EXPECT_EQ(Engine::Prefs().GetString("GameDataModel.propCatchDic"), R"({"1001":{"Value":0}})");
}

TEST_F(GameDataModelTest, UnreadableOrNegativeStoredCountsAreSafe) {
    struct Case {
        const char* text;
        std::optional<int> coins;  // nullopt: the table default
    };
    // Each text is a full saved map. The third has a valid entry for 1002 next to a bad one for
    // 1001, and the fourth has a key that is no number; in both, coins fall back to the table
    // default.
    const std::vector<Case> cases = {
        {"garbage", std::nullopt},  // the whole map unreadable
        {R"({"1001":{"Value":-40}})", 0},  // never below 0
        {R"({"1001":{"Value":"x"},"1002":{"Value":3}})", std::nullopt},
        {R"({"abc":{"Value":1}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Drops the store of the previous case, so that nothing saved by one Start() is loaded by
        // the next.
        Engine::SetPrefs(nullptr);
        Engine::Prefs().SetString("GameDataModel.propDic", c.text);
        Start();
        const int expected = c.coins ? *c.coins : TableMgr::Tables().TbProp()->Get(PropID::CoinId).DefaultCount;
        EXPECT_EQ(Data().GetPropCount(PropID::CoinId), expected);
    }
    // The store still holds the last case here, so this checks that loading leaves that unusable
    // text as it was.
    EXPECT_EQ(Engine::Prefs().GetString("GameDataModel.propDic"), R"({"abc":{"Value":1}})");  // not rewritten
}

TEST_F(GameDataModelTest, UnknownPropIsLoggedAndCountsZero) {
    Start();
    // Capture begins after Start(), so the count below covers just the two lookups, each of which
    // logs the line once.
    Testing::LogCapture log;
    EXPECT_EQ(Data().GetPropCount(9999), 0);
    EXPECT_EQ(Data().GetPropIntProperty(9999), nullptr);
    EXPECT_EQ(log.Count("propDic !containsKey: 9999"), 2);
}

TEST_F(GameDataModelTest, GrantAddsToStoredPartAndReportsTheTotal) {
    Start();
    SetParts(PropID::CoinId, 100, 50);
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 150);
    auto web = Record<WebPropChangeEvent>();
    // The clock is set in milliseconds but the report carries whole seconds: 1767225600000 becomes
    // 1767225600.
    mClock.SetUtcMillis(1767225600000LL);
    Arch().SendCommand(IncreasePropCountCommand(PropID::CoinId, 20, PropProduceType::ShopBuy));
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 170);
    ASSERT_EQ(web->size(), 1u);
    EXPECT_EQ((*web)[0].propid, 1001);
    EXPECT_EQ((*web)[0].debtid, 3);
    EXPECT_EQ((*web)[0].chgnum, 20);
    // The report gives the total of both parts after the grant, 100 + 50 + 20 = 170, not the
    // stored part alone.
    EXPECT_EQ((*web)[0].newnum, 170);
    EXPECT_EQ((*web)[0].timestamp, 1767225600);
    // A flush moves the pending part into the stored one and leaves the total alone, so the stored
    // part now holds all 170.
    Data().FlushPropCatchData(PropID::CoinId);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::CoinId), 170);
    EXPECT_EQ(Data().GetPropCatchCount(PropID::CoinId), 0);
}

TEST_F(GameDataModelTest, GrantMapReportsEachPropInOrderAndOneAnalyticsRecord) {
    Start();
    auto web = Record<WebPropChangeEvent>();
    auto added = Record<PropAddTAEvent>();
    // One command with two props sends a change report for each prop, in list order, but a single
    // analytics record with both amounts.
    Arch().SendCommand(IncreasePropCountCommand(PropAmountList{{1001, 200}, {1007, 5}}, PropProduceType::GameVictoryNormal));
    ASSERT_EQ(web->size(), 2u);
    EXPECT_EQ((*web)[0].propid, 1001);
    EXPECT_EQ((*web)[1].propid, 1007);
    ASSERT_EQ(added->size(), 1u);
    const PropAddTAEvent& a = (*added)[0];
    EXPECT_EQ(a.reason, 1);
    EXPECT_EQ(a.coinNum, 200);
    EXPECT_EQ(a.wrenchTokenNum, 5);
    EXPECT_EQ(a.propHealth + a.propHoleNum + a.propHammerNum + a.propBoxNum + a.propHealthTime, 0);
    // The text is compared exactly, so the order of the keys matters, and props that were not
    // granted still appear with 0.
    EXPECT_EQ(a.Properties().dump(),
              R"({"reason":1,"coinNum":200,"propHoleNum":0,"propHammerNum":0,"propBoxNum":0,"wrenchTokenNum":5,)"
              R"("propHealth":0,"propHealthTime":0})");
}

TEST_F(GameDataModelTest, UnlimitedHeartGrantReportsMinutes) {
    Start();
    auto added = Record<PropAddTAEvent>();
    Arch().SendCommand(IncreasePropCountCommand(PropID::NoLimitHeart, 2, PropProduceType::Spin));
    ASSERT_EQ(added->size(), 1u);
    EXPECT_EQ((*added)[0].propHealthTime, 10);  // 2 x 300 s / 60
}

TEST_F(GameDataModelTest, PendingGrantLeavesTheCounterUntilTheRoll) {
    Start();
    SetParts(PropID::WrenchToken, 12, 0);
    auto web = Record<WebPropChangeEvent>();
    auto roll = Record<GamePropCountTextChangeEvent>();
    Arch().SendCommand(IncreaseCachePropCountCommand(PropID::WrenchToken, 40, PropProduceType::GameVictoryNormal));
    // The property holds the stored part alone, so it stays at 12 while GetPropCount already adds
    // the 40 pending and returns 52.
    EXPECT_EQ(Data().GetPropIntProperty(PropID::WrenchToken)->Value(), 12);  // what the counter shows
    EXPECT_EQ(Data().GetPropCount(PropID::WrenchToken), 52);
    // The report goes out with the grant itself and already carries the new total; it doesn't wait
    // for the roll.
    ASSERT_EQ(web->size(), 1u);
    EXPECT_EQ((*web)[0].newnum, 52);

    // The roll runs from the stored count to the total, 12 to 52, and the same command moves the
    // pending 40 into the stored part.
    Arch().SendCommand(SendPropCountTextChangeEventCommand(PropID::WrenchToken));
    ASSERT_EQ(roll->size(), 1u);
    EXPECT_EQ((*roll)[0].PropId, 1007);
    EXPECT_EQ((*roll)[0].BeginCount, 12);
    EXPECT_EQ((*roll)[0].EndCount, 52);
    EXPECT_FLOAT_EQ((*roll)[0].DurationTime, 0.8f);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::WrenchToken), 52);
    EXPECT_EQ(Data().GetPropCatchCount(PropID::WrenchToken), 0);
}

// A spend takes from the stored part, then from the pending one, and never
// below 0; the report carries what was actually taken.
TEST_F(GameDataModelTest, SpendTakesStoredThenPendingAndNeverGoesBelowZero) {
    struct Case {
        int stored, pending, spend;
        int storedAfter, pendingAfter, taken;
        bool warned;
    };
    // Columns follow the struct: stored, pending, spend, then stored after, pending after, taken,
    // warned. Spending 120 from 100 + 50 empties the stored part and takes 20 from the pending
    // one, leaving 30. Spending 200 takes the 150 there is and logs a warning. A negative spend
    // changes nothing and logs no warning.
    const std::vector<Case> cases = {
        {100, 50, 30, 70, 50, 30, false},
        {100, 50, 100, 0, 50, 100, false},
        {100, 50, 120, 0, 30, 120, false},
        {100, 50, 150, 0, 0, 150, false},
        {100, 50, 200, 0, 0, 150, true},
        {0, 0, 5, 0, 0, 0, true},
        {10, 0, -5, 10, 0, 0, false},
    };
    Start();
    auto web = Record<WebPropChangeEvent>();
    auto used = Record<PropUseTAEvent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + "+" + std::to_string(c.pending) + " spend " + std::to_string(c.spend));
        SetParts(PropID::CoinId, c.stored, c.pending);
        // The recorders live through all the cases, so they are emptied after the parts are set;
        // the sizes checked below then belong to this spend alone.
        web->clear();
        used->clear();
        Testing::LogCapture log;
        Arch().SendCommand(DecreasePropCountCommand(PropID::CoinId, c.spend, PropConsumeType::GamingFail));
        EXPECT_EQ(Data().GetStoredPropCount(PropID::CoinId), c.storedAfter);
        EXPECT_EQ(Data().GetPropCatchCount(PropID::CoinId), c.pendingAfter);
        EXPECT_EQ(log.Contains("taking what there is"), c.warned);
        // A report is sent even when nothing was taken, as with 5 spent from 0 + 0; its change is
        // then 0.
        ASSERT_EQ(web->size(), 1u);
        EXPECT_EQ((*web)[0].chgnum, -c.taken);
        EXPECT_EQ((*web)[0].newnum, c.storedAfter + c.pendingAfter);
        EXPECT_EQ((*web)[0].debtid, 5);
        ASSERT_EQ(used->size(), 1u);
        EXPECT_EQ((*used)[0].coinNum, c.taken);
    }
}

TEST_F(GameDataModelTest, SpendAnalyticsNamesTheSpentProp) {
    struct Case {
        int propId;
        // A pointer to member lets each row name the analytics field that has to carry the amount
        // for its prop.
        int PropUseTAEvent::*field;
    };
    const std::vector<Case> cases = {
        {PropID::CoinId, &PropUseTAEvent::coinNum},
        {PropID::HoleId, &PropUseTAEvent::propHoleNum},
        {PropID::HammerId, &PropUseTAEvent::propHammerNum},
        {PropID::ToolboxId, &PropUseTAEvent::propBoxNum},
        {PropID::WrenchToken, &PropUseTAEvent::wrenchTokenNum},
    };
    Start();
    auto used = Record<PropUseTAEvent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.propId);
        SetParts(c.propId, 9, 0);
        used->clear();
        Arch().SendCommand(DecreasePropCountCommand(c.propId, 2, PropConsumeType::GamingUseHole));
        ASSERT_EQ(used->size(), 1u);
        const PropUseTAEvent& u = (*used)[0];
        EXPECT_EQ(u.*(c.field), 2);
        // Together with the check above, the sum shows that the amount isn't also counted under
        // another prop.
        EXPECT_EQ(u.coinNum + u.propHoleNum + u.propHammerNum + u.propBoxNum + u.wrenchTokenNum, 2);
    }
}

TEST_F(GameDataModelTest, HeartSpendIsNeverReportedAndMovesTheCapabilityInstead) {
    Start();
    SetParts(PropID::HeartId, 5, 0);
    auto web = Record<WebPropChangeEvent>();
    auto used = Record<PropUseTAEvent>();
    auto capability = Record<DDUserCapabilityChangeEvent>();
    // The heart still leaves the inventory, 5 to 4, but neither the change report nor the usage
    // record is sent for it.
    Arch().SendCommand(DecreasePropCountCommand(PropID::HeartId, 1, PropConsumeType::HeartLack));
    EXPECT_EQ(Data().GetPropCount(PropID::HeartId), 4);
    EXPECT_TRUE(web->empty());
    EXPECT_TRUE(used->empty());
    EXPECT_EQ(capability->size(), 1u);  // the heart-loss command ran
}

TEST_F(GameDataModelTest, HeartSpendWhileUnlimitedHeartsRunDoesNothing) {
    Start();
    SetParts(PropID::HeartId, 5, 0);
    EXPECT_FALSE(Data().IsNoLimitHeartState);
    // The unlimited state follows this clock: a value of 300 turns it on and the display mirror
    // takes the same number, and the 0 set at the end turns it off again.
    Data().noLimitHeartNextTime.Value(300);
    EXPECT_TRUE(Data().IsNoLimitHeartState);
    EXPECT_EQ(Data().displayNoLimitHeartNextTime.Value(), 300);
    auto web = Record<WebPropChangeEvent>();
    auto capability = Record<DDUserCapabilityChangeEvent>();
    auto ability = Record<AbilityChangeValueTypeTAEvent>();
    // The same command as in the previous test, now without effect: the count stays at 5 and
    // neither the report nor the capability and ability events are sent.
    Arch().SendCommand(DecreasePropCountCommand(PropID::HeartId, 1, PropConsumeType::HeartLack));
    EXPECT_EQ(Data().GetPropCount(PropID::HeartId), 5);
    EXPECT_TRUE(web->empty());
    EXPECT_TRUE(capability->empty());
    EXPECT_TRUE(ability->empty());
    Data().noLimitHeartNextTime.Value(0);
    EXPECT_FALSE(Data().IsNoLimitHeartState);
}

TEST_F(GameDataModelTest, ClockMirrorsFollowTheirValues) {
    // The saved value is written as text before Start(), and the display mirror must show 45
    // without the clock being set again.
    Engine::Prefs().SetString("GameDataModel.freeCoinCountNextTime", "45");
    Start();
    EXPECT_EQ(Data().displayFreeCoinCountNextTime.Value(), 45);
    // With nothing saved for this clock, its mirror reads -1 until a value is set.
    EXPECT_EQ(Data().displayFreeSpinCountNextTime.Value(), -1);
    Data().freeSpinCountNextTime.Value(20);
    Data().freeHeartCountNextTime.Value(30);
    EXPECT_EQ(Data().displayFreeSpinCountNextTime.Value(), 20);
    EXPECT_EQ(Data().displayFreeHeartCountNextTime.Value(), 30);
    // A clock never written defaults to the time of this start, and is not stored until it changes.
    EXPECT_EQ(Data().heartRecoveryStartTime.Value(), 1767225600);
    EXPECT_FALSE(Engine::Prefs().HasKey("GameDataModel.heartRecoveryStartTime"));
}

TEST_F(GameDataModelTest, FlushAllMovesEveryPendingPart) {
    Start();
    SetParts(PropID::CoinId, 10, 5);
    SetParts(PropID::HoleId, 1, 2);
    // Taken after both props have a pending part, so the comparison below proves that the flush
    // moves counts without changing a total: 10 + 5 stays 15 and 1 + 2 stays 3.
    const auto totalsBefore = Data().GetAllPropCountDic();
    Data().FlushAllPropCatchData();
    EXPECT_EQ(Data().GetAllPropCountDic(), totalsBefore);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::CoinId), 15);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::HoleId), 3);
    for (int id : Data().PropIds()) EXPECT_EQ(Data().GetPropCatchCount(id), 0);
}

}  // namespace
}  // namespace Tavol::Common
