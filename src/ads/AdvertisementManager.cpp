// Registration of the live ad manager and its static request entry points.
#include "ads/AdvertisementManager.h"

#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

void AdvertisementManager::Awake() {
    if (_instance && _instance.get() != this) {
        world().Destroy(object());
        return;
    }
    _instance = this;
}

bool AdvertisementManager::ShowInterstitial(int /*currentLevel*/, const InterstitialCallback& /*callback*/,
                                            InterstitialKind /*kind*/) {
    // Mediation (pacing rule, adapter search) is added with the ad adapters; until then no ad is shown.
    Engine::Log::Info("WILL SHOW INTERSTITIAL = False");
    return false;
}

bool AdvertisementManager::ShowBanner() {
    if (!_instance) {
        Engine::Log::Warning("Korvo.AdvertisementManager has not been initialized.");
        return false;
    }
    // Banner selection is added with the ad adapters; until then no banner is shown.
    return false;
}

}  // namespace Korvo
