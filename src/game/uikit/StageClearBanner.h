// The stage-clear banner: a gold ribbon picture with the words laid over it as a label, so they
// follow the player's language.
#pragma once

#include <string>

#include "platform/objects/Math.h"
#include "platform/objects/Object.h"
#include "platform/ui/Image.h"

namespace Game::Ui {

// None when the ribbon's picture is not in the catalog: the screen then goes without a banner.
// The banner only shows; it takes no touches.
Engine::Image* AddStageClearBanner(Engine::Object& parent, const std::string& name, Engine::Vec2 position,
                                   Engine::Vec2 size);

}  // namespace Game::Ui
