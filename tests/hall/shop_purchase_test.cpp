// Buying a shop package as a player does, on the desktop store: a tap on the
// row's button, the order from the game server (the local one), the store's
// payment sheet, the delivery, the reward pop-up's claim and the coins flying
// into the shop's own counter.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/platform/http.h"
#include "engine/scene/rect_transform.h"
#include "hall/order_delivery.h"
#include "hall/pay_util_sdk.h"
#include "hall/shop_panel.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "services/revenue_model.h"
#include "services/sdk/desktop_store_sdk.h"
#include "services/server_def.h"
#include "services/web_common_controller.h"
#include "services/web_manager.h"
#include "tests/hall/settings_shop_fixture.h"
#include "tests/support/local_game_server.h"
#include "tests/support/pixel_probe.h"
#include "ui/gain_reward_panel.h"
#include "ui/prop_fly.h"

namespace {

using namespace SettingsShopTesting;
using Tavol::Net::ServerDef;
using Tavol::Net::ServerEndpoint;
using Tavol::Sdk::DesktopPurchaseOutcome;

constexpr int kCoin = 1001;
constexpr int kRemoveAdUnlock = 12;
constexpr double kSheetSeconds = 0.5;  // the payment sheet's time on screen
const std::string kContent = "ctn_shop/body/ScrollViewPort/Content/";
const std::string kCoinCount = "ctn_shop/top_bar/widget_coin/Count";

class ShopPurchaseTest : public SettingsShopFixture {
protected:
    void SetUp() override {
        SettingsShopFixture::SetUp();
        player->tableUnlockLevels[cfg::UnlockType::REMOVE_AD_POP] = kRemoveAdUnlock;
        Level().SetLevelNum(30);  // the ads-on section is shown
        world->With<RevenueModel>();

        // The local game server, which makes the orders for the session of
        // a login, as the start-up's login gets one.
        server = std::make_unique<Tavol::Testing::LocalGameServer>(H().DataDir() / "server");
        ASSERT_TRUE(server->Ready());
        ServerDef::SetEndpoint(ServerEndpoint::Outer, server->Address());
        ForgetClient();
        Tavol::Net::WebManager::SetIdentitySource(
            [this] { return Tavol::Net::WebClientIdentity{"shop-player", session, 12, 1, "", 30}; });
        WebCommonController::SetLoginSource(WebLoginSource{
            .deviceInfo = [] { return std::string("{}"); },
            .userData = [] { return std::string("{}"); },
            .onLogin =
                [this](const Tavol::Net::LoginResult& r) {
                    session = r.sessionid;
                    player->userLogin = !session.empty();
                },
        });

        Tavol::Sdk::SdkLayerSet layers = sdks->Layers();
        layers.store = store;
        Tavol::Sdk::SdkLayers::Install(layers);
        store->SetPurchaseSeconds(kSheetSeconds);
        world->RegisterController(controller);
        world->SendEvent(WebUserLoginEvent{});
        ASSERT_TRUE(Tavol::Testing::PumpUntil(H(), Engine::HttpClient::Shared(), [this] { return player->userLogin; }))
            << "no login at the local game server";
        OrderDelivery::Install(world.get(), controller);
        OrderDelivery::InstallOrderStore();
        InstallGainRewardFly(world.get());
        Engine::GameObject* flyHost = Engine::GameObject::Create("PropFly", Root().LevelContainer(UILevel::Tip));
        auto* fly = flyHost->AddComponent<PropFly>();
        fly->AnimationUnder = Engine::GameObject::Create("AnimationUnder", flyHost);
        fly->AnimationOn = Engine::GameObject::Create("AnimationOn", flyHost);
        PayUtilSDK::Instance()->InitPurchasing();
        H().StepFrames(1);
        ASSERT_TRUE(PayUtilSDK::Instance()->IsInitialized());

        Data().SavePropCount(kCoin, 300);
        auto* shop = dynamic_cast<ShopPanel*>(OpenShopPanel());
        ASSERT_NE(shop, nullptr);
        H().StepSeconds(0.6);
        root = &shop->GetGameObject();
    }
    void TearDown() override {
        // The reports still on their way are answered before the client goes.
        for (int i = 0; i < 20; ++i) {
            H().StepFrame();
            Engine::HttpClient::Shared().WaitForActivity(0.005);
        }
        InstallGainRewardFly(nullptr);
        WebCommonController::SetOrderStore({});
        WebCommonController::SetLoginSource({});
        Tavol::Net::WebManager::SetIdentitySource({});
        OrderDelivery::Install(nullptr, {});
        ServerDef::SetEndpoint(ServerEndpoint::Outer, std::nullopt);
        ForgetClient();
        server.reset();
        SettingsShopFixture::TearDown();
    }
    bool WithDoor() const override {
        SettingsShopFixture::WithDoor();
        auto* self = const_cast<ShopPurchaseTest*>(this);
        for (const std::string* path : {&TemplateRes::FLY_PROP_ITEM, &TemplateRes::FX_DESTINATION})
            self->Source(*path, UIKitTesting::ReadSource("assets/" + *path));
        return true;
    }
    static void ForgetClient() {
        Tavol::Net::WebManager::Instance()->OnDestroy();
        Tavol::Net::WebProxy::Instance()->OnDestroy();
    }

