// Nominal colours of tile colour ids, shared by board tiles and target cells.
#pragma once

#include "platform/objects/Math.h"

namespace Game {

// 1 blue, 2 green, 3 yellow, 4 red, 5 white; any other id black.
Engine::Color NominalColor(int id);

}  // namespace Game
