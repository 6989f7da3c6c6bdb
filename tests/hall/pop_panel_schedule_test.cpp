// The pop-up scheduler: which rows each check walks, the order of its steps,
// the unlock it records, the daily gates, and the delayed open of a boss level.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "hall/guide_model.h"
#include "hall/pop_panel_schedule.h"
#include "liveops/free_pack_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "services/report_model.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;
using cfg::UnlockPos;
using cfg::UnlockType;

std::shared_ptr<const cfg::TbUnlock> Row(UnlockType type, int level, UnlockPos pos, int order) {
    return std::make_shared<const cfg::TbUnlock>(nlohmann::json{{"key", static_cast<int>(type)},
                                                                {"unlock_type", static_cast<int>(type)},
                                                                {"unlock_level", level},
                                                                {"unlock_pos", static_cast<int>(pos)},
                                                                {"order", order}});
}

class PopPanelScheduleTest : public ::testing::Test {
protected:
    PopPanelScheduleTest() {
        PopUpHooks hooks;
        hooks.unlockRows = [this] { return rows; };
        hooks.funUnlockLevel = [this](UnlockType t) {
            auto it = recorded.find(t);
            return it == recorded.end() ? -1 : it->second;
        };
        hooks.setFunUnlock = [this](UnlockType t, int level) { recorded[t] = level; };
        hooks.openUnlockPanel = [this](UnlockType t, std::function<void()> next) {
            opened.push_back("unlock " + std::to_string(static_cast<int>(t)));
            onClose[t] = std::move(next);
        };
        hooks.openFreePack = [this] { opened.push_back("free pack"); };
        hooks.openNewbiePack = [this] { opened.push_back("newbie"); };
        hooks.canShowNewbiePack = [] { return true; };
        hooks.openRemoveAd = [this] { opened.push_back("remove ads"); };
        hooks.canShowRemoveAd = [] { return true; };
        hooks.openRefit = [this](int delay) { opened.push_back("refit " + std::to_string(delay)); };
        hooks.truckMainPanelOpen = [] { return true; };
        hooks.bossLevelPlaying = [this] { return boss; };
        hooks.delayAnchor = [this] { return anchor; };
        PopUpHooks::Install(std::move(hooks));
        Level().SetLevelNum(10);
    }
    ~PopPanelScheduleTest() override { PopUpHooks::Install({}); }

    LevelModel& Level() { return world.Model<LevelModel>(); }
    std::vector<std::string> Hall() {
        opened.clear();
        world.SendCommand(CheckPopPanelInHallCommand());
        return opened;
    }
    std::vector<std::string> Gaming() {
        opened.clear();
        world.SendCommand(CheckPopPanelInGamingCommand());
        return opened;
    }
    void MakeRemoveAdsDue() { world.Model<ReportModel>().watchInterstitialAdToday.Value(3); }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) {
        w.With<LevelModel>().With<GameDataModel>().With<FreePackModel>().With<GuideModel>();
        w.With<NutsPassModel>().With<NewbieModel>().With<NutsTreasureModel>().With<ReportModel>();
    }};
    std::vector<std::shared_ptr<const cfg::TbUnlock>> rows;
    std::map<UnlockType, int> recorded;
    std::map<UnlockType, std::function<void()>> onClose;  // what an unlock's panel runs when it closes
    std::vector<std::string> opened;
    bool boss = false;
    Engine::GameObject* anchor = nullptr;
};

