// What a controller needs from the analytics manager above it: the settings record and registration.
// The manager implements it; controllers find it on their own object or its nearest ancestor.
#pragma once

namespace Korvo {

struct KorvoSettings;
class IAnalyticsController;

class IAnalyticsHost {
  public:
    virtual ~IAnalyticsHost() = default;

    // The manager's settings record, or nullptr before it has one.
    virtual const KorvoSettings* settingsRecord() const = 0;
    // Appends the controller to the fan-out unless that very controller is already in it.
    virtual void RegisterAnalyticsController(IAnalyticsController& controller) = 0;
};

}  // namespace Korvo
