#pragma once
// PayUtilSDK: the game's one wrapper around the store SDK layer. Start-up's
// InitPurchasing registers the shop's products with the store and starts its
// initialisation; once the store answers, the products' localized price
// texts are kept for the offer panels. BuyProduct starts one purchase and
// tells the game the application is leaving for it (LeaveAppEvent buy), so
// the return from the store's sheet is not taken for a return to the game.
//
// Purchases the store reports are kept pending (unconfirmed) until the
// delivery of bought goods takes them over, so none is confirmed, and so
// lost, before its goods are granted; the delivery confirms each with
// ConfirmpendingPurchase once its goods are granted.
//
// One purchase at a time: a BuyProduct while one is under way is ignored,
// unless that one has been waiting longer than PurchaseTimeoutSeconds for the
// store's answer (a payment sheet that never answered): it is then given up
// (logged) so the store is not locked for the rest of the run.
//
// A scene singleton kept across scene switches. Frame loop only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/architecture.h"
#include "framework/scene_singleton.h"
#include "services/platform.h"
#include "services/sdk/store_sdk.h"

namespace Tavol::Common {

// The keys of the shop's purchase packages, which every offer sells by.
enum class ProductKey : int {
    none = 0,
    pellicord_no_ads_1 = 1,
    pellicord_no_ads_2 = 2,
    pellicord_bundles_1 = 3,
    pellicord_bundles_2 = 4,
    pellicord_bundles_3 = 5,
    pellicord_coin_pack_1 = 6,
    pellicord_coin_pack_2 = 7,
    pellicord_coin_pack_3 = 8,
    pellicord_coin_pack_4 = 9,
    pellicord_coin_pack_5 = 10,
    pellicord_coin_pack_6 = 11,
    bramelo_newbie_1_99 = 12,
    bramelo_newbie_9_99 = 13,
    bramelo_newbie_19_99 = 14,
    bramelo_treasure_7_99 = 15,
    bramelo_treasure_14_99 = 16,
    bramelo_pass_7_99 = 17,
    bramelo_pass_10_99 = 18,
};

enum class ENUM_IAP_STATUS : int { unknown = -1, purchasing = 0, complete = 1 };

struct GoogleProductInfo {
    std::string ProductId;
    float ProductPrice = 0.0f;
    std::string StrPrice;
    std::string IsoCurrencyCode;
};

class PayUtilSDK final : public Tavol::Framework::SceneSingleton<PayUtilSDK> {
public:
    static Tavol::Framework::IArchitecture* GetArchitecture();

    // Starts the store's initialisation unless the store is initialised.
    void InitPurchasing();
    bool IsInitialized() const;
    // Registers every product of the shop configuration and starts the
    // store's initialisation.
    void InitIAPSdk();
    // The localized price text; "" when the store did not list the product.
    std::string GetProducePriceString(std::string_view productId) const;
    // Starts a purchase of the product with the current order id.
    void BuyProduct(const std::string& productID);
    // Closes a delivered purchase with the store; unknown ids are ignored.
    void ConfirmpendingPurchase(const std::string& transactionId);
    void SetIAPStatus(ENUM_IAP_STATUS status);

    // Who receives a bought product: (product id, transaction id, revenue;
    // none for a duplicate transaction). The web controller installs the
    // delivery of bought goods; without one a purchase stays pending (logged).
    using PurchaseDelivery =
        std::function<void(const std::string& productId, const std::string& transactionId, std::optional<RevenueParam>)>;
    static void SetPurchaseDelivery(PurchaseDelivery delivery) { sDelivery = std::move(delivery); }

    // Seconds a started purchase may wait for the store's answer.
    static inline int64_t PurchaseTimeoutSeconds = 300;

    std::string CurOrderId;
    std::string InitFailedReason = "No message returned yet!";
    ENUM_IAP_STATUS CurIAPStatus = ENUM_IAP_STATUS::unknown;
    const std::vector<GoogleProductInfo>& GoogleProductList() const { return mGoogleProductList; }
    // Purchases reported by the store and not confirmed yet, by transaction id.
    const std::map<std::string, Tavol::Sdk::StoreProduct>& PendingPurchases() const { return mCacheOrderRecord; }

private:
    class Listener;
    void OnInitialized();
    void OnInitializeFailed(Tavol::Sdk::StoreInitFailure reason, const std::string& message);
    Tavol::Sdk::StorePurchaseResult ProcessPurchase(const Tavol::Sdk::StoreProduct& product);
    void OnPurchaseFailed(const Tavol::Sdk::StoreProduct& product, Tavol::Sdk::StorePurchaseFailure reason);
    void Deliver(const Tavol::Sdk::StoreProduct& product, std::optional<RevenueParam> revenue);

    static inline PurchaseDelivery sDelivery;
    int64_t mPurchaseStartedAt = 0;
    std::shared_ptr<Listener> mListener;
    std::vector<GoogleProductInfo> mGoogleProductList;
    std::map<std::string, Tavol::Sdk::StoreProduct> mCacheOrderRecord;
};

}  // namespace Tavol::Common
