// Stars and score of a solve.
#include "game/model/SolveScore.h"

#include <algorithm>

namespace Game {
namespace {

// Rates a solve by its moves against the stage's shortest length, as stars and as a proportional
// score.
constexpr int kTwoStarMargin = 2;
constexpr int kBestScore = 1000;
constexpr int kLeastScore = 100;

}  // namespace

int StarsFor(int moves, int shortest) {
    if (moves <= shortest) return 3;
    if (moves - shortest <= kTwoStarMargin) return 2;
    return 1;
}

LevelScore ScoreOfSolve(int moves, int shortestMoves) {
    const long long par = std::max(shortestMoves, 1);
    const long long taken = std::max(moves, 1);
    // Integer division rounds down: 5 against 8 moves gives 625, while 5 against 60 gives 83,
    // raised to 100.
    const long long score = std::clamp<long long>(kBestScore * par / taken, kLeastScore, kBestScore);
    return {static_cast<int>(score), StarsFor(moves, shortestMoves)};
}

}  // namespace Game