TEST_F(PopPanelScheduleTest, EachCheckWalksItsOwnRowsInOrderAndRecordsTheCurrentLevel) {
    const std::string spin = "unlock 1", hole = "unlock 3", hammer = "unlock 4", toolbox = "unlock 5",
                      symbol = "unlock 6";
    rows = {Row(UnlockType::DAY_REWARD, 1, UnlockPos::IN_GAME_AND_HALL, 0),  // order 0: never
            Row(UnlockType::SPIN, 2, UnlockPos::CLOSE, 1),                    // closed: never
            Row(UnlockType::HOLE, 8, UnlockPos::IN_HALL, 5),
            Row(UnlockType::HAMMER, 8, UnlockPos::IN_GAMING, 5),
            Row(UnlockType::TOOLBOX, 8, UnlockPos::IN_GAME_AND_HALL, 3),
            Row(UnlockType::FEATURE_SYMBOL, 8, UnlockPos::IN_GAME_AND_HALL, 5),  // after HOLE: table order
            Row(UnlockType::BANNER, 9, UnlockPos::IN_GAME_AND_HALL, 9),
            Row(UnlockType::WIN_STREAK, 30, UnlockPos::IN_GAME_AND_HALL, 2)};  // not reached
    Level().SetLevelNum(12);
    struct Step {
        bool hall;
        std::vector<std::string> opens;
    };
    const Step steps[] = {
        {false, {toolbox}},  // lowest order of the level start's rows
        {false, {hammer}},   // IN_GAMING rows only at a level start
        {true, {hole}},      // then the hall: equal orders keep table order
        {true, {symbol}},
        {true, {}},          // a type with no panel still ends the check
        {false, {}},         // nothing left to pop in a level
        {true, {}},
    };
    for (const Step& s : steps) EXPECT_EQ(s.hall ? Hall() : Gaming(), s.opens);
    EXPECT_EQ(recorded.count(UnlockType::DAY_REWARD), 0u);
    EXPECT_EQ(recorded.count(UnlockType::SPIN), 0u);
    EXPECT_EQ(recorded.count(UnlockType::WIN_STREAK), 0u);
    EXPECT_EQ(recorded.at(UnlockType::TOOLBOX), 12);  // the level it popped at, not its unlock level
    EXPECT_EQ(recorded.at(UnlockType::BANNER), 12);
}

TEST_F(PopPanelScheduleTest, OnlyTheHallShowsAgainAFeatureRecordedBelowItsUnlockLevel) {
    rows = {Row(UnlockType::HOLE, 8, UnlockPos::IN_GAME_AND_HALL, 1)};
    recorded[UnlockType::HOLE] = 5;
    EXPECT_EQ(Gaming(), std::vector<std::string>{});
    EXPECT_EQ(Hall(), std::vector<std::string>{"unlock 3"});
    EXPECT_EQ(recorded.at(UnlockType::HOLE), 10);
}

TEST_F(PopPanelScheduleTest, TheHallStepsComeInTheirFixedOrder) {
    GameDataModel& data = world.Model<GameDataModel>();
    FreePackModel& pack = world.Model<FreePackModel>();
    rows = {Row(UnlockType::HOLE, 8, UnlockPos::IN_HALL, 1), Row(UnlockType::REMOVE_AD_POP, 99, UnlockPos::IN_HALL, 2)};
    MakeRemoveAdsDue();
    data.IsNeedDefaultPanelPop = true;

    world.Model<GuideModel>().curGuideId.Value("guide_1");
    EXPECT_EQ(Hall(), std::vector<std::string>{});  // a tutorial step blocks everything
    EXPECT_FALSE(data.IsNeedDefaultPanelPop);
    world.Model<GuideModel>().curGuideId.Value("");

    pack.FreePackActivityEnable.Value(true);
    data.SavePropCount(1002, 0);
    EXPECT_EQ(Hall(), std::vector<std::string>{"free pack"});  // out of hearts: every check, uncounted
    EXPECT_EQ(Hall(), std::vector<std::string>{"free pack"});
    data.SavePropCount(1002, 3);
    EXPECT_EQ(Hall(), std::vector<std::string>{"free pack"});  // once a run
    EXPECT_EQ(pack.PopCountPerLoginGame, 1);
    EXPECT_EQ(Hall(), std::vector<std::string>{"unlock 3"});
    EXPECT_EQ(Hall(), std::vector<std::string>{"remove ads"});  // no boss level: at once
    EXPECT_EQ(world.Model<ReportModel>().removeAdPanelPopCountToday.Value(), 1);

    data.IsNeedDefaultPanelPop = true;
    EXPECT_EQ(Hall(), std::vector<std::string>{"refit 1000"});
    EXPECT_FALSE(data.IsNeedDefaultPanelPop);
    EXPECT_EQ(Hall(), std::vector<std::string>{});
}

