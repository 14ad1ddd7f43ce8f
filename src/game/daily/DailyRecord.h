// What the game keeps of daily play beside the progress record: the day's stage with its proof, and
// the best solve of every day (which gives the streak). Neither touches the progress record or its digest.
#pragma once

#include <optional>
#include <string_view>

#include "game/model/CivilDate.h"
#include "game/model/StageModule.h"
#include "game/progress/LevelResults.h"

namespace Game {

// Keys in the engine preference store; stored on players' devices, never reworded.
inline constexpr std::string_view kDailyResultsKey = "Tileloop.dailyResults";       // LevelResults keyed by DateLevelId
inline constexpr std::string_view kDailyStageKey = "Tileloop.dailyStage";           // stage file text of the day below
inline constexpr std::string_view kDailyStageDateKey = "Tileloop.dailyStage.date";  // "YYYY-MM-DD"

// Days solved in a row: back from today, or from yesterday while today is not solved yet.
int SolvedStreak(const LevelResults& days, const CivilDate& today);

class DailyRecord {
  public:
    // The stored stage when it is the one of `date` and it reads back whole (its stored steps solve it:
    // they are the proof the solver made when it was built); nullopt otherwise, a broken one logged.
    static std::optional<StageModule> LoadStage(const CivilDate& date);
    // Keeps the day's stage (its steps the proven shortest) and saves the store.
    static void SaveStage(const CivilDate& date, const StageModule& stage);

    // Every day's best; unreadable results are logged and kept aside, and play starts without them.
    static LevelResults LoadResults();
    // Offers a solve of `date`; stores the day's best when it took fewer moves. Returns the results.
    static LevelResults OfferResult(const CivilDate& date, const LevelResult& result);
};

}  // namespace Game
