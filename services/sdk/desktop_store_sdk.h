#pragma once
// The desktop stand-in for the store: a local sandbox catalogue. Every
// registered product is on sale at its sandbox price (when none is set, its
// price in the shop catalogue in USD, else 0.99 USD).
// A purchase pauses the application on the next frame (the store's payment
// sheet covers the game), resumes after PurchaseSeconds and hands the product
// over with a fresh transaction id; one purchase at a time. A purchase the
// listener leaves pending stays so until ConfirmPendingPurchase.
//
// A purchase can be scripted: the next purchases complete, are cancelled by
// the player, fail (payment declined) or complete and are then reported once
// more with the same transaction id (as a store does for a purchase left
// unconfirmed); unscripted purchases complete.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/sdk/store_sdk.h"

namespace Tavol::Sdk {

enum class DesktopPurchaseOutcome { Complete, Cancel, Fail, RepeatCompletion };

class DesktopStoreSdk final : public IStoreSdk {
public:
    static constexpr double kDefaultPurchaseSeconds = 2.0;

    void SetPurchaseSeconds(double seconds) { mPurchaseSeconds = seconds; }
    // Price and currency of one product in the sandbox catalogue.
    void SetSandboxPrice(const std::string& productId, double price, std::string currency = "USD");
    bool IsPurchasing() const { return mPurchasing; }
    // Queues the outcomes of the coming purchases, in order.
    void ScriptOutcomes(std::vector<DesktopPurchaseOutcome> outcomes);
    // Product id -> transaction id of the purchases waiting for confirmation.
    const std::map<std::string, std::string>& PendingPurchases() const { return mPending; }

    void Initialize(const std::vector<StoreProductDefinition>& products, std::weak_ptr<IStoreListener> listener) override;
    bool IsInitialized() const override { return mInitialized; }
    std::vector<StoreProduct> Products() const override { return mProducts; }
    std::optional<StoreProduct> FindProduct(std::string_view productId) const override;
    void InitiatePurchase(std::string_view productId, std::string_view developerPayload) override;
    void ConfirmPendingPurchase(std::string_view productId) override;

private:
    void Fail(const StoreProduct& product, StorePurchaseFailure reason);
    // Hands a completed purchase to the listener; it stays pending unless
    // the listener answers Complete (it may confirm it during the call).
    void HandOver(IStoreListener& listener, const StoreProduct& product);
    static std::string FreshTransactionId();

    std::weak_ptr<IStoreListener> mListener;
    std::map<std::string, std::pair<double, std::string>> mSandboxPrices;
    std::vector<StoreProduct> mProducts;
    std::map<std::string, std::string> mPending;
    std::deque<DesktopPurchaseOutcome> mScript;
    double mPurchaseSeconds = kDefaultPurchaseSeconds;
    bool mInitialized = false;
    bool mPurchasing = false;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

}  // namespace Tavol::Sdk
