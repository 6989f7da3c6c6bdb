#pragma once
// The attribution SDK: configuration and start, session callback parameters,
// events by token (with revenue for purchases), ad-revenue records, its own
// device id and the advertising id by callback (which may answer on another
// thread).
#include <functional>
#include <string>
#include <string_view>

namespace Tavol::Sdk {

enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
    std::string appToken;
    bool production = true;
    bool allowSuppressLogLevel = true;
    AttributionLogLevel logLevel = AttributionLogLevel::Error;
};

struct AttributionAdRevenue {
    std::string source;
    double revenue = 0.0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;

    virtual void AddSessionCallbackParameter(std::string_view key, std::string_view value) = 0;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(std::string_view token) = 0;
    virtual void TrackRevenueEvent(std::string_view token, double amount, std::string_view currency) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
    // The SDK's own device id; "" until it has one.
    virtual std::string GetAdid() const = 0;
    virtual void GetGoogleAdId(std::function<void(const std::string& adId)> onAnswer) = 0;
};

}  // namespace Tavol::Sdk
