#pragma once
// The product-analytics SDK: events with properties (plain, first-time,
// updatable, overwritable, timed), user properties, fixed and dynamic super
// properties, automatic app events, and flush. Properties are JSON objects
// whose members keep their order.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json_utils.h"

namespace Tavol::Sdk {

using Properties = Tavol::Framework::Json;

struct ProductAnalyticsConfig {
    std::string appId;
    std::string serverUrl;  // the receiver endpoint
    bool normalMode = true;
    int32_t timeZoneOffsetSeconds = 0;  // the device's local zone
};

class IProductAnalyticsSdk {
public:
    virtual ~IProductAnalyticsSdk() = default;

    virtual void Init(const ProductAnalyticsConfig& config) = 0;
    virtual void Login(std::string_view accountId) = 0;
    virtual void Logout() = 0;

    // --- Events
    virtual void Track(std::string_view eventName, const Properties& properties) = 0;
    // Kept once per check id (per device when the id is empty).
    virtual void TrackFirst(std::string_view eventName, const Properties& properties, std::string_view firstCheckId) = 0;
    virtual void TrackUpdatable(std::string_view eventName, std::string_view eventId, const Properties& properties) = 0;
    virtual void TrackOverwritable(std::string_view eventName, std::string_view eventId, const Properties& properties) = 0;
    // The next Track of the event carries the time since this call.
    virtual void TimeEvent(std::string_view eventName) = 0;
    // App start, app end, crash and install.
    virtual void EnableAutoTrack() = 0;

    // --- Super properties (added to every event)
    virtual void SetSuperProperties(const Properties& properties) = 0;
    virtual void UnsetSuperProperty(std::string_view name) = 0;
    virtual void ClearSuperProperties() = 0;
    virtual Properties GetSuperProperties() const = 0;
    // Asked each time an event is built; an empty function removes it.
    virtual void SetDynamicSuperProperties(std::function<Properties()> provider) = 0;

    // --- User properties
    virtual void UserSet(const Properties& properties) = 0;
    virtual void UserSetOnce(const Properties& properties) = 0;
    virtual void UserAdd(const Properties& properties) = 0;
    virtual void UserUnset(const std::vector<std::string>& names) = 0;
    virtual void UserDelete() = 0;
    virtual void UserAppend(std::string_view name, const Properties& list) = 0;
    virtual void UserUniqAppend(std::string_view name, const Properties& list) = 0;

    virtual void Flush() = 0;
    virtual std::string GetDeviceId() const = 0;
    virtual std::string GetDistinctId() const = 0;
    virtual std::string GetLocalRegion() const = 0;
};

}  // namespace Tavol::Sdk
