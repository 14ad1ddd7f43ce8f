// The mediation-test button action.
#include "ads/tools/AdvertisementTestAction.h"

#include "ads/AdvertisementManager.h"

namespace Korvo {

void AdvertisementTestAction::ShowMediationTest(int index) { AdvertisementManager::ShowAdvertisementTest(index); }

}  // namespace Korvo
