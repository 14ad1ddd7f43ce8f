// One solve of a stage, as the game records it and the score server replays it: which stage, the moves
// made and kept, the kept shifts in order, the hint steps shown and the time from the first touch.
#pragma once

#include <vector>

#include "game/model/LineShift.h"
#include "game/model/StageIds.h"

namespace Game {

struct Solve {
    StageRef stage;
    int shortest = 0;               // the stage's stored solution length
    int made = 0;                   // every move the counter showed, undone and taken-back ones too
    std::vector<LineShift> shifts;  // the moves still on the board, in order; none is a whole turn
    int hintSteps = 0;              // hint steps shown while the stage was played
    float seconds = 0;              // from the first touch to the winning move

    // The kept moves are the kept shifts: what the server replays is what earned the stars.
    int kept() const { return static_cast<int>(shifts.size()); }
    bool hinted() const { return hintSteps > 0; }
};

}  // namespace Game
