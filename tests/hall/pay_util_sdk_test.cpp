// The store wrapper over the store SDK layer: start-up's initialisation, the
// price texts once the store answers, and a purchase announced as leaving.
#include <gtest/gtest.h>

#include <memory>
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

class PayUtilSdkTest : public ::testing::Test {
protected:
    void SetUp() override { sdks = Tavol::Sdk::RecordingSdks::Install(); }
    void TearDown() override { Tavol::Sdk::SdkLayers::UseDesktop(); }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{{}};
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
};

TEST_F(PayUtilSdkTest, StartsTheStoreOnceWithEveryShopProduct) {
    PayUtilSDK& pay = *PayUtilSDK::Instance();
    pay.InitPurchasing();
    const std::vector<std::string> calls = sdks->log->CallsOf("Store.Initialize");
    ASSERT_EQ(calls.size(), 1u);
    for (const auto& [id, cfg] : ShopConfig::GetShopConfig()) {
        EXPECT_NE(calls[0].find(" " + id + ":"), std::string::npos) << id;
    }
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
    EXPECT_EQ(sdks->log->CallsOf("Store.Initialize").size(), 1u);
}

TEST_F(PayUtilSdkTest, APurchaseIsAnnouncedAsLeavingOnlyWhenItStarts) {
    std::vector<LEAVE_APP_TYPE> leaves;
    world.RegisterEvent<LeaveAppEvent>([&](const LeaveAppEvent& e) { leaves.push_back(e.leaveType); }).KeepForever();
    PayUtilSDK& pay = *PayUtilSDK::Instance();

    pay.BuyProduct("any_product");  // the store is not ready: nothing starts
    EXPECT_TRUE(leaves.empty());
    EXPECT_TRUE(sdks->log->CallsOf("Store.InitiatePurchase").empty());

    pay.InitPurchasing();
    sdks->store->AnswerInitialized();
    pay.CurOrderId = "order-7";
    pay.BuyProduct("any_product");
    EXPECT_EQ(leaves, std::vector<LEAVE_APP_TYPE>{LEAVE_APP_TYPE::buy});
    ASSERT_EQ(sdks->log->CallsOf("Store.InitiatePurchase").size(), 1u);
    EXPECT_NE(sdks->log->CallsOf("Store.InitiatePurchase")[0].find("order-7"), std::string::npos);
}

}  // namespace
