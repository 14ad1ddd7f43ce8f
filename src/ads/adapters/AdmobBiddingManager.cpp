// AdMob bidding's installer, for the ad manager's set-up.
#include "ads/adapters/AdmobBiddingManager.h"

#include "ads/adapters/AdapterInstaller.h"

KORVO_ADAPTER_INSTALLER(AdmobBiddingManager);
