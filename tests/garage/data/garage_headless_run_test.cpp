// A whole vehicle played headless on the shipped tables: a player with enough
// wrench tokens buys every step of vehicle 1 group by group, as the refit and
// choice panels do, the progress reads back equal after the architecture
// starts again over the same store file, and the hand-over moves to vehicle 2.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/kv_store.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// The order matters: StoredKeys returns its values in this order, and two snapshots are compared
// position by position.
const std::string_view kKeys[] = {TruckConst::TruckIndex, TruckConst::IsTruckTransiting,
                                  TruckConst::TruckPerVehicleDatasDic, TruckConst::TruckAssetUrlDic,
                                  TruckConst::MaxRefitStepValue};

class GarageHeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both tables are process-wide and must be loaded before Start, because the models created
        // there work on them.
        StoryFunc::instance().RefreshConfigData();
        TruckFunc::Instance()->RefreshConfigData();
        Start();
    }
    // The architecture goes, the store file is closed and opened again, and a
    // new architecture loads its models from it.
    void Start() {
        world.reset();
        // Open runs as an argument, before the outer SetPrefs call. Without this line the old
        // store would still be in place while the same file is opened a second time.
        Engine::SetPrefs(nullptr);
        Engine::SetPrefs(Engine::KeyValueStore::Open(harness.DataDir() / "prefs.db"));
        world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
            auto profile = std::make_shared<PuzzlePlayerProfile>();
            profile->userGroupIndex = [] { return 1; };
            Tavol::Common::PuzzlePlayerProfile::Install(&w, profile);
            w.With<GameDataModel>().With<TruckModel>();
        });
        // The subscription belongs to one world, so it is made anew on each start. The list it
        // fills is a member of the fixture and is not cleared here, so it gathers steps across
        // restarts.
        completed = world->RegisterEvent<TruckStepCompleteEvent>(
            [this](const TruckStepCompleteEvent& e) { heard.push_back(e.stepIndex); });
    }
    TruckModel& Truck() { return world->Model<TruckModel>(); }
    int Tokens() { return world->SendQuery(GetWrenchTokenCountQuery{}); }
    // The option a player picks: the last one offered, and 0.6 on the lift.
    static std::pair<int, int> Pick(const TruckStepConfigData& step) {
        // Returns the option index and the custom value. A multiple model step counts its models,
        // the other choice steps count their choice list: eight choices give option 7. The height
        // is a whole number of thousandths, so 0.6 becomes 600. A step without a choice gives 0
        // and 0.
        switch (static_cast<TruckStepType>(step.type)) {
            case TruckStepType::ModelInstallationMultiple: return {static_cast<int>(step.relateModel.size()) - 1, 0};
            case TruckStepType::ChangeHeight: return {0, 600};
            default: return {IsChoiceStepType(step.type) ? static_cast<int>(step.choice.size()) - 1 : 0, 0};
        }
    }
    std::vector<std::string> StoredKeys() {
        std::vector<std::string> stored;
        for (std::string_view key : kKeys) {
            // The type is asked first because a missing key must differ from a stored 0 or an
            // empty string; it shows up as "<absent>".
            switch (Engine::Prefs().TypeOf(key)) {
                case Engine::KeyValueStore::Type::Int: stored.push_back(std::to_string(Engine::Prefs().GetInt(key))); break;
                case Engine::KeyValueStore::Type::String: stored.push_back(Engine::Prefs().GetString(key)); break;
                default: stored.push_back("<absent>");
            }
        }
        return stored;
    }

    // Members are destroyed in reverse order, so the subscription and the world go before the
    // harness, whose data directory holds the store file.
    Tavol::Testing::Harness harness;
    std::unique_ptr<GarageTesting::World> world;
    Tavol::Framework::UnRegisterHandle completed;
    std::vector<int> heard;
};

