// Snapshot of the colour ids of the whole board, border ring included, indexed [column, row].
#pragma once

#include <cstdint>

#include "game/play/Grid.h"

namespace Game {

struct UndoModule {
    UndoModule(int sizeX, int sizeY) : Values(sizeX, sizeY) {}

    Grid<std::int32_t> Values;  // 0 where the board holds no tile (the corners)
};

}  // namespace Game
