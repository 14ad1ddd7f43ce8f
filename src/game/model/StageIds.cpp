// Level ids of shipped, daily and endless stages.
#include "game/model/StageIds.h"

namespace Game {
namespace {

// Maps stages to 32-bit level ids and back by giving each kind its own id range: shipped levels
// lowest, then days, then endless stages in blocks of a million per difficulty. StageRefOfLevelId
// tests these ranges in ascending order and takes the id apart. It hands the parts to the same
// builders that make ids, so both directions share one formula.
constexpr std::int32_t kIdsPerDifficulty = 1'000'000;
static_assert(kEndlessSeedLimit <= static_cast<std::uint64_t>(kIdsPerDifficulty));

// Indexed by the quotient in StageRefOfLevelId, so the order must match the numeric enum values
// that EndlessStageRef multiplies into the id.
constexpr Difficulty kDifficulties[] = {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard};

std::int32_t LastDailyLevelId() { return DateLevelId(CivilDate{9999, 12, 31}); }

}  // namespace

std::optional<StageRef> ShippedStageRef(std::int32_t level) {
    if (level < 1 || level >= kDailyLevelIdBase) return std::nullopt;
    return StageRef{StageKind::Shipped, level};
}

StageRef DailyStageRef(const CivilDate& date) {
    StageRef ref{StageKind::Daily, DateLevelId(date)};
    ref.date = date;
    return ref;
}

std::optional<StageRef> EndlessStageRef(std::uint64_t seed, Difficulty difficulty) {
    if (seed >= kEndlessSeedLimit) return std::nullopt;
    StageRef ref{StageKind::Endless,
                 kEndlessLevelIdBase + static_cast<std::int32_t>(difficulty) * kIdsPerDifficulty +
                     static_cast<std::int32_t>(seed)};
    ref.seed = seed;
    ref.difficulty = difficulty;
    return ref;
}

std::optional<StageRef> StageRefOfLevelId(std::int32_t levelId) {
    if (levelId < kDailyLevelIdBase) return ShippedStageRef(levelId);
    if (levelId <= LastDailyLevelId()) return DailyStageRef(DateFromDays(levelId - kDailyLevelIdBase));
    if (levelId < kEndlessLevelIdBase) return std::nullopt;
    const std::int32_t offset = levelId - kEndlessLevelIdBase;
    // Level id 12,000,345 has offset 2,000,345: the quotient 2 picks Hard and the remainder 345 is
    // the seed. A quotient of 3 or more, from id 13,000,000 up, names nothing.
    const std::int32_t difficulty = offset / kIdsPerDifficulty;
    if (difficulty >= static_cast<std::int32_t>(std::size(kDifficulties))) return std::nullopt;
    return EndlessStageRef(static_cast<std::uint64_t>(offset % kIdsPerDifficulty), kDifficulties[difficulty]);
}

}  // namespace Game
