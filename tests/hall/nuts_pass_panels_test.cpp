// The season pass's panels on their real templates: the bar and the gain
// animation from the cached progress, the rows' looks and claims, collect-all,
// the purchase buttons, the unclaimed-rewards pop-up and the hall widget.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/records.h"
#include "config/table_mgr.h"
#include "engine/platform/kv_store.h"
#include "framework/architecture_locator.h"
#include "framework/timer.h"
#include "hall/nuts_pass_panel.h"
#include "hall/nuts_pass_pop_panels.h"
#include "hall/pop_panel_schedule.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/nuts_pass_commands.h"
#include "liveops/nuts_pass_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "services/player_state_source.h"
#include "services/web_events.h"
#include "tests/support/object_text.h"
#include "tests/support/test_architecture.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/common_pop_panel.h"
#include "ui/gain_reward_panel.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::UIKit;
using Tavol::Testing::TextAt;
using St = RewardItemState;
using Kind = NutsPassGainStep::Kind;

// E(l) of the built-in pass table.
const std::vector<int> kExp = {0, 2, 4, 6, 9, 12, 15, 18, 22, 26, 30, 34, 39, 44, 49, 54, 60, 66, 72, 79, 86};

// The closure keeps its own copy of the table, so it outlives the argument. Panel code reads
// thresholds only through this function, which makes any read outside levels 0 to size - 1 fail
// the running case by name.
NutsPassPanel::PassExp TableExp(std::vector<int> exp) {
    return [exp](int level) {
        EXPECT_GE(level, 0) << "a level below 0 was read";
        EXPECT_LT(level, static_cast<int>(exp.size())) << "a level past the table was read";
        // EXPECT does not stop the test, so this return keeps a bad level from indexing outside
        // the vector. The -1000 lies far from every threshold in the tables here, so a result
        // computed from it stands out.
        if (level < 0 || level >= static_cast<int>(exp.size())) return -1000;
        return exp[static_cast<size_t>(level)];
    };
}

