// The authored ad manager object of the managers bundle: "Advertisement" with the manager configured and
// an adapter installer for every network this app has an adapter for.
#pragma once

#include <string_view>

namespace Engine {
class Object;
}

namespace Korvo {

class AdvertisementManager;

inline constexpr std::string_view kAdvertisementObjectName = "Advertisement";

// Adds a manager to `object`, configured as this app authors it (primes pacing, first-served mediation).
AdvertisementManager& AddAdvertisementManager(Engine::Object& object);

// The bundle's part: a child "Advertisement" of the bundle root carrying the manager.
void BuildAdvertisementObject(Engine::Object& bundle);

}  // namespace Korvo
