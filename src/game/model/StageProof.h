// Checks on a stage's stored solution shared by the stage tool and the tests: the steps replayed, boards packed for the
// solver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/model/BoardModel.h"
#include "game/model/PackedBoard.h"
#include "game/model/StageModule.h"

namespace Game {

// "row 3 left 1, column 2 down 2"; "(none)" for no steps.
std::string StepsText(const std::vector<HintStepModule>& steps);

// Problems with the stored steps of one parsed stage; nullopt when they lead from its start to its solution.
std::optional<std::string> CheckSteps(const StageModule& stage);

// Colour ids recoded to 0..7 in order of first use (codes carries the order between calls), so
// distinct colours stay distinct when packed; nullopt past 8 colours.
std::optional<PackedBoard> PackByColor(const BoardModel& board, std::vector<std::int32_t>& codes);

}  // namespace Game
