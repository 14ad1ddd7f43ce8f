// Desktop cross-promotion and the installed-service switch.
#include "desktop/LocalCrossPromotionService.h"

#include "platform/log/Log.h"
#include "platform/registry/Services.h"

namespace Engine {
// Hands out the installed cross-promotion service, or else one shared local instance that never
// has a popup to show.
ICrossPromotionService& ICrossPromotionService::Current() {
    static LocalCrossPromotionService local;
    // Looked up on each call, so a service installed later takes effect.
    ICrossPromotionService* installed = Services::Current().crossPromotion;
    return installed ? *installed : local;
}

void LocalCrossPromotionService::Initialize() { _initialized = true; }

void LocalCrossPromotionService::ShowPopup() {
    Log::Info("Cross-promotion: no campaign is configured on this platform; nothing to show.");
}

// onClosed is dropped uncalled, so callers must act on the false result.
bool LocalCrossPromotionService::ShowPopupIfAllowed(std::function<void()> /*onClosed*/) { return false; }

}  // namespace Engine
