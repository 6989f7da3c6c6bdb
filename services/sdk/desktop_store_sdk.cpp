/*
 * Simulates a store in process: it builds a priced product list, plays out one purchase at a time
 * and reports each result to a weakly held listener. Listener callbacks are not made directly from
 * Initialize or InitiatePurchase; they run in steps queued on the shared DesktopScheduler. Each
 * queued step holds a weak copy of the mAlive token and returns before touching the object if the
 * store has been destroyed. Initialize has to have run its queued step before a purchase is
 * accepted. An accepted purchase takes its outcome from the script queue, and a completed one sits
 * in mPending until the listener answers Complete or confirms it.
 */
#include "services/sdk/desktop_store_sdk.h"

#include <charconv>
#include <cstdio>

#include "engine/platform/application.h"
#include "config/shop_config.h"
#include "engine/platform/crypto.h"
#include "framework/log_utils.h"
#include "services/sdk/desktop_scheduler.h"

namespace Tavol::Sdk {

using Tavol::Framework::LogUtils;

namespace {

// Two fixed decimals, with the sign in front for USD and the code behind for the rest: 4.99 gives
// "$4.99" or "4.99 EUR". std::to_chars ignores the locale, so the decimal separator stays a point.
std::string PriceText(double price, const std::string& currency) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), price, std::chars_format::fixed, 2);
    const std::string amount(buffer, result.ptr);
    return currency == "USD" ? "$" + amount : amount + " " + currency;
}

// The shop catalogue's price; 0.99 when it lists none (or cannot be built).
double CataloguePrice(const std::string& productId) {
    try {
        const float* price = Tavol::Common::ShopConfig::GetShopPriceCfg().Find(productId);
        // A listed price of zero or less counts as no price and falls through to 0.99. The float
        // is widened as it is, so 4.99f becomes roughly 4.98999977, which PriceText still shows as
        // 4.99.
        if (price && *price > 0.0f) return *price;
    } catch (const std::exception& e) {
        LogUtils::LogWarning(std::string("DesktopStoreSdk: no shop prices (") + e.what() + "); 0.99 used");
    }
    return 0.99;
}

}  // namespace

void DesktopStoreSdk::ScriptOutcomes(std::vector<DesktopPurchaseOutcome> outcomes) {
    mScript.insert(mScript.end(), outcomes.begin(), outcomes.end());
}

void DesktopStoreSdk::SetSandboxPrice(const std::string& productId, double price, std::string currency) {
    // Read when the queued step of Initialize builds the products; a price set after that shows up
    // with the next Initialize.
    mSandboxPrices[productId] = {price, std::move(currency)};
}

void DesktopStoreSdk::Initialize(const std::vector<StoreProductDefinition>& products,
                                 std::weak_ptr<IStoreListener> listener) {
    // Replaced at once, while the product list changes in the queued step. Steps that are already
    // queued lock mListener when they run, so they report to the new listener.
    mListener = std::move(listener);
    std::weak_ptr<int> alive = mAlive;
    // The products are captured by value because the caller's vector may be gone when the step
    // runs.
    DesktopScheduler::Shared().After(0.0, [this, alive, products] {
        if (alive.expired()) return;
        auto listener = mListener.lock();
        // An empty list leaves mProducts and mInitialized alone, so a catalogue from an earlier
        // Initialize stays in force.
        if (products.empty()) {
            if (listener) listener->OnInitializeFailed(StoreInitFailure::NoProductsAvailable, "no products registered");
            return;
        }
        mProducts.clear();
        for (const StoreProductDefinition& definition : products) {
            StoreProduct product;
            product.id = definition.id;
            product.type = definition.type;
            product.availableToPurchase = true;
            auto price = mSandboxPrices.find(definition.id);
            // A sandbox price is taken unchecked, so a price of 0 stays 0 here, unlike in the shop
            // catalogue.
            product.localizedPrice = price != mSandboxPrices.end() ? price->second.first : CataloguePrice(definition.id);
            product.isoCurrencyCode = price != mSandboxPrices.end() ? price->second.second : "USD";
            product.localizedPriceString = PriceText(product.localizedPrice, product.isoCurrencyCode);
            mProducts.push_back(std::move(product));
        }
        // Set before OnInitialized so that the listener can start a purchase from inside that
        // callback.
        mInitialized = true;
        LogUtils::Log("DesktopStoreSdk: sandbox catalogue of " + std::to_string(mProducts.size()) + " product(s)");
        if (listener) listener->OnInitialized();
    });
}

std::optional<StoreProduct> DesktopStoreSdk::FindProduct(std::string_view productId) const {
    for (const StoreProduct& product : mProducts) {
        if (product.id == productId) return product;
    }
    return std::nullopt;
}

