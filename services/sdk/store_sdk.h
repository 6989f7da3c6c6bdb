#pragma once
// The store SDK: products registered by id and type, initialisation with a
// listener, the product collection with localized prices, purchases with a
// developer payload and the confirmation of a pending purchase. The listener
// is called on the frame loop and held weakly.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavol::Sdk {

enum class StoreProductType { Consumable = 0, NonConsumable = 1 };

struct StoreProductDefinition {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
};

struct StoreProduct {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    bool availableToPurchase = false;
    double localizedPrice = 0.0;
    std::string localizedPriceString;
    std::string isoCurrencyCode;
    std::string transactionId;  // of the purchase being handed over; "" otherwise
};

enum class StoreInitFailure { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
enum class StorePurchaseFailure { PurchasingUnavailable = 0, ExistingPurchasePending = 1, ProductUnavailable = 2,
                                  SignatureInvalid = 3, UserCancelled = 4, PaymentDeclined = 5,
                                  DuplicateTransaction = 6, Unknown = 7 };
// Complete: the goods are delivered; Pending: the buyer confirms later.
enum class StorePurchaseResult { Complete, Pending };

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(StoreInitFailure reason, const std::string& message) = 0;
    virtual StorePurchaseResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) = 0;
};

class IStoreSdk {
public:
    virtual ~IStoreSdk() = default;

    virtual void Initialize(const std::vector<StoreProductDefinition>& products, std::weak_ptr<IStoreListener> listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::vector<StoreProduct> Products() const = 0;
    virtual std::optional<StoreProduct> FindProduct(std::string_view productId) const = 0;
    virtual void InitiatePurchase(std::string_view productId, std::string_view developerPayload) = 0;
    virtual void ConfirmPendingPurchase(std::string_view productId) = 0;
};

}  // namespace Tavol::Sdk
