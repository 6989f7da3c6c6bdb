// One player's tour of the game, from a fresh profile through the real
// start-up against the local game server, every step a tap where the thing is
// drawn (the clock moved on where the player would wait). The tour prints
// each screen as it reaches it ("tour: shop (from the coin counter)") and
// fails naming the screen it could not reach, with the panels then open.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hall/shop_panel.h"
#include "puzzle/flow/game_data_model.h"
#include "services/sdk/desktop_store_sdk.h"
#include "services/web_common_controller.h"
#include "tests/app/start_up_fixture.h"
#include "tests/support/local_game_server.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;
using Tavol::Framework::UIPanel;
using Result = ::testing::AssertionResult;

constexpr int kCoin = 1001;
// The shop's coin pack of 1100 coins.
const std::string kCoinPackRow = "ctn_shop/body/ScrollViewPort/Content/Content2/Coins/Row_7";
constexpr int kCoinPackCoins = 1100;

class PlayerTourTest : public HallPlayerFixture {
protected:
    void SetUp() override {
        HallPlayerFixture::SetUp();
        // The recording doubles, but purchases go to the desktop store.
        Tavol::Sdk::SdkLayerSet layers = sdks->Layers();
        layers.store = store;
        Tavol::Sdk::SdkLayers::Install(layers);
        ASSERT_TRUE(server.Ready());
        UseServer(server.Address());
    }

    // --- What the tour prints
    void Reached(const std::string& screen) {
        std::printf("tour: %s\n", screen.c_str());
        std::fflush(stdout);
        reached.push_back(screen);
    }
    Result CannotReach(const std::string& screen, const std::string& why) {
        return ::testing::AssertionFailure() << "tour: cannot reach " << screen << ": " << why << OpenPanels();
    }

    static UIPanel* Panel(const std::string& name) { return UIKit::GetPanel(name); }
    Engine::GameObject* HallNode(const std::string& path) {
        return MainPanel() ? MainPanel()->GetGameObject().Find(std::string(TruckMainPanel::kNormalAreaPath) + "/" + path)
                           : nullptr;
    }
    bool Tappable(Engine::GameObject* o) { return o && o->ActiveInHierarchy() && OnTop(*o, TapPosOf(*o)); }

    // Taps what `button` finds, where it is drawn, until `panel` is open;
    // then prints the screen and lets the panel finish opening.
    Result OpenByTap(const std::string& screen, const std::function<Engine::GameObject*()>& button,
                     const std::string& panel) {
        for (int frame = 0; frame < 60 * 10 && !Panel(panel); ++frame) {
            if (Engine::GameObject* b = button(); Tappable(b) && frame % 15 == 0) h.Tap(TapPosOf(*b));
            h.StepFrame();
            Engine::HttpClient::Shared().WaitForActivity(0.0);
        }
        if (!Panel(panel)) {
            Engine::GameObject* b = button();
            return CannotReach(screen, std::string("its button is ") +
                                           (!b ? "missing" : !b->ActiveInHierarchy() ? "hidden" : "covered or dead"));
        }
        Reached(screen);
        h.StepSeconds(0.6);
        return ::testing::AssertionSuccess();
    }
    // Waits for a panel the game opens by itself.
    Result Shows(const std::string& screen, const std::string& panel, int frames = 60 * 20) {
        if (!StepUntil([&] {
                SkipTheStory();
                return Panel(panel) != nullptr;
            }, frames))
            return CannotReach(screen, "it never opened");
        Reached(screen);
        h.StepSeconds(0.6);
        return ::testing::AssertionSuccess();
    }
    // Taps the panel's button at `path` until the panel has gone.
    Result CloseByTap(const std::string& screen, const std::string& panel, const std::string& path) {
        if (auto r = TapUntil(panel, path, [&] { return Panel(panel) == nullptr; }); !r)
            return ::testing::AssertionFailure() << "tour: cannot close " << screen << ": " << r.message() << OpenPanels();
        h.StepSeconds(0.5);
        return ::testing::AssertionSuccess();
    }

    // --- The hall
    // A fresh player's start: the first vehicle drives in, its dialogue is
    // skipped, the tutorial's taps buy the first step, and the hall is free.
    Result FirstMinutes() {
        Boot();
        if (!ReachHall()) return CannotReach("the hall", "start-up never got there");
        Reached("hall");
        if (auto r = FollowTheHallUntilPlayIsFree(); !r) return r;
        return ::testing::AssertionSuccess();
    }

    GameDataModel& Data() { return *Game()->GetModel<GameDataModel>(); }

    std::vector<std::string> reached;
    std::shared_ptr<Tavol::Sdk::DesktopStoreSdk> store = std::make_shared<Tavol::Sdk::DesktopStoreSdk>();
    Tavol::Testing::LocalGameServer server{h.DataDir() / "server"};
};

TEST_F(PlayerTourTest, AFreshPlayerReachesAndClosesEveryScreen) {
    ASSERT_TRUE(FirstMinutes());

    // The coin counter opens the shop; a coin pack bought there completes
    // through the server's order and the store, and is delivered once.
    ASSERT_TRUE(OpenByTap("shop (from the coin counter)", [&] { return HallNode("weight_items/widget_coin/btn_shop"); },
                          TemplateRes::SHOP_PANEL));
    ASSERT_TRUE(StepWithServer([this] { return Game()->GetModel<UserModel>()->IsUserLogin(); }))
        << "the player never logged in";
    const int coins = Data().GetPropCount(kCoin);
    ASSERT_TRUE(TapWhenFree(*Panel(TemplateRes::SHOP_PANEL)->GetGameObject().Find(kCoinPackRow)));
    ASSERT_TRUE(StepWithServer([this] { return store->IsPurchasing(); })) << "tour: no purchase started" << OpenPanels();
    ASSERT_TRUE(Shows("coin purchase delivered", TemplateRes::GAIN_REWARD_PANEL, 60 * 10));
    ASSERT_TRUE(CloseByTap("the purchase's reward", TemplateRes::GAIN_REWARD_PANEL, "Frame/Collect"));
    h.StepSeconds(3.0);  // the coins fly in
    EXPECT_EQ(server.Seen("/pay/google/order"), 1);
    EXPECT_EQ(WebCommonController::DeliverOrderList().size(), 1u);
    EXPECT_EQ(Data().GetPropCount(kCoin), coins + kCoinPackCoins);
    EXPECT_TRUE(store->PendingPurchases().empty()) << "the store heard the confirmation";
    ASSERT_TRUE(CloseByTap("shop", TemplateRes::SHOP_PANEL, "ctn_shop/top_bar/Close"));

    ASSERT_TRUE(OpenByTap("shop (from the heart counter)", [&] { return HallNode("weight_items/widget_heart/btn_heart"); },
                          TemplateRes::SHOP_PANEL));
    EXPECT_EQ(UIKit::GetPanel<ShopPanel>(TemplateRes::SHOP_PANEL)->mEnterType, ShopPanelEnterType::BuyHeart);
    ASSERT_TRUE(CloseByTap("shop", TemplateRes::SHOP_PANEL, "ctn_shop/top_bar/Close"));
}

}  // namespace
