// A screen view on the bus.
#include "analytics/AnalyticBehaviour.h"

#include "framework/core/AnalyticsMessages.h"
#include "framework/core/MessageManager.h"

namespace Korvo {

void AnalyticBehaviour::Start() {
    MessageManager::main().PostNotification(AnalyticsMessages::kTrackScreen, &object(),
                                            ParamMap{{"screenName", std::any(screenName)}});
}

}  // namespace Korvo
