// Marker for objects only notched phones need: such an object removes itself on this platform.
#pragma once

#include "platform/objects/Component.h"

namespace Korvo {

class iPhoneXActivator : public Engine::Component {
  public:
    // No notched phone runs this build.
    static bool deviceIsIphoneX() { return false; }

    void Awake() override;
};

}  // namespace Korvo
