// The "Advertisement" object and the adapter installers its manager uses at set-up.
#include "ads/setup/AdvertisementObject.h"

#include <string>

#include "ads/AdvertisementManager.h"
#include "ads/adapters/AdmobBiddingManager.h"
#include "ads/adapters/AppLovinManager.h"
#include "ads/adapters/ChartboostManager.h"
#include "ads/adapters/IronsourceManager.h"
#include "ads/adapters/LumioAdsManager.h"
#include "ads/adapters/PellamManager.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Creates the advertisement object with its manager and gives the manager one installer per
// provider. An installer returns the adapter already on the object or adds one, so running it
// twice leaves a single adapter. Adapters look for the manager on their own object when they
// start, so both must share it.
template <class Adapter>
Engine::Component& FindOrAdd(Engine::Object& object) {
    if (Adapter* existing = object.GetComponent<Adapter>()) return *existing;
    return object.AddComponent<Adapter>();
}

}  // namespace

AdvertisementManager& AddAdvertisementManager(Engine::Object& object) {
    AdvertisementManager& manager = object.AddComponent<AdvertisementManager>();
    manager.usePrimesSelector = true;
    manager.mediationType = AdvertisementManager::MediationType::FirstServed;
    // Each entry is a plain function pointer; returning the common Component type lets adapters of
    // different classes share one table. A new network needs its entry here.
    manager.adapterInstallers = {
        {AdvertisementProviders::Pellam, &FindOrAdd<PellamManager>},
        {AdvertisementProviders::Ironsource, &FindOrAdd<IronsourceManager>},
        {AdvertisementProviders::LumioAds, &FindOrAdd<LumioAdsManager>},
        {AdvertisementProviders::Chartboost, &FindOrAdd<ChartboostManager>},
        {AdvertisementProviders::AppLovin, &FindOrAdd<AppLovinManager>},
        {AdvertisementProviders::AdMobBidding, &FindOrAdd<AdmobBiddingManager>},
    };
    return manager;
}

void BuildAdvertisementObject(Engine::Object& bundle) {
    // The returned manager reference is not needed, since the set-up is already complete.
    AddAdvertisementManager(bundle.world().CreateObject(std::string(kAdvertisementObjectName), &bundle));
}

}  // namespace Korvo
