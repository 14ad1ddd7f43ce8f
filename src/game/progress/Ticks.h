// Moments as ticks: 100-nanosecond intervals since 1 January 0001, 00:00:00, local time.
#pragma once

#include <chrono>
#include <cstdint>

namespace Game {

// Ticks of 1970-01-01 00:00:00.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The local date and time of the moment, in ticks.
std::int64_t LocalTicks(std::chrono::system_clock::time_point moment);
std::int64_t NowTicks();

}  // namespace Game
