// The start-up scene: logo screen, consent manager and the start-up controller.
#pragma once

#include <memory>

#include "framework/settings/KorvoSettings.h"
#include "platform/world/World.h"

namespace App {

inline constexpr char kLogoScene[] = "Logo";

// Builds the scene. settings: the record assigned to the controller in the scene; none means the
// packaged "DravelSettings" (tests pass their own).
void BuildLogoScene(Engine::World& world, std::shared_ptr<const Korvo::KorvoSettings> settings = nullptr);

}  // namespace App
