// What the managers bundle holds; a manager's object is added here when the manager exists.
#include "framework/startup/ManagersBundle.h"

#include "framework/core/Dispatcher.h"
#include "framework/services/NotificationsManager.h"
#include "framework/services/RateManager.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

void BuildManagersBundle(Engine::Object& root) {
    Engine::World& world = root.world();
    world.CreateObject("Dispatcher", &root).AddComponent<Dispatcher>();
    // After the ad and analytics managers: the rate manager counts the launch and may prompt, then the
    // notifications manager reschedules the reminders.
    world.CreateObject("RateManager", &root).AddComponent<RateManager>();
    world.CreateObject("NotificationsManager", &root).AddComponent<NotificationsManager>();
}

}  // namespace Korvo
