#pragma once
// The goods of a bought product, by its kind in the shop catalogue and, for
// the offer packages, by its package key:
// - non-consumables: package 1 removes ads (the ads-removed pop-up, the
//   banner hidden; no item changes); package 2 also grants its row; others
//   give nothing;
// - subscriptions: the store's initialisation is started again, once the
//   purchase is confirmed (it would otherwise clear the purchase still
//   waiting for its confirmation);
// - consumables: the row's goods, with the newbie pack ended (12 to 14), a
//   treasure item bought (15, 16, no fly-in), the premium pass opened (17)
//   or ads removed then the pass opened (18) first.
// Goods holding coins go to the pending counts and fly in; others are stored
// at once. Then the payment record, whatever was granted: the revenue's
// currency and amount, or "USD" and 0.01 for a duplicate without one.
//
// The web controller calls it inside the store batch that also records the
// transaction (services/web_common_controller.h), so everything it writes
// lands together with that record. Frame loop only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "config/shop_config.h"
#include "framework/architecture.h"
#include "services/platform.h"
#include "services/web_result.h"

namespace Tavol::Common {

class WebCommonController;

// Where the delivery finds products and their prices (the shop catalogue
// unless given); either may throw when it cannot be built.
struct OrderCatalogue {
    std::function<const ShopCfgMap&()> products = &ShopConfig::GetShopConfig;
    std::function<const ShopPriceMap&()> prices = &ShopConfig::GetShopPriceCfg;
};

class OrderDelivery {
public:
    using Catalogue = OrderCatalogue;

    explicit OrderDelivery(Tavol::Framework::IArchitecture& architecture, Catalogue catalogue = {})
        : mArchitecture(architecture), mCatalogue(std::move(catalogue)) {}

    void onClientDeliver(const Tavol::Net::OrderResult& result, const std::optional<RevenueParam>& revenueParam);
    // Confirms the purchase with the store, then restarts the store when a
    // subscription asked for it.
    void ConfirmPendingPurchase(const std::string& transactionId);

    // The web controller's goods side and the store's hand-over to the
    // controller's OnPurchaseComplete; a null architecture removes both.
    static void Install(Tavol::Framework::IArchitecture* architecture, std::weak_ptr<WebCommonController> controller,
                        Catalogue catalogue = {});
    // Takes the delivery out when `architecture` installed it (its
    // architecture is going), so nothing keeps reaching into it afterwards.
    static void UninstallFor(const Tavol::Framework::IArchitecture* architecture);
    // The web controller's store side of an order: the store wrapper's state,
    // order id and purchase start, and the network-error pop-up.
    static void InstallOrderStore();

private:
    void Grant(const std::string& productId);
    std::shared_ptr<const ShopCfg> FindShopCfg(const std::string& productId) const;
    float ConfiguredPrice(const std::string& productId) const;
    void TrackPayment(const Tavol::Net::OrderResult& result, const std::optional<RevenueParam>& revenueParam);

    Tavol::Framework::IArchitecture& mArchitecture;
    Catalogue mCatalogue;
    bool mRestartStoreAfterConfirm = false;
};

}  // namespace Tavol::Common
