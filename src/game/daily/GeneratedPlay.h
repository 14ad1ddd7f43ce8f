// The generated stage being played instead of a shipped level (the day's stage or an endless one):
// what the board builds, which stage a win records (SolveRecorder), and how the screens name it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/model/CivilDate.h"
#include "game/model/RandomStages.h"
#include "game/model/StageIds.h"
#include "game/model/StageModule.h"
#include "game/progress/LevelResults.h"

namespace Game {

enum class GeneratedKind { Daily, Endless };

struct GeneratedStageInfo {
    GeneratedKind kind = GeneratedKind::Daily;
    StageModule stage;                         // its steps are the proven shortest solution
    CivilDate date;                            // Daily
    std::uint64_t seed = 0;                    // Endless
    Difficulty difficulty = Difficulty::Easy;  // Endless
};

// Main thread only. While a generated stage is current the board plays it (replay, undo and hints
// as on a shipped level); choosing a shipped level ends it.
class GeneratedPlay {
  public:
    static const std::optional<GeneratedStageInfo>& Current();
    static void Begin(GeneratedStageInfo info);
    static void End();
    // The number that paces interstitials (as a level number does): the current generated stage's number
    // among those begun this run, else the shipped level being played.
    static int AdPacingLevel();

    // The current generated stage as the solve and the score back-end name it; nullopt when none is
    // current (or an endless seed has no id).
    static std::optional<StageRef> Stage();
    // Its level id (StageIds.h); 0 when none is current.
    static int LevelId();
    // The stage's own name on the play screen and the win popup: "2027-01-04", "Seed 123456 · hard".
    static std::string Caption();
    // Where a level shows its number: "01-04" for a day, the seed for an endless stage.
    static std::string ShortName();

    // The best solve of the current stage: the day's best, or this endless run's last result.
    static std::optional<LevelResult> Best();
};

}  // namespace Game
