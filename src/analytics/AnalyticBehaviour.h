// Placed on a screen: reports once, when it starts, that the screen was shown.
#pragma once

#include <string>

#include "platform/objects/Component.h"

namespace Korvo {

class AnalyticBehaviour : public Engine::Component {
  public:
    std::string screenName;  // set per screen

    // Posts "AnalyticsManager.TrackScreen" with {"screenName": screenName}, sent by this object.
    void Start() override;
};

}  // namespace Korvo
