/*
 * Turns the shop configuration into the store's product list and carries the store's answers back
 * through a listener object. The price list is filled when the listener hears that the store is
 * ready, and a purchase asked for before that is refused. Reported purchases are kept by
 * transaction id and answered as pending, which leaves their confirmation to other code.
 */
#include "framework/architecture_locator.h"
#include "hall/pay_util_sdk.h"

#include "config/shop_config.h"
#include "framework/log_utils.h"
#include "services/leave_app_event.h"
#include "services/platform.h"
#include "services/sdk/sdk_layers.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Sdk::SdkLayers;

// Holds the owner through a handle and looks it up in each callback that needs it, because the
// store is given a shared pointer to this listener and may call it after the singleton is gone.
class PayUtilSDK::Listener final : public Tavol::Sdk::IStoreListener {
public:
    explicit Listener(PayUtilSDK& owner) : mOwner(Engine::Handle<PayUtilSDK>(&owner)) {}

    void OnInitialized() override {
        if (PayUtilSDK* owner = mOwner.Get()) owner->OnInitialized();
    }
    void OnInitializeFailed(Tavol::Sdk::StoreInitFailure reason, const std::string& message) override {
        LogUtils::LogWarning("PayUtilSDK: the store did not initialise (" + std::to_string(static_cast<int>(reason)) +
                             "): " + message);
    }
    Tavol::Sdk::StorePurchaseResult ProcessPurchase(const Tavol::Sdk::StoreProduct& product) override {
        LogUtils::Log("PayUtilSDK: purchase of " + product.id + " reported, transaction " + product.transactionId);
        // A transaction reported again replaces its earlier entry, so an id is never held twice.
        // With the owner gone nothing is recorded, yet the answer stays Pending.
        if (PayUtilSDK* owner = mOwner.Get()) owner->mCacheOrderRecord[product.transactionId] = product;
        return Tavol::Sdk::StorePurchaseResult::Pending;
    }
    void OnPurchaseFailed(const Tavol::Sdk::StoreProduct& product, Tavol::Sdk::StorePurchaseFailure reason) override {
        LogUtils::LogWarning("PayUtilSDK: purchase of " + product.id + " failed (" +
                             std::to_string(static_cast<int>(reason)) + ")");
    }

private:
    Engine::Handle<PayUtilSDK> mOwner;
};

Tavol::Framework::IArchitecture* PayUtilSDK::GetArchitecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

bool PayUtilSDK::IsInitialized() const { return SdkLayers::Store().IsInitialized(); }

void PayUtilSDK::InitPurchasing() {
    if (IsInitialized()) return;
    InitIAPSdk();
}

void PayUtilSDK::InitIAPSdk() {
    std::vector<Tavol::Sdk::StoreProductDefinition> products;
    try {
        for (const auto& [id, cfg] : ShopConfig::GetShopConfig()) {
            // A product whose configuration entry is null is registered as consumable.
            const bool consumable = !cfg || cfg->ShopType == StoreProductType::Consumable;
            products.push_back({id, consumable ? Tavol::Sdk::StoreProductType::Consumable
                                               : Tavol::Sdk::StoreProductType::NonConsumable});
        }
    } catch (const std::exception& e) {
        // The store is still initialised after this, with an empty list when GetShopConfig itself
        // throws.
        LogUtils::LogError(std::string("PayUtilSDK: the shop configuration cannot be read; no products: ") + e.what());
    }
    // Created once and handed over again when initialisation is restarted.
    if (!mListener) mListener = std::make_shared<Listener>(*this);
    SdkLayers::Store().Initialize(products, mListener);
}

void PayUtilSDK::OnInitialized() {
    // Initialisation can run more than once; without this the products would be listed twice.
    mGoogleProductList.clear();
    for (const Tavol::Sdk::StoreProduct& product : SdkLayers::Store().Products()) {
        mGoogleProductList.push_back({product.id, static_cast<float>(product.localizedPrice),
                                      product.localizedPriceString, product.isoCurrencyCode});
    }
    LogUtils::Log("PayUtilSDK: store ready with " + std::to_string(mGoogleProductList.size()) + " products");
}

std::string PayUtilSDK::GetProducePriceString(std::string_view productId) const {
    for (const GoogleProductInfo& info : mGoogleProductList) {
        if (info.ProductId == productId) return info.StrPrice;
    }
    return {};
}

void PayUtilSDK::BuyProduct(const std::string& productID) {
    if (!IsInitialized()) {
        LogUtils::LogWarning("PayUtilSDK.BuyProduct: the store is not initialised; " + productID + " not bought");
        return;
    }
    // Sent before the purchase starts, so listeners know the reason before the store's sheet can
    // take the focus.
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        architecture->SendEvent(LeaveAppEvent{LEAVE_APP_TYPE::buy});
    }
    SdkLayers::Store().InitiatePurchase(productID, CurOrderId);
}

}  // namespace Tavol::Common
