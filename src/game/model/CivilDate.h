// A calendar day (UTC, proleptic Gregorian): parsed, printed, counted and turned into a weekday and a level id.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Game {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    bool operator==(const CivilDate&) const = default;
};

// "YYYY-MM-DD" with a real day of a year 1970..9999; nullopt for anything else.
std::optional<CivilDate> ParseDate(std::string_view text);
std::string DateText(const CivilDate& date);  // "2027-01-01"

// Days since 1970-01-01 and back; plain integer arithmetic, so every platform counts the same.
std::int64_t DaysSinceEpoch(const CivilDate& date);
CivilDate DateFromDays(std::int64_t days);
CivilDate AddDays(const CivilDate& date, std::int64_t days);

// 0 = Monday .. 6 = Sunday.
int Weekday(const CivilDate& date);

// The day's own level id: kDailyLevelIdBase + days since 1970-01-01 (2027-01-01 -> 120819). Above every
// shipped level and within the score server's level range (1..1,000,000) until the year 4400; the
// date's digits (20270101) would not fit it. Stored on devices and sent: never change the mapping.
inline constexpr std::int32_t kDailyLevelIdBase = 100000;
std::int32_t DateLevelId(const CivilDate& date);

// The UTC day of a clock reading.
CivilDate UtcDateOf(std::chrono::system_clock::time_point when);

}  // namespace Game
