// The service-to-controller table, read from the analytics provider table.
#include "analytics/controllers/ControllerCatalog.h"

#include <type_traits>

#include "analytics/controllers/ControllerClass.h"
#include "platform/objects/Object.h"

namespace Korvo {

// Each controller's pair is instantiated in the controller's own .cpp.
class NoController;
// A class name cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KORVO_EXTERN_CONTROLLER(member, value, Controller)                                        \
    class Controller;                                                                             \
    extern template BaseAnalyticsController* FindControllerOf<Controller>(const Engine::Object&); \
    extern template BaseAnalyticsController* AddControllerOf<Controller>(Engine::Object&);
// Each table line becomes a forward declaration and two extern template declarations. Taking the
// addresses below therefore instantiates nothing here, and a controller whose .cpp lacks
// KORVO_CONTROLLER_CLASS fails at link time.
KORVO_ANALYTICS_PROVIDERS(KORVO_EXTERN_CONTROLLER)
// NOLINTEND(bugprone-macro-parentheses)
#undef KORVO_EXTERN_CONTROLLER

namespace {

// Both pointers are set or both are null, so testing either one answers for the pair.
struct ControllerEntry {
    BaseAnalyticsController* (*find)(const Engine::Object&) = nullptr;
    BaseAnalyticsController* (*add)(Engine::Object&) = nullptr;
};

template <class Controller>
constexpr ControllerEntry EntryOf() {
    // The discarded branch is never instantiated for NoController, so no reference is made to a
    // pair that nothing defines.
    if constexpr (std::is_same_v<Controller, NoController>)
        return {};
    else
        return {&FindControllerOf<Controller>, &AddControllerOf<Controller>};
}

ControllerEntry EntryFor(AnalyticsProviders provider) {
    switch (provider) {
#define KORVO_CONTROLLER_CASE(member, value, Controller) \
    case AnalyticsProviders::member:                     \
        return EntryOf<Controller>();
        KORVO_ANALYTICS_PROVIDERS(KORVO_CONTROLLER_CASE)
#undef KORVO_CONTROLLER_CASE
    }
    // Reached only by a value that no table line names; the null pair then makes it behave like a
    // service without a controller.
    return {};
}

}  // namespace

bool HasControllerFor(AnalyticsProviders provider) { return EntryFor(provider).add != nullptr; }

BaseAnalyticsController* FindController(const Engine::Object& object, AnalyticsProviders provider) {
    const ControllerEntry entry = EntryFor(provider);
    // The answer is nullptr both when the service has no controller class and when the object
    // carries none; HasControllerFor tells the two apart.
    return entry.find ? entry.find(object) : nullptr;
}

BaseAnalyticsController* AddController(Engine::Object& object, AnalyticsProviders provider) {
    const ControllerEntry entry = EntryFor(provider);
    return entry.add ? entry.add(object) : nullptr;
}

}  // namespace Korvo
