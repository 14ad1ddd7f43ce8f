// Installed clients, with one log line the first time a client is missing.
#include "analytics/controllers/ServiceClients.h"

#include <atomic>
#include <string>

#include "platform/log/Log.h"
#include "platform/registry/Services.h"

namespace Korvo {
namespace {

// Looks up each outside analytics client in the current services set on every call, so no pointer
// is cached here. The four getters share one template that hands the pointer back unchanged, null
// included, so callers must test it. Each getter has its own flag: a missing attribution client
// does not silence the line for a missing app-events client.
template <class T>
T* Installed(T* client, std::atomic<bool>& reported, const char* role) {
    // The exchange reads and sets the flag in one atomic step, so when two threads miss at once
    // only one logs.
    if (!client && !reported.exchange(true))
        Engine::Log::Warning(std::string("[Korvo] No ") + role + " client installed: its analytics events are dropped");
    return client;
}

std::atomic<bool> g_attributionReported{false};
std::atomic<bool> g_appEventsReported{false};
std::atomic<bool> g_activityReported{false};
std::atomic<bool> g_impressionsReported{false};

}  // namespace

Engine::IAttributionSdk* AttributionClient() {
    return Installed(Engine::Services::Current().attribution, g_attributionReported, "attribution");
}
Engine::IAppEventsSdk* AppEventsClient() {
    return Installed(Engine::Services::Current().appEvents, g_appEventsReported, "app-events");
}
Engine::IActivityAnalyticsSdk* ActivityAnalyticsClient() {
    return Installed(Engine::Services::Current().activityAnalytics, g_activityReported, "activity-analytics");
}
Engine::IAdImpressionFeed* AdImpressionFeed() {
    return Installed(Engine::Services::Current().adImpressions, g_impressionsReported, "ad-impression");
}

}  // namespace Korvo
