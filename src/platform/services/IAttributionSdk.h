// The attribution service's client (Singular on a phone): custom events, consent switches, user id, ad revenue.
// Main thread only. The ads layer reports ad revenue here; the analytics layer sends everything else.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

// One impression's revenue, as the ad network reported it.
struct AdRevenueRecord {
    std::string adPlatform;  // "IronSource"
    std::string currency;    // "USD"
    double revenue = 0.0;
    std::string adUnitId;
    std::string adUnitName;
    std::string impressionId;
    std::string networkName;
    std::string placementName;
    std::string adType;
};

class IAttributionSdk {
  public:
    virtual ~IAttributionSdk() = default;

    // Configuration before Initialize; the secret is handed over and never logged or written.
    virtual void Configure(const std::string& apiKey, const std::string& apiSecret) = 0;
    virtual void SetLimitDataSharing(bool limited) = 0;
    virtual void TrackingOptIn() = 0;
    virtual void SetCustomUserId(const std::string& userId) = 0;
    virtual void Initialize() = 0;

    // A custom event with an optional one-element argument list (absent when there are no parameters).
    virtual void Event(const std::string& name, const std::optional<nlohmann::ordered_json>& arguments) = 0;
    virtual void AdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace Engine
