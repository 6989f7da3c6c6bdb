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
// lost, before its goods are granted.
//
// A scene singleton kept across scene switches. Frame loop only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/architecture.h"
#include "framework/scene_singleton.h"
#include "services/sdk/store_sdk.h"

namespace Tavol::Common {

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

    std::string CurOrderId;
    const std::vector<GoogleProductInfo>& GoogleProductList() const { return mGoogleProductList; }
    // Purchases reported by the store and not confirmed yet, by transaction id.
    const std::map<std::string, Tavol::Sdk::StoreProduct>& PendingPurchases() const { return mCacheOrderRecord; }

private:
    class Listener;
    void OnInitialized();

    std::shared_ptr<Listener> mListener;
    std::vector<GoogleProductInfo> mGoogleProductList;
    std::map<std::string, Tavol::Sdk::StoreProduct> mCacheOrderRecord;
};

}  // namespace Tavol::Common
