// Colour id to nominal RGBA.
#include "game/play/TileColor.h"

namespace Game {

// Components run from 0 to 1, with alpha last and always 1. Zero, negative and too large ids need
// no check by the caller.
Engine::Color NominalColor(int id) {
    switch (id) {
        case 1:
            return {0, 0, 1, 1};
        case 2:
            return {0, 1, 0, 1};
        case 3:
            return {1, 0.92f, 0.016f, 1};
        case 4:
            return {1, 0, 0, 1};
        case 5:
            return Engine::Color::White();
        default:
            return Engine::Color::Black();
    }
}

}  // namespace Game