// Of the unlocks with a panel of their own, only the 7-day reward and rate-us
// lead on to the refit panel when they close (and only when a step can be
// paid); a prop or puzzle feature's unlock, the spin wheel and the
// remove-ads offer close to nothing more.
TEST_F(PopPanelScheduleTest, OnlyTheDailyRewardAndRateUsCloseIntoTheRefitPanel) {
    bool canPay = true;
    PopUpHooks hooks = PopUpHooks::Current();
    hooks.haveStepCanRefit = [&canPay] { return canPay; };
    PopUpHooks::Install(std::move(hooks));
    const struct {
        UnlockType type;
        bool refit;
    } cases[] = {
        {UnlockType::DAY_REWARD, true},      {UnlockType::RATE_US, true},         {UnlockType::SPIN, false},
        {UnlockType::HOLE, false},           {UnlockType::HAMMER, false},         {UnlockType::TOOLBOX, false},
        {UnlockType::FEATURE_SYMBOL, false}, {UnlockType::FEATURE_LIMIT_TIME, false},
        {UnlockType::REMOVE_AD_POP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cfg::EnumText(c.type));
        for (bool pay : {true, false}) {
            canPay = pay;
            onClose.clear();
            world.SendCommand(PopPanelCommand(c.type));
            ASSERT_TRUE(onClose.count(c.type)) << "its panel did not open";
            opened.clear();
            if (onClose[c.type]) onClose[c.type]();
            EXPECT_EQ(opened, c.refit && pay ? std::vector<std::string>{"refit 500"} : std::vector<std::string>{});
        }
    }
}

TEST_F(PopPanelScheduleTest, ANewbieUnlockUsesUpTheDaysPopUp) {
    rows = {Row(UnlockType::NEWBIE_PACK, 5, UnlockPos::IN_HALL, 1)};
    Level().TodayGameVictoryCount.Value(5);
    EXPECT_EQ(Hall(), std::vector<std::string>{"newbie"});
    EXPECT_EQ(world.Model<NewbieModel>().PopCountPerDay.Value(), 1);
    EXPECT_FALSE(world.SendQuery(IsCanPopDailyPanelQuery(UnlockType::NEWBIE_PACK)));
    EXPECT_EQ(Hall(), std::vector<std::string>{});
}

TEST_F(PopPanelScheduleTest, ABossLevelsDailyPopUpWaitsOnItsScreenAndOpensOnce) {
    rows = {Row(UnlockType::REMOVE_AD_POP, 99, UnlockPos::IN_GAME_AND_HALL, 1)};
    MakeRemoveAdsDue();
    boss = true;
    Engine::GameObject* screen = Engine::GameObject::Create("GamingPanel");
    anchor = screen;

    EXPECT_EQ(Gaming(), std::vector<std::string>{});
    EXPECT_TRUE(IsDelayedPopUpPending());
    EXPECT_EQ(Hall(), std::vector<std::string>{});  // a second check opens nothing meanwhile
    harness.StepSeconds(3.6);
    EXPECT_EQ(opened, std::vector<std::string>{"remove ads"});
    EXPECT_FALSE(IsDelayedPopUpPending());
    EXPECT_EQ(world.Model<ReportModel>().removeAdPanelPopCountToday.Value(), 1);

    // The gate is asked again after the wait: bought or shown meanwhile, nothing opens.
    world.Model<ReportModel>().removeAdPanelPopCountToday.Value(0);
    EXPECT_EQ(Gaming(), std::vector<std::string>{});
    world.Model<ReportModel>().removeAdPanelPopCountToday.Value(1);
    harness.StepSeconds(3.6);
    EXPECT_EQ(opened, std::vector<std::string>{});

    // The level ends during the wait: its screen goes, and the open with it.
    world.Model<ReportModel>().removeAdPanelPopCountToday.Value(0);
    EXPECT_EQ(Gaming(), std::vector<std::string>{});
    Engine::Destroy(screen);
    anchor = nullptr;
    harness.StepFrames(1);
    EXPECT_FALSE(IsDelayedPopUpPending());
    harness.StepSeconds(3.6);
    EXPECT_EQ(opened, std::vector<std::string>{});
}