// The bar shows nuts since the current level over the span to the next. With level 2 and 5 nuts,
// E(2) = 4 and E(3) = 6 give 5 - 4 = 1 of 6 - 4 = 2, so "1/2" and 0.5. At level 20 there is no
// next level, so the last span, 86 - 79 = 7, reads full and the next level stays 20. A span of 0
// must give a full bar and not divide by zero.
TEST(NutsPassPanelRules, BarFromTheCachedProgress) {
    struct Case {
        const char* name;
        std::vector<int> exp;
        int level;
        int nuts;
        const char* text;
        int next;
        float fill;
    };
    const Case cases[] = {
        {"inside level 2", kExp, 2, 5, "1/2", 3, 0.5f},
        {"start of level 0", kExp, 0, 0, "0/2", 1, 0.0f},
        {"at the maximum level", kExp, 20, 86, "7/7", 20, 1.0f},
        {"an empty span reads full", {0, 3, 3, 5}, 1, 3, "0/0", 2, 1.0f},
        {"a table of level 0 only", {0}, 0, 0, "0/0", 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The maximum level is the table's last index, size - 1. At that level a look at the
        // following threshold would trip the checks in TableExp.
        const NutsPassBarView bar =
            NutsPassPanel::BarOf(c.level, c.nuts, static_cast<int>(c.exp.size()) - 1, TableExp(c.exp));
        EXPECT_EQ(bar.ExpText(), c.text);
        EXPECT_EQ(bar.nextLevel, c.next);
        EXPECT_FLOAT_EQ(bar.fill, c.fill);
    }
}

// Steps lead from a cached level and nut count (lc, cc) to the live ones (l, c). A Fill carries
// start, end and span within one level, and its last flag is true when it completes that level.
// From level 2 with 5 nuts to level 3 with 7, the bar fills 1 to 2 of 2, the next level becomes 4,
// then the bar fills 0 to 1 of 9 - 6 = 3. Any gain closes with one more NextLevel step, and no
// gain gives an empty list.
TEST(NutsPassPanelRules, GainStepsFromTheCacheToTheLiveProgress) {
    // Level 2 spans 4 to 6 nuts, so going from 5 nuts to its end is 1 to 2 of 2.
    const NutsPassGainStep fill12{Kind::Fill, 1, 2, 2, 0, true};
    struct Case {
        const char* name;
        std::vector<int> exp;
        int lc, cc, l, c;
        std::vector<NutsPassGainStep> steps;
    };
    const Case cases[] = {
        {"no gain", kExp, 2, 5, 2, 5, {}},
        {"one level gained", kExp, 2, 5, 3, 7,
         {fill12, {Kind::NextLevel, 0, 0, 1, 4, false}, {Kind::Fill, 0, 1, 3, 0, false}, {Kind::NextLevel, 0, 0, 1, 4, false}}},
        {"inside one level", kExp, 3, 6, 3, 8, {{Kind::Fill, 0, 2, 3, 0, false}, {Kind::NextLevel, 0, 0, 1, 4, false}}},
        {"two levels", kExp, 0, 1, 2, 5,
         {{Kind::Fill, 1, 2, 2, 0, true},
          {Kind::NextLevel, 0, 0, 1, 2, false},
          {Kind::Fill, 0, 2, 2, 0, true},
          {Kind::NextLevel, 0, 0, 1, 3, false},
          {Kind::Fill, 0, 1, 2, 0, false},
          {Kind::NextLevel, 0, 0, 1, 3, false}}},
        {"reaching the maximum", {0, 2, 4}, 1, 3, 2, 4,
         {{Kind::Fill, 1, 2, 2, 0, true}, {Kind::NextLevel, 0, 0, 1, 3, false}, {Kind::NextLevel, 0, 0, 1, 2, false}}},
        {"a nut at the maximum", {0, 2, 4}, 2, 4, 2, 5, {{Kind::NextLevel, 0, 0, 1, 2, false}}},
        {"an empty span counts as one", {0, 2, 2, 5}, 1, 2, 2, 3,
         {{Kind::Fill, 0, 1, 1, 0, true}, {Kind::NextLevel, 0, 0, 1, 3, false}, {Kind::Fill, 0, 1, 3, 0, false},
          {Kind::NextLevel, 0, 0, 1, 3, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Order and number of steps both count, because the whole vectors are compared. The panel
        // plays them one after another.
        EXPECT_EQ(NutsPassPanel::GainSteps(c.lc, c.cc, c.l, c.c, static_cast<int>(c.exp.size()) - 1, TableExp(c.exp)),
                  c.steps);
    }
    // The time follows the share of the bar that is filled: a whole bar takes 0.25 s, and half of
    // it, (2 - 1) / 2, takes 0.125 s. A long level therefore fills no slower than a short one.
    EXPECT_FLOAT_EQ(NutsPassPanel::FillSeconds(0, 2, 2), 0.25f) << "a full bar";
    EXPECT_FLOAT_EQ(NutsPassPanel::FillSeconds(1, 2, 2), 0.125f);
}

// The three flags of a look are, in order, claimable, locked and claimed. An unbought premium
// track is locked whatever its level state, so an open one loses its claim button, and a claimed
// one shows both the lock and the claimed mark. The free track follows the state alone.
TEST(NutsPassRewardItemRules, TrackLooks) {
    struct Case {
        St state;
        bool premium;
        bool bought;
        NutsPassTrackLook look;
    };
    const Case cases[] = {
        {St::Lock, false, false, {false, true, false}},    {St::Unlock, false, false, {true, false, false}},
        {St::Claimed, false, false, {false, false, true}}, {St::Unlock, true, false, {false, true, false}},
        {St::Unlock, true, true, {true, false, false}},    {St::Claimed, true, false, {false, true, true}},
        {St::Lock, true, true, {false, true, false}},
    };
    for (const Case& c : cases) {
        // The cases have no names, so the trace is built from the state's number, the track and
        // the purchase.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + (c.premium ? " premium" : " free") +
                     (c.bought ? " bought" : ""));
        EXPECT_EQ(NutsPassRewardItem::LookOf(c.state, c.premium, c.bought), c.look);
    }
    // A row before the last value gets the whole 365 length. When both numbers are equal the
    // answer is nullopt, which is distinct from a length of 0.
    EXPECT_EQ(NutsPassRewardItem::ConnectorFill(1, 3, 365.0f), 365.0f);
    EXPECT_EQ(NutsPassRewardItem::ConnectorFill(3, 3, 365.0f), std::nullopt);
}

// Runs the panels against the shipped templates and tables, with real models behind them. Tests
// change the models through commands and events, then read texts and active flags from the opened
// panels. The architecture locator, pop-up hooks, timers and table text source are shared by the
// whole process, so whatever SetUp changes there has to be undone in TearDown.
class NutsPassPanelsTest : public UIKitTesting::UIKitFixture {
protected:
    // The order matters: templates are written before they are packed, bundles are packed before
    // the resource loader starts, and the architecture is running before any test sends a command
    // or opens a panel.
    void SetUp() override {
        UIKitFixture::SetUp();
        RegisterCommonPopupTypes();
        RegisterNutsPassPanelTypes();
        // The bundles are packed once, just after this loop. A test that opens another panel of
        // the pass needs its template path in this list.
        for (const std::string* path :
             {&TemplateRes::NUTS_PASS_PANEL, &TemplateRes::NUTS_PASS_START_PANEL, &TemplateRes::NUTS_PASS_DES_PANEL,
              &TemplateRes::NUTS_PASS_ACTIVATE_PANEL, &TemplateRes::NUTS_PASS_TIP_END_PANEL,
              &TemplateRes::NUTS_PASS_PHASE_END_PANEL, &TemplateRes::NUTS_PASS_UNCLAIMED_REWARD_POP_PANEL,
              &TemplateRes::GAIN_REWARD_PANEL})
            Source(*path, UIKitTesting::ReadSource("assets/" + *path));
        auto report = Tavol::Framework::AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(),
                                                                        BundleTest::kKey);
        // A fatal failure here skips the test body, but TearDown still runs, then with no
        // architecture created.
        ASSERT_TRUE(report.ok) << report.error;
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");
        // The design tables and the global values as they ship.
        for (const char* folder : {"config", "luban_export"})
            for (const auto& entry : std::filesystem::directory_iterator(
                     std::filesystem::path(TAVOL_SOURCE_DIR) / "assets" / "resources" / folder))
                if (entry.path().extension() == ".json")
                    WriteSource(mRoot / "builtin" / folder / entry.path().filename(),
                                UIKitTesting::ReadSource("assets/resources/" + std::string(folder) + "/" +
                                                         entry.path().filename().string()));
        // Timers are static, so one left from an earlier test could fire while this one steps the
        // clock.
        Tavol::Framework::Timer::RemoveAll();
        // The pass unlocks at level 5; the player is at level 10.
        PopUpHooks hooks;
        // The vector is one longer than the pass's type number, so the pass's row sits at the
        // index equal to its type. The slots before it stay null.
        hooks.unlockRows = [] {
            std::vector<std::shared_ptr<const cfg::TbUnlock>> rows(static_cast<size_t>(cfg::UnlockType::NUTS_PASS) + 1);
            const int type = static_cast<int>(cfg::UnlockType::NUTS_PASS);
            rows.back() = std::make_shared<const cfg::TbUnlock>(nlohmann::json{
                {"key", type}, {"unlock_type", type}, {"unlock_level", 5}, {"unlock_pos", 0}, {"order", 1}});
            return rows;
        };
        PopUpHooks::Install(hooks);
        mArch = std::make_unique<Tavol::Testing::TestArchitecture>([](Tavol::Testing::TestArchitecture& a) {
            a.RegisterModel(std::make_shared<GameDataModel>());
            a.RegisterModel(std::make_shared<LevelModel>());
            a.RegisterModel(std::make_shared<NutsPassModel>());
            NutsPassLevelLink::Install(&a);
        });
        mArch->Start();
        Tavol::Framework::ArchitectureLocator::Set(mArch.get());
        Pass().IsFirstPopPlayTip.Value(false);
        mArch->GetModel<LevelModel>()->SetLevelNum(10);
        // Store orders leave the panels as events. Recording their product ids lets a test check
        // what was ordered, and that nothing was, without a store.
        mOrders = mArch->RegisterEvent<WebGetGoogleOrderEvent>(
            [this](const WebGetGoogleOrderEvent& e) { mOrdered.push_back(e.productid); });
    }
    // Panels go first, with one frame stepped while the models still exist. The order handler
    // captures this fixture, so it is unregistered before the architecture and the fixture go
    // away.
    void TearDown() override {
        UIKit::ClearUIPanelStack();
        H().StepFrames(1);
        mOrders.UnRegister();
        // The locator was given a raw pointer, so it has to be cleared before the architecture it
        // points to is freed.
        Tavol::Framework::ArchitectureLocator::Reset();
        mArch.reset();
        PopUpHooks::Install({});
        Tavol::Framework::Timer::RemoveAll();
        TableMgr::SetTextSource(TableMgr::DefaultTextSource());
        UIKitFixture::TearDown();
    }
    bool WithDoor() const override { return false; }

    // Valid only between the end of SetUp and TearDown, since neither accessor checks for a
    // missing architecture or model.
    NutsPassModel& Pass() { return *mArch->GetModel<NutsPassModel>(); }
    GameDataModel& Data() { return *mArch->GetModel<GameDataModel>(); }
    // Puts a running phase in place. Tests that need levels, wins or an open pass panel call it
    // first, while those that only feed the reward pop-up do without it.
    void Begin() {
        mArch->SendCommand(InitNutsPassTimerCommand());
        mArch->SendCommand(BeginNutsPassActivityCommand());
    }
    // Wins through the level flow's event, as a won level sends it.
    void Win(int times) {
        // One event is worth one nut, so Win(5) followed by Win(2) leaves 7. Levels follow from
        // kExp.
        for (int i = 0; i < times; ++i) mArch->SendEvent(AddNutsPassScrewNutCountEvent{});
    }
    // Null when the command opened no panel, so callers assert on the result before using it.
    NutsPassPanel* OpenPass() {
        mArch->SendCommand(OpenNutsPassPanelCommand());
        return UIKit::GetPanel<NutsPassPanel>(TemplateRes::NUTS_PASS_PANEL);
    }
    // The main panel's buy button, pressed: the purchase panel.
    NutsPassPhaseActivatePanel* OpenPurchase() {
        NutsPassPanel* panel = OpenPass();
        // ASSERT macros need a function returning void, so the failure is passed on as null for
        // the caller to assert.
        if (!panel) return nullptr;
        panel->OnClickActivateBtn();
        return UIKit::GetPanel<NutsPassPhaseActivatePanel>(TemplateRes::NUTS_PASS_ACTIVATE_PANEL);
    }
    // A missing root or path counts as not shown, so a false answer does not prove that the object
    // exists. Only the object's own flag is read: an inactive parent goes unnoticed.
    static bool Shown(Engine::GameObject* root, const std::string& path) {
        Engine::GameObject* o = root ? root->Find(path) : nullptr;
        return o && o->ActiveSelf();
    }
    // Rows are indexed by level, starting at level 0. A level without a row throws from at()
    // instead of reading past the list.
    static Engine::GameObject* Row(NutsPassPanel& p, int level) {
        return &p.mNutsPassRewardItemList.at(static_cast<size_t>(level))->GetGameObject();
    }
    // Steps the clock, recording every change of the next-level text.
    std::vector<std::string> WatchNextLevel(NutsPassPanel& p, double seconds) {
        // Starting with the present text keeps the list from being empty, so back() is valid in
        // the loop. Setting the same text again adds no entry.
        std::vector<std::string> seen{TextAt(p.ctn_horizontalBar, "text_nextLevel")};
        // Stepping a single frame at a time catches texts that show only briefly, which one long
        // step would miss.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            H().StepFrames(1);
            const std::string now = TextAt(p.ctn_horizontalBar, "text_nextLevel");
            if (now != seen.back()) seen.push_back(now);
        }
        return seen;
    }

    std::unique_ptr<Tavol::Testing::TestArchitecture> mArch;
    Tavol::Framework::UnRegisterHandle mOrders;
    std::vector<std::string> mOrdered;
};

TEST_F(NutsPassPanelsTest, FiveWinsAddTheirNutsAndThePanelClimbsToTheLevelReached) {
    Begin();
    Win(5);  // E = 0, 2, 4, 6: 5 nuts is level 2
    // Fixes the cache at level 2 with 5 nuts. The wins after it exist only in the live progress,
    // and that gap is what the panel animates.
    mArch->SendCommand(UpdateNutsPassCacheCommand());
    Win(2);  // 7 nuts: level 3
    ASSERT_EQ(Pass().ScrewNutCount.Value(), 7);
    ASSERT_EQ(Pass().NutsPassLevel.Value(), 3);
    NutsPassPanel* panel = OpenPass();
    ASSERT_NE(panel, nullptr);
    H().StepFrames(1);
    // Levels 0 to 20 make 21 rows.
    ASSERT_EQ(panel->mNutsPassRewardItemList.size(), 21u);
    EXPECT_EQ(TextAt(panel->ctn_horizontalBar, "text_exp"), "1/2") << "the bar starts from the cache";
    EXPECT_TRUE(panel->IsAnimating());
    EXPECT_TRUE(panel->ctn_inputMask->ActiveSelf());
    EXPECT_TRUE(Shown(Row(*panel, 3), "item_level/img_bgNormal")) << "level 3 still looks unreached";
    EXPECT_FALSE(Shown(Row(*panel, 3), "ctn_free/btn_claim"));
    // The steps set the next level to 4 twice, once after level 2 fills and once at the end, but
    // the second changes nothing on screen. The list is therefore only "3", "4".
    const std::vector<std::string> next = WatchNextLevel(*panel, 6.0);
    EXPECT_EQ(next, (std::vector<std::string>{"3", "4"}));
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_FALSE(panel->ctn_inputMask->ActiveSelf());
    EXPECT_EQ(TextAt(panel->ctn_horizontalBar, "text_exp"), "1/3") << "progress inside level 3";
    EXPECT_TRUE(Shown(Row(*panel, 3), "item_level/img_bgGained"));
    EXPECT_TRUE(Shown(Row(*panel, 3), "ctn_free/btn_claim")) << "level 3's claim popped in";
    EXPECT_TRUE(Shown(Row(*panel, 3), "ctn_romantic/img_lock")) << "premium locked, not bought";
    // The claim button pops in by scaling, so a scale of 1 shows that the animation ran to its
    // end.
    EXPECT_FLOAT_EQ(Row(*panel, 3)->Find("ctn_free/btn_claim")->GetTransform().LocalScale().x, 1.0f);

    // Closing brings the cache up: the next opening has nothing to play.
    panel->OnCloseBtnClick();
    // Gives the closing time to finish, so that the next opening starts afresh from the updated
    // cache.
    H().StepSeconds(1.0);
    EXPECT_EQ(Pass().NutsPassLevelCache, 3);
    panel = OpenPass();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsAnimating()) << "no gain, no animation";
    EXPECT_EQ(TextAt(panel->ctn_horizontalBar, "text_exp"), "1/3");
    EXPECT_FLOAT_EQ(panel->Content->GetRectTransform()->AnchoredPosition().y,
                    panel->mContentPosition.y + 0 * NutsPassPanel::kRowSpacing)
        << "placed at the first claimable level (0)";
}

