// AppLovin's installer, for the ad manager's set-up.
#include "ads/adapters/AppLovinManager.h"

#include "ads/adapters/AdapterInstaller.h"

KORVO_ADAPTER_INSTALLER(AppLovinManager);