// A feature's unlock at a boss level's start waits like a daily pop-up, so
// the boss banner plays first. It is recorded when it shows: a level left
// during the wait shows it at the next start.
TEST_F(PopPanelScheduleTest, ABossLevelsUnlockWaitsOnItsScreenAndIsRecordedWhenItShows) {
    const std::string hammer = "unlock 4";
    rows = {Row(UnlockType::HAMMER, 5, UnlockPos::IN_GAMING, 1)};
    boss = true;
    Engine::GameObject* screen = Engine::GameObject::Create("GamingPanel");
    anchor = screen;

    EXPECT_EQ(Gaming(), std::vector<std::string>{});
    Engine::Destroy(screen);  // the player leaves the level during the wait
    anchor = nullptr;
    harness.StepSeconds(3.6);
    EXPECT_EQ(opened, std::vector<std::string>{});
    EXPECT_EQ(recorded.count(UnlockType::HAMMER), 0u) << "never shown, so not recorded";

    screen = Engine::GameObject::Create("GamingPanel");
    anchor = screen;
    EXPECT_EQ(Gaming(), std::vector<std::string>{});
    harness.StepSeconds(3.0);
    EXPECT_EQ(opened, std::vector<std::string>{}) << "still the banner's time";
    harness.StepSeconds(0.6);
    EXPECT_EQ(opened, std::vector<std::string>{hammer});
    EXPECT_EQ(recorded.at(UnlockType::HAMMER), 10);

    boss = false;  // an ordinary level shows it at once
    recorded.clear();
    EXPECT_EQ(Gaming(), std::vector<std::string>{hammer});
}

TEST_F(PopPanelScheduleTest, ThePassShowsFromItsUnlockLevelAndItsUnlockOffersOnlyTheStartPanel) {
    for (int i = 0; i <= static_cast<int>(UnlockType::NUTS_PASS); ++i)
        rows.push_back(Row(static_cast<UnlockType>(i), 1, UnlockPos::CLOSE, 0));
    rows.back() = Row(UnlockType::NUTS_PASS, 20, UnlockPos::IN_HALL, 1);
    PopUpHooks hooks = PopUpHooks::Current();
    hooks.openNutsPassStart = [this] { opened.push_back("pass start"); };
    hooks.openNutsPass = [this] { opened.push_back("pass"); };
    PopUpHooks::Install(hooks);
    NutsPassModel& pass = world.Model<NutsPassModel>();

    Level().SetLevelNum(19);
    pass.NutsPassActivityEnable.Value(true);
    EXPECT_FALSE(world.SendQuery(IsCanShowNutsPassQuery()));
    Level().SetLevelNum(20);
    EXPECT_TRUE(world.SendQuery(IsCanShowNutsPassQuery()));
    pass.NutsPassActivityEnable.Value(false);
    EXPECT_FALSE(world.SendQuery(IsCanShowNutsPassQuery()));

    EXPECT_FALSE(world.SendQuery(IsNeedOpenNutsPassStartPanelQuery()));  // not unlocked yet
    EXPECT_EQ(Hall(), std::vector<std::string>{"pass start"});
    EXPECT_EQ(pass.NutsPassPopCountPerDay.Value(), 0);  // an unlock never counts
    EXPECT_TRUE(world.SendQuery(IsNeedOpenNutsPassStartPanelQuery()));
    pass.IsCurPhasePopped.Value(true);
    EXPECT_FALSE(world.SendQuery(IsNeedOpenNutsPassStartPanelQuery()));
}

}  // namespace
