// A purchase the store completes, from the store's callback to the goods: the
// grant by product (kind and package), the payment record, and the one
// delivery per transaction with a confirmation for every report.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hall/order_delivery.h"
#include "hall/pay_util_sdk.h"
#include "hall/setting_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_commands.h"
#include "liveops/nuts_treasure_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "services/revenue_model.h"
#include "services/web_common_controller.h"
#include "services/web_events.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"
#include "tests/support/recording_sdks.h"
#include "services/sdk/desktop_store_sdk.h"
#include "services/sdk/sdk_layers.h"
#include "tests/support/test_architecture.h"

namespace Tavol::Common {
namespace {

// Feeds finished and duplicate purchases into the shop code and checks what comes out: goods in
// the models, one payment record per transaction, and a confirmation back to the store. With the
// recording SDKs the tests call the store listener directly, so no purchase has to be started
// first, and the results are read from the world's models, its `WebPropChangeEvent`s and the call
// log. With the desktop store the purchase starts at `BuyProduct` and the answer arrives as time
// is stepped. Order delivery is installed on a test's own world, so it must be uninstalled before
// that world is destroyed.
constexpr int kCoin = 1001;

// The transaction id tells one purchase from another; the product id alone does not. The default
// currency is EUR, so a payment record that says USD did not take its currency from this product.
Tavol::Sdk::StoreProduct Sold(const std::string& id, const std::string& transaction, double price = 4.99,
                              const std::string& currency = "EUR") {
    Tavol::Sdk::StoreProduct product;
    product.id = id;
    product.availableToPurchase = true;
    product.localizedPrice = price;
    product.localizedPriceString = "4,99 €";
    product.isoCurrencyCode = currency;
    product.transactionId = transaction;
    return product;
}

// The models the goods land in, and the web controller that delivers them.
void RegisterShopWorld(GarageTesting::World& w, const std::shared_ptr<WebCommonController>& controller) {
    auto profile = std::make_shared<PuzzlePlayerProfile>();
    // The user group is pinned to 1 for every test here.
    profile->userGroupIndex = [] { return 1; };
    Tavol::Testing::RegisterPuzzleModels(w, profile);
    w.With<SettingModel>().With<NewbieModel>().With<NutsTreasureModel>().With<NutsPassModel>().With<RevenueModel>();
    w.RegisterController(controller);
}

class OrderDeliveryTest : public ::testing::Test {
protected:
    // The SDKs are swapped first, so that everything `PayUtilSDK` does from here on lands in the
    // recording log. `InitPurchasing` has to come before `AnswerInitialized`, since the recorded
    // store answers only when told to.
    void SetUp() override {
        sdks = Tavol::Sdk::RecordingSdks::Install();
        OrderDelivery::Install(&world, controller);
        // Collects every prop grant of the test in order. The handler stays registered, so a test
        // that looks at one purchase at a time has to clear `grants` itself.
        world.RegisterEvent<WebPropChangeEvent>([this](const WebPropChangeEvent& e) { grants.push_back(e); })
            .KeepForever();
        PayUtilSDK& pay = *PayUtilSDK::Instance();
        pay.InitPurchasing();
        sdks->store->AnswerInitialized();
    }
    void TearDown() override {
        // `TearDown` runs before the fixture's members are destroyed, so delivery is detached
        // while the world whose address it was given still exists.
        OrderDelivery::Install(nullptr, {});
        Tavol::Sdk::SdkLayers::UseDesktop();
    }

    // The store hands over a completed purchase, as after a payment sheet.
    void Complete(const std::string& productId, const std::string& transaction) {
        // Goes straight to the listener, past the checks `BuyProduct` makes. That is why ids the
        // store never listed can be completed here. The store price is 4.99 EUR whatever the
        // product.
        sdks->store->Listener()->ProcessPurchase(Sold(productId, transaction));
    }
    // The store reports the purchase as a duplicate transaction (no revenue).
    void Duplicate(const std::string& productId, const std::string& transaction) {
        sdks->store->Listener()->OnPurchaseFailed(Sold(productId, transaction),
                                                  Tavol::Sdk::StorePurchaseFailure::DuplicateTransaction);
    }
    // Each entry is the text of one tracked call with its JSON fields, so tests search it for
    // fragments such as `"orderId":"t-1"`.
    std::vector<std::string> Payments() const { return sdks->log->CallsOf("ProductAnalytics.Track orderPaymentFinish"); }
    // Counts from the start of the test, because the fixture never clears the log.
    size_t Confirms() const { return sdks->log->CallsOf("Store.ConfirmPendingPurchase").size(); }

