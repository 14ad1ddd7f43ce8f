// Scoring a solved level and posting it for analytics and the back-end.
#include "game/progress/LevelScore.h"

#include <algorithm>

#include "backend/BackEndManager.h"
#include "framework/core/AnalyticsMessages.h"
#include "framework/core/MessageManager.h"
#include "game/progress/LevelResults.h"

namespace Game {
namespace {

constexpr int kBestScore = 1000;
constexpr int kLeastScore = 100;

}  // namespace

LevelScore ScoreOfSolve(int moves, int shortestMoves) {
    // Both counts are raised to at least 1: a par of 0 would pull every score down to the minimum,
    // and 0 moves would divide by zero. The wider type keeps the product with 1000 from
    // overflowing an int.
    const long long par = std::max(shortestMoves, 1);
    const long long taken = std::max(moves, 1);
    // Integer division drops the fraction. Par 4 in 6 moves gives 4000 / 6 = 666; par 4 in 3 moves
    // gives 1333, held to 1000; par 2 in 50 moves gives 40, lifted to 100.
    const long long score = std::clamp<long long>(kBestScore * par / taken, kLeastScore, kBestScore);
    return {static_cast<int>(score), StarsFor(moves, shortestMoves)};
}

void ReportSolvedLevel(int level, int moves, int shortestMoves) {
    using Korvo::BackEndManager;
    namespace Analytics = Korvo::AnalyticsMessages;
    Korvo::MessageManager::main().PostNotification(
        Analytics::kTrackLevelProgression, nullptr,
        Korvo::ParamMap{{std::string(Analytics::kLevelProgressionLevelKey), level}});
    const LevelScore earned = ScoreOfSolve(moves, shortestMoves);
    Korvo::MessageManager::main().PostNotification(
        BackEndManager::AddScoreMessageID, nullptr,
        Korvo::ParamMap{{std::string(BackEndManager::kLevelKey), level},
                        {std::string(BackEndManager::kScoreKey), earned.score},
                        {std::string(BackEndManager::kStarsKey), earned.stars}});
}

}  // namespace Game
