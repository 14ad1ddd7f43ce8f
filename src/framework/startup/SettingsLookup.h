// How a manager finds the settings record when the scene assigned none: from the start-up
// controller above it.
#pragma once

#include "framework/settings/KorvoSettings.h"

namespace Engine {
class Object;
}

namespace Korvo {

// The record of the nearest LogoSceneManager on the object or its ancestors, or nullptr.
const KorvoSettings* SettingsFromParents(const Engine::Object& object);

}  // namespace Korvo