    GameDataModel& Data() { return world.Model<GameDataModel>(); }
    int Total(int prop) { return Data().GetPropCount(prop); }
    // Stored and pending counts of the coins and the props and hearts.
    std::vector<int> Counts() {
        // Gives 12 numbers, stored then pending for each of 1001 to 1006. Keeping the two apart
        // means that a grant still waiting to be collected shows up as a change too.
        std::vector<int> counts;
        for (int prop = 1001; prop <= 1006; ++prop) {
            counts.push_back(Data().GetStoredPropCount(prop));
            counts.push_back(Data().GetPropCatchCount(prop));
        }
        return counts;
    }

    Tavol::Testing::Harness harness;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
    // Declared before `world`, because members are built in declaration order and the world's
    // builder registers this controller.
    std::shared_ptr<WebCommonController> controller = std::make_shared<WebCommonController>();
    GarageTesting::World world{[this](GarageTesting::World& w) { RegisterShopWorld(w, controller); }};
    std::vector<WebPropChangeEvent> grants;
};

// Runs one purchase per catalogue kind in a single world. A row names every side effect, including
// those that must not happen, so a package that also triggers a neighbour's effect fails on its
// own row.
TEST_F(OrderDeliveryTest, EachPackageGrantsItsGoodsWithItsReasonAndExtraEffect) {
    struct Case {
        const char* product;
        int coins;                  // coins granted
        PropProduceType reason;     // of every grant
        bool adsRemoved;
        bool passActivated;
        bool newbieEnded;
        bool treasureCost1Bought;
        bool treasureCost2Bought;
    };
    const Case cases[] = {
        {"pellicord_coin_pack_1", 200, PropProduceType::ShopBuy, false, false, false, false, false},
        {"pellicord_bundles_1", 800, PropProduceType::ShopBuy, false, false, false, false, false},
        {"pellicord_no_ads_2", 500, PropProduceType::ShopBuy, true, false, false, false, false},
        {"bramelo_newbie_9_99", 1500, PropProduceType::NewbiePackBuy, false, false, true, false, false},
        {"bramelo_treasure_7_99", 1200, PropProduceType::NutsTreasureBuy, false, false, false, true, false},
        {"bramelo_treasure_14_99", 2600, PropProduceType::NutsTreasureBuy, false, false, false, false, true},
        {"bramelo_pass_7_99", 0, PropProduceType::ShopBuy, false, true, false, false, false},
        {"bramelo_pass_10_99", 0, PropProduceType::ShopBuy, true, true, false, false, false},
    };
    // Serves as the transaction number and as the expected count of confirmations. The third row
    // buys as "t-3" and expects 3 confirmations in all. A fixed id would count as already
    // delivered from the second row on.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        // True means ads are still on, so a package that removes them shows as a change to false.
        // This and the next three lines undo what the previous row did.
        world.Model<SettingModel>().adState.Value(true);
        world.Model<NutsPassModel>().IsActivatedNutsPass.Value(false);
        world.Model<NewbieModel>().TimeIsUpOrPurchased.Value(false);
        // Puts the treasure items back to not purchased. Without it the row for
        // `bramelo_treasure_14_99`, which expects only `Cost_2` bought, would still see `Cost_1`
        // from the row before.
        world.Model<NutsTreasureModel>().NextPhaseRefreshStorageConfig();
        grants.clear();
        // Coins pile up over the rows, so only the difference counts: 200 after the first row,
        // then 800 more from the second.
        const int coinsBefore = Total(kCoin);

        Complete(c.product, "t-" + std::to_string(++n));

        EXPECT_EQ(Total(kCoin) - coinsBefore, c.coins);
        for (const WebPropChangeEvent& g : grants) EXPECT_EQ(g.debtid, static_cast<int>(c.reason)) << g.propid;
        // The loop above passes when there are no grants at all. This line closes that gap:
        // packages with coins must raise at least one event, and the two passes, with 0 coins,
        // none.
        EXPECT_EQ(grants.empty(), c.coins == 0);
        EXPECT_EQ(world.Model<SettingModel>().adState.Value(), !c.adsRemoved);
        EXPECT_EQ(world.Model<NutsPassModel>().IsActivatedNutsPass.Value(), c.passActivated);
        EXPECT_EQ(world.Model<NewbieModel>().TimeIsUpOrPurchased.Value(), c.newbieEnded);
        const auto& states = world.Model<NutsTreasureModel>().NutsTreasureStateConfig().TreasureStatesDic;
        EXPECT_EQ(states.at(TreasureIndex::Cost_1) == TreasureState::Purchased, c.treasureCost1Bought);
        EXPECT_EQ(states.at(TreasureIndex::Cost_2) == TreasureState::Purchased, c.treasureCost2Bought);
        EXPECT_EQ(Confirms(), static_cast<size_t>(n));
    }
}

// Covers two things the table cannot show: that removing ads leaves pending counts alone as well,
// and the order of the two effects of the large pass.
TEST_F(OrderDeliveryTest, TheAdsRemovalChangesNoCountsAndTheLargePassRemovesAdsBeforeOpeningThePass) {
    const std::vector<int> before = Counts();
    Complete("pellicord_no_ads_1", "t-1");
    EXPECT_FALSE(world.Model<SettingModel>().adState.Value());
    EXPECT_EQ(Counts(), before) << "package 1 grants no item";
    EXPECT_TRUE(grants.empty());

    // The first purchase switched ads off. They must be on again here, or the handler below would
    // see false whichever effect came first.
    world.Model<SettingModel>().adState.Value(true);
    // Takes the ad state at the moment the pass event fires. The expected single false proves both
    // that the event came once and that ads were already off by then.
    std::vector<bool> adStateWhenActivated;
    world.RegisterEvent<NutsPassActivatedEvent>([&](const NutsPassActivatedEvent&) {
             adStateWhenActivated.push_back(world.Model<SettingModel>().adState.Value());
         })
        .KeepForever();
    Complete("bramelo_pass_10_99", "t-2");
    EXPECT_EQ(adStateWhenActivated, std::vector<bool>{false});
}

// The check inside the handler runs while the event is being sent, so storing the state after
// sending it would fail. The coin pack that follows leaves the count at 1, as only the treasure
// purchase refreshes the panel.
TEST_F(OrderDeliveryTest, TheTreasurePanelHearsOfItsBoughtItem) {
    int refreshes = 0;
    world.RegisterEvent<NutsTreasurePanelRefreshEvent>([&](const NutsTreasurePanelRefreshEvent&) {
             // The state is stored before the panel re-reads it.
             EXPECT_EQ(world.Model<NutsTreasureModel>().NutsTreasureStateConfig().TreasureStatesDic.at(TreasureIndex::Cost_1),
                       TreasureState::Purchased);
             ++refreshes;
         })
        .KeepForever();
    Complete("bramelo_treasure_7_99", "t-1");
    EXPECT_EQ(refreshes, 1);
    Complete("pellicord_coin_pack_1", "t-2");
    EXPECT_EQ(refreshes, 1);
}

TEST_F(OrderDeliveryTest, TheSameTransactionTwiceGrantsOnceConfirmsTwiceAndBooksTheMoneyOnce) {
    RevenueModel& revenue = world.Model<RevenueModel>();
    const int coinsBefore = Total(kCoin);
    Complete("pellicord_coin_pack_2", "t-1");
    Complete("pellicord_coin_pack_2", "t-1");  // reported again after a restart, before its confirmation
    // One grant of 1100, not 2200. The second report is still confirmed, because otherwise the
    // store would go on holding the purchase.
    EXPECT_EQ(Total(kCoin) - coinsBefore, 1100);
    EXPECT_EQ(Confirms(), 2u);
    EXPECT_FLOAT_EQ(revenue.RechargeMoney.Value(), 4.99f);
    // Stops the test here if the record is missing, as the next line indexes it.
    ASSERT_EQ(Payments().size(), 1u);
    const std::string paid = Payments()[0];
    EXPECT_NE(paid.find(R"("orderId":"t-1")"), std::string::npos) << paid;
    EXPECT_NE(paid.find(R"("currencyType":"EUR")"), std::string::npos) << paid;
    // The record says true while the model says false afterwards, so the flag is read for the
    // record before it is cleared.
    EXPECT_NE(paid.find(R"("isFirstPay":true)"), std::string::npos) << paid;
    EXPECT_NE(paid.find(R"("reward_info":[{"item_id":1001,"item_num":1100}])"), std::string::npos) << paid;
    EXPECT_FALSE(revenue.IsFirstPay.Value());
    EXPECT_FLOAT_EQ(world.Model<NewbieModel>().MaximumSingleRechargeAmount.Value(), 4.99f);
}

// A duplicate reaches delivery without revenue. The product handed in says 4.99 EUR, yet the
// record shows USD and 0.01, and only `price` holds the configured 0.99. The goods are still
// granted, since transaction "t-7" was never delivered before.
TEST_F(OrderDeliveryTest, ADuplicateNeverDeliveredBooksUsdAndACentWithNoMoney) {
    RevenueModel& revenue = world.Model<RevenueModel>();
    const int coinsBefore = Total(kCoin);
    Duplicate("pellicord_coin_pack_1", "t-7");
    EXPECT_EQ(Total(kCoin) - coinsBefore, 200);
    EXPECT_EQ(Confirms(), 1u);
    EXPECT_FLOAT_EQ(revenue.RechargeMoney.Value(), 0.0f) << "no revenue record: no money booked";
    ASSERT_EQ(Payments().size(), 1u);
    EXPECT_NE(Payments()[0].find(R"("currencyType":"USD")"), std::string::npos) << Payments()[0];
    EXPECT_NE(Payments()[0].find(R"("pay_amount":0.01)"), std::string::npos) << Payments()[0];
    EXPECT_NE(Payments()[0].find(R"("price":0.99)"), std::string::npos) << Payments()[0];

    // A larger configured price raises the recorded maximum; a smaller one keeps it.
    Complete("pellicord_coin_pack_3", "t-8");
    // The store price is 4.99 for both purchases, so the 9.99 can come only from the configured
    // price of pack 3. Pack 1, at 0.99, then leaves it in place.
    Complete("pellicord_coin_pack_1", "t-9");
    EXPECT_FLOAT_EQ(world.Model<NewbieModel>().MaximumSingleRechargeAmount.Value(), 9.99f);
}

// An unknown id must still be confirmed, or the purchase would stay pending with the store. Its
// record carries price 0 and an empty reward list.
TEST_F(OrderDeliveryTest, AProductOutsideTheCatalogueGrantsNothingButIsConfirmedAndBooked) {
    Complete("not_a_product", "t-1");
    EXPECT_TRUE(grants.empty());
    EXPECT_EQ(Confirms(), 1u);
    ASSERT_EQ(Payments().size(), 1u);
    EXPECT_NE(Payments()[0].find(R"("price":0)"), std::string::npos) << Payments()[0];
    EXPECT_NE(Payments()[0].find(R"("reward_info":[])"), std::string::npos) << Payments()[0];
}

}  // namespace
}  // namespace Tavol::Common

