#include "framework/architecture_locator.h"
#include "hall/pay_util_sdk.h"

#include "config/shop_config.h"
#include "framework/log_utils.h"
#include "liveops/feature_countdown.h"
#include "services/leave_app_event.h"
#include "services/platform.h"
#include "services/sdk/sdk_layers.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Sdk::SdkLayers;

namespace {

const char* StatusText(ENUM_IAP_STATUS status) {
    switch (status) {
        case ENUM_IAP_STATUS::unknown: return "unknown";
        case ENUM_IAP_STATUS::purchasing: return "purchasing";
        case ENUM_IAP_STATUS::complete: return "complete";
    }
    return "?";
}

int64_t Now() { return CountdownNow(PayUtilSDK::GetArchitecture()); }

}  // namespace

class PayUtilSDK::Listener final : public Tavol::Sdk::IStoreListener {
public:
    explicit Listener(PayUtilSDK& owner) : mOwner(Engine::Handle<PayUtilSDK>(&owner)) {}

    void OnInitialized() override {
        if (PayUtilSDK* owner = mOwner.Get()) owner->OnInitialized();
    }
    void OnInitializeFailed(Tavol::Sdk::StoreInitFailure reason, const std::string& message) override {
        if (PayUtilSDK* owner = mOwner.Get()) owner->OnInitializeFailed(reason, message);
    }
    Tavol::Sdk::StorePurchaseResult ProcessPurchase(const Tavol::Sdk::StoreProduct& product) override {
        if (PayUtilSDK* owner = mOwner.Get()) return owner->ProcessPurchase(product);
        return Tavol::Sdk::StorePurchaseResult::Pending;
    }
    void OnPurchaseFailed(const Tavol::Sdk::StoreProduct& product, Tavol::Sdk::StorePurchaseFailure reason) override {
        if (PayUtilSDK* owner = mOwner.Get()) owner->OnPurchaseFailed(product, reason);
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
    mCacheOrderRecord.clear();
    std::vector<Tavol::Sdk::StoreProductDefinition> products;
    try {
        for (const auto& [id, cfg] : ShopConfig::GetShopConfig()) {
            const bool consumable = !cfg || cfg->ShopType == StoreProductType::Consumable;
            LogUtils::Log("the product id is " + id + ", the shop type is " + (consumable ? "Consumable" : "NonConsumable"));
            products.push_back({id, consumable ? Tavol::Sdk::StoreProductType::Consumable
                                               : Tavol::Sdk::StoreProductType::NonConsumable});
        }
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("PayUtilSDK: the shop configuration cannot be read; no products: ") + e.what());
    }
    if (!mListener) mListener = std::make_shared<Listener>(*this);
    SdkLayers::Store().Initialize(products, mListener);
}

void PayUtilSDK::OnInitialized() {
    mGoogleProductList.clear();
    for (const Tavol::Sdk::StoreProduct& product : SdkLayers::Store().Products()) {
        mGoogleProductList.push_back({product.id, static_cast<float>(product.localizedPrice),
                                      product.localizedPriceString, product.isoCurrencyCode});
        LogUtils::Log("PayUtilSDK: product " + product.id + " " + std::to_string(product.localizedPrice) + " " +
                      product.isoCurrencyCode + " " + product.localizedPriceString);
    }
}

void PayUtilSDK::OnInitializeFailed(Tavol::Sdk::StoreInitFailure reason, const std::string& message) {
    switch (reason) {
        case Tavol::Sdk::StoreInitFailure::PurchasingUnavailable: InitFailedReason = "PurchasingUnavailable"; break;
        case Tavol::Sdk::StoreInitFailure::NoProductsAvailable: InitFailedReason = "NoProductsAvailable"; break;
        case Tavol::Sdk::StoreInitFailure::AppNotKnown: InitFailedReason = "AppNotKnown"; break;
        default: InitFailedReason = "Unknow"; break;
    }
    LogUtils::LogWarning("PayUtilSDK: the store did not initialise (" + InitFailedReason + "): " + message);
}

