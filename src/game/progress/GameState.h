// The game's global state, read by the screens, the board controller and the popups.
#pragma once

namespace Game {

enum class GameState { MENU = 0, SELECT_LEVEL = 1, PLAYING = 2, PAUSING = 3, WIN = 4 };

}  // namespace Game
