// What the managers bundle holds; a manager's object is added here when the manager exists.
#include "framework/startup/ManagersBundle.h"

#include <utility>

#include "framework/core/Dispatcher.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

void BuildManagersBundle(Engine::Object& root) {
    Engine::World& world = root.world();
    world.CreateObject("Dispatcher", &root).AddComponent<Dispatcher>();
}

Engine::Template ManagersBundleTemplate(std::vector<ManagerObjectBuilder> managers) {
    return [managers = std::move(managers)](Engine::Object& root) {
        BuildManagersBundle(root);
        for (const ManagerObjectBuilder build : managers) build(root);
    };
}

}  // namespace Korvo
