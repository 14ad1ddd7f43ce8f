// Where an arrow key moves the keyboard focus among the buttons of a screen: pure geometry, no objects.
#pragma once

#include <optional>
#include <vector>

#include "platform/objects/Math.h"

namespace Game {

enum class FocusStep { Left, Right, Up, Down };

// The button (an index into `buttons`, screen rects, y up) an arrow moves to from `current`: the nearest
// whose centre lies that way (within a 45-degree cone first, else anywhere that way), distance along the
// arrow counting less than distance across it. `current` itself when none lies that way; nullopt for
// no buttons. With no current button the first one is taken.
std::optional<std::size_t> NextFocus(const std::vector<Engine::Rect>& buttons, std::optional<std::size_t> current,
                                     FocusStep step);

}  // namespace Game
