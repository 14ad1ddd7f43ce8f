// Test fake of the ad network's impression feed: keeps the subscribed handlers; a test delivers impressions.
#pragma once

#include <vector>

#include "platform/services/IAdImpressionFeed.h"

namespace Testing {

class RecordingAdImpressionFeed final : public Engine::IAdImpressionFeed {
  public:
    std::vector<Handler> succeeded;
    std::vector<Handler> dataReady;

    void SubscribeImpressionSucceeded(Handler handler) override { succeeded.push_back(std::move(handler)); }
    void SubscribeImpressionDataReady(Handler handler) override { dataReady.push_back(std::move(handler)); }

    // Delivers one impression to every handler of both events, as the network would.
    void Deliver(const Engine::AdImpression& impression) const {
        for (const Handler& h : succeeded) h(impression);
        for (const Handler& h : dataReady) h(impression);
    }
};

}  // namespace Testing
