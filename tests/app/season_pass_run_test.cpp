// The season pass as a player at its unlock level meets it, every step a tap
// where the button is drawn: the hall offers the pass's start panel, the
// player starts the phase, then wins five levels through Play, the level and
// the victory panel's home button, each adding its screw nut. The hall's pass
// widget opens the panel, whose gain animation climbs to the level the model
// holds; a claim and a collect-all land their rewards once. Then the premium
// track is bought from the pass's purchase panel through the game server's
// order and the desktop store, which reports the completion twice: the
// premium rewards of the reached levels become claimable once, and only once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "app/user_model.h"
#include "hall/guide_model.h"
#include "hall/nuts_pass_panel.h"
#include "hall/nuts_pass_pop_panels.h"
#include "hall/pay_util_sdk.h"
#include "hall/setting_model.h"
#include "liveops/nuts_pass_commands.h"
#include "liveops/nuts_pass_model.h"
#include "puzzle/flow/game_data_model.h"
#include "services/sdk/desktop_store_sdk.h"
#include "services/web_common_controller.h"
#include "tests/app/start_up_fixture.h"
#include "tests/support/local_game_server.h"
#include "tests/support/object_text.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;
using Tavol::Testing::TextAt;

constexpr int kCoin = 1001;
constexpr int kWins = 5;

struct Purchase {
    const char* name;
    const char* button;  // under the purchase panel
    const char* productId;
    bool removesAds;
};

class SeasonPassRunTest : public HallPlayerFixture, public ::testing::WithParamInterface<Purchase> {
protected:
    void SetUp() override {
        HallPlayerFixture::SetUp();
        UseDesktopStore(store);  // scripted per case
        // The local game server: it logs the player in and makes every order.
        ASSERT_TRUE(server.Ready());
        UseServer(server.Address());
    }

    NutsPassModel& Pass() { return *Game()->GetModel<NutsPassModel>(); }
    GameDataModel& Data() { return *Game()->GetModel<GameDataModel>(); }
    NutsPassPanel* PassPanel() { return UIKit::GetPanel<NutsPassPanel>(TemplateRes::NUTS_PASS_PANEL); }
    Engine::GameObject* Row(int level) {
        return &PassPanel()->mNutsPassRewardItemList.at(static_cast<size_t>(level))->GetGameObject();
    }
    static bool Shown(Engine::GameObject* root, const std::string& path) {
        Engine::GameObject* o = root ? root->Find(path) : nullptr;
        return o && o->ActiveInHierarchy();
    }
    // Every count the pass pays in, pending ones included.
    std::vector<int> Counts() {
        std::vector<int> counts;
        for (int prop = 1001; prop <= 1006; ++prop) counts.push_back(Data().GetPropCount(prop));
        return counts;
    }

    // A player at the pass's unlock level, past the tutorial, who has seen
    // every other feature's unlock.
    void PlayerAtThePassUnlock() {
        Game()->GetModel<GuideModel>()->isShowGuide.Value(false);
        const auto table = Game()->SendQuery(GetCurPlanTbUnLockList());
        ASSERT_NE(table, nullptr);
        const int level = table->DataList().at(static_cast<size_t>(cfg::UnlockType::NUTS_PASS))->UnlockLevel;
        Levels()->SetLevelNum(level);
        UserModel* user = Game()->GetModel<UserModel>();
        for (int type = 0; type < cfg::kUnlockTypeCount; ++type)
            if (type != static_cast<int>(cfg::UnlockType::NUTS_PASS))
                user->SetFunUnlock(static_cast<cfg::UnlockType>(type), level);
    }

    // The hall offers the start panel (after the vehicle's arrival dialogue);
    // the player starts the phase, reads the rules that open the first time
    // and closes the pass panel.
    ::testing::AssertionResult StartThePhase() {
        auto start = [] { return UIKit::GetPanel(TemplateRes::NUTS_PASS_START_PANEL); };
        if (!StepUntil([&] {
                SkipTheStory();
                if (Tavol::Framework::UIPanel* panel = start())
                    if (Engine::GameObject* button = panel->GetGameObject().Find("Frame/btn_start");
                        button && button->ActiveInHierarchy() && OnTop(*button, TapPosOf(*button)))
                        h.Tap(TapPosOf(*button));
                return PassPanel() != nullptr;
            }, 60 * 20))
            return ::testing::AssertionFailure() << "the hall never offered the pass, or its start opened nothing";
        if (!Pass().NutsPassActivityEnable.Value()) return ::testing::AssertionFailure() << "no phase runs";
        auto rules = [] { return UIKit::GetPanel(TemplateRes::NUTS_PASS_DES_PANEL); };
        if (!StepUntil([&] { return rules() != nullptr; }, 120))
            return ::testing::AssertionFailure() << "the rules did not open the first time";
        if (auto r = TapUntil(TemplateRes::NUTS_PASS_DES_PANEL, "Frame/btn_close", [&] { return rules() == nullptr; });
            !r)
            return r;
        return ClosePassPanel();
    }
    ::testing::AssertionResult ClosePassPanel() {
        return TapUntil(TemplateRes::NUTS_PASS_PANEL, "Frame/btn_close", [this] { return PassPanel() == nullptr; });
    }
    // The hall's pass widget, tapped.
    ::testing::AssertionResult OpenFromTheWidget() {
        Engine::GameObject* widget = MainPanel()->GetGameObject().Find(
            std::string(TruckMainPanel::kNormalAreaPath) + "/ctn_feature_widgets/widget_nuts_pass");
        if (!widget) return ::testing::AssertionFailure() << "the hall has no pass widget";
        if (auto r = TapWhenFree(*widget); !r) return r;
        if (!StepUntil([this] { return PassPanel() != nullptr; }, 120))
            return ::testing::AssertionFailure() << "the widget opened no pass panel";
        return ::testing::AssertionSuccess();
    }
    // Closes the gain pop-up a grant opens.
    ::testing::AssertionResult CollectTheGainPopUp() {
        auto gain = [] { return UIKit::GetPanel(TemplateRes::GAIN_REWARD_PANEL); };
        if (!StepUntil([&] { return gain() != nullptr; }, 120)) return ::testing::AssertionFailure() << "no gain pop-up";
        if (auto r = TapUntil(TemplateRes::GAIN_REWARD_PANEL, "Frame/Collect", [&] { return gain() == nullptr; }); !r)
            return r;
        h.StepSeconds(2.0);  // the rewards fly in
        return ::testing::AssertionSuccess();
    }