    // Taps the row's buy button and plays the purchase out: the order reply,
    // the payment sheet and the store's answer (reported twice for a
    // repeated completion).
    void Buy(const std::string& row) {
        PayUtilSDK& pay = *PayUtilSDK::Instance();
        TapAt(*root, kContent + row);
        ASSERT_TRUE(Tavol::Testing::PumpUntil(H(), Engine::HttpClient::Shared(),
                                              [&] { return pay.CurIAPStatus == ENUM_IAP_STATUS::purchasing; }))
            << "no purchase started for " << row;
        H().StepSeconds(kSheetSeconds + 0.2);
        ASSERT_EQ(pay.CurIAPStatus, ENUM_IAP_STATUS::complete);
    }
    // Collects the reward pop-up, when one is open, and lets the coins land.
    bool Claim() {
        auto* reward = UIKit::GetPanel(TemplateRes::GAIN_REWARD_PANEL);
        if (!reward) return false;
        H().StepSeconds(0.6);
        TapAt(reward->GetGameObject(), "Frame/Collect");
        H().StepSeconds(3.0);
        return true;
    }
    // Drags the list up, as a player scrolls, until the row stands in the
    // lower part of the screen.
    void ScrollIntoView(const std::string& row) {
        Engine::GameObject* node = root->Find(kContent + row);
        ASSERT_NE(node, nullptr) << row;
        for (int i = 0; i < 6 && node->GetTransform().Position().y < 200.0f; ++i) {
            H().Drag({360.0f, 300.0f}, {360.0f, 700.0f});
            H().StepSeconds(1.0);
        }
        ASSERT_GE(node->GetTransform().Position().y, 200.0f) << row << " is not in view";
    }
    // Where a node's lower edge is on the screen (design units, y up).
    float BottomOf(const std::string& path) {
        Engine::GameObject* node = root->Find(path);
        Engine::RectTransform* rect = node ? node->GetRectTransform() : nullptr;
        if (!rect) {
            ADD_FAILURE() << path;
            return 0.0f;
        }
        return node->GetTransform().Position().y - rect->Pivot().y * rect->Size().y;
    }
    std::string Price(const std::string& row) { return TextOf(*root, kContent + row + "/Price/Label"); }
    int ShownCoins() { return std::stoi(TextOf(*root, kCoinCount)); }

