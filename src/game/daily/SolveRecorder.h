// The one owner of a win: every solved stage (a shipped level, a day, an endless seed) is recorded here
// once. It judges the solve (stars, score), keeps the best (the level's best results or the day's
// record), unlocks the next level and saves in the same write, then posts one "stage solved" message
// (framework/core/SolveMessages.h) that analytics and the score back-end client hear. The win popup,
// the level grid and the daily entry only read what it kept.
#pragma once

#include "game/model/Solve.h"
#include "game/progress/LevelResults.h"

namespace Game {

class SolveRecorder {
  public:
    // The stage the board plays now: the generated one (GeneratedPlay), else the current level.
    static StageRef CurrentStage();
    // Records a win of solve.stage; returns the result the win popup shows (GameManager::lastResult).
    static LevelResult Record(const Solve& solve);
};

}  // namespace Game
