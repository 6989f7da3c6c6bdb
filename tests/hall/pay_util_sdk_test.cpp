// The store wrapper over the store SDK layer: start-up's initialisation, the
// price texts once the store answers, and a purchase announced as leaving.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/shop_config.h"
#include "hall/pay_util_sdk.h"
#include "services/leave_app_event.h"
#include "tests/support/recording_sdks.h"
#include "services/sdk/sdk_layers.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Common::LEAVE_APP_TYPE;
using Tavol::Common::LeaveAppEvent;
using Tavol::Common::PayUtilSDK;
using Tavol::Common::ShopConfig;

// Checks the store wrapper alone, with a recording store on one side and a list of delivered
// purchases on the other. A test starts the wrapper, lets the store answer with its products, then
// buys through `BuyProduct` or speaks as the store through its listener, and counts the calls that
// reached the store. `ReadyStore` does the first part for tests that need a working shop. The
// tests expect the `PayUtilSDK` singleton in its starting state, with status unknown and no
// earlier answer.
Tavol::Sdk::StoreProduct Product(const std::string& id, const std::string& transaction = {}) {
    Tavol::Sdk::StoreProduct product;
    product.id = id;
    product.availableToPurchase = true;
    product.localizedPrice = 4.99;
    product.localizedPriceString = "$4.99";
    product.isoCurrencyCode = "USD";
    product.transactionId = transaction;
    return product;
}

class PayUtilSdkTest : public ::testing::Test {
protected:
    void SetUp() override { sdks = Tavol::Sdk::RecordingSdks::Install(); }
    void TearDown() override {
        // The delivery function captures the fixture, so it is taken out before the fixture is
        // destroyed.
        PayUtilSDK::SetPurchaseDelivery({});
        Tavol::Sdk::SdkLayers::UseDesktop();
    }
    // An initialised store listing "coins" and "pass" (the latter not for sale).
    PayUtilSDK& ReadyStore() {
        PayUtilSDK& pay = *PayUtilSDK::Instance();
        pay.InitPurchasing();
        Tavol::Sdk::StoreProduct pass = Product("pass");
        pass.availableToPurchase = false;
        // The products are set before the answer, because the wrapper learns prices and
        // availability when the store reports itself ready.
        sdks->store->SetProducts({Product("coins"), pass});
        sdks->store->AnswerInitialized();
        PayUtilSDK::SetPurchaseDelivery(
            [this](const std::string& id, const std::string& transaction, std::optional<Tavol::Common::RevenueParam> r) {
                // The currency is added only when revenue came along: "coins/t-1/USD" for a
                // completed purchase, "coins/t-1" for a duplicate. Nothing is confirmed here, so
                // handed-over purchases stay pending until a test confirms them.
                delivered.push_back(id + "/" + transaction + (r ? "/" + r->sCurrency : ""));
            });
        return pay;
    }
    std::size_t Purchases() const { return sdks->log->CallsOf("Store.InitiatePurchase").size(); }

    std::vector<std::string> delivered;

    Tavol::Testing::Harness harness;
    // Built with no models; the tests here use it only for events.
    GarageTesting::World world{{}};
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
};

