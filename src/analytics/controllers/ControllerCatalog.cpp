// The service-to-controller table.
#include "analytics/controllers/ControllerCatalog.h"

#include "analytics/controllers/FacebookAnalyticsController.h"
#include "analytics/controllers/IronsourceAnalyticsController.h"
#include "analytics/controllers/PlaceholderControllers.h"
#include "analytics/controllers/SingularAnalyticsController.h"
#include "platform/objects/Object.h"

namespace Korvo {
namespace {

// Calls visit.template operator()<Controller>() for the service's class; returns fallback without one.
template <class Visit, class R>
R WithControllerClass(AnalyticsProviders provider, Visit&& visit, R fallback) {
    // The three functions below share this one switch, so a new service needs a single case here
    // to be known to all of them. It has no default label, which lets compilers that check enum
    // switches warn about a missing enumerator.
    switch (provider) {
        case AnalyticsProviders::Facebook:
            return visit.template operator()<FacebookAnalyticsController>();
        case AnalyticsProviders::Kochava:
            return visit.template operator()<KochavaAnalyticsController>();
        case AnalyticsProviders::Singular:
            return visit.template operator()<SingularAnalyticsController>();
        case AnalyticsProviders::Tenjin:
            return visit.template operator()<TenjinAnalyticsController>();
        case AnalyticsProviders::Ironsource:
            return visit.template operator()<IronsourceAnalyticsController>();
        case AnalyticsProviders::Firebase:
            break;
    }
    // Reached for Firebase and for a value outside the enumeration.
    return fallback;
}

}  // namespace

// The visitor ignores the class it is given, so the question is answered without an object or a
// controller.
bool HasControllerFor(AnalyticsProviders provider) {
    return WithControllerClass(
        provider, []<class C>() { return true; }, false);
}

// The null fallback is cast because R is deduced from it; a bare nullptr would make R
// std::nullptr_t, which a controller pointer cannot convert to.
BaseAnalyticsController* FindController(const Engine::Object& object, AnalyticsProviders provider) {
    return WithControllerClass(
        provider, [&object]<class C>() -> BaseAnalyticsController* { return object.GetComponent<C>(); },
        static_cast<BaseAnalyticsController*>(nullptr));
}

// Does not look for an existing controller first; a caller that wants just one per service asks
// FindController beforehand.
BaseAnalyticsController* AddController(Engine::Object& object, AnalyticsProviders provider) {
    return WithControllerClass(
        provider, [&object]<class C>() -> BaseAnalyticsController* { return &object.AddComponent<C>(); },
        static_cast<BaseAnalyticsController*>(nullptr));
}

}  // namespace Korvo