TEST_F(NutsPassPanelsTest, AClaimAndCollectAllGrantOnce) {
    Begin();
    Win(5);  // levels 0..2 open
    // With the cache level with the live progress there is no gain to play, so the rows show their
    // final looks at once.
    mArch->SendCommand(UpdateNutsPassCacheCommand());
    NutsPassPanel* panel = OpenPass();
    ASSERT_NE(panel, nullptr);
    H().StepSeconds(0.5);
    // Counts are compared with a baseline, so the test does not depend on what a new player starts
    // with.
    const int coins = Data().GetPropCount(1001);
    auto* level1 = panel->mNutsPassRewardItemList.at(1);
    level1->Claim(NutsPassRewardType::Normal);  // 20 coins
    EXPECT_EQ(Data().GetPropCount(1001), coins + 20);
    EXPECT_EQ(mArch->SendQuery(GetRewardItemStateLocalRecordsFromIndexAndTypeQuery(1, NutsPassRewardType::Normal)),
              St::Claimed);
    EXPECT_TRUE(Shown(&level1->GetGameObject(), "ctn_free/ctn_claimed"));
    EXPECT_FALSE(Shown(&level1->GetGameObject(), "ctn_free/btn_claim"));
    EXPECT_TRUE(panel->btn_collectAll->ActiveSelf()) << "levels 0 and 2 are still waiting";

    const int boosters = Data().GetPropCount(1003);
    panel->OnClickCollectAllBtn();  // level 2's free track (1003) only: level 0 has no free reward
    EXPECT_EQ(Data().GetPropCount(1003), boosters + 1);
    // Unchanged coins show that collect-all passed over level 1, whose free reward was already
    // claimed.
    EXPECT_EQ(Data().GetPropCount(1001), coins + 20);
    EXPECT_FALSE(panel->btn_collectAll->ActiveSelf());
    EXPECT_NE(UIKit::GetPanel(TemplateRes::GAIN_REWARD_PANEL), nullptr);
    panel->OnClickCollectAllBtn();  // nothing left: nothing more granted
    EXPECT_EQ(Data().GetPropCount(1003), boosters + 1);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::NUTS_PASS_PHASE_END_PANEL), nullptr) << "the phase still runs";
}

