// The placeholder services' controller classes, for the consent watcher.
#include "analytics/controllers/PlaceholderControllers.h"

#include "analytics/controllers/ControllerClass.h"

KORVO_CONTROLLER_CLASS(KochavaAnalyticsController);
KORVO_CONTROLLER_CLASS(TenjinAnalyticsController);
