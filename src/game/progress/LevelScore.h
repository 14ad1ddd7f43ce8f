// What a solved level earns (score and stars from the moves it took), and its report to analytics and the
// score back-end.
#pragma once

namespace Game {

struct LevelScore {
    int score = 0;  // 1000 at the stored solution's length or fewer moves, less for more, at least 100
    int stars = 0;  // as the win popup shows them (StarsFor, LevelResults.h)
};

// shortestMoves is the length of the stage's stored solution; a stage without one counts as 1.
LevelScore ScoreOfSolve(int moves, int shortestMoves);

// The one report of a won level: posts "AnalyticsManager.TrackLevelProgression" with {"level": level}
// (the analytics manager forwards the levels its settings track), then "BackEndManager.AddScore" with
// the level, score and stars; the back-end client sends it when a back-end is configured.
void ReportSolvedLevel(int level, int moves, int shortestMoves);

}  // namespace Game