std::string PayUtilSDK::GetProducePriceString(std::string_view productId) const {
    for (const GoogleProductInfo& info : mGoogleProductList) {
        if (info.ProductId == productId) return info.StrPrice;
    }
    return {};
}

void PayUtilSDK::SetIAPStatus(ENUM_IAP_STATUS status) {
    CurIAPStatus = status;
    LogUtils::Log(std::string("PayUtilSDK: purchase status ") + StatusText(status));
}

void PayUtilSDK::BuyProduct(const std::string& productID) {
    if (CurIAPStatus == ENUM_IAP_STATUS::purchasing) {
        if (Now() - mPurchaseStartedAt < PurchaseTimeoutSeconds) {
            LogUtils::LogWarning("PayUtilSDK.BuyProduct: a purchase is under way; " + productID + " ignored");
            return;
        }
        LogUtils::LogWarning("PayUtilSDK.BuyProduct: the last purchase never answered; given up");
        SetIAPStatus(ENUM_IAP_STATUS::complete);
    }
    if (!IsInitialized()) {
        if (Platform* platform = Platform::Instance())
            platform->OnReportEvent(ReportEvent::IAPFailed, ReportKey::value, InitFailedReason, "", "", "", true);
        LogUtils::LogWarning("PayUtilSDK.BuyProduct: the store is not initialised (" + InitFailedReason + "); " +
                             productID + " not bought");
        return;
    }
    const std::optional<Tavol::Sdk::StoreProduct> product = SdkLayers::Store().FindProduct(productID);
    if (!product || !product->availableToPurchase) {
        LogUtils::LogWarning("PayUtilSDK.BuyProduct: product " + productID + " not found or not available");
        return;
    }
    LogUtils::Log("PayUtilSDK.BuyProduct: " + productID);
    SetIAPStatus(ENUM_IAP_STATUS::purchasing);
    mPurchaseStartedAt = Now();
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        architecture->SendEvent(LeaveAppEvent{LEAVE_APP_TYPE::buy});
    }
    SdkLayers::Store().InitiatePurchase(productID, CurOrderId);
}

void PayUtilSDK::Deliver(const Tavol::Sdk::StoreProduct& product, std::optional<RevenueParam> revenue) {
    if (!sDelivery) {
        LogUtils::LogError("PayUtilSDK: no delivery installed; purchase " + product.transactionId + " of " + product.id +
                           " stays pending");
        return;
    }
    sDelivery(product.id, product.transactionId, std::move(revenue));
}

Tavol::Sdk::StorePurchaseResult PayUtilSDK::ProcessPurchase(const Tavol::Sdk::StoreProduct& product) {
    SetIAPStatus(ENUM_IAP_STATUS::complete);
    LogUtils::Log("ProcessPurchase >>> productId = " + product.id);
    mCacheOrderRecord.try_emplace(product.transactionId, product);
    Deliver(product, RevenueParam{static_cast<float>(product.localizedPrice), product.isoCurrencyCode, product.id,
                                  product.transactionId});
    return Tavol::Sdk::StorePurchaseResult::Pending;
}

void PayUtilSDK::OnPurchaseFailed(const Tavol::Sdk::StoreProduct& product, Tavol::Sdk::StorePurchaseFailure reason) {
    SetIAPStatus(ENUM_IAP_STATUS::complete);
    LogUtils::LogWarning("Reason: " + std::to_string(static_cast<int>(reason)) + ".");
    if (reason != Tavol::Sdk::StorePurchaseFailure::DuplicateTransaction) return;
    if (mCacheOrderRecord.try_emplace(product.transactionId, product).second)
        LogUtils::Log("PayUtilSDK: duplicate transaction " + product.transactionId + " of " + product.id + " kept");
    Deliver(product, std::nullopt);
}

void PayUtilSDK::ConfirmpendingPurchase(const std::string& transactionId) {
    if (!IsInitialized()) return;
    auto held = mCacheOrderRecord.find(transactionId);
    if (held == mCacheOrderRecord.end()) return;
    SdkLayers::Store().ConfirmPendingPurchase(held->second.id);
    mCacheOrderRecord.erase(held);
}

}  // namespace Tavol::Common
