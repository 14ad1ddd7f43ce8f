// Judging, keeping, unlocking, saving and posting a solved stage, in that order.
#include "game/daily/SolveRecorder.h"

#include <string>

#include "framework/core/AnalyticsMessages.h"
#include "framework/core/MessageManager.h"
#include "framework/core/SolveMessages.h"
#include "game/daily/DailyRecord.h"
#include "game/daily/GeneratedPlay.h"
#include "game/definitions/GameDefine.h"
#include "game/model/ShiftText.h"
#include "game/model/SolveScore.h"
#include "game/progress/GameManager.h"

namespace Game {
namespace {

// Turns a solve into a score, a stored result and messages on the bus. Record chooses the store by
// the stage carried in the solve, not by what the board plays at that moment, so solve.stage must
// be filled in beforehand; CurrentStage supplies such a value. Post comes last, so listeners are
// told only after the store calls have returned.
void Post(const Solve& solve, const LevelScore& earned) {
    namespace Analytics = Korvo::AnalyticsMessages;
    namespace Solved = Korvo::SolveMessages;
    const int level = solve.stage.levelId;
    if (level == 0) return;  // a stage without an id (an endless seed out of range) is not reported
    Korvo::MessageManager& bus = Korvo::MessageManager::main();
    // This message carries the level alone; score, stars, moves, shifts and hints travel only in
    // the next one.
    bus.PostNotification(Analytics::kTrackLevelProgression, nullptr,
                         Korvo::ParamMap{{std::string(Analytics::kLevelProgressionLevelKey), level}});
    bus.PostNotification(Solved::kStageSolved, nullptr,
                         Korvo::ParamMap{{std::string(Solved::kLevelKey), level},
                                         {std::string(Solved::kScoreKey), earned.score},
                                         {std::string(Solved::kStarsKey), earned.stars},
                                         {std::string(Solved::kMovesKey), solve.kept()},
                                         {std::string(Solved::kShiftsKey), FormatShifts(solve.shifts)},
                                         {std::string(Solved::kHintsKey), solve.hintSteps}});
}

}  // namespace

StageRef SolveRecorder::CurrentStage() {
    // The generated stage must be asked for first: GeneratedPlay::Begin leaves currentLevel alone,
    // so that still names a shipped level.
    if (const std::optional<StageRef> generated = GeneratedPlay::Stage()) return *generated;
    return ShippedStageRef(GameManager::currentLevel).value_or(StageRef{});
}

LevelResult SolveRecorder::Record(const Solve& solve) {
    // Only the kept moves and the shortest solution decide the score; moves made and hint use are
    // just recorded.
    const LevelScore earned = ScoreOfSolve(solve.kept(), solve.shortest);
    const LevelResult result{solve.kept(), solve.shortest, earned.stars, solve.made, solve.hinted()};
    switch (solve.stage.kind) {
        case StageKind::Shipped:
            GameManager::CompleteLevel(result, GameDefine::totalLevels());
            break;
        case StageKind::Daily:
            GameManager::CompleteGeneratedStage(result);
            // The date comes from the solve, so a stage finished after midnight still counts for
            // its own day.
            DailyRecord::OfferResult(solve.stage.date, result);
            break;
        case StageKind::Endless:
            GameManager::CompleteGeneratedStage(result);  // a run's stages are not kept
            break;
    }
    Post(solve, earned);
    // This is the solve just made, even when the day already holds a better one.
    return result;
}

}  // namespace Game