    // The whole road, from the hall's offer to the premium rewards taken.
    void PlayThePassRoad(const Purchase& purchase) {
        PlayerAtThePassUnlock();
        Boot();
        ASSERT_TRUE(ReachHall());
        ASSERT_TRUE(StartThePhase());
        ASSERT_TRUE(FollowTheHallUntilPlayIsFree());

        // Five levels won through the level flow, each one screw nut.
        for (int win = 1; win <= kWins; ++win) {
            SCOPED_TRACE(win);
            ASSERT_TRUE(WinALevel());
            EXPECT_EQ(Pass().ScrewNutCount.Value(), win);
        }
        const int level = Pass().NutsPassLevel.Value();
        const int nuts = Pass().ScrewNutCount.Value();
        ASSERT_EQ(level, 2) << "the shipped table reaches level 2 at four nuts";
        ASSERT_EQ(Pass().NutsPassLevelCache, 0) << "the panel last showed the start";

        // The gain animation climbs from what the panel last showed to the model.
        ASSERT_TRUE(OpenFromTheWidget());
        NutsPassPanel* panel = PassPanel();
        h.StepFrames(1);
        ASSERT_EQ(panel->mNutsPassRewardItemList.size(), 21u);
        EXPECT_TRUE(panel->IsAnimating());
        EXPECT_TRUE(Shown(Row(level), "item_level/img_bgNormal")) << "the level reached looks unreached at first";
        std::vector<std::string> next{TextAt(panel->ctn_horizontalBar, "text_nextLevel")};
        ASSERT_TRUE(StepUntil([&] {
            const std::string now = TextAt(panel->ctn_horizontalBar, "text_nextLevel");
            if (now != next.back()) next.push_back(now);
            return !panel->IsAnimating();
        }, 60 * 10));
        EXPECT_EQ(next, (std::vector<std::string>{"1", "2", "3"}));
        const NutsPassBarView bar = NutsPassPanel::BarOf(level, nuts, 20, [this](int l) {
            const cfg::NutsPassReward* row = Game()->SendQuery(GetNutsPassRewardDataFromPassLevelQuery(l));
            return row ? row->PassLevelExp : 0;
        });
        EXPECT_EQ(TextAt(panel->ctn_horizontalBar, "text_exp"), bar.ExpText());
        EXPECT_EQ(TextAt(panel->ctn_horizontalBar, "text_nextLevel"), std::to_string(level + 1));
        for (int l = 0; l <= level + 1; ++l) {
            SCOPED_TRACE(l);
            EXPECT_EQ(Shown(Row(l), "item_level/img_bgGained"), l <= level);
            EXPECT_EQ(Shown(Row(l), "ctn_free/btn_claim"), l <= level);
            EXPECT_TRUE(Shown(Row(l), "ctn_romantic/img_lock")) << "premium locked before the purchase";
        }

        // A claim: level 1's free 20 coins, once however often the spot is tapped.
        std::vector<int> counts = Counts();
        Engine::GameObject* claim = Row(1)->Find("ctn_free/btn_claim");
        const glm::vec2 claimAt = TapPosOf(*claim);
        ASSERT_TRUE(TapWhenFree(*claim));
        h.StepSeconds(1.0);
        counts[0] += 20;
        EXPECT_EQ(Counts(), counts);
        EXPECT_TRUE(Shown(Row(1), "ctn_free/ctn_claimed"));
        h.Tap(claimAt);
        h.StepSeconds(1.0);
        EXPECT_EQ(Counts(), counts) << "a second tap grants nothing";

        // Collect-all: what is left on the free track (level 2's booster).
        ASSERT_TRUE(TapWhenFree(*panel->btn_collectAll));
        ASSERT_TRUE(CollectTheGainPopUp());
        counts[2] += 1;
        EXPECT_EQ(Counts(), counts);
        EXPECT_FALSE(panel->btn_collectAll->ActiveSelf()) << "nothing left to claim without the pass";
        ASSERT_TRUE(ClosePassPanel());

        // Reopened: nothing to play, nothing more to take.
        ASSERT_TRUE(OpenFromTheWidget());
        panel = PassPanel();
        h.StepSeconds(1.0);
        EXPECT_FALSE(panel->IsAnimating());
        EXPECT_FALSE(panel->btn_collectAll->ActiveSelf());
        for (int l = 1; l <= level; ++l) EXPECT_TRUE(Shown(Row(l), "ctn_free/ctn_claimed")) << l;
        EXPECT_EQ(Counts(), counts);

        // The purchase panel sells the premium track at the store's prices.
        ASSERT_TRUE(TapWhenFree(*panel->btn_activateBottom));
        auto buy = [] { return UIKit::GetPanel<NutsPassPhaseActivatePanel>(TemplateRes::NUTS_PASS_ACTIVATE_PANEL); };
        ASSERT_TRUE(StepUntil([&] { return buy() != nullptr; }, 120));
        EXPECT_EQ(buy()->text_costGoldPass->GetText(), "$7.99");
        EXPECT_EQ(buy()->text_costPremium->GetText(), "$10.99");
        ASSERT_TRUE(StepWithServer([this] { return Game()->GetModel<UserModel>()->IsUserLogin(); }))
            << "the player never logged in";
        // The store reports the completion once more before it hears the confirmation.
        store->ScriptOutcomes({Tavol::Sdk::DesktopPurchaseOutcome::RepeatCompletion});
        ASSERT_TRUE(TapUntil(TemplateRes::NUTS_PASS_ACTIVATE_PANEL, std::string("Frame/ctn_downHaveAd/") + purchase.button,
                             [&] { return buy() == nullptr; }));
        ASSERT_TRUE(StepWithServer([&] { return store->IsPurchasing(); })) << "no purchase started";
        EXPECT_EQ(server.Seen("/pay/google/order"), 1);
        h.StepSeconds(Tavol::Sdk::DesktopStoreSdk::kDefaultPurchaseSeconds + 0.5);
        ASSERT_TRUE(Pass().IsActivatedNutsPass.Value()) << "the delivery opened no premium track";
        EXPECT_TRUE(store->PendingPurchases().empty()) << "the store heard the confirmation";
        EXPECT_EQ(WebCommonController::DeliverOrderList().size(), 1u) << "one transaction, delivered once";
        EXPECT_EQ(Game()->GetModel<SettingModel>()->adState.Value(), !purchase.removesAds);
        if (purchase.removesAds) ASSERT_TRUE(CollectTheGainPopUp()) << "the ads-removed pop-up";

        // The open panel redraws: the premium rewards of the reached levels are claimable.
        ASSERT_NE(PassPanel(), nullptr);
        EXPECT_FALSE(Shown(&panel->GetGameObject(), "Frame/btn_activateBottom"));
        for (int l = 0; l <= level + 1; ++l) {
            SCOPED_TRACE(l);
            EXPECT_EQ(Shown(Row(l), "ctn_romantic/btn_claim"), l <= level);
            EXPECT_EQ(Shown(Row(l), "ctn_romantic/img_lock"), l > level);
        }
        ASSERT_TRUE(panel->btn_collectAll->ActiveSelf());
        counts = Counts();
        counts[1] = Data().GetPropCount(1002);  // the hearts were refilled to the new cap
        ASSERT_TRUE(TapWhenFree(*panel->btn_collectAll));
        ASSERT_TRUE(CollectTheGainPopUp());
        counts[0] += 50 + 60 + 80;  // levels 0 to 2 of the premium track
        counts[2] += 1;
        counts[3] += 1;
        EXPECT_EQ(Counts(), counts);
        EXPECT_FALSE(panel->btn_collectAll->ActiveSelf());
        ASSERT_TRUE(ClosePassPanel());
        ASSERT_TRUE(OpenFromTheWidget());
        h.StepSeconds(1.0);
        EXPECT_FALSE(PassPanel()->btn_collectAll->ActiveSelf());
        EXPECT_EQ(Counts(), counts) << "nothing more to take";
    }

    std::shared_ptr<Tavol::Sdk::DesktopStoreSdk> store = std::make_shared<Tavol::Sdk::DesktopStoreSdk>();
    Tavol::Testing::LocalGameServer server{h.DataDir() / "server"};
};

TEST_P(SeasonPassRunTest, FiveWinsClimbThePassClaimsLandOnceAndTheBoughtTrackOpensOnce) { PlayThePassRoad(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    BothPassProducts, SeasonPassRunTest,
    ::testing::Values(Purchase{"GoldPass", "btn_gold", "bramelo_pass_7_99", false},
                      Purchase{"PassAndNoAds", "btn_premium", "bramelo_pass_10_99", true}),
    [](const ::testing::TestParamInfo<Purchase>& info) { return std::string(info.param.name); });

}  // namespace
