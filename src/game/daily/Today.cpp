// Today's date: the environment's fixed day, read once, or the system clock in UTC.
#include "game/daily/Today.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/log/Log.h"

namespace Game {
namespace {

std::optional<CivilDate> FixedDay() {
    const char* text = std::getenv(std::string(kTodayEnvironmentVariable).c_str());
    if (!text || !*text) return std::nullopt;
    const std::optional<CivilDate> date = ParseDate(text);
    if (!date) {
        Engine::Log::Error(std::string(kTodayEnvironmentVariable) + " is not a date (YYYY-MM-DD): \"" +
                           std::string(text).substr(0, 16) + "\"; the clock's day is used");
    }
    return date;
}

}  // namespace

CivilDate Today() {
    static const std::optional<CivilDate> fixed = FixedDay();
    return fixed ? *fixed : UtcDateOf(std::chrono::system_clock::now());
}

}  // namespace Game