namespace Tavol::Common {
namespace {

// The whole road on the desktop store: a purchase the store completes, and
// reports once more before it hears the confirmation, grants once and leaves
// nothing pending with the store.
class DesktopPurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test keeps its own pointer to the store, to script outcomes and to read what is
        // still pending.
        Tavol::Sdk::SdkLayers::Install(Tavol::Sdk::SdkLayerSet{.store = store});
        OrderDelivery::Install(&world, controller);
        PayUtilSDK::Instance()->InitPurchasing();
        // The desktop store answers by itself once a frame has run; nothing calls
        // `AnswerInitialized` here.
        harness.StepFrames(1);
    }
    void TearDown() override {
        OrderDelivery::Install(nullptr, {});
        Tavol::Sdk::SdkLayers::UseDesktop();
    }

    Tavol::Testing::Harness harness;
    std::shared_ptr<Tavol::Sdk::DesktopStoreSdk> store = std::make_shared<Tavol::Sdk::DesktopStoreSdk>();
    std::shared_ptr<WebCommonController> controller = std::make_shared<WebCommonController>();
    GarageTesting::World world{[this](GarageTesting::World& w) { RegisterShopWorld(w, controller); }};
};

TEST_F(DesktopPurchaseTest, ACompletionReportedTwiceGrantsOnceAndIsConfirmedWithTheStore) {
    using Tavol::Sdk::DesktopPurchaseOutcome;
    GameDataModel& data = world.Model<GameDataModel>();
    PayUtilSDK& pay = *PayUtilSDK::Instance();
    ASSERT_TRUE(pay.IsInitialized());
    // Cancel and Fail come first to show that an unsuccessful purchase does not block the next
    // one. RepeatCompletion reports the same purchase twice and still adds 1100, not 2200.
    const struct {
        DesktopPurchaseOutcome outcome;
        int coins;
    } steps[] = {{DesktopPurchaseOutcome::Cancel, 0},
                 {DesktopPurchaseOutcome::Fail, 0},
                 {DesktopPurchaseOutcome::RepeatCompletion, 1100},
                 {DesktopPurchaseOutcome::Complete, 1100}};
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.outcome));
        // Has to be set before `BuyProduct`, which starts the purchase that this outcome ends.
        store->ScriptOutcomes({step.outcome});
        const int before = data.GetPropCount(1001);
        pay.BuyProduct("pellicord_coin_pack_2");
        // Half a second past the store's purchase time, so the answer has arrived before the
        // checks.
        harness.StepSeconds(Tavol::Sdk::DesktopStoreSdk::kDefaultPurchaseSeconds + 0.5);
        EXPECT_EQ(data.GetPropCount(1001) - before, step.coins);
        EXPECT_TRUE(store->PendingPurchases().empty()) << "the store heard every confirmation";
        EXPECT_TRUE(pay.PendingPurchases().empty());
        // Holds after a cancel or a failure as well. A status left at purchasing would make the
        // next step's `BuyProduct` be refused.
        EXPECT_EQ(pay.CurIAPStatus, ENUM_IAP_STATUS::complete);
    }
    // Four purchases but two deliveries: the cancelled and failed ones add nothing, and the
    // repeated one is listed once.
    EXPECT_EQ(WebCommonController::DeliverOrderList().size(), 2u);
}

}  // namespace
}  // namespace Tavol::Common

