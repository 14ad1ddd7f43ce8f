// Cross-promotion button.
#include "framework/popups/CrosspromoButton.h"

#include "framework/services/RateManager.h"
#include "platform/services/ICrossPromotionService.h"

namespace Korvo {

// Opens the popup only if a RateManager instance exists and its activateCrosspromo() returns true;
// otherwise the click does nothing.
void CrosspromoButton::buttonAction() {
    const RateManager* rate = RateManager::Instance();
    if (rate && rate->activateCrosspromo()) Engine::ICrossPromotionService::Current().ShowPopup();
}

}  // namespace Korvo
