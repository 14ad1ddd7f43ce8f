// Rate manager registration and settings.
#include "framework/services/RateManager.h"

#include "framework/settings/SettingsLookup.h"
#include "platform/services/ICrossPromotionService.h"
#include "platform/world/World.h"

namespace Korvo {

void RateManager::Awake() {
    if (instance && instance.get() != this) {
        world().Destroy(object());
        return;
    }
    instance = this;
}

void RateManager::Start() {
    if (!settings) settings = SettingsFromParents(object());
    if (activateCrosspromo()) Engine::ICrossPromotionService::Current().Initialize();
}

bool RateManager::activateCrosspromo() const {
    return settings && settings->rateSettings && settings->rateSettings->activateCrosspromo;
}

}  // namespace Korvo
