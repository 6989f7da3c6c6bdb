/*
 * Turns a paid order into goods and a payment record, and connects the web controller with the pay
 * SDK. A finished store purchase goes to the web controller, which calls back here to grant the
 * product, track the payment and confirm the purchase. The grant looks the product up in the shop
 * catalogue and branches on its store type, then on its package. One shared delivery object serves
 * both the grant and the confirmation, because a subscription leaves a flag in the first that the
 * second acts on.
 */
#include "hall/order_delivery.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "config/shop_config.h"
#include "config/table_mgr.h"
#include "framework/log_utils.h"
#include "hall/pay_util_sdk.h"
#include "hall/setting_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_commands.h"
#include "liveops/nuts_treasure_commands.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "services/revenue_model.h"
#include "services/ta_events.h"
#include "services/web_common_controller.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

// Rewards holding this id are booked through the cached increase, other rewards directly.
constexpr int kCoinId = 1001;

// The store product id of a package row; "" when the table has no such row.
std::string PackageProductId(ProductKey key) {
    // Reading the tables may throw, and a delivery must not be cut short by that: the error is
    // logged and the caller gets the same empty result as for a missing row.
    try {
        const auto& table = TableMgr::Tables().TbShopPurchasePackage();
        if (const cfg::ShopPurchasePackage* row = table ? table->GetOrDefault(static_cast<int>(key)) : nullptr)
            return row->ProductId;
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("OrderDelivery: the shop packages do not read: ") + e.what());
    }
    return {};
}

// The package key of a product id among the given keys; none otherwise.
ProductKey PackageOf(const std::string& productId, std::initializer_list<ProductKey> keys) {
    // Compares against the table row by row and takes the first match. A key whose row is missing
    // does not match a real product id and is passed over.
    for (ProductKey key : keys)
        if (PackageProductId(key) == productId) return key;
    return ProductKey::none;
}

}  // namespace

// The product's catalogue entry; null (logged) when the catalogue has none or
// cannot be built.
std::shared_ptr<const ShopCfg> OrderDelivery::FindShopCfg(const std::string& productId) const {
    // Building the catalogue may throw, which is logged apart from a product that is not in it.
    // Both end in null, and Grant then gives nothing.
    try {
        for (const auto& [id, cfg] : mCatalogue.products())
            if (id == productId) return cfg;
        LogUtils::LogError("OrderDelivery: product " + productId + " is not in the shop catalogue; nothing granted");
    } catch (const std::exception& e) {
        LogUtils::LogError("OrderDelivery: the shop catalogue cannot be built (" + std::string(e.what()) + "); " +
                           productId + " grants nothing");
    }
    return nullptr;
}

// Falls back to 0 for an unknown product or prices that cannot be built, so the payment is still
// recorded.
float OrderDelivery::ConfiguredPrice(const std::string& productId) const {
    try {
        if (const float* price = mCatalogue.prices().Find(productId)) return *price;
        LogUtils::LogWarning("OrderDelivery: no configured price for " + productId + "; 0 booked");
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("OrderDelivery: the shop prices cannot be built: ") + e.what());
    }
    return 0.0f;
}

namespace {

// Copies the entry's props in their order, without merging equal ids. An entry without props gives
// an empty list, which Grant takes as nothing to book.
PropAmountList Rewards(const ShopCfg& cfg) {
    PropAmountList rewards;
    if (cfg.awardProps)
        for (const AwardPropInfo& prop : *cfg.awardProps) rewards.emplace_back(prop.Id, prop.Num);
    return rewards;
}

bool HoldsCoins(const PropAmountList& rewards) {
    return std::any_of(rewards.begin(), rewards.end(), [](const auto& r) { return r.first == kCoinId; });
}

}  // namespace

void OrderDelivery::onClientDeliver(const Tavol::Net::OrderResult& result,
                                    const std::optional<RevenueParam>& revenueParam) {
    // The two steps are independent: a product missing from the catalogue grants nothing, yet its
    // payment is still tracked.
    Grant(result.productid);
    TrackPayment(result, revenueParam);
}