TEST_F(PayUtilSdkTest, StartsTheStoreOnceWithEveryShopProduct) {
    PayUtilSDK& pay = *PayUtilSDK::Instance();
    pay.InitPurchasing();
    const std::vector<std::string> calls = sdks->log->CallsOf("Store.Initialize");
    ASSERT_EQ(calls.size(), 1u);
    for (const auto& [id, cfg] : ShopConfig::GetShopConfig()) {
        // The space before and the colon after make this match a whole id. Searching for a bare
        // `pellicord_coin_pack_1` would also accept a longer id that starts the same way.
        EXPECT_NE(calls[0].find(" " + id + ":"), std::string::npos) << id;
    }
    // The offer packages are on sale too, the pass as a consumable (it is
    // bought again every season); the remove-ads products once for good.
    for (const char* product : {" bramelo_newbie_1_99:consumable", " bramelo_treasure_14_99:consumable",
                                " bramelo_pass_10_99:consumable", " pellicord_no_ads_1:nonconsumable"})
        EXPECT_NE(calls[0].find(product), std::string::npos) << product;
    // Before the store answers, the price text is empty even for a configured product.
    EXPECT_EQ(pay.GetProducePriceString(ShopConfig::GetShopConfig().begin()->first), "");

    Tavol::Sdk::StoreProduct product;
    product.id = ShopConfig::GetShopConfig().begin()->first;
    product.localizedPrice = 1.99;
    product.localizedPriceString = "$1.99";
    sdks->store->SetProducts({product});
    sdks->store->AnswerInitialized();
    EXPECT_EQ(pay.GetProducePriceString(product.id), "$1.99");

    // Already initialised: a second start asks the store for nothing.
    pay.InitPurchasing();
    // The log was not cleared, so 1 means that the second start added no call.
    EXPECT_EQ(sdks->log->CallsOf("Store.Initialize").size(), 1u);
}

// A refused purchase must not send the event, because the player does not leave the app then. The
// first half buys with no store ready, the second with one.
TEST_F(PayUtilSdkTest, APurchaseIsAnnouncedAsLeavingOnlyWhenItStarts) {
    std::vector<LEAVE_APP_TYPE> leaves;
    world.RegisterEvent<LeaveAppEvent>([&](const LeaveAppEvent& e) { leaves.push_back(e.leaveType); }).KeepForever();
    PayUtilSDK& pay = *PayUtilSDK::Instance();

    pay.BuyProduct("any_product");  // the store is not ready: nothing starts
    EXPECT_TRUE(leaves.empty());
    EXPECT_TRUE(sdks->log->CallsOf("Store.InitiatePurchase").empty());

    pay.InitPurchasing();
    sdks->store->SetProducts({Product("any_product")});
    sdks->store->AnswerInitialized();
    // Set before buying, since the order id goes to the store with the purchase call.
    pay.CurOrderId = "order-7";
    pay.BuyProduct("any_product");
    EXPECT_EQ(leaves, std::vector<LEAVE_APP_TYPE>{LEAVE_APP_TYPE::buy});
    ASSERT_EQ(sdks->log->CallsOf("Store.InitiatePurchase").size(), 1u);
    EXPECT_NE(sdks->log->CallsOf("Store.InitiatePurchase")[0].find("order-7"), std::string::npos);
}

// Walks through the refusals in turn: store not ready, product not for sale, product not listed,
// purchase already running. The first three leave the status at unknown, so they do not block the
// valid purchase that follows.
TEST_F(PayUtilSdkTest, OnePurchaseAtATimeAndOnlyOfAProductTheStoreSells) {
    PayUtilSDK& pay = *PayUtilSDK::Instance();
    EXPECT_EQ(pay.GetProducePriceString("coins"), "");  // before the store answered
    pay.BuyProduct("coins");
    EXPECT_EQ(Purchases(), 0u);
    EXPECT_EQ(pay.CurIAPStatus, Tavol::Common::ENUM_IAP_STATUS::unknown);

    ReadyStore();
    EXPECT_EQ(pay.GetProducePriceString("coins"), "$4.99");
    for (const char* id : {"pass", "not_listed"}) {
        pay.BuyProduct(id);
        EXPECT_EQ(Purchases(), 0u) << id;
        EXPECT_EQ(pay.CurIAPStatus, Tavol::Common::ENUM_IAP_STATUS::unknown) << id;
    }
    pay.BuyProduct("coins");
    // Refused because the status is already purchasing; the count stays at 1.
    pay.BuyProduct("coins");  // a double tap
    EXPECT_EQ(Purchases(), 1u);
    EXPECT_EQ(pay.CurIAPStatus, Tavol::Common::ENUM_IAP_STATUS::purchasing);

    // A cancel ends the purchase without handing anything over, unlike a duplicate transaction.
    // The status becomes complete, which lets the next `BuyProduct` through.
    sdks->store->Listener()->OnPurchaseFailed(Product("coins", "t-0"), Tavol::Sdk::StorePurchaseFailure::UserCancelled);
    EXPECT_EQ(pay.CurIAPStatus, Tavol::Common::ENUM_IAP_STATUS::complete);
    EXPECT_TRUE(delivered.empty());
    pay.BuyProduct("coins");
    EXPECT_EQ(Purchases(), 2u);
}

