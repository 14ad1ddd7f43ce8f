// Test fake of the attribution client: every call recorded as one line of text, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/services/IAttributionSdk.h"

namespace Testing {

class RecordingAttributionSdk final : public Engine::IAttributionSdk {
  public:
    std::vector<std::string>
        calls;              // e.g. "Event Show [{\"screenName\":\"Main\"}]", "AdRevenue IronSource USD 0.5 ..."
    std::string apiSecret;  // kept apart so a test can check it never reaches a line

    void Configure(const std::string& apiKey, const std::string& secret) override {
        apiSecret = secret;
        calls.push_back("Configure " + apiKey);
    }
    void SetLimitDataSharing(bool limited) override {
        calls.push_back(std::string("SetLimitDataSharing ") + (limited ? "true" : "false"));
    }
    void TrackingOptIn() override { calls.emplace_back("TrackingOptIn"); }
    void SetCustomUserId(const std::string& userId) override { calls.push_back("SetCustomUserId " + userId); }
    void Initialize() override { calls.emplace_back("Initialize"); }
    void Event(const std::string& name, const std::optional<nlohmann::ordered_json>& arguments) override {
        calls.push_back("Event " + name + (arguments ? " " + arguments->dump() : std::string()));
    }
    void AdRevenue(const Engine::AdRevenueRecord& r) override {
        calls.push_back("AdRevenue " + r.adPlatform + " " + r.currency + " " + std::to_string(r.revenue) + " " +
                        r.adUnitId + " " + r.adUnitName + " " + r.impressionId + " " + r.networkName + " " +
                        r.placementName + " " + r.adType);
    }
};

}  // namespace Testing
