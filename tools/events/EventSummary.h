// Summary of the desktop build's analytics files: events per name, screens viewed, levels reached and
// interstitials, per day (UTC dates of the lines' times).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Events {

// File names under "<user data>/analytics/"; the desktop clients write them (platform/services/
// LocalAnalyticsSdks.h): keep both in step.
inline constexpr std::string_view kAttributionFile = "attribution.jsonl";
inline constexpr std::string_view kAppEventsFile = "app_events.jsonl";
inline constexpr std::string_view kActivityFile = "activity_analytics.jsonl";
// Each file's previous part, moved aside at its size bound (desktop/JsonLineFile.h); read before it.
inline constexpr std::string_view kPreviousSuffix = ".1";

struct DaySummary {
    // Service ("attribution", "app events", "activity analytics") -> event name -> count.
    std::map<std::string, std::map<std::string, int>> events;
    // Each service reports a screen the first time it is shown in a run; the largest count among the
    // services is the number of runs that showed it.
    std::map<std::string, int> screens;
    std::set<std::int64_t> levels;
    int interstitialsShown = 0;     // ad revenue reports of interstitials
    int interstitialMilestone = 0;  // the highest interstitial milestone reported
};

struct Summary {
    std::map<std::string, DaySummary> days;  // by "yyyy-MM-dd"
    int filesRead = 0;
    int malformedLines = 0;
};

// Reads the three files, each after its previous part, from `folder` (the user data folder or its
// "analytics" folder); missing files are skipped, lines that are not the expected JSON are counted as
// malformed. Texts from the files are printed with control characters escaped, one summary line each.
Summary Summarise(const std::filesystem::path& folder);
std::string Format(const Summary& summary);

}  // namespace Events
