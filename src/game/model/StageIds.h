// Which stage a level id names. Shipped levels are 1..kDailyLevelIdBase-1, a day's stage is
// DateLevelId(date) (CivilDate.h), and an endless stage is kEndlessLevelIdBase + difficulty * 1,000,000
// + seed. The game posts solves under these ids and the score server rebuilds the stage from them;
// stored on devices and on the server: never change the mapping.
#pragma once

#include <cstdint>
#include <optional>

#include "game/model/CivilDate.h"
#include "game/model/RandomStages.h"

namespace Game {

// Above every day's id up to the last year a date may have (9999).
inline constexpr std::int32_t kEndlessLevelIdBase = 10'000'000;

enum class StageKind { Shipped, Daily, Endless };

struct StageRef {
    StageKind kind = StageKind::Shipped;
    std::int32_t levelId = 0;                  // the id of every kind; the level number of a shipped one
    CivilDate date{};                          // Daily
    std::uint64_t seed = 0;                    // Endless
    Difficulty difficulty = Difficulty::Easy;  // Endless

    bool operator==(const StageRef&) const = default;
};

// nullopt for a shipped level below 1, a seed at or past kEndlessSeedLimit.
std::optional<StageRef> ShippedStageRef(std::int32_t level);
StageRef DailyStageRef(const CivilDate& date);
std::optional<StageRef> EndlessStageRef(std::uint64_t seed, Difficulty difficulty);

// nullopt for an id that names no stage of any kind.
std::optional<StageRef> StageRefOfLevelId(std::int32_t levelId);

}  // namespace Game
