// What the managers bundle holds; a manager's object is added here when the manager exists.
#include "framework/startup/ManagersBundle.h"

#include "framework/services/LocalizationManager.h"
#include "framework/startup/SettingsLookup.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

// The Dispatcher is not among them: it is needed before the logo and the consent dialog, so it is
// the start-up scene's first object.
void BuildManagersBundle(Engine::Object& root) {
    // Loads its texts when it starts, before the game scene (a second later) builds its labels.
    auto& localization = root.world().CreateObject("LocalizationManager", &root).AddComponent<LocalizationManager>();
    localization.settings = SettingsFromParents(root);
    localization.loadAtStart = true;
}

}  // namespace Korvo
