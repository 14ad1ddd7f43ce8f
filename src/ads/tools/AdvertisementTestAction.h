// Development-only button action that opens an adapter's mediation test; release builds drop its object.
#pragma once

#include "framework/scene/DebugOnlyObject.h"

namespace Korvo {

class AdvertisementTestAction : public Engine::Cloneable<AdvertisementTestAction, DebugOnlyObject> {
  public:
    void ShowMediationTest(int index);
};

}  // namespace Korvo
