// The managers bundle: the framework's managers, created under the start-up controller after consent.
#pragma once

#include <string_view>
#include <vector>

#include "platform/world/World.h"

namespace Engine {
class Object;
}

namespace Korvo {

// Name of the bundle's root object once created (the ad test panel looks it up by this name).
inline constexpr std::string_view kManagersBundleName = "Managers(Clone)";

// Template of the bundle: one child object per manager, in creation order. Each manager that needs
// the settings record finds it through the start-up controller above the bundle.
void BuildManagersBundle(Engine::Object& root);

// The bundle with the managers of the layers above the framework (ads, analytics) added after the
// framework's own, in the order given; the app, which sees every layer, composes it.
Engine::Template ManagersBundleWith(std::vector<Engine::Template> layerManagers);

}  // namespace Korvo
