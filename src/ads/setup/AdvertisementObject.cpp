// The "Advertisement" object and the adapter installers its manager uses at set-up.
#include "ads/setup/AdvertisementObject.h"

#include <map>
#include <string>
#include <type_traits>

#include "ads/AdvertisementManager.h"
#include "ads/adapters/AdapterInstaller.h"
#include "framework/settings/SettingsEnums.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

// Each adapter's installer is instantiated in the adapter's own .cpp.
class NoAdapter;
// A class name cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KORVO_EXTERN_INSTALLER(member, value, Adapter) \
    class Adapter;                                     \
    extern template Engine::Component& InstallAdapter<Adapter>(Engine::Object&);
KORVO_ADVERTISEMENT_PROVIDERS(KORVO_EXTERN_INSTALLER)
// NOLINTEND(bugprone-macro-parentheses)
#undef KORVO_EXTERN_INSTALLER

namespace {

template <class Adapter>
void AddInstaller(std::map<AdvertisementProviders, AdvertisementManager::AdapterInstaller>& installers,
                  AdvertisementProviders provider) {
    if constexpr (!std::is_same_v<Adapter, NoAdapter>) installers.emplace(provider, &InstallAdapter<Adapter>);
}

}  // namespace

AdvertisementManager& AddAdvertisementManager(Engine::Object& object) {
    AdvertisementManager& manager = object.AddComponent<AdvertisementManager>();
    manager.usePrimesSelector = true;
    manager.mediationType = AdvertisementManager::MediationType::FirstServed;
#define KORVO_ADD_INSTALLER(member, value, Adapter) \
    AddInstaller<Adapter>(manager.adapterInstallers, AdvertisementProviders::member);
    KORVO_ADVERTISEMENT_PROVIDERS(KORVO_ADD_INSTALLER)
#undef KORVO_ADD_INSTALLER
    return manager;
}

void BuildAdvertisementObject(Engine::Object& bundle) {
    // The returned manager reference is not needed, since the set-up is already complete.
    AddAdvertisementManager(bundle.world().CreateObject(std::string(kAdvertisementObjectName), &bundle));
}

}  // namespace Korvo
