// The rewarded-video button's readiness loop.
#include "ads/tools/AdButton.h"

#include "ads/AdvertisementManager.h"
#include "platform/objects/Object.h"
#include "platform/ui/CanvasGroup.h"

namespace Korvo {

// Polls the ad manager for a ready rewarded video and switches the button's CanvasGroup to match;
// Show adds the group when the object has none.
void AdButton::Start() { StartTask(CheckLoop()); }

Engine::Task AdButton::CheckLoop() {
    for (;;) {
        Show(AdvertisementManager::IsRewardedVideoReady());
        co_await Engine::RealSeconds{kCheckSeconds};
    }
}

void AdButton::Show(bool on) {
    _shown = on;
    Engine::CanvasGroup* group = object().GetComponent<Engine::CanvasGroup>();
    if (!group) group = &object().AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(on ? 1.0f : 0.0f);
    // Alpha alone would leave an invisible button that still takes touches.
    group->interactable = on;
    group->blocksRaycasts = on;
}

}  // namespace Korvo
