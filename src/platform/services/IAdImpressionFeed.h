// Impression events of the ad network's client, for listeners outside the ads layer (the activity analytics).
// Main thread only: the ad network client delivers every event there.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine {

struct AdImpression {
    std::string allData;            // the impression's full data text, as the network reports it
    std::optional<double> revenue;  // absent when the network gave none
    std::string instanceId;
    std::string instanceName;
    std::string auctionId;
    std::string adNetwork;
    std::string placement;
    std::string adUnit;
};

class IAdImpressionFeed {
  public:
    using Handler = std::function<void(const AdImpression&)>;
    virtual ~IAdImpressionFeed() = default;

    // "impression succeeded" and "impression data ready"; each subscription adds one more handler,
    // kept for the life of the feed (the analytics controllers subscribe again at every Init).
    virtual void SubscribeImpressionSucceeded(Handler handler) = 0;
    virtual void SubscribeImpressionDataReady(Handler handler) = 0;
};

}  // namespace Engine