TEST_F(GarageHeadlessRunTest, VehicleOneIsBoughtStoredReloadedAndHandedOver) {
    TruckFunc& func = *TruckFunc::Instance();
    ASSERT_EQ(func.GetTotalTruckCount(), 2);
    const int price = func.GetTotalNeedWrenchByTruckId(1);
    // Seven tokens more than the whole vehicle costs, so the balance at the end shows that each
    // step was charged exactly once.
    world->SendCommand(IncreasePropCountCommand(PropID::WrenchToken, price + 7, PropProduceType::GameVictoryNormal));

    std::vector<std::vector<int>> groupsSeen;
    // The guard stops the loop after 20 rounds. If a purchase were refused, the same group would
    // come back for good; this way the checks below fail instead of the test hanging.
    for (int guard = 0; guard < 20 && !world->SendQuery(TruckDataQueryIsCurTruckIsAllStepRefitCompleted{}); ++guard) {
        const std::vector<int> group = GetCurRefitGroup(*world, false);
        ASSERT_FALSE(group.empty());
        // A group that is returned twice in a row is noted once, so the list can be compared with
        // the groups of the table.
        if (groupsSeen.empty() || groupsSeen.back() != group) groupsSeen.push_back(group);
        for (int id : group) {
            // A group may still list steps that are already bought; buying one again would be
            // refused, so it is passed over.
            if (world->SendQuery(TruckDataQueryCheckCurStepIndexIsComplete(id))) continue;
            const auto [option, value] = Pick(func.GetTruckStepConfigData(1, id));
            world->SendCommand(CompleteCurTruckStepCommand(id, option, value));
            // The purchase alone leaves the row's animation flag unset. The flag is part of the
            // stored record, so it takes part in the comparison after the restart.
            world->SendCommand(SetStepIsUiAnimFinishedCommand(id, true));
        }
    }
    EXPECT_EQ(groupsSeen, func.GetTruckRefitStepListsByTruckId(1));
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Tokens(), 7);
    EXPECT_EQ(world->SendQuery(TruckDataQueryGetTruckCurTruckCompleteStepPercent{}), 100);
    // The value is vehicle times 10000 plus step times 100 plus option: 1 * 10000 + 8 * 100 + 0 =
    // 10800.
    EXPECT_EQ(Truck().maxRefitStepValue->Value(), 10800);
    const TruckPerVehicleData& record = *Truck().GetVehicle(1);
    EXPECT_EQ(record.truckPerStepDatasDic.Find(5)->selectIndex, 7);   // the eighth decal
    EXPECT_EQ(record.truckPerStepDatasDic.Find(7)->customValue, 600);  // the lift
    EXPECT_EQ(record.truckPerStepDatasDic.back().first, 8);

    // Everything the run stored reads back equal, and saving it again changes no byte.
    const std::vector<std::string> stored = StoredKeys();
    // A copy is needed here, since Start destroys the model that owns the map.
    const TruckVehicleMap vehicles = Truck().TruckPerVehicleDatasDic;
    Start();
    EXPECT_EQ(Truck().TruckPerVehicleDatasDic, vehicles);
    EXPECT_EQ(Truck().maxRefitStepValue->Value(), 10800);
    EXPECT_EQ(Tokens(), 7);
    Truck().Save();
    // Compares the raw stored text as well as the parsed values, so a change in field order or
    // number format between loading and saving would be noticed.
    EXPECT_EQ(StoredKeys(), stored);

    // The hand-over: delivery done, next vehicle accepted, vehicle 2 current.
    EXPECT_FALSE(world->SendQuery(TruckDataQueryIsLastTruck{}));
    world->SendCommand(StartConvertTruckOldToNewCommand{});
    EXPECT_TRUE(world->SendQuery(TruckDataQueryIsTruckTransiting{}));
    Start();  // the app may be closed while the next vehicle waits
    EXPECT_TRUE(world->SendQuery(TruckDataQueryIsTruckTransiting{}));
    // The order follows the game: the new vehicle is accepted, the transit flag is cleared, and
    // after that the index moves on. Moving on also marks vehicle 2 as still to drive in, which
    // the query below reads.
    world->SendCommand(TruckNewVehicleDoItCommand{});
    world->SendCommand(SetIsTruckTransitingCommand(false));
    world->SendCommand(AddTruckIndexCommand{});
    EXPECT_EQ(world->SendQuery(GetCurTruckIndexQuery{}), 2);
    EXPECT_TRUE(world->SendQuery(TruckDataQueryNeedEnterTruck(2)));
    world->SendCommand(ClearTruckNeedEnterCommand(2));

    // The second restart of the hand-over proves that the new index, the cleared transit flag and
    // the cleared drive-in mark were all written to the store and not just held in memory.
    Start();
    EXPECT_EQ(world->SendQuery(GetCurTruckIndexQuery{}), 2);
    EXPECT_FALSE(world->SendQuery(TruckDataQueryIsTruckTransiting{}));
    EXPECT_FALSE(world->SendQuery(TruckDataQueryNeedEnterTruck(2)));
    EXPECT_EQ(GetCurRefitGroup(*world, false), func.GetTruckRefitStepListsByTruckId(2).front());
    EXPECT_EQ(world->SendQuery(TruckDataQueryGetTruckListItemState(1)), VehicleItemState::Completed);
    EXPECT_EQ(world->SendQuery(TruckDataQueryGetTruckCurTruckCompleteStepCount{}), 0);
    // This count runs over all vehicles, so the eight steps of vehicle 1 remain, while the count
    // for the current vehicle above starts again at 0.
    EXPECT_EQ(world->SendQuery(TruckDataQueryGetAllTruckCompleteStepCount{}), 8);
    EXPECT_TRUE(world->SendQuery(TruckDataQueryIsLastTruck{}));
}

}  // namespace