// Pins the limit exactly: one second short of the time-out is still refused, the full time-out is
// released. The refused attempt in between does not restart the wait, or the last purchase would
// be only one second into a new one.
TEST_F(PayUtilSdkTest, APurchaseTheStoreNeverAnswersIsReleasedAfterTheTimeOut) {
    PayUtilSDK& pay = ReadyStore();
    pay.BuyProduct("coins");
    harness.Clock().Advance(static_cast<double>(PayUtilSDK::PurchaseTimeoutSeconds - 1));
    pay.BuyProduct("coins");
    EXPECT_EQ(Purchases(), 1u);
    harness.Clock().Advance(1);
    pay.BuyProduct("coins");
    EXPECT_EQ(Purchases(), 2u);
}

TEST_F(PayUtilSdkTest, EachTransactionIsHeldOnceDeliveredAndConfirmedOnce) {
    PayUtilSDK& pay = ReadyStore();
    auto listener = sdks->store->Listener();
    pay.BuyProduct("coins");
    // Pending tells the store to keep the purchase until it is confirmed.
    EXPECT_EQ(listener->ProcessPurchase(Product("coins", "t-1")), Tavol::Sdk::StorePurchaseResult::Pending);
    listener->ProcessPurchase(Product("coins", "t-1"));  // reported again
    EXPECT_EQ(pay.PendingPurchases().size(), 1u);
    // A duplicate transaction is handed over too, without revenue.
    listener->OnPurchaseFailed(Product("coins", "t-1"), Tavol::Sdk::StorePurchaseFailure::DuplicateTransaction);
    listener->OnPurchaseFailed(Product("coins", "t-2"), Tavol::Sdk::StorePurchaseFailure::DuplicateTransaction);
    // Every report is handed over, three of them for "t-1". The wrapper holds a transaction once
    // but does not filter repeats, so the receiver has to recognise one it has already delivered.
    EXPECT_EQ(delivered, (std::vector<std::string>{"coins/t-1/USD", "coins/t-1/USD", "coins/t-1", "coins/t-2"}));
    EXPECT_EQ(pay.PendingPurchases().size(), 2u);

    // An id that is not held never reaches the store.
    pay.ConfirmpendingPurchase("unknown");
    EXPECT_TRUE(sdks->log->CallsOf("Store.ConfirmPendingPurchase").empty());
    pay.ConfirmpendingPurchase("t-1");
    // The first call removed the entry, so this one finds nothing. "t-2" is still held.
    pay.ConfirmpendingPurchase("t-1");
    EXPECT_EQ(sdks->log->CallsOf("Store.ConfirmPendingPurchase").size(), 1u);
    EXPECT_EQ(pay.PendingPurchases().count("t-1"), 0u);
}

TEST_F(PayUtilSdkTest, AFailedInitialisationIsNamedAndNothingIsBought) {
    PayUtilSDK& pay = *PayUtilSDK::Instance();
    EXPECT_EQ(pay.InitFailedReason, "No message returned yet!");
    pay.InitPurchasing();
    sdks->store->Listener()->OnInitializeFailed(Tavol::Sdk::StoreInitFailure::AppNotKnown, "no app");
    // The reason is the name of the failure code; the store's message "no app" is not part of it.
    EXPECT_EQ(pay.InitFailedReason, "AppNotKnown");
    pay.BuyProduct("coins");
    EXPECT_EQ(Purchases(), 0u);
    // With the store never ready and nothing held, a confirmation is dropped without a store call.
    pay.ConfirmpendingPurchase("t-1");
    EXPECT_TRUE(sdks->log->CallsOf("Store.ConfirmPendingPurchase").empty());
}

}  // namespace
