// Retention dates in the file-backed store.
#include "analytics/Retention.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/log/Log.h"
#include "platform/storage/FileBackedPrefs.h"

namespace Korvo {

// Keeps retention days as local calendar dates in the preference store and reports at most one due
// day per call. While the start flag is 0, CheckRetentionDays stores a target date per listed day,
// then sets the flag; later calls compare today with those dates. Zero-padded year-month-day text
// makes text order match date order.
std::string LocalDateText(std::chrono::system_clock::time_point when) { return LocalDatePlusDays(when, 0); }

std::string LocalDatePlusDays(std::chrono::system_clock::time_point when, int days) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Calendar arithmetic on the date alone: a day is not always 24 hours where the clocks change.
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0. Going through sys_days carries over month ends:
    // 2024-02-28 plus 2 days gives 2024-03-01.
    const year_month_day date{
        sys_days{year_month_day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                                day{static_cast<unsigned>(local.tm_mday)}}} +
        std::chrono::days{days}};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Other platforms keep the bare underscore, as in "Retention_Day_7_".
std::string RetentionEventName(int day, Engine::RuntimePlatform platform) {
    const char* suffix = "_";
    if (platform == Engine::RuntimePlatform::IPhonePlayer) suffix = "_ios";
    if (platform == Engine::RuntimePlatform::Android) suffix = "_android";
    return "Retention_Day_" + std::to_string(day) + suffix;
}

// With days {1, 3} first run on 2024-03-01, the stored dates are 2024-03-02 and 2024-03-04. A next
// call on 2024-03-05 returns 1, and the one after it returns 3.
std::optional<int> CheckRetentionDays(Engine::FileBackedPrefs& prefs, const std::vector<int>& days,
                                      std::chrono::system_clock::time_point now) {
    const int first = prefs.GetInt(kFirstStartRetentionKey, 0);
    Engine::Log::Info("Dravel: Retention Event First Start = " + std::to_string(first));
    std::optional<int> due;
    for (const int day : days) {
        const std::string key = std::string(kRetentionDayKeyPrefix) + std::to_string(day);
        if (first != 0) {
            const std::string stored = prefs.GetString(key, "");
            // Empty means already reported or never scheduled, such as a day added to the list
            // after the first run.
            if (stored.empty()) continue;
            if (CompareOrdinalIgnoreCase(LocalDateText(now), stored) < 0) continue;
            Engine::Log::Info("Dravel: Retention Event Day " + std::to_string(day));
            // Deleting the key makes a day report once; the break leaves other due days for later
            // calls.
            prefs.DeleteKey(key);
            due = day;
            break;
        }
        const std::string date = LocalDatePlusDays(now, day);
        prefs.SetString(key, date);
        Engine::Log::Info("Dravel: Retention Event Set for = " + date);
    }
    // Set even when the list is empty, after which no dates are ever scheduled while the flag
    // stays.
    if (first == 0) prefs.SetInt(kFirstStartRetentionKey, 1);
    return due;
}

}  // namespace Korvo
