/*
 * Keeps one process-wide set of SDK implementations and hands out references into it. The first
 * access fills the set with desktop versions, and Install swaps the whole set after filling its
 * empty slots, which is why the accessors can dereference without a null check.
 */
#include "services/sdk/sdk_layers.h"

#include "services/sdk/desktop_ad_sdk.h"
#include "services/sdk/desktop_sdks.h"
#include "services/sdk/desktop_store_sdk.h"

namespace Tavol::Sdk {
namespace {

SdkLayerSet& Current() {
    static SdkLayerSet* current = nullptr;
    if (!current) {
        // The pointer must be set before UseDesktop, because Install calls Current again. That
        // inner call finds the still empty set and returns it to be filled; otherwise it would
        // recurse without end.
        current = new SdkLayerSet();  // kept for the run: delayed desktop steps may still refer to it
        SdkLayers::UseDesktop();
    }
    return *current;
}

template <typename Interface, typename Desktop>
void Fill(std::shared_ptr<Interface>& slot) {
    if (!slot) slot = std::make_shared<Desktop>();
}

}  // namespace

IAdSdk& SdkLayers::Ads() { return *Current().ads; }
IProductAnalyticsSdk& SdkLayers::ProductAnalytics() { return *Current().productAnalytics; }
IAppAnalyticsSdk& SdkLayers::AppAnalytics() { return *Current().appAnalytics; }
IAttributionSdk& SdkLayers::Attribution() { return *Current().attribution; }
IStoreSdk& SdkLayers::Store() { return *Current().store; }
IReviewSdk& SdkLayers::Review() { return *Current().review; }
IAndroidBridge& SdkLayers::Bridge() { return *Current().bridge; }

void SdkLayers::Install(SdkLayerSet layers) {
    Fill<IAdSdk, DesktopAdSdk>(layers.ads);
    Fill<IProductAnalyticsSdk, DesktopProductAnalyticsSdk>(layers.productAnalytics);
    Fill<IAppAnalyticsSdk, DesktopAppAnalyticsSdk>(layers.appAnalytics);
    Fill<IAttributionSdk, DesktopAttributionSdk>(layers.attribution);
    Fill<IStoreSdk, DesktopStoreSdk>(layers.store);
    Fill<IReviewSdk, DesktopReviewSdk>(layers.review);
    Fill<IAndroidBridge, DesktopAndroidBridge>(layers.bridge);
    // The old set's pointers are released here, so a layer with no other owner is destroyed and
    // references to it dangle.
    Current() = std::move(layers);
}

}  // namespace Tavol::Sdk
