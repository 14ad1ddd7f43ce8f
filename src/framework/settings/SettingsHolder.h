// Where a manager finds the settings record when the scene assigned none: the nearest holder above it
// (the start-up controller, which carries the managers bundle).
#pragma once

#include "framework/settings/KorvoSettings.h"

namespace Engine {
class Object;
}

namespace Korvo {

// Implemented by a component; found among an object's components and its ancestors'.
class SettingsHolder {
  public:
    virtual ~SettingsHolder() = default;
    // The record, or nullptr when there is none.
    virtual const KorvoSettings* settings() = 0;
};

// The nearest holder on the object or its ancestors, or nullptr.
SettingsHolder* SettingsHolderInParents(const Engine::Object& object);
// That holder's record, or nullptr.
const KorvoSettings* SettingsFromParents(const Engine::Object& object);

}  // namespace Korvo
