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

Engine::Template ManagersBundleWith(std::vector<Engine::Template> layerManagers) {
    return [layerManagers = std::move(layerManagers)](Engine::Object& root) {
        BuildManagersBundle(root);
        for (const Engine::Template& build : layerManagers)
            if (build) build(root);
    };
}

}  // namespace Korvo
