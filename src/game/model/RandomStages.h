// The daily stage (one per UTC day, the same everywhere) and endless stages (a seed and a difficulty).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/model/CivilDate.h"
#include "game/model/StageGenerator.h"

namespace Game {

enum class Difficulty { Easy, Medium, Hard };

// The stored and typed names: "easy", "medium", "hard".
std::string_view DifficultyName(Difficulty difficulty);
std::optional<Difficulty> ParseDifficulty(std::string_view name);

// The week's curve: fewer shifts early in the week, the most at the weekend (index 0 = Monday).
// Every entry stays within what the solver proves on one core in well under a second.
constexpr std::array<int, 7> kDailyShifts = {3, 4, 4, 5, 5, 6, 7};
int DailyShifts(const CivilDate& date);
int EndlessShifts(Difficulty difficulty);

// Endless seeds are short enough to read out and type: 0..kEndlessSeedLimit-1.
constexpr std::uint64_t kEndlessSeedLimit = 1000000;
// The seed after `seed`, for the next stage of an endless run.
std::uint64_t NextEndlessSeed(std::uint64_t seed);

// Both run the solver (up to about a second on one core): call them off the frame loop.
GeneratedStage BuildDailyStage(const CivilDate& date);
GeneratedStage BuildEndlessStage(std::uint64_t seed, Difficulty difficulty);

}  // namespace Game
