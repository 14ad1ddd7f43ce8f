// Seeds and difficulty for generated stages; the picture, palette and proof come from the stage generator.
#include "game/model/RandomStages.h"

#include "game/model/SplitMix64.h"

namespace Game {
namespace {

// Salts keep the daily and the endless streams apart; changing one changes every stage it makes.
constexpr std::uint64_t kDailySalt = 0xDA11A57A6E5EEDull;
constexpr std::uint64_t kEndlessSalt = 0xE4D1E55A6E5EEDull;

}  // namespace

std::string_view DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return "easy";
        case Difficulty::Medium:
            return "medium";
        case Difficulty::Hard:
            return "hard";
    }
    return "easy";
}

std::optional<Difficulty> ParseDifficulty(std::string_view name) {
    for (const Difficulty difficulty : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
        // Comparing with DifficultyName keeps a single list of names for both directions.
        if (DifficultyName(difficulty) == name) return difficulty;
    }
    return std::nullopt;
}

// 1970-01-01, a Thursday, has index 3 and so gets 5 shifts.
int DailyShifts(const CivilDate& date) { return kDailyShifts[static_cast<std::size_t>(Weekday(date))]; }

int EndlessShifts(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return 3;
        case Difficulty::Medium:
            return 5;
        case Difficulty::Hard:
            return 7;
    }
    return 3;
}

// The same seed gives the same successor, so an endless run can be repeated from its first seed.
std::uint64_t NextEndlessSeed(std::uint64_t seed) { return SplitMix64(seed ^ kEndlessSalt).Next() % kEndlessSeedLimit; }

GeneratedStage BuildDailyStage(const CivilDate& date) {
    const std::uint64_t seed = SplitMix64(kDailySalt ^ static_cast<std::uint64_t>(DaysSinceEpoch(date))).Next();
    // The palette size comes from the mixed seed itself, so the date alone decides it.
    const int colors = 2 + static_cast<int>(seed % 4);  // 2..5
    return GenerateStage(seed, DailyShifts(date), colors);
}

GeneratedStage BuildEndlessStage(std::uint64_t seed, Difficulty difficulty) {
    // Multiplying by 3 leaves room for the three difficulties, so no two pairs of seed and
    // difficulty share an input: seed 2 adds 6, 7 or 8, and seed 3 starts at 9.
    const std::uint64_t mixed = SplitMix64(kEndlessSalt + seed * 3 + static_cast<std::uint64_t>(difficulty)).Next();
    const int colors = 2 + static_cast<int>(difficulty) + static_cast<int>(mixed % 2);  // 2-3, 3-4, 4-5
    return GenerateStage(mixed, EndlessShifts(difficulty), colors);
}

}  // namespace Game
