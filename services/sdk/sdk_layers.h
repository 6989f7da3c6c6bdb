#pragma once
// Which implementation of each SDK layer the game talks to. The desktop
// stand-ins serve unless something else is installed: tests install the
// recording doubles (tests/support/recording_sdks.h), a phone build its real SDKs. Callers
// take the layer for the call at hand and keep no reference to it, so an
// install takes effect at the next call.
//
// Frame-loop only.
#include <memory>

#include "services/sdk/ad_sdk.h"
#include "services/sdk/android_bridge.h"
#include "services/sdk/app_analytics_sdk.h"
#include "services/sdk/attribution_sdk.h"
#include "services/sdk/product_analytics_sdk.h"
#include "services/sdk/review_sdk.h"
#include "services/sdk/store_sdk.h"

namespace Tavol::Sdk {

struct SdkLayerSet {
    std::shared_ptr<IAdSdk> ads;
    std::shared_ptr<IProductAnalyticsSdk> productAnalytics;
    std::shared_ptr<IAppAnalyticsSdk> appAnalytics;
    std::shared_ptr<IAttributionSdk> attribution;
    std::shared_ptr<IStoreSdk> store;
    std::shared_ptr<IReviewSdk> review;
    std::shared_ptr<IAndroidBridge> bridge;
};

class SdkLayers {
public:
    static IAdSdk& Ads();
    static IProductAnalyticsSdk& ProductAnalytics();
    static IAppAnalyticsSdk& AppAnalytics();
    static IAttributionSdk& Attribution();
    static IStoreSdk& Store();
    static IReviewSdk& Review();
    static IAndroidBridge& Bridge();

    // Installs every layer of the set; a member left empty gets a fresh
    // desktop stand-in.
    static void Install(SdkLayerSet layers);
    // Fresh desktop stand-ins for every layer.
    static void UseDesktop() { Install({}); }
};

}  // namespace Tavol::Sdk
