// The app-events service's client (Facebook app events on a phone): initialisation, app launches, named events.
// Main thread only; the callbacks run on the main thread. The client lives as long as the services set.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

class IAppEventsSdk {
  public:
    virtual ~IAppEventsSdk() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the client; onInitComplete runs once it is ready (possibly before Init returns),
    // onHideUnity(isGameShown) whenever the app is hidden or shown by the client's own screens.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) = 0;
    // The app-launch event.
    virtual void ActivateApp() = 0;
    // A named event with an optional value to sum and optional parameters (an object of texts and integers).
    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                             const std::optional<nlohmann::ordered_json>& parameters) = 0;
};

}  // namespace Engine
