// Scoring a solved level and posting it for analytics and the back-end.
#include "game/progress/LevelScore.h"

#include "backend/BackEndManager.h"
#include "framework/core/AnalyticsMessages.h"
#include "framework/core/MessageManager.h"

namespace Game {

// Turns a win into two notifications on the shared message manager: first the level alone, then
// the level with its score and stars. Nothing is remembered between calls, so calling it twice for
// one win posts both twice.
void ReportSolvedLevel(int level, int moves, int shortestMoves) {
    using Korvo::BackEndManager;
    namespace Analytics = Korvo::AnalyticsMessages;
    Korvo::MessageManager::main().PostNotification(
        Analytics::kTrackLevelProgression, nullptr,
        Korvo::ParamMap{{std::string(Analytics::kLevelProgressionLevelKey), level}});
    // The move counts go no further than this; the second message carries what ScoreOfSolve makes
    // of them.
    const LevelScore earned = ScoreOfSolve(moves, shortestMoves);
    Korvo::MessageManager::main().PostNotification(
        BackEndManager::AddScoreMessageID, nullptr,
        Korvo::ParamMap{{std::string(BackEndManager::kLevelKey), level},
                        {std::string(BackEndManager::kScoreKey), earned.score},
                        {std::string(BackEndManager::kStarsKey), earned.stars}});
}

}  // namespace Game