TEST_F(NutsPassPanelsTest, CollectAllAfterThePhaseEndedGrantsThenShowsTheEnd) {
    Begin();
    // E(1) = 2 and E(2) = 4, so 3 nuts reach level 1 and no further.
    Win(3);
    mArch->SendCommand(UpdateNutsPassCacheCommand());
    NutsPassPanel* panel = OpenPass();
    ASSERT_NE(panel, nullptr);
    H().StepSeconds(0.5);
    // The phase ends while the panel is open, so the button has to look at the live flag and not
    // at what held on opening.
    Pass().NutsPassActivityEnable.Value(false);
    const int coins = Data().GetPropCount(1001);
    panel->OnClickCollectAllBtn();
    EXPECT_EQ(Data().GetPropCount(1001), coins + 20) << "level 1's free coins";
    H().StepSeconds(1.0);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::NUTS_PASS_PANEL), nullptr);
    EXPECT_NE(UIKit::GetPanel(TemplateRes::NUTS_PASS_PHASE_END_PANEL), nullptr);
}

TEST_F(NutsPassPanelsTest, BuyingThroughTheStoreUnlocksThePremiumRow) {
    Begin();
    // Level 1 is reached, so only the missing purchase keeps its premium reward locked.
    Win(3);
    mArch->SendCommand(UpdateNutsPassCacheCommand());
    NutsPassPanel* panel = OpenPass();
    ASSERT_NE(panel, nullptr);
    H().StepSeconds(0.5);
    // The same row object is checked before and after the purchase, which shows that it is redrawn
    // in place without reopening the panel.
    Engine::GameObject* level1 = Row(*panel, 1);
    EXPECT_TRUE(Shown(level1, "ctn_romantic/img_lock"));
    EXPECT_FALSE(Shown(level1, "ctn_romantic/btn_claim"));
    EXPECT_TRUE(panel->btn_activateBottom->ActiveSelf());

    panel->OnClickActivateBtn();
    auto* buy = UIKit::GetPanel<NutsPassPhaseActivatePanel>(TemplateRes::NUTS_PASS_ACTIVATE_PANEL);
    ASSERT_NE(buy, nullptr);
    buy->OnClickPremiumBtn();
    EXPECT_EQ(mOrdered, (std::vector<std::string>{"bramelo_pass_10_99"})) << "only the order is sent";
    EXPECT_FALSE(Pass().IsActivatedNutsPass.Value());

    mArch->SendCommand(ActivateNutsPassCommand());  // what the delivery does
    EXPECT_TRUE(Shown(level1, "ctn_romantic/btn_claim")) << "the row redraws from the live states";
    EXPECT_FALSE(Shown(level1, "ctn_romantic/img_lock"));
    EXPECT_FALSE(panel->btn_activateUp->ActiveSelf());
    EXPECT_FALSE(panel->btn_activateBottom->ActiveSelf());
    // With both purchase buttons gone, the bar moves to the horizontal middle of its anchor.
    EXPECT_FLOAT_EQ(panel->ctn_horizontalBar->GetRectTransform()->AnchoredPosition().x, 0.0f);
}

