// Local-time tick counts from the system clock and the time zone's offset at that moment.
#include "game/progress/Ticks.h"

#include <ctime>

namespace Game {

std::int64_t LocalTicks(std::chrono::system_clock::time_point moment) {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::int64_t sinceEpoch = std::chrono::duration_cast<Tick>(moment.time_since_epoch()).count();
    return kUnixEpochTicks + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

std::int64_t NowTicks() { return LocalTicks(std::chrono::system_clock::now()); }

}  // namespace Game
