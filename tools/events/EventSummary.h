// Summary of the desktop build's analytics files: events per name, screens viewed, levels reached and
// interstitials, per day (UTC dates of the lines' times).
#pragma once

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

struct DaySummary {
    // Service ("attribution", "app events", "activity analytics") -> event name -> count.
    std::map<std::string, std::map<std::string, int>> events;
    // Every service reports each screen view; the largest count among them is the number of views.
    std::map<std::string, int> screens;
    std::set<int> levels;
    int interstitialsShown = 0;     // ad revenue reports of interstitials
    int interstitialMilestone = 0;  // the highest interstitial milestone reported
};

struct Summary {
    std::map<std::string, DaySummary> days;  // by "yyyy-MM-dd"
    int filesRead = 0;
    int malformedLines = 0;
};

// Reads the three files from `folder` (the user data folder or its "analytics" folder); missing files
// are skipped, lines that are not the expected JSON are counted as malformed.
Summary Summarise(const std::filesystem::path& folder);
std::string Format(const Summary& summary);

}  // namespace Events
