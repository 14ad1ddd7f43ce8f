// Howard Hinnant's days-from-civil algorithms: exact for every Gregorian date, no time zone database.
#include "game/model/CivilDate.h"

#include <charconv>
#include <cstdio>

namespace Game {
namespace {

// Converts between dates, their text and a count of days from 1970-01-01; adding days, weekdays
// and level ids all go through that count. Both conversions use years that begin in March, which
// puts a leap day at the very end of its year, and eras of 400 years or 146097 days. ParseDate
// refuses days that do not exist, whereas the other functions take the fields as given.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::optional<int> Digits(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        // from_chars accepts a minus sign, so the characters are checked first; empty text passes
        // this loop and fails in from_chars.
        if (c < '0' || c > '9') return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CivilDate> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::optional<int> year = Digits(text.substr(0, 4));
    const std::optional<int> month = Digits(text.substr(5, 2));
    const std::optional<int> day = Digits(text.substr(8, 2));
    // The month must be in range before DaysInMonth uses it as a table index.
    if (!year || !month || !day || *year < 1970 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    return CivilDate{*year, *month, *day};
}

std::string DateText(const CivilDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::int64_t DaysSinceEpoch(const CivilDate& date) {
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // January and February count as months 10 and 11 of the March year: 1 January gives (153 * 10
    // + 2) / 5 = 306 days after 1 March.
    const std::int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate DateFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. Day count 0 has day of era 135080, so
    // (135080 - 92 + 3 - 0) / 365 = 369.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

CivilDate AddDays(const CivilDate& date, std::int64_t days) { return DateFromDays(DaysSinceEpoch(date) + days); }

int Weekday(const CivilDate& date) {
    // 1970-01-01 was a Thursday (3 when Monday is 0).
    const std::int64_t days = DaysSinceEpoch(date);
    // The added 7 keeps the sum positive before 1970: day -1 gives 9 % 7 = 2, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 3) % 7);
}

std::int32_t DateLevelId(const CivilDate& date) {
    return kDailyLevelIdBase + static_cast<std::int32_t>(DaysSinceEpoch(date));
}

CivilDate UtcDateOf(std::chrono::system_clock::time_point when) {
    // floor rounds towards the past, so a moment before 1970 falls on its own day, not the next.
    const auto days = std::chrono::floor<std::chrono::days>(when).time_since_epoch().count();
    return DateFromDays(days);
}

}  // namespace Game
