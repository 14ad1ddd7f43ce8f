// How a manager finds the settings record when the scene assigned none: from the component above it
// that holds the record (the start-up controller).
#pragma once

#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Component.h"

namespace Korvo {

// A component that hands the settings record to the objects under it.
class SettingsHolder : public Engine::Component {
  public:
    // The record, or nullptr when there is none to be had.
    virtual const KorvoSettings* settings() = 0;
};

// The record of the nearest SettingsHolder on the object or its ancestors, or nullptr.
const KorvoSettings* SettingsFromParents(const Engine::Object& object);

}  // namespace Korvo
