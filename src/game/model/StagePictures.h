// Target pictures for generated stages: letters, arrows, frames, stripes and other shapes in 2 to 5 colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/model/StageModule.h"

namespace Game {

struct Picture {
    std::string name;
    std::string family;  // the drawing it was turned from; neighbouring levels avoid the same family
    std::array<std::int32_t, kStageCells> cells{};  // palette positions 1..colorCount, row by row
    int colorCount = 0;
};

// Every picture once, plus the rotations and mirror images of the shapes that still read as shapes
// when turned (letters are not turned). Deterministic order.
std::vector<Picture> AllPictures();

}  // namespace Game
