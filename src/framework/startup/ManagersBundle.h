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

// Adds one manager's object under the bundle's root. Layers above the framework (ads, analytics) each
// provide one; the app lists them, so the framework never reaches up to them.
using ManagerObjectBuilder = void (*)(Engine::Object& bundle);

// The framework's own part of the bundle: one child object per manager, in creation order. Each manager
// that needs the settings record finds it through the start-up controller above the bundle.
void BuildManagersBundle(Engine::Object& root);

// The bundle's template: the given managers' objects in list order, then the framework's part.
Engine::Template ManagersBundleTemplate(std::vector<ManagerObjectBuilder> managers);

}  // namespace Korvo
