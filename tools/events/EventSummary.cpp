// Reading the JSON-line files and counting what was played.
#include "EventSummary.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Events {
namespace {

using Json = nlohmann::json;
using ScreenCounts = std::map<std::string, std::map<std::string, int>>;  // day -> screen -> views

// A number under key of an object, when it is an integer that fits 64 bits.
std::optional<std::int64_t> IntAt(const Json& object, const char* key) {
    // The library counts unsigned values as integers too, so both kinds pass here, while 3.0 and
    // "3" do not.
    if (!object.is_object() || !object.contains(key) || !object[key].is_number_integer()) return std::nullopt;
    const Json& value = object[key];
    // Values above the signed maximum are stored as unsigned and would turn negative in the
    // conversion below, so they count as absent.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return value.get<std::int64_t>();
}
std::optional<std::string> TextAt(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return std::nullopt;
    return object[key].get<std::string>();
}

// Raises the day's milestone to the number after either prefix; "Interstitial_20" after
// "Interstitial_5" leaves 20, and a later 10 changes nothing. A name can match one prefix at most,
// since the longer one starts with "Ads_".
void NoteMilestone(DaySummary& day, const std::string& name) {
    for (std::string_view prefix : {"Ads_Interstitial_", "Interstitial_"})
        if (name.starts_with(prefix)) {
            try {
                // std::stoi throws when the rest does not start with a number or does not fit an
                // int; such a name still counts as an event but sets no milestone.
                day.interstitialMilestone = std::max(day.interstitialMilestone, std::stoi(name.substr(prefix.size())));
            } catch (const std::exception&) {
            }
        }
}

// The event that reports a level, and the parameter holding it.
struct LevelEvent {
    const char* name;
    const char* key;
};

// What a named event with a parameter object tells: a screen shown, a level reached, a milestone.
void NoteNamedEvent(const std::string& name, const Json& params, LevelEvent levelEvent, DaySummary& day,
                    std::map<std::string, int>& screens) {
    // The name decides which parameter matters, and a missing or wrongly typed parameter is
    // ignored. Levels go into a set shared by the services, so a level reported by several of them
    // is listed once.
    if (name == "Show")
        if (const auto screen = TextAt(params, "screenName")) ++screens[*screen];
    if (name == levelEvent.name)
        if (const auto level = IntAt(params, levelEvent.key)) day.levels.insert(*level);
    NoteMilestone(day, name);
}

// One line of one file: the event name it carries (empty for configuration calls), and what it tells.
using LineReader = std::function<std::string(const std::string& call, const Json& arguments, DaySummary& day,
                                             std::map<std::string, int>& screens)>;

// Returns the name under which ReadLines counts the line, and updates the day on the way. This is
// the one reader that raises interstitialsShown, so the other services' reports cannot count an
// advert twice.
std::string ReadAttribution(const std::string& call, const Json& a, DaySummary& day,
                            std::map<std::string, int>& screens) {
    if (call == "AdRevenue") {
        // Both spellings of the type count as the same kind of advert.
        if (TextAt(a, "adType").value_or("") == "Interstitial" || TextAt(a, "adType").value_or("") == "interstitial")
            ++day.interstitialsShown;
        return "AdRevenue";
    }
    if (call != "Event") return {};
    // An event without a text name is still counted, under "?", so it shows up in the summary.
    const std::string name = TextAt(a, "name").value_or("?");
    // The parameters are the first element of the "arguments" array here. An absent or empty array
    // becomes an empty object, in which the lookups simply find nothing.
    const Json params = a.is_object() && a.contains("arguments") && a["arguments"].is_array() && !a["arguments"].empty()
                            ? a["arguments"][0]
                            : Json::object();
    NoteNamedEvent(name, params, {"Level_Completed", "currentLevel"}, day, screens);
    return name;
}

std::string ReadAppEvents(const std::string& call, const Json& a, DaySummary& day,
                          std::map<std::string, int>& screens) {
    if (call != "LogAppEvent") return {};
    const std::string name = TextAt(a, "name").value_or("?");
    // Here the parameters are a direct member, not an array element. If the member is not an
    // object, IntAt and TextAt return nothing for it.
    const Json params = a.is_object() && a.contains("parameters") ? a["parameters"] : Json::object();
    NoteNamedEvent(name, params, {"fb_mobile_level_achieved", "fb_level"}, day, screens);
    return name;
}

std::string ReadActivity(const std::string& call, const Json& a, DaySummary& day, std::map<std::string, int>& screens) {
    if (call == "UpdateUserProgress") {
        const std::string level = TextAt(a, "levelName").value_or("");
        // "level_12" leaves "12" after the six-character prefix and inserts 12. Text that is not a
        // number, or too large for one, is ignored, yet the line still counts as "level progress".
        if (level.starts_with("level_")) try {
                day.levels.insert(std::stoll(level.substr(6)));
            } catch (const std::exception&) {
            }
        return "level progress";
    }
    if (call != "SendCustomActivity") return {};
    const std::string name = TextAt(a, "name").value_or("?");
    if (name.starts_with("Show_")) {
        // "Show_Main_Menu" becomes "Main Menu", so that it shares a key with the "screenName" text
        // of the other services and the counts can be compared in ReadService.
        std::string screen = name.substr(5);
        std::replace(screen.begin(), screen.end(), '_', ' ');  // the name was composed with underscores
        ++screens[screen];
    }
    NoteMilestone(day, name);
    return name;
}

void ReadLines(std::istream& in, const std::string& service, const LineReader& read, Summary& summary,
               std::map<std::string, std::map<std::string, int>>& screensByDay) {
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        // With exceptions turned off, broken JSON yields a discarded value. TextAt returns nothing
        // for it because it is not an object, so the test below catches it before any member is
        // read.
        const Json line = Json::parse(text, nullptr, false);
        const auto time = TextAt(line, "time");
        const auto call = TextAt(line, "call");
        if (line.is_discarded() || !time || time->size() < 10 || !call || !line.contains("arguments")) {
            ++summary.malformedLines;
            continue;
        }
        // The first ten characters are the date: "2024-05-01T10:20:30Z" gives "2024-05-01". The
        // length test above makes sure they exist; their form is not checked.
        const std::string dayKey = time->substr(0, 10);
        // The day is created even when the reader returns an empty name, so a date with nothing
        // but configuration calls still appears in the output. References into a std::map stay
        // valid while other entries are added.
        DaySummary& day = summary.days[dayKey];
        const std::string name = read(*call, line["arguments"], day, screensByDay[dayKey]);
        if (!name.empty()) ++day.events[service][name];
    }
}