TEST_F(NutsPassPanelsTest, PurchaseButtonsAfterThePhaseEndedOrderNothing) {
    Begin();
    NutsPassPhaseActivatePanel* buy = OpenPurchase();
    ASSERT_NE(buy, nullptr);
    // Ended only after the purchase panel is open, because the case is a player who presses the
    // button too late.
    Pass().NutsPassActivityEnable.Value(false);
    buy->OnClickGoldPassBtn();
    EXPECT_TRUE(mOrdered.empty());
}

// A player who bought the ad removal still finds the gold pass on sale.
TEST_F(NutsPassPanelsTest, WithAdsRemovedThePurchasePanelStillSellsTheGoldPass) {
    // The ad state is set before the panel opens, since it decides which of the two lower blocks
    // is shown. False here means that ads are removed.
    auto player = std::make_shared<MemoryPlayerStateSource>();
    player->adState = false;
    PlayerState::Install(player);
    Begin();
    NutsPassPhaseActivatePanel* buy = OpenPurchase();
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->ctn_downHaveAd->ActiveSelf());
    EXPECT_TRUE(buy->ctn_downNoAd->ActiveSelf());
    Engine::GameObject* gold = buy->ctn_downNoAd->Find("btn_gold");
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(buy->text_costGoldPassNoAd, nullptr);
    EXPECT_EQ(buy->text_costGoldPassNoAd->GetText(), buy->text_costGoldPass->GetText());
    // Pressed through the button's own click event, so the test also covers the wiring of the
    // button in this block.
    gold->GetComponent<ScaleAniBtn>()->onClick.Invoke();
    EXPECT_EQ(mOrdered, (std::vector<std::string>{"bramelo_pass_7_99"}));
    // The player source is shared by the process and TearDown does not touch it, so the test takes
    // it out itself.
    PlayerState::Install(nullptr);
}

