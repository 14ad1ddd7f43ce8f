// How the consent watcher finds and adds a service's controller, from the service's line in the
// provider table.
//
// The catalog names each controller class only through the table and declares these `extern`, so it
// includes no controller; each controller's .cpp instantiates its own pair with
// KORVO_CONTROLLER_CLASS(<its class>), and the linker joins the two.
#pragma once

#include "platform/objects/Object.h"

namespace Korvo {

class BaseAnalyticsController;

// The controller on `object`, or nullptr.
template <class Controller>
BaseAnalyticsController* FindControllerOf(const Engine::Object& object) {
    return object.GetComponent<Controller>();
}

// A new controller on `object`.
template <class Controller>
BaseAnalyticsController* AddControllerOf(Engine::Object& object) {
    return &object.AddComponent<Controller>();
}

}  // namespace Korvo

// In the controller's .cpp, at file scope.
#define KORVO_CONTROLLER_CLASS(Controller)                                                                      \
    template Korvo::BaseAnalyticsController* Korvo::FindControllerOf<Korvo::Controller>(const Engine::Object&); \
    template Korvo::BaseAnalyticsController* Korvo::AddControllerOf<Korvo::Controller>(Engine::Object&)
