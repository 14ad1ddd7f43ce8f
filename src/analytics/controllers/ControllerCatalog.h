// Which controller class adapts which configured service, for the consent watcher.
#pragma once

#include "framework/settings/SettingsEnums.h"

namespace Engine {
class Object;
}

namespace Korvo {

class BaseAnalyticsController;

// False for services whose table line has no controller (Firebase).
bool HasControllerFor(AnalyticsProviders provider);
// The service's controller on `object`, or nullptr.
BaseAnalyticsController* FindController(const Engine::Object& object, AnalyticsProviders provider);
// Adds a new controller of the service to `object` (it registers at once and initialises when it
// starts); nullptr for a service without one.
BaseAnalyticsController* AddController(Engine::Object& object, AnalyticsProviders provider);

}  // namespace Korvo