TEST_F(NutsPassPanelsTest, TheLastRowsConnectorIsNeverStretched) {
    Begin();
    // Every level is reached, so each row but the last must have its full connector. The 4 nuts
    // above 86 must not show in the bar, which stays at 86 - 79 = 7 of 7.
    Win(90);  // past the last level's 86 nuts
    mArch->SendCommand(UpdateNutsPassCacheCommand());
    NutsPassPanel* panel = OpenPass();
    ASSERT_NE(panel, nullptr);
    const size_t last = panel->mNutsPassRewardItemList.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        SCOPED_TRACE(i);
        Engine::GameObject* bar = Row(*panel, static_cast<int>(i))->Find("ctn_verticalProgressBar/img_bg");
        EXPECT_FLOAT_EQ(bar->GetRectTransform()->SizeDelta().y, i == last ? 0.0f : 365.0f);
    }
    EXPECT_EQ(TextAt(panel->ctn_horizontalBar, "text_exp"), "7/7") << "the maximum level's span, full";
    EXPECT_EQ(TextAt(panel->ctn_horizontalBar, "text_nextLevel"), "20");
}

TEST_F(NutsPassPanelsTest, UnclaimedRewardsSplitIntoRows) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        NutsPassRewardList rewards;
        // Each amount is its position plus one, so a text such as "x9" names exactly one reward of
        // the list.
        for (int i = 0; i < n; ++i) rewards.emplace_back(2000 + i, i + 1);
        mArch->SendCommand(PopNutsPassUnclaimedRewardPanelCommand(rewards, false));
        auto* panel =
            UIKit::GetPanel<NutsPassUnclaimedRewardPopPanel>(TemplateRes::NUTS_PASS_UNCLAIMED_REWARD_POP_PANEL);
        ASSERT_NE(panel, nullptr);
        // The split is taken from the gain-reward panel, so both panels have to divide rewards
        // alike. The minimum covers lists shorter than a full first row.
        const size_t first = static_cast<size_t>(GainRewardPanel::FirstRowCount(n));
        EXPECT_EQ(panel->RewardRow1->ChildCount(), std::min<size_t>(first, static_cast<size_t>(n)));
        EXPECT_EQ(panel->RewardRow2->ActiveSelf(), n >= 5);
        if (n >= 5) {
            EXPECT_EQ(panel->RewardRow2->ChildCount(), static_cast<size_t>(n) - first);
            // The second row runs backwards: with 9 rewards its first child is the ninth, "x9".
            EXPECT_EQ(TextAt(panel->RewardRow2->Child(0), "Text"), "x" + std::to_string(n)) << "last item first";
        }
        panel->OnPanelClick();
        // The pop-up has to be gone before the next count, or the lookup could find the old one.
        H().StepSeconds(1.0);
    }
}

