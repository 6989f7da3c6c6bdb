// Buying refit steps and the hand-over to the next vehicle: what is recorded,
// saved, spent, sent and reported, in which order, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/kv_store.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/inventory_events.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "tests/support/recording_sdks.h"
#include "services/sdk/sdk_layers.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

class TruckCommandsTest : public ::testing::Test {
protected:
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    void SetUp() override {
        // Records the SDK calls, so that tests can read back which analytics events and user
        // properties were sent.
        sdks = Tavol::Sdk::RecordingSdks::Install();
        // Vehicles 1 to 3. Vehicle 3: steps 1..4 in groups [1, 2] and [3, 4];
        // step 4 is a paint choice priced 30, step 3 costs 12.
        TruckTables tables = GarageTesting::VehicleTables({{1, "", 0}, {2, "", 0}, {3, "", 0}});
        tables.region.data[3].truckstep = {{1, 2}, {3, 4}};
        // Starts at 2 because step 1 already comes from VehicleTables. The loop gives step 2 a
        // price of 5, step 3 a price of 12, and step 4 type 5 with a price of 30.
        for (int id = 2; id <= 4; ++id) {
            TruckStepConfigData step;
            step.buildid = id;
            step.type = id == 4 ? 5 : 2;
            step.tokenCount = id == 4 ? 30 : id == 3 ? 12 : 5;
            tables.step.data[3][id] = step;
        }
        TruckFunc::Instance()->SetTables(tables);
        // The line is put together while the event is delivered, so it freezes the token count and
        // the stored text of that moment. This is how a test can tell that the save came before
        // the event and the spend after it.
        world->RegisterEvent<TruckStepCompleteEvent>([this](const TruckStepCompleteEvent& e) {
            trace.push_back("step " + std::to_string(e.truckId) + "/" + std::to_string(e.stepIndex) + "/" +
                            std::to_string(e.selectIndex) + "/" + std::to_string(e.customValue) + " tokens " +
                            std::to_string(Tokens()) + " stored " +
                            (Engine::Prefs().GetString(TruckConst::TruckPerVehicleDatasDic).find(
                                 "\"buildId\":" + std::to_string(e.stepIndex)) != std::string::npos ? "yes" : "no"));
        }).KeepForever();
        // Notes how many purchase reports exist when the tokens are spent; 0 proves that the
        // report comes later.
        world->RegisterEvent<PropUseTAEvent>([this](const PropUseTAEvent& e) {
            trace.push_back("spent " + std::to_string(e.wrenchTokenNum) + " reason " + std::to_string(e.reason) +
                            ", reported " + std::to_string(Tracked("Truck_Modify_Enter").size()));
        }).KeepForever();
    }
    // The recording layers are installed process-wide, so the desktop ones go back in after each
    // test.
    void TearDown() override { Tavol::Sdk::SdkLayers::UseDesktop(); }

    int Tokens() { return world->SendQuery(GetWrenchTokenCountQuery{}); }
    void Grant(int tokens) {
        world->SendCommand(IncreasePropCountCommand(PropID::WrenchToken, tokens, PropProduceType::Unknown));
    }
    TruckModel& Truck() { return world->Model<TruckModel>(); }
    std::vector<std::string> UserSets() const { return sdks->log->CallsOf("ProductAnalytics.UserSet"); }
    // The properties of every tracked event of that name.
    std::vector<std::string> Tracked(const std::string& event) const {
        std::vector<std::string> properties;
        // A recorded call reads as the method, the event name, a blank and the properties. Cutting
        // off the first three leaves the bare properties, for example {"dialogueID":101}. The
        // blank after the name keeps it from matching a longer event name that starts alike.
        for (const std::string& call : sdks->log->CallsOf("ProductAnalytics.Track " + event + " "))
            properties.push_back(call.substr(std::string("ProductAnalytics.Track ").size() + event.size() + 1));
        return properties;
    }

