// The outside analytics clients the controllers reach, from the installed services set. A client that is
// not installed reads as nullptr; the controller then stays uninitialised and sends nothing, and the
// first such miss per client is logged.
#pragma once

namespace Engine {
class IActivityAnalyticsSdk;
class IAdImpressionFeed;
class IAppEventsSdk;
class IAttributionSdk;
}  // namespace Engine

namespace Korvo {

Engine::IAttributionSdk* AttributionClient();
Engine::IAppEventsSdk* AppEventsClient();
Engine::IActivityAnalyticsSdk* ActivityAnalyticsClient();
Engine::IAdImpressionFeed* AdImpressionFeed();

}  // namespace Korvo