// Gives the goods of one product. Non-consumables and subscriptions are finished inside the first
// switch; consumables go on to the package switch and then to the common booking at the end. No
// record of granted orders is kept here, so the caller must call it once per order.
void OrderDelivery::Grant(const std::string& productId) {
    const std::shared_ptr<const ShopCfg> cfg = FindShopCfg(productId);
    if (!cfg) return;
    Tavol::Framework::IArchitecture& arch = mArchitecture;
    SettingModel* settings = arch.GetModel<SettingModel>();
    const auto removeAds = [&] {
        // The value false stands for no ads. Without the setting model this step is skipped and
        // the rest of the grant goes on.
        if (settings) settings->adState.Value(false);
    };
    const PropAmountList rewards = Rewards(*cfg);

    switch (cfg->ShopType) {
        case StoreProductType::NonConsumable: {
            const ProductKey key = PackageOf(productId, {ProductKey::pellicord_no_ads_1, ProductKey::pellicord_no_ads_2});
            if (key == ProductKey::pellicord_no_ads_1) {
                removeAds();
                // The list is empty because this product gives the ad removal alone; the second
                // one below also books the props of its catalogue entry.
                arch.SendCommand(PopGainRewardPanelCommand(true, {}, true));
                // Comes after the ad state has changed, so the banner is judged by the new value.
                arch.SendCommand(RefreshBannerShowCommand());
            } else if (key == ProductKey::pellicord_no_ads_2) {
                removeAds();
                if (HoldsCoins(rewards))
                    arch.SendCommand(IncreaseCachePropCountCommand(rewards, PropProduceType::ShopBuy));
                else
                    arch.SendCommand(IncreasePropCountCommand(rewards, PropProduceType::ShopBuy));
                arch.SendCommand(PopGainRewardPanelCommand(true, rewards, true));
                arch.SendCommand(RefreshBannerShowCommand());
            } else {
                LogUtils::LogWarning("OrderDelivery: non-consumable " + productId + " has no goods");
            }
            // Leaves before the common booking below, which would add the second product's rewards
            // again.
            return;
        }
        case StoreProductType::Subscription:
            // The store restarts after the confirmation: a restart now would
            // drop this purchase from the ones waiting to be confirmed.
            mRestartStoreAfterConfirm = true;
            return;
        case StoreProductType::Consumable: break;
    }

    // These defaults hold for an ordinary shop pack, which is not among the packages listed below:
    // PackageOf gives none, the switch changes nothing, and just the props are booked.
    PropProduceType reason = PropProduceType::ShopBuy;
    bool flyCoins = true;
    const ProductKey package =
        PackageOf(productId, {ProductKey::bramelo_newbie_1_99, ProductKey::bramelo_newbie_9_99,
                              ProductKey::bramelo_newbie_19_99, ProductKey::bramelo_treasure_7_99,
                              ProductKey::bramelo_treasure_14_99, ProductKey::bramelo_pass_7_99,
                              ProductKey::bramelo_pass_10_99});
    switch (package) {
        case ProductKey::bramelo_newbie_1_99:
        case ProductKey::bramelo_newbie_9_99:
        case ProductKey::bramelo_newbie_19_99:
            // The flag covers both ends of the newbie offer, time run out and pack bought, so
            // buying any of the three packs sets it.
            if (NewbieModel* newbie = arch.GetModel<NewbieModel>()) newbie->TimeIsUpOrPurchased.Value(true);
            reason = PropProduceType::NewbiePackBuy;
            break;
        case ProductKey::bramelo_treasure_7_99:
        case ProductKey::bramelo_treasure_14_99:
            arch.SendCommand(SetTreasureItemStateCommand(
                package == ProductKey::bramelo_treasure_7_99 ? TreasureIndex::Cost_1 : TreasureIndex::Cost_2,
                TreasureState::Purchased));
            // Must follow the state command: an open treasure panel answers by reading the stored
            // states, draws the item as bought and unlocks the next one. With no panel open, the
            // stored state is applied when it next opens.
            arch.SendEvent(NutsTreasurePanelRefreshEvent{});
            reason = PropProduceType::NutsTreasureBuy;
            flyCoins = false;
            break;
        // This package just activates the pass, while the next one also removes the ads. Any props
        // in their catalogue entries are still booked below.
        case ProductKey::bramelo_pass_7_99: arch.SendCommand(ActivateNutsPassCommand()); break;
        case ProductKey::bramelo_pass_10_99:
            removeAds();
            arch.SendCommand(PopGainRewardPanelCommand(true, {}, true));
            arch.SendCommand(RefreshBannerShowCommand());
            arch.SendCommand(ActivateNutsPassCommand());
            break;
        default: break;
    }
    // A package may consist of its special effect alone, such as a pass without props; stopping
    // here avoids a reward panel with nothing in it.
    if (rewards.empty()) return;
    if (HoldsCoins(rewards))
        arch.SendCommand(IncreaseCachePropCountCommand(rewards, reason));
    else
        arch.SendCommand(IncreasePropCountCommand(rewards, reason));
    // Comes after the booking. Treasure packages pass false for the last argument, the others
    // true.
    arch.SendCommand(PopGainRewardPanelCommand(false, rewards, flyCoins));
}