TEST_F(NutsPassPanelsTest, TheUnclaimedPopUpBooksEverythingButTheFlyingCoinsWhenItCloses) {
    mArch->SendCommand(IncreaseCachePropCountCommand(PropAmountList{{1001, 50}, {1003, 2}}, PropProduceType::NutsPass));
    // The prop count includes pending amounts, so taking the pending part away leaves what is
    // really booked.
    const int stored1003 = Data().GetPropCount(1003) - Data().GetPropCatchCount(1003);
    mArch->SendCommand(PopNutsPassUnclaimedRewardPanelCommand({{1001, 50}, {1003, 2}}, true));
    auto* panel = UIKit::GetPanel<NutsPassUnclaimedRewardPopPanel>(TemplateRes::NUTS_PASS_UNCLAIMED_REWARD_POP_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Data().GetPropCatchCount(1003), 2) << "pending while the pop-up shows";
    EXPECT_EQ(Data().GetPropCatchCount(1001), 50);
    panel->OnPanelClick();
    // Read right after the click with no frame stepped, so the booking must happen in the click
    // itself and not when an animation ends.
    EXPECT_EQ(Data().GetPropCatchCount(1003), 0);
    EXPECT_EQ(Data().GetPropCount(1003) - Data().GetPropCatchCount(1003), stored1003 + 2) << "booked on close";
}

