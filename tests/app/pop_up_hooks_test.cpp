// What the hall's pop-up scheduler asks of the other features after a real
// start-up: each hook answers what the feature's own query answers, each
// open hook opens the feature's real panel, and on a hall entry the
// scheduler pops an offer at its unlock level and, back from a won level,
// opens the refit panel by itself. Every hall entry refreshes the newbie
// pack, runs the check and then the win streak's; pop-ups come one at a
// time: a boss level's banner before a feature's unlock, the streak's reward
// over its tower, and the refit panel only after the pop-ups that lead to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/user_model.h"
#include "config/win_streak_config.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "hall/guide_manager.h"
#include "hall/guide_model.h"
#include "hall/newbie_pack.h"
#include "hall/nuts_treasure_panel.h"
#include "hall/pop_panel_schedule.h"
#include "hall/rate_us.h"
#include "hall/remove_ads.h"
#include "liveops/nuts_treasure_model.h"
#include "liveops/win_streak_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_queries.h"
#include "tests/app/start_up_fixture.h"
#include "ui/ui_root.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::UIKit;
using cfg::UnlockType;

// 2026-03-04 10:00 UTC, a Wednesday: the weekly treasure's window is open.
constexpr int64_t kWednesdayMillis = 1772618400LL * 1000;

class PopUpHooksFixture : public HallPlayerFixture {
public:
    void SetUp() override {
        HallPlayerFixture::SetUp();
        h.Clock().SetZoneRule([](int64_t) { return 0; });
        h.Clock().SetUtcMillis(kWednesdayMillis);
    }

    int UnlockLevel(UnlockType type) {
        const auto table = Game()->SendQuery(GetCurPlanTbUnLockList());
        return table ? table->DataList().at(static_cast<size_t>(type))->UnlockLevel : -1;
    }
    // The first vehicle stands in the garage already: no drive-in and no
    // arrival dialogue (whose end would leave a tutorial step pending).
    void VehicleArrived() {
        Game()->SendCommand(ClearTruckNeedEnterCommand(1));
        ASSERT_NE(Game()->GetModel<TruckModel>()->GetVehicle(1), nullptr);
        ASSERT_FALSE(Game()->GetModel<TruckModel>()->GetVehicle(1)->needEnterTruck);
    }
    void GiveTokens(int count) { Game()->GetModel<GameDataModel>()->SavePropCount(PropID::WrenchToken, count); }
    void Bought(int step) { Game()->SendCommand(CompleteCurTruckStepCommand(step, 0, 0)); }
    bool Opened(const std::string& panel, int frames = 120) {
        return StepUntil([&] { return UIKit::GetPanel(panel) != nullptr; }, frames);
    }
};

// --- Each hook against its feature