    int Orders() { return server->Seen("/pay/google/order"); }
    std::string session;  // before the server, whose answers set it
    std::unique_ptr<Tavol::Testing::LocalGameServer> server;
    std::shared_ptr<Tavol::Sdk::DesktopStoreSdk> store = std::make_shared<Tavol::Sdk::DesktopStoreSdk>();
    std::shared_ptr<WebCommonController> controller = std::make_shared<WebCommonController>();
    Engine::GameObject* root = nullptr;
};

// What the shop shows of each package once bought: a coin pack stays on sale
// at its price; the ads-free bundle, bought once for good, leaves with the
// whole ads-on section.
struct PurchaseCase {
    const char* name;
    const char* row;
    DesktopPurchaseOutcome outcome;
    int coins;           // coins the purchase brings
    bool adsSectionAfter;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class ShopPurchaseCaseTest : public ShopPurchaseTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchaseCaseTest, TheCoinsLandOnceThroughTheCounterAndTheRowShowsThePurchase) {
    const PurchaseCase& c = GetParam();
    const std::string row = c.row;
    const std::string price = Price(row);
    ASSERT_FALSE(price.empty()) << "the store's price is on the row";
    const int coins = Data().GetPropCount(kCoin);
    ASSERT_EQ(ShownCoins(), coins);

    store->ScriptOutcomes({c.outcome});
    ScrollIntoView(row);
    Buy(row);
    EXPECT_EQ(Orders(), 1);
    EXPECT_EQ(Data().GetStoredPropCount(kCoin), coins) << "the coins wait for their flight";
    EXPECT_EQ(Data().GetPropCatchCount(kCoin), c.coins);
    EXPECT_EQ(ShownCoins(), coins) << "the counter rises only when the coins arrive";

    ASSERT_TRUE(Claim()) << "the reward pop-up shows the purchase";
    EXPECT_EQ(Data().GetStoredPropCount(kCoin), coins + c.coins);
    EXPECT_EQ(Data().GetPropCatchCount(kCoin), 0);
    EXPECT_EQ(ShownCoins(), coins + c.coins);
    EXPECT_FALSE(IsOpen(TemplateRes::GAIN_REWARD_PANEL)) << "a second report opens no second pop-up";
    EXPECT_TRUE(IsOpen(TemplateRes::SHOP_PANEL));

    EXPECT_EQ(WebCommonController::DeliverOrderList().size(), 1u);
    EXPECT_TRUE(store->PendingPurchases().empty()) << "the store heard the confirmation";
    EXPECT_TRUE(PayUtilSDK::Instance()->PendingPurchases().empty());
    EXPECT_EQ(Shown(*root, kContent + "Content3"), c.adsSectionAfter);
    EXPECT_EQ(Shown(*root, kContent + "SplitBar"), c.adsSectionAfter);
    EXPECT_EQ(Shown(*root, kContent + row), c.adsSectionAfter || row.rfind("Content3/", 0) != 0);
    EXPECT_EQ(Price(row), price) << "the row keeps its price";
    if (!c.adsSectionAfter) {
        // Bought from the bottom of the list: the list comes back to its last
        // shown rows instead of showing where the section was.
        H().StepSeconds(1.0);
        EXPECT_LE(BottomOf(kContent + "Content2"), BottomOf("ctn_shop/body/ScrollViewPort") + 1.0f);
        EXPECT_GT(BottomOf(kContent + "Content2/Coins/Row_11"), BottomOf("ctn_shop/body/ScrollViewPort"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Packages, ShopPurchaseCaseTest,
    ::testing::Values(
        PurchaseCase{"CoinPack", "Content2/Coins/Row_7", DesktopPurchaseOutcome::Complete, 1100, true},
        PurchaseCase{"CoinPackReportedTwice", "Content2/Coins/Row_7", DesktopPurchaseOutcome::RepeatCompletion, 1100,
                     true},
        PurchaseCase{"Bundle", "Content2/Row_3", DesktopPurchaseOutcome::Complete, 800, true},
        PurchaseCase{"AdsFreeBundle", "Content3/Row_2", DesktopPurchaseOutcome::Complete, 500, false},
        PurchaseCase{"AdsFreeBundleReportedTwice", "Content3/Row_2", DesktopPurchaseOutcome::RepeatCompletion, 500,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPurchaseTest, ACancelledOrDeclinedPurchaseGrantsNothingAndTheRowStillSells) {
    const std::string row = "Content2/Coins/Row_7";
    const std::string price = Price(row);
    const int coins = Data().GetPropCount(kCoin);
    for (DesktopPurchaseOutcome outcome : {DesktopPurchaseOutcome::Cancel, DesktopPurchaseOutcome::Fail}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        store->ScriptOutcomes({outcome});
        Buy(row);
        H().StepSeconds(0.5);
        EXPECT_FALSE(IsOpen(TemplateRes::GAIN_REWARD_PANEL));
        EXPECT_EQ(Data().GetStoredPropCount(kCoin), coins);
        EXPECT_EQ(Data().GetPropCatchCount(kCoin), 0);
        EXPECT_EQ(ShownCoins(), coins);
        EXPECT_TRUE(WebCommonController::DeliverOrderList().empty());
        EXPECT_TRUE(Shown(*root, kContent + row));
        EXPECT_EQ(Price(row), price);
    }
    // The same row, tapped once more, sells.
    Buy(row);
    ASSERT_TRUE(Claim());
    EXPECT_EQ(Orders(), 3);
    EXPECT_EQ(Data().GetStoredPropCount(kCoin), coins + 1100);
    EXPECT_EQ(ShownCoins(), coins + 1100);
}

// The shop drawn by the GL renderer on a phone shape after the ads-free
// bundle was bought and its reward collected (the picture is kept in the
// build folder): the pop-up is gone and the shop's cream rows fill the screen.
TEST_F(ShopPurchaseTest, TheShopAfterAPurchaseIsDrawnWithNothingLeftOverIt) {
    if (!H().UseRealRenderer()) GTEST_SKIP() << "no GL";
    H().SetScreenSize(900, 1600);
    UIKit::ClosePanel(TemplateRes::SHOP_PANEL);
    H().StepSeconds(0.6);
    auto* shop = dynamic_cast<ShopPanel*>(OpenShopPanel());
    ASSERT_NE(shop, nullptr);
    H().StepSeconds(0.6);
    root = &shop->GetGameObject();

    ScrollIntoView("Content3/Row_2");
    Buy("Content3/Row_2");
    ASSERT_TRUE(Claim());
    ASSERT_EQ(ShownCoins(), 800);
    ASSERT_FALSE(Shown(*root, kContent + "Content3"));
    H().StepSeconds(1.0);

    const auto file = std::filesystem::path(TAVOL_BINARY_DIR) / "panel_shop_after_purchase_900x1600.png";
    ASSERT_TRUE(H().SaveScreenshot(file));
    const auto shot = Engine::LoadImageFile(file);
    ASSERT_TRUE(shot.has_value());
    Tavol::Testing::PixelProbe probe(*shot);
    const int cream = probe.Count(0, 0, shot->width, shot->height, {0xF4, 0xEB, 0xDD}, 12) +
                      probe.Count(0, 0, shot->width, shot->height, {0xFF, 0xF8, 0xEC}, 12);
    EXPECT_GT(cream, shot->width * shot->height / 10);
}

}  // namespace
