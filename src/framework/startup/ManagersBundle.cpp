// What the managers bundle holds; a manager's object is added here when the manager exists.
#include "framework/startup/ManagersBundle.h"

#include "framework/core/Dispatcher.h"
#include "framework/services/LocalizationManager.h"
#include "framework/startup/SettingsLookup.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

void BuildManagersBundle(Engine::Object& root) {
    Engine::World& world = root.world();
    world.CreateObject("Dispatcher", &root).AddComponent<Dispatcher>();
    // Loads its texts when it starts, before the game scene (a second later) builds its labels.
    auto& localization = world.CreateObject("LocalizationManager", &root).AddComponent<LocalizationManager>();
    localization.settings = SettingsFromParents(root);
    localization.loadAtStart = true;
}

}  // namespace Korvo