TEST_F(NutsPassPanelsTest, TheEndOfAPhaseHandsItsRewardsToThePopUp) {
    Begin();
    Win(3);
    // One second is left on the phase, and the step of two seconds below carries the timer past
    // zero. This takes the real way to the end, with rewards gathered, which setting the enable
    // flag by hand would not show.
    Pass().CurActivityRemainingTime.Value(1);
    H().StepSeconds(2.0);  // the phase's timer runs out and gathers
    // Fatal, because the command below only has something to hand over once the phase is over.
    ASSERT_FALSE(Pass().NutsPassActivityEnable.Value());
    mArch->SendCommand(CheckIsNeedEndNutsPassLastPhaseCommand());
    auto* panel = UIKit::GetPanel<NutsPassUnclaimedRewardPopPanel>(TemplateRes::NUTS_PASS_UNCLAIMED_REWARD_POP_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->mData);
    EXPECT_FALSE(panel->mData->rewardList.empty());
    EXPECT_TRUE(panel->mData->isNeedFlyCoin);
    EXPECT_GT(panel->RewardRow1->ChildCount(), 0u);
}

TEST_F(NutsPassPanelsTest, TheWidgetShowsOnlyOnceThePhaseWasPutBeforeThePlayer) {
    Begin();
    Pass().IsCurPhasePopped.Value(false);
    Engine::GameObject* host =
        Engine::GameObject::Create("widget", Root().LevelContainer(Tavol::Framework::UILevel::Panel));
    // The host stays inactive until the red point is assigned, so the widget does not wake up
    // without it.
    host->SetActive(false);
    Engine::GameObject* dot = Engine::GameObject::Create("img_redPoint", host);
    auto* widget = host->AddComponent<NutsPassWidget>();
    widget->img_redPoint = dot;
    host->SetActive(true);
    H().StepFrames(1);
    EXPECT_FALSE(host->ActiveSelf()) << "hidden until the phase was shown";
    Pass().IsCurPhasePopped.Value(true);
    // No frame is stepped: the widget answers the value change directly. It was hidden at that
    // moment, so its subscriptions have to outlive the deactivation of its own host.
    EXPECT_TRUE(host->ActiveSelf());
    Pass().IsNutsPassHaveCanClaimReward.Value(true);
    EXPECT_TRUE(dot->ActiveSelf());
    Pass().NutsPassActivityEnable.Value(false);
    EXPECT_FALSE(host->ActiveSelf()) << "no phase runs";
    // Level 3 is below the unlock level of 5. It is set while the phase is off, so switching the
    // phase on again is what makes the widget weigh both conditions.
    mArch->GetModel<LevelModel>()->SetLevelNum(3);
    Pass().NutsPassActivityEnable.Value(true);
    EXPECT_FALSE(host->ActiveSelf()) << "below the pass's unlock level";
    // Destroyed here, with a frame to complete it, while the models the widget listens to are
    // still alive.
    Engine::Destroy(host);
    H().StepFrames(1);
}

}  // namespace
