// Names of the game's screens.
#pragma once

namespace Game {

// Scoped: the screen components GW_MENU, GW_SELECT_LEVEL and GW_PLAY carry the same names.
enum class WindowName { GW_MENU = 0, GW_SELECT_LEVEL = 1, GW_PLAY = 2 };

}  // namespace Game
