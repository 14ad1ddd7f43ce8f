// The adapters' shared start step, settings lookup and not-implemented error.
#include "ads/adapters/AdAdapter.h"

#include <algorithm>

#include "ads/AdvertisementManager.h"
#include "framework/settings/SettingsHolder.h"
#include "platform/app/Application.h"
#include "platform/objects/Object.h"
#include "platform/objects/TypeName.h"

namespace Korvo {

// Gives ad network adapters one start and stop path and one way to find their settings. Start
// looks the provider up in the settings list, and a listed adapter registers with the manager on
// its own object before its network starts. OnDestroy undoes that registration only if it was
// made.
AdvertisementManager* AdAdapter::Manager() const { return object().GetComponentInParent<AdvertisementManager>(); }

const KorvoSettings& AdAdapter::settings() const {
    // Static, so the reference returned when neither a manager nor a parent has a record stays
    // valid.
    static const KorvoSettings kNoRecord{};
    if (const AdvertisementManager* manager = Manager(); manager && manager->settings) return *manager->settings;
    if (const KorvoSettings* record = SettingsFromParents(object())) return *record;
    return kNoRecord;
}

int AdAdapter::Order() const {
    const auto& providers = settings().advertisementProviders;
    const auto found = std::find(providers.begin(), providers.end(), Provider());
    // With the list {AppLovin, Ironsource}, Ironsource gets 1 and Chartboost gets -1, which Start
    // reads as not listed.
    return found == providers.end() ? -1 : static_cast<int>(found - providers.begin());
}

void AdAdapter::ShowConsentWindow() { NotImplemented("ShowConsentWindow"); }

void AdAdapter::NotImplemented(const char* operation) const {
    throw AdNotImplementedError(Engine::TypeName(*this) + "." + operation);
}

bool AdAdapter::IsDevelopmentBuild() { return Engine::Application::Current().isDevelopmentBuild(); }

void AdAdapter::Start() {
    if (Order() < 0) {
        if (DeactivatesObjectWhenUnlisted())
            object().SetActive(false);
        else
            SetEnabled(false);
        return;
    }
    AdvertisementManager* manager = object().GetComponent<AdvertisementManager>();
    if (!manager) return;
    manager->RegisterAdManager(*this);
    // Set before StartNetwork, so OnDestroy unregisters even when StartNetwork returns early.
    _registered = true;
    StartNetwork();
}

void AdAdapter::OnDestroy() {
    if (!_registered) return;
    if (AdvertisementManager* manager = object().GetComponent<AdvertisementManager>())
        manager->UnregisterAdManager(*this);
}

}  // namespace Korvo