    Tavol::Testing::Harness harness;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
    // Built as a member initializer, after the harness above and before SetUp runs, so SetUp can
    // already register its handlers on it.
    std::unique_ptr<GarageTesting::World> world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
        auto profile = std::make_shared<PuzzlePlayerProfile>();
        profile->userGroupIndex = [] { return 1; };
        Tavol::Common::PuzzlePlayerProfile::Install(&w, profile);
        w.With<GameDataModel>().With<TruckModel>();
    });
    std::vector<std::string> trace;
};

TEST_F(TruckCommandsTest, BuyingAChoiceStepRecordsSavesAnnouncesThenSpendsAndReports) {
    Truck().TruckIndex = 3;
    Truck().TruckPerVehicleDatasDic[3].truckId = 3;
    // Vehicle 3, step 1, option 1: below the 30402 that the purchase will reach, so the highest
    // value has to rise.
    Truck().maxRefitStepValue->Value(30101);
    Grant(40);
    // Drops whatever the grant may have left, so the comparison below sees the purchase alone.
    trace.clear();

    world->SendCommand(CompleteCurTruckStepCommand(4, 2, 0));

    // In order: vehicle 3, step 4, type 5, option 2, no custom value, completed, row not yet
    // animated.
    EXPECT_EQ(*Truck().GetVehicle(3)->truckPerStepDatasDic.Find(4), (TruckPerStepData{3, 4, 5, 2, 0, true, false}));
    EXPECT_EQ(Tokens(), 10);
    // The view hears of the step while the tokens are unspent; the report follows the spend.
    EXPECT_EQ(trace, (std::vector<std::string>{"step 3/4/2/0 tokens 40 stored yes", "spent 30 reason 9, reported 0"}));
    // 30402 is 3 * 10000 + 4 * 100 + 2, so vehicle, step and option can all be read from one
    // number. isChosen is true because type 5 offers a choice.
    EXPECT_EQ(Tracked("Truck_Modify_Enter"), (std::vector<std::string>{R"({"truckstep":30402,"isChosen":true})"}));
    EXPECT_EQ(Truck().maxRefitStepValue->Value(), 30402);
    EXPECT_EQ(Engine::Prefs().GetInt(TruckConst::MaxRefitStepValue), 30402);
    // The rise of the highest value sends one user property call, and it carries the new value.
    ASSERT_EQ(UserSets().size(), 1u);
    EXPECT_NE(UserSets()[0].find(R"("truckStepMax":30402)"), std::string::npos);

    // A lower value later leaves the highest alone and sets no user property.
    Truck().TruckIndex = 1;
    world->SendCommand(CompleteCurTruckStepCommand(1, 0, 0));
    EXPECT_TRUE(Truck().GetVehicle(1)->truckPerStepDatasDic.ContainsKey(1));
    // 1 * 10000 + 1 * 100 + 0 = 10100. The purchase is reported with its own value even though
    // that is below the highest one, which stays at 30402.
    EXPECT_EQ(Tracked("Truck_Modify_Enter").back(), R"({"truckstep":10100,"isChosen":false})");
    EXPECT_EQ(Truck().maxRefitStepValue->Value(), 30402);
    EXPECT_EQ(UserSets().size(), 1u);
}

// One purchase that must be refused; boughtBefore makes a successful purchase of the same step
// first.
struct RefusalCase {
    const char* name;
    int step;
    int tokens;
    bool boughtBefore;
};

class TruckRefusalTest : public TruckCommandsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TruckRefusalTest, NothingIsRecordedSpentSentOrReported) {
    const RefusalCase& c = GetParam();
    Truck().TruckIndex = 3;
    Grant(c.tokens);
    // The first purchase takes option 0 and the refused one asks for option 1, so a record that
    // was overwritten would show in selectIndex at the end.
    if (c.boughtBefore) world->SendCommand(CompleteCurTruckStepCommand(c.step, 0, 0));
    const int tokensBefore = Tokens();
    // The raw stored text is kept for comparison, which catches a save with any change in it, not
    // just a changed number of steps.
    const std::string storedBefore = Engine::Prefs().GetString(TruckConst::TruckPerVehicleDatasDic);
    // The vehicle may have no record before its first purchase, and that counts as 0 steps.
    const size_t stepsBefore = Truck().GetVehicle(3) ? Truck().GetVehicle(3)->truckPerStepDatasDic.size() : 0;
    trace.clear();

