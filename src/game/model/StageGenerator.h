// Seeded stage generator: a target picture, a scramble of line shifts, and the shortest known way back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/StageModule.h"

namespace Game {

// Stored steps of at most this many shifts are proven shortest while generating; longer stored
// solutions are proven to have no shorter one within this depth.
constexpr int kProofDepth = 8;

struct GeneratedStage {
    int level = 0;
    StageModule stage;
    std::string pictureName;
    bool shortestProven = false;  // the steps are a proven shortest solution
    int attempts = 0;             // scrambles tried, the kept one included
    std::string error;            // set when no scramble met the level's shift count
};

// Shifts the scramble of a level should need: 1 for level 1, rising to 12 over the last tenth.
int TargetShifts(int level, int levelCount);

// One stage outside the level list (level 0): a picture in `colors` (2..5) colours scrambled by exactly
// `shifts` (1..kProofDepth) shifts, its steps the proven shortest way back. The same arguments give the
// same stage on every platform. Runs the solver: call it off the frame loop.
GeneratedStage GenerateStage(std::uint64_t seed, int shifts, int colors);

// The same seed and count always give the same stages, whatever the number of threads.
std::vector<GeneratedStage> GenerateStages(std::uint64_t seed, int levelCount, int threads);

}  // namespace Game
