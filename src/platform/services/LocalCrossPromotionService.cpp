// Desktop cross-promotion and the installed-service switch.
#include "platform/services/LocalCrossPromotionService.h"

#include <atomic>

#include "platform/log/Log.h"

namespace Engine {
namespace {
// Keeps the installed service in an atomic pointer; while it is null, lookups get one local object
// that never opens a popup.
std::atomic<ICrossPromotionService*> g_current{nullptr};
}

ICrossPromotionService& ICrossPromotionService::Current() {
    static LocalCrossPromotionService local;
    ICrossPromotionService* installed = g_current.load();
    return installed ? *installed : local;
}

// Takes no ownership, so the service must outlive its use; null brings back the local one.
void ICrossPromotionService::SetCurrent(ICrossPromotionService* service) { g_current.store(service); }

void LocalCrossPromotionService::Initialize() { _initialized = true; }

void LocalCrossPromotionService::ShowPopup() {
    Log::Info("Cross-promotion: no campaign is configured on this platform; nothing to show.");
}

// False means no popup opened, so the callback is dropped uncalled.
bool LocalCrossPromotionService::ShowPopupIfAllowed(std::function<void()> /*onClosed*/) { return false; }

}  // namespace Engine
