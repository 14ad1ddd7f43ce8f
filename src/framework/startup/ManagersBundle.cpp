// What the managers bundle holds; a manager's object is added here when the manager exists.
#include "framework/startup/ManagersBundle.h"

#include <utility>

#include "platform/world/World.h"

namespace Korvo {

// The Dispatcher is not among them: it is needed before the logo and the consent dialog, so it is
// the start-up scene's first object.
void BuildManagersBundle(Engine::Object& /*root*/) {}

Engine::Template ManagersBundleTemplate(std::vector<ManagerObjectBuilder> managers) {
    return [managers = std::move(managers)](Engine::Object& root) {
        BuildManagersBundle(root);
        for (const ManagerObjectBuilder build : managers) build(root);
    };
}

}  // namespace Korvo