    world->SendCommand(CompleteCurTruckStepCommand(c.step, 1, 0));

    EXPECT_EQ(Tokens(), tokensBefore);
    EXPECT_TRUE(trace.empty());
    // The one report allowed is that of the first purchase, made during the preparation.
    EXPECT_EQ(Tracked("Truck_Modify_Enter").size(), c.boughtBefore ? 1u : 0u);
    EXPECT_EQ(Engine::Prefs().GetString(TruckConst::TruckPerVehicleDatasDic), storedBefore);
    EXPECT_EQ(Truck().GetVehicle(3)->truckPerStepDatasDic.size(), stepsBefore);
    if (c.boughtBefore) EXPECT_EQ(Truck().GetVehicle(3)->truckPerStepDatasDic.Find(c.step)->selectIndex, 0);
}

// In the first case 100 tokens would pay step 3 again, so the refusal comes from the existing
// record and not from the price. Step 9 is beyond the four steps of vehicle 3. In the last case 29
// is one token short of the 30 that step 4 costs.
INSTANTIATE_TEST_SUITE_P(Cases, TruckRefusalTest,
                         ::testing::Values(RefusalCase{"BoughtTwiceSpendsOnce", 3, 100, true},
                                           RefusalCase{"UnknownStep", 9, 100, false},
                                           RefusalCase{"PriceAboveTheTokensHeld", 4, 29, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TruckCommandsTest, ThePriceEqualToTheTokensHeldIsPaid) {
    Truck().TruckIndex = 3;
    Grant(12);
    // Step 3 is in the second group, and nothing of the first has been bought. The command accepts
    // it all the same: it does not enforce the order of the groups, which is left to its callers.
    world->SendCommand(CompleteCurTruckStepCommand(3, 0, 0));
    EXPECT_TRUE(Truck().GetVehicle(3)->truckPerStepDatasDic.ContainsKey(3));
    EXPECT_EQ(Tokens(), 0);
}

TEST_F(TruckCommandsTest, WhenNothingIsAffordableAnyMoreAVictoryMaySendThePlayerHome) {
    GameDataModel& data = world->Model<GameDataModel>();
    Truck().TruckIndex = 3;
    Grant(12);
    // Set to a known state first, so that the true at the end can come only from the purchases
    // below.
    data.IsHelpPlayerReturnHall.Value(false);
    // Group [1, 2]: after step 1 (5) there are 7 tokens and step 2 (5) is still affordable.
    world->SendCommand(CompleteCurTruckStepCommand(1, 0, 0));
    EXPECT_FALSE(data.IsHelpPlayerReturnHall.Value());
    // After step 2, 2 tokens buy nothing of the next group.
    world->SendCommand(CompleteCurTruckStepCommand(2, 0, 0));
    // 12 - 5 - 5 leaves 2, and the cheapest step of group [3, 4] costs 12. What is affordable is
    // judged on the group that comes next, not on the one just finished.
    EXPECT_TRUE(data.IsHelpPlayerReturnHall.Value());
}

TEST_F(TruckCommandsTest, MarkingARowAnimatedTouchesOnlyABoughtStep) {
    Grant(10);
    world->SendCommand(SetStepIsUiAnimFinishedCommand(1, true));
    // The vehicle has a record, but the refused mark must not create a step in it: a step that is
    // present counts as bought.
    EXPECT_TRUE(Truck().GetVehicle(1)->truckPerStepDatasDic.empty());
    world->SendCommand(CompleteCurTruckStepCommand(1, 0, 0));
    world->SendCommand(SetStepIsUiAnimFinishedCommand(1, true));
    EXPECT_TRUE(Truck().GetVehicle(1)->truckPerStepDatasDic.Find(1)->isUiAnimFinished);
    // The flag has to reach the store as well, or the row would count as not animated after a
    // restart.
    EXPECT_NE(Engine::Prefs().GetString(TruckConst::TruckPerVehicleDatasDic).find(R"("isUiAnimFinished":true)"),
              std::string::npos);
}

TEST_F(TruckCommandsTest, TheHandOverMovesToTheNextVehicleUnlessTheLastIsDone) {
    int converts = 0, doIts = 0;
    // The counters show that each command sends its event once, and further down that a refused
    // hand-over sends none.
    world->RegisterEvent<TruckConvertOldToNewEvent>([&](const TruckConvertOldToNewEvent&) { ++converts; }).KeepForever();
    world->RegisterEvent<TruckNewVehicleDoItEvent>([&](const TruckNewVehicleDoItEvent&) { ++doIts; }).KeepForever();

    world->SendCommand(StartConvertTruckOldToNewCommand{});
    EXPECT_EQ(converts, 1);
    EXPECT_EQ(Engine::Prefs().GetInt(TruckConst::IsTruckTransiting), 1);
    EXPECT_TRUE(world->SendQuery(TruckDataQueryIsTruckTransiting{}));
    EXPECT_FALSE(Engine::Prefs().HasKey(TruckConst::TruckPerVehicleDatasDic));  // only the flag is written

    world->SendCommand(TruckNewVehicleDoItCommand{});
    EXPECT_EQ(doIts, 1);
    world->SendCommand(SetIsTruckTransitingCommand(false));
    // Moves from vehicle 1 to 2 and creates the record of vehicle 2 with its drive-in mark set.
    // The mark stays until ClearTruckNeedEnterCommand takes it off.
    world->SendCommand(AddTruckIndexCommand{});
    EXPECT_EQ(Truck().TruckIndex, 2);
    ASSERT_NE(Truck().GetVehicle(2), nullptr);
    EXPECT_TRUE(Truck().GetVehicle(2)->needEnterTruck);
    world->SendCommand(ClearTruckNeedEnterCommand(2));
    world->SendCommand(ClearTruckNeedEnterCommand(7));  // no record: left alone
    EXPECT_FALSE(Truck().GetVehicle(2)->needEnterTruck);
    // Clearing the mark of an unknown vehicle must not create a record for it on the way.
    EXPECT_EQ(Truck().GetVehicle(7), nullptr);
    EXPECT_EQ(Engine::Prefs().GetInt(TruckConst::TruckIndex), 2);

    // On the last vehicle no hand-over starts.
    Truck().TruckIndex = 3;
    // Three vehicles are in the tables, so index 3 has no successor. The count of converts stays
    // at 1 and the transit flag stays at 0, as a flag set here would leave the player waiting for
    // a vehicle that never comes.
    world->SendCommand(StartConvertTruckOldToNewCommand{});
    EXPECT_EQ(converts, 1);
    EXPECT_EQ(Truck().IsTruckTransiting, 0);
}

TEST_F(TruckCommandsTest, AdvancingKeepsARecordOfAnEarlierRunAsItIs) {
    Truck().TruckIndex = 2;
    Truck().TruckPerVehicleDatasDic[3].truckId = 3;
    // A new record would get true here, so false makes it visible if the advance were to write
    // over the existing one.
    Truck().TruckPerVehicleDatasDic[3].needEnterTruck = false;
    Truck().TruckPerVehicleDatasDic[3].truckPerStepDatasDic[1] = TruckPerStepData{3, 1, 2, 0, 0, true, true};
    // A copy, not a reference: the comparison after the command would otherwise compare the record
    // with itself.
    const TruckPerVehicleData before = *Truck().GetVehicle(3);
    world->SendCommand(AddTruckIndexCommand{});
    EXPECT_EQ(Truck().TruckIndex, 3);
    EXPECT_EQ(*Truck().GetVehicle(3), before);
}

TEST_F(TruckCommandsTest, DialogueReportsCarryTheirId) {
    world->SendCommand(TruckDialogueStartTAReportCommand(101));
    world->SendCommand(TruckDialogueEndTAReportCommand(101));
    // The id goes out as a number, without quotes, under the same property name at the start and
    // at the end of a dialogue.
    EXPECT_EQ(Tracked("TruckDialogueStart"), (std::vector<std::string>{R"({"dialogueID":101})"}));
    EXPECT_EQ(Tracked("TruckDialogueEnd"), (std::vector<std::string>{R"({"dialogueID":101})"}));
}

}  // namespace
