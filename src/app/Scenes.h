// The scenes of the app, registered by name, and the one the app runner opens first.
#pragma once

#include "platform/world/World.h"

namespace App {

inline constexpr char kFirstScene[] = "Logo";  // the start-up scene (LogoScene.h)
inline constexpr char kGameScene[] = "Game";

// Each scene adds one line to Scenes.cpp.
void RegisterScenes(Engine::World& world);

}  // namespace App
