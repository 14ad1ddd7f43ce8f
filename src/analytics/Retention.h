// Retention days: on the first start the dates on which each day falls are stored; each later start
// sends at most one day whose date has come (oldest entry of the list first) and forgets it.
//
// Keys in the file-backed store: "FirstStartRetention" (int, 1 after the first run) and "RetentionDay<d>"
// (local date "yyyy-MM-dd" from which day d is due; deleted once sent).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Application.h"

namespace Engine {
class FileBackedPrefs;
}

namespace Korvo {

inline constexpr std::string_view kFirstStartRetentionKey = "FirstStartRetention";
inline constexpr std::string_view kRetentionDayKeyPrefix = "RetentionDay";

// The local calendar date of `when`, "yyyy-MM-dd".
std::string LocalDateText(std::chrono::system_clock::time_point when);
// The local calendar date of `when` plus `days` calendar days (not days x 24 hours, which around a clock
// change can land on the wrong date), "yyyy-MM-dd".
std::string LocalDatePlusDays(std::chrono::system_clock::time_point when, int days);
// Ordinal comparison ignoring ASCII case: negative, zero or positive.
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b);

// "Retention_Day_" + day + "_ios", "_android", or "_" on every other platform.
std::string RetentionEventName(int day, Engine::RuntimePlatform platform);

// One run of the retention check over `days` at `now`, logging as it goes. On the first run it stores
// the dates and answers nullopt; later it answers the day due (its key already deleted), if any.
std::optional<int> CheckRetentionDays(Engine::FileBackedPrefs& prefs, const std::vector<int>& days,
                                      std::chrono::system_clock::time_point now);

}  // namespace Korvo