// Reports a refusal from a queued step, with its own copy of the product. It leaves mPurchasing
// alone, since the flag may belong to another purchase still in progress.
void DesktopStoreSdk::Fail(const StoreProduct& product, StorePurchaseFailure reason) {
    std::weak_ptr<int> alive = mAlive;
    DesktopScheduler::Shared().After(0.0, [this, alive, product, reason] {
        if (alive.expired()) return;
        if (auto listener = mListener.lock()) listener->OnPurchaseFailed(product, reason);
    });
}

// Builds "SANDBOX.", 16 hex digits from 8 random bytes, a point and a counter. The counter is
// shared by all instances and grows with each call, so ids differ within a run even if the random
// parts were equal.
std::string DesktopStoreSdk::FreshTransactionId() {
    static uint64_t counter = 0;
    unsigned char bytes[8] = {};
    Engine::Crypto::RandomBytes(bytes, sizeof(bytes));
    std::string id = "SANDBOX.";
    char hex[3];
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof(hex), "%02x", b);
        id += hex;
    }
    return id + "." + std::to_string(++counter);
}

void DesktopStoreSdk::InitiatePurchase(std::string_view productId, std::string_view developerPayload) {
    std::optional<StoreProduct> product = FindProduct(productId);
    // An unknown product still gets a StoreProduct carrying the requested id, so the failure
    // callback can tell which request it answers.
    StoreProduct asked;
    if (product) asked = *product;
    else asked.id = std::string(productId);
    // Checked before the product lookup result: until initialisation the list is empty, and each
    // id would otherwise be reported as unavailable.
    if (!mInitialized) return Fail(asked, StorePurchaseFailure::PurchasingUnavailable);
    if (!product) return Fail(asked, StorePurchaseFailure::ProductUnavailable);
    if (mPurchasing) return Fail(asked, StorePurchaseFailure::ExistingPurchasePending);
    // Set here rather than in a queued step, so a second call in the same frame is already
    // refused.
    mPurchasing = true;
    LogUtils::Log("DesktopStoreSdk: purchase of " + asked.id + " (payload " + std::string(developerPayload) + ")");
    std::weak_ptr<int> alive = mAlive;
    DesktopScheduler::Shared().After(0.0, [alive] {
        if (!alive.expired()) Engine::Application::NotifyPause();
    });
    DesktopPurchaseOutcome outcome = DesktopPurchaseOutcome::Complete;
    // Refused requests returned above and use up no scripted outcome. With Cancel and Fail queued,
    // the first accepted purchase is cancelled, the second declined and the third completes.
    if (!mScript.empty()) {
        outcome = mScript.front();
        mScript.pop_front();
    }
    DesktopScheduler::Shared().After(mPurchaseSeconds, [this, alive, asked, outcome]() mutable {
        if (alive.expired()) return;
        // Cleared before the listener is called, so its callback may start the next purchase.
        mPurchasing = false;
        // Sent before the listener check, so the pause is matched by a resume even when the
        // listener is gone. In that case the purchase ends without a transaction id or a pending
        // entry.
        Engine::Application::NotifyResume();
        auto listener = mListener.lock();
        if (!listener) return;
        if (outcome == DesktopPurchaseOutcome::Cancel || outcome == DesktopPurchaseOutcome::Fail) {
            LogUtils::Log("DesktopStoreSdk: purchase of " + asked.id +
                          (outcome == DesktopPurchaseOutcome::Cancel ? " cancelled" : " declined"));
            listener->OnPurchaseFailed(asked, outcome == DesktopPurchaseOutcome::Cancel
                                                  ? StorePurchaseFailure::UserCancelled
                                                  : StorePurchaseFailure::PaymentDeclined);
            return;
        }
        // Written into the lambda's own copy, hence the mutable. The repeat step below copies it
        // afterwards and so reports the same id.
        asked.transactionId = FreshTransactionId();
        HandOver(*listener, asked);
        if (outcome != DesktopPurchaseOutcome::RepeatCompletion) return;
        // Reported once more, as after a restart before the confirmation.
        DesktopScheduler::Shared().After(0.0, [this, alive, asked] {
            if (alive.expired()) return;
            LogUtils::Log("DesktopStoreSdk: " + asked.transactionId + " reported again");
            if (auto again = mListener.lock()) HandOver(*again, asked);
        });
    });
}

void DesktopStoreSdk::HandOver(IStoreListener& listener, const StoreProduct& product) {
    // Pending from the hand-over on: a buyer may confirm it before answering.
    mPending[product.id] = product.transactionId;
    // Erasing by key does nothing if the listener has already confirmed the purchase during the
    // call.
    if (listener.ProcessPurchase(product) == StorePurchaseResult::Complete) mPending.erase(product.id);
}

void DesktopStoreSdk::ConfirmPendingPurchase(std::string_view productId) {
    auto pending = mPending.find(std::string(productId));
    if (pending == mPending.end()) {
        LogUtils::LogWarning("DesktopStoreSdk: no pending purchase of " + std::string(productId) + " to confirm");
        return;
    }
    LogUtils::Log("DesktopStoreSdk: confirmed " + pending->first + " " + pending->second);
    mPending.erase(pending);
}

}  // namespace Tavol::Sdk