struct HookCase {
    const char* name;
    // Puts the player where the case is asked (in a free hall).
    std::function<void(PopUpHooksFixture&)> reach;
    std::function<bool()> PopUpHooks::*gate;
    // The feature's own answer.
    std::function<bool(IArchitecture&)> feature;
    bool expected;
    // The open hook to run (none: the gate alone is asked), and the panel it
    // must open when the gate passes (nothing may open otherwise).
    std::function<void(const PopUpHooks&)> open;
    const std::string* panel;
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class PopUpHookTest : public PopUpHooksFixture, public ::testing::WithParamInterface<HookCase> {};

// Puts the player `offset` levels from a feature's unlock level.
std::function<void(PopUpHooksFixture&)> AtUnlock(UnlockType type, int offset) {
    return [type, offset](PopUpHooksFixture& f) { f.At(f.UnlockLevel(type) + offset); };
}

template <typename Query>
std::function<bool(IArchitecture&)> Answer() {
    return [](IArchitecture& a) { return a.SendQuery(Query{}); };
}

const HookCase kHookCases[] = {
    {"RemoveAdsPastItsUnlock", AtUnlock(UnlockType::REMOVE_AD_POP, 1),
     &PopUpHooks::canShowRemoveAd, Answer<IsCanShowRemoveADPanelQuery>(), true,
     [](const PopUpHooks& hooks) { hooks.openRemoveAd(); }, &TemplateRes::REMOVE_ADS_PANEL},
    {"RemoveAdsAtItsUnlockLevel", AtUnlock(UnlockType::REMOVE_AD_POP, 0),
     &PopUpHooks::canShowRemoveAd, Answer<IsCanShowRemoveADPanelQuery>(), false,
     [](const PopUpHooks& hooks) { hooks.openRemoveAd(); }, &TemplateRes::REMOVE_ADS_PANEL},
    {"WeeklyTreasureInItsWindow", AtUnlock(UnlockType::NUTS_TREASURE, 0),
     &PopUpHooks::canShowNutsTreasure, Answer<IsCanShowNutsTreasureQuery>(), true,
     [](const PopUpHooks& hooks) { hooks.openNutsTreasure(); }, &TemplateRes::NUTS_TREASURE_PANEL},
    {"WeeklyTreasureBelowItsUnlock", AtUnlock(UnlockType::NUTS_TREASURE, -1),
     &PopUpHooks::canShowNutsTreasure, Answer<IsCanShowNutsTreasureQuery>(), false,
     [](const PopUpHooks& hooks) { hooks.openNutsTreasure(); }, &TemplateRes::NUTS_TREASURE_PANEL},
    // The newbie pack's gate never opens in this game.
    {"NewbiePack", [](PopUpHooksFixture&) {}, &PopUpHooks::canShowNewbiePack, Answer<IsCanShowNewbiePackQuery>(), false,
     [](const PopUpHooks& hooks) { hooks.openNewbiePack(); }, &TemplateRes::NEWBIE_PACK_PANEL},
    // Rate-us on the day its unlock level is played; its panel opens
    // through the scheduler's unlock open.
    {"RateUsAtItsUnlockLevel", AtUnlock(UnlockType::RATE_US, 0),
     &PopUpHooks::canPopRatePanel, Answer<CheckIfPopRatePanelQuery>(), true,
     [](const PopUpHooks& hooks) { hooks.openUnlockPanel(UnlockType::RATE_US, nullptr); }, &TemplateRes::RATE_US_PANEL},
    {"RateUsPastItsUnlockLevel", AtUnlock(UnlockType::RATE_US, 1),
     &PopUpHooks::canPopRatePanel, Answer<CheckIfPopRatePanelQuery>(), false, nullptr, nullptr},
    {"RefitWithTokensForAStep", [](PopUpHooksFixture& f) { f.GiveTokens(100000); },
     &PopUpHooks::haveStepCanRefit, Answer<TruckDataQueryIsHaveStepCanRefitQuery>(), true,
     [](const PopUpHooks& hooks) { hooks.openRefit(500); }, &TemplateRes::TRUCK_REFIT_PANEL},
    // Past the free first step, no token pays for the next one.
    {"RefitWithoutTokens",
     [](PopUpHooksFixture& f) {
         f.Bought(1);
         f.GiveTokens(0);
     },
     &PopUpHooks::haveStepCanRefit, Answer<TruckDataQueryIsHaveStepCanRefitQuery>(), false, nullptr, nullptr},
    {"GarageMainPanelInTheHall", [](PopUpHooksFixture&) {}, &PopUpHooks::truckMainPanelOpen,
     [](IArchitecture&) { return UIKit::GetPanel(TemplateRes::TRUCK_MAIN_PANEL) != nullptr; }, true, nullptr, nullptr},
    {"NoBossLevelInTheHall", [](PopUpHooksFixture&) {}, &PopUpHooks::bossLevelPlaying,
     [](IArchitecture&) { return UIKit::GetPanel(TemplateRes::GAMING_PANEL) != nullptr; }, false, nullptr, nullptr},
};

TEST_P(PopUpHookTest, AnswersWhatItsFeatureAnswersAndOpensItsPanel) {
    const HookCase& c = GetParam();
    PlayerAt(1);
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    c.reach(*this);

    const PopUpHooks& hooks = PopUpHooks::Current();
    ASSERT_TRUE(hooks.*c.gate) << "the hook was never installed";
    EXPECT_EQ((hooks.*c.gate)(), c.feature(*Game()));
    EXPECT_EQ((hooks.*c.gate)(), c.expected);
    if (!c.open) return;
    c.open(hooks);
    EXPECT_EQ(Opened(*c.panel), c.expected) << *c.panel;
}

INSTANTIATE_TEST_SUITE_P(Hooks, PopUpHookTest, ::testing::ValuesIn(kHookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Where a delayed open waits, and the boss-level wait

// The first level up to 60 the plan marks as a boss level; 0 for none.
int FirstBossLevel(IArchitecture& game) {
    for (int level = 2; level <= 60; ++level)
        if (game.SendQuery(IsDifficultLevelQuery(level))) return level;
    return 0;
}

TEST_F(PopUpHooksFixture, DelayedOpensWaitOnTheBossLevelsPlayingScreenElseThePanelLayer) {
    const int boss = FirstBossLevel(*Game());
    ASSERT_NE(boss, 0) << "the plan has a boss level";
    PlayerAt(boss);
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    const PopUpHooks& hooks = PopUpHooks::Current();
    ASSERT_TRUE(hooks.delayAnchor && hooks.bossLevelPlaying);
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(hooks.delayAnchor(), root->LevelContainer(Tavol::Framework::UILevel::Panel)) << "no level runs in the hall";
    EXPECT_FALSE(hooks.bossLevelPlaying());

    ASSERT_TRUE(TapPlay());
    ASSERT_TRUE(StepUntil([this] { return PlayingScreen() != nullptr; }, 600));
    EXPECT_EQ(hooks.delayAnchor(), &PlayingScreen()->GetGameObject());
    EXPECT_TRUE(hooks.bossLevelPlaying());
}

// --- Through the real scheduler on a hall entry

struct HallOfferCase {
    const char* name;
    UnlockType type;
    const std::string* panel;
};

void PrintTo(const HallOfferCase& c, std::ostream* os) { *os << c.name; }

class HallOfferTest : public PopUpHooksFixture, public ::testing::WithParamInterface<HallOfferCase> {};

const HallOfferCase kHallOfferCases[] = {
    {"WeeklyTreasure", UnlockType::NUTS_TREASURE, &TemplateRes::NUTS_TREASURE_PANEL},
    {"RemoveAds", UnlockType::REMOVE_AD_POP, &TemplateRes::REMOVE_ADS_PANEL},
    // The player is asked for a rating the first time the hall is entered
    // at its level.
    {"RateUs", UnlockType::RATE_US, &TemplateRes::RATE_US_PANEL},
};

TEST_P(HallOfferTest, PopsOnTheFirstHallEntryAtItsUnlockLevel) {
    const HallOfferCase& c = GetParam();
    PlayerAt(UnlockLevel(c.type), static_cast<int>(c.type));
    Boot();
    ASSERT_TRUE(ReachHall());
    EXPECT_TRUE(StepUntil([&] {
        if (Tavol::Framework::UIPanel* story = UIKit::GetPanel(TemplateRes::STORY_PANEL))
            if (Engine::GameObject* skip = story->GetGameObject().Find("btn_skip");
                skip && skip->ActiveInHierarchy() && OnTop(*skip, TapPosOf(*skip)))
                h.Tap(TapPosOf(*skip));
        return UIKit::GetPanel(*c.panel) != nullptr;
    }, 60 * 20)) << "the hall never offered " << *c.panel;
    EXPECT_EQ(Game()->GetModel<UserModel>()->GetFunUnlockLevel(c.type), UnlockLevel(c.type));
    // A player closes it and the hall is free again.
    EXPECT_TRUE(FollowTheHallUntilPlayIsFree());
    EXPECT_EQ(UIKit::GetPanel(*c.panel), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Offers, HallOfferTest, ::testing::ValuesIn(kHallOfferCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Back from a won level (below level 10) the hall opens the refit panel from
// the game by itself.
TEST_F(PopUpHooksFixture, ARefitPanelOpensFromTheGameBackFromAWonLevel) {
    PlayerAt(2);
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    // The arrival dialogue left its tutorial step pending (the tutorial is
    // off here): the player is past it.
    Game()->GetModel<GuideModel>()->curGuideId.Value("");
    GiveTokens(100000);
    ASSERT_TRUE(UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL) == nullptr);
    ASSERT_TRUE(TapPlay());
    ASSERT_TRUE(StepUntil([this] { return Board() && !Board()->Logical().AllGameNail().empty(); }, 600));
    h.StepFrames(2);
    PlayToTheEnd();
    ASSERT_TRUE(Board()->IsVictory());
    ASSERT_TRUE(StepUntil([this] { return Victory() && Victory()->ctn_btn && Victory()->ctn_btn->ActiveInHierarchy(); },
                          60 * 20));
    Engine::GameObject* home = Victory()->GetGameObject().Find("ctn_top/ctn_widget/btn_home");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(StepUntil([&] {
        if (Victory() && home->ActiveInHierarchy() && OnTop(*home, TapPosOf(*home))) h.Tap(TapPosOf(*home));
        return UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL) != nullptr;
    }, 60 * 30)) << "the hall opened no refit panel" << OpenPanels();
    ASSERT_NE(MainPanel(), nullptr);
    EXPECT_EQ(MainPanel()->LastRefitPanelOpenType(), TruckRefitPanelOpenType::FromGame);
}

// --- Through the real scheduler at a level's start

// The same rows as the hall's: a feature and the panel its unlock shows.
class InLevelUnlockTest : public PopUpHooksFixture, public ::testing::WithParamInterface<HallOfferCase> {};

const HallOfferCase kInLevelUnlockCases[] = {
    {"ExtraHoleProp", UnlockType::HOLE, &TemplateRes::UNLOCK_PROP_PANEL},
    {"SymbolFeature", UnlockType::FEATURE_SYMBOL, &TemplateRes::UNLOCK_NEW_FEATURE_PANEL},
};

// The playing screen only announces that it opened; the in-level check it
// asks for must still run, so a prop or puzzle feature reached at this level
// shows over the board, is recorded once, and the level is then played.
TEST_P(InLevelUnlockTest, ShowsOverTheBoardWhenTheLevelStarts) {
    const HallOfferCase& c = GetParam();
    const int level = UnlockLevel(c.type);
    ASSERT_GT(level, 0);
    PlayerAt(level, static_cast<int>(c.type));
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    Game()->GetModel<GuideModel>()->curGuideId.Value("");
    EXPECT_EQ(UIKit::GetPanel(*c.panel), nullptr) << "not a hall pop-up";
    const int holes = Game()->GetModel<GameDataModel>()->GetPropCount(PropID::HoleId);
    ASSERT_TRUE(TapPlay());
    ASSERT_TRUE(StepUntil([this] { return PlayingScreen() != nullptr; }, 600));
    ASSERT_TRUE(Opened(*c.panel, 60 * 5)) << "the level's start showed no " << *c.panel << OpenPanels();
    EXPECT_EQ(Game()->GetModel<UserModel>()->GetFunUnlockLevel(c.type), level);
    ASSERT_TRUE(StepUntil([this] { return Board() && !Board()->Logical().AllGameNail().empty(); }, 600));
    PlayToTheEnd();  // closes the pop-up first, as a player does
    EXPECT_EQ(UIKit::GetPanel(*c.panel), nullptr);
    EXPECT_TRUE(Board()->IsVictory());
    if (c.type == UnlockType::HOLE)
        EXPECT_GT(Game()->GetModel<GameDataModel>()->GetPropCount(PropID::HoleId), holes) << "the unlocked prop's gift";
}

INSTANTIATE_TEST_SUITE_P(Unlocks, InLevelUnlockTest, ::testing::ValuesIn(kInLevelUnlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On a boss level the banner plays first and alone: a feature reached at
// this level shows once the banner has gone, never over or under it, and is
// recorded then.
TEST_F(PopUpHooksFixture, OnABossLevelAFeaturesUnlockWaitsUntilTheBannerHasGone) {
    const int boss = FirstBossLevel(*Game());
    ASSERT_NE(boss, 0) << "the plan has a boss level";
    PlayerAt(boss, static_cast<int>(UnlockType::HOLE));
    VehicleArrived();
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    ASSERT_TRUE(TapPlay());
    ASSERT_TRUE(StepUntil([this] { return PlayingScreen() != nullptr; }, 600));
    bool bannerSeen = false, together = false, unlockFirst = false;
    auto unlock = [] { return UIKit::GetPanel(TemplateRes::UNLOCK_PROP_PANEL); };
    ASSERT_TRUE(StepUntil([&] {
        const bool banner = UIKit::GetPanel(TemplateRes::BOSS_LEVEL_PANEL) != nullptr;
        bannerSeen = bannerSeen || banner;
        together = together || (banner && unlock());
        unlockFirst = unlockFirst || (unlock() && !bannerSeen);
        return unlock() != nullptr;
    }, 60 * 10)) << "the extra hole's unlock never showed" << OpenPanels();
    EXPECT_TRUE(bannerSeen);
    EXPECT_FALSE(unlockFirst) << "the unlock opened before the banner";
    EXPECT_FALSE(together) << "the banner and the unlock were open at once";
    EXPECT_EQ(Game()->GetModel<UserModel>()->GetFunUnlockLevel(UnlockType::HOLE), boss);
}

// --- Every hall entry

// The garage's main panel is the hall: entering it at start-up, and again
// back from a won level, refreshes the newbie pack, runs the pop-up check and
// then the win streak's, in that order.
TEST_F(PopUpHooksFixture, EveryHallEntryRefreshesTheNewbiePackThenChecksPopUpsThenTheWinStreak) {
    PlayerAt(2);
    VehicleArrived();
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    const std::vector<std::string> entry = {"command RefreshNewbiePackStateCommand", "command CheckPopPanelInHallCommand",
                                            "command CheckIfOpenWinStreakCommand"};
    EXPECT_TRUE(InOrder(trace, entry));
    ASSERT_TRUE(WinALevel());
    const auto victory = std::find(trace.begin(), trace.end(), "command GameVictoryCommand");
    ASSERT_NE(victory, trace.end());
    EXPECT_TRUE(InOrder(std::vector<std::string>(victory, trace.end()), entry)) << "back from the level";
}

// A returning player whose streak period runs and who has reached the first
// box: the hall entry grants it and opens the tower, and the box's reward
// pop-up comes over the tower, where the player collects it.
TEST_F(PopUpHooksFixture, AReachedStreakBoxsRewardPopsUpOverTheTowerAndIsCollectedThere) {
    PlayerAt(UnlockLevel(UnlockType::WIN_STREAK));
    VehicleArrived();
    const auto& boxes = WinStreakConfig::GetWinStreakConfig();
    ASSERT_FALSE(boxes.empty());
    const auto& [streak, box] = *boxes.begin();
    WinStreakModel* model = Game()->GetModel<WinStreakModel>();
    model->WinStreakActivityEnable.Value(true);
    model->EndTime.Value(kWednesdayMillis / 1000 + 24 * 3600);
    model->WinStreakLevelCount.Value(streak);
    GameDataModel* data = Game()->GetModel<GameDataModel>();
    std::map<int, int> expected;
    for (const AwardPropInfo& award : box.AwardProps) expected[award.Id] = data->GetPropCount(award.Id) + award.Num;

    Boot();
    ASSERT_TRUE(ReachHall());
    auto tower = [] { return UIKit::GetPanel(TemplateRes::WIN_STREAK_PANEL); };
    auto reward = [] { return UIKit::GetPanel(TemplateRes::GAIN_REWARD_PANEL); };
    ASSERT_TRUE(StepUntil([&] { return tower() && reward(); }, 60 * 10)) << "no tower with its reward" << OpenPanels();
    Engine::GameObject* collect = reward()->GetGameObject().Find("Frame/Collect");
    ASSERT_NE(collect, nullptr);
    ASSERT_TRUE(TapWhenFree(*collect, 60 * 3));
    EXPECT_TRUE(StepUntil([&] { return reward() == nullptr; }, 120));
    EXPECT_NE(tower(), nullptr) << "the tower stays open under its reward";
    h.StepSeconds(1.0);
    for (const auto& [id, count] : expected) EXPECT_EQ(data->GetPropCount(id), count) << "item " << id << ", granted once";
}

// --- The refit panel after a pop-up

struct RefitAfterCase {
    const char* name;
    UnlockType type;
    const std::string* panel;
    bool refitFollows;
};

void PrintTo(const RefitAfterCase& c, std::ostream* os) { *os << c.name; }

class RefitAfterPopUpTest : public PopUpHooksFixture, public ::testing::WithParamInterface<RefitAfterCase> {};

// A player who can pay a step closes a feature's first showing in the hall:
// only the 7-day reward and rate-us lead on to the refit panel.
const RefitAfterCase kRefitAfterCases[] = {
    {"DayReward", UnlockType::DAY_REWARD, &TemplateRes::DAY_REWARD_PANEL, true},
    {"RateUs", UnlockType::RATE_US, &TemplateRes::RATE_US_PANEL, true},
    {"Spin", UnlockType::SPIN, &TemplateRes::SPIN_PANEL, false},
    {"RemoveAds", UnlockType::REMOVE_AD_POP, &TemplateRes::REMOVE_ADS_PANEL, false},
};

TEST_P(RefitAfterPopUpTest, OnlyTheDailyRewardAndRateUsLeadOnToTheRefitPanel) {
    const RefitAfterCase& c = GetParam();
    PlayerAt(UnlockLevel(c.type), static_cast<int>(c.type));
    VehicleArrived();
    GiveTokens(100000);
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(Opened(*c.panel, 60 * 10)) << "the hall never showed " << *c.panel << OpenPanels();
    Engine::GameObject* close = OpenFeaturePopUpClose();
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(TapWhenFree(*close));
    ASSERT_TRUE(StepUntil([&] { return UIKit::GetPanel(*c.panel) == nullptr; }, 120)) << "the close button kept it open";
    const bool refit = StepUntil([] { return UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL) != nullptr; }, 60 * 2);
    EXPECT_EQ(refit, c.refitFollows) << OpenPanels();
}

INSTANTIATE_TEST_SUITE_P(PopUps, RefitAfterPopUpTest, ::testing::ValuesIn(kRefitAfterCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
