// What the managers bundle holds; a manager's object is added here when the manager exists.
#include "framework/startup/ManagersBundle.h"

#include <utility>

#include "framework/services/LocalizationManager.h"
#include "framework/services/NotificationsManager.h"
#include "framework/services/RateManager.h"
#include "framework/settings/SettingsHolder.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

// The Dispatcher is not among them: it is needed before the logo and the consent dialog, so it is
// the start-up scene's first object.
void BuildManagersBundle(Engine::Object& root) {
    Engine::World& world = root.world();
    // After the ad and analytics managers: the rate manager counts the launch and may prompt, then the
    // notifications manager reschedules the reminders.
    world.CreateObject("RateManager", &root).AddComponent<RateManager>();
    world.CreateObject("NotificationsManager", &root).AddComponent<NotificationsManager>();
    // Loads its texts when it starts, before the game scene (a second later) builds its labels.
    auto& localization = world.CreateObject("LocalizationManager", &root).AddComponent<LocalizationManager>();
    localization.settings = SettingsFromParents(root);
    localization.loadAtStart = true;
}

Engine::Template ManagersBundleTemplate(std::vector<ManagerObjectBuilder> managers) {
    return [managers = std::move(managers)](Engine::Object& root) {
        // The layers' managers first, so the analytics manager observes what the rate manager posts.
        for (const ManagerObjectBuilder build : managers) build(root);
        BuildManagersBundle(root);
    };
}

}  // namespace Korvo
