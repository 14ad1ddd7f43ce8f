// What a solve earns: stars and score from the moves it kept against the stage's shortest solution.
// The game and the score server judge with these same functions, so a replayed solve scores the same.
#pragma once

namespace Game {

// 3 stars at the stage's shortest known solution (its stored step count) or better, 2 within two
// moves of it, 1 otherwise.
int StarsFor(int moves, int shortest);

struct LevelScore {
    int score = 0;  // 1000 at the stored solution's length or fewer moves, less for more, at least 100
    int stars = 0;  // StarsFor
};

// shortestMoves is the length of the stage's stored solution; a stage without one counts as 1.
LevelScore ScoreOfSolve(int moves, int shortestMoves);

}  // namespace Game