// Writes the payment record first and updates the player's payment history after it, because the
// record has to describe the state before this purchase.
void OrderDelivery::TrackPayment(const Tavol::Net::OrderResult& result,
                                 const std::optional<RevenueParam>& revenueParam) {
    const float price = ConfiguredPrice(result.productid);
    RevenueModel* revenue = mArchitecture.GetModel<RevenueModel>();

    OrderPaymentFinishTAEvent record;
    record.orderId = result.transactionid;
    record.product_id = result.productid;
    record.currencyType = revenueParam ? revenueParam->sCurrency : std::string("USD");
    record.pay_amount = revenueParam ? revenueParam->nValue : 0.01f;
    record.price = price;
    // A missing revenue model counts as a first payment.
    record.isFirstPay = revenue ? revenue->IsFirstPay.Value() : true;
    record.pay_reason = "";
    std::shared_ptr<const ShopCfg> cfg;
    try {
        // Uses the catalogue directly and not FindShopCfg, which would log the same missing
        // product a second time.
        if (const auto* found = mCatalogue.products().Find(result.productid)) cfg = *found;
    } catch (const std::exception&) {
        // Logged by the grant.
    }
    if (cfg && cfg->awardProps)
        for (const AwardPropInfo& prop : *cfg->awardProps) record.reward_info.push_back({prop.Id, prop.Num});
    record.Track();

    // Cleared after Track, otherwise the first payment would be recorded as a later one.
    if (revenue) revenue->IsFirstPay.Value(false);
    if (NewbieModel* newbie = mArchitecture.GetModel<NewbieModel>())
        newbie->MaximumSingleRechargeAmount.Value(std::max(newbie->MaximumSingleRechargeAmount.Value(), price));
}

void OrderDelivery::ConfirmPendingPurchase(const std::string& transactionId) {
    PayUtilSDK* pay = PayUtilSDK::Instance();
    // Leaving here keeps the restart flag set, so a later confirmation with the SDK present still
    // restarts the store.
    if (!pay) return;
    pay->ConfirmpendingPurchase(transactionId);
    // Confirms first and restarts after. The exchange reads and clears the flag in one step, so a
    // subscription causes one restart and the confirmations after it cause none.
    if (std::exchange(mRestartStoreAfterConfirm, false)) pay->InitIAPSdk();
}

namespace {
// Used for comparing, never followed, so it does no harm if the architecture is already gone.
const Tavol::Framework::IArchitecture* sInstalledFor = nullptr;
}  // namespace

void OrderDelivery::UninstallFor(const Tavol::Framework::IArchitecture* architecture) {
    // Guards a newer installation: if A was installed and then B, uninstalling for A changes
    // nothing. Null is turned away first, as it would equal the empty marker.
    if (architecture == nullptr || architecture != sInstalledFor) return;
    Install(nullptr, {});
}

// Replaces whatever was connected before; a null architecture disconnects both hooks. The delivery
// works on the given architecture without owning it, so UninstallFor has to run before that
// architecture is destroyed.
void OrderDelivery::Install(Tavol::Framework::IArchitecture* architecture,
                            std::weak_ptr<WebCommonController> controller, Catalogue catalogue) {
    sInstalledFor = architecture;
    if (!architecture) {
        WebCommonController::SetDelivery({});
        PayUtilSDK::SetPurchaseDelivery({});
        return;
    }
    // Both callbacks share this one object and keep it alive. Separate objects would lose the
    // restart flag between the grant and the confirmation.
    auto delivery = std::make_shared<OrderDelivery>(*architecture, std::move(catalogue));
    WebCommonController::SetDelivery(WebDelivery{
        .onClientDeliver = [delivery](const Tavol::Net::OrderResult& result,
                                      const std::optional<RevenueParam>& revenue) {
            delivery->onClientDeliver(result, revenue);
        },
        .confirmPendingPurchase = [delivery](const std::string& id) { delivery->ConfirmPendingPurchase(id); },
    });
    // Holds the controller weakly, so the hook does not prolong its life. When it is gone the
    // purchase is logged and left unconfirmed.
    PayUtilSDK::SetPurchaseDelivery(
        [controller](const std::string& productId, const std::string& transactionId, std::optional<RevenueParam> revenue) {
            if (std::shared_ptr<WebCommonController> web = controller.lock())
                web->OnPurchaseComplete(productId, transactionId, revenue);
            else
                LogUtils::LogError("OrderDelivery: no web controller; purchase " + transactionId + " stays pending");
        });
}

// Each callback asks for the SDK instance when it is called, so this may run before the SDK
// exists: until then the store reports not initialized, and order ids and purchases are dropped
// without effect.
void OrderDelivery::InstallOrderStore() {
    WebCommonController::SetOrderStore(WebOrderStore{
        .isInitialized = [] { return PayUtilSDK::Instance() && PayUtilSDK::Instance()->IsInitialized(); },
        .setCurOrderId =
            [](const std::string& orderId) {
                if (PayUtilSDK* pay = PayUtilSDK::Instance()) pay->CurOrderId = orderId;
            },
        .buyProduct =
            [](const std::string& productId) {
                if (PayUtilSDK* pay = PayUtilSDK::Instance()) pay->BuyProduct(productId);
            },
        .showNetworkError =
            [] {
                // The texts are looked up when the error occurs, not at installation, so they
                // follow the language in use at that moment.
                Tavol::Framework::UIKit::OpenPanel(
                    TemplateRes::COMMON_POP_PANEL, Tavol::Framework::UILevel::AlwayTop,
                    Tavol::Framework::PanelOpenAction::Normal, "common.ab",
                    std::make_shared<CommonPopPanelData>(Tavol::Framework::Localization::GetString("tip_network_error"),
                                                         Tavol::Framework::Localization::GetString("tips"),
                                                         CommonPopType::NoInternet));
            },
    });
}

}  // namespace Tavol::Common