// One service's lines: its previous file (moved aside at its size bound) first, then the current one.
void ReadService(const std::filesystem::path& file, const std::string& service, const LineReader& read,
                 Summary& summary) {
    std::filesystem::path previous = file;
    previous += std::string(kPreviousSuffix);
    // Views are added up across both files of this service before they are compared with other
    // services. Merging after each file would take the larger of the two parts instead of their
    // sum.
    std::map<std::string, std::map<std::string, int>> screensByDay;
    for (const std::filesystem::path& path : {previous, file}) {
        std::ifstream in(path);
        if (!in) continue;
        ++summary.filesRead;
        ReadLines(in, service, read, summary, screensByDay);
    }
    for (const auto& [dayKey, screens] : screensByDay)
        for (const auto& [screen, views] : screens) {
            int& known = summary.days[dayKey].screens[screen];
            // The same view may be reported by several services, so the counts are not added: 3
            // from one and 2 from another leave 3. Taking the maximum also makes the order of the
            // services irrelevant.
            known = std::max(known, views);
        }
}

// A text from a file as one piece of a summary line: control characters (a newline would start a new
// line) are written as escapes.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Plain char may be signed; without this cast bytes from 0x80 up would be negative and
        // pass the `< 0x20` test. As it is, UTF-8 text goes through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            // The high half of the byte comes first: 0x1b is written as \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        } else {
            out += c;
        }
    }
    return out;
}

// Joins the entries of a map or set with ", " in key order, using `item` to turn each into text.
// An empty container gives "none", so a summary line is not left blank.
template <class Map, class Item>
std::string Joined(const Map& map, Item item) {
    std::string text;
    for (const auto& entry : map) text += (text.empty() ? "" : ", ") + item(entry);
    return text.empty() ? "none" : text;
}

}  // namespace

Summary Summarise(const std::filesystem::path& folder) {
    // Accepts either the user data folder or the analytics folder itself: the subfolder is used
    // when it exists, otherwise the given folder is read directly.
    const std::filesystem::path root =
        std::filesystem::is_directory(folder / "analytics") ? folder / "analytics" : folder;
    Summary summary;
    ReadService(root / kAttributionFile, "attribution", ReadAttribution, summary);
    ReadService(root / kAppEventsFile, "app events", ReadAppEvents, summary);
    ReadService(root / kActivityFile, "activity analytics", ReadActivity, summary);
    return summary;
}

std::string Format(const Summary& summary) {
    std::ostringstream out;
    // The map orders days by their text, which for yyyy-MM-dd is also order of time.
    for (const auto& [date, day] : summary.days) {
        out << Printable(date) << "\n";
        // Service names are fixed words passed in by Summarise and need no escaping, unlike event
        // names, which come from the files.
        for (const auto& [service, counts] : day.events)
            out << "  " << service << ": "
                << Joined(counts, [](const auto& e) { return Printable(e.first) + " " + std::to_string(e.second); })
                << "\n";
        out << "  screens viewed: " << Joined(day.screens, [](const auto& e) {
            return Printable(e.first) + " " + std::to_string(e.second);
        }) << "\n";
        out << "  levels reached: " << Joined(day.levels, [](std::int64_t level) { return std::to_string(level); })
            << "\n";
        out << "  interstitials: " << day.interstitialsShown << " shown";
        if (day.interstitialMilestone > 0) out << ", milestone " << day.interstitialMilestone;
        out << "\n";
    }
    if (summary.malformedLines > 0)
        out << "skipped " << summary.malformedLines << " malformed line" << (summary.malformedLines == 1 ? "" : "s")
            << "\n";
    return out.str();
}

}  // namespace Events
