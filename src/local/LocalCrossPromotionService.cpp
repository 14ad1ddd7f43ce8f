// Desktop cross-promotion: requests are only logged.
#include "local/LocalCrossPromotionService.h"

#include "platform/log/Log.h"

namespace Engine {

void LocalCrossPromotionService::Initialize() { _initialized = true; }

void LocalCrossPromotionService::ShowPopup() {
    Log::Info("Cross-promotion: no campaign is configured on this platform; nothing to show.");
}

bool LocalCrossPromotionService::ShowPopupIfAllowed(std::function<void()> /*onClosed*/) { return false; }

}  // namespace Engine