namespace Tavol::Common {
namespace {

// A subscription restarts the store's initialisation, which forgets the
// purchases waiting for confirmation: its own confirmation goes first.
TEST(SubscriptionDeliveryTest, TheStoreRestartsOnlyAfterTheSubscriptionIsConfirmed) {
    Tavol::Testing::Harness harness;
    auto sdks = Tavol::Sdk::RecordingSdks::Install();
    // Static, so that the captureless catalogue functions below can return references to them.
    // Both are emptied first, because statics would keep their rows if the test ran again in the
    // same process.
    static ShopCfgMap products;
    static ShopPriceMap prices;
    products = ShopCfgMap();
    auto subscription = std::make_shared<ShopCfg>();
    subscription->ShopType = StoreProductType::Subscription;
    products.Insert("vip_month", subscription);
    prices = ShopPriceMap();
    prices.Insert("vip_month", 4.99f);

    auto controller = std::make_shared<WebCommonController>();
    GarageTesting::World world{[&](GarageTesting::World& w) {
        w.With<SettingModel>().With<NewbieModel>().With<RevenueModel>();
        w.RegisterController(controller);
    }};
    OrderDelivery::Install(&world, controller,
                           OrderCatalogue{[]() -> const ShopCfgMap& { return products; },
                                          []() -> const ShopPriceMap& { return prices; }});
    PayUtilSDK& pay = *PayUtilSDK::Instance();
    pay.InitPurchasing();
    sdks->store->AnswerInitialized();
    // Drops the start-up's own `Store.Initialize`, so that the two calls expected below come from
    // the purchase alone.
    sdks->log->Clear();

    Tavol::Sdk::StoreProduct bought = Sold("vip_month", "t-sub");
    sdks->store->Listener()->ProcessPurchase(bought);

    const std::vector<std::string> calls = sdks->log->CallsOf("Store.");
    ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
    // `rfind` with position 0 tests for a prefix. The index carries the order: confirmation first,
    // restart second.
    EXPECT_EQ(calls[0].rfind("Store.ConfirmPendingPurchase vip_month", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1].rfind("Store.Initialize", 0), 0u) << calls[1];
    EXPECT_TRUE(WebCommonController::CheckDeliverOrder("t-sub"));

    // The next purchase does not restart the store again.
    sdks->log->Clear();
    // This product is not in the catalogue, so it is no subscription and gives no reason to
    // restart.
    sdks->store->Listener()->ProcessPurchase(Sold("not_listed", "t-2"));
    EXPECT_TRUE(sdks->log->CallsOf("Store.Initialize").empty());

    // There is no fixture here, so the test detaches delivery itself before its local world is
    // destroyed.
    OrderDelivery::Install(nullptr, {});
    Tavol::Sdk::SdkLayers::UseDesktop();
}

}  // namespace
}  // namespace Tavol::Common
