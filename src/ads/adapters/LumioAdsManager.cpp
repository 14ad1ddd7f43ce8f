// LumioAds's installer, for the ad manager's set-up.
#include "ads/adapters/LumioAdsManager.h"

#include "ads/adapters/AdapterInstaller.h"

KORVO_ADAPTER_INSTALLER(LumioAdsManager);
