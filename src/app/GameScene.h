// The authored game scene: definitions, audio, the three screens with their popups, fade, input and quality.
#pragma once

#include "platform/world/World.h"

namespace App {

// Builds the scene registered as kGameScene (Scenes.h). The level grid opens when it starts.
void BuildGameScene(Engine::World& world);

}  // namespace App
