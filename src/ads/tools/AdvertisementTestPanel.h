// The authored ad test panel of development builds: the AdvertisementTesting operations, the mediation
// test actions and a log view, on a canvas over the game.
#pragma once

namespace Engine {
class Object;
class World;
}  // namespace Engine

namespace Korvo {

inline constexpr const char* kAdvertisementTestPanelName = "AdvertisementTestPanel";

// Opens the panel, or brings back the one already open. Outside development builds nothing opens.
Engine::Object* OpenAdvertisementTestPanel(Engine::World& world);

}  // namespace Korvo
