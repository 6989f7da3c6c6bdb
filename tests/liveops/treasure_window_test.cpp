// The weekly treasure's window on the stepped clock: open from Monday 12:00
// to the end of Sunday, closed and started afresh at Monday 00:00; and a
// stored state written for another number of items.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/kv_store.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/nuts_treasure_model.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// 2026-01-05 is a Monday; the test clock runs in UTC.
constexpr int64_t kMonday = 1767571200000LL;
constexpr int64_t kHour = 3600LL * 1000;
constexpr int64_t kSecond = 1000;

struct WindowCase {
    const char* name;
    int64_t at;         // wall clock of the tick
    bool openBefore;    // the window's flag before the tick
    bool open;          // after the tick
    int64_t remaining;  // seconds to the coming Monday 00:00
    bool newPhase;      // the items were started afresh
};

class TreasureWindowTest : public ::testing::TestWithParam<WindowCase> {
protected:
    Tavol::Testing::Harness harness;
    std::unique_ptr<GarageTesting::World> world =
        std::make_unique<GarageTesting::World>([](GarageTesting::World& w) { w.With<NutsTreasureModel>(); });
};

TEST_P(TreasureWindowTest, OpensAtMondayNoonAndClosesWithANewPhaseAtMondayMidnight) {
    const WindowCase& c = GetParam();
    NutsTreasureModel& treasure = world->Model<NutsTreasureModel>();
    treasure.NutsTreasureActivityEnable.Value(c.openBefore);
    treasure.SetTreasureItemState(TreasureIndex::Free_1, TreasureState::Purchased);
    treasure.IsCurPhasePopped.Value(true);
    harness.Clock().SetUtcMillis(c.at - 1000);
    world->SendCommand(InitNutsTreasureTimerCommand());
    harness.StepSeconds(1.0);  // the first tick, a second later: at c.at

    EXPECT_EQ(treasure.NutsTreasureActivityEnable.Value(), c.open);
    EXPECT_EQ(treasure.CurPhaseRemainingTime.Value(), c.remaining);
    const auto& states = treasure.NutsTreasureStateConfig().TreasureStatesDic;
    EXPECT_EQ(states.at(TreasureIndex::Free_1) == TreasureState::Unlock, c.newPhase);
    EXPECT_EQ(treasure.IsCurPhasePopped.Value(), !c.newPhase);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, TreasureWindowTest,
    ::testing::Values(
        WindowCase{"MondayMorningBeforeNoon", kMonday + 12 * kHour - kSecond, false, false, 7 * 86400 - 12 * 3600 + 1, false},
        WindowCase{"MondayNoon", kMonday + 12 * kHour, false, true, 7 * 86400 - 12 * 3600, false},
        WindowCase{"SundayLastSecond", kMonday + 7 * 24 * kHour - kSecond, true, true, 1, false},
        WindowCase{"NextMondayMidnight", kMonday + 7 * 24 * kHour, true, false, 7 * 86400, true},
        WindowCase{"MondayMorningAlreadyClosed", kMonday + 7 * 24 * kHour + kHour, false, false, 7 * 86400 - 3600, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TreasureStoredStateTest, AStateWrittenForFourItemsIsRebuiltToFiveKeepingTheFour) {
    Tavol::Testing::Harness harness;
    Engine::Prefs().SetString(
        NutsTreasureModel::NUTS_TREASURE_STORAGE_CONFIG,
        R"({"TreasureNumber":4,"TreasureStatesDic":{"Free_1":2,"Cost_1":2,"Free_2":1,"Cost_2":0}})");
    GarageTesting::World world([](GarageTesting::World& w) { w.With<NutsTreasureModel>(); });
    const NutsTreasureStorageConfig& config = world.Model<NutsTreasureModel>().NutsTreasureStateConfig();
    EXPECT_EQ(config.TreasureNumber, 5);
    EXPECT_EQ(config.ToJson(), R"({"TreasureNumber":5,"TreasureStatesDic":{"Free_1":2,"Cost_1":2,"Free_2":1,"Cost_2":0,"Free_3":0}})");
    EXPECT_EQ(Engine::Prefs().GetString(NutsTreasureModel::NUTS_TREASURE_STORAGE_CONFIG, ""), config.ToJson());
}

}  // namespace
