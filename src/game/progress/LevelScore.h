// The report of a solved level to analytics and the score back-end (what it earns: game/model/SolveScore.h).
#pragma once

#include "game/model/SolveScore.h"

namespace Game {

// The one report of a won level: posts "AnalyticsManager.TrackLevelProgression" with {"level": level}
// (the analytics manager forwards the levels its settings track), then "BackEndManager.AddScore" with
// the level, score and stars; the back-end client sends it when a back-end is configured.
void ReportSolvedLevel(int level, int moves, int shortestMoves);

}  // namespace Game
